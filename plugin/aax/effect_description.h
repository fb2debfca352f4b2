// What the module tells an AAX host it offers, asked once per module load
// before anything is created: one effect, the variant's guitar processor,
// in three stem configurations (mono, stereo, mono to stereo), each a
// native algorithm that takes MIDI, with the create procedures of its
// process object and its GUI object.
#pragma once

#include "platform/aax/aax_description.h"

// -> 0, or the first failure of the describe calls and the descriptor's,
// unchanged; with a collection, what adding the effect answered. Without a
// collection the descriptor is still filled.
AAX_Result GetEffectDescriptions(AAX_ICollection* collection, AAX_IEffectDescriptor* descriptor);
