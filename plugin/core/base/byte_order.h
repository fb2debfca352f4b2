// Explicit byte-order loads and stores for the core's file formats: every
// multi-byte field of a format goes through one of these, never through a
// struct overlay or a cast of the bytes.
#pragma once

#include <cstdint>

namespace QvByteOrder {

inline uint16_t LoadU16LE(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] | at[1] << 8);
}
inline uint32_t LoadU32LE(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
         static_cast<uint32_t>(at[3]) << 24;
}
inline uint16_t LoadU16BE(const uint8_t* at) {
  return static_cast<uint16_t>(at[0] << 8 | at[1]);
}
inline uint32_t LoadU32BE(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | static_cast<uint32_t>(at[2]) << 8 |
         static_cast<uint32_t>(at[3]);
}

inline void StoreU16LE(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
}
inline void StoreU32LE(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v);
  at[1] = static_cast<uint8_t>(v >> 8);
  at[2] = static_cast<uint8_t>(v >> 16);
  at[3] = static_cast<uint8_t>(v >> 24);
}
inline void StoreU16BE(uint8_t* at, uint16_t v) {
  at[0] = static_cast<uint8_t>(v >> 8);
  at[1] = static_cast<uint8_t>(v);
}
inline void StoreU32BE(uint8_t* at, uint32_t v) {
  at[0] = static_cast<uint8_t>(v >> 24);
  at[1] = static_cast<uint8_t>(v >> 16);
  at[2] = static_cast<uint8_t>(v >> 8);
  at[3] = static_cast<uint8_t>(v);
}

inline uint32_t LoadU32(const uint8_t* at, bool bigEndian) {
  return bigEndian ? LoadU32BE(at) : LoadU32LE(at);
}
inline void StoreU32(uint8_t* at, uint32_t v, bool bigEndian) {
  if (bigEndian) {
    StoreU32BE(at, v);
  } else {
    StoreU32LE(at, v);
  }
}

// Reverses the byte order of every whole word of wordBytes (2 or 4) bytes in
// place; a partial word at the end, and any other word size, is left alone.
inline void SwapWords(uint8_t* data, uint64_t length, uint32_t wordBytes) {
  if (data == nullptr) return;
  if (wordBytes == 2) {
    for (uint64_t i = 0; i + 2 <= length; i += 2) {
      const uint8_t b = data[i];
      data[i] = data[i + 1];
      data[i + 1] = b;
    }
  } else if (wordBytes == 4) {
    for (uint64_t i = 0; i + 4 <= length; i += 4) {
      const uint8_t b0 = data[i];
      const uint8_t b1 = data[i + 1];
      data[i] = data[i + 3];
      data[i + 1] = data[i + 2];
      data[i + 2] = b1;
      data[i + 3] = b0;
    }
  }
}

}  // namespace QvByteOrder
