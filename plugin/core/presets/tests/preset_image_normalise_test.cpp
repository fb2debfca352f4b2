/*
 * Checks the normalising of preset images on images built byte by byte at the layout's offsets. A
 * small builder makes an image with chosen values and, on request, a record with a path; each test
 * normalises it, mostly into a second buffer, and reads the result back at the same offsets. The
 * tests cover the value changes, the refusals, and which paths clear a record.
 */
#include "plugin/core/presets/preset_image_normalise.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "plugin/core/base/byte_order.h"

namespace {

namespace L = QvPresetImageLayout;

// A preset image with the given values, both impulse-response records
// empty and loaded-nothing.
class PresetImage {
 public:
  // Each value is given as its three stored words: id, kind and the value's bits. At most 256 fit
  // before the records begin.
  explicit PresetImage(std::vector<std::array<uint32_t, 3>> values) : bytes_(L::kBytes, 0) {
    QvByteOrder::StoreU32LE(&bytes_[L::kSizeAt], L::kBytes);
    QvByteOrder::StoreU32LE(&bytes_[L::kVersionAt], L::kVersion);
    bytes_[L::kProductAt] = 3;
    SetCount(static_cast<uint32_t>(values.size()));
    for (size_t k = 0; k < values.size(); ++k) {
      for (int w = 0; w < 3; ++w) QvByteOrder::StoreU32LE(Value(static_cast<uint32_t>(k)) + 4 * w, values[k][w]);
    }
    for (uint32_t record : L::kIrRecordAt) QvByteOrder::StoreU32LE(&bytes_[record + L::kIrResultAt], 1);
  }
  uint8_t* data() { return bytes_.data(); }
  uint8_t* Value(uint32_t k) { return &bytes_[L::kValuesAt + L::kValueBytes * k]; }
  // The count can be set apart from the entries really given, which is how the tests get 256 or
  // 257 values; the entries not given are all zero.
  void SetCount(uint32_t n) { QvByteOrder::StoreU32LE(&bytes_[L::kValueCountAt], n); }
  // No end is written after the path: the zeros already in the record provide it. Call this once
  // per record, since a shorter second path would keep the tail of the first. A path of 4096 bytes
  // fills the field and has no end.
  void SetPath(int channel, const std::string& path) {
    uint8_t* record = &bytes_[L::kIrRecordAt[channel]];
    std::memcpy(record + L::kIrPathAt, path.data(), path.size());
    // The other fields get non-zero values and the load result gets 0, so that a cleared record,
    // all zero with result 1, differs from an untouched one.
    QvByteOrder::StoreU32LE(record + L::kIrPbnAt, 64123);
    QvByteOrder::StoreU32LE(record + L::kIrPremiumAt, 1);
    std::memcpy(record + L::kIrUuidAt, "0123456789abcdef", 16);
    QvByteOrder::StoreU32LE(record + L::kIrResultAt, 0);
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Gives the word a float is stored as, so that results are compared bit for bit.
uint32_t FloatBits(float f) { return std::bit_cast<uint32_t>(f); }

TEST(NormalisePresetImage, DeckDelaysBecomeSecondsAndTheTempoIsAppended) {
  // The int 7 stands for any int other than 1 and 2 and becomes 0.0. The fourth value is already a
  // float and has to keep its 0.03, and 0x3002 shows that a different id with the same kind is
  // left alone.
  PresetImage image({{0x3001, 2, 1}, {0x3001, 2, 2}, {0x3001, 2, 7}, {0x3001, 3, FloatBits(0.03f)}, {0x3002, 2, 1}});
  const std::vector<uint8_t> before = image.bytes();
  std::vector<uint8_t> out(L::kBytes);
  ASSERT_TRUE(NormalisePresetImage(image.data(), L::kBytes, out.data()));
  EXPECT_EQ(image.bytes(), before);  // the given image is left alone
  const float seconds[4] = {0.01f, 0.02f, 0.0f, 0.03f};
  for (uint32_t k = 0; k < 4; ++k) {
    const uint8_t* e = &out[L::kValuesAt + L::kValueBytes * k];
    EXPECT_EQ(QvByteOrder::LoadU32LE(e + 4), 3u) << k;
    EXPECT_EQ(QvByteOrder::LoadU32LE(e + 8), FloatBits(seconds[k])) << k;
  }
  EXPECT_EQ(QvByteOrder::LoadU32LE(&out[L::kValuesAt + L::kValueBytes * 4 + 4]), 2u);  // only 0x3001
  // Five values were given, and the last is not 0xd00, so the tempo becomes the sixth, at index 5.
  EXPECT_EQ(QvByteOrder::LoadU32LE(&out[L::kValueCountAt]), 6u);
  const uint8_t* tempo = &out[L::kValuesAt + L::kValueBytes * 5];
  EXPECT_EQ(QvByteOrder::LoadU32LE(tempo), 0xd00u);
  EXPECT_EQ(QvByteOrder::LoadU32LE(tempo + 4), 3u);
  EXPECT_EQ(QvByteOrder::LoadU32LE(tempo + 8), FloatBits(120.0f));
}

TEST(NormalisePresetImage, TempoAddedOnlyWhenMissingAndRoomIsLeft) {
  PresetImage ends({{0x200, 3, 0}, {0xd00, 3, FloatBits(95.0f)}});
  std::vector<uint8_t> out(L::kBytes);
  ASSERT_TRUE(NormalisePresetImage(ends.data(), L::kBytes, out.data()));
  // The list ends with a tempo, so the whole image has to come out unchanged, its 95.0 included.
  EXPECT_EQ(out, ends.bytes());

  PresetImage empty({});
  ASSERT_TRUE(NormalisePresetImage(empty.data(), L::kBytes, out.data()));
  EXPECT_EQ(QvByteOrder::LoadU32LE(&out[L::kValueCountAt]), 1u);
  EXPECT_EQ(QvByteOrder::LoadU32LE(&out[L::kValuesAt]), 0xd00u);

  PresetImage full({});
  // The 256 entries are zero, so the last one is not a tempo, yet there is no room to append one.
  full.SetCount(256);
  ASSERT_TRUE(NormalisePresetImage(full.data(), L::kBytes, out.data()));
  EXPECT_EQ(QvByteOrder::LoadU32LE(&out[L::kValueCountAt]), 256u);
  // An entry at index 256 would start at 154 + 12 * 256 = 3226, the first record's first byte, so
  // a tempo id written there would show up here.
  EXPECT_EQ(QvByteOrder::LoadU32LE(&out[L::kIrRecordAt[0]]), 0u);  // nothing written past the values
}

TEST(NormalisePresetImage, RefusesMoreThan256ValuesShortImagesAndNulls) {
  PresetImage image({});
  image.SetCount(257);
  // The 0xee filling shows whether a refused call has written anything to out.
  std::vector<uint8_t> out(L::kBytes, 0xee);
  EXPECT_FALSE(NormalisePresetImage(image.data(), L::kBytes, out.data()));
  EXPECT_EQ(out, std::vector<uint8_t>(L::kBytes, 0xee));
  image.SetCount(0);
  // The count is valid again, so the size, one byte short, is the only reason left to refuse.
  EXPECT_FALSE(NormalisePresetImage(image.data(), L::kBytes - 1, out.data()));
  EXPECT_FALSE(NormalisePresetImage(nullptr, L::kBytes, out.data()));
  EXPECT_FALSE(NormalisePresetImage(image.data(), L::kBytes, nullptr));
  // The same buffer in and out is a copy onto itself.
  EXPECT_TRUE(NormalisePresetImage(image.data(), L::kBytes, image.data()));
  // The image had no values, so the count of 1 shows that the tempo was appended in place.
  EXPECT_EQ(QvByteOrder::LoadU32LE(image.data() + L::kValueCountAt), 1u);
}

struct PathCase {
  const char* name;
  const char* path;
  // Whether the record is expected to be cleared, or else kept with its path and other fields.
  bool cleared;
};

class NormaliseIrPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(NormaliseIrPath, ClearsPathsThatLeaveTheUserFolder) {
  // The only value is already the tempo, so nothing is appended and the path alone decides what
  // changes.
  PresetImage image({{0xd00, 3, FloatBits(120.0f)}});
  image.SetPath(1, GetParam().path);
  std::vector<uint8_t> out(L::kBytes);
  ASSERT_TRUE(NormalisePresetImage(image.data(), L::kBytes, out.data()));
  const uint8_t* record = &out[L::kIrRecordAt[1]];
  if (GetParam().cleared) {
    // These are the 4148 bytes before the load result, so the path and the uuid have to be wiped
    // to their last byte.
    for (uint32_t i = 0; i < L::kIrResultAt; ++i) ASSERT_EQ(record[i], 0) << i;
    EXPECT_EQ(QvByteOrder::LoadU32LE(record + L::kIrResultAt), 1u);
  } else {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record + L::kIrPathAt)), GetParam().path);
    EXPECT_EQ(QvByteOrder::LoadU32LE(record + L::kIrPbnAt), 64123u);
    EXPECT_EQ(QvByteOrder::LoadU32LE(record + L::kIrResultAt), 0u);
  }
  // The path went into the second record, so the first has to stay as it was.
  EXPECT_EQ(std::memcmp(&out[L::kIrRecordAt[0]], &image.bytes()[L::kIrRecordAt[0]], L::kIrRecordBytes), 0);
}

// The first two cases are kept; the second has a name that merely starts with two dots.
// "Amps\..\x.wav" is cleared although it would end up inside the folder again, because one ".."
// component is enough. The case names become part of the test names, so they have to be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Paths, NormaliseIrPath,
    ::testing::Values(PathCase{"Relative", "Amps/Greywall 4x12.wav", false},
                      PathCase{"DotsInAName", "Mine/..take two.wav", false},
                      PathCase{"Slash", "/etc/passwd", true}, PathCase{"DriveBackslash", "C:\\IR\\a.wav", true},
                      PathCase{"DriveSlash", "D:/IR/a.wav", true}, PathCase{"Unc", "\\\\server\\share\\a.wav", true},
                      PathCase{"Backslash", "\\IR\\a.wav", true}, PathCase{"ParentFirst", "../a.wav", true},
                      PathCase{"ParentInside", "Amps/../../a.wav", true},
                      PathCase{"ParentBackslashed", "Amps\\..\\x.wav", true},
                      PathCase{"ParentLast", "Amps/..", true}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(NormaliseIrPathField, APathWithoutItsEndIsCleared) {
  PresetImage image({{0xd00, 3, FloatBits(120.0f)}});
  // The path is all letters, with no slash, drive or ".." in it, so only the lack of an end can
  // clear the record.
  image.SetPath(0, std::string(L::kIrPathBytes, 'a'));
  std::vector<uint8_t> out(L::kBytes);
  ASSERT_TRUE(NormalisePresetImage(image.data(), L::kBytes, out.data()));
  EXPECT_EQ(out[L::kIrRecordAt[0] + L::kIrPathAt], 0);
  EXPECT_EQ(QvByteOrder::LoadU32LE(&out[L::kIrRecordAt[0] + L::kIrResultAt]), 1u);
}

}  // namespace
