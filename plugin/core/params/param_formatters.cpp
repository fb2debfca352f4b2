/*
 * Prints display values as text through snprintf. Each public formatter first checks the buffer,
 * returning 0 without writing if it is unusable, and replaces a null unit before it is printed.
 * The two forms that can say "Off" settle that case themselves and leave the other values to the
 * plain printing.
 */
#include "plugin/core/params/param_formatters.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

namespace {

const char* UnitOr(const char* unit) { return unit != nullptr ? unit : ""; }

// The size is signed, and a negative one cast to size_t would become a huge limit, so it is
// refused here before any print.
bool Writable(char* out, int size) { return out != nullptr && size > 0; }

// The frequency unit of kilohertz: a unit that begins with "Hz" gets a "k"
// in front; any other unit is kept.
bool IsHertz(const char* unit) { return unit[0] == 'H' && unit[1] == 'z'; }

int PrintWhole(double x, const char* unit, char* out, int size) {
  return std::snprintf(out, static_cast<size_t>(size), "%" PRId64 " %s", QvRoundHalfAway(x), unit);
}

}  // namespace

int64_t QvRoundHalfAway(double x) {
  // A NaN would fail both range tests below and reach the integer cast, which is undefined for it.
  if (std::isnan(x)) return 0;
  const double r = std::round(x);
  // As a double this literal is 2^63, one more than INT64_MAX, so equality must be caught as well.
  if (r >= 9223372036854775807.0) return INT64_MAX;
  if (r <= -9223372036854775807.0) return INT64_MIN;
  return static_cast<int64_t>(r);
}

int QvFormatDecibel(double x, const char* unit, char* out, int size) {
  if (!Writable(out, size)) return 0;
  unit = UnitOr(unit);
  // Without this case, 0.04 would print as "+0.0" and -0.04 as "-0.0".
  if (std::fabs(x) < 0.05) return std::snprintf(out, static_cast<size_t>(size), "0 %s", unit);
  return std::snprintf(out, static_cast<size_t>(size), "%+.1f %s", x, unit);
}

int QvFormatFrequency(double x, const char* unit, char* out, int size) {
  if (!Writable(out, size)) return 0;
  unit = UnitOr(unit);
  if (x < 1000.0) return PrintWhole(x, unit, out, size);
  return std::snprintf(out, static_cast<size_t>(size), "%.1f %s%s", x / 1000.0, IsHertz(unit) ? "k" : "", unit);
}

int QvFormatFrequencyOrOff(double x, const char* unit, char* out, int size) {
  if (!Writable(out, size)) return 0;
  // Both limits still print as frequencies: 20 gives "20 Hz" and 20000 gives "20.0 kHz".
  if (x < 20.0 || x > 20000.0) return std::snprintf(out, static_cast<size_t>(size), "Off");
  return QvFormatFrequency(x, unit, out, size);
}

int QvFormatPan(double x, const char* unit, char* out, int size) {
  if (!Writable(out, size)) return 0;
  unit = UnitOr(unit);
  if (std::fabs(x) < 0.05) return std::snprintf(out, static_cast<size_t>(size), "C");
  // The letter carries the sign, so the number is printed from the absolute value: -30.4 gives "L
  // 30" before the unit.
  return std::snprintf(out, static_cast<size_t>(size), "%s %" PRId64 " %s", x < 0.0 ? "L" : "R",
                       QvRoundHalfAway(std::fabs(x)), unit);
}

int QvFormatInteger(double x, const char* unit, char* out, int size) {
  if (!Writable(out, size)) return 0;
  return PrintWhole(x, UnitOr(unit), out, size);
}

int QvFormatIntegerOrOff(double x, const char* unit, char* out, int size) {
  if (!Writable(out, size)) return 0;
  // The test uses the rounded value, so 0.4 shows "Off" while 0.5 shows 1.
  if (QvRoundHalfAway(x) == 0) return std::snprintf(out, static_cast<size_t>(size), "Off");
  return PrintWhole(x, UnitOr(unit), out, size);
}
