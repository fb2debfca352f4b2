/*
 * Checks how a widget takes its size from an image, how many references widgets and fills hold,
 * and when images are fetched again. The sizing tests build a PNG in memory and compare one frame
 * of it with the widget's bounds. The others count references through each setter and the
 * destructor, then join widgets to a tree after the image database has switched resolution.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/testing/png_encode.h"

namespace {

struct FrameCase {
  const char* name;
  uint32_t rows;
  uint32_t columns;
  bool hiRes;
  // Size of one frame, not a corner: the test adds it to the widget's origin (7, 9).
  ZqPoint expected;
};

class ZqWidgetFrameSize : public GraphicsTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(ZqWidgetFrameSize, ThePointAndImageWidgetIsOneFrame) {
  const FrameCase& c = GetParam();
  // At 300 x 200, two rows and three columns give frames of 300 / 3 by 200 / 2, so 100 x 100, and
  // high resolution halves that to 50 x 50. With zero rows there is no grid, even if a column
  // count is given, and the frame is the whole image.
  const std::vector<uint8_t> png = ZqEncodePng(std::vector<uint32_t>(300 * 200, 0xFF808080u), 300, 200);
  ZqImage* image = ZqImage::CreateFromMemory(png.data(), png.size(), c.rows, c.columns);
  ASSERT_NE(image, nullptr);
  image->SetHiRes(c.hiRes);
  ZqWidget chevron(ZqPoint(7, 9), image);
  EXPECT_EQ(chevron.GetBounds(), ZqRect(7, 9, 7 + c.expected.x, 9 + c.expected.y));
  EXPECT_EQ(chevron.GetId(), kZqIdChevron);
  EXPECT_EQ(chevron.GetFillColor(), ZqColor());
  EXPECT_EQ(chevron.GetImage(), image);
  // One reference is the test's own from creation and one is the widget's. The release below gives
  // up only the first, so the image outlives the line while the widget still uses it.
  EXPECT_EQ(image->RefCount(), 2);
  image->Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, ZqWidgetFrameSize,
                         ::testing::Values(FrameCase{"TwoRowsThreeColumns", 2, 3, false, {100, 100}},
                                           FrameCase{"HiRes", 2, 3, true, {50, 50}},
                                           FrameCase{"NoGrid", 0, 0, false, {300, 200}},
                                           FrameCase{"NoRows", 0, 1, false, {300, 200}}),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

TEST(ZqWidgetFrameSize, WithoutAnImageTheWidgetIsOnePixel) {
  ZqWidget chevron(ZqPoint(-4, 5), nullptr);
  EXPECT_EQ(chevron.GetBounds(), ZqRect(-4, 5, -3, 6));
}

class ZqWidgetImages : public GraphicsTest {};

TEST_F(ZqWidgetImages, SetImageHoldsOneReference) {
  ZqImage* first = MakeImage(4, 4);
  ZqImage* second = MakeImage(4, 4);
  {
    TestWidget w(1, ZqRect(0, 0, 4, 4), first);
    EXPECT_EQ(first->RefCount(), 2);
    // Setting the image already held must leave the count as it was.
    w.SetImage(first, false);
    EXPECT_EQ(first->RefCount(), 2);
    w.SetImage(second, false);
    EXPECT_EQ(first->RefCount(), 1);
    EXPECT_EQ(second->RefCount(), 2);
    ZqFill fill;
    fill.SetTiled(first);
    w.SetFill(fill, false);
    // The three holders are the test, the local fill and the widget's copy of that fill.
    EXPECT_EQ(first->RefCount(), 3);
    w.SetFillColor(ZqColor(1, 2, 3), false);  // a solid fill holds no image
    EXPECT_EQ(first->RefCount(), 2);
    // Gives the destructor a tiled fill to let go of as well as an image.
    w.SetFill(fill, false);
  }
  EXPECT_EQ(first->RefCount(), 1);
  EXPECT_EQ(second->RefCount(), 1);
  first->Release();
  second->Release();
}

TEST_F(ZqWidgetImages, JoiningATreeReloadsTheImagesForTheResolution) {
  ZqTempFolder folder;
  const std::vector<uint8_t> small = ZqEncodePng(std::vector<uint32_t>(4 * 4, 0xFF000000u), 4, 4);
  const std::vector<uint8_t> large = ZqEncodePng(std::vector<uint32_t>(8 * 8, 0xFFFFFFFFu), 8, 8);
  const std::string path = folder.File("art.imb");
  // Both entries share id 5 and differ only in the high resolution bit. The 8 x 8 one reports a
  // size of 4 x 4, so a reload leaves the layout alone.
  ASSERT_TRUE(ZqWriteFile(path, ZqBuildBundle({{5, small, 1, 1}, {5 | kZqHiResBit, large, 1, 1}})));
  ZqImageDB* db = ZqImageDB::Instance();
  db->AddBundle(path.c_str());
  ZqImage* lowRes = db->GetImage(5);
  ASSERT_NE(lowRes, nullptr);
  // Switched after the fetch above, so the widgets below start with an outdated image.
  db->SetHiRes(true);

  TestWidget parent(1);
  auto* child = new TestWidget(2, ZqRect(0, 0, 4, 4), lowRes);
  auto* grandchild = new TestWidget(3, ZqRect(0, 0, 4, 4), lowRes);
  child->AddChild(grandchild, false);  // reloaded here already
  EXPECT_TRUE(grandchild->GetImage()->IsHiRes());
  // Makes sure the child holds the outdated image again, so the reload checked below comes from
  // joining the parent.
  child->SetImage(lowRes, false);
  parent.AddChild(child, false);
  EXPECT_TRUE(child->GetImage()->IsHiRes());
  EXPECT_EQ(child->GetImage()->Size(), ZqPoint(4, 4));
  EXPECT_EQ(lowRes->RefCount(), 1);  // the database's own
}

}  // namespace
