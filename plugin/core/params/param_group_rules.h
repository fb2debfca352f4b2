// The rules that tie several parameters together: the mixer's solo rule
// and the group bypass switches that switch a set of models together.
#pragma once

#include <array>
#include <cstdint>

#include "engine/interface/torsacore.h"
#include "plugin/core/params/param_dictionary.h"
#include "plugin/core/params/variant_data.h"

// The mutes the mixer applies (channel 1, channel 2, room), each a bool:
// a channel is muted when its mute is on, or when it is not soloed and
// another channel is. The solos and mutes are read from the dictionary,
// except changedId, which reads newValue (newValue null: nothing changes).
std::array<TorsaCore_Param_Value, 3> QvMixerSoloRule(const QvParamDictionary& dictionary, uint32_t changedId,
                                                     const TorsaCore_Param_Value* newValue);

// What a group bypass switch sends: for every on/off id of the variant's
// pedal groups (pedals) or post groups, {bool, the id's value and not
// switchValue}.
struct QvGroupExpansionList {
  static constexpr uint32_t kCapacity = 16;
  uint32_t count = 0;
  QvParamEntry entries[kCapacity] = {};
};
QvGroupExpansionList QvGroupExpansion(bool pedals, bool switchValue, const QvParamDictionary& dictionary);
