// Little-endian 32-bit words in byte buffers: the byte order of every engine
// file format, read and written the same way on any host.
#pragma once

#include <cstdint>

inline uint32_t util_loadU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

inline int32_t util_loadI32(const uint8_t* bytes) {
  return static_cast<int32_t>(util_loadU32(bytes));
}

inline void util_storeU32(uint8_t* bytes, uint32_t value) {
  bytes[0] = static_cast<uint8_t>(value);
  bytes[1] = static_cast<uint8_t>(value >> 8);
  bytes[2] = static_cast<uint8_t>(value >> 16);
  bytes[3] = static_cast<uint8_t>(value >> 24);
}

inline void util_storeI32(uint8_t* bytes, int32_t value) {
  util_storeU32(bytes, static_cast<uint32_t>(value));
}
