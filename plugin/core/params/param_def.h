// One row of the host parameter table: what a host, the editor and the MIDI
// map know of a parameter. The variant's static rows leave min, max and
// default without a kind (but for the master bypass); the processor fills
// them in from the engine descriptors when it copies the table.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

// Writes the display text of a value in the given unit into out (at most
// size bytes, always terminated when size > 0). -> what the bounded print
// returned: the length of the whole text, which may exceed size - 1.
typedef int (*QvParamFormatter)(double displayValue, const char* unit, char* out, int size);

enum : uint32_t { kQvParamTextBytes = 256 };

struct QvParamDef {
  uint32_t id;
  char name[kQvParamTextBytes];
  char unit[kQvParamTextBytes];  // "dB", "Hz", "ms", "%" or empty
  TorsaCore_Param_Value min;
  TorsaCore_Param_Value max;
  TorsaCore_Param_Value defaultValue;
  // The displayed value of a float is value x scale + offset.
  float displayScale;
  float displayOffset;
  const char* options;  // labels separated by '\n'; "" when none
  QvParamFormatter formatter;  // null: shown as a plain number
};
