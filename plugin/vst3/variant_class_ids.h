// The class ids a variant's VST3 module publishes, and the VST 2 id it
// keeps. Hosts store the class ids in their projects, so once a variant has
// shipped they never change; each variant's folder holds its own
// (variants/<name>/vst3.json), compiled into iw_variant_<name>_vst3.
#pragma once

#include <cstdint>

#include "platform/vst3/vst3_types.h"

struct QvVst3ClassIds {
  Steinberg::Uid processor;
  Steinberg::Uid controller;
  // The four characters, the first in the most significant byte.
  uint32_t vst2Id;
};

// The ids of the variant this module was linked with.
const QvVst3ClassIds& QvVariantClassIds();
