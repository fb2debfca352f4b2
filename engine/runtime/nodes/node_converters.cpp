// Converters (state {input, output}, hot inlet 0) and value holders.
#include <cmath>
#include <cstdint>

#include "engine/runtime/nodes/node_types.h"

using namespace nodeword;

namespace {

enum { INPUT = 0, OUTPUT = 1 };
// Conversions work on raw 32-bit words; each one decides whether to read its input as a float.
enum Conv { COPY, TO_INT, NONZERO, DB_TO_GAIN, GAIN_TO_DB };

// Float to int32 truncated toward zero. NaN gives 0 and values beyond the
// int32 range saturate: a plain cast of either is undefined.
int32_t truncToInt(float x) {
  if (std::isnan(x)) return 0;
  // The bound is 2147483648 because a float cannot hold 2147483647; the largest float below the
  // bound still fits an int32.
  if (x >= 2147483648.0f) return INT32_MAX;
  if (x <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(x);
}

uint32_t convert(Conv conv, uint32_t in) {
  switch (conv) {
    case COPY: return in;
    case TO_INT: return static_cast<uint32_t>(truncToInt(toFloat(in)));
    // Tests the word's bits without converting it, so it serves an int or a float input: 0 and
    // 0.0f both give 0, and 5 gives 1.
    case NONZERO: return in != 0 ? 1u : 0u;
    case DB_TO_GAIN: {
      float db = toFloat(in);
      // Multiplying by 0.05 divides by 20, so -20 dB gives 0.1 and 0 dB gives 1. From -120 dB down
      // the gain is exactly 0.
      return ofFloat(db <= -120.0f ? 0.0f : std::pow(10.0f, db * 0.05f));
    }
    case GAIN_TO_DB: {
      float g = toFloat(in);
      // Zero and negative gains have no finite logarithm and map to -120, the level that
      // DB_TO_GAIN turns back into 0.
      return ofFloat(g <= 0.0f ? -120.0f : 20.0f * std::log10(g));
    }
  }
  return 0;
}

// The conversion is a template argument because a descriptor holds a plain function pointer with
// no room for a parameter.
template <Conv conv>
int32_t convReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  uint32_t* s = cells(node);
  s[INPUT] = w(value);
  s[OUTPUT] = convert(conv, s[INPUT]);
  return node_send(node, 0, &s[OUTPUT]);
}

int32_t convCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  if (argCount > 1) return -1;
  uint32_t* s = cells(node);
  // The argument presets the input cell only: it is neither converted nor sent, and the output
  // stays 0 until the first receive.
  s[INPUT] = argCount > 0 ? args[0] : 0;
  s[OUTPUT] = 0;
  return 8;
}

template <Conv conv>
constexpr TorsaCore_Node_Desc convDesc(int32_t id) {
  // Without state callbacks node_readState answers TORSACORE_E_NOT_READY, so a converter's value
  // is not saved, unlike a holder's.
  return {id, convReceive<conv>, ignoreValue, nullptr, nullptr, convCreate, nullptr, 8};
}

// Holders 10, 11, 13: the last word received, re-sent on restore.
int32_t holdReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  if (inlet != 0) return -1;
  uint32_t* s = cells(node);
  s[INPUT] = s[OUTPUT] = w(value);
  return node_send(node, 0, &s[OUTPUT]);
}

int32_t holdCreate(TorsaCore_Node* node, int32_t, const uint32_t*) {
  cells(node)[INPUT] = cells(node)[OUTPUT] = 0;
  return 8;
}

int32_t holdRead(TorsaCore_Node* node, int32_t index, uint32_t* out, int32_t capacity) {
  return readCells(node, index, out, capacity, INPUT, 1);
}

// Needs at least one word and ignores the rest. Sending the restored word brings the targets up to
// date as a fresh message would.
int32_t holdWrite(TorsaCore_Node* node, int32_t index, const uint32_t* words, int32_t count) {
  if (index != 0 || count < 1) return -1;
  uint32_t* s = cells(node);
  s[INPUT] = s[OUTPUT] = words[0];
  return node_send(node, 0, &s[OUTPUT]);
}

// Type 12 passes inlet k to outlet k; an inlet without a partner outlet
// reaches nobody (node_send ignores outlets past the table).
int32_t passReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  // Cast to unsigned, -1 would become an outlet far past the table, and node_send would answer 0
  // instead of an error.
  if (inlet < 0) return -1;
  return node_send(node, static_cast<uint32_t>(inlet), value);
}

int32_t passCreate(TorsaCore_Node*, int32_t argCount, const uint32_t*) { return argCount > 0 ? -1 : 4; }
// Type 12 keeps no value, so reading and restoring are both refused with -1.
int32_t passRead(TorsaCore_Node*, int32_t, uint32_t*, int32_t) { return -1; }
int32_t passWrite(TorsaCore_Node*, int32_t, const uint32_t*, int32_t) { return -1; }

constexpr TorsaCore_Node_Desc holdDesc(int32_t id) {
  return {id, holdReceive, ignoreValue, holdRead, holdWrite, holdCreate, nullptr, 8};
}

// Types 35 and 38 share one conversion, and 10, 11 and 13 one set of holder callbacks; within each
// group only the id differs.
constexpr TorsaCore_Node_Desc kTypes[] = {
    convDesc<COPY>(35),       convDesc<COPY>(38),       convDesc<TO_INT>(36),
    convDesc<NONZERO>(37),    convDesc<DB_TO_GAIN>(39), convDesc<GAIN_TO_DB>(40),
    holdDesc(10),             holdDesc(11),             holdDesc(13),
    {12, passReceive, ignoreValue, passRead, passWrite, passCreate, nullptr, 8},
};

}  // namespace

TorsaCore_Node_Family node_converterTypes() {
  return {kTypes, sizeof kTypes / sizeof kTypes[0]};
}
