/*
 * Each tap is measured against the one before, checked against the current tempo, and then
 * averaged with the intervals held.
 */
#include "ui/widgets/tap_tempo/k47_tap_tempo_estimator.h"

#include <cmath>

void K47TapTempoEstimator::Init() {
  tempo_ = 0.0f;
  minimum_ = kDefaultMinimum;
  maximum_ = kDefaultMaximum;
  for (uint32_t& interval : intervals_) interval = 0;
  count_ = 0;
  lastTap_ = 0;
  hasTapped_ = false;
}

void K47TapTempoEstimator::SetRange(float minimum, float maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
}

float K47TapTempoEstimator::Tap(uint32_t timeMs) {
  const bool hadTap = hasTapped_;
  const uint32_t previous = lastTap_;
  lastTap_ = timeMs;
  hasTapped_ = true;
  if (!hadTap) return 0.0f;

  // Unsigned, so a clock that wraps still measures right: from 4294966796 to 0 is 500 ms.
  const uint32_t interval = timeMs - previous;
  // Two taps in one millisecond have no tempo at all; dividing in double
  // would make it infinite, so they begin a series like any outlier.
  if (interval == 0 || interval > kMaxIntervalMs ||
      (count_ > 0 && std::fabs(static_cast<double>(tempo_) - 60000.0 / interval) >= kOutlierBpm)) {
    // The tap's time is already stored, so the next interval runs from this tap, and with a count
    // of 0 it skips the outlier check.
    count_ = 0;
    return 0.0f;
  }

  if (count_ < kCapacity) {
    intervals_[count_++] = interval;
  } else {
    for (uint32_t i = 1; i < kCapacity; ++i) intervals_[i - 1] = intervals_[i];
    intervals_[kCapacity - 1] = interval;
  }
  uint64_t sum = 0;
  for (uint32_t i = 0; i < count_; ++i) sum += intervals_[i];
  // The intervals are averaged, not their tempi: 500, 500 and 550 ms give 3 * 60000 / 1550 =
  // 116.13.
  double tempo = count_ * 60000.0 / static_cast<double>(sum);
  if (tempo < minimum_) tempo = minimum_;
  if (tempo > maximum_) tempo = maximum_;
  tempo_ = static_cast<float>(tempo);
  return tempo_;
}
