/*
 * Tests a pad that sets two values with one thumb, by pressing, dragging, wheel, keys, detent and
 * smoothing. The two values live in widgets of their own, reached through X() and Y(), while
 * notifications come from the pad. With 200 px of travel for 100 units, 2 px are one unit; x grows
 * to the right and y grows upwards, so pixel (110, 110) stands for x 50, y 0. The expected numbers
 * below follow from that scale.
 */
#include "gui/widgets/zq_xy_widget.h"

#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/recording_context.h"
#include "gui/widgets/tests/value_fixture.h"
#include "gui/widgets/zq_push_button_widget.h"

namespace {

// A 220 x 220 pad at (50, 40) with a 20 x 20 thumb whose hot spot is its
// middle: the margins derived from it leave 200 x 200 of travel. x runs
// 0..100, y -50..50.
constexpr ZqPoint kAt{50, 40};

class XYPad : public ValueTest {
 protected:
  void SetUp() override {
    ValueTest::SetUp();
    pad_ = new ZqXYWidget(9);
    // The top left corner has to match kAt, from which Local works out window points.
    pad_->SetBounds(ZqRect(50, 40, 270, 260), false);
    pad_->SetThumbGeometry(ZqPoint(20, 20), ZqPoint(10, 10));
    Root().AddChild(pad_, false);
    X()->SetRange(0, 100, false);
    Y()->SetRange(-50, 50, false);
    X()->SetValue(20, kZqNotifyProgramValueChange, false);
    heard_.clear();
  }
  ZqPanelWidget* X() const { return pad_->GetXValueWidget(); }
  ZqPanelWidget* Y() const { return pad_->GetYValueWidget(); }
  static ZqPoint Local(int32_t x, int32_t y) { return ZqPoint(kAt.x + x, kAt.y + y); }
  ZqXYWidget* pad_ = nullptr;
};

TEST_F(XYPad, TheThumbDerivesTheTravelArea) {
  EXPECT_EQ(pad_->GetType(), kZqTypeXY);
  EXPECT_EQ(X()->GetId(), static_cast<int32_t>(ZqFourCC("X___")));
  EXPECT_EQ(pad_->GetPadRect(), ZqRect(10, 10, 210, 210));
  // -1 leaves a margin to the thumb. Of the 220 px, 5 on the left and 30 on the right give x
  // 5..190, and the derived 10 stays above and below.
  pad_->SetPadMargins(5, -1, 30, -1);
  EXPECT_EQ(pad_->GetPadRect(), ZqRect(5, 10, 190, 210));
  pad_->SetPadRect(ZqRect(0, 0, 220, 220));
  EXPECT_EQ(pad_->GetPadRect(), ZqRect(0, 0, 220, 220));
}

struct CornerCase {
  std::string name;
  ZqPoint local;
  int32_t x, y;
};

class XYCorners : public XYPad, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(XYCorners, APressOffTheThumbSetsBothValues) {
  const CornerCase& c = GetParam();
  Click(Local(c.local.x, c.local.y));
  EXPECT_EQ(X()->GetValue(), c.x);
  EXPECT_EQ(Y()->GetValue(), c.y);
  // One "!avc" covers both axes, even where both values change.
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "!avc", "!vce"}));
  EXPECT_EQ(heard_[1].id, 9);  // from the pad itself
}

// For the middle, (110 - 10) / 2 gives x 50 and 50 - (110 - 10) / 2 gives y 0. The last point, (2,
// 218), is outside the travel and is pulled to its corner (10, 210).
INSTANTIATE_TEST_SUITE_P(Cases, XYCorners,
                         ::testing::Values(CornerCase{"BottomLeft", ZqPoint(10, 210), 0, -50},
                                           CornerCase{"TopRight", ZqPoint(210, 10), 100, 50},
                                           CornerCase{"Middle", ZqPoint(110, 110), 50, 0},
                                           CornerCase{"OutsideTheTravel", ZqPoint(2, 218), 0, -50}),
                         [](const ::testing::TestParamInfo<CornerCase>& info) { return info.param.name; });

TEST_F(XYPad, APressOnTheThumbGrabsIt) {
  // The thumb's hot spot: x 20 -> pixel 40, y 0 -> pixel 100.
  ASSERT_EQ(pad_->GetThumbRect(), ZqRect(40, 100, 60, 120));
  // Grabbed 3 px right of and 2 px below the hot spot at (50, 110). The pad keeps that distance,
  // so the press alone changes nothing.
  Press(Local(53, 112));
  EXPECT_EQ(X()->GetValue(), 20);
  EXPECT_EQ(Y()->GetValue(), 0);
  Move(Local(55, 108));
  // Less the grab distance, (55, 108) puts the hot spot at (52, 106): x is (52 - 10) / 2 = 21 and
  // y is 50 - (106 - 10) / 2 = 2.
  EXPECT_EQ(X()->GetValue(), 21);
  EXPECT_EQ(Y()->GetValue(), 2);
  Release(Local(55, 108));
}

TEST_F(XYPad, TheWheelMovesXAndWithAltY) {
  const ZqPoint at = Local(150, 50);
  // The pointer's place does not matter to the value: a press here would set x to 70, a notch adds
  // 1 to the 20 it has.
  Notch(at, true);
  Notch(at, true);
  EXPECT_EQ(X()->GetValue(), 22);
  EXPECT_EQ(Y()->GetValue(), 0);
  Notch(at, false, kAlt);
  EXPECT_EQ(X()->GetValue(), 22);
  EXPECT_EQ(Y()->GetValue(), -1);
  EXPECT_EQ(Count("!avc"), 3);
  // Wheel steps are sent without the bracket that a press opens.
  EXPECT_EQ(Count("!vcb"), 0);
}

TEST_F(XYPad, ArrowKeysMoveOneAxisEachAndAltTakesTheOtherStep) {
  // The first step is for the bare key, the second for the key with Alt.
  pad_->SetXKeySteps(2, 10);
  pad_->SetYKeySteps(3, 15);
  pad_->SetFocus(true, false);
  KeyWith(kRight, 0);
  EXPECT_EQ(X()->GetValue(), 22);
  KeyWith(kRight, kAlt);
  EXPECT_EQ(X()->GetValue(), 32);
  KeyWith(kUp, 0);
  EXPECT_EQ(Y()->GetValue(), 3);
  KeyWith(kDown, kAlt);
  EXPECT_EQ(Y()->GetValue(), -12);
  KeyWith(kLeft, 0);
  EXPECT_EQ(X()->GetValue(), 30);
  EXPECT_EQ(Y()->GetValue(), -12);
  KeyWith(kPageUp, 0);  // not the pad's
  // One change for each of the five arrow keys; Page Up added none.
  EXPECT_EQ(Count("!avc"), 5);
}

TEST_F(XYPad, TheDetentHoldsWithinTheRoundedStraightLineDistance) {
  // The detent at x 50, y 0 is pixel (110, 110). At 9.2 px it still holds; at exactly 10 it lets
  // go and the values jump to the pointer's, x 53 and y -4.
  pad_->SetSnap(50, 0, 10);
  Press(Local(110, 110));
  EXPECT_TRUE(pad_->IsSnapped());
  Move(Local(116, 117));  // 9.2 px away
  EXPECT_EQ(X()->GetValue(), 50);
  EXPECT_EQ(Y()->GetValue(), 0);
  Move(Local(116, 118));  // 10 px away
  EXPECT_FALSE(pad_->IsSnapped());
  EXPECT_EQ(X()->GetValue(), 53);
  EXPECT_EQ(Y()->GetValue(), -4);
  Release(Local(116, 118));
  // A double click restores the detent and holds where it was.
  Ticks(60);
  Click(Local(180, 40));
  Click(Local(180, 40));
  EXPECT_EQ(X()->GetValue(), 50);
  EXPECT_EQ(Y()->GetValue(), 0);
  Ticks(60);
  // Both points are within 10 px of the double click at (180, 40), about 5.7 and 7.1 away, so x
  // stays 50 where the position alone would give 87.
  Press(Local(184, 44));
  Move(Local(185, 45));
  EXPECT_EQ(X()->GetValue(), 50);
  Release(Local(185, 45));
}

TEST_F(XYPad, SmoothingGlidesBothAxesAndLosingTheFocusClosesTheGesture) {
  auto* other = new ZqPushButtonWidget(3, ZqRect(0, 0, 20, 20));
  Root().AddChild(other, false);
  ASSERT_TRUE(pad_->SetSmoothing(0.5f));
  Click(Local(210, 10));
  EXPECT_EQ(X()->GetValue(), 20);
  // The button is up, but the closing "!vce" waits until the glide has arrived.
  EXPECT_TRUE(pad_->IsEndPending());
  Ticks(1);
  // With 0.5 a tick covers half of what is left: x from 20 towards 100 reaches 60, y from 0
  // towards 50 reaches 25.
  EXPECT_EQ(X()->GetValue(), 60);
  EXPECT_EQ(Y()->GetValue(), 25);
  // Losing the focus does not drop the glide: both values go straight to their targets and the
  // gesture closes once.
  other->SetFocus(true, false);
  EXPECT_EQ(X()->GetValue(), 100);
  EXPECT_EQ(Y()->GetValue(), 50);
  EXPECT_EQ(Count("!vce"), 1);

  pad_->SetFocus(true, false);
  heard_.clear();
  Ticks(1);
  Click(Local(10, 210));
  Ticks(30);
  EXPECT_EQ(X()->GetValue(), 0);
  EXPECT_EQ(Y()->GetValue(), -50);
  EXPECT_EQ(Codes().back(), "!vce");
  EXPECT_EQ(Count("!vce"), 1);
}

TEST_F(XYPad, AProgramValueDuringAGlideIsNotPulledBack) {
  pad_->SetSmoothing(0.5f);
  pad_->SetFocus(true, false);
  Click(Local(210, 10));
  Ticks(1);
  // Set in the middle of the glide, so y gives up its target of 50 and keeps -30, while x glides
  // on to 100.
  Y()->SetValue(-30, kZqNotifyProgramValueChange, false);
  Ticks(30);
  EXPECT_EQ(X()->GetValue(), 100);
  EXPECT_EQ(Y()->GetValue(), -30);
  EXPECT_EQ(Count("!vce"), 1);
}

TEST_F(XYPad, NoTravelMapsEverythingToTheMinimums) {
  // Margins of 120 on each side exceed the 220 px, so no travel is left to divide by and each
  // conversion has to fall back to the minimum.
  pad_->SetPadMargins(120, 120, 120, 120);
  EXPECT_EQ(pad_->XValueToPixel(80), 0);
  EXPECT_EQ(pad_->PixelToXValue(30), 0);
  EXPECT_EQ(pad_->PixelToYValue(30), -50);
  Click(Local(100, 100));
  EXPECT_EQ(X()->GetValue(), 0);
}

TEST_F(XYPad, TheThumbDrawsItsStateFrame) {
  ZqImage* grid = MakeFrameGrid(4, 1, 20);
  pad_->SetThumbImage(grid, -1, ZqPoint(10, 10));
  grid->Release();
  // The thumb's middle for x 20, y 0, so the pointer is over it: frame 3 for hover, then 1 when
  // pressed.
  Move(Local(50, 110));
  EXPECT_EQ(pad_->GetThumbFrame(), 3);
  Press(Local(50, 110));
  EXPECT_EQ(pad_->GetThumbFrame(), 1);
  ZqRecordingContext dc(220, 220);
  pad_->Draw(dc, pad_->GetSizeRect());
  EXPECT_EQ(dc.Pixel(50, 110), FrameColor(1));
  Release(Local(50, 110));
  pad_->SetThumbImage(nullptr, 2, ZqPoint(10, 10));
  pad_->SetThumbColor(ZqColor(0, 200, 0));
  pad_->SetThumbShape(2, 0);
  ZqRecordingContext plain(220, 220);
  pad_->Draw(plain, pad_->GetSizeRect());
  EXPECT_EQ(plain.Pixel(50, 110), 0xFF00C800u);
  // 9 px from the centre on both axes is about 12.7 px away: inside the 20 x 20 thumb box but
  // beyond its 10 px radius, so nothing is painted there.
  EXPECT_EQ(plain.Pixel(41, 101), 0u);  // outside the ellipse
}

}  // namespace
