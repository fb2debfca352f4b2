// The muted output: a mute of the flow fades the instance's output to
// silence within the 11 ms its callers wait, and an unmute fades it back.
#include <algorithm>
#include <cstring>

#include "engine/interface/api/instance.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/runtime/flow/flow_edits.h"

namespace {

// The engine runs at 48 kHz: 480 frames are 10 ms.
constexpr float kFadeStep = 1.0f / 480.0f;

}  // namespace

void flow_fadeMutedOutput(TorsaCore_Instance* instance, float* const* outputs, int32_t frames) {
  const float target = dspflow_outputMuted(&instance->flow) ? 1.0f : 0.0f;
  float depth = instance->outputMuteDepth;
  if (depth == target && target == 0.0f) return;
  const int32_t channels = instance->binding.outputChannels.load(std::memory_order_relaxed);
  if (depth == target) {
    for (int32_t c = 0; c < channels; ++c) {
      if (outputs[c] != nullptr) std::memset(outputs[c], 0, static_cast<size_t>(frames) * sizeof(float));
    }
    return;
  }
  for (int32_t i = 0; i < frames; ++i) {
    depth = target > depth ? std::min(target, depth + kFadeStep) : std::max(target, depth - kFadeStep);
    const float gain = 1.0f - depth;
    for (int32_t c = 0; c < channels; ++c) {
      if (outputs[c] != nullptr) outputs[c][i] *= gain;
    }
  }
  instance->outputMuteDepth = depth;
}
