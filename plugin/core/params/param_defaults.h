// The variant's default and neutral parameter values. Defaults are what a
// new preset holds; neutral values leave the sound as it comes (levels at
// 0 dB, knobs at the middle, the EQ flat, filters open).
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "plugin/core/params/param_dictionary.h"

// -> 0 with the default of the id in *out, or -4 (and no value) for a
// processor id (bits 16-23 set) or an id the table does not hold.
int32_t QvGetDefaultParamValue(uint32_t id, TorsaCore_Param_Value* out);
// The same over the neutral table.
int32_t QvGetNeutralParamValue(uint32_t id, TorsaCore_Param_Value* out);

// Dictionaries holding every entry of the table.
QvParamDictionary QvDefaultParamDictionary();
QvParamDictionary QvNeutralParamDictionary();
