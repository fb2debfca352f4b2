#include "ui/widgets/k47_three_way_step.h"

#include "gui/toolkit/core/zq_four_cc.h"

namespace {

int32_t ChannelSelectorStep(int32_t value, bool* direction) {
  if (!*direction) {
    if (value == 1) return 2;
    if (value == 2) return 0;
    *direction = true;
    return 2;
  }
  if (value == 0) return 2;
  if (value == 2) return 1;
  *direction = false;
  return 2;
}

}  // namespace

int32_t K47ThreeWayStep(uint32_t id, int32_t value, int32_t minimum, int32_t maximum, bool* direction) {
  if (id == ZqFourCC("CHSL")) return ChannelSelectorStep(value, direction);
  if (minimum >= maximum) return minimum;
  // direction true: down.
  if (value <= minimum) *direction = false;
  if (value >= maximum) *direction = true;
  return *direction ? value - 1 : value + 1;
}
