// Pan laws (31..34) and crossfade curves (75..77): one input x, a pair of
// gains on outlets 0 and 1. State {x}.
#include <cmath>

#include "engine/runtime/nodes/node_types.h"

using namespace nodeword;

namespace {

// The enumerators are the node type ids themselves: panDesc passes its law straight into the
// descriptor's id, so renumbering one changes which id selects it.
enum Law { PAN_SQRT = 31, PAN_SIN = 32, PAN_SQRT_DB = 33, PAN_SIN_DB = 34 };
enum Fade { FADE_SQUARE = 77, FADE_CUBE_173 = 76, FADE_CUBE_2 = 75 };

// The floor meets the curve, since 20 * log10(0.000001) is -120. It also keeps the logarithm away
// from 0 and from the tiny negative cosine that rounding can give at x = 1.
float toDb(float v) {
  return v < 0.000001f ? -120.0f : 20.0f * std::log10(v);
}

template <Law law>
int32_t panReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  float x = clampF(f(value), 0.0f, 1.0f);
  float theta = x * 1.5707964f;
  float a, b;  // outlet 1, outlet 0
  switch (law) {
    case PAN_SIN: a = std::sin(theta); b = std::cos(theta); break;
    case PAN_SQRT: a = std::sqrt(x); b = std::sqrt(1.0f - x); break;
    case PAN_SIN_DB: a = toDb(std::sin(theta)); b = toDb(std::cos(theta)); break;
    case PAN_SQRT_DB: a = toDb(std::sqrt(x)); b = toDb(std::sqrt(1.0f - x)); break;
  }
  // Both sends run before either result is looked at, so a failure on outlet 1 does not keep
  // outlet 0 from its gain.
  int32_t r1 = node_sendFloat(node, 1, a);
  int32_t r0 = node_sendFloat(node, 0, b);
  return r1 != 0 || r0 != 0 ? -1 : 0;
}

float cube(float v) { return v * v * v; }

template <Fade fade>
int32_t fadeReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  if (node->outlets == nullptr) return -1;
  float x = f(value);
  float a, b;  // outlet 0, outlet 1
  switch (fade) {
    case FADE_SQUARE: a = x * x; b = 1.0f; break;
    // The curves overlap at full gain around the middle. At x = 0.5 both inputs are 0.865 and both
    // gains about 0.65; a reaches 1 near x = 0.58.
    case FADE_CUBE_173: a = cube(1.73f * x); b = cube(1.73f * (1.0f - x)); break;
    // Here both gains are exactly 1 at x = 0.5, and moving either way lowers only one of them.
    case FADE_CUBE_2: a = cube(2.0f * x); b = cube(2.0f * (1.0f - x)); break;
  }
  if (a > 1.0f) a = 1.0f;
  if (b > 1.0f) b = 1.0f;
  int32_t r0 = node_sendFloat(node, 0, a);
  int32_t r1 = node_sendFloat(node, 1, b);
  return r0 != 0 || r1 != 0 ? -1 : 0;
}

int32_t lawCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  cells(node)[0] = argCount > 0 ? args[0] : ofFloat(0.5f);
  return 0;
}

// Stores the raw word without computing or sending anything.
int32_t lawSetValue(TorsaCore_Node* node, int32_t index, const void* value) {
  if (index != 0) return -1;
  cells(node)[0] = w(value);
  return 0;
}

template <Law law>
constexpr TorsaCore_Node_Desc panDesc() {
  return {law, panReceive<law>, lawSetValue, nullptr, nullptr, lawCreate, nullptr, 8};
}
template <Fade fade>
constexpr TorsaCore_Node_Desc fadeDesc() {
  return {fade, fadeReceive<fade>, lawSetValue, nullptr, nullptr, lawCreate, nullptr, 8};
}

constexpr TorsaCore_Node_Desc kTypes[] = {
    panDesc<PAN_SQRT>(),     panDesc<PAN_SIN>(),         panDesc<PAN_SQRT_DB>(),
    panDesc<PAN_SIN_DB>(),   fadeDesc<FADE_SQUARE>(),    fadeDesc<FADE_CUBE_173>(),
    fadeDesc<FADE_CUBE_2>(),
};

}  // namespace

TorsaCore_Node_Family node_lawTypes() {
  return {kTypes, sizeof kTypes / sizeof kTypes[0]};
}
