#include "default_vorn_image.h"

#include "plugin/core/engine_preset_builder.h"
#include "plugin/core/param_defaults.h"

bool BuildDefaultVornImage(TorsaCore_Preset_Image* image) {
  return BuildEnginePreset(QvDefaultParamDictionary(), false, false, false, image);
}
