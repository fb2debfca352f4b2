/*
 * Plain arithmetic that turns keys, wheel deltas and ticks into value steps; ZqWheelSum alone
 * keeps state between calls.
 */
#include "gui/widgets/zq_value_steps.h"

#include <cmath>

int32_t ZqValueKeyStep(ZqKeyCode key, uint8_t modifiers, const ZqKeySteps& steps) {
  const bool shift = (modifiers & kZqModShift) != 0;
  switch (key) {
    case kZqKeyDown:
    case kZqKeyLeft:
    case kZqKeyMinus:
      return shift ? -steps.pageDown : -steps.down;
    case kZqKeyUp:
    case kZqKeyRight:
    case kZqKeyEquals:
      return shift ? steps.pageUp : steps.up;
    case kZqKeyPageUp:
      return steps.pageUp;
    case kZqKeyPageDown:
      return -steps.pageDown;
    default:
      return 0;
  }
}

// With scale 1 and divisor 3, two deltas of 2 return 0 and then 4 / 3 = 1; applied becomes 4, so
// the odd 1 is lost. A divisor of 0 yields no step, and the deltas go on adding up.
int32_t ZqWheelSum::Add(int32_t delta, int32_t scale, int32_t divisorUp, int32_t divisorDown) {
  total += delta;
  const int64_t moved = static_cast<int64_t>(total) - applied;
  const int64_t divisor = moved > 0 ? divisorUp : divisorDown;
  const int64_t step = divisor == 0 ? 0 : moved * scale / divisor;
  if (step == 0) return 0;
  applied = total;
  return static_cast<int32_t>(step);
}

int32_t ZqClampStep(int32_t value, int64_t step, int32_t minimum, int32_t maximum) {
  const int64_t v = static_cast<int64_t>(value) + step;
  if (v > maximum) return maximum;
  if (v < minimum) return minimum;
  return static_cast<int32_t>(v);
}

int32_t ZqSmoothStep(int32_t value, int32_t target, float weight) {
  // A double holds each int32 value exactly, which a float does not.
  const double w = weight;
  const auto next = static_cast<int32_t>(std::lround(w * value + (1.0 - w) * target));
  // A heavy weight rounds a short way back to where it started, and the
  // glide would stop short for good, its gesture never ended: at least one
  // unit each tick.
  if (next == value && value != target) return value < target ? value + 1 : value - 1;
  return next;
}

// NaN fails the comparison and so counts as no weight.
bool ZqSmoothingWeightValid(float weight) { return weight >= 0.01f && weight <= 0.99f; }
