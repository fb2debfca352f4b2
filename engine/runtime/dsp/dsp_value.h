// The engine's typed value: a kind, then the value itself for scalars or a
// pointer to the data for texts and arrays.
#pragma once

#include <cstdint>

enum {
  TORSACORE_VALUE_KIND_BOOL = 1,
  TORSACORE_VALUE_KIND_INT = 2,
  TORSACORE_VALUE_KIND_FLOAT = 3,
  TORSACORE_VALUE_KIND_TEXT = 4,    // storage: pointer to a terminated text
  TORSACORE_VALUE_KIND_ARRAY = 6,   // storage: pointer to 32-bit words, the count first
  TORSACORE_VALUE_KIND_BINDING = 7, // an attribute that binds a parameter to something
  TORSACORE_VALUE_KIND_MIN = 1,
  TORSACORE_VALUE_KIND_MAX = 9,
};

struct TorsaCore_Value {
  int32_t kind;
  union {
    uint32_t word;    // every kind but 4 and 6
    int32_t i;
    float f;
    char* text;       // kind 4
    uint32_t* array;  // kind 6
  };
};

