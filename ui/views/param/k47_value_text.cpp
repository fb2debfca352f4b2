#include "ui/views/param/k47_value_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "gui/toolkit/core/zq_widget.h"
#include "ui/views/param/k47_response_curves.h"

namespace {

constexpr double kPowers[] = {1.0, 10.0, 100.0, 1000.0};
// Beyond this many units the digits are no longer exact integers.
constexpr double kLargest = 1e15;

}  // namespace

int32_t K47FixedText(double value, int32_t decimals, bool plus, char* out, int32_t size) {
  if (decimals < 0) decimals = 0;
  if (decimals > 3) decimals = 3;
  const double scaled = K47RoundHalfAway(value * kPowers[decimals]);
  if (std::isnan(scaled)) return std::snprintf(out, size, "nan");
  if (std::isinf(scaled)) return std::snprintf(out, size, scaled < 0 ? "-inf" : "inf");
  // No control reaches such values; without a point, %.0f is the same in
  // every locale.
  if (std::fabs(scaled) >= kLargest) return std::snprintf(out, size, "%.0f", value);
  // Integer digits only: printf's %.Nf would round ties to even and follow
  // LC_NUMERIC's decimal point.
  const long long units = static_cast<long long>(std::fabs(scaled));
  const long long whole = units / static_cast<long long>(kPowers[decimals]);
  const long long fraction = units % static_cast<long long>(kPowers[decimals]);
  const char* sign = scaled < 0 ? "-" : (plus ? "+" : "");
  if (decimals == 0) return std::snprintf(out, size, "%s%lld", sign, whole);
  return std::snprintf(out, size, "%s%lld.%0*lld", sign, whole, static_cast<int>(decimals), fraction);
}

int32_t K47JoinValueText(char* text, const char* prefix, double value, int32_t decimals, bool plus,
                         const char* unit) {
  char number[40];
  K47FixedText(value, decimals, plus, number, sizeof(number));
  const int written = std::snprintf(text, kZqValueTextSize, "%s%s%s", prefix, number, unit);
  if (written < 0) {
    text[0] = '\0';
    return 0;
  }
  return written < kZqValueTextSize ? written : kZqValueTextSize - 1;
}

int32_t K47CopyValueText(char* text, const char* fixed) {
  const size_t length = std::strlen(fixed);
  const size_t kept = length < static_cast<size_t>(kZqValueTextSize) ? length : kZqValueTextSize - 1;
  std::memcpy(text, fixed, kept);
  text[kept] = '\0';
  return static_cast<int32_t>(kept);
}
