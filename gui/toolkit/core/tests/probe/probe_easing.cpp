/*
 * Prints each curve's samples with 17 significant digits, enough for a reader to recover the exact
 * double from the text.
 */
#include <cstdio>

#include "gui/toolkit/core/tests/probe/probe.h"
#include "gui/toolkit/core/zq_easing_function.h"

int probe_easing(int, char**) {
  for (int32_t curve = 0; curve < kZqEasingCurveCount; ++curve) {
    const ZqEasing easing = ZqEasingFunction(curve);
    for (int i = 0; i <= 100; ++i) {
      const double x = i / 100.0;
      std::printf("%d %.17g %.17g\n", curve, x, easing(x));
    }
  }
  return 0;
}
