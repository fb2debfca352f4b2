// The adapter's meters: one channel through the input or output gain stage
// and meter, the readout the processor's status reports, and the block put
// out while the processor cannot render.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/base/core_result.h"

int32_t K47CoreAdapter::MeterChannel(const float* src, float* dst, uint32_t channel, uint32_t count,
                                     bool input, bool inPlace, bool duplicateToSecond) {
  if (src == nullptr || (dst == nullptr && !inPlace)) return QvCoreResult::kBadArgument;
  Nvkp_GainMeter& meter = input ? inputMeter_ : outputMeter_;
  // The levels belong to a running engine; without one the signal passes at
  // unity.
  const float gain = running_ ? (input ? inputGain_ : outputGain_) : 1.0f;
  meter.SetGainDb(gain == 0.0f ? Nvkp_GainMeter::kSilentDb : 20.0f * std::log10(gain));
  if (inPlace) {
    // In place, the source is the buffer the caller hands over to be changed.
    meter.ProcessInPlace(const_cast<float*>(src), channel, count);
  } else {
    meter.Process(src, dst, channel, count);
  }
  if (duplicateToSecond) meter.CopyChannel(1, 0);
  return 0;
}

void K47CoreAdapter::GetMeterLevels(int which, QvMeterLevels* levels) {
  if (levels == nullptr || (which != 0 && which != 1)) return;
  Nvkp_GainMeter& meter = which == 0 ? inputMeter_ : outputMeter_;
  const int32_t count = std::min(levels->channels, 2);
  for (int32_t i = 0; i < count; ++i) {
    bool clip = false;
    levels->levelDb[i] = meter.GetPeakDb(static_cast<uint32_t>(i), &clip, true);
    levels->clip[i] = clip;
  }
}

int32_t K47CoreAdapter::RenderBusyOutput(const float* const* in, float* const* out, uint32_t frames,
                                         uint32_t numIn, uint32_t numOut, bool fadeDry) {
  if (out == nullptr) return 0;
  for (uint32_t c = 0; c < numOut; ++c) {
    if (out[c] != nullptr && frames > 0) std::memset(out[c], 0, frames * sizeof(float));
  }
  if (!fadeDry || numOut == 0 || frames == 0 || in == nullptr) return 0;
  const float* left = numIn >= 1 ? in[0] : nullptr;
  const float* right = numIn >= 2 ? in[1] : nullptr;
  float* outLeft = out[0];
  float* outRight = numOut >= 2 ? out[1] : nullptr;
  // 48 dB down by the end of the block.
  const double step = -8.0 / frames;
  for (uint32_t i = 0; i < frames; ++i) {
    const double g = std::exp2(step * i);
    const double l = left != nullptr ? left[i] * g : 0.0;
    const double r = right != nullptr ? right[i] * g : 0.0;
    if (numOut == 1) {
      if (outLeft != nullptr) outLeft[i] = static_cast<float>(l + r);
    } else {
      if (outLeft != nullptr) outLeft[i] = static_cast<float>(l);
      if (outRight != nullptr) outRight[i] = static_cast<float>(r);
    }
  }
  return 0;
}
