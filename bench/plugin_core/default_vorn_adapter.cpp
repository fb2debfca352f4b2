/*
 * Starts an adapter, then checks its handle, builds the image and loads it, stopping at the first
 * failure.
 */
#include "default_vorn_adapter.h"

#include <memory>

#include "default_vorn_image.h"

bool StartWithDefaultVornPreset(K47CoreAdapter& adapter) {
  adapter.Start();
  auto image = std::make_unique<TorsaCore_Preset_Image>();
  return adapter.GetHandle() != -1 && BuildDefaultVornImage(image.get()) &&
         yq_loadPreset(adapter.GetHandle(), image.get(), sizeof *image, 1) >= 0;
}
