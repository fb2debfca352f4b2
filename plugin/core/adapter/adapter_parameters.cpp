// Host parameter changes and presets into engine calls.
#include <cmath>
#include <cstring>

#include "plugin/core/adapter/engine_table.h"
#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/base/core_result.h"

namespace {

constexpr uint32_t kInputLevel = 0x200;
constexpr uint32_t kPedalBypass = 0xc00;
constexpr uint32_t kAmpBypass = 0xc01;
constexpr uint32_t kCabinetMixerBypass = 0xc02;
constexpr uint32_t kPostBypass = 0xc03;
constexpr uint32_t kRoomMode = 0x900;
constexpr uint32_t kMutes[3] = {0x802, 0x807, 0x80c};
constexpr int32_t kAmpPosition = 11;
constexpr int32_t kBlockAtPosition = -2;

// The tag says which member of value is live: 1 for b, 2 for i, 3 for f. Tag 0, left by
// value-initialisation, means no value at all.
constexpr TorsaCore_Param_Value Bool(bool b) {
  TorsaCore_Param_Value v{};
  v.type = 1;
  v.value.b = b ? 1 : 0;
  return v;
}

constexpr TorsaCore_Param_Value Int(int32_t i) {
  TorsaCore_Param_Value v{};
  v.type = 2;
  v.value.i = i;
  return v;
}

// A tag other than 1, 2 or 3 counts as false. A NaN float counts as true, since NaN != 0.0f holds.
bool IsTrue(const TorsaCore_Param_Value& v) {
  switch (v.type) {
    case 1:
      return v.value.b != 0;
    case 2:
      return v.value.i != 0;
    case 3:
      return v.value.f != 0.0f;
    default:
      return false;
  }
}

// Null covers both an id that is not in the dictionary and a node whose value is null, so callers
// need one check.
const TorsaCore_Param_Value* Find(const QvParamRefDictionary& d, uint32_t id) {
  const QvParamRefDictionary::Node* node = d.FindNode(id);
  return node != nullptr ? node->value : nullptr;
}

bool DictionaryTrue(const QvParamRefDictionary& d, uint32_t id) {
  const TorsaCore_Param_Value* v = Find(d, id);
  return v != nullptr && IsTrue(*v);
}

bool IsMixer(uint32_t id) { return (id & 0xff00) == 0x800; }

bool IsMuteOrSolo(uint32_t id) {
  return id == 0x802 || id == 0x803 || id == 0x807 || id == 0x808 || id == 0x80c || id == 0x80d;
}

bool IsStereoLink(uint32_t id) { return id == 0x3109 || id == 0x3209 || id == 0x3409; }

// The low byte is free, so 0x3109 falls in group 0x3100. Ids with anything in the upper 16 bits
// are turned away.
bool IsPostGroup(uint32_t id) {
  const uint32_t group = id & 0xff00;
  return (id & 0xffff0000u) == 0 && group >= 0x3000 && group <= 0x3400;
}

// The group switch that turns off the model of an on/off id, when no group
// expansion says otherwise.
uint32_t GroupSwitchOf(uint32_t id) {
  // Only ids with a zero low byte name a model's switch: 0x1300 gives kPedalBypass, while 0x1301
  // gives 0, meaning no group switch applies.
  if (id == 0xa00) return kCabinetMixerBypass;
  if ((id & 0xff) == 0 && id >= 0x1000 && id <= 0x1900) return kPedalBypass;
  if ((id & 0xff) == 0 && id >= 0x3000 && id <= 0x3400) return kPostBypass;
  return 0;
}

// A range check that refuses NaN: comparisons with NaN are all false.
bool InRange(const TorsaCore_Param_Value& v, const QvEngineParamDescriptor& d) {
  if (v.type == 1) return true;
  if (v.type == 2) return v.value.i >= d.min.value.i && v.value.i <= d.max.value.i;
  if (v.type == 3) return v.value.f >= d.min.value.f && v.value.f <= d.max.value.f;
  return false;
}

}  // namespace

// The answer for a parameter that leads nowhere: kEngineFault if the value had a type,
// kBadArgument if it had none.
int32_t K47CoreAdapter::DefaultResult(const TorsaCore_Param_Value& value) const {
  return value.type != 0 ? QvCoreResult::kEngineFault : QvCoreResult::kBadArgument;
}

// Tests run from special to general, and whatever no branch claims ends in SetModelParameter.
// Mute, solo and group changes call back into this method once for each parameter they expand to.
// The dictionary supplies the other settings and is not written here.
int32_t K47CoreAdapter::SetParameter(uint32_t id, TorsaCore_Param_Value value,
                                     const QvParamRefDictionary& dictionary) {
  // With cabinets and mixer bypassed the mixer keeps the fixed state the
  // preset gave it.
  if (IsMixer(id) && DictionaryTrue(dictionary, kCabinetMixerBypass)) return 0;
  if (IsStereoLink(id)) return 0;

  // One mute or solo change can alter all three mutes, so all three are worked out and sent. The
  // flag makes the nested calls skip this branch; without it, setting 0x802 would expand again
  // without end.
  if (IsMuteOrSolo(id) && !mixerExpanding_) {
    bool mutes[3] = {false, false, false};
    mapping_->MixerSoloRule(dictionary, id, value, mutes);
    mixerExpanding_ = true;
    int32_t r = 0;
    for (uint32_t k = 0; k < 3 && r >= 0; ++k) r = SetParameter(kMutes[k], Bool(mutes[k]), dictionary);
    mixerExpanding_ = false;
    return r;
  }

  if (id == kInputLevel) {
    // A gain that is not a number would silence or blow up every sample.
    if (value.type != 3 || !std::isfinite(value.value.f)) return QvCoreResult::kBadArgument;
    // Decibels to a linear factor: 20 gives 10, 0 gives 1, -20 gives 0.1. The engine is not
    // called, so this works without an instance.
    inputGain_ = std::pow(10.0f, value.value.f / 20.0f);
    return 0;
  }

  if (id == kPedalBypass || id == kPostBypass) {
    const bool off = IsTrue(value);
    QvParamPair pairs[IQvParameterMapping::kMaxExpansion];
    uint32_t n = mapping_->GroupExpansion(id == kPedalBypass, off, dictionary, pairs);
    // The loop below must not read past the array, whatever count the mapping returns.
    if (n > IQvParameterMapping::kMaxExpansion) n = IQvParameterMapping::kMaxExpansion;
    if (n == 0) return DefaultResult(value);
    // The nested calls take the switch's new state from groupOff_ instead of looking it up in the
    // dictionary. The previous values are put back afterwards, even when the loop stops early on a
    // negative result, so an outer expansion keeps its own state.
    const bool wasExpanding = groupExpanding_;
    const bool wasOff = groupOff_;
    groupExpanding_ = true;
    groupOff_ = off;
    int32_t r = 0;
    for (uint32_t k = 0; k < n && r >= 0; ++k) r = SetParameter(pairs[k].id, pairs[k].value, dictionary);
    groupExpanding_ = wasExpanding;
    groupOff_ = wasOff;
    return r;
  }

  if (mapping_->IsEnableId(id)) return SetEnableParameter(id, value, dictionary);

  // Here a true value means bypassed, the reverse of the enable ids handled above.
  if (id == kAmpBypass) {
    if (handle_ == -1) return QvCoreResult::kNoEngineInstance;
    return QvCoreResult::FromEngine(QvEngine().setBypass(handle_, kAmpPosition, IsTrue(value) ? 1 : 0));
  }

  return SetModelParameter(id, value, dictionary);
}

int32_t K47CoreAdapter::SetEnableParameter(uint32_t id, const TorsaCore_Param_Value& value,
                                           const QvParamRefDictionary& dictionary) {
  bool groupOff = false;
  if (groupExpanding_) {
    // During an expansion the switch being set decides; otherwise the dictionary's entry for the
    // id's group does.
    groupOff = groupOff_;
  } else if (const uint32_t groupSwitch = GroupSwitchOf(id)) {
    groupOff = DictionaryTrue(dictionary, groupSwitch);
  }
  const int32_t position = mapping_->ParamPosition(id);
  if (position < 0) return DefaultResult(value);
  if (handle_ == -1) return QvCoreResult::kNoEngineInstance;
  // A model runs only if its own switch is on and its group is not off: value true with groupOff
  // true still sends bypass 1.
  const bool bypass = groupOff || !IsTrue(value);
  const int32_t r = QvCoreResult::FromEngine(QvEngine().setBypass(handle_, position, bypass ? 1 : 0));
  if (IsPostGroup(id)) {
    // The post effects also carry their on state as a setting of their own.
    const TorsaCore_Param_Id selector = {kBlockAtPosition, 0, 1};
    SendAt(position, false, selector, Bool(!groupOff));
  }
  return r;
}

// Picks the engine entry by position, in strides of 20 per dsp: 30 is the branch input of dsp 1,
// 39 its branch output, and 11 goes to setParameter unchanged. Mixer settings ignore the position.
// The raw engine result is returned, and callers must have checked handle_ first.
int32_t K47CoreAdapter::SendAt(int32_t position, bool mixer, const TorsaCore_Param_Id& selector,
                               const TorsaCore_Param_Value& value) const {
  const QvEngineTable& engine = QvEngine();
  if (mixer) return engine.setJoinParam(handle_, 0, &selector, &value);
  const int32_t dsp = position / 20;
  if (position % 20 == 10) return engine.setBranchInputParameter(handle_, dsp, &selector, &value);
  if (position % 20 == 19) return engine.setBranchOutputParameter(handle_, dsp, &selector, &value);
  return engine.setParameter(handle_, position, &selector, &value);
}

int32_t K47CoreAdapter::SetModelParameter(uint32_t id, TorsaCore_Param_Value value,
                                          const QvParamRefDictionary& dictionary) {
  const int32_t position = mapping_->ParamPosition(id);
  if (position < 0) return DefaultResult(value);
  const TorsaCore_Param_Value* override = nullptr;
  const int64_t overrideId = mapping_->OverrideId(id);
  if (overrideId >= 0) {
    const TorsaCore_Param_Value* v = Find(dictionary, static_cast<uint32_t>(overrideId));
    // Only an integer entry can act as the override; any other type is treated as if there were
    // none.
    if (v != nullptr && v->type == 2) override = v;
  }
  // Position 10 is left out because it is a branch input, which has no model code.
  const bool modelled = (position >= 0 && position <= 9) || (position >= 11 && position <= 14);
  const int32_t model = modelled ? GetModelForPositionCode(static_cast<uint32_t>(position)) : -1;
  QvEngineParamDescriptor descriptor;
  // The lookup gets a pointer to this method's own copy of value, and the checks and sends below
  // use that copy as the lookup leaves it.
  if (!mapping_->FindParamDescriptor(id, monoOutput_, model, GetModelForPositionCode(kAmpPosition), &value,
                                     override, descriptor)) {
    return kNoDescriptor;
  }
  // The room's mode may have no engine parameter of its own: then its
  // reflections setting is all that carries it, and it is sent all the same.
  const bool roomModeOnly = id == kRoomMode && descriptor.engineIndex == -1;
  // A parameter without an engine index is accepted without a range check or an instance.
  if (descriptor.engineIndex == -1 && !roomModeOnly) return 0;
  // The types must match before InRange runs, because it reads the bounds through the member that
  // the value's own tag selects.
  if (value.type != descriptor.min.type || !InRange(value, descriptor)) return kValueRefused;
  if (handle_ == -1) return QvCoreResult::kNoEngineInstance;

  const bool mixer = IsMixer(id);
  const TorsaCore_Param_Id reflections = {kBlockAtPosition, 7, 0};
  const TorsaCore_Param_Value reflectionCount = Int(value.type == 2 && value.value.i == 1 ? 9 : 4);
  if (roomModeOnly) return QvCoreResult::FromEngine(SendAt(position, mixer, reflections, reflectionCount));
  const TorsaCore_Param_Id selector = {kBlockAtPosition, descriptor.engineIndex, 0};
  const int32_t r = SendAt(position, mixer, selector, value);
  // Any nonzero result ends here, so the follow-up settings below go out only after a plain
  // success. Their own results are not reported.
  if (r != 0) return QvCoreResult::FromEngine(r);
  if (id == kRoomMode) {
    // The room's reflections follow its mode.
    SendAt(position, mixer, reflections, reflectionCount);
  } else if (id == 0) {
    // Noise reduction's switch is also the input model's first setting.
    const TorsaCore_Param_Id inputSwitch = {kBlockAtPosition, 0, 0};
    SendAt(0, false, inputSwitch, value);
  }
  return 0;
}

// Codes 11 to 14 index modelInfo_ from 0, so 13 reads modelInfo_[2]. Code 10 and those above 14
// have no model and give -1.
int32_t K47CoreAdapter::GetModelForPositionCode(uint32_t code) const {
  if (code <= 9) return mapping_->FixedPositionModel(code);
  if (code >= 11 && code <= 14) return modelInfo_[code - 11];
  return -1;
}

// The order is fixed by GetModelForPositionCode: amp for 11, the two channels for 12 and 13, room
// for 14.
void K47CoreAdapter::ComputeModelInfo(const QvParamRefDictionary& dictionary, int32_t out[4]) const {
  out[0] = mapping_->AmpModel(dictionary);
  mapping_->ChannelModels(dictionary, out[1], out[2]);
  out[3] = mapping_->RoomModel(dictionary);
}

int32_t K47CoreAdapter::LoadPreset(const QvParamRefDictionary& dictionary, bool userIr1, bool userIr2) {
  TorsaCore_Preset_Image image;
  std::memset(&image, 0, sizeof image);
  if (!mapping_->BuildEnginePreset(dictionary, monoOutput_, userIr1, userIr2, image)) {
    return QvCoreResult::kBadArgument;
  }
  // Kept before the handle check, so a preset that arrives without an instance is not lost:
  // HandleYkCreate loads it if keptPresetValid_ is still set. Start clears that flag.
  keptPreset_ = image;
  keptPresetValid_ = true;
  ComputeModelInfo(dictionary, pendingModelInfo_);
  const TorsaCore_Param_Value* level = Find(dictionary, kInputLevel);
  keptInputLevel_ = level != nullptr ? *level : TorsaCore_Param_Value{};
  if (handle_ == -1) return QvCoreResult::kNoEngineInstance;
  const int32_t r = QvCoreResult::FromEngine(QvEngine().loadPreset(handle_, &image, sizeof image, 1));
  if (r < 0) return r;
  // modelInfo_ changes only once the engine has taken the preset, because SetModelParameter looks
  // up descriptors by it and must match the models actually loaded.
  ComputeModelInfo(dictionary, modelInfo_);
  SetParameter(kInputLevel, keptInputLevel_, dictionary);
  return 0;
}
