#include "plugin/core/ir/ir_sample_convert.h"

#include <cmath>

namespace QvIRSamples {

namespace {

uint32_t LoadWord(const uint8_t* at, uint32_t bytes) {
  uint32_t word = 0;
  for (uint32_t i = 0; i < bytes; ++i) word |= static_cast<uint32_t>(at[i]) << (8 * i);
  return word;
}

// The offset-binary word of a sample: the signed word moved up by half its
// range, or the unsigned word as it is.
uint32_t OffsetWord(uint32_t word, uint32_t bytes, bool isSigned) {
  if (!isSigned) return word;
  switch (bytes) {
    case 1: return OffsetWord8(static_cast<int8_t>(static_cast<uint8_t>(word)));
    case 2: return OffsetWord16(static_cast<uint16_t>(word));
    case 3: return OffsetWord24(static_cast<int32_t>((word ^ 0x800000u) - 0x800000u));
    default: return OffsetWord32(static_cast<int32_t>(word));
  }
}

}  // namespace

void WordsToFloats(const uint8_t* data, uint64_t n, uint32_t bytes, bool isSigned, float* out) {
  // All ones of the word: 255, 65535, 16777215 or 4294967295.
  const double full = std::ldexp(1.0, static_cast<int>(8 * bytes)) - 1.0;
  for (uint64_t i = 0; i < n; ++i, data += bytes) {
    const uint32_t offset = OffsetWord(LoadWord(data, bytes), bytes, isSigned);
    out[i] = static_cast<float>(static_cast<double>(offset) / full * 2.0 - 1.0);
  }
}

int32_t FloatToInt32(float x) {
  const double word = std::trunc((static_cast<double>(x) + 1.0) * 0.5 * 4294967295.0 + 0.5);
  // 2^63 bounds what a 64-bit integer takes; NaN fails the test too.
  if (!(std::fabs(word) < 9223372036854775808.0)) return 0;
  const auto wide = static_cast<uint64_t>(static_cast<int64_t>(word));
  return SignedWord32(static_cast<uint32_t>(wide));
}

}  // namespace QvIRSamples
