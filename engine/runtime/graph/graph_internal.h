// Helpers shared by the graph's own source files.
#pragma once

#include <atomic>
#include <cstdint>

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
