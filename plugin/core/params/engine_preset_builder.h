// The engine preset builder: a parameter dictionary (one preset's values)
// becomes the 18,332-byte engine preset image that yq_loadPreset applies.
#pragma once

#include "engine/interface/torsacore.h"
#include "plugin/core/params/param_dictionary.h"

// Builds the image of the dictionary. monoOutput places the mono mixer and
// writes the mono values of the stereo-only ids; userIr1 (userIr2) tells
// that the preset's first (second) impulse-response record names a file,
// so a user-impulse-response channel plays slot 1 (slot 2) instead of 0.
// -> false when a step fails (a model without a descriptor table, an
// amplifier the variant does not drive, a value of the wrong kind, a
// missing amplifier bypass, ...); the image is then partly filled and is to
// be discarded.
bool BuildEnginePreset(const QvParamDictionary& dictionary, bool monoOutput, bool userIr1, bool userIr2,
                       TorsaCore_Preset_Image* image);

// The value group writing sends for a stored value: the id's mono value
// when the output is mono and that value has the stored kind, else the
// stored value.
TorsaCore_Param_Value QvPresetValueFor(uint32_t id, const TorsaCore_Param_Value& stored, bool monoOutput);
