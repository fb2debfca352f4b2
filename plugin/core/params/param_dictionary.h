// The parameter dictionary: the typed value of every parameter id a preset
// holds. Reading it allocates nothing, so the audio thread may read it.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "foundation/qv_dictionary.h"

using QvParamDictionary = QvDictionary<uint32_t, TorsaCore_Param_Value>;

// -> the stored value of an id, or no value (kind 0, value 0) when absent.
TorsaCore_Param_Value QvDictionaryValue(const QvParamDictionary& dictionary, uint32_t id);
