/*
 * Parses base-10 text with strtoll and strtoull, using the end pointer to reject partial numbers:
 * "12" gives 12, "12x" gives 0.
 */
#include "foundation/qv_decimal.h"

#include <cstdint>
#include <cstdlib>

int64_t QvStringToInt64(const char* text) {
  if (text == nullptr) return 0;
  char* end = nullptr;
  if (text[0] == '-') {
    const long long value = std::strtoll(text, &end, 10);
    return *end != 0 || end == text ? 0 : static_cast<int64_t>(value);
  }
  const unsigned long long value = std::strtoull(text, &end, 10);
  // strtoull saturates at UINT64_MAX, so text too large even for 64 bits also ends as 0 here.
  if (*end != 0 || end == text || value > static_cast<unsigned long long>(INT64_MAX)) return 0;
  return static_cast<int64_t>(value);
}

uint64_t QvStringToUInt64(const char* text) {
  if (text == nullptr || text[0] == '-') return 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  return *end != 0 || end == text ? 0 : static_cast<uint64_t>(value);
}
