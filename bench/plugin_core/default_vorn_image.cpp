/*
 * Fills the caller's image from the default parameter dictionary through BuildEnginePreset,
 * passing its verdict back.
 */
#include "default_vorn_image.h"

#include "plugin/core/params/engine_preset_builder.h"
#include "plugin/core/params/param_defaults.h"

bool BuildDefaultVornImage(TorsaCore_Preset_Image* image) {
  return BuildEnginePreset(QvDefaultParamDictionary(), false, false, false, image);
}
