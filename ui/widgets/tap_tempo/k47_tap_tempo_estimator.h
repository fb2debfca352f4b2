// K47TapTempoEstimator: turns the times between taps into a tempo. The
// first tap only takes the time; the tempo is the average of the last
// intervals (at most kCapacity), held to the range. A pause above
// kMaxIntervalMs, a second tap in the same millisecond, or a tap whose own
// tempo lies kOutlierBpm or more from the current one starts a new series.
// The product's tap button and the standalone's share it.
#pragma once

#include <cstdint>

class K47TapTempoEstimator {
 public:
  static constexpr float kDefaultMinimum = 20.0f;
  static constexpr float kDefaultMaximum = 240.0f;
  static constexpr uint32_t kCapacity = 3;
  static constexpr uint32_t kMaxIntervalMs = 4000;
  static constexpr double kOutlierBpm = 20.0;

  K47TapTempoEstimator() { Init(); }

  // Tempo 0, the default range, no intervals and no tap yet.
  void Init();
  // timeMs on a millisecond clock, compared by unsigned difference. The
  // new tempo, or 0 when the tap measured nothing (a first tap, or one that
  // starts a new series).
  float Tap(uint32_t timeMs);
  // The tempo the next tap is compared with, as when the value is set from
  // outside; the series goes on.
  void SetTempo(float bpm) { tempo_ = bpm; }
  void SetRange(float minimum, float maximum);
  // The intervals held are dropped; the next tap's interval stands alone.
  void Restart() { count_ = 0; }

  float GetTempo() const { return tempo_; }
  float GetMinimum() const { return minimum_; }
  float GetMaximum() const { return maximum_; }
  uint32_t GetCount() const { return count_; }

 private:
  float tempo_;
  float minimum_;
  float maximum_;
  uint32_t intervals_[kCapacity];
  uint32_t count_;
  uint32_t lastTap_;
  // Apart from the time, so that a tap at 0 on the clock still counts.
  bool hasTapped_;
};
