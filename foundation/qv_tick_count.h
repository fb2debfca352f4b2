// The system millisecond timer: milliseconds of the monotonic clock, cut to
// 32 bits, so it wraps after about 49.7 days. Compare two readings by their
// unsigned difference, which stays right across the wrap.
#pragma once

#include <cstdint>

uint32_t QvGetTickCount();
