// The engine preset image of the Vorn defaults, built apart from the adapter:
// the preset builder's dictionary holds values, the adapter's mapping holds
// pointers into a preset, and both are named QvParamDictionary.
#pragma once

#include "engine/interface/torsacore.h"

// -> false when the builder refuses the defaults.
bool BuildDefaultVornImage(TorsaCore_Preset_Image* image);
