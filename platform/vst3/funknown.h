// The root interface and the plug-in base every component and controller
// starts from.
#pragma once

#include "platform/vst3/vst3_types.h"

namespace Steinberg {

// Interfaces are classes of pure virtual methods only: no data, no virtual
// destructor, so a pointer to one is a pointer to a pointer to its method
// table, in declaration order, as the binary interface wants. Each names the
// interface it extends as Super, which the query helpers walk.
class FUnknown {
 public:
  virtual tresult queryInterface(const TUID queried, void** obj) = 0;
  virtual uint32 addRef() = 0;
  virtual uint32 release() = 0;

  static constexpr Uid iid = makeUid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
};

class IPluginBase : public FUnknown {
 public:
  using Super = FUnknown;
  virtual tresult initialize(FUnknown* context) = 0;
  virtual tresult terminate() = 0;

  static constexpr Uid iid = makeUid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
};

}  // namespace Steinberg
