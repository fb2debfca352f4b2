/*
 * Checks a scroll bar on its own, first its geometry and then its behaviour under input. The first
 * tests set view, content and value through SetMetrics and read back thumb, travel, range and
 * button places. ScrollBarInput then puts a bar in the root and drives it by pointer, wheel and
 * clock, comparing values with the codes in heard_. With no container attached, the bar changes
 * its own value and reports it. The last tests read shown pixels, to prove that a change of the
 * thumb alone is redrawn.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/tests/scroll_fixture.h"
#include "gui/widgets/zq_scroll_widget.h"

namespace {

const ZqColor kGrey(128, 128, 128);
const ZqColor kBlack(0, 0, 0);

// A vertical bar without border or buttons: its track is the whole bar.
std::unique_ptr<ZqScrollWidget> PlainBar(int32_t length) {
  auto bar = std::make_unique<ZqScrollWidget>(1, ZqRect(0, 0, 16, length), true, kGrey, kBlack, false, false, 0);
  bar->SetBorderWidth(0, false);
  return bar;
}

// The first group is the input and the rest is expected. For QuarterView the thumb is 200 * 100 /
// 400 = 50, the travel 200 - 50 = 150 and the maximum 400 - 100 = 300, so value 150 puts the thumb
// at 150 * 150 / 300 = 75.
struct ThumbCase {
  const char* name;
  int32_t view, content, track, value;
  int32_t thumb, travel, maximum, stored, overscroll;
  int32_t rectTop, rectBottom;  // the drawn thumb along the bar
};

class ScrollBarThumb : public ::testing::TestWithParam<ThumbCase> {};

TEST_P(ScrollBarThumb, LengthTravelRangeAndPlace) {
  const ThumbCase& c = GetParam();
  auto bar = PlainBar(c.track);
  bar->SetMetrics(c.view, c.content, 1, c.view, c.value);
  EXPECT_EQ(bar->GetThumbLength(), c.thumb);
  EXPECT_EQ(bar->GetThumbTravel(), c.travel);
  EXPECT_EQ(bar->GetMinimum(), 0);
  EXPECT_EQ(bar->GetMaximum(), c.maximum);
  EXPECT_EQ(bar->GetValue(), c.stored);
  EXPECT_EQ(bar->GetOverscroll(), c.overscroll);
  EXPECT_EQ(bar->GetThumbRect(), ZqRect(0, c.rectTop, 16, c.rectBottom));
}

// A value past the range is split: 320 is stored as 300 with an overscroll of 20, and the drawn
// thumb shrinks by the same 20 pixels, from 150..200 to 170..200. When the overscroll is longer
// than the thumb, as 80 is against 50, the thumb is drawn whole again at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollBarThumb,
    ::testing::Values(
        ThumbCase{"QuarterView", 100, 400, 200, 150, 50, 150, 300, 150, 0, 75, 125},
        // len x view / content = 5 would be too short to grab.
        ThumbCase{"AtLeastTheThickness", 100, 2000, 100, 0, 16, 84, 1900, 0, 0, 0, 16},
        // Past the end: the thumb squeezes against the end it passed.
        ThumbCase{"OverscrolledPastTheEnd", 100, 400, 200, 320, 50, 150, 300, 300, 20, 170, 200},
        ThumbCase{"OverscrolledBeforeTheStart", 100, 400, 200, -30, 50, 150, 300, 0, -30, 0, 20},
        ThumbCase{"OverscrollLongerThanTheThumb", 100, 400, 200, 380, 50, 150, 300, 300, 80, 150, 200},
        ThumbCase{"NothingToScroll", 200, 100, 200, 0, 200, 0, 0, 0, 0, 0, 200}),
    [](const ::testing::TestParamInfo<ThumbCase>& info) { return info.param.name; });

TEST(ScrollBar, EmptyRangeGivesOffsetZeroAndDisables) {
  auto bar = PlainBar(200);
  // With no range and no travel both conversions must answer 0 and not divide by zero.
  bar->SetMetrics(0, 0, 0, 0, 0);
  EXPECT_EQ(bar->ThumbOffsetFromValue(0), 0);
  EXPECT_EQ(bar->ThumbOffsetFromValue(50), 0);
  EXPECT_EQ(bar->ValueFromThumbOffset(40), 0);
  EXPECT_FALSE(bar->IsEnabledInTree(false));
  bar->SetMetrics(100, 400, 1, 100, 0);
  EXPECT_TRUE(bar->IsEnabledInTree(false));
  // The way back from offset to value: 75 * 300 / 150 = 150.
  EXPECT_EQ(bar->ValueFromThumbOffset(75), 150);
}

TEST(ScrollBar, AutoHideFollowsScrollability) {
  ZqScrollWidget bar(1, ZqRect(0, 0, 16, 200), true, kGrey, kBlack, true, false, -1);
  bar.SetMetrics(100, 400, 1, 100, 0);
  EXPECT_TRUE(bar.IsVisibleInTree(false));
  bar.SetMetrics(400, 100, 1, 100, 0);
  EXPECT_FALSE(bar.IsVisibleInTree(false));
  // Without auto-hide the bar is shown again but stays disabled, as there is still nothing to
  // scroll.
  bar.SetAutoHide(false);
  EXPECT_TRUE(bar.IsVisibleInTree(false));
  EXPECT_FALSE(bar.IsEnabledInTree(false));
}

struct ArrowCase {
  const char* name;
  int32_t arrowSize;
  bool visible;
  ZqRect up, down, track;
};

class ScrollBarArrows : public ::testing::TestWithParam<ArrowCase> {};

// A 16 x 200 bar with its default 1-pixel border.
TEST_P(ScrollBarArrows, ButtonsAndTrack) {
  const ArrowCase& c = GetParam();
  ZqScrollWidget bar(1, ZqRect(0, 0, 16, 200), true, kGrey, kBlack, false, false, c.arrowSize);
  ASSERT_TRUE(bar.HasBorder());
  EXPECT_EQ(bar.GetUpButton()->IsVisibleInTree(false), c.visible);
  EXPECT_EQ(bar.GetDownButton()->IsVisibleInTree(false), c.visible);
  // The case without buttons gives empty rectangles, so bounds are compared just for visible
  // buttons.
  if (c.visible) {
    EXPECT_EQ(bar.GetUpButton()->GetBounds(), c.up);
    EXPECT_EQ(bar.GetDownButton()->GetBounds(), c.down);
  }
  EXPECT_EQ(bar.GetTrackRect(), c.track);
}

// A size of -1 takes the 16-pixel thickness less both borders, so 14, and the upper button covers
// 1..15. The track keeps one pixel clear of each button and runs from 16 to 184. A size of 20
// gives 1..21 and a track from 22 to 178 in the same way.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ScrollBarArrows,
    ::testing::Values(ArrowCase{"None", 0, false, {}, {}, ZqRect(1, 1, 15, 199)},
                      ArrowCase{"ThicknessLessTheBorder", -1, true, ZqRect(1, 1, 15, 15), ZqRect(1, 185, 15, 199),
                                ZqRect(1, 16, 15, 184)},
                      ArrowCase{"Given", 20, true, ZqRect(1, 1, 15, 21), ZqRect(1, 179, 15, 199),
                                ZqRect(1, 22, 15, 178)}),
    [](const ::testing::TestParamInfo<ArrowCase>& info) { return info.param.name; });

TEST(ScrollBar, HorizontalButtonsPointSideways) {
  ZqScrollWidget bar(1, ZqRect(0, 0, 200, 16), false, kGrey, kBlack, false, false, -1);
  // On a horizontal bar the up button is the left one and the down button the right one.
  EXPECT_EQ(bar.GetUpButton()->GetDirection(), kZqArrowLeft);
  EXPECT_EQ(bar.GetDownButton()->GetDirection(), kZqArrowRight);
  EXPECT_EQ(bar.GetUpButton()->GetBounds(), ZqRect(1, 1, 15, 15));
  EXPECT_EQ(bar.GetDownButton()->GetBounds(), ZqRect(185, 1, 199, 15));
  EXPECT_FALSE(bar.GetUpButton()->HasFlags(kZqFlagFocusable));
}

TEST(ScrollBar, CloneKeepsButtonsAndMetrics) {
  ZqScrollWidget bar(1, ZqRect(0, 0, 16, 200), true, kGrey, kBlack, false, true, -1);
  bar.SetMetrics(100, 400, 7, 90, 30);
  std::unique_ptr<ZqWidget> copy(bar.Clone(false));
  auto* clone = dynamic_cast<ZqScrollWidget*>(copy.get());
  ASSERT_NE(clone, nullptr);
  // The clone must hold its own two buttons and no more, with itself as their parent.
  EXPECT_EQ(clone->GetChildCount(), 2);
  ASSERT_NE(clone->GetUpButton(), nullptr);
  EXPECT_NE(clone->GetUpButton(), bar.GetUpButton());
  EXPECT_EQ(clone->GetUpButton()->GetParent(), clone);
  EXPECT_EQ(clone->GetLineStep(), 7);
  EXPECT_EQ(clone->GetPageSize(), 90);
  EXPECT_EQ(clone->GetThumbLength(), bar.GetThumbLength());
}

class ScrollBarInput : public ScrollTest {
 protected:
  // A 16 x 200 bar at (100, 50), no border or buttons, repeating: view 100
  // of 400, line 10, page 100. The thumb is 50 long over a travel of 150.
  void SetUp() override {
    ScrollTest::SetUp();
    bar_ = new ZqScrollWidget(1, ZqRect(100, 50, 116, 250), true, kGrey, kBlack, false, true, 0);
    bar_->SetBorderWidth(0, false);
    Root().AddChild(bar_, false);
    bar_->SetMetrics(100, 400, 10, 100, 0);
    Step();
    heard_.clear();
  }
  // Turns a distance along the bar into a root point on its middle column: At(150) is (108, 200).
  ZqPoint At(int32_t y) const { return ZqPoint(108, 50 + y); }

  ZqScrollWidget* bar_ = nullptr;
};

// Alone, a track press pages at once, then after the delay and at each
// interval, until the thumb reaches the pointer; then it drags.
TEST_F(ScrollBarInput, HeldTrackPressPagesUntilTheThumbArrivesThenDrags) {
  const uint32_t pressed = port_->GetMilliseconds();
  // The thumb covers 0 to 50, so 150 is on the track below it. The page moves the value to 100 and
  // the thumb to 50..100.
  Press(At(150));
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "pgdn", "!avc"}));
  EXPECT_EQ(bar_->GetValue(), 100);
  heard_.clear();
  // 600 ms has room for one repeat, at 510 ms; the next is due at 620. The thumb then covers
  // 100..150 and still ends short of the pointer.
  Ticks(60);
  ASSERT_EQ(Codes(), (CodeList{"!avc"}));
  EXPECT_GT(heard_[0].ms - pressed, 500u);
  EXPECT_LE(heard_[0].ms - pressed, 510u);
  EXPECT_EQ(bar_->GetValue(), 200);
  heard_.clear();
  Ticks(12);  // the first repeat was 90 ms ago
  ASSERT_EQ(Codes(), (CodeList{"!avc"}));
  EXPECT_EQ(bar_->GetValue(), 300);
  // At value 300 the thumb covers 150..200 and so the pointer, yet the drag has not begun; it does
  // within the next 200 ms.
  EXPECT_FALSE(bar_->IsDragging());
  heard_.clear();
  Ticks(20);
  // The thumb now covers the pointer: no more pages, a drag instead.
  EXPECT_TRUE(Codes().empty());
  EXPECT_TRUE(bar_->IsDragging());
  EXPECT_FALSE(bar_->IsRepeating());
  Move(At(130));
  // The drag took hold at the thumb's top edge, so pointer 130 means offset 130, and the value is
  // 130 * 300 / 150 = 260.
  EXPECT_EQ(bar_->GetThumbOffset(), 130);
  EXPECT_EQ(bar_->GetValue(), 260);
  Release(At(130));
  EXPECT_EQ(Codes(), (CodeList{"!avc", "!vce"}));
}

TEST_F(ScrollBarInput, RepeatsComeMoreThanTheIntervalApart) {
  // The long content keeps the thumb away from the pointer: five or six pages of 100 in a range of
  // 3900 move it under 30 pixels, so paging never turns into a drag during the test.
  bar_->SetMetrics(100, 4000, 10, 100, 0);
  Press(At(190));
  heard_.clear();
  Ticks(100);
  ASSERT_GE(heard_.size(), 4u);
  for (size_t i = 1; i < heard_.size(); ++i) {
    EXPECT_GT(heard_[i].ms - heard_[i - 1].ms, 100u);
    EXPECT_LE(heard_[i].ms - heard_[i - 1].ms, 110u);
  }
  Release(At(190));
}

TEST_F(ScrollBarInput, ThumbDragFollowsThePixels) {
  // Within the thumb at 0..50, so the press starts a drag and sends no page code.
  Press(At(10));
  EXPECT_EQ(Codes(), (CodeList{"!vcb"}));
  Move(At(85));
  EXPECT_EQ(bar_->GetThumbOffset(), 75);
  EXPECT_EQ(bar_->GetValue(), 150);
  // The pointer is far beyond the 200-pixel bar; the offset is held to the travel of 150 and the
  // value to 300.
  Move(At(400));
  EXPECT_EQ(bar_->GetThumbOffset(), 150);
  EXPECT_EQ(bar_->GetValue(), 300);
  Release(At(400));
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "!avc", "!avc", "!vce"}));
  EXPECT_FALSE(bar_->IsDragging());
}

TEST_F(ScrollBarInput, WheelMovesOneLineStep) {
  bar_->SetValue(50, 0, false);
  Wheel(At(100), true);
  EXPECT_EQ(bar_->GetValue(), 60);
  Wheel(At(100), false);
  EXPECT_EQ(bar_->GetValue(), 50);
  EXPECT_EQ(Codes(), (CodeList{"!avc", "!avc"}));
}

TEST_F(ScrollBarInput, HoverLightsTheThumb) {
  Move(At(20));
  EXPECT_TRUE(bar_->IsThumbHovered());
  Move(At(120));
  EXPECT_FALSE(bar_->IsThumbHovered());
}

TEST_F(ScrollBarInput, ArrowClickAloneStepsTheValue) {
  bar_->SetArrowButtonSize(-1);
  bar_->SetMetrics(100, 400, 10, 100, 0);
  heard_.clear();
  // With no border the buttons are 16 pixels long, so the lower one covers 184 to 200 and is hit
  // here. Its step sends neither a begin nor an end code.
  Press(At(195));
  Ticks(1);
  Release(At(195));
  EXPECT_EQ(Codes(), (CodeList{"endn", "!avc"}));
  EXPECT_EQ(bar_->GetValue(), 10);
}

TEST_F(ScrollBarInput, ModifiedClicksStayWithTheOwnerWhenAsked) {
  bar_->SetFlags(kZqFlagIgnoresModifiedClicks, true, false);
  // The handler is called directly, in the bar's own coordinates, with a modifier as the last
  // argument. The same press without one pages as usual.
  bar_->OnMouseDown(ZqPoint(8, 150), 1, 1);
  EXPECT_TRUE(Codes().empty());
  bar_->OnMouseDown(ZqPoint(8, 150), 1, 0);
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "pgdn", "!avc"}));
}

TEST_F(ScrollBarInput, FlingGoesNowhereWithoutAContainer) {
  ZqGesture fling;
  fling.velocityY = 500;
  bar_->OnFling(fling);
  EXPECT_TRUE(Codes().empty());
}

}  // namespace

namespace {

// Leaving an overscroll at the end changes no value, only the thumb's
// shape: the whole thumb must come back on the screen.
TEST_F(ScrollBarInput, ThumbComesBackWholeWhenTheOverscrollEnds) {
  // Stored as 300 with an overscroll of 20, which draws the thumb at 170..200: row 160 shows the
  // black track and row 180 the grey thumb.
  bar_->SetValue(320, kZqNotifyProgramValueChange, true);
  Step();
  EXPECT_EQ(port_->Shown().PixelAt(108, At(160).y) & 0xffffff, 0x000000u);
  EXPECT_EQ(port_->Shown().PixelAt(108, At(180).y) & 0xffffff, 0x808080u);
  bar_->SetValue(300, kZqNotifyProgramValueChange, false);
  EXPECT_EQ(bar_->GetOverscroll(), 0);
  Step();
  EXPECT_EQ(port_->Shown().PixelAt(108, At(160).y) & 0xffffff, 0x808080u);
}

// With more pixels of travel than values the thumb still follows the
// pointer's pixels, and the screen with it.
TEST_F(ScrollBarInput, ThumbRedrawsForPixelMovesThatKeepTheValue) {
  bar_->SetMetrics(40, 80, 1, 40, 0);  // values 0..40 over 100 px of travel
  ASSERT_EQ(bar_->GetThumbTravel(), 100);
  Step();
  // The pill covers rows 1 to 98 of its 100.
  EXPECT_EQ(port_->Shown().PixelAt(108, At(99).y) & 0xffffff, 0x000000u);
  Press(At(5));
  // One pixel is worth 40 / 100 = 0.4 of a value, which rounds to 0, so a redraw tied to value
  // changes alone would miss this move.
  Move(At(6));
  EXPECT_EQ(bar_->GetThumbOffset(), 1);
  EXPECT_EQ(bar_->GetValue(), 0);
  EXPECT_NE(port_->Shown().PixelAt(108, At(99).y) & 0xffffff, 0x000000u);
  Release(At(6));
}

}  // namespace
