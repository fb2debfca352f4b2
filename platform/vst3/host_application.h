// The host's own object, given to initialize() as the context.
#pragma once

#include "platform/vst3/funknown.h"

namespace Steinberg::Vst {

class IHostApplication : public FUnknown {
 public:
  using Super = FUnknown;
  virtual tresult getName(String128 name) = 0;
  // Creates host objects (messages, attribute lists) by their interface id as
  // class id.
  virtual tresult createInstance(TUID cid, TUID interfaceId, void** obj) = 0;

  static constexpr Uid iid = makeUid(0x58E595CC, 0xDB2D4969, 0x8B6AAF8C, 0x36A664E5);
};

}  // namespace Steinberg::Vst
