// The sample converters of impulse responses: integer sample words of 1 to
// 4 bytes to floats in -1..1 and floats back to 32-bit words, with the
// word functions that move a signed word to its offset-binary form.
//
// An integer word of b bytes maps its whole range onto -1..1, offset-binary
// 0 to -1 and all ones to +1; zero in two's complement therefore becomes
// 1 / (2^(8b) - 1), not 0.
#pragma once

#include <cstdint>

namespace QvIRSamples {

// Signed words to offset binary and back.
inline uint8_t OffsetWord8(int8_t v) { return static_cast<uint8_t>(static_cast<uint8_t>(v) + 128u); }
inline uint16_t OffsetWord16(uint16_t word) { return static_cast<uint16_t>(word - 0x8000u); }
// v a sign-extended 24-bit word.
inline uint32_t OffsetWord24(int32_t v) { return static_cast<uint32_t>(v + 0x800000); }
inline uint32_t OffsetWord32(int32_t v) { return static_cast<uint32_t>(v) - 0x80000000u; }
inline int32_t SignedWord32(uint32_t offset) { return static_cast<int32_t>(offset - 0x80000000u); }

// n samples of `bytes` (1 to 4) little-endian bytes each at `data` into out.
// Signed: two's complement; else unsigned offset binary.
void WordsToFloats(const uint8_t* data, uint64_t n, uint32_t bytes, bool isSigned, float* out);

// x back to a 32-bit word: trunc((x + 1) / 2 × (2^32 - 1) + 0.5) - 2^31,
// keeping the low 32 bits. No clamping, so values outside -1..1 wrap
// around; NaN, and values whose word would not even fit 64 bits, give 0.
int32_t FloatToInt32(float x);

}  // namespace QvIRSamples
