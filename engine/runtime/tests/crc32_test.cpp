/*
 * Checks a CRC-32 whose state is a single word: its results for known texts, what an update leaves
 * in the state, and input cut into pieces. Each run sets the state with util_crc32Init before the
 * first update, then reads the result from the update's return value or from the state.
 */
#include "engine/runtime/resources/crc32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

uint32_t crcOf(const void* bytes, uint64_t length) {
  uint32_t state;
  util_crc32Init(&state);
  return util_crc32Update(&state, bytes, length);
}

TEST(EngineCrc32, KnownValues) {
  struct Case {
    const char* text;
    uint32_t crc;
  };
  for (const Case& c : {Case{"", 0}, Case{"a", 0xE8B7BE43u}, Case{"123456789", 0xCBF43926u},
                        Case{"The quick brown fox jumps over the lazy dog", 0x414FA339u}}) {
    EXPECT_EQ(crcOf(c.text, std::strlen(c.text)), c.crc) << '"' << c.text << '"';
  }
}

TEST(EngineCrc32, UpdateStoresTheFinishedCrcInTheState) {
  uint32_t state = 0xDEADBEEF;
  util_crc32Init(&state);
  EXPECT_EQ(state, 0u);
  EXPECT_EQ(util_crc32Update(&state, "x", 0), 0u);  // zero bytes keep 0
  EXPECT_EQ(util_crc32Value(&state), 0u);
  const uint32_t crc = util_crc32Update(&state, "123456789", 9);
  EXPECT_EQ(state, crc);
  EXPECT_EQ(util_crc32Value(&state), 0xCBF43926u);
  // A null pointer with a nonzero length is ignored, and the call still returns the CRC so far.
  EXPECT_EQ(util_crc32Update(&state, nullptr, 5), crc);
}

TEST(EngineCrc32, PiecesGiveTheSameCrcAsTheWhole) {
  std::vector<uint8_t> data(1000);
  // The shift term keeps the bytes from repeating every 256: byte 0 is 0, byte 256 is 32.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 131 + (i >> 3));
  const uint32_t whole = crcOf(data.data(), data.size());
  // The splits run 0, 37, up to 999, so the first piece is once empty and the last piece once a
  // single byte.
  for (size_t split = 0; split <= data.size(); split += 37) {
    uint32_t state;
    util_crc32Init(&state);
    util_crc32Update(&state, data.data(), split);
    util_crc32Update(&state, data.data() + split, data.size() - split);
    EXPECT_EQ(util_crc32Value(&state), whole) << "split at " << split;
  }
  // Byte by byte, too.
  uint32_t state;
  util_crc32Init(&state);
  for (uint8_t b : data) util_crc32Update(&state, &b, 1);
  EXPECT_EQ(state, whole);
}

}  // namespace
