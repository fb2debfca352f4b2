// The default preset comes from the linked variant's data.
#include <algorithm>
#include <cstring>

#include "plugin/core/params/variant_data.h"
#include "plugin/core/presets/preset_image.h"

namespace L = QvPresetImageLayout;

void QvMakeDefaultPresetImage(QvPresetImage& image) {
  // This comes first because it would wipe anything set before it. It also zeroes the entries past
  // valueCount, which QvWritePresetImage stores too.
  std::memset(&image, 0, sizeof image);
  const QvVariantData& variant = QvVariantRecord();
  image.size = L::kBytes;
  image.version = L::kVersion;
  image.product = variant.product;
  std::strcpy(image.name, "Default");
  // A defaults table with more than 256 entries is cut to its first 256, the room in image.values.
  const uint32_t count = static_cast<uint32_t>(std::min<size_t>(variant.defaults.size(), L::kMaxValues));
  for (uint32_t k = 0; k < count; ++k) image.values[k] = {variant.defaults[k].id, variant.defaults[k].value};
  image.valueCount = count;
  for (QvIRRecord& record : image.ir) record.loadResult = 1;
}
