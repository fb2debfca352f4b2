/*
 * Runs writeBundle on PNG files made in a temporary folder and checks the bytes on disk, decoding
 * through ZqImageDB, and refusals that must leave the folder as it was. One fixture supplies the
 * folder, the target path and the pictures; the refusal cases extend it with a table of functions
 * that create their own inputs. The 4 GiB limit is tested on layoutBundle directly, which needs
 * only sizes and no huge files.
 */
#include "tools/image_bundle/bundle_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "tools/image_bundle/big_endian.h"
#include "tools/image_bundle/bundle_layout.h"

namespace iw::image_bundle {
namespace {

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names of a folder's files, sorted.
std::vector<std::string> listFolder(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& item : std::filesystem::directory_iterator(path)) names.push_back(item.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class BundleWriterTest : public ::testing::Test {
 public:
  // A PNG in the folder, returned as the entry that packs it.
  PackEntry picture(uint32_t id, const std::string& name, uint32_t w, uint32_t h, uint32_t rows = 1,
                    uint32_t columns = 1, uint32_t argb = 0xFF336699u) {
    // The whole picture is one colour, so a single pixel tells which picture was decoded.
    EXPECT_TRUE(ZqWriteFile(folder.File(name + ".png"), ZqEncodePng(std::vector<uint32_t>(w * h, argb), w, h)));
    return {id, name, name + ".png", rows, columns, std::nullopt};
  }

  void TearDown() override {
    // Only a test that started the graphics runtime sets this flag; the others have nothing to
    // shut down.
    if (!graphics) return;
    ZqImageDB::Shutdown();
    ZqGraphicsShutdown();
  }

  ZqTempFolder folder;
  // Members are initialised in declaration order, so folder must stay declared above this line.
  std::string bundle = folder.File("out.imb");
  std::string error;
  bool graphics = false;
};

TEST_F(BundleWriterTest, WritesTheHeaderDirectoryAndDataInIdOrder) {
  PackEntry copy = picture(0x80000002u, "small@2x", 8, 4);
  copy.hiresOf = 2;
  // The ids go in as 5, 0x80000002, 2 and must come out as 2, 5, 0x80000002: compared as unsigned
  // numbers, the copy is the largest.
  std::vector<PackEntry> entries = {picture(5, "strip", 40, 10, 1, 4), copy, picture(2, "small", 4, 2)};
  ASSERT_TRUE(writeBundle(bundle, entries, folder.Path(), error)) << error;

  const std::vector<uint8_t> bytes = readFile(bundle);
  // A shorter file ends the test here, because the header checks below read up to byte 15.
  ASSERT_GE(bytes.size(), 16u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ZQIM");
  EXPECT_EQ(readBe32(&bytes[4]), 16u);   // directory right after the header
  EXPECT_EQ(readBe32(&bytes[8]), 3u);
  EXPECT_EQ(readBe32(&bytes[12]), 0u);

  std::vector<ZqBundleEntry> dir;
  ASSERT_TRUE(ZqImageDB::ReadBundleDirectory(bundle.c_str(), &dir));
  ASSERT_EQ(dir.size(), 3u);
  const std::vector<std::string> names = {"small", "strip", "small@2x"};
  const std::vector<uint32_t> ids = {2, 5, 0x80000002u};
  // The first PNG belongs at 16 + 60 = 76. Adding each size in turn exposes any gap or overlap,
  // and the final value must equal the length of the file.
  uint32_t at = 16 + 3 * 20;
  for (size_t i = 0; i < dir.size(); ++i) {
    const std::vector<uint8_t> png = readFile(folder.File(names[i] + ".png"));
    EXPECT_EQ(dir[i].id, ids[i]);
    EXPECT_EQ(dir[i].offset, at) << names[i];
    ASSERT_EQ(dir[i].size, png.size()) << names[i];
    EXPECT_TRUE(std::equal(png.begin(), png.end(), bytes.begin() + dir[i].offset)) << names[i] << " is not its PNG";
    at += dir[i].size;
  }
  EXPECT_EQ(bytes.size(), at);
  // Index 1 is id 5, the strip packed as 1 row of 4 columns.
  EXPECT_EQ(dir[1].rows, 1u);
  EXPECT_EQ(dir[1].columns, 4u);
  // The exact listing also shows that no temporary file remains after a successful run.
  EXPECT_EQ(listFolder(folder.Path()), (std::vector<std::string>{"out.imb", "small.png", "small@2x.png", "strip.png"}));
}

TEST_F(BundleWriterTest, PackedPicturesDecodeThroughTheImageDatabase) {
  PackEntry copy = picture(0x80000007u, "led@2x", 16, 32, 2, 1, 0xFF00FF00u);
  copy.hiresOf = 7;
  ASSERT_TRUE(writeBundle(bundle, {picture(7, "led", 8, 16, 2, 1, 0xFFFF0000u), copy}, folder.Path(), error))
      << error;
  ZqUseTestFonts();
  // The assignment inside the assertion is intended: TearDown reads graphics to decide whether to
  // shut down.
  ASSERT_TRUE(graphics = ZqGraphicsStartup());
  ZqImageDB* db = ZqImageDB::Instance();
  db->AddBundle(bundle.c_str());

  ZqImage* plain = db->GetImage(7);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->PixelSize().x, 8);
  EXPECT_EQ(plain->PixelSize().y, 16);
  // A grid of 2 rows and 1 column gives 2 frames, each 16 / 2 = 8 pixels high.
  EXPECT_EQ(plain->FrameCount(), 2u);
  EXPECT_EQ(plain->FrameSize().y, 8);
  EXPECT_EQ(plain->Pixels().at(0), 0xFFFF0000u);

  // The lookup still uses id 7, but now the picture packed as 0x80000007 must come back. Its
  // 16-pixel width and green pixels identify it, while Id stays 7 and Size still gives the plain
  // picture's width of 8.
  db->SetHiRes(true);
  ZqImage* hires = db->GetImage(7);
  ASSERT_NE(hires, nullptr);
  EXPECT_TRUE(hires->IsHiRes());
  EXPECT_EQ(hires->Id(), 7u);
  EXPECT_EQ(hires->PixelSize().x, 16);
  EXPECT_EQ(hires->Size().x, 8);
  EXPECT_EQ(hires->Pixels().at(0), 0xFF00FF00u);
}

TEST_F(BundleWriterTest, ARefusedRunLeavesTheBundleThatWasThere) {
  ASSERT_TRUE(writeBundle(bundle, {picture(1, "one", 4, 4)}, folder.Path(), error)) << error;
  const std::vector<uint8_t> before = readFile(bundle);
  // Two entries with id 1 fail in orderAndCheckIds, before a temporary file is created. The
  // picture again.png is in the listing below because building the arguments writes it.
  EXPECT_FALSE(writeBundle(bundle, {picture(1, "one", 4, 4), picture(1, "again", 4, 4)}, folder.Path(), error));
  EXPECT_EQ(readFile(bundle), before);
  EXPECT_EQ(listFolder(folder.Path()), (std::vector<std::string>{"again.png", "one.png", "out.imb"}));
}

// A refused set of entries: the message must name every entry listed.
struct Refusal {
  const char* name;
  std::vector<std::string> named;
  // A function rather than ready entries, since the pictures must be written to the folder of the
  // running fixture, which does not exist when the table is built. Lambdas without captures
  // convert to this pointer type.
  std::vector<PackEntry> (*make)(BundleWriterTest&);
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the struct's bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class BundleRefusalTest : public BundleWriterTest, public ::testing::WithParamInterface<Refusal> {};

const Refusal kRefusals[] = {
    {"DuplicateId", {"\"first\"", "\"second\"", "1000"},
     [](BundleWriterTest& r) {
       return std::vector<PackEntry>{r.picture(1000, "first", 4, 4), r.picture(1000, "second", 4, 4)};
     }},
    {"Bit31OnAnEntryThatIsNoCopy", {"\"stray\"", "bit 31"},
     [](BundleWriterTest& r) {
       // picture leaves hiresOf unset, so bit 31 alone causes the refusal, even though id 3 is
       // present.
       return std::vector<PackEntry>{r.picture(3, "base", 4, 4), r.picture(0x80000003u, "stray", 8, 8)};
     }},
    {"CopyOfAnIdNotInTheBundle", {"\"orphan@2x\"", "not in the bundle"},
     [](BundleWriterTest& r) {
       PackEntry e = r.picture(0x80000009u, "orphan@2x", 8, 8);
       // The id agrees with hiresOf and bit 31, which leaves the absent id 9 as the only reason to
       // refuse.
       e.hiresOf = 9;
       return std::vector<PackEntry>{e};
     }},
    {"GridNotDividingTheImage", {"\"meter\"", "3 columns", "100 x 20"},
     [](BundleWriterTest& r) {
       // The valid first entry shows that the message picks out the one at fault: 100 pixels do
       // not divide into 3 columns.
       return std::vector<PackEntry>{r.picture(1, "fine", 4, 4), r.picture(2, "meter", 100, 20, 1, 3)};
     }},
    {"JpegRenamedPng", {"\"photo\"", "not a PNG"},
     [](BundleWriterTest& r) {
       // The start of a JFIF file, then zeros.
       static const uint8_t kJfif[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01};
       // At 200 bytes the file passes the 33-byte minimum, so it is the signature that gets it
       // refused.
       std::vector<uint8_t> jpeg(200, 0);
       std::copy(std::begin(kJfif), std::end(kJfif), jpeg.begin());
       ZqWriteFile(r.folder.File("photo.png"), jpeg);
       return std::vector<PackEntry>{r.picture(1, "fine", 4, 4), PackEntry{2, "photo", "photo.png", 1, 1, {}}};
     }},
    {"MissingFile", {"\"gone\"", "cannot read"},
     [](BundleWriterTest&) { return std::vector<PackEntry>{PackEntry{4, "gone", "gone.png", 1, 1, {}}}; }},
};

TEST_P(BundleRefusalTest, NamesTheEntryAndWritesNothing) {
  const Refusal& r = GetParam();
  std::vector<PackEntry> entries = r.make(*this);
  // Listed after make has written its pictures, so that any difference later comes from
  // writeBundle.
  const std::vector<std::string> inputs = listFolder(folder.Path());
  EXPECT_FALSE(writeBundle(bundle, entries, folder.Path(), error));
  for (const std::string& word : r.named) EXPECT_NE(error.find(word), std::string::npos) << error;
  // Neither the bundle nor a temporary file beside it.
  EXPECT_EQ(listFolder(folder.Path()), inputs);
}

// The case names become part of the test names, so each must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Refusals, BundleRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(BundleLayoutTest, RefusesDataPastFourGibNamingTheEntry) {
  const std::vector<PackEntry> entries = {{1, "first", "", 1, 1, {}}, {2, "second", "", 1, 1, {}}};
  BundleLayout layout;
  std::string error;
  // The head takes 16 + 40 = 56 bytes, so the first 2 GiB end at 2147483704. The second would end
  // at 4294967352, which is 57 past the limit, so the second entry is named.
  EXPECT_FALSE(layoutBundle(entries, {2ull << 30, 2ull << 30}, layout, error));
  EXPECT_NE(error.find("\"second\""), std::string::npos) << error;
  EXPECT_NE(error.find("4 GiB"), std::string::npos) << error;

  // The last byte at 0xFFFFFFFF still has a 32-bit offset.
  const uint64_t head = 16 + 2 * 20;
  // The sizes bring the total to exactly kMaxBundleBytes, which is accepted because layoutBundle
  // refuses only a size greater than the room left.
  ASSERT_TRUE(layoutBundle(entries, {100, 0xFFFFFFFFull - head - 100}, layout, error)) << error;
  EXPECT_EQ(layout.placed[1].offset, head + 100);
  EXPECT_EQ(layout.totalBytes, 0xFFFFFFFFull);
}

}  // namespace
}  // namespace iw::image_bundle
