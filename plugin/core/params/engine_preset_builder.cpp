/*
 * Turns the plug-in's parameter dictionary into the preset image that the engine loads. Builder
 * starts from a complete default image, places the models the dictionary selects, and then writes
 * the stored values over the table defaults, group by group. Later writes replace earlier ones, so
 * the order of the steps is part of the result: models before values, and the bypass switches at
 * the end. A step that finds no place for a value, or a value of the wrong kind, fails the whole
 * build.
 */
#include "plugin/core/params/engine_preset_builder.h"

#include <cstring>
#include <memory>
#include <span>

#include "engine/interface/images/preset_image.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/params/param_group_rules.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_models.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/params/variant_data.h"

namespace {

enum : int32_t {
  kRoomReflections = 7,  // the room parameter the room mode picks
  kIrSlotParam = 0,      // a user-impulse-response block's slot, plus one
};

// The list of a model's table defaults: each engine parameter at the
// table's default; post effects get one more bool, their bypass follower.
bool DefaultList(int32_t model, TorsaCore_Image_List* list) {
  *list = TorsaCore_Image_List{};
  // The word struct is needed, as the function of the same name hides the type.
  const struct QvModelTable* table = QvModelTable(model);
  if (table == nullptr) return false;
  uint32_t count = table->header.engineParams;
  const bool extra = QvIsPostEffectModel(model);
  // Checked with the extra entry included, so the write behind the last parameter stays inside the
  // list.
  if (count + (extra ? 1 : 0) > IMAGE_LIST_ENTRIES) return false;
  for (uint32_t r = 0; r < table->header.rowCount; ++r) {
    const QvParamDescriptor& row = table->rows[r];
    // Rows without an engine parameter are skipped. An entry that no row names stays zeroed.
    if (row.engineIndex < 0 || static_cast<uint32_t>(row.engineIndex) >= count) continue;
    TorsaCore_Image_Entry& e = list->entries[row.engineIndex];
    e.type = row.defaultValue.type;
    std::memcpy(&e.bits, row.defaultValue.value.bytes, 4);
    // Four bytes were copied whatever the type; on a little-endian machine the mask keeps the
    // bool's own byte and drops the other three.
    if (e.type == kQvValueBool) e.bits &= 0xffu;
  }
  // With 5 engine parameters the follower becomes entry 5 and the count 6. WriteValue recognises
  // it later by that count.
  if (extra) list->entries[count++] = {kQvValueBool, 1};
  list->count = static_cast<uint8_t>(count);
  list->paramCount = static_cast<uint8_t>(count);
  return true;
}

// Numbers keep their bit pattern and are not converted: 1.0f is stored as 0x3f800000.
TorsaCore_Image_Entry EntryOf(const TorsaCore_Param_Value& v) {
  TorsaCore_Image_Entry e{v.type, 0};
  if (v.type == kQvValueBool) {
    e.bits = v.value.b;
  } else {
    std::memcpy(&e.bits, v.value.bytes, 4);
  }
  return e;
}

// Holds ints and floats to the descriptor's range.
TorsaCore_Param_Value Clamped(TorsaCore_Param_Value v, const QvParamDescriptor& d) {
  // A value is limited only when both bounds have its own type; bools and mixed types pass through
  // unchanged.
  if (v.type == kQvValueInt && d.min.type == kQvValueInt && d.max.type == kQvValueInt) {
    if (v.value.i < d.min.value.i) v.value.i = d.min.value.i;
    if (v.value.i > d.max.value.i) v.value.i = d.max.value.i;
  } else if (v.type == kQvValueFloat && d.min.type == kQvValueFloat && d.max.type == kQvValueFloat) {
    // A NaN is no value inside the range; the bottom of it stands in.
    if (!(v.value.f >= d.min.value.f)) v.value.f = d.min.value.f;
    if (v.value.f > d.max.value.f) v.value.f = d.max.value.f;
  }
  return v;
}

// Used for one Build, then read through Preset. It keeps a reference to the dictionary, which must
// outlive it.
class Builder {
 public:
  Builder(const QvParamDictionary& dictionary, bool mono) : dictionary_(dictionary), mono_(mono) {}

  bool Build(bool userIr1, bool userIr2) {
    if (!DefaultImage()) return false;
    const TorsaCore_Param_Value tempo = Value(kQvIdPresetTempo);
    // Without a stored float the default of 120 stays.
    if (tempo.type == kQvValueFloat) preset_.tempo = tempo.value.f;
    if (!PlaceModels()) return false;
    for (uint32_t group : {0x200u, 0x100u, 0x000u}) {
      if (!WriteGroup(group)) return false;
    }
    // The last argument is a slot plus one: 1 without a user impulse response, else 2 for channel
    // 1 and 3 for channel 2. The channels thus never share a user slot.
    if (!WriteChannel(channel1_, 0x600, 0x400, kQvPositionChannel1, 1 + (userIr1 ? 1 : 0))) return false;
    if (!WriteChannel(channel2_, 0x700, 0x500, kQvPositionChannel2, 1 + (userIr2 ? 2 : 0))) return false;
    for (uint32_t group : {0x900u, 0xa00u, 0x800u}) {
      if (!WriteGroup(group)) return false;
    }
    const QvVariantData& variant = QvVariantRecord();
    uint32_t ampGroup = 0;
    // A flag of its own is needed because 0 is also a valid group number. An amp model without a
    // group fails the build.
    bool driven = false;
    for (const QvAmpGroup& amp : variant.ampGroups) {
      if (amp.model == amp_) {
        ampGroup = amp.group;
        driven = true;
        break;
      }
    }
    if (!driven || !WriteGroup(ampGroup)) return false;
    for (uint32_t group : variant.pedalGroups) {
      if (!WriteGroup(group)) return false;
    }
    for (uint32_t group : variant.postGroups) {
      if (!WriteGroup(group)) return false;
    }
    // The amp was placed switched off, so this is required and not optional: a missing or wrongly
    // typed value fails the build.
    const TorsaCore_Param_Value ampBypass = Value(kQvIdAmpBypass);
    if (ampBypass.type != kQvValueBool) return false;
    Record(kQvPositionAmp).enabled = ampBypass.value.b != 0 ? 0 : 1;
    // This has to follow group 0x800, since a bypass replaces the pans, volumes and mutes written
    // there.
    if (!WriteValue(kQvIdCabMixerBypass, Value(kQvIdCabMixerBypass))) return false;
    // WriteGroup set each block by its own switch alone. This last pass combines that with the
    // common bypass.
    return SwitchGroups(variant.pedalGroups, kQvIdPedalBypass) && SwitchGroups(variant.postGroups, kQvIdPostBypass);
  }

  const TorsaCore_Image_Preset& Preset() const { return preset_; }

 private:
  TorsaCore_Param_Value Value(uint32_t id) const { return QvDictionaryValue(dictionary_, id); }

  // Values go to DSP 0 only; DSP 1 keeps what DefaultImage gave it.
  TorsaCore_Image_Record& Record(int32_t position) { return preset_.dsps[0].records[position]; }

  // The value table of a position: the path ends' own lists, the join's
  // half at the join, a slot's first list.
  TorsaCore_Image_List& ListAt(int32_t position) {
    TorsaCore_Image_Record& r = Record(position);
    return position == kQvPositionJoin ? r.branch.list : r.lists[0];
  }

  // The path ends carry no model index in their records, so their models are named here. An empty
  // slot gives kQvModelNone.
  int32_t ModelAt(int32_t position) {
    if (position == kQvPositionInput) return kQvModelInput;
    if (position == kQvPositionOutput) return kQvModelOutput;
    TorsaCore_Image_Record& r = Record(position);
    if (position == kQvPositionJoin) return r.branch.catalogIndex;
    return r.kind == IMAGE_KIND_SLOT ? r.primaryIndex : kQvModelNone;
  }

  bool DefaultImage() {
    const QvVariantData& variant = QvVariantRecord();
    if (variant.splitPosition < 0 || variant.splitPosition >= IMAGE_BRANCH_POSITIONS ||
        variant.joinPosition < 0 || variant.joinPosition >= IMAGE_BRANCH_POSITIONS) {
      return false;
    }
    // Everything not set below relies on being zero.
    std::memset(&preset_, 0, sizeof preset_);
    for (int32_t d = 0; d < 2; ++d) {
      TorsaCore_Image_Dsp& dsp = preset_.dsps[d];
      // Path B runs in DSP 0 only: DSP 1 keeps its split and join models
      // without placing them, and takes no input.
      const bool pathB = d == 0;
      dsp.topology = pathB ? 1 : 0;
      for (TorsaCore_Image_Record& r : dsp.records) {
        r.kind = IMAGE_KIND_EMPTY;
        r.favourite = -1;
        r.primaryIndex = kQvModelNone;
        r.secondaryIndex = kQvModelNone;
        r.enabled = 1;
      }
      // Records 0 and 9 are the ends of path A, 10 and 19 those of path B.
      const struct {
        int32_t record;
        int32_t kind;
        int32_t model;
        int32_t io;
      } ends[] = {
          {0, IMAGE_KIND_INPUT, kQvModelInput, pathB ? 1 : 0},
          {9, IMAGE_KIND_OUTPUT, kQvModelOutput, 1},
          {10, IMAGE_KIND_INPUT_B, kQvModelInput, 0},
          {19, IMAGE_KIND_OUTPUT_B, kQvModelOutput, 0},
      };
      for (const auto& end : ends) {
        TorsaCore_Image_Record& r = dsp.records[end.record];
        r.kind = end.kind;
        r.enabled = 0;
        r.io = end.io;
        if (!DefaultList(end.model, &r.lists[0])) return false;
      }
      // Records 10 and 19 serve twice: the end of path B sits in lists[0], the split or join in
      // branch with a list of its own.
      TorsaCore_Image_Record& split = dsp.records[10];
      split.branch.catalogIndex = kQvModelSplit;
      split.branch.position = pathB ? variant.splitPosition : 0;
      split.branch.enabled = 1;
      split.branchPresent = pathB ? 1 : 0;
      if (!DefaultList(kQvModelSplit, &split.branch.list)) return false;
      TorsaCore_Image_Record& join = dsp.records[19];
      // The mono mixer is taken as the index right after kQvModelMixer, so those two must stay
      // neighbours in the catalog.
      join.branch.catalogIndex = kQvModelMixer + (pathB && mono_ ? 1 : 0);
      join.branch.position = pathB ? variant.joinPosition : 0;
      join.branch.enabled = 1;
      join.branchPresent = pathB ? 1 : 0;
      // The defaults come from the index just chosen, so the list fits the mono or the stereo
      // mixer.
      if (!DefaultList(join.branch.catalogIndex, &join.branch.list)) return false;
    }
    preset_.tempo = 120.0f;
    return true;
  }

  bool Place(int32_t position, int32_t model, uint8_t enabled) {
    // No model is a valid choice and leaves the position as it is.
    if (model == kQvModelNone) return true;
    TorsaCore_Image_Record& r = Record(position);
    TorsaCore_Image_List list;
    // The list is built on the side first, so a model without a usable table leaves the old record
    // whole.
    if (!DefaultList(model, &list)) return false;
    r = TorsaCore_Image_Record{};
    r.kind = IMAGE_KIND_SLOT;
    r.favourite = -1;
    r.primaryIndex = model;
    r.secondaryIndex = kQvModelNone;
    r.catalogKind = QvModelCategory(model);
    r.enabled = enabled;
    r.lists[0] = list;
    return true;
  }

  // Sets amp_, channel1_ and channel2_, which the later writes depend on. Place overwrites a whole
  // record, so if two models name one position the later one wins; the EQ is therefore handled in
  // a second pass, after the amp, the channels and the room.
  bool PlaceModels() {
    amp_ = QvAmpModel(dictionary_);
    QvChannelModels(dictionary_, &channel1_, &channel2_);
    const int32_t room = QvRoomModel(dictionary_);
    for (const QvFixedModel& fixed : QvVariantRecord().fixedModels) {
      if (fixed.placed && fixed.position != kQvPositionEq && !Place(fixed.position, fixed.model, fixed.enabled)) {
        return false;
      }
    }
    if (!Place(kQvPositionAmp, amp_, 0) || !Place(kQvPositionChannel1, channel1_, 1) ||
        !Place(kQvPositionChannel2, channel2_, 1) || !Place(kQvPositionRoom, room, 1)) {
      return false;
    }
    for (const QvFixedModel& fixed : QvVariantRecord().fixedModels) {
      if (fixed.placed && fixed.position == kQvPositionEq && !Place(fixed.position, fixed.model, fixed.enabled)) {
        return false;
      }
    }
    return true;
  }

  // Only the group that fits the channel's model is written, as the values of the other would not
  // match its list.
  bool WriteChannel(int32_t model, uint32_t irGroup, uint32_t cabGroup, int32_t position, int32_t slot) {
    if (model == kQvModelNone) return true;
    if (!WriteGroup(model == kQvModelUserIr ? irGroup : cabGroup)) return false;
    if (model != kQvModelUserIr) return true;
    TorsaCore_Image_List& list = ListAt(position);
    if (list.count <= kIrSlotParam) return false;
    // Comes after the group, so the slot worked out by Build replaces whatever the group wrote
    // there.
    list.entries[kIrSlotParam] = EntryOf(QvIntValue(slot));
    return true;
  }

  bool WriteGroup(uint32_t group) {
    const int32_t last = QvGroupLastId(group);
    if (last < 0) return false;
    // A group's number is also its first id. Ids with nothing stored are passed over and keep the
    // table default.
    for (uint32_t id = group; id <= static_cast<uint32_t>(last); ++id) {
      const TorsaCore_Param_Value* stored = dictionary_.Find(id);
      if (stored == nullptr || stored->type == kQvValueNone) continue;
      if (!WriteValue(id, QvPresetValueFor(id, *stored, mono_))) return false;
    }
    if (group != 0x800) return true;
    // The stored mutes were just written as they are; the solo rule now gives the ones that count
    // and overwrites all three. Its results must be in the same order as muteIds.
    const auto mutes = QvMixerSoloRule(dictionary_, 0, nullptr);
    const uint32_t muteIds[3] = {kQvIdMixerMute1, kQvIdMixerMute2, kQvIdMixerMuteRoom};
    for (int k = 0; k < 3; ++k) {
      if (!WriteValue(muteIds[k], mutes[k])) return false;
    }
    return true;
  }

  // Stores a value as parameter index of a position, checking its place and
  // kind.
  bool Store(int32_t position, int32_t index, const TorsaCore_Param_Value& v) {
    TorsaCore_Image_List& list = ListAt(position);
    if (index < 0 || index >= list.count) return false;
    // A value is never converted to fit: an int for a float entry is refused.
    if (list.entries[index].type != v.type) return false;
    list.entries[index] = EntryOf(v);
    return true;
  }

  bool WriteCabMixerBypass(bool bypass) {
    for (int32_t position : {kQvPositionChannel1, kQvPositionChannel2, kQvPositionRoom}) {
      Record(position).enabled = bypass ? 0 : 1;
    }
    // Without a bypass the channels and the room are on, and the EQ follows its own switch.
    if (!bypass) {
      Record(kQvPositionEq).enabled = QvParamValueAsBool(Value(kQvIdEqEnable)) ? 1 : 0;
      return true;
    }
    // With the blocks off, the mixer is set to one plain path: channel 1 at volume 0, channel 2
    // and the room at -60. These ids go back through WriteValue, and none of them is the bypass
    // itself, so the calls do not loop.
    const QvParamEntry fixed[] = {
        {kQvIdMixerPan1, QvFloatValue(0.5f)},        {kQvIdMixerVolume1, QvFloatValue(0.0f)},
        {kQvIdMixerMute1, QvBoolValue(false)},       {kQvIdMixerPolarity1, QvBoolValue(false)},
        {kQvIdMixerPan2, QvFloatValue(0.5f)},        {kQvIdMixerVolume2, QvFloatValue(-60.0f)},
        {kQvIdMixerMute2, QvBoolValue(false)},       {kQvIdMixerPolarity2, QvBoolValue(false)},
        {kQvIdMixerPanRoom, QvFloatValue(0.5f)},     {kQvIdMixerVolumeRoom, QvFloatValue(-60.0f)},
        {kQvIdMixerMuteRoom, QvBoolValue(false)},    {kQvIdMasterFader, QvFloatValue(0.0f)},
    };
    for (const QvParamEntry& e : fixed) {
      if (!WriteValue(e.id, e.value)) return false;
    }
    Record(kQvPositionEq).enabled = 0;
    return true;
  }

  // True also covers values that need no entry, so a group may contain them. False means that the
  // value has no position or the wrong kind.
  bool WriteValue(uint32_t id, const TorsaCore_Param_Value& value) {
    // These have no entry of their own in the image; without this they would be looked up like
    // ordinary parameters.
    if (id == kQvIdInputLevel || QvIsUserIrFlagParamId(id) || QvIsAmpSubModelParamId(id) ||
        QvIsDelayLinkParamId(id)) {
      return true;
    }
    if (id == kQvIdRoomMode) {
      // Mode 1 gives 9, any other mode 4. The mode itself then goes on through the ordinary path
      // below.
      const int32_t reflections = QvParamValueAsInt(value) == 1 ? 9 : 4;
      if (!Store(kQvPositionRoom, kRoomReflections, QvIntValue(reflections))) return false;
    }
    if (id == kQvIdCabMixerBypass && value.type == kQvValueBool) return WriteCabMixerBypass(value.value.b != 0);
    const int32_t position = QvParamPosition(id);
    if (position < 0) return false;
    if (QvIsEnableParamId(id)) {
      const bool isBool = value.type == kQvValueBool;
      if (isBool) Record(position).enabled = value.value.b != 0 ? 1 : 0;
      TorsaCore_Image_Record& r = Record(position);
      const struct QvModelTable* table = QvModelTable(ModelAt(position));
      // Only a post effect whose list has one entry more than its engine parameters has the
      // follower. It is 0 while the common post bypass is on, whatever the block's own switch
      // says.
      if (QvIsPostEffectModel(ModelAt(position)) && table != nullptr &&
          r.lists[0].count == table->header.engineParams + 1u) {
        TorsaCore_Image_Entry& extra = r.lists[0].entries[table->header.engineParams];
        if (extra.type == kQvValueBool) extra.bits = QvParamValueAsBool(Value(kQvIdPostBypass)) ? 0 : 1;
      }
      return isBool;
    }
    if (id == kQvIdAmpBypass) {
      if (value.type != kQvValueBool) return false;
      Record(kQvPositionAmp).enabled = value.value.b != 0 ? 0 : 1;
      return true;
    }
    TorsaCore_Param_Value v = value;
    // Declared out here because override may point to it until the lookup is done.
    TorsaCore_Param_Value sync{};
    const TorsaCore_Param_Value* override = nullptr;
    const int32_t syncId = QvNoteToSyncParamId(id);
    if (syncId >= 0) {
      sync = Value(static_cast<uint32_t>(syncId));
      override = &sync;
    }
    const QvParamDescriptor* d = QvFindParamDescriptor(id, mono_, ModelAt(position), amp_, &v, override);
    // No row for the model now in place, or a row without an engine parameter, is no error: there
    // is nothing to write.
    if (d == nullptr || d->engineIndex < 0) return true;
    v = Clamped(v, *d);
    if (!Store(position, d->engineIndex, v)) return false;
    // Noise reduction is stored twice, at its own position and as parameter 0 of the input.
    if (id == kQvIdNoiseReduction) return Store(kQvPositionInput, 0, v);
    return true;
  }

  bool SwitchGroups(std::span<const uint32_t> groups, uint32_t switchId) {
    const bool off = QvParamValueAsBool(Value(switchId));
    for (uint32_t group : groups) {
      // The group number doubles as the id of the block's switch. A block that is on becomes off
      // under the bypass; one that is off stays off either way.
      if (!WriteValue(group, QvBoolValue(QvParamValueAsBool(Value(group)) && !off))) return false;
    }
    return true;
  }

  const QvParamDictionary& dictionary_;
  const bool mono_;
  int32_t amp_ = kQvModelNone;
  int32_t channel1_ = kQvModelNone;
  int32_t channel2_ = kQvModelNone;
  TorsaCore_Image_Preset preset_;
};

}  // namespace

TorsaCore_Param_Value QvPresetValueFor(uint32_t id, const TorsaCore_Param_Value& stored, bool monoOutput) {
  TorsaCore_Param_Value mono;
  // The override is read only after the call has filled it, and it counts only if it has the
  // stored value's type, so a replacement never changes the type.
  if (monoOutput && QvMonoOverride(id, &mono) && mono.type == stored.type) return mono;
  return stored;
}

bool BuildEnginePreset(const QvParamDictionary& dictionary, bool monoOutput, bool userIr1, bool userIr2,
                       TorsaCore_Preset_Image* image) {
  if (image == nullptr) return false;
  // Held on the heap, as the builder contains a whole preset.
  auto builder = std::make_unique<Builder>(dictionary, monoOutput);
  const bool built = builder->Build(userIr1, userIr2);
  const TorsaCore_Result written = image_writePreset(&builder->Preset(), image->bytes, sizeof image->bytes);
  // Success needs both: a complete build and an image that fitted into the bytes given.
  return built && written == TORSACORE_OK;
}
