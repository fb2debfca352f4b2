// Two-operand operators: state {left, right, result}; inlet 0 sets left,
// inlet 1 sets right. One-hot types compute on inlet 0 only and take the right
// operand as their one creation argument; two-hot types compute on either
// inlet and take both operands.
#include <cmath>

#include "engine/runtime/nodes/node_types.h"

using namespace nodeword;

namespace {

enum Op {
  ADD_F, ADD_I, MUL_F, MUL_I, DIV_F, POW_F, MAX_F, MIN_F, GT_F, GT_U, EQ_W, BIT_I,
};

enum { LEFT = 0, RIGHT = 1, RESULT = 2 };

uint32_t compute(Op op, uint32_t l, uint32_t r) {
  // Both operands are decoded as floats up front; the integer and word cases ignore these and use
  // the raw words l and r.
  float lf = toFloat(l), rf = toFloat(r);
  switch (op) {
    case ADD_F: return ofFloat(lf + rf);
    case ADD_I: return l + r;  // unsigned: wraps modulo 2^32
    case MUL_F: return ofFloat(lf * rf);
    case MUL_I: return l * r;
    case DIV_F: return ofFloat(lf / rf);
    // The right operand is the base and the left one the exponent: left 3 and right 2 give 8.
    case POW_F: return ofFloat(std::pow(rf, lf));
    case MAX_F: return ofFloat(lf > rf ? lf : rf);
    case MIN_F: return ofFloat(lf < rf ? lf : rf);
    case GT_F: return lf > rf ? 1u : 0u;
    case GT_U: return l > r ? 1u : 0u;
    // This compares bit patterns, so the floats 0.0 and -0.0 count as different.
    case EQ_W: return l == r ? 1u : 0u;
    // The left operand picks a bit of the right one: left 3 and right 10 (binary 1010) give 1. The
    // mask keeps the shift below 32, where it is defined.
    case BIT_I: return (r >> (l & 31)) & 1u;
  }
  return 0;
}

template <Op op, bool bothHot>
int32_t receive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  uint32_t* s = cells(node);
  uint32_t word = w(value);
  if (inlet == 0) {
    // The bit index is stored already reduced, so an incoming 35 is kept, and read back, as 3.
    s[LEFT] = op == BIT_I ? (word & 31) : word;
  } else if (inlet == 1) {
    s[RIGHT] = word;
    // A one-hot node only remembers the new right operand; it enters the result when the next left
    // value arrives.
    if (!bothHot) return 0;
  } else {
    return -1;
  }
  s[RESULT] = compute(op, s[LEFT], s[RIGHT]);
  return node_send(node, 0, &s[RESULT]);
}

template <bool bothHot>
int32_t create(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  uint32_t* s = cells(node);
  // The result stays 0 until a value arrives, even when operands are given, because create does
  // not compute.
  s[LEFT] = s[RIGHT] = s[RESULT] = 0;
  if (bothHot) {
    if (argCount > 2) return -1;
    if (argCount > 0) s[LEFT] = args[0];
    if (argCount > 1) s[RIGHT] = args[1];
  } else {
    if (argCount > 1) return -1;
    if (argCount > 0) s[RIGHT] = args[0];
  }
  return 12;
}

int32_t readState(TorsaCore_Node* node, int32_t index, uint32_t* out, int32_t capacity) {
  return readCells(node, index, out, capacity, 0, 3);
}

// Sends the restored result as it was saved and does not recompute it from the restored operands.
int32_t writeState(TorsaCore_Node* node, int32_t index, const uint32_t* words, int32_t count) {
  if (writeCells(node, index, words, count, 0, 3) != 0) return -1;
  return node_send(node, 0, &cells(node)[RESULT]);
}

template <Op op, bool bothHot>
constexpr TorsaCore_Node_Desc desc(int32_t id) {
  return {id, receive<op, bothHot>, ignoreValue, readState, writeState, create<bothHot>, nullptr,
          16};
}

// Ids 67 and 68 share one implementation, as do 65 and 66: equality is tested on the words,
// whatever type they carry.
constexpr TorsaCore_Node_Desc kTypes[] = {
    desc<ADD_F, false>(27), desc<ADD_F, true>(20), desc<ADD_I, false>(28),
    desc<ADD_I, true>(21),  desc<MUL_F, false>(29), desc<MUL_F, true>(24),
    desc<MUL_I, false>(30), desc<MUL_I, true>(25),  desc<DIV_F, false>(70),
    desc<DIV_F, true>(69),  desc<POW_F, false>(72), desc<POW_F, true>(71),
    desc<MAX_F, true>(45),  desc<MIN_F, true>(44),  desc<GT_F, false>(64),
    desc<GT_F, true>(62),   desc<GT_U, false>(63),  desc<GT_U, true>(61),
    desc<EQ_W, false>(67),  desc<EQ_W, false>(68),  desc<EQ_W, true>(65),
    desc<EQ_W, true>(66),   desc<BIT_I, false>(59),
};

}  // namespace

TorsaCore_Node_Family node_operatorTypes() {
  return {kTypes, sizeof kTypes / sizeof kTypes[0]};
}
