#include "plugin/core/rate/fader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

}  // namespace

QvSPESU_Fader::QvSPESU_Fader()
    : target_(1e-15f),
      targetTerm_(1e-15f),
      coeff_(static_cast<float>(std::exp(-kTwoPi * 1.0 / 44100.0))),
      state_(1e-15f),
      cutoffHz_(1.0f),
      sampleRate_(44100.0f) {}

void QvSPESU_Fader::SetSampleRate(float fs) {
  sampleRate_ = fs;
  if (cutoffHz_ >= 0.0f) coeff_ = static_cast<float>(std::exp(-kTwoPi * cutoffHz_ / fs));
  UpdateTargetTerm();
}

int32_t QvSPESU_Fader::SetCutoff(float hz) {
  if (!(hz >= 0.0f)) return -4;
  cutoffHz_ = hz;
  coeff_ = static_cast<float>(std::exp(-kTwoPi * hz / sampleRate_));
  UpdateTargetTerm();
  return 0;
}

int32_t QvSPESU_Fader::SetTime(float seconds, float constants) {
  if (!(seconds >= 0.0f)) return -4;
  const double perSecond = static_cast<double>(constants) / seconds;
  cutoffHz_ = static_cast<float>(perSecond / kTwoPi);
  coeff_ = static_cast<float>(std::exp(-perSecond / sampleRate_));
  UpdateTargetTerm();
  return 0;
}

void QvSPESU_Fader::SetTarget(float x) {
  target_ = x;
  UpdateTargetTerm();
}

void QvSPESU_Fader::Apply(const float* src, float* dst, uint32_t n) {
  // Four steps of the recurrence at once, as the target plus a deviation
  // that shrinks by coeff each step: the chain from one state to the next is
  // one multiply per four samples, and a settled gain is exactly its target
  // (unity passes samples unchanged). A deviation below a fraction of the
  // target's rounding step is dropped: it no longer shows in any gain, and it
  // must not sink into the denormal range.
  const float c = coeff_;
  const float c2 = c * c;
  const float c3 = c2 * c;
  const float c4 = c2 * c2;
  const float t = target_;
  const float settled = std::max(1e-12f, std::fabs(t) * 2e-8f);
  float d = state_ - t;
  uint32_t i = 0;
  while (i + 4 <= n) {
    // The check stays off the multiply chain: once per 64 samples is soon
    // enough for any time constant longer than a sample.
    d = std::fabs(d) < settled ? 0.0f : d;
    const uint32_t end = std::min(n & ~3u, i + 64);
    for (; i < end; i += 4) {
      // All four loads before the stores, so in-place use is safe and the
      // step can run as one vector.
      const float x0 = src[i], x1 = src[i + 1], x2 = src[i + 2], x3 = src[i + 3];
      dst[i] = x0 * (t + d * c);
      dst[i + 1] = x1 * (t + d * c2);
      dst[i + 2] = x2 * (t + d * c3);
      dst[i + 3] = x3 * (t + d * c4);
      d *= c4;
    }
  }
  for (; i < n; ++i) {
    d *= c;
    dst[i] = src[i] * (t + d);
  }
  state_ = t + d;
}
