// Wide results held to int32 before they are stored: layout arithmetic in
// 64 bits and float results of value mappers.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

inline int32_t ZqClampToInt32(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// Truncated toward zero; NaN gives 0.
inline int32_t ZqClampToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
