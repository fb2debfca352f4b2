// The controller half: parameters, the host's component handler, MIDI
// controller mapping.
#pragma once

#include "platform/vst3/bstream.h"
#include "platform/vst3/funknown.h"
#include "platform/vst3/plug_view.h"

namespace Steinberg::Vst {

// restartComponent flags
constexpr int32 kReloadComponent = 1 << 0;
// Each reason is its own bit, so one restartComponent call can report several: kLatencyChanged |
// kParamTitlesChanged is 8 + 16 = 24.
constexpr int32 kIoChanged = 1 << 1;
constexpr int32 kParamValuesChanged = 1 << 2;
constexpr int32 kLatencyChanged = 1 << 3;
constexpr int32 kParamTitlesChanged = 1 << 4;
constexpr int32 kMidiCCAssignmentChanged = 1 << 5;
constexpr int32 kNoteExpressionChanged = 1 << 6;
constexpr int32 kIoTitlesChanged = 1 << 7;
constexpr int32 kPrefetchableSupportChanged = 1 << 8;
constexpr int32 kRoutingInfoChanged = 1 << 9;

// MIDI controller numbers past the 128 ordinary controllers
constexpr CtrlNumber kAfterTouch = 128;
constexpr CtrlNumber kPitchBend = 129;
// A count, not a controller: valid numbers run from 0 to 129, so a table indexed by CtrlNumber
// needs 130 entries.
constexpr CtrlNumber kCountCtrlNumber = 130;

class IComponentHandler : public FUnknown {
 public:
  using Super = FUnknown;
  // An edit is a bracket: beginEdit, then performEdit for each new value, then endEdit, all with
  // the same id. The host uses the bracket to treat a whole gesture as one change.
  virtual tresult beginEdit(ParamID id) = 0;
  virtual tresult performEdit(ParamID id, ParamValue valueNormalized) = 0;
  virtual tresult endEdit(ParamID id) = 0;
  virtual tresult restartComponent(int32 flags) = 0;

  static constexpr Uid iid = makeUid(0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6);
};

// The id and three 256-byte texts end at 772 and stepCount ends at 776, a multiple of 8, so the
// double needs no padding. With the last two int32 fields the size comes to 792.
struct ParameterInfo {
  static constexpr int32 kNoFlags = 0;
  static constexpr int32 kCanAutomate = 1 << 0;
  static constexpr int32 kIsReadOnly = 1 << 1;
  static constexpr int32 kIsWrapAround = 1 << 2;
  static constexpr int32 kIsList = 1 << 3;
  static constexpr int32 kIsHidden = 1 << 4;
  // The bits jump from 4 to 15, so these two are 32768 and 65536.
  static constexpr int32 kIsProgramChange = 1 << 15;
  static constexpr int32 kIsBypass = 1 << 16;

  ParamID id;
  String128 title;
  String128 shortTitle;
  String128 units;
  // Counts steps, not states: 0 is continuous, 1 is a switch, and 4 gives five states at 0, 0.25,
  // 0.5, 0.75 and 1.
  int32 stepCount;
  ParamValue defaultNormalizedValue;
  UnitID unitId;
  int32 flags;
};

static_assert(sizeof(ParameterInfo) == 792);

// The view names createView is asked for.
namespace ViewType {
inline constexpr FIDString kEditor = "editor";
}

class IEditController : public IPluginBase {
 public:
  using Super = IPluginBase;
  // Takes the component's state so that the controller can match its parameters to it; setState
  // and getState below carry the controller's own data.
  virtual tresult setComponentState(IBStream* state) = 0;
  virtual tresult setState(IBStream* state) = 0;
  virtual tresult getState(IBStream* state) = 0;
  virtual int32 getParameterCount() = 0;
  // Takes a position from 0 to getParameterCount() - 1. The methods below take the ParamID found
  // in info.id, which need not equal that position.
  virtual tresult getParameterInfo(int32 paramIndex, ParameterInfo& info) = 0;
  virtual tresult getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
  virtual tresult getParamValueByString(ParamID id, TChar* string, ParamValue& valueNormalized) = 0;
  virtual ParamValue normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
  virtual ParamValue plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
  virtual ParamValue getParamNormalized(ParamID id) = 0;
  virtual tresult setParamNormalized(ParamID id, ParamValue value) = 0;
  virtual tresult setComponentHandler(IComponentHandler* handler) = 0;
  virtual IPlugView* createView(FIDString name) = 0;

  static constexpr Uid iid = makeUid(0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E);
};

class IMidiMapping : public FUnknown {
 public:
  using Super = FUnknown;
  // Lets the host turn a MIDI controller on a bus and channel into a parameter change; the number
  // may also be kAfterTouch or kPitchBend.
  virtual tresult getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                              ParamID& id) = 0;

  static constexpr Uid iid = makeUid(0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5);
};

}  // namespace Steinberg::Vst
