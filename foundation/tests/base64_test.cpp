#include "foundation/qv_base64.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Encode(const std::string& bytes) {
  std::vector<char> out(QvBase64EncodedSize(bytes.size()), 'X');
  QvBase64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out.data());
  EXPECT_EQ(out.back(), 0);
  return std::string(out.data());
}

TEST(QvBase64, Encode) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  for (const Case& c : {Case{"", ""}, Case{"M", "TQ=="}, Case{"Ma", "TWE="}, Case{"Man", "TWFu"},
                        Case{"ManM", "TWFuTQ=="}, Case{"\xFF\xFF\xFE", "///+"}, Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(Encode(c.bytes), c.text);
  }
  EXPECT_EQ(QvBase64EncodedSize(0), 1u);
  EXPECT_EQ(QvBase64EncodedSize(4), 9u);
}

TEST(QvBase64, DecodeCountsPaddingAndZeroesPaddedBytes) {
  struct Case {
    const char* text;
    uint64_t count;
    const char* bytes;
    uint64_t written;  // floor(length * 6 / 8)
  };
  for (const Case& c : {Case{"TWFu", 3, "Man", 3}, Case{"TWE=", 2, "Ma", 3}, Case{"TQ==", 1, "M", 3},
                        Case{"TWFuTQ", 4, "ManM", 4}, Case{"TWFuTWE", 5, "ManMa", 5},
                        Case{"TWF=", 2, "Ma", 3}, Case{"", 0, "", 0}}) {
    const uint64_t length = std::strlen(c.text);
    ASSERT_EQ(QvBase64DecodedSize(length), c.written);
    std::vector<uint8_t> out(8, 0xAA);
    uint64_t count = 99;
    EXPECT_EQ(QvBase64Decode(c.text, length, out.data(), out.size(), &count), c.count) << c.text;
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(c.count)), c.bytes);
    for (uint64_t i = c.count; i < c.written; ++i) EXPECT_EQ(out[i], 0) << c.text << " byte " << i;
    for (uint64_t i = c.written; i < out.size(); ++i) EXPECT_EQ(out[i], 0xAA) << c.text << " byte " << i;
  }
}

TEST(QvBase64, DecodeStaysInsideTheGivenBlocks) {
  // Text and output in blocks of exactly their size, for AddressSanitizer.
  for (const std::string text : {"TWE=", "TQ==", "TWFuTQ", "T", "=", "==", "TWFuT", "Zm9vYmFy"}) {
    std::unique_ptr<char[]> exact(new char[text.size()]);
    std::memcpy(exact.get(), text.data(), text.size());  // no terminator
    const uint64_t room = QvBase64DecodedSize(text.size());
    std::unique_ptr<uint8_t[]> out(new uint8_t[room + 1]);
    const uint64_t count = QvBase64Decode(exact.get(), text.size(), out.get() + 1, room, nullptr);
    EXPECT_LE(count, room) << text;
  }
  // An output block too small for the bytes is refused untouched.
  uint8_t small[2] = {7, 7};
  uint64_t count = 99;
  EXPECT_EQ(QvBase64Decode("TWFu", 4, small, sizeof small, &count), 0u);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(small[0], 7);
  EXPECT_EQ(small[1], 7);
  // Room for the bytes but not for the zeroed padding byte: the bytes only.
  EXPECT_EQ(QvBase64Decode("TWE=", 4, small, sizeof small, nullptr), 2u);
  EXPECT_EQ(small[0], 'M');
  EXPECT_EQ(small[1], 'a');
  EXPECT_EQ(QvBase64Decode(nullptr, 4, small, sizeof small, nullptr), 0u);
}

TEST(QvBase64, CleanKeepsOnlyTheAlphabetAndPadding) {
  char text[] = "TW Fu\nTQ==";
  uint64_t length = 0;
  QvBase64Clean(text, std::strlen(text), &length);
  EXPECT_EQ(length, 8u);
  EXPECT_STREQ(text, "TWFuTQ==");
  char noisy[] = "\r\n\t*T-W_E=\x80";
  QvBase64Clean(noisy, std::strlen(noisy), &length);
  EXPECT_EQ(std::string(noisy, length), "TWE=");
  char clean[] = "abc+/=";
  QvBase64Clean(clean, 6, &length);
  EXPECT_EQ(length, 6u);
  EXPECT_STREQ(clean, "abc+/=");
}

TEST(QvBase64, RoundTripsEveryByte) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  for (size_t size : {0u, 1u, 2u, 3u, 255u, 256u}) {
    const std::string part = bytes.substr(0, size);
    const std::string text = Encode(part);
    std::vector<uint8_t> out(QvBase64DecodedSize(text.size()) + 1);
    const uint64_t count = QvBase64Decode(text.data(), text.size(), out.data(), out.size(), nullptr);
    EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(count)), part) << size;
  }
}

}  // namespace
