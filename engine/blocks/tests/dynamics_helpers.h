// Helpers shared by the tests of the level-driven blocks: posted floats, a
// block's private areas read at known places, steady and sine inputs.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/blocks/tests/host_fixture.h"

inline float eventFloat(const TorsaCore_Graph_Event& e) {
  float v;
  std::memcpy(&v, &e.value, sizeof v);
  return v;
}

// The float or int at a byte offset of a block's coefficient or state area.
inline float stateFloat(BlockHost_Block* b, size_t offset) {
  float v;
  std::memcpy(&v, static_cast<unsigned char*>(b->ctx.state) + offset, sizeof v);
  return v;
}
inline int32_t stateInt(BlockHost_Block* b, size_t offset) {
  int32_t v;
  std::memcpy(&v, static_cast<unsigned char*>(b->ctx.state) + offset, sizeof v);
  return v;
}
inline float coefFloat(BlockHost_Block* b, size_t offset) {
  float v;
  std::memcpy(&v, static_cast<unsigned char*>(b->ctx.coef) + offset, sizeof v);
  return v;
}
inline int32_t coefInt(BlockHost_Block* b, size_t offset) {
  int32_t v;
  std::memcpy(&v, static_cast<unsigned char*>(b->ctx.coef) + offset, sizeof v);
  return v;
}
inline void setCoefInt(BlockHost_Block* b, size_t offset, int32_t v) {
  std::memcpy(static_cast<unsigned char*>(b->ctx.coef) + offset, &v, sizeof v);
}

inline void fillWith(float* samples, float value) {
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) samples[i] = value;
}

inline float dbOf(float gain) { return 20.0f * std::log10(std::fabs(gain)); }
inline float gainOf(float db) { return std::pow(10.0f, db / 20.0f); }

// Runs blocks with every input channel held at the given level; returns the
// block numbers (from 1) after which a post arrived.
inline std::vector<int32_t> runSteady(BlockHost_Block* b, BlockHost_Engine* engine, int32_t channels, float level,
                                      int32_t blocks) {
  std::vector<int32_t> posts;
  for (int32_t k = 1; k <= blocks; ++k) {
    for (int32_t c = 0; c < channels; ++c) fillWith(blockHost_in(b, c), level);
    const int32_t before = engine->events.count;
    blockHost_process(b);
    if (engine->events.count != before) posts.push_back(k);
    if (engine->events.count >= BLOCKHOST_EVENT_CAPACITY - 1) blockHost_clearEvents(engine);
  }
  return posts;
}
