// The stepping the value widgets (knob, slider, XY pad) share: the key
// table, the wheel's accumulation and one smoothing step.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_event_types.h"

struct ZqKeySteps {
  int32_t up = 1;
  int32_t down = 1;
  int32_t pageUp = 1;
  int32_t pageDown = 1;
};

// Down, Left and '-' step down (a page with Shift), Up, Right and '=' step
// up (a page with Shift), Page Up and Page Down a page; 0 for other keys.
int32_t ZqValueKeyStep(ZqKeyCode key, uint8_t modifiers, const ZqKeySteps& steps);

// Wheel notches add up until they make a whole step; the remainder of the
// step taken is dropped.
struct ZqWheelSum {
  int32_t total = 0;
  int32_t applied = 0;

  // The step delta completes (scale over the divisor of its direction), 0
  // while it accumulates.
  int32_t Add(int32_t delta, int32_t scale, int32_t divisorUp, int32_t divisorDown);
};

// value + step held to minimum..maximum, without overflow.
int32_t ZqClampStep(int32_t value, int64_t step, int32_t minimum, int32_t maximum);
// The smoothed value one tick on: weight of the old value times value plus
// the rest times target, rounded half away from zero, and at least one
// unit towards the target.
int32_t ZqSmoothStep(int32_t value, int32_t target, float weight);
// A smoothing weight from 0.01 to 0.99; anything else is none (0).
bool ZqSmoothingWeightValid(float weight);
