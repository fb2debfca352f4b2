// The parameter dispatcher's front: reads over the three id spaces, the
// checks and echo rules every change passes, and the processor's globals
// (0x1xxxx) and commands (0x2xxxx).
#include <cmath>

#include "plugin/core/base/core_clock.h"
#include "plugin/core/base/core_result.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"

namespace {

constexpr uint32_t kSpaceMask = 0xff0000u;
constexpr uint32_t kPresetSpace = 0x00000;
constexpr uint32_t kGlobalSpace = 0x10000;
constexpr uint32_t kCommandSpace = 0x20000;

// Ids a mono output has no use for: the pans, the delays' stereo mode,
// their right-hand controls, link and spread.
bool IsStereoOnly(uint32_t id) {
  if (id == 0x800 || id == 0x805 || id == 0x80a || id == 0x3007 || id == 0x3008) return true;
  for (uint32_t group : {0x3100u, 0x3200u, 0x3400u}) {
    if (id == group + 1) return true;
    if (id >= group + 6 && id <= group + 0xa) return true;
  }
  return false;
}

// Wrap-safe: whether now lies after deadline.
bool IsPast(uint32_t now, uint32_t deadline) {
  return static_cast<int32_t>(now - deadline) > 0;
}

}  // namespace

int32_t QvPluginProcessor2::GetParameter(uint32_t id, TorsaCore_Param_Value* out) const {
  if (out == nullptr) return QvCoreResult::kBadArgument;
  *out = QvFloatValue(0.0f);
  switch (id & kSpaceMask) {
    case kPresetSpace: {
      const TorsaCore_Param_Value* stored = FindValue(id);
      *out = stored != nullptr ? *stored : QvNoValue();
      TorsaCore_Param_Value mono{};
      if (stored != nullptr && numOutputs_ == 1 && QvMonoOverride(id, &mono) && mono.type == stored->type)
        *out = mono;
      break;
    }
    case kGlobalSpace:
      if (id == kQvIdMasterBypass) *out = masterBypass_;
      if (id == kQvIdAbSelection) *out = abSelection_;
      if (id == kQvIdLayout) *out = layout_;
      if (id == kQvIdLayoutSecond) *out = layoutSecond_;
      if (id == kQvIdCleanModifiedA) *out = cleanModified_[0];
      if (id == kQvIdCleanModifiedB) *out = cleanModified_[1];
      break;
    case kCommandSpace:
      if (id == kQvIdUndoTarget) *out = QvIntValue(history_->GetUndoId());
      if (id == kQvIdRedoTarget) *out = QvIntValue(history_->GetRedoId());
      if (id == kQvIdModified) *out = QvBoolValue(modified_[GetCurrentSlot()] != 0);
      break;
    default:
      break;
  }
  return out->type == kQvValueNone ? QvCoreResult::kBadArgument : 0;
}

void QvPluginProcessor2::ResetLastSent() {
  lastSentId_ = -1;
  lastSentValue_ = QvFloatValue(0.0f);
}

bool QvPluginProcessor2::IsEchoOfReport(uint32_t id, const TorsaCore_Param_Value& value) const {
  for (uint32_t k = 0; k < paramCount_; ++k) {
    const QvParamDef& row = params_[k];
    if (row.id != id) continue;
    const float reported = reportedHostValues_[k];
    if (std::isnan(reported)) return false;
    const float sent = QvParamValueToHostValue(row, value);
    // The host's value went through its normalised form and back: floats
    // come back within a few steps of their last digit, steps exactly.
    if (row.defaultValue.type != kQvValueFloat) return sent == reported;
    float lo = 0.0f;
    float hi = 1.0f;
    int32_t kind = 0;
    QvGetParamDisplayRange(row, &lo, &hi, &kind);
    return std::fabs(sent - reported) <= 1e-5f * std::fabs(hi - lo) + 1e-6f * std::fabs(reported);
  }
  return false;
}

bool QvPluginProcessor2::RefuseEcho(uint32_t id, const TorsaCore_Param_Value& value) {
  if (echoWindowOpen_.load(std::memory_order_relaxed)) {
    if (IsPast(QvCoreNowMs(), echoDeadline_)) {
      echoWindowOpen_.store(false, std::memory_order_relaxed);
      echoDeadline_ = 0;
    } else if (IsEchoOfReport(id, value)) {
      // Only the value just reported comes back as an echo; any other is the
      // user's edit and must not be lost.
      ResetLastSent();
      return true;
    }
  }
  const int32_t reported = lastReportedId_;
  lastReportedId_ = -1;
  if (reported == static_cast<int32_t>(id)) return true;

  // While a delay's sides are linked, the right follows the left; the host
  // moving the right on its own is its echo of that.
  const uint32_t group = QvParamGroup(id);
  if (QvIsStereoDelayGroup(group) && QvIsDelayRightParamId(id)) {
    const TorsaCore_Param_Value* link = FindValue(group + 9);
    if (link != nullptr && QvParamValueAsBool(*link)) return true;
  }

  const bool same = lastSentId_ == static_cast<int32_t>(id) && value.type == lastSentValue_.type &&
                    QvParamValuesEqual(value, lastSentValue_);
  ResetLastSent();
  return same;
}

int32_t QvPluginProcessor2::SetParameter(uint32_t id, const TorsaCore_Param_Value* value, int32_t kind) {
  if (value == nullptr || id == 0xffffffffu || value->type == kQvValueNone) return QvCoreResult::kBadArgument;
  const TorsaCore_Param_Value v = *value;
  if (numOutputs_ == 1 && IsStereoOnly(id)) return QvCoreResult::kAcceptedNothingDone;

  if (kind == kQvChangeFromHost) {
    if (RefuseEcho(id, v)) return QvCoreResult::kAcceptedNothingDone;
  } else if (kind == kQvChangeGestureMove) {
    lastSentId_ = static_cast<int32_t>(id);
    lastSentValue_ = v;
  } else {
    ResetLastSent();
  }

  switch (id & kSpaceMask) {
    case kGlobalSpace:
      return SetGlobalParameter(id, v, kind);
    case kCommandSpace:
      return SetCommandParameter(id, v, kind);
    case kPresetSpace:
      break;
    default:
      return QvCoreResult::kBadArgument;
  }

  // A model or structure change rebuilds and reloads the engine preset:
  // far too long for an audio block, so the host's ones go to the worker.
  if (kind == kQvChangeFromHost && QvDeferredParamChanges::IsDeferred(id)) {
    if (FindValue(id) == nullptr) return QvCoreResult::kBadArgument;
    deferred_.Keep(id, v);
    return 0;
  }
  return SetPresetParameter(id, v, kind);
}

int32_t QvPluginProcessor2::SetGlobalParameter(uint32_t id, const TorsaCore_Param_Value& value,
                                               int32_t kind) {
  switch (id) {
    case kQvIdMasterBypass: {
      if (value.type != kQvValueBool) return QvCoreResult::kBadArgument;
      const bool was = masterBypass_.value.b != 0;
      const bool now = value.value.b != 0;
      if (!was && now) bypassEngagePending_.store(true, std::memory_order_relaxed);
      if (was && !now) bypassReleasePending_.store(true, std::memory_order_relaxed);
      masterBypass_ = QvBoolValue(now);
      return 0;
    }
    case kQvIdAbSelection:
      return SwitchPreset(value, kind);
    case kQvIdLayout:
      if (value.value.bytes[0] > 3) return QvCoreResult::kBadArgument;
      layout_ = value;
      return 0;
    case kQvIdLayoutSecond:
      layoutSecond_ = value;
      return 0;
    default:
      return QvCoreResult::kBadArgument;
  }
}

int32_t QvPluginProcessor2::SetCommandParameter(uint32_t id, const TorsaCore_Param_Value& value,
                                                int32_t kind) {
  switch (id) {
    case kQvIdCopyPreset:
      return CopyPresetSlot(value, kind);
    case kQvIdUndo:
      return history_->Undo();
    case kQvIdRedo:
      return history_->Redo();
    case kQvIdTuner:
      return adapter_.SetTuner(value.value.b != 0);
    case kQvIdMute:
      return adapter_.SetMute(value.value.b != 0);
    case kQvIdTunerReference:
      return adapter_.SetTunerReferenceFrequency(QvParamValueAsInt(value));
    case kQvIdModified:
      modified_[GetCurrentSlot()] = value.value.b != 0 ? 1 : 0;
      return 0;
    default:
      return QvCoreResult::kBadArgument;
  }
}
