// One half of the plug-in as its bridge messages see it: the processor
// component or the edit controller, which makes messages from the host's
// context and knows the connection its peer listens on.
#pragma once

#include "platform/vst3/connection_point.h"

class IQvMessageEndpoint {
 public:
  virtual ~IQvMessageEndpoint() = default;
  // A new message with one reference for the caller; null when the host made
  // none (or the half has no host context).
  virtual Steinberg::Vst::IMessage* AllocateMessage() = 0;
  // The connection messages to the other half go to, borrowed; null while
  // the half is not connected.
  virtual Steinberg::Vst::IConnectionPoint* GetPeer() = 0;
};
