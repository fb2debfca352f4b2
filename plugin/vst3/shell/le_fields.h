// Little-endian fields of the bridge's byte records, and the bounded text
// fields they carry (NUL-terminated 8-bit text, NUL-padded to the field).
#pragma once

#include <cstdint>
#include <cstring>

namespace QvLe {

inline void PutU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t GetU32(const uint8_t* at) {
  return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
         static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}
inline void PutI32(uint8_t* at, int32_t v) {
  PutU32(at, static_cast<uint32_t>(v));
}
inline int32_t GetI32(const uint8_t* at) {
  return static_cast<int32_t>(GetU32(at));
}

inline void PutF32(uint8_t* at, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  PutU32(at, bits);
}
inline float GetF32(const uint8_t* at) {
  const uint32_t bits = GetU32(at);
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

inline void PutU64(uint8_t* at, uint64_t v) {
  PutU32(at, static_cast<uint32_t>(v));
  PutU32(at + 4, static_cast<uint32_t>(v >> 32));
}
inline uint64_t GetU64(const uint8_t* at) {
  return static_cast<uint64_t>(GetU32(at)) | static_cast<uint64_t>(GetU32(at + 4)) << 32;
}

// How many bytes of text fit a field of `size` bytes with its terminator:
// at most size - 1, and never ending inside a UTF-8 sequence.
uint32_t FittingTextBytes(const char* text, uint32_t size);

// Writes text (null as empty) into a field of `size` bytes, cut as
// FittingTextBytes says, the rest NUL.
void PutText(uint8_t* at, uint32_t size, const char* text);

// Copies a field of `size` bytes into out (room for size bytes): the text up
// to its first NUL, always terminated, so a field with no NUL loses its last
// byte rather than running past it.
void GetText(const uint8_t* at, uint32_t size, char* out);

}  // namespace QvLe
