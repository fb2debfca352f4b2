// The plug-in base every component and controller builds on: it keeps the
// host context from initialize, makes messages through the context's
// IHostApplication, and keeps the one peer the host connects it to.
#pragma once

#include <atomic>

#include "platform/vst3/connection_point.h"
#include "platform/vst3/funknown.h"

namespace Steinberg::Vst {

class ComponentBase : public IPluginBase, public IConnectionPoint {
 public:
  ComponentBase() = default;
  ComponentBase(const ComponentBase&) = delete;
  ComponentBase& operator=(const ComponentBase&) = delete;

  uint32 addRef() override { return refs_.fetch_add(1) + 1; }
  uint32 release() override {
    const uint32 left = refs_.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return left;
  }

  // A second initialize while a context is held answers kResultFalse.
  tresult initialize(FUnknown* context) override;
  // Drops the context and the peer.
  tresult terminate() override;

  // A null peer is kInvalidArgument, a second one kResultFalse.
  tresult connect(IConnectionPoint* other) override;
  tresult disconnect(IConnectionPoint* other) override;
  // "TextMessage" hands its "Text" attribute to receiveText; anything else
  // is kResultFalse.
  tresult notify(IMessage* message) override;

  // The held context, borrowed; null outside initialize..terminate.
  FUnknown* getHostContext() const { return context_; }
  // The peer, borrowed; null while not connected.
  IConnectionPoint* getPeer() const { return peer_; }
  // A new message from the host's IHostApplication, with one reference for
  // the caller; null without a context or when the host makes none.
  IMessage* allocateMessage();
  // Sends message to the peer. -> kResultFalse without peer or message
  tresult sendMessage(IMessage* message);
  virtual tresult receiveText(const char* text);

 protected:
  virtual ~ComponentBase();

 private:
  std::atomic<uint32> refs_{1};
  FUnknown* context_ = nullptr;
  IConnectionPoint* peer_ = nullptr;
};

}  // namespace Steinberg::Vst
