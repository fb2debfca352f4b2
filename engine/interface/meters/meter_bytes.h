// Float fields of the byte-packed meter records, little-endian.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/runtime/resources/le_bytes.h"

inline float meter_loadFloat(const uint8_t* at) {
  uint32_t bits = util_loadU32(at);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

inline void meter_storeFloat(uint8_t* at, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  util_storeU32(at, bits);
}
