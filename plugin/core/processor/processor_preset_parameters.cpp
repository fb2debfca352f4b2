// Changes of preset parameters (ids 0x0xxxx): the value in the current
// preset, its way to the engine, the parameters linked to it, the modified
// flag and the history's pending record.
#include "plugin/core/base/core_result.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"

namespace {

// Carries one preset parameter change from the caller to the stored value, the engine, its linked
// parameters and the history. SetPresetParameter first lets RecordPending note the old values,
// then sends linked changes back through SetParameter as follow-ups, and last applies its own
// value with ApplyPresetValue. Follow-ups mirror nothing further and push no history, so the
// recursion stops after one level. The pending members span a whole gesture or group, from its
// begin to its end.
constexpr uint32_t kSubModelSelectors[] = {0x2000, 0x2500, 0x2600, 0x2800, 0x2a00, 0x2b00};

// Ids whose change places other models: the whole preset is sent again.
bool IsStructural(uint32_t id) {
  // Takes in 0xb00 to 0xbff: 0xb07 masks to 0xb00, while 0xc00 does not.
  if ((id & 0xffffff00u) == 0xb00) return true;
  for (uint32_t selector : kSubModelSelectors) {
    if (id == selector) return true;
  }
  return id == kQvIdUserIr1 || id == kQvIdUserIr2 || id == kQvIdCabMixerBypass;
}

bool IsSoloId(uint32_t id) {
  return id == kQvIdMixerSolo1 || id == kQvIdMixerSolo2 || id == kQvIdMixerSoloRoom;
}

// The begin and end of a gesture only frame it; the moves between them have carried the values to
// the engine.
bool IsApplied(int32_t kind) {
  return kind != kQvChangeGestureBegin && kind != kQvChangeGestureEnd;
}

}  // namespace

// Has to run before any slot is written, since it reads the linked parameters' old values from the
// dictionary. Moves, follow-ups and host changes fall through untouched, so the record made at a
// gesture's begin survives until its end.
void QvPluginProcessor2::RecordPending(uint32_t id, const TorsaCore_Param_Value& value,
                                       const TorsaCore_Param_Value& old, int32_t kind) {
  if (kind == kQvChangeGroupBegin) {
    pendingGroup_.Clear();
    pendingLinked_.Clear();
    pendingGroup_.Add(id, value, old);
    return;
  }
  if (kind == kQvChangeGroupAdd) {
    pendingGroup_.Add(id, value, old);
    return;
  }
  if (kind != kQvChangeSingle && kind != kQvChangeGestureBegin) return;
  pendingOld_ = old;
  pendingLinked_.Clear();
  const auto link = [this](uint32_t linked) {
    const TorsaCore_Param_Value* v = FindValue(linked);
    pendingLinked_.Add(linked, v != nullptr ? *v : QvNoValue());
  };
  // Each case notes the parameters that this change may overwrite, so that undo can bring them
  // back: the cabinet, the right side of a delay, or a soloed channel's mute.
  if (id == kQvIdAmpType) {
    link(kQvIdCabType);
  } else if (QvIsDelayLinkParamId(id)) {
    uint32_t left[3];
    if (QvDelayLeftParamIds(QvParamGroup(id), left)) {
      for (uint32_t l : left) link(static_cast<uint32_t>(QvGetStereoPartnerParamId(l)));
    }
  } else if (IsSoloId(id)) {
    link(static_cast<uint32_t>(QvSoloToMuteParamId(id)));
  }
}

void QvPluginProcessor2::ReportToHost(uint32_t id, const TorsaCore_Param_Value& value) {
  if (shell_ == nullptr) return;
  int32_t hostIndex = -1;
  float hostValue = 0.0f;
  if (PluginToHostParam(id, &value, &hostIndex, &hostValue) < 0) return;
  // Set before the shell is called, so that an echo arriving during the call is already recognised
  // by RefuseEcho.
  lastReportedId_ = static_cast<int32_t>(id);
  shell_->HostParameterChanged(static_cast<uint32_t>(hostIndex), hostValue, true);
}

// On failure the slot keeps or regains its old value, so the preset does not hold what the engine
// refused.
int32_t QvPluginProcessor2::ApplyPresetValue(uint32_t id, const TorsaCore_Param_Value& value,
                                             TorsaCore_Param_Value* slot, int32_t kind) {
  if (IsStructural(id)) {
    const TorsaCore_Param_Value old = *slot;
    TorsaCore_Param_Value* cabinet = id == kQvIdAmpType ? FindValue(kQvIdCabType) : nullptr;
    const TorsaCore_Param_Value oldCabinet = cabinet != nullptr ? *cabinet : QvNoValue();
    *slot = value;
    // ApplyPreset reads current_ through the dictionary, which points at this slot, so the new
    // value must already be stored; hence the rollback below. The IR files are read again only
    // when one of them is what changed.
    const int32_t r = ApplyPreset(current_, id == kQvIdUserIr1 || id == kQvIdUserIr2, false);
    if (r < 0) {
      *slot = old;
      if (cabinet != nullptr) *cabinet = oldCabinet;
    }
    return r;
  }
  if (id == kQvIdPresetTempo) {
    // The host's tempo leads while it is followed; the preset still keeps
    // its own, for when it is not.
    if (hostTempoActive_ != 0) {
      *slot = value;
      return 0;
    }
    const double bpm = value.type == kQvValueFloat ? value.value.f : QvParamValueAsInt(value);
    const int32_t r = adapter_.SetPresetTempo(bpm);
    if (r >= 0) *slot = value;
    return r;
  }
  const int32_t r = adapter_.SetParameter(id, value, dictionary_);
  if (r < 0) return r;
  *slot = value;
  if (QvIsDelaySyncParamId(id)) {
    // The note's engine value depends on the sync mode.
    const uint32_t note = id + 1;
    // Sent after the sync value is stored, because the adapter gets the dictionary and must find
    // the new mode there.
    if (const TorsaCore_Param_Value* v = FindValue(note)) adapter_.SetParameter(note, *v, dictionary_);
  }
  // The caller did not make a follow-up itself, so the host has to be told of it.
  if (kind == kQvChangeFollowUp) ReportToHost(id, value);
  return r;
}

int32_t QvPluginProcessor2::SetPresetParameter(uint32_t id, const TorsaCore_Param_Value& value,
                                               int32_t kind) {
  TorsaCore_Param_Value* slot = FindValue(id);
  if (slot == nullptr) return QvCoreResult::kBadArgument;
  // A copy, since the slot is overwritten before the modified check compares against it.
  const TorsaCore_Param_Value old = *slot;

  RecordPending(id, value, old, kind);

  const uint32_t group = QvParamGroup(id);
  const bool delayGroup = QvIsStereoDelayGroup(group);
  if (QvIsDelayModeParamId(id) && IsApplied(kind) && QvParamValueAsInt(value) == 0) {
    // Mono mode unlinks the sides.
    if (TorsaCore_Param_Value* link = FindValue(group + 9)) *link = QvBoolValue(false);
  }
  if (QvIsDelayLinkParamId(id) && (kind == kQvChangeGestureEnd || kind == kQvChangeNoHistory) &&
      QvParamValueAsBool(value)) {
    // Linking copies the left side onto the right.
    uint32_t left[3];
    if (QvDelayLeftParamIds(group, left)) {
      for (uint32_t l : left) {
        const TorsaCore_Param_Value* v = FindValue(l);
        if (v != nullptr) {
          const TorsaCore_Param_Value copy = *v;
          // As follow-ups these reach the host but make no history entries of their own; the right
          // side's old values were noted when the gesture began.
          SetParameter(static_cast<uint32_t>(QvGetStereoPartnerParamId(l)), &copy, kQvChangeFollowUp);
        }
      }
    }
  }
  const int32_t partner = QvGetStereoPartnerParamId(id);
  // A negative partner means there is none. Leaving follow-ups out keeps the two sides from
  // sending the value back and forth.
  if (delayGroup && partner >= 0 && kind != kQvChangeFollowUp && numOutputs_ == 2) {
    const TorsaCore_Param_Value* link = FindValue(group + 9);
    if (link != nullptr && link->type == kQvValueBool && link->value.b != 0) {
      SetParameter(static_cast<uint32_t>(partner), &value, kQvChangeFollowUp);
    }
  }
  // Tests pendingOld_ rather than old: at a gesture's end the moves have already stored the new
  // value, so old would no longer show that solo was off.
  if (IsSoloId(id) &&
      (kind == kQvChangeSingle || kind == kQvChangeGestureEnd || kind == kQvChangeNoHistory) &&
      QvParamValueAsBool(value) && !QvParamValueAsBool(pendingOld_)) {
    // Soloing a muted channel lets it be heard.
    const uint32_t mute = static_cast<uint32_t>(QvSoloToMuteParamId(id));
    const TorsaCore_Param_Value* m = FindValue(mute);
    if (m != nullptr && QvParamValueAsBool(*m)) {
      const TorsaCore_Param_Value off = QvBoolValue(false);
      SetParameter(mute, &off, kQvChangeFollowUp);
    }
  }

  int32_t r = 0;
  if (IsApplied(kind)) r = ApplyPresetValue(id, value, slot, kind);
  if (value.type != old.type || !QvParamValuesClose(value, old)) modified_[GetCurrentSlot()] = 1;
  if (r < 0) return r;
  if (kind == kQvChangeSingle || kind == kQvChangeGestureEnd) {
    // A gesture starting at 0.2 with moves to 0.5 and 0.8 makes one entry, 0.2 to 0.8, because
    // pendingOld_ dates from its begin.
    history_->PushParameterChange(id, value, pendingOld_, pendingLinked_);
  } else if (kind == kQvChangeGroupEnd) {
    history_->PushGroup(pendingGroup_, pendingLinked_);
  }
  return r;
}
