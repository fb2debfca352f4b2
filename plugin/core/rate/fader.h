// A one-pole smoother that glides a gain towards its target: per sample
// state = state * coeff + (1 - coeff) * target, and the sample is multiplied
// by the new state.
#pragma once

#include <cstdint>

class QvSPESU_Fader {
 public:
  QvSPESU_Fader();

  // Keeps the cutoff (when one is set) at the new rate.
  void SetSampleRate(float fs);
  // 0, or -4 for a negative (or NaN) frequency.
  int32_t SetCutoff(float hz);
  // Reaches the target within `constants` time constants in `seconds`: 0, or
  // -4 for a negative (or NaN) time.
  int32_t SetTime(float seconds, float constants);
  void SetTarget(float x);
  // Lands on the target at once.
  void Jump() { state_ = target_; }

  float Next() {
    state_ = state_ * coeff_ + targetTerm_;
    return state_;
  }
  // dst[i] = src[i] * Next() up to rounding, four samples a step; a gain at
  // its target is applied exactly. src and dst may be the same.
  void Apply(const float* src, float* dst, uint32_t n);

  float Target() const { return target_; }
  float Coeff() const { return coeff_; }
  float State() const { return state_; }
  float CutoffHz() const { return cutoffHz_; }
  float SampleRate() const { return sampleRate_; }

 private:
  void UpdateTargetTerm() { targetTerm_ = (1.0f - coeff_) * target_; }

  float target_;
  float targetTerm_;
  float coeff_;
  float state_;
  float cutoffHz_;
  float sampleRate_;
};
