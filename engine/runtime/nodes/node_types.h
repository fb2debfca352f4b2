// What the node type families share: reading message words, the state
// save/restore helpers, and the descriptor tables each family publishes to
// the node registry.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/runtime/nodes/node.h"

// A family's descriptors, in the order the registry inserts them.
struct TorsaCore_Node_Family {
  const TorsaCore_Node_Desc* descs;
  uint32_t count;
};

TorsaCore_Node_Family node_operatorTypes();
TorsaCore_Node_Family node_converterTypes();
TorsaCore_Node_Family node_triggerTypes();
TorsaCore_Node_Family node_selectorTypes();
TorsaCore_Node_Family node_tableTypes();
TorsaCore_Node_Family node_lawTypes();
TorsaCore_Node_Family node_sourceTypes();
TorsaCore_Node_Family node_bridgeTypes();
TorsaCore_Node_Family node_tempoTypes();
TorsaCore_Node_Family node_timedTypes();

namespace nodeword {

inline float f(const void* v) {
  float x;
  std::memcpy(&x, v, 4);
  return x;
}
inline int32_t i(const void* v) {
  int32_t x;
  std::memcpy(&x, v, 4);
  return x;
}
inline uint32_t w(const void* v) {
  uint32_t x;
  std::memcpy(&x, v, 4);
  return x;
}
inline uint32_t ofFloat(float x) {
  uint32_t u;
  std::memcpy(&u, &x, 4);
  return u;
}
inline float toFloat(uint32_t u) {
  float x;
  std::memcpy(&x, &u, 4);
  return x;
}
inline float argF(const uint32_t* args, int32_t argCount, int32_t k, float fallback) {
  return k < argCount ? toFloat(args[k]) : fallback;
}
inline int32_t argI(const uint32_t* args, int32_t argCount, int32_t k, int32_t fallback) {
  return k < argCount ? static_cast<int32_t>(args[k]) : fallback;
}

// A float input limited to lo..hi; NaN, which no comparison catches, counts
// as lo so that it can never become an index.
inline float clampF(float x, float lo, float hi) {
  if (!(x >= lo)) return lo;
  if (x > hi) return hi;
  return x;
}

// State words are the node's 32-bit state cells in order.
inline uint32_t* cells(TorsaCore_Node* node) {
  return static_cast<uint32_t*>(node->state);
}

// read-state / write-state of `count` consecutive cells starting at `first`.
inline int32_t readCells(TorsaCore_Node* node, int32_t index, uint32_t* out, int32_t capacity,
                         uint32_t first, int32_t count) {
  if (index != 0 || capacity < count) return -1;
  std::memcpy(out, cells(node) + first, static_cast<size_t>(count) * 4);
  return count;
}
inline int32_t writeCells(TorsaCore_Node* node, int32_t index, const uint32_t* words,
                          int32_t wordCount, uint32_t first, int32_t count) {
  if (index != 0 || wordCount < count) return -1;
  std::memcpy(cells(node) + first, words, static_cast<size_t>(count) * 4);
  return 0;
}

// A set-value that only accepts and ignores.
inline int32_t ignoreValue(TorsaCore_Node*, int32_t, const void*) { return 0; }
inline int32_t refuseValue(TorsaCore_Node*, int32_t, const void*) { return -1; }
inline int32_t destroyNothing(TorsaCore_Node*) { return 0; }

}  // namespace nodeword

struct TorsaCore_Timer;
typedef void (*TorsaCore_Timer_Callback)(TorsaCore_Timer* entry);

// Puts a node's timer entry on its environment's timer list and starts it
// periodic. A period below 1 ms is taken as 1 ms: the list re-arms an entry
// from the current time, and a period of 0 would be due again at once. A
// node whose environment has no timer list keeps an entry that never fires.
void node_startTimer(TorsaCore_Node* node, TorsaCore_Timer* timer, TorsaCore_Timer_Callback callback,
                     int32_t periodMs);
// Restarts a started entry with a new period (same 1 ms floor).
void node_restartTimer(TorsaCore_Timer* timer, int32_t periodMs);
void node_stopTimer(TorsaCore_Timer* timer);
// The environment's tick in whole milliseconds, at least 1.
int32_t node_tickMs(const TorsaCore_Node* node);
// Engine values 15 or 16 set: settings apply at once instead of gliding.
bool node_immediate(const TorsaCore_Node* node);
