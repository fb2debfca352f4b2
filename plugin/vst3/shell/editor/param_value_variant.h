// A processing-core value as the user interface's events carry it.
#pragma once

#include "engine/interface/torsacore.h"
#include "foundation/qv_variant.h"

// Kind 1 a Bool (the first value byte), 2 an Int32, 3 a Float; any other
// kind Empty.
QvVariant QvParamValueToVariant(const TorsaCore_Param_Value& value);
