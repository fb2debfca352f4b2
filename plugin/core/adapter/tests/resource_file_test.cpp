/*
 * Checks that a resource bundle on disk opens to the entries that were put in, and that a damaged
 * one is refused. The tests build bundle bytes in memory, write them to a temporary folder and
 * open that file with ResourceFile. Good entries are read back through QvResourceStream and
 * compared with their source bytes. Damaged bundles come from a list of small edits, each applied
 * to a freshly built bundle so that edits never add up.
 */
#include "plugin/core/adapter/resource_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "counting_block_source.h"
#include "foundation/qv_file_error.h"
#include "foundation/tests/temp_folder.h"
#include "plugin/core/adapter/resource_stream.h"
#include "plugin/core/testing/bundle_writer.h"

namespace {

std::vector<bundletest::Entry> ThreeEntries() {
  return {{0, PatternBytes(300000)}, {1, PatternBytes(70000)}, {2, PatternBytes(9000)}};
}

TEST(ResourceFile, EntriesReadThroughStreamsAsTheirBytes) {
  TempFolder temp;
  const std::vector<bundletest::Entry> entries = ThreeEntries();
  ASSERT_TRUE(bundletest::WriteFile(temp.Sub("Resources.bin"), bundletest::Bundle(entries)));
  ResourceFile file;
  ASSERT_EQ(file.Open(QvString(temp.Sub("Resources.bin").c_str())), 0);
  ASSERT_EQ(file.GetCount(), 3u);
  EXPECT_EQ(file.GetEntry(3), nullptr);
  for (uint32_t k = 0; k < 3; ++k) {
    const QvResourceEntry* e = file.GetEntry(k);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, k);
    EXPECT_EQ(e->length, entries[k].bytes.size());
    EXPECT_EQ(e->storedLength, e->length);
    QvResourceStream stream;
    ASSERT_EQ(stream.Open(e), 0);
    // From the end backwards, so every block is reached by a far seek too.
    std::vector<uint8_t> got(e->length);
    const uint32_t piece = 5000;
    // Starts at the last multiple of 5000 below the length: 9000 gives 8999 / 5000 * 5000 = 5000,
    // so a piece of 4000 bytes and then the one at 0. The position is signed so that it can fall
    // to -5000 and end the loop.
    for (int64_t at = (e->length - 1) / piece * piece; at >= 0; at -= piece) {
      ASSERT_EQ(stream.Seek(at, TORSACORE_SEEK_SET), 0);
      const uint32_t n = std::min<uint32_t>(piece, e->length - static_cast<uint32_t>(at));
      ASSERT_EQ(stream.Read(got.data() + at, n), n);
    }
    EXPECT_EQ(got, entries[k].bytes) << "entry " << k;
  }
}

// One edit to a good bundle: apply changes the bytes in place and expected is what Open must then
// return. The name ends up in the test's name, so it may hold only letters, digits and
// underscores.
struct Damage {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> apply;
  int32_t expected;
};

class ResourceFileDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(ResourceFileDamage, IsRefused) {
  TempFolder temp;
  std::vector<uint8_t> bytes = bundletest::Bundle(ThreeEntries());
  GetParam().apply(bytes);
  ASSERT_TRUE(bundletest::WriteFile(temp.Sub("Resources.bin"), bytes));
  ResourceFile file;
  EXPECT_EQ(file.Open(QvString(temp.Sub("Resources.bin").c_str())), GetParam().expected);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetEntry(0), nullptr);
}

// The header takes 16 bytes and each table row 16 more, so 16 + 16 * 2 = 48 bytes keep two of the
// three rows, and 16 + 16 + 12 = 44 is in the second row's CRC. Offset 0xFFFFFFF0 plus the first
// entry's 300000 bytes would wrap in 32 bits to 299984, which lies inside the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceFileDamage,
    ::testing::Values(
        Damage{"WrongMagic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, kQvResourceBadEntry},
        Damage{"Version2", [](std::vector<uint8_t>& b) { b[8] = 2; }, kQvResourceBadEntry},
        Damage{"ShorterThanAHeader", [](std::vector<uint8_t>& b) { b.resize(15); }, kQvResourceBadEntry},
        Damage{"TableBeyondTheEnd", [](std::vector<uint8_t>& b) { b.resize(16 + 16 * 2); }, kQvResourceBadEntry},
        Damage{"EntryPastTheEnd", [](std::vector<uint8_t>& b) { b.resize(b.size() - 1); }, kQvResourceBadEntry},
        Damage{"OffsetPastTheEnd", [](std::vector<uint8_t>& b) { bundletest::Put32(b, 16 + 4, 0xFFFFFFF0u); },
               kQvResourceBadEntry},
        Damage{"OneCrcByteChanged", [](std::vector<uint8_t>& b) { b[16 + 16 + 12] ^= 0x01; }, kQvResourceBadEntry},
        Damage{"OneDataByteChanged", [](std::vector<uint8_t>& b) { b[b.size() - 100] ^= 0x80; },
               kQvResourceBadEntry},
        Damage{"Empty", [](std::vector<uint8_t>& b) { b.clear(); }, kQvResourceBadEntry}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(ResourceFile, CountsTheTableRowsOfAnyNumberOfEntries) {
  TempFolder temp;
  std::vector<bundletest::Entry> entries = ThreeEntries();
  entries.push_back({3, PatternBytes(10)});
  ASSERT_TRUE(bundletest::WriteFile(temp.Sub("four.bin"), bundletest::Bundle(entries)));
  ResourceFile file;
  ASSERT_EQ(file.Open(QvString(temp.Sub("four.bin").c_str())), 0);
  EXPECT_EQ(file.GetCount(), 4u);
  EXPECT_EQ(file.GetEntry(3)->kind, 3u);
  // More rows than a bundle can hold: opened with the count only.
  std::vector<uint8_t> many = bundletest::Bundle(ThreeEntries());
  // The count is the 32-bit field at byte 12; the table itself still has three rows.
  bundletest::Put32(many, 12, 9);
  ASSERT_TRUE(bundletest::WriteFile(temp.Sub("many.bin"), many));
  ASSERT_EQ(file.Open(QvString(temp.Sub("many.bin").c_str())), 0);
  EXPECT_EQ(file.GetCount(), 9u);
  EXPECT_EQ(file.GetEntry(0), nullptr);
}

TEST(ResourceFile, AMissingFileGivesTheFileError) {
  TempFolder temp;
  ResourceFile file;
  // A missing file keeps its own error code, unlike an empty one, which is a bad entry.
  EXPECT_EQ(file.Open(QvString(temp.Sub("none.bin").c_str())), kQvFileNotFound);
  EXPECT_EQ(file.GetCount(), 0u);
}

}  // namespace
