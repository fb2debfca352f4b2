/*
 * Checks a popup panel that wraps a single content child and draws an arrow above its frame. The
 * fixture gives the panel its fill, radius and bounds, hangs in a 100 by 60 child with margins of
 * 10, and then sends the window event, after which the panel knows its content. The tests go on to
 * set an arrow or swap the content, and check either the geometry or the pixels read back after
 * Paint.
 */
#include "ui/widgets/k47_popup_panel_widget.h"

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "ui/widgets/tests/draw_fixture.h"

namespace {

constexpr ZqColor kFill{30, 120, 200, 255};

class PopupPanelTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    popup_->SetFillColor(kFill, false);
    popup_->SetCornerRadius(8, false);
    popup_->SetBounds(ZqRect(0, 0, 120, 80), false);
    content_ = new ZqPanelWidget(static_cast<int32_t>(ZqFourCC("cont")), ZqRect(10, 10, 110, 70),
                                 ZqColor(0, 0, 0, 0));
    content_->SetLayoutValue(ZqLayout::kTopMargin, 10, false);
    content_->SetLayoutValue(ZqLayout::kLeftMargin, 10, false);
    content_->SetLayoutValue(ZqLayout::kRightMargin, 10, false);
    content_->SetLayoutValue(ZqLayout::kBottomMargin, 10, false);
    popup_->AddChild(content_, false);
    popup_->OnWindowEvent(0x80000001u);
  }
  std::unique_ptr<K47PopupPanelWidget> popup_ =
      std::make_unique<K47PopupPanelWidget>(static_cast<int32_t>(ZqFourCC("popu")));
  // Made with new and not deleted here: once added it is left to the panel, so a test must not
  // read it after SetContent has replaced it.
  ZqPanelWidget* content_ = nullptr;
};

TEST_F(PopupPanelTest, FindsItsContentOnceTheSkinIsLoaded) { EXPECT_EQ(popup_->GetContent(), content_); }

TEST_F(PopupPanelTest, TheFrameLeavesRoomForTheArrowOnItsSide) {
  popup_->SetArrow(60);
  const ZqRect size = popup_->GetSizeRect();
  // The 16 rows at the top are the arrow's room; right and bottom stop one short of the size rect.
  EXPECT_EQ(popup_->GetFrameRect(), ZqRect(0, 16, size.right - 1, size.bottom - 1));
}

TEST_F(PopupPanelTest, SetArrowTwiceKeepsTheMarginsOfOneCall) {
  popup_->SetArrow(60);
  const int32_t top = content_->GetLayoutValue(ZqLayout::kTopMargin);
  const ZqRect bounds = popup_->GetBounds();
  // The child's own 10 plus the arrow's 16.
  EXPECT_EQ(top, 26);
  // The second call may move the arrow but must not add its room again, which would make the
  // margin 42.
  popup_->SetArrow(40);
  EXPECT_EQ(content_->GetLayoutValue(ZqLayout::kTopMargin), top);
  EXPECT_EQ(popup_->GetBounds(), bounds);
  EXPECT_EQ(popup_->GetArrowPosition(), 40);
}

TEST_F(PopupPanelTest, TheArrowTipHasTheFillAndBeyondItIsTransparent) {
  popup_->SetArrow(60);
  Paint(*popup_);
  // The tip stands arrow-size above the frame's top edge, at the top row
  // of the widget; beside it, outside the triangle, nothing is drawn.
  ExpectNear(At(60, 1), {kFill.r, kFill.g, kFill.b, 255});
  // Row 0 need not be fully covered by the tip, so some alpha is enough here.
  EXPECT_GT(At(60, 0).a, 0);
  EXPECT_EQ(At(54, 1).a, 0);
  EXPECT_EQ(At(66, 1).a, 0);
  ExpectNear(At(60, 15), {kFill.r, kFill.g, kFill.b, 255});
  EXPECT_EQ(At(30, 8).a, 0);
  ExpectNear(At(60, 40), {kFill.r, kFill.g, kFill.b, 255});
}

TEST_F(PopupPanelTest, AnArrowInsideARoundedCornerIsNotDrawn) {
  // 4 is less than the corner radius of 8, so the arrow would stand on the curve.
  popup_->SetArrow(4);
  Paint(*popup_);
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 30; ++x) ASSERT_EQ(At(x, y).a, 0) << x << "," << y;
  }
  ExpectNear(At(60, 40), {kFill.r, kFill.g, kFill.b, 255});
}

TEST_F(PopupPanelTest, NewContentKeepsTheOldMarginsAndThePanelFollowsItsSize) {
  const ZqRect before = popup_->GetBounds();
  auto* bigger = new ZqPanelWidget(static_cast<int32_t>(ZqFourCC("cont")), ZqRect(0, 0, 140, 90),
                                   ZqColor(0, 0, 0, 0));
  popup_->SetContent(bigger);
  EXPECT_EQ(popup_->GetContent(), bigger);
  // The content grows from 100 by 60 to 140 by 90, and the panel by the same 40 and 30.
  EXPECT_EQ(popup_->GetBounds().Width(), before.Width() + 40);
  EXPECT_EQ(popup_->GetBounds().Height(), before.Height() + 30);
  // The new widget was given no margins, so this 10 was carried over from the old content.
  EXPECT_EQ(bigger->GetLayoutValue(ZqLayout::kLeftMargin), 10);
  EXPECT_EQ(popup_->GetChildCount(), 1);
}

}  // namespace
