#include "plugin/ulvo_time/time_value_format.h"

#include <cstdio>

namespace {

// Half away from zero, as the other row formatters round; held inside int so
// the conversion is defined for any value that reaches it.
int RoundHalfAway(double x) {
  const double r = x < 0.0 ? x - 0.5 : x + 0.5;
  if (!(r > -2147483648.0)) return x != x ? 0 : -2147483647 - 1;
  if (r >= 2147483647.0) return 2147483647;
  return static_cast<int>(r);
}

}  // namespace

int QvFormatTimeValue(double value, const char* unit, char* out, int size) {
  if (out == nullptr || size <= 0) return 0;
  if (unit == nullptr) unit = "";
  const size_t n = static_cast<size_t>(size);
  if (value > 45.0) return std::snprintf(out, n, "%s", "inf");
  if (value < 1.0) {
    const char* shown = unit[0] == 's' ? "ms" : unit;
    return std::snprintf(out, n, "%d %s", RoundHalfAway(value * 1000.0), shown);
  }
  if (value < 10.0) return std::snprintf(out, n, "%.3f %s", value, unit);
  return std::snprintf(out, n, "%d %s", RoundHalfAway(value), unit);
}
