#include "gui/toolkit/draw/zq_image_db.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/tests/graphics_fixture.h"

namespace {

// A picture of one colour, so that tests can tell which entry they got.
std::vector<uint8_t> Solid(uint32_t argb, uint32_t width = 4, uint32_t height = 4) {
  return ZqEncodePng(std::vector<uint32_t>(width * height, argb), width, height);
}

uint32_t FirstPixel(const ZqImage* image) { return image ? image->Pixels().at(0) : 0; }

void PutBe32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

class ImageDb : public ZqGraphicsTest {
 protected:
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = folder_.File(name);
    EXPECT_TRUE(ZqWriteFile(path, bytes));
    return path;
  }
  std::string WriteBundle(const std::string& name, const std::vector<ZqTestBundleEntry>& entries) {
    return Write(name, ZqBuildBundle(entries));
  }
  ZqImageDB& Db() { return *ZqImageDB::Instance(); }

  ZqTempFolder folder_;
};

TEST_F(ImageDb, ImagesComeByIdWithTheirGrid) {
  Db().AddBundle(WriteBundle("a.imb", {{1, Solid(0xFFFF0000)}, {2, Solid(0xFF00FF00, 100, 40), 2, 5}}).c_str());
  ZqImage* one = Db().GetImage(1);
  ZqImage* two = Db().GetImage(2);
  ASSERT_TRUE(one && two);
  EXPECT_EQ(FirstPixel(one), 0xFFFF0000u);
  EXPECT_EQ(one->Id(), 1u);
  EXPECT_EQ(two->FrameSize(), ZqPoint(20, 20));
  EXPECT_EQ(two->FrameCount(), 10u);
  EXPECT_EQ(Db().GetImage(3), nullptr);
  // Cached: the same object, and no reference added for the caller.
  EXPECT_EQ(Db().GetImage(1), one);
  EXPECT_EQ(one->RefCount(), 1);
}

TEST_F(ImageDb, RowsAndColumnsOfZeroGiveOneFrame) {
  Db().AddBundle(WriteBundle("a.imb", {{5, Solid(0xFF0000FF), 0, 0}}).c_str());
  ZqImage* image = Db().GetImage(5);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Rows(), 1u);
  EXPECT_EQ(image->Columns(), 1u);
}

TEST_F(ImageDb, AnyWrongMagicByteAddsNothing) {
  const std::vector<uint8_t> good = ZqBuildBundle({{1, Solid(0xFFFF0000)}});
  for (size_t i = 0; i < 4; ++i) {
    std::vector<uint8_t> bad = good;
    bad[i] ^= 0x20;
    Db().AddBundle(Write(std::to_string(i).append("-bad.imb"), bad).c_str());
    EXPECT_EQ(Db().GetImage(1), nullptr) << "byte " << i;
  }
  Db().AddBundle(Write("good.imb", good).c_str());
  EXPECT_NE(Db().GetImage(1), nullptr);
}

TEST_F(ImageDb, CutDirectoryAddsNothing) {
  std::vector<uint8_t> bytes = ZqBuildBundle({{1, Solid(0xFFFF0000)}, {2, Solid(0xFF00FF00)}});
  bytes.resize(bytes.size() - 1);
  Db().AddBundle(Write("cut.imb", bytes).c_str());
  EXPECT_EQ(Db().GetImage(1), nullptr);
  EXPECT_EQ(Db().GetImage(2), nullptr);
  bytes.resize(10);  // not even a header
  Db().AddBundle(Write("header.imb", bytes).c_str());
  Db().AddBundle(folder_.File("missing.imb").c_str());
  Db().AddBundle(nullptr);
  EXPECT_EQ(Db().GetImage(1), nullptr);
}

TEST_F(ImageDb, FirstBundleRegisteredWins) {
  Db().AddBundle(WriteBundle("first.imb", {{9, Solid(0xFFFF0000)}}).c_str());
  Db().AddBundle(WriteBundle("second.imb", {{9, Solid(0xFF00FF00)}, {10, Solid(0xFF0000FF)}}).c_str());
  EXPECT_EQ(FirstPixel(Db().GetImage(9)), 0xFFFF0000u);
  EXPECT_EQ(FirstPixel(Db().GetImage(10)), 0xFF0000FFu);
}

TEST_F(ImageDb, HiResVariantOnlyWhileHiResIsOn) {
  Db().AddBundle(
      WriteBundle("a.imb", {{7, Solid(0xFFFF0000)}, {0x80000007u, Solid(0xFF00FF00, 8, 8)}, {8, Solid(0xFF0000FF)}})
          .c_str());
  EXPECT_TRUE(Db().HasHiResVariant(7));
  EXPECT_FALSE(Db().HasHiResVariant(8));
  ZqImage* normal = Db().GetImage(7);
  ASSERT_TRUE(normal);
  EXPECT_EQ(FirstPixel(normal), 0xFFFF0000u);
  EXPECT_FALSE(normal->IsHiRes());

  Db().SetHiRes(true);
  ZqImage* hiRes = Db().GetImage(7);
  ASSERT_TRUE(hiRes);
  EXPECT_EQ(FirstPixel(hiRes), 0xFF00FF00u);
  EXPECT_TRUE(hiRes->IsHiRes());
  EXPECT_EQ(hiRes->Id(), 7u);
  EXPECT_EQ(hiRes->Size(), ZqPoint(4, 4));
  // Without a variant the normal picture serves.
  EXPECT_EQ(FirstPixel(Db().GetImage(8)), 0xFF0000FFu);
}

TEST_F(ImageDb, PurgeKeepsHeldImages) {
  Db().AddBundle(WriteBundle("a.imb", {{1, Solid(0xFFFF0000)}, {2, Solid(0xFF00FF00)}}).c_str());
  ZqImage* held = Db().GetImage(1);
  ZqImage* unused = Db().GetImage(2);
  ASSERT_TRUE(held && unused);
  held->AddRef();
  Db().PurgeUnused();
  EXPECT_EQ(Db().GetImage(1), held);
  EXPECT_EQ(held->RefCount(), 2);
  // The unused one was freed and decodes anew.
  ZqImage* again = Db().GetImage(2);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->RefCount(), 1);
  // Held images outlive the database.
  ZqImageDB::Shutdown();
  EXPECT_EQ(held->RefCount(), 1);
  EXPECT_EQ(FirstPixel(held), 0xFFFF0000u);
  held->Release();
}

TEST_F(ImageDb, UnreadableEntryTriesAgainOnTheNextRequest) {
  const std::string path = WriteBundle("a.imb", {{1, Solid(0xFFFF0000)}});
  Db().AddBundle(path.c_str());
  const std::vector<uint8_t> saved = ZqBuildBundle({{1, Solid(0xFFFF0000)}});
  std::vector<uint8_t> broken = saved;
  broken[16] ^= 0xFF;  // the PNG signature
  ASSERT_TRUE(ZqWriteFile(path, broken));
  EXPECT_EQ(Db().GetImage(1), nullptr);
  ASSERT_TRUE(ZqWriteFile(path, saved));
  EXPECT_NE(Db().GetImage(1), nullptr);
}

TEST_F(ImageDb, LooseImageNamesBelow128Bytes) {
  Db().SetBaseFolder("/skins");
  Db().AddImageFile(std::string(128, 'x').c_str(), 1);
  EXPECT_EQ(Db().ImageFileCount(), 0u);
  Db().AddImageFile("", 1);
  Db().AddImageFile(nullptr, 1);
  EXPECT_EQ(Db().ImageFileCount(), 0u);
  Db().AddImageFile(std::string(127, 'x').c_str(), 1);
  Db().AddImageFile("knob%2.png", 2);
  EXPECT_EQ(Db().ImageFileCount(), 2u);
  EXPECT_EQ(Db().GetImage(1), nullptr);  // loose pictures are registered, never loaded by id
}

// The refresh table: which held images are swapped for the current
// resolution.
struct RefreshCase {
  const char* name;
  bool dbHiRes;
  bool holdHiRes;     // the held image is the double-resolution variant
  bool hasVariant;    // the bundle has a double-resolution variant
  bool expected;
  uint32_t expectedPixel;  // of the image held afterwards
};

class ImageDbRefresh : public ImageDb, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(ImageDbRefresh, SwapsForTheCurrentResolution) {
  const RefreshCase& c = GetParam();
  std::vector<ZqTestBundleEntry> entries = {{3, Solid(0xFFFF0000)}};
  if (c.hasVariant) entries.push_back({0x80000003u, Solid(0xFF00FF00, 8, 8)});
  Db().AddBundle(WriteBundle("a.imb", entries).c_str());
  Db().SetHiRes(c.holdHiRes);
  ZqImage* held = Db().GetImage(3);
  ASSERT_TRUE(held);
  ASSERT_EQ(held->IsHiRes(), c.holdHiRes);
  held->AddRef();
  Db().SetHiRes(c.dbHiRes);
  ZqImage* before = held;
  EXPECT_EQ(Db().RefreshImage(held), c.expected);
  EXPECT_EQ(held != before, c.expected);
  EXPECT_EQ(FirstPixel(held), c.expectedPixel);
  EXPECT_EQ(held->IsHiRes(), c.expectedPixel == 0xFF00FF00u);
  EXPECT_EQ(held->RefCount(), 2);  // the cache's and ours
  held->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageDbRefresh,
    ::testing::Values(RefreshCase{"NormalWhileOff", false, false, true, false, 0xFFFF0000u},
                      RefreshCase{"NormalWithoutVariant", true, false, false, false, 0xFFFF0000u},
                      RefreshCase{"NormalToHiRes", true, false, true, true, 0xFF00FF00u},
                      RefreshCase{"HiResWhileOn", true, true, true, false, 0xFF00FF00u},
                      RefreshCase{"HiResToNormal", false, true, true, true, 0xFFFF0000u}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageDb, RefreshKeepsTheHeldImageWhenTheOtherCannotLoad) {
  ZqImage* none = nullptr;
  EXPECT_FALSE(Db().RefreshImage(none));
  std::vector<uint8_t> bytes = ZqBuildBundle({{3, Solid(0xFFFF0000)}, {0x80000003u, {0x89, 'P', 'N', 'G'}}});
  Db().AddBundle(Write("a.imb", bytes).c_str());
  ZqImage* held = Db().GetImage(3);
  ASSERT_TRUE(held);
  held->AddRef();
  Db().SetHiRes(true);
  EXPECT_FALSE(Db().RefreshImage(held));
  EXPECT_EQ(FirstPixel(held), 0xFFFF0000u);
  held->Release();
}

// Damaged bundles: each refused part leaves the rest registered.
TEST_F(ImageDb, CountAboveTheLimitAddsNothing) {
  std::vector<uint8_t> bytes = ZqBuildBundle({{1, Solid(0xFFFF0000)}});
  PutBe32(bytes, 8, 0xFFFFFFFFu);
  Db().AddBundle(Write("count.imb", bytes).c_str());
  EXPECT_EQ(Db().GetImage(1), nullptr);
  PutBe32(bytes, 8, ZqImageDB::kMaxBundleEntries + 1);
  Db().AddBundle(Write("count2.imb", bytes).c_str());
  EXPECT_EQ(Db().GetImage(1), nullptr);
}

TEST_F(ImageDb, DirectoryOutsideTheFileAddsNothing) {
  std::vector<uint8_t> bytes = ZqBuildBundle({{1, Solid(0xFFFF0000)}});
  PutBe32(bytes, 4, 0xFFFFFFF0u);
  Db().AddBundle(Write("dir.imb", bytes).c_str());
  EXPECT_EQ(Db().GetImage(1), nullptr);
}

TEST_F(ImageDb, EntriesOutsideTheFileAreSkippedOthersRegister) {
  std::vector<uint8_t> bytes = ZqBuildBundle({{1, Solid(0xFFFF0000)}, {2, Solid(0xFF00FF00)}, {3, Solid(0xFF0000FF)}});
  std::vector<ZqBundleEntry> entries;
  uint64_t size = 0;
  const std::string probe = Write("probe.imb", bytes);
  ASSERT_TRUE(ZqImageDB::ReadBundleDirectory(probe.c_str(), &entries, &size));
  ASSERT_EQ(entries.size(), 3u);
  const size_t directory = bytes.size() - 3 * 20;
  PutBe32(bytes, directory + 20 + 8, static_cast<uint32_t>(size));       // entry 2: size past the end
  PutBe32(bytes, directory + 40 + 4, 0xFFFFFFF0u);                        // entry 3: offset past the end
  Db().AddBundle(Write("entries.imb", bytes).c_str());
  EXPECT_EQ(FirstPixel(Db().GetImage(1)), 0xFFFF0000u);
  EXPECT_EQ(Db().GetImage(2), nullptr);
  EXPECT_EQ(Db().GetImage(3), nullptr);
}

TEST_F(ImageDb, BadPicturesYieldNullOthersLoad) {
  Db().AddBundle(WriteBundle("a.imb", {{1, {0x89}},
                                       {2, ZqPngHeaderOnly(20000, 20000)},
                                       {3, Solid(0xFF0000FF)},
                                       {4, {}}})
                     .c_str());
  EXPECT_EQ(Db().GetImage(1), nullptr);
  EXPECT_EQ(Db().GetImage(2), nullptr);
  EXPECT_EQ(FirstPixel(Db().GetImage(3)), 0xFF0000FFu);
  EXPECT_EQ(Db().GetImage(4), nullptr);
}

TEST_F(ImageDb, DirectoryFieldsAreBigEndian) {
  const std::string path = WriteBundle("a.imb", {{0x01020304u, Solid(0xFFFF0000), 3, 4}});
  std::vector<ZqBundleEntry> entries;
  ASSERT_TRUE(ZqImageDB::ReadBundleDirectory(path.c_str(), &entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].id, 0x01020304u);
  EXPECT_EQ(entries[0].offset, 16u);
  EXPECT_EQ(entries[0].size, Solid(0xFFFF0000).size());
  EXPECT_EQ(entries[0].rows, 3u);
  EXPECT_EQ(entries[0].columns, 4u);
}

TEST(ImageDbStopped, NothingDecodesBeforeStartUp) {
  ZqTempFolder folder;
  const std::string path = folder.File("a.imb");
  ASSERT_TRUE(ZqWriteFile(path, ZqBuildBundle({{1, Solid(0xFFFF0000)}})));
  ZqImageDB::Instance()->AddBundle(path.c_str());
  EXPECT_EQ(ZqImageDB::Instance()->GetImage(1), nullptr);
  ZqImageDB::Shutdown();
}

}  // namespace
