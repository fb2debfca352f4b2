// Triggers, gates, matchers, logic and the two-way switch.
#include "engine/runtime/nodes/node_types.h"

using namespace nodeword;

namespace {

int32_t noArgs(TorsaCore_Node*, int32_t argCount, const uint32_t*) {
  return argCount > 0 ? -1 : 0;
}

// 47, 48, 49, 79: any message on inlet 0 sends a constant.
template <int32_t out>
int32_t bangReceive(TorsaCore_Node* node, int32_t inlet, const void*) {
  if (inlet != 0) return -1;
  return node_sendInt(node, 0, out);
}

// 50: only a non-zero word triggers.
int32_t nonZeroReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  // The whole word is tested, so a float 0.0 is silent while -0.0, whose sign bit is set,
  // triggers. What goes out is the constant 0, not the received word.
  return w(value) != 0 ? node_sendInt(node, 0, 0) : 0;
}

// Shared row for the types that keep no state: creation refuses arguments, there is nothing to
// read or write back, and the last number is 0.
constexpr TorsaCore_Node_Desc bangDesc(int32_t id, TorsaCore_Node_Receive receive) {
  return {id, receive, ignoreValue, nullptr, nullptr, noArgs, nullptr, 0};
}

// 41: inlet 0 stores a word and reports on outlet 2; a 0 on inlet 1 releases
// the stored word on outlet 1, then reports on outlet 0.
int32_t storeReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  uint32_t* s = cells(node);
  if (inlet == 0) {
    s[0] = w(value);
    return node_sendInt(node, 2, 1);
  }
  if (inlet == 1) {
    // A non-zero word is refused before anything is sent. The stored word is not cleared by a
    // release, so a second 0 sends it again.
    if (w(value) != 0) return -1;
    int32_t a = node_send(node, 1, &s[0]);
    int32_t b = node_sendInt(node, 0, 1);
    // The results are combined only after both sends have run, so a failure on outlet 1 does not
    // hold back the report on outlet 0.
    return a == 0 && b == 0 ? 0 : -1;
  }
  return -1;
}

int32_t storeCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t*) {
  if (argCount > 0) return -1;
  cells(node)[0] = 0;
  return 0;
}

// 52: sends its payload whenever inlet 0 brings a different word.
int32_t changeReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  uint32_t* s = cells(node);
  if (inlet == 0) {
    // The comparison is on bits, against a cell that starts at 0, so a first word of 0 counts as
    // no change.
    if (w(value) == s[0]) return 0;
    // Stored before the send, so the same word arriving again while the send is still running
    // stops at the test above.
    s[0] = w(value);
    return node_send(node, 0, &s[1]);
  }
  if (inlet == 1) {
    s[1] = w(value);
    return 0;
  }
  return -1;
}

int32_t changeCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t*) {
  if (argCount > 0) return -1;
  cells(node)[0] = cells(node)[1] = 0;
  return 0;
}

// 80, 82 (exact word) and 81 (float within 0.00001): state {key, out}.
template <bool tolerant>
int32_t matchReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  uint32_t* s = cells(node);
  if (inlet == 1) {
    s[0] = w(value);
    return 0;
  }
  if (inlet != 0) return -1;
  bool match;
  if (tolerant) {
    float key = toFloat(s[0]), x = f(value);
    // Both bounds are exclusive. With key 1.0, an input of 1.000005 matches and 1.0001 does not; a
    // NaN on either side fails both comparisons and never matches.
    match = key - 0.00001f < x && x < key + 0.00001f;
  } else {
    match = w(value) == s[0];
  }
  if (!match) return 0;
  // The received word goes out, not the key, so a tolerant match on 1.0 passes 1.000005 on
  // unchanged. Keeping it in the cell lets matchRead save it.
  s[1] = w(value);
  return node_send(node, 0, &s[1]);
}

int32_t matchCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 1) return -1;
  // Without an argument the key is 0, so a zero word matches until inlet 1 brings another key.
  cells(node)[0] = argCount > 0 ? args[0] : 0;
  cells(node)[1] = 0;
  return 8;
}

int32_t matchRead(TorsaCore_Node* node, int32_t index, uint32_t* out, int32_t capacity) {
  return readCells(node, index, out, capacity, 0, 2);
}

// Restores key and output together and sends the restored output without testing it against the
// key. A refused write changes no cell and sends nothing.
int32_t matchWrite(TorsaCore_Node* node, int32_t index, const uint32_t* words, int32_t count) {
  if (writeCells(node, index, words, count, 0, 2) != 0) return -1;
  return node_send(node, 0, &cells(node)[1]);
}

// 86: five hot inputs index a 32-entry truth table. State {bits, table}.
int32_t truthReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  // This check also keeps the shift below within 0..4.
  if (inlet < 0 || inlet > 4) return -1;
  uint32_t* s = cells(node);
  uint32_t bit = 1u << inlet;
  s[0] = w(value) != 0 ? (s[0] | bit) : (s[0] & ~bit);
  // The input bits form the table index. With table 8 (only bit 3 set), inputs 0 and 1 on give
  // index 3 and send 1; input 0 alone gives index 1 and sends 0.
  return node_sendInt(node, 0, static_cast<int32_t>((s[1] >> (s[0] & 31)) & 1u));
}

// Replaces the table but keeps the input bits, and sends nothing: the new table shows at the next
// input message.
int32_t truthSetValue(TorsaCore_Node* node, int32_t index, const void* value) {
  if (index != 0) return -1;
  cells(node)[1] = w(value);
  return 0;
}

int32_t truthCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount != 1) return -1;
  cells(node)[0] = 0;
  cells(node)[1] = args[0];
  return 0;
}

// 87 (and) and 88 (or) over bit 0 of two hot inputs.
template <bool isOr>
int32_t gateReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet < 0 || inlet > 1) return -1;
  uint32_t* s = cells(node);
  uint32_t bit = 1u << inlet;
  // Only bit 0 counts here, unlike in truthReceive: a 3 is on, but a 2 or the bits of a float 1.0
  // are off.
  s[0] = (w(value) & 1u) != 0 ? (s[0] | bit) : (s[0] & ~bit);
  bool a = (s[0] & 1u) != 0, b = (s[0] & 2u) != 0;
  return node_sendInt(node, 0, (isOr ? (a || b) : (a && b)) ? 1 : 0);
}

// Also creates type 78, whose receive function never looks at the cell.
int32_t gateCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t*) {
  if (argCount > 0) return -1;
  cells(node)[0] = 0;
  return 0;
}

// 78: logical not.
int32_t notReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  return node_sendInt(node, 0, w(value) == 0 ? 1 : 0);
}

// 42, 43: state {select, off value, on value, out}.
int32_t switchReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  uint32_t* s = cells(node);
  switch (inlet) {
    case 0:
      s[0] = w(value);
      // With off value 5 and on value 9, a select of 1 sends 9. A 7 on inlet 1 is then only
      // stored, and a later select of 0 sends that 7.
      s[3] = s[0] != 0 ? s[2] : s[1];
      return node_send(node, 0, &s[3]);
    case 1:
      s[1] = w(value);
      // A new value for the side that is not selected is kept without sending; the next select
      // picks it up.
      if (s[0] != 0) return 0;
      s[3] = s[1];
      return node_send(node, 0, &s[3]);
    case 2:
      s[2] = w(value);
      if (s[0] == 0) return 0;
      s[3] = s[2];
      return node_send(node, 0, &s[3]);
    default:
      return -1;
  }
}

int32_t switchCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 2) return -1;
  uint32_t* s = cells(node);
  // The output cell starts at 0 even when arguments set the two values, and takes one of them at
  // the first message that sends.
  s[0] = s[3] = 0;
  s[1] = argCount > 0 ? args[0] : 0;
  s[2] = argCount > 1 ? args[1] : 0;
  return 16;
}

int32_t switchRead(TorsaCore_Node* node, int32_t index, uint32_t* out, int32_t capacity) {
  return readCells(node, index, out, capacity, 0, 4);
}

// Sends the output word as it was saved, without working it out again from select and the two
// values.
int32_t switchWrite(TorsaCore_Node* node, int32_t index, const uint32_t* words, int32_t count) {
  if (writeCells(node, index, words, count, 0, 4) != 0) return -1;
  return node_send(node, 0, &cells(node)[3]);
}

// The last number of a row covers the cells its functions touch, at 4 bytes each: 8 for up to two
// cells, 16 for the switch's four. A function that uses a further cell needs a larger number here.
constexpr TorsaCore_Node_Desc kTypes[] = {
    bangDesc(47, bangReceive<0>),
    bangDesc(48, bangReceive<0>),
    bangDesc(49, bangReceive<0>),
    bangDesc(79, bangReceive<1>),
    bangDesc(50, nonZeroReceive),
    {41, storeReceive, ignoreValue, nullptr, nullptr, storeCreate, nullptr, 8},
    {52, changeReceive, ignoreValue, nullptr, nullptr, changeCreate, nullptr, 8},
    {80, matchReceive<false>, ignoreValue, matchRead, matchWrite, matchCreate, nullptr, 8},
    {81, matchReceive<true>, ignoreValue, matchRead, matchWrite, matchCreate, nullptr, 8},
    {82, matchReceive<false>, ignoreValue, matchRead, matchWrite, matchCreate, nullptr, 8},
    {86, truthReceive, truthSetValue, nullptr, nullptr, truthCreate, destroyNothing, 8},
    {87, gateReceive<false>, refuseValue, nullptr, nullptr, gateCreate, destroyNothing, 8},
    {88, gateReceive<true>, refuseValue, nullptr, nullptr, gateCreate, destroyNothing, 8},
    {78, notReceive, refuseValue, nullptr, nullptr, gateCreate, destroyNothing, 8},
    {42, switchReceive, ignoreValue, switchRead, switchWrite, switchCreate, nullptr, 16},
    {43, switchReceive, ignoreValue, switchRead, switchWrite, switchCreate, nullptr, 16},
};

}  // namespace

TorsaCore_Node_Family node_triggerTypes() {
  return {kTypes, sizeof kTypes / sizeof kTypes[0]};
}
