// Time constants and report intervals shared by the level-driven blocks
// (meters, tuners, compressors, gates, envelope followers).
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/blocks/conventions.h"

namespace spb {

// One-pole coefficient for a time constant in seconds: exp(-2π / (t·rate)).
// A time of 0 gives 1 (the smoother holds). A negative time would give a
// coefficient above 1 and a smoother that runs away, so it holds as well.
inline float secondsCoef(float seconds, float rate) {
  if (std::fabs(rate) <= 0.00001f) return 0.0f;
  if (!(seconds > 0.0f)) return 1.0f;
  return std::exp(-kTwoPi / (seconds * rate));
}

// The compressors' millisecond form: exp(-2π·(1000 / (4π·t)) / rate), which is
// exp(-500 / (t·rate)); 0 ms (and, as above, a negative time) gives 1.
inline float msCoef(float ms, float rate) {
  if (std::fabs(rate) <= 0.00001f) return 0.0f;
  if (!(ms > 0.0f)) return 1.0f;
  const float x = 1.0f / (2.0f * kTwoPi * ms / 1000.0f);
  return std::exp(-kTwoPi * x / rate);
}

// A report interval in blocks from a count of milliseconds. An interval of
// no blocks would never be reached by a counter that starts at 0, and the
// block would go silent for good; it reports every block instead.
inline int32_t reportBlocks(float blocksPerMs, float ms) {
  const int32_t blocks = saturatingInt(blocksPerMs * ms);
  return blocks < 1 ? 1 : blocks;
}

// Posts a float through the runtime's event ring; a full ring drops it.
inline void postFloat(TorsaCore_Block_Ctx* ctx, float value) { graph_postBlockValue(ctx, &value); }

}  // namespace spb
