// The two halves that bridge tests join through the host kit's proxies: a
// controller half that hands responses to its bridge, and a component half
// that answers as a test scripts it. Both make their messages from the host
// kit's application, as a real half makes them from its host context.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/vst3/connection_point.h"
#include "platform/vst3/interface_ptr.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/kit_object.h"
#include "plugin/vst3/message_endpoint.h"
#include "plugin/vst3/processor_bridge_vst.h"

namespace bridge_test {

using Steinberg::FIDString;
using Steinberg::InterfacePtr;
using Steinberg::tresult;
using Steinberg::Vst::IAttributeList;
using Steinberg::Vst::IConnectionPoint;
using Steinberg::Vst::IMessage;

using Bytes = std::vector<uint8_t>;

// A message whose host gave it no attribute list.
class BareMessage : public Steinberg::Hosting::KitObject<IMessage> {
 public:
  FIDString getMessageID() override { return id_.c_str(); }
  void setMessageID(FIDString id) override { id_ = id != nullptr ? id : ""; }
  IAttributeList* getAttributes() override { return nullptr; }

 private:
  std::string id_;
};

// A request as it reached a half: its id and every protocol attribute it
// carried, blobs as bytes and the category as its integer.
struct Recorded {
  std::string id;
  std::map<std::string, Bytes> blobs;
  std::map<std::string, int64_t> ints;
};

Recorded Record(IMessage* message);

// What both halves share: the peer the host connects, and messages.
class Half : public Steinberg::Hosting::KitObject<IConnectionPoint>, public IQvMessageEndpoint {
 public:
  enum class Making { kMessages, kBareMessages, kNothing };

  explicit Half(Steinberg::Hosting::HostApplication* host)
      : host_(InterfacePtr<Steinberg::Hosting::HostApplication>::share(host)) {}

  tresult connect(IConnectionPoint* other) override;
  tresult disconnect(IConnectionPoint* other) override;

  IMessage* AllocateMessage() override;
  IConnectionPoint* GetPeer() override { return route_ != nullptr ? route_ : peer_; }

  void make(Making making) { making_ = making; }
  // Sends to another connection than the one the host connected (not owned;
  // null goes back to the host's).
  void routeTo(IConnectionPoint* other) { route_ = other; }

 protected:
  ~Half() override;

 private:
  InterfacePtr<Steinberg::Hosting::HostApplication> host_;
  IConnectionPoint* peer_ = nullptr;
  IConnectionPoint* route_ = nullptr;
  Making making_ = Making::kMessages;
};

// The edit controller's side: every "Notify_MessageResponse" goes to the
// bridge.
class ControllerHalf : public Half {
 public:
  using Half::Half;
  tresult notify(IMessage* message) override;

  QvVarnholtPluginProcessorBridgeVST* bridge = nullptr;
  int32_t responses() const {
    std::lock_guard<std::mutex> hold(lock_);
    return static_cast<int32_t>(received_.size());
  }
  std::vector<Recorded> received() const {
    std::lock_guard<std::mutex> hold(lock_);
    return received_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<Recorded> received_;
};

// How a scripted component answers one request.
struct Answer {
  bool send = true;
  bool copyMessageId = true;
  std::optional<int32_t> result = 0;
  std::optional<Bytes> data;
};

// A processor component that records each request and answers it through
// its peer, inside the call, as its script says (by default 0 and no data).
class ScriptedComponent : public Half {
 public:
  using Half::Half;
  tresult notify(IMessage* message) override;

  // Sends one "Notify_MessageResponse" for request.
  void Respond(IMessage* request, const Answer& answer);
  std::vector<Recorded> requests() const {
    std::lock_guard<std::mutex> hold(lock_);
    return requests_;
  }

  std::function<Answer(const Recorded&)> script;
  // Runs when a request arrives, before it is answered.
  std::function<void(IMessage*)> onRequest;

 private:
  mutable std::mutex lock_;
  std::vector<Recorded> requests_;
};

// Little-endian bytes of an int32 and a float, for expected attributes.
Bytes I32(int32_t v);
Bytes F32(float v);

}  // namespace bridge_test
