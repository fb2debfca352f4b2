// Every picture of the product's bundle decodes on the toolkit's fast path,
// to the pixels libpng gives for it: the art's writer must keep to what that
// path takes, or the editor's pages slow down without a word.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "gui/toolkit/draw/png_decode.h"
#include "gui/toolkit/draw/png_plain_decode.h"
#include "gui/toolkit/draw/zq_image_db.h"

namespace {

TEST(ProductPictures, DecodeWithoutLibpngToLibpngsPixels) {
  std::vector<ZqBundleEntry> entries;
  ASSERT_TRUE(ZqImageDB::ReadBundleDirectory(IW_PRODUCT_IMB, &entries));
  ASSERT_FALSE(entries.empty());
  std::ifstream file(IW_PRODUCT_IMB, std::ios::binary);
  const std::vector<uint8_t> bundle((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  for (const ZqBundleEntry& entry : entries) {
    SCOPED_TRACE(::testing::Message() << "picture 0x" << std::hex << entry.id);
    ASSERT_LE(uint64_t{entry.offset} + entry.size, bundle.size());
    const uint8_t* png = bundle.data() + entry.offset;
    ZqDecodedPng plain, reference;
    ASSERT_TRUE(ZqDecodePlainPng(png, entry.size, &plain));
    ASSERT_TRUE(ZqDecodePngWithLibpng(png, entry.size, &reference));
    EXPECT_EQ(plain.width, reference.width);
    EXPECT_EQ(plain.height, reference.height);
    EXPECT_EQ(plain.hasAlpha, reference.hasAlpha);
    EXPECT_TRUE(plain.pixels == reference.pixels);
  }
}

}  // namespace
