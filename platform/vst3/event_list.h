// The event list of a process block. Nothing here reads events, so only its
// identity is declared; its pointer is passed along unopened.
#pragma once

#include "platform/vst3/funknown.h"

namespace Steinberg::Vst {

class IEventList : public FUnknown {
 public:
  using Super = FUnknown;

  static constexpr Uid iid = makeUid(0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44);
};

}  // namespace Steinberg::Vst
