// The component: buses, activation and the processor's state.
#pragma once

#include "platform/vst3/bstream.h"
#include "platform/vst3/funknown.h"

namespace Steinberg::Vst {

// media types
constexpr MediaType kAudio = 0;
constexpr MediaType kEvent = 1;

// bus directions
constexpr BusDirection kInput = 0;
constexpr BusDirection kOutput = 1;

// bus types
constexpr BusType kMain = 0;
constexpr BusType kAux = 1;

// io modes
constexpr IoMode kSimple = 0;
constexpr IoMode kAdvanced = 1;
constexpr IoMode kOfflineProcessing = 2;

// Three 4-byte fields, 256 bytes of name (128 UTF-16 units) and two more 4-byte fields make 276
// with no padding.
struct BusInfo {
  // Flags are separate bits, so a bus may carry both: 1 | 2 = 3. Test them with &, not ==.
  static constexpr uint32 kDefaultActive = 1 << 0;
  static constexpr uint32 kIsControlVoltage = 1 << 1;

  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;
  String128 name;
  BusType busType;
  uint32 flags;
};

struct RoutingInfo {
  MediaType mediaType;
  int32 busIndex;
  int32 channel;
};

static_assert(sizeof(BusInfo) == 276);
static_assert(sizeof(RoutingInfo) == 12);

class IComponent : public IPluginBase {
 public:
  using Super = IPluginBase;
  virtual tresult getControllerClassId(TUID classId) = 0;
  virtual tresult setIoMode(IoMode mode) = 0;
  // The count is for one media type and direction, and indexes in getBusInfo and activateBus run
  // from 0 to count - 1 within that same pair. An audio input and an event input can both be index
  // 0.
  virtual int32 getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult getBusInfo(MediaType type, BusDirection dir, int32 index, BusInfo& bus) = 0;
  virtual tresult getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult activateBus(MediaType type, BusDirection dir, int32 index, TBool state) = 0;
  virtual tresult setActive(TBool state) = 0;
  // The processor's state; the controller gets the same data through its setComponentState, so a
  // format change touches both readers.
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;

  static constexpr Uid iid = makeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
};

}  // namespace Steinberg::Vst
