// Sets of signal channels and the channels a list entry touches, for the
// passes that look at what a list reads and writes (rest, trim).
#pragma once

#include <cstdint>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/graph/graph_internal.h"
#include "engine/runtime/graph/graph_records.h"

namespace graph_int {

inline bool has(const GraphChannelSet& s, uint32_t c) { return ((s.bits[c / 64] >> (c % 64)) & 1u) != 0; }
inline void put(GraphChannelSet* s, uint32_t c) { s->bits[c / 64] |= uint64_t{1} << (c % 64); }
inline void drop(GraphChannelSet* s, uint32_t c) { s->bits[c / 64] &= ~(uint64_t{1} << (c % 64)); }

// Every channel of `more` put in, or dropped from, s.
inline void putAll(GraphChannelSet* s, const GraphChannelSet& more) {
  for (uint32_t w = 0; w < GRAPH_REST_CHANNELS / 64; ++w) s->bits[w] |= more.bits[w];
}
inline void dropAll(GraphChannelSet* s, const GraphChannelSet& more) {
  for (uint32_t w = 0; w < GRAPH_REST_CHANNELS / 64; ++w) s->bits[w] &= ~more.bits[w];
}

inline void putRange(GraphChannelSet* s, uint32_t first, uint64_t n) {
  for (uint64_t c = first; c < first + n; ++c) put(s, static_cast<uint32_t>(c));
}

inline bool anyIn(const GraphChannelSet& s, uint32_t first, uint64_t n) {
  for (uint64_t c = first; c < first + n; ++c) {
    if (has(s, static_cast<uint32_t>(c))) return true;
  }
  return false;
}

// The channel index of a buffer in the signal area, when n channels from it
// lie in the area and in a set's range.
inline bool channelOf(const TorsaCore_Graph* g, const float* p, uint64_t n, uint32_t* out) {
  const uint64_t stride = g->blockBytes / sizeof(float);
  if (p == nullptr || stride == 0 || p < g->mem.signal) return n == 0;
  const uint64_t offset = static_cast<uint64_t>(p - g->mem.signal);
  if (offset % stride != 0) return false;
  const uint64_t c = offset / stride;
  if (c + n > GRAPH_REST_CHANNELS || c + n > signalChannels(g)) return false;
  *out = static_cast<uint32_t>(c);
  return true;
}

// A block entry's channels, counted as its instantiation counted them. An
// alias runs another port's block on its own channels: not told.
inline bool blockChannels(const TorsaCore_Graph* g, const TorsaCore_Block_Ctx* ctx, uint32_t* in, uint64_t* inCount,
                          uint32_t* out, uint64_t* outCount) {
  const TorsaCore_Graph_Port* port = ctx->self;
  if (port == nullptr || &port->ctx != ctx || port->record == nullptr) return false;
  const auto* desc = static_cast<const TorsaCore_Block_Desc*>(port->kind);
  if (desc == nullptr) return false;
  const uint32_t* rec = port->record;
  using namespace graph_rec;
  *inCount = desc->inputCount > 0 && uint32_t(desc->inputCount) > rec[P_IN_COUNT] ? uint32_t(desc->inputCount)
                                                                                   : rec[P_IN_COUNT];
  *outCount = desc->outputCount > 0 && uint32_t(desc->outputCount) > rec[P_OUT_COUNT] ? uint32_t(desc->outputCount)
                                                                                      : rec[P_OUT_COUNT];
  return channelOf(g, ctx->input, *inCount, in) && channelOf(g, ctx->output, *outCount, out);
}

}  // namespace graph_int
