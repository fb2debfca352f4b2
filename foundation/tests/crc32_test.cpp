#include "foundation/qv_crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(QvCrc32, KnownValues) {
  struct Case {
    const char* text;
    uint32_t crc;
  };
  for (const Case& c : {Case{"", 0}, Case{"a", 0xE8B7BE43u}, Case{"123456789", 0xCBF43926u},
                        Case{"The quick brown fox jumps over the lazy dog", 0x414FA339u}}) {
    EXPECT_EQ(QvCrc32(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text)), c.crc) << c.text;
  }
  EXPECT_EQ(QvCrc32(nullptr, 10), 0u);
}

TEST(QvCrc32, AllZeroBlocksDifferByLength) {
  const std::vector<uint8_t> zeros(4096, 0);
  EXPECT_EQ(QvCrc32(zeros.data(), 1), 0xD202EF8Du);
  EXPECT_EQ(QvCrc32(zeros.data(), 4), 0x2144DF1Cu);
  EXPECT_NE(QvCrc32(zeros.data(), 4096), QvCrc32(zeros.data(), 4095));
}

}  // namespace
