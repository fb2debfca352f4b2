#include <climits>
#include <cmath>
#include <cstdlib>

#include "gui/widgets/zq_scroll_container_widget.h"

namespace {

// The root ticks about every 10 ms: both sums step as the animation will.
constexpr int32_t kTick = 10;

}  // namespace

double ZqScrollAnimationSpeed(int32_t distance, int32_t duration, ZqEasing ease) {
  if (duration <= 0 || !ease) return 0.0;
  double sum = 0.0;
  for (int32_t t = 0; t < duration; t += kTick) sum += (1.0 - ease(static_cast<double>(t) / duration)) * kTick;
  if (sum == 0.0) return 0.0;
  return distance * 1.1 / sum;
}

int32_t ZqScrollFlingDistance(double speed, int32_t duration, ZqEasing ease) {
  if (!(std::fabs(speed) > 0.001 && std::fabs(speed) < 1000.0) || duration < 1 || !ease) return 0;
  double sum = 0.0;
  for (int32_t t = 0; t < duration; t += kTick) {
    sum += (1.0 - ease(static_cast<double>(t) / duration)) * speed * kTick;
  }
  // A long fling time could glide past what a position holds.
  const double rounded = std::round(sum);
  if (rounded >= INT32_MAX) return INT32_MAX;
  if (rounded <= INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(rounded);
}
