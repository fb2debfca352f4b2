// How a host joins a component and its controller: each half is connected
// not to the other but to a proxy that passes its messages on. Real hosts
// pass a message on inside the sender's notify call; the queued form holds
// messages until the test delivers or drops them, so a sender can be shown
// timing out.
#pragma once

#include <deque>
#include <mutex>

#include "platform/vst3/connection_point.h"
#include "platform/vst3/hosting/kit_object.h"

namespace Steinberg::Hosting {

enum class Delivery { kSynchronous, kQueued };

class ConnectionProxy : public KitObject<Vst::IConnectionPoint> {
 public:
  // Holds a reference to `target` until the proxy is cut.
  ConnectionProxy(Vst::IConnectionPoint* target, Delivery delivery);

  // The proxy is the host's: halves cannot rewire it.
  tresult connect(Vst::IConnectionPoint* other) override { return other ? kResultFalse : kInvalidArgument; }
  tresult disconnect(Vst::IConnectionPoint* other) override { return other ? kResultFalse : kInvalidArgument; }
  // Synchronous: the target's own answer. Queued: kResultOk once held.
  // kResultFalse after the proxy is cut; kInvalidArgument for null.
  tresult notify(Vst::IMessage* message) override;

  // Hands the held messages to the target in order; the count handed.
  int32 deliverQueued();
  int32 dropQueued();
  int32 queuedCount() const;
  int32 passedCount() const;
  // Lets go of the target and drops what is held.
  void cut();

 protected:
  ~ConnectionProxy() override { cut(); }

 private:
  mutable std::mutex lock_;
  Vst::IConnectionPoint* target_;
  Delivery delivery_;
  std::deque<Vst::IMessage*> queued_;
  int32 passed_ = 0;
};

// The two proxies between a component and a controller, and the connect and
// disconnect calls a host makes on the halves.
class HostConnection {
 public:
  HostConnection(Vst::IConnectionPoint* component, Vst::IConnectionPoint* controller,
                 Delivery delivery = Delivery::kSynchronous);
  HostConnection(const HostConnection&) = delete;
  HostConnection& operator=(const HostConnection&) = delete;
  ~HostConnection();

  // Connects the component to the proxy leading to the controller, then the
  // controller to the one leading to the component; the first failure.
  tresult connect();
  // Disconnects both halves from their proxies and cuts the proxies.
  void disconnect();

  ConnectionProxy& toController() { return *toController_; }
  ConnectionProxy& toComponent() { return *toComponent_; }

 private:
  Vst::IConnectionPoint* component_;
  Vst::IConnectionPoint* controller_;
  ConnectionProxy* toController_;
  ConnectionProxy* toComponent_;
  bool connected_ = false;
};

}  // namespace Steinberg::Hosting
