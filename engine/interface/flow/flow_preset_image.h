// Whole DSPs and presets as images: writing them from the flow and applying
// them back in the fixed order, with the DSPs muted while they are rebuilt.
// Every operation runs with the instance lock held by its caller.
#pragma once

#include <cstdint>

#include "engine/interface/images/preset_image.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"

// -> 0, -3 for a DSP other than 0 and 1, or the first read's code (the
// image is then incomplete).
TorsaCore_Result preset_writeDsp(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Image_Dsp* out);
// Both DSPs, then the preset tempo.
TorsaCore_Result preset_write(TorsaCore_Instance* instance, TorsaCore_Image_Preset* out);

// -> 0 or the first failure; the DSP is unmuted again in every case.
TorsaCore_Result preset_applyFlow(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Image_Dsp* image);
// DSP 1's image, then DSP 0's, then the tempo; both DSPs muted throughout.
TorsaCore_Result preset_apply(TorsaCore_Instance* instance, const TorsaCore_Image_Preset* image, bool resetFirst);
