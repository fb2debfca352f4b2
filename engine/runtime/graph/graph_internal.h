// Helpers shared by the graph's own source files.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "engine/runtime/graph/graph.h"

namespace graph_int {

constexpr uint64_t align(uint64_t n) { return (n + (GRAPH_CARVE_ALIGN - 1)) & ~uint64_t{GRAPH_CARVE_ALIGN - 1}; }

// Port flags are written on the command side and by posting threads (the
// posted bit), so every access is atomic.
inline uint32_t flags(const TorsaCore_Graph_Port* p) {
  return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(p->flags)).load(std::memory_order_acquire);
}
inline void setFlags(TorsaCore_Graph_Port* p, uint32_t bits) {
  std::atomic_ref<uint32_t>(p->flags).fetch_or(bits, std::memory_order_acq_rel);
}
inline void clearFlags(TorsaCore_Graph_Port* p, uint32_t bits) {
  std::atomic_ref<uint32_t>(p->flags).fetch_and(~bits, std::memory_order_acq_rel);
}
inline void storeFlags(TorsaCore_Graph_Port* p, uint32_t value) {
  std::atomic_ref<uint32_t>(p->flags).store(value, std::memory_order_release);
}

inline TorsaCore_Program_Instance* program(const TorsaCore_Graph_Port* p) {
  return std::atomic_ref<TorsaCore_Program_Instance*>(const_cast<TorsaCore_Program_Instance*&>(p->program))
      .load(std::memory_order_acquire);
}
inline void setProgram(TorsaCore_Graph_Port* p, TorsaCore_Program_Instance* prog) {
  std::atomic_ref<TorsaCore_Program_Instance*>(p->program).store(prog, std::memory_order_release);
}

// An alias stands for its target only while it has no type of its own (an
// image may mark a typed port as an alias; it then stays what it is).
inline bool isAlias(const TorsaCore_Graph_Port* p) {
  const uint32_t f = flags(p);
  return (f & GRAPH_PORT_ALIAS) != 0 && (f & (GRAPH_PORT_BLOCK | GRAPH_PORT_SUBGRAPH)) == 0;
}
inline TorsaCore_Graph_Port* aliasTarget(const TorsaCore_Graph_Port* p) {
  return isAlias(p) ? static_cast<TorsaCore_Graph_Port*>(p->kind) : nullptr;
}

inline TorsaCore_Graph_Sub* subOf(const TorsaCore_Graph_Port* p) {
  return p != nullptr ? static_cast<TorsaCore_Graph_Sub*>(p->kind) : nullptr;
}
inline TorsaCore_Graph_Sub* ownerSub(const TorsaCore_Graph_Port* p) {
  return p->owner != nullptr ? subOf(p->owner) : nullptr;
}

// Number of channel buffers in the signal area.
inline uint64_t signalChannels(const TorsaCore_Graph* g) {
  return g->blockBytes != 0 ? g->mem.signalBytes / g->blockBytes : 0;
}

// Channel `first` of a subgraph, when `count` channels from there lie inside
// the signal area; null otherwise.
inline float* channels(const TorsaCore_Graph* g, const TorsaCore_Graph_Sub* sub, uint32_t first, uint64_t count) {
  if (sub == nullptr || g->mem.signal == nullptr) return nullptr;
  const uint64_t at = uint64_t{sub->firstChannel} + first;
  if (at + count > signalChannels(g)) return nullptr;
  return g->mem.signal + at * (g->blockBytes / sizeof(float));
}

// What the list runs for a block without a process callback: nothing. The
// run then calls every block alike, without a test for a missing callback.
void noProcess(TorsaCore_Block_Ctx* ctx);
inline bool runsNothing(const TorsaCore_Graph_Entry* e) { return e->process.fn == noProcess; }

// A copy that goes on where the one before it ended joins it, when one
// move of both does what the two did in turn: -> whether it did.
bool joinCopy(const TorsaCore_Graph* graph, TorsaCore_Graph_Entry* before, const TorsaCore_Graph_Entry* e);

// Whether the usual 16-sample block of a channel holds only +0.0: its bits
// or-ed together, four vectors folded into one and then into a pair of
// 64-bit halves, all in registers.
inline bool silentUsual(const float* p) {
  typedef uint64_t Halves __attribute__((vector_size(16)));
  Halves a, b, c, d;
  std::memcpy(&a, p, sizeof a);
  std::memcpy(&b, p + 4, sizeof b);
  std::memcpy(&c, p + 8, sizeof c);
  std::memcpy(&d, p + 12, sizeof d);
  const Halves any = (a | b) | (c | d);
  return (any[0] | any[1]) == 0;
}

// Whether a subgraph that may rest (the caller has asked) plays this block
// for certain: the input channel that carried signal last time still does,
// as it mostly goes on doing. The run asks this before graph_tryRest, which
// would find the same from the same channel, so a playing subgraph costs no
// call. It keeps what graph_tryRest keeps on a heard block: a quiet yes of
// blocks that do not hold it through a run is forgotten. False says
// nothing: ask graph_tryRest.
inline bool heardAgain(const TorsaCore_Graph* g, TorsaCore_Graph_Sub* sub) {
  const uint32_t last = sub->heardLast;
  if (last >= GRAPH_REST_CHANNELS || g->blockBytes != 16 * sizeof(float)) return false;
  if (silentUsual(g->mem.signal + uint64_t{last} * 16)) return false;
  if (sub->quietHolds == 0) sub->quietAt = 0;
  return true;
}

inline void lock(TorsaCore_Mutex* m) { (void)os_mutexLock(m); }
inline void unlock(TorsaCore_Mutex* m) { (void)os_mutexUnlock(m); }

// Releases the ports built under a subgraph (recursively) and forgets them.
void releaseTree(TorsaCore_Graph* g, TorsaCore_Graph_Sub* sub);
// Copies an alias target's block context into the alias, with the alias's
// own channels.
void refreshAliasCtx(TorsaCore_Graph* g, TorsaCore_Graph_Port* alias);
// Checks that a port's condition clauses and terms lie inside the image.
bool conditionFits(const TorsaCore_Graph* g, const uint32_t* record);

}  // namespace graph_int
