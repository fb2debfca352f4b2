// Every picture of the widget gallery's bundle, fetched as the editor will
// fetch it: through the image database, at the size and in the frame grid
// the art index lists.
#include <gtest/gtest.h>
#include <json/json.h>

#include <fstream>

#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_image_db.h"

namespace {

// A failed ASSERT in SetUp skips the test body, yet TearDown still runs. Each test gets its own
// fixture object, so the index is parsed and the graphics runtime started anew every time.
class GalleryBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream in(IW_GALLERY_ART_DIR "/index.json");
    Json::CharReaderBuilder builder;
    ASSERT_TRUE(Json::parseFromStream(builder, in, &index, nullptr)) << "no gallery art index";
    ZqUseTestFonts();
    ASSERT_TRUE(ZqGraphicsStartup());
    ZqImageDB::Instance()->AddBundle(IW_GALLERY_BUNDLE);
  }
  void TearDown() override {
    ZqImageDB::Shutdown();
    ZqGraphicsShutdown();
  }

  Json::Value index;
};

TEST_F(GalleryBundleTest, EveryEntryComesBackAtItsSizeAndGrid) {
  const Json::Value& entries = index["entries"];
  // A missing "entries" key gives a null value of size 0. Without this check the loop would run
  // zero times and the test would pass on nothing.
  ASSERT_GT(entries.size(), 0u);
  for (const Json::Value& e : entries) {
    const uint32_t id = e["id"].asUInt();
    const std::string name = e["name"].asString();
    const bool copy = e.isMember("hires_of");
    ZqImageDB* db = ZqImageDB::Instance();
    // Set on every pass, since the setting lives in the shared database and would otherwise carry
    // over from the entry before.
    db->SetHiRes(copy);
    // A copy is asked for by its picture's id, without the high-resolution bit; SetHiRes alone
    // picks which of the two comes back.
    ZqImage* image = db->GetImage(id & ~kZqHiResBit);
    ASSERT_NE(image, nullptr) << name;
    EXPECT_EQ(image->IsHiRes(), copy) << name;
    EXPECT_EQ(image->Id(), id & ~kZqHiResBit) << name;
    EXPECT_EQ(image->PixelSize().x, e["width"].asInt()) << name;
    EXPECT_EQ(image->PixelSize().y, e["height"].asInt()) << name;
    EXPECT_EQ(image->Rows(), e["rows"].asUInt()) << name;
    EXPECT_EQ(image->Columns(), e["columns"].asUInt()) << name;
    EXPECT_EQ(image->FrameCount(), e["frames"].asUInt()) << name;
    // Layout sees a double-resolution copy at the size of the picture it
    // doubles.
    const int scale = copy ? 2 : 1;
    // With 8 columns of 48, a plain picture must be 48 * 8 * 1 = 384 wide and its copy 48 * 8 * 2
    // = 768.
    EXPECT_EQ(image->FrameSize().x * e["columns"].asInt() * scale, e["width"].asInt()) << name;
    EXPECT_EQ(image->FrameSize().y * e["rows"].asInt() * scale, e["height"].asInt()) << name;
  }
}

TEST_F(GalleryBundleTest, TheBigKnobIsSixtyFourFramesOfFortyEight) {
  ZqImage* knob = ZqImageDB::Instance()->GetImage(1000);
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->PixelSize().x, 384);
  EXPECT_EQ(knob->PixelSize().y, 384);
  EXPECT_EQ(knob->FrameSize().x, 48);
  EXPECT_EQ(knob->FrameSize().y, 48);
  // 384 / 48 gives 8 frames each way, so 8 * 8 = 64.
  EXPECT_EQ(knob->FrameCount(), 64u);
  EXPECT_TRUE(ZqImageDB::Instance()->HasHiResVariant(1000));
}

}  // namespace
