// The equal-power cross-fade of one block: out = from x sqrt(1 - t) + to x
// sqrt(t), t rising from 0 to 1 over the block. Channel c of out takes
// channel c % count of from and of to; null channels are skipped. out may be
// from or to (in place).
#pragma once

#include <cstdint>

void QvSqrtCrossfade(const float* const* from, uint32_t fromCount, const float* const* to, uint32_t toCount,
                     float* const* out, uint32_t outCount, uint32_t frames);
