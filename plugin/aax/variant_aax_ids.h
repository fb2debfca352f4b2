// The ids a variant's AAX plug-in gives hosts: hosts keep them in their
// sessions, so once a variant has shipped they never change. Each variant's
// folder holds its own (variants/<name>/aax.json), compiled into
// iw_variant_<name>_aax.
#pragma once

#include <cstdint>

struct QvAaxIds {
  // Four-character codes, the first character in the most significant byte.
  uint32_t manufacturerId;
  uint32_t productId;
  uint32_t monoTypeId;          // mono in, mono out
  uint32_t stereoTypeId;        // stereo in, stereo out
  uint32_t monoToStereoTypeId;  // mono in, stereo out
  const char* effectId;         // "com.vantrel.Vorn.aax"
  const char* shortName;        // the package's short name, "9VR"
  uint32_t category;            // the host's plug-in category bits
};

// The ids of the variant this module was linked with.
const QvAaxIds& QvVariantAaxIds();
