/*
 * Turns a knob by drag, wheel, key and double click and checks its value, the frame it shows and
 * the notifications around a change. A drag is bracketed by a begin code, !vcb, and an end code,
 * !vce, with !avc for the value changes between them. With smoothing on, a drag moves just a
 * target, ticks bring the value after it, and the end waits until the value arrives or something
 * cuts the glide short. Many tests therefore look at the order of codes as well as at the value.
 */
#include "gui/widgets/zq_knob_widget.h"

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/recording_context.h"
#include "gui/widgets/tests/value_fixture.h"
#include "gui/widgets/zq_push_button_widget.h"

namespace {

// The middle of the knob's rectangle, 100 to 148 on both axes.
constexpr ZqPoint kCentre{124, 124};

class Knob : public ValueTest {
 protected:
  void SetUp() override {
    ValueTest::SetUp();
    knob_ = new ZqKnobWidget(7, ZqRect(100, 100, 148, 148));
    Root().AddChild(knob_, false);
    knob_->SetRange(0, 100, false);
    // Starts in the middle of the range so that a test can turn either way; the record is emptied
    // after this so the set-up is not counted.
    knob_->SetValue(50, kZqNotifyProgramValueChange, false);
    heard_.clear();
  }
  // Up by dy pixels from the centre in one move.
  ZqPoint Above(int32_t dy) const { return ZqPoint(kCentre.x, kCentre.y - dy); }
  // Smoothing 0.5 and a fast drag from 50 to 90, released before the glide.
  void GlideTo90() {
    // With no tick between press and release the value still shows 50 while the target is 90, and
    // the end of the gesture is pending. Without set scales one pixel is one unit.
    knob_->SetSmoothing(0.5f);
    Press(kCentre);
    Move(Above(40));
    Release(Above(40));
  }
  // A focusable widget to give the focus to.
  ZqWidget* Elsewhere() {
    // Each call adds another button, and the root gets it like the knob; the test does not delete
    // it.
    auto* other = new ZqPushButtonWidget(9, ZqRect(0, 0, 40, 20));
    Root().AddChild(other, false);
    return other;
  }
  ZqKnobWidget* knob_ = nullptr;
};

TEST_F(Knob, SlowDragsAddUpAndTheRemainderIsDropped) {
  EXPECT_EQ(knob_->GetType(), kZqTypeKnob);
  // 1000 / 2000: half a unit per pixel.
  knob_->SetScales(1000, 1000);
  knob_->SetDivisors(2000, 1000);
  Press(kCentre);
  std::vector<int32_t> seen;
  for (int32_t px = 1; px <= 4; ++px) {
    Move(Above(px));
    seen.push_back(knob_->GetValue());
  }
  // Each pixel adds half a unit. Pixel 1 is not enough for a step, pixel 2 completes it, and the
  // same repeats with pixels 3 and 4.
  EXPECT_EQ(seen, (std::vector<int32_t>{50, 51, 51, 52}));
  Release(Above(4));
  // Two codes for four moves: a move that leaves the value as it was says nothing.
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "!avc", "!avc", "!vce"}));
}

TEST_F(Knob, TheTargetIsClampedSoDraggingBackMovesAtOnce) {
  knob_->SetRange(0, 10, false);
  knob_->SetValue(5, kZqNotifyProgramValueChange, false);
  Press(kCentre);
  // 30 pixels ask for 35, but the target itself is held to 10. One pixel back therefore gives 9 at
  // once, without first working off the 25 units of excess.
  Move(Above(30));
  EXPECT_EQ(knob_->GetValue(), 10);
  Move(Above(29));
  EXPECT_EQ(knob_->GetValue(), 9);
  Release(Above(29));
}

TEST_F(Knob, SmoothingHalvesTheDistanceEachTickAndEndsOnArrival) {
  ASSERT_TRUE(knob_->SetSmoothing(0.5f));
  knob_->SetValue(0, kZqNotifyProgramValueChange, false);
  Press(kCentre);
  Move(Above(100));
  // The move changes only the target; the value waits for a tick.
  EXPECT_EQ(knob_->GetValue(), 0);
  EXPECT_EQ(knob_->GetTargetValue(), 100);
  Release(Above(100));
  EXPECT_TRUE(knob_->IsEndPending());
  EXPECT_EQ(Count("!vce"), 0);
  heard_.clear();
  Ticks(10);
  // Each tick covers half of what is left, rounded: 87.5 becomes 88, 98.5 becomes 99 and 99.5
  // becomes 100. Seven ticks arrive and the other three say nothing.
  EXPECT_EQ(Values("!avc"), (std::vector<int32_t>{50, 75, 88, 94, 97, 99, 100}));
  // The end follows the last change, so a listener sees the final value before the gesture closes.
  EXPECT_EQ(Codes().back(), "!vce");
  EXPECT_EQ(Count("!vce"), 1);
}

TEST_F(Knob, AHeavySmoothingWeightStillArrives) {
  // The weight is the part that is kept: at 0.9 a tick covers a tenth of the distance, so the
  // first one goes from 50 to 54.
  ASSERT_TRUE(knob_->SetSmoothing(0.9f));
  Press(kCentre);
  Move(Above(40));
  Release(Above(40));
  // Within 5 of 90, a tenth of the distance rounds to nothing: one unit a
  // tick takes over.
  Ticks(60);
  EXPECT_EQ(knob_->GetValue(), 90);
  EXPECT_EQ(Count("!vce"), 1);
  EXPECT_EQ(Codes().back(), "!vce");
}

TEST_F(Knob, ASecondPressWhileTheEndWaitsContinuesTheGesture) {
  GlideTo90();
  ASSERT_TRUE(knob_->IsEndPending());
  // One tick takes the value halfway from 50 to 90, to 70.
  Ticks(1);
  // Grabbed mid-glide (away from the first press, so no double click), the
  // knob holds where it shows and turns from there.
  const ZqPoint second(130, 130);
  Press(second);
  // Long enough to finish the old glide if its target were still in force. The value stays at 70,
  // so the press has replaced the target.
  Ticks(30);
  EXPECT_EQ(knob_->GetValue(), 70);
  // 10 pixels up from the second press: 70 + 10 = 80.
  Move(ZqPoint(130, 120));
  Release(ZqPoint(130, 120));
  Ticks(30);
  // The second press opens no new bracket. Both drags belong to the gesture that was still waiting
  // for its end.
  EXPECT_EQ(Count("!vcb"), 1);
  EXPECT_EQ(Count("!vce"), 1);
  EXPECT_EQ(Codes().back(), "!vce");
  EXPECT_EQ(knob_->GetValue(), 80);
}

TEST_F(Knob, AProgramChangeDuringSmoothingIsNotPulledBack) {
  GlideTo90();
  Ticks(1);
  EXPECT_EQ(knob_->GetValue(), 70);
  // A value set by program replaces the target too; otherwise the following ticks would pull 20
  // back towards 90.
  knob_->SetValue(20, kZqNotifyProgramValueChange, true);
  Ticks(20);
  EXPECT_EQ(knob_->GetValue(), 20);
  // The interrupted gesture still gets its end, exactly once.
  EXPECT_EQ(Count("!vce"), 1);
}

TEST_F(Knob, LosingTheFocusClosesAWaitingGestureEvenWhenTheValueIsThere) {
  ZqWidget* other = Elsewhere();
  GlideTo90();
  // Puts the value on the target without a tick, so there is no distance left to glide but the end
  // is still outstanding.
  knob_->SetValue(90, kZqNotifyProgramValueChange, false);
  ASSERT_TRUE(knob_->IsEndPending());
  other->SetFocus(true, false);
  EXPECT_FALSE(knob_->IsEndPending());
  EXPECT_EQ(Count("!vce"), 1);
}

TEST_F(Knob, LosingTheFocusMidGlideJumpsToTheTarget) {
  ZqWidget* other = Elsewhere();
  GlideTo90();
  other->SetFocus(true, false);
  EXPECT_EQ(knob_->GetValue(), 90);
  // The jump from 70 or less to 90 comes without an !avc. A listener has to read the value when
  // the end arrives.
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "!vce"}));
  Ticks(10);
  EXPECT_EQ(Count("!avc"), 0);  // no ticks after the focus left
}

// The sign lets one test body check both directions.
struct WheelCase {
  std::string name;
  int32_t sign;
};

class KnobWheel : public Knob, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(KnobWheel, SmallDeltasAccumulateUntilAStepAndTheRestIsDropped) {
  const int32_t s = GetParam().sign;
  // The second number of each pair belongs to the wheel: a delta counts 1/120 of a unit, so a step
  // needs 120. The first pair leaves the drag at one unit per pixel.
  knob_->SetScales(1000, 1);
  knob_->SetDivisors(1000, 120);
  std::vector<int32_t> seen;
  for (int32_t delta : {60, 60, 90, 90}) {
    // Calls the handler directly, because the deltas have to be smaller than the full notches sent
    // through the port.
    knob_->OnMouseWheel(ZqPoint(), s * delta, 0);
    seen.push_back(knob_->GetValue());
  }
  // 60 + 60 make one step; 90 alone does not, and the 30 over from a step
  // would have made the second 90 one.
  EXPECT_EQ(seen, (std::vector<int32_t>{50, 50 + s, 50 + s, 50 + 2 * s}));
  EXPECT_EQ(Codes(), (CodeList{"!avc", "!avc"}));
}

INSTANTIATE_TEST_SUITE_P(Directions, KnobWheel, ::testing::Values(WheelCase{"Up", 1}, WheelCase{"Down", -1}),
                         [](const ::testing::TestParamInfo<WheelCase>& info) { return info.param.name; });

TEST_F(Knob, AWheelNotchThroughThePortIsOneStepWithoutABracket) {
  Notch(kCentre, true);
  Notch(kCentre, true);
  Notch(kCentre, false);
  EXPECT_EQ(Values("!avc"), (std::vector<int32_t>{51, 52, 51}));
  // Wheel steps are complete changes in themselves, so no begin or end surrounds them.
  EXPECT_EQ(Count("!vcb") + Count("!vce"), 0);
}

TEST_F(Knob, ADoubleClickResetsToTheDefault) {
  knob_->SetDoubleClickReset(true, 30);
  knob_->SetValue(70, kZqNotifyProgramValueChange, false);
  heard_.clear();
  Click(kCentre);
  Click(kCentre);
  EXPECT_EQ(knob_->GetValue(), 30);
  // The first click opens and closes an empty bracket. The reset by the second click is a single
  // change without a bracket.
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "!vce", "!avc"}));
  // Without the reset a double click changes nothing.
  knob_->SetDoubleClickReset(false, 10);
  // Separates these clicks from the earlier pair, so that they count as a double click of their
  // own.
  Ticks(60);
  Click(kCentre);
  Click(kCentre);
  EXPECT_EQ(knob_->GetValue(), 30);
}

TEST_F(Knob, TabThenKeysStepSmallAndLarge) {
  auto* before = new ZqPushButtonWidget(9, ZqRect(0, 0, 40, 20));
  Root().AddChild(before, false);
  Root().BringChildToFront(knob_);
  knob_->SetKeySteps(2, 10);
  knob_->SetForegroundColor(ZqColor(255, 255, 255), false);
  before->SetFocus(true, false);
  Tap(kTab);
  ASSERT_TRUE(knob_->HasFocus());
  ZqImage* grid = MakeFrameGrid(8, 8, 48);
  knob_->SetImage(grid, false);
  grid->Release();
  ZqRecordingContext dc(48, 48);
  knob_->Draw(dc, knob_->GetSizeRect());
  EXPECT_EQ(dc.Pixel(0, 20), 0xFFFFFFFFu);  // the focus frame
  // Value 50 of 100 on 64 frames is 0.5 * 63 = 31.5, rounded to frame 32.
  EXPECT_EQ(dc.Pixel(20, 20), FrameColor(32));
  KeyWith(kUp, 0);
  EXPECT_EQ(knob_->GetValue(), 52);
  // Shift picks the large step of 10 instead of 2. PageDown takes the large step without Shift.
  KeyWith(kUp, kShift);
  EXPECT_EQ(knob_->GetValue(), 62);
  KeyWith(kPageDown, 0);
  EXPECT_EQ(knob_->GetValue(), 52);
  KeyWith(kLeft, kShift);
  EXPECT_EQ(knob_->GetValue(), 42);
  EXPECT_EQ(Values("!avc"), (std::vector<int32_t>{52, 62, 52, 42}));
}

// Direct means that the value is itself the frame number; otherwise the range is spread over the
// frames. Zero rows stands for a knob without an image.
struct FrameCase {
  std::string name;
  bool direct;
  int32_t rows, columns;
  int32_t minimum, maximum, value;
  int32_t frame;
};

class KnobFrames : public Knob, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(KnobFrames, FrameForValue) {
  const FrameCase& c = GetParam();
  if (c.rows > 0) {
    ZqImage* grid = MakeFrameGrid(c.rows, c.columns, 4);
    knob_->SetImage(grid, false);
    grid->Release();
  }
  knob_->SetDirectFrames(c.direct);
  knob_->SetRange(c.minimum, c.maximum, false);
  EXPECT_EQ(knob_->FrameForValue(c.value), c.frame);
}

// Spread over 64 frames, 25 gives 15.75 and so frame 16, while 100 gives the last frame, 63.
// Direct values are held to the strip: 7 of 5 frames gives 4 and -3 gives 0. An empty range gives
// 0 without dividing by its length.
INSTANTIATE_TEST_SUITE_P(
    Cases, KnobFrames,
    ::testing::Values(FrameCase{"DirectSevenOfFive", true, 5, 1, 0, 100, 7, 4},
                      FrameCase{"DirectBelowZero", true, 5, 1, -10, 100, -3, 0},
                      FrameCase{"Quarter", false, 8, 8, 0, 100, 25, 16},
                      FrameCase{"Half", false, 8, 8, 0, 100, 50, 32},
                      FrameCase{"Full", false, 8, 8, 0, 100, 100, 63},
                      FrameCase{"NegativeRange", false, 1, 11, -50, 50, 0, 5},
                      FrameCase{"EmptyRange", false, 8, 8, 40, 40, 40, 0},
                      FrameCase{"NoImage", false, 0, 0, 0, 100, 60, 0}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

TEST_F(Knob, WithoutAnImageNothingIsDrawnNotEvenTheFill) {
  knob_->SetFillColor(ZqColor(200, 0, 0), false);
  knob_->SetFocus(true, false);
  knob_->SetForegroundColor(ZqColor(255, 255, 255), false);
  ZqRecordingContext dc(48, 48);
  knob_->Draw(dc, knob_->GetSizeRect());
  // The corner, the middle and the right edge would show the fill or the focus frame if either
  // were drawn without an image.
  for (ZqPoint p : {ZqPoint(0, 0), ZqPoint(24, 24), ZqPoint(47, 20)}) EXPECT_EQ(dc.Pixel(p.x, p.y), 0u);
}

TEST_F(Knob, DisabledItDrawsAtItsOpacityAndTakesNoMouse) {
  knob_->SetFillColor(ZqColor(10, 10, 10), false);
  EXPECT_TRUE(knob_->IsOpaque());
  ZqImage* grid = MakeFrameGrid(8, 8, 48);
  knob_->SetImage(grid, false);
  grid->Release();
  knob_->SetEnabled(false, false);
  // Opacity is held to at most 1, so 7 becomes 1.
  knob_->SetDisabledOpacity(7.0f);
  EXPECT_EQ(knob_->GetDisabledOpacity(), 1.0f);
  knob_->SetDisabledOpacity(0.0f);
  // The fill colour made the knob opaque while it was enabled. Drawn with opacity 0 it no longer
  // covers what lies beneath.
  EXPECT_FALSE(knob_->IsOpaque());
  ZqRecordingContext dc(48, 48);
  knob_->Draw(dc, knob_->GetSizeRect());
  EXPECT_EQ(dc.Pixel(24, 24), 0u);
  Drag(kCentre, {Above(20)});
  EXPECT_EQ(knob_->GetValue(), 50);
  EXPECT_TRUE(heard_.empty());
}

TEST_F(Knob, CursorsAndCloning) {
  ZqCursorId cursor = kZqCursorArrow;
  EXPECT_TRUE(knob_->GetCursorForEvent(kZqMousePress, kZqButtonLeft, ZqPoint(), 0, &cursor));
  EXPECT_EQ(cursor, kZqCursorResizeNS);
  EXPECT_TRUE(knob_->GetCursorForEvent(kZqMouseMove, kZqButtonLeft, ZqPoint(), 0, &cursor));
  EXPECT_EQ(cursor, kZqCursorHand);
  EXPECT_TRUE(knob_->GetCursorForEvent(kZqMouseMove, kZqButtonRight, ZqPoint(), 0, &cursor));
  EXPECT_EQ(cursor, kZqCursorResizeNS);
  // A wheel event gets no cursor from the knob, which the false result tells the caller.
  EXPECT_FALSE(knob_->GetCursorForEvent(kZqMouseWheel, 1, ZqPoint(), 0, &cursor));

  knob_->SetSmoothing(0.3f);
  knob_->SetDoubleClickReset(true, 12);
  knob_->SetDisabledOpacity(0.25f);
  ZqWidget* clone = knob_->Clone(false);
  auto* copy = dynamic_cast<ZqKnobWidget*>(clone);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->IsSmoothing());
  EXPECT_EQ(copy->GetDefaultValue(), 12);
  EXPECT_EQ(copy->GetDisabledOpacity(), 0.25f);
  EXPECT_EQ(copy->GetValue(), 50);
  EXPECT_TRUE(copy->HasFlags(kZqFlagFocusable | kZqFlagTakesWheel));
  // The clone was not added to the root, so the test has to delete it.
  delete clone;
  // A weight of 1 would keep the whole old value and never move. It is refused, and the earlier
  // 0.3 is switched off as well.
  EXPECT_FALSE(knob_->SetSmoothing(1.0f));
  EXPECT_FALSE(knob_->IsSmoothing());
}

}  // namespace
