// N-way selectors: state {selector, value 1..N, out}. Inlet 0 picks the value
// that is sent; inlet k stores value k and sends it when it is the one picked.
#include "engine/runtime/nodes/node_types.h"

using namespace nodeword;

namespace {

template <uint32_t n>
int32_t receive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  uint32_t* s = cells(node);
  uint32_t* out = &s[n + 1];
  if (inlet == 0) {
    uint32_t select = w(value);
    s[0] = select > n - 1 ? n - 1 : select;
    *out = s[s[0] + 1];
    return node_send(node, 0, out);
  }
  if (inlet < 1 || static_cast<uint32_t>(inlet) > n) return -1;
  s[inlet] = w(value);
  // A stored selector is always below n: receive and create keep it there,
  // and write-state limits a restored one the same way.
  if (static_cast<uint32_t>(inlet) != s[0] + 1) return 0;
  *out = s[inlet];
  return node_send(node, 0, out);
}

template <uint32_t n, int32_t createResult>
int32_t create(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > static_cast<int32_t>(n)) return -1;
  uint32_t* s = cells(node);
  for (uint32_t k = 0; k < n + 2; ++k) s[k] = 0;
  for (int32_t k = 0; k < argCount; ++k) s[k + 1] = args[k];
  return createResult;
}

template <uint32_t n>
int32_t readState(TorsaCore_Node* node, int32_t index, uint32_t* out, int32_t capacity) {
  return readCells(node, index, out, capacity, 0, n + 2);
}

template <uint32_t n>
int32_t writeState(TorsaCore_Node* node, int32_t index, const uint32_t* words, int32_t count) {
  if (writeCells(node, index, words, count, 0, n + 2) != 0) return -1;
  uint32_t* s = cells(node);
  if (s[0] > n - 1) s[0] = n - 1;
  return node_send(node, 0, &s[n + 1]);
}

template <uint32_t n, int32_t createResult, uint64_t bytes>
constexpr TorsaCore_Node_Desc desc(int32_t id) {
  return {id, receive<n>, ignoreValue, readState<n>, writeState<n>, create<n, createResult>,
          nullptr, bytes};
}

constexpr TorsaCore_Node_Desc kTypes[] = {
    desc<3, 20, 24>(73), desc<3, 20, 24>(74),   desc<4, 24, 24>(53),   desc<4, 24, 24>(54),
    desc<8, 40, 40>(55), desc<8, 40, 40>(56), desc<16, 72, 72>(102), desc<16, 72, 72>(103),
};

}  // namespace

TorsaCore_Node_Family node_selectorTypes() {
  return {kTypes, sizeof kTypes / sizeof kTypes[0]};
}
