// Host tempo following: while the host gives a tempo the engine follows it;
// once the host stops giving one, the preset's own tempo takes over.
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/processor/plugin_processor.h"

namespace {

constexpr double kFallbackTempo = 120.0;

}  // namespace

int32_t QvPluginProcessor2::SetHostTempo(bool valid, double bpm) {
  if (valid) {
    if (hostTempoActive_ != 0 && bpm == hostTempo_) return 0;
    if (hostTempoActive_ == 0) {
      adapter_.SetFollowHostTempo(true);
      hostTempoActive_ = 1;
    }
    const int32_t r = adapter_.SetHostTempo(bpm);
    hostTempo_ = bpm;
    RefreshStatusSnapshot();
    return r;
  }
  // Host tempo is followed from construction, so a host that never gives
  // one still hands over to the preset once.
  if (hostTempoActive_ == 0) return 0;
  hostTempoActive_ = 0;
  adapter_.SetFollowHostTempo(false);
  const TorsaCore_Param_Value* preset = FindValue(kQvIdPresetTempo);
  const double presetBpm = preset != nullptr && preset->type == kQvValueFloat
                               ? static_cast<double>(preset->value.f)
                               : kFallbackTempo;
  const int32_t r = adapter_.SetPresetTempo(presetBpm);
  hostTempo_ = 0.0;
  RefreshStatusSnapshot();
  return r;
}
