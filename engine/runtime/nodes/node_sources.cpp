// Value sources without timers: the seeded random source (46), the edge
// counter (60), the waveform evaluator (57) and the two rhythm distributors
// (93, 94).
#include <cmath>

#include "engine/runtime/nodes/node_types.h"

using namespace nodeword;

namespace {

// --- Random source, state {seed, offset, scale} ---------------------------

constexpr float kTwoPowMinus32 = 2.3283064365386963e-10f;

int32_t randomReceive(TorsaCore_Node* node, int32_t inlet, const void*) {
  if (inlet != 0) return -1;
  uint32_t* s = cells(node);
  s[0] = s[0] * 1664525u + 1013904223u;
  float out = static_cast<float>(s[0]) * toFloat(s[2]) + toFloat(s[1]);
  return node_sendFloat(node, 0, out);
}

int32_t randomCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  uint32_t* s = cells(node);
  float lo = 0.0f, hi = 1.0f;
  s[0] = 1;
  // The range needs both ends, so a single argument is refused; a third one is the seed, and the
  // same seed repeats the same sequence.
  if (argCount == 2 || argCount == 3) {
    lo = toFloat(args[0]);
    hi = toFloat(args[1]);
    if (argCount == 3) s[0] = args[2];
  } else if (argCount != 0) {
    return -1;
  }
  s[1] = ofFloat(lo);
  // The division by 2^32 is folded into the scale, leaving one multiply and one add per draw.
  s[2] = ofFloat((hi - lo) * kTwoPowMinus32);
  return 0;
}

// --- Counter, state {last input, previous input, modulus, count} ----------

enum { C_LAST = 0, C_PREV = 1, C_MOD = 2, C_COUNT = 3 };

// Also serves as set-value, which is why it only stores; counterReceive adds the send.
int32_t counterStore(TorsaCore_Node* node, int32_t inlet, const void* value) {
  uint32_t* s = cells(node);
  switch (inlet) {
    case 0: {
      float x = f(value);
      // Only a rise from 0 or below to above 0 counts, so a positive input that is repeated counts
      // once.
      if (toFloat(s[C_PREV]) <= 0.0f && x > 0.0f) {
        // The sum is 64-bit so that a count at the int32 maximum cannot overflow. With modulus 8,
        // a count of 7 becomes 8 and wraps to 0.
        int64_t count = static_cast<int64_t>(static_cast<int32_t>(s[C_COUNT])) + 1;
        // A modulus lowered below the count, or one of 0 or less, still
        // wraps instead of letting the count run off.
        if (count >= static_cast<int32_t>(s[C_MOD])) count = 0;
        s[C_COUNT] = static_cast<uint32_t>(count);
      }
      s[C_LAST] = s[C_PREV] = w(value);
      return 0;
    }
    case 1:
      s[C_MOD] = w(value);
      return 0;
    case 2:
      if (w(value) != 0) s[C_COUNT] = 0;
      return 0;
    default:
      return -1;
  }
}

// The count goes out after every accepted message, including a new modulus or a reset that changed
// nothing.
int32_t counterReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (counterStore(node, inlet, value) != 0) return -1;
  return node_send(node, 0, &cells(node)[C_COUNT]);
}

int32_t counterCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 1) return -1;
  uint32_t* s = cells(node);
  // Starting the previous input at 1 means a first positive input is no edge; the input must fall
  // to 0 or below before anything counts.
  s[C_LAST] = s[C_PREV] = ofFloat(1.0f);
  s[C_MOD] = argCount > 0 ? args[0] : 8u;
  s[C_COUNT] = 0;
  return 16;
}

int32_t counterRead(TorsaCore_Node* node, int32_t index, uint32_t* out, int32_t capacity) {
  return readCells(node, index, out, capacity, C_PREV, 3);
}

int32_t counterWrite(TorsaCore_Node* node, int32_t index, const uint32_t* words, int32_t count) {
  if (writeCells(node, index, words, count, C_PREV, 3) != 0) return -1;
  return node_send(node, 0, &cells(node)[C_COUNT]);
}

// --- Waveform evaluator ----------------------------------------------------

struct Wave {
  // low, high and their reciprocals are derived from min and max by waveRange and must be
  // refreshed whenever either changes. min and max keep the order they were given in.
  float phase, min, max, low, high, invLow, invHigh, skew;
  int32_t shape;
  float offset;
};
static_assert(sizeof(Wave) == 40, "waveform state is ten words");

Wave* wave(TorsaCore_Node* node) { return static_cast<Wave*>(node->state); }

// Values within 0.0001 of zero, negative ones included, give 10000, so the result stays finite for
// the interpolation in shape 5.
float reciprocal(float v) { return std::fabs(v) <= 0.0001f ? 10000.0f : 1.0f / v; }

void waveRange(Wave* s) {
  s->low = s->min < s->max ? s->min : s->max;
  s->high = s->min < s->max ? s->max : s->min;
  s->invLow = reciprocal(s->low);
  s->invHigh = reciprocal(s->high);
}

// Rises from 0 to 1 at p = skew, then falls back to 0 at p = 1. With skew 0.5, p = 0.25 and p =
// 0.75 both give 0.5. The equality tests avoid dividing by zero when one of the slopes has no
// width.
float triangle(float p, float skew) {
  if (p <= skew) return skew == 0.0f ? p - skew : p / skew;
  return skew == 1.0f ? skew - p : (1.0f - p) / (1.0f - skew);
}

float shapeOf(int32_t shape, float p, float skew) {
  switch (shape) {
    case 1: return 1.0f - p;
    case 2: return triangle(p, skew);
    case 6: {
      float t = triangle(p, skew);
      return t * t;
    }
    case 3:
    case 5: {
      // Rounds the triangle into a sine-like curve with two parabolas: a triangle value of 0.25
      // gives u = -0.5 and a result of 0.125, while 0, 0.5 and 1 stay put.
      float u = 2.0f * triangle(p, skew) - 1.0f;
      return ((2.0f - std::fabs(u)) * u + 1.0f) * 0.5f;
    }
    // High for the last skew part of the cycle: with skew 0.25, from just after p = 0.75.
    case 4: return p + skew > 1.0f ? 1.0f : 0.0f;
    default: return p;
  }
}

// Brings p into 0..1 the way stepping by whole cycles would (2 gives 1, -1
// gives 0), in one step, so a huge or infinite phase cannot keep it looping.
float wrapPhase(float p) {
  if (!std::isfinite(p)) return 0.0f;
  if (p > 1.0f) return p - std::ceil(p - 1.0f);
  if (p < 0.0f) return p + std::ceil(-p);
  return p;
}

// Skew arrives in percent and offset in degrees; both are kept as fractions of a cycle.
int32_t waveStore(TorsaCore_Node* node, int32_t index, const void* value) {
  Wave* s = wave(node);
  switch (index) {
    case 0: s->phase = f(value); return 0;
    case 1: s->shape = i(value); return 0;
    case 2: s->min = f(value); waveRange(s); return 0;
    case 3: s->max = f(value); waveRange(s); return 0;
    case 4: s->skew = f(value) / 100.0f; return 0;
    case 5: s->offset = f(value) / 360.0f; return 0;
    default: return -1;
  }
}

int32_t waveReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (waveStore(node, inlet, value) != 0) return -1;
  // Only a new phase produces output; the other inlets take effect with the next phase.
  if (inlet != 0) return 0;
  Wave* s = wave(node);
  float p = wrapPhase(s->offset + s->phase);
  float shaped = shapeOf(s->shape, p, s->skew);
  // Shape 5 interpolates between the reciprocals and inverts the result, running from high at
  // shaped 0 to low at shaped 1. With low 1 and high 4, the halfway point is 1 / 0.625 = 1.6.
  float out = s->shape == 5 ? 1.0f / ((s->invLow - s->invHigh) * shaped + s->invHigh)
                            : (s->high - s->low) * shaped + s->low;
  return node_sendFloat(node, 0, out);
}

int32_t waveCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 6) return -1;
  Wave* s = wave(node);
  s->phase = argF(args, argCount, 0, 0.0f);
  s->shape = argI(args, argCount, 1, 2);
  s->min = argF(args, argCount, 2, 0.0f);
  s->max = argF(args, argCount, 3, 1.0f);
  s->skew = argCount > 4 ? toFloat(args[4]) / 100.0f : 0.5f;
  s->offset = argCount > 5 ? toFloat(args[5]) / 360.0f : 0.0f;
  // Must follow the assignments of min and max, from which it derives the other four fields.
  waveRange(s);
  return 40;
}

int32_t waveRead(TorsaCore_Node* node, int32_t index, uint32_t* out, int32_t capacity) {
  return readCells(node, index, out, capacity, 0, 1);
}

int32_t waveWrite(TorsaCore_Node* node, int32_t index, const uint32_t* words, int32_t count) {
  return writeCells(node, index, words, count, 0, 1);
}

// --- Rhythm distributors, state {steps N, pulses K, phase} -----------------

enum { R_STEPS = 0, R_PULSES = 1, R_PHASE = 2, R_MAX_OUTLETS = 16 };

// Spreads K pulses over N steps with an accumulator: each step adds K, and reaching N fires a
// pulse and takes N off. With N = 8, K = 4 and phase 0, the pulses fall on steps 1, 3, 5 and 7,
// counted from 0.
template <bool sine>
int32_t rhythmEmit(TorsaCore_Node* node) {
  const int32_t* s = static_cast<const int32_t*>(node->state);
  // The pattern is as long as there are outlets to carry it.
  int32_t limit = node->outletCount < R_MAX_OUTLETS ? static_cast<int32_t>(node->outletCount)
                                                     : R_MAX_OUTLETS;
  int32_t n = s[R_STEPS] < 0 ? 0 : (s[R_STEPS] > limit ? limit : s[R_STEPS]);
  int32_t k = s[R_PULSES];
  // 64-bit sums: a restored or received phase or pulse count may be any
  // int32, and sixteen steps of it must not overflow.
  int64_t step = sine ? k : (k < n ? k : n);
  int64_t acc = s[R_PHASE] < n ? s[R_PHASE] : n - 1;
  int32_t result = 0;
  for (int32_t i = 0; i < n; ++i) {
    acc += step;
    bool pulse = acc >= n;
    if (pulse) acc -= n;
    if (sine) {
      float value = 0.0f;
      if (pulse) {
        const double pi = 3.1415926535;
        // Approximates a sine over the pattern by a parabola per half turn, scaled to 0..1. With 8
        // steps, a pulse on step 2 sends about 1 and one on step 6 about 0.
        double a = i * 6.283185307 / n;
        double sign = 1.0;
        if (a > pi) {
          a -= pi;
          sign = -1.0;
        }
        value = static_cast<float>(((pi - a) * a * sign * 0.405284734569351 + 1.0) * 0.5);
      }
      result = node_sendFloat(node, static_cast<uint32_t>(i), value);
    } else {
      result = node_sendInt(node, static_cast<uint32_t>(i), pulse ? 1 : 0);
    }
  }
  // Steps past the pattern get 0, so shortening it leaves no old pulse standing.
  for (int32_t i = n; i < R_MAX_OUTLETS; ++i) {
    result = sine ? node_sendFloat(node, static_cast<uint32_t>(i), 0.0f)
                  : node_sendInt(node, static_cast<uint32_t>(i), 0);
  }
  return result;
}

// Values are stored unchecked; rhythmEmit limits them each time it uses them.
int32_t rhythmSetValue(TorsaCore_Node* node, int32_t index, const void* value) {
  if (index < 0 || index > 2) return -1;
  static_cast<int32_t*>(node->state)[index] = i(value);
  return 0;
}

template <bool sine>
int32_t rhythmReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  bool known = rhythmSetValue(node, inlet, value) == 0;
  // The pattern is sent again even for an unknown inlet, which is then still reported as -1.
  int32_t result = rhythmEmit<sine>(node);
  return known ? result : -1;
}

int32_t rhythmCreate(TorsaCore_Node* node, int32_t, const uint32_t*) {
  int32_t* s = static_cast<int32_t*>(node->state);
  s[R_STEPS] = 8;
  s[R_PULSES] = 4;
  s[R_PHASE] = 0;
  return 16;
}

constexpr TorsaCore_Node_Desc kTypes[] = {
    {46, randomReceive, refuseValue, nullptr, nullptr, randomCreate, destroyNothing, 16},
    {60, counterReceive, counterStore, counterRead, counterWrite, counterCreate, destroyNothing,
     16},
    {57, waveReceive, waveStore, waveRead, waveWrite, waveCreate, destroyNothing, 40},
    {93, rhythmReceive<false>, rhythmSetValue, nullptr, nullptr, rhythmCreate, destroyNothing, 16},
    {94, rhythmReceive<true>, rhythmSetValue, nullptr, nullptr, rhythmCreate, destroyNothing, 16},
};

}  // namespace

TorsaCore_Node_Family node_sourceTypes() {
  return {kTypes, sizeof kTypes / sizeof kTypes[0]};
}
