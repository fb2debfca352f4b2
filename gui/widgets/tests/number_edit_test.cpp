/*
 * Drives a number field with pointer drags, wheel turns, keys and its up-down buttons, and checks
 * the value, layout, cursors and notifications. Every test starts from the value 50 in the range 0
 * to 100 with the notification record empty. Some input goes through the root widget in root
 * coordinates, and some calls the field's handlers directly in the field's own coordinates. The
 * drag tests also follow the screen pointer, since the field moves it back to the press point
 * after each counted move.
 */
#include "gui/widgets/zq_number_text_edit_widget.h"

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/port/zq_window_functions.h"
#include "gui/widgets/tests/value_fixture.h"
#include "gui/widgets/zq_scroll_button.h"
#include "gui/widgets/zq_up_down_widget.h"

namespace {

class NumberEdit : public ValueTest {
 protected:
  void SetUp() override {
    ValueTest::SetUp();
    // The field is 100 x 24 pixels, so the root point (150, 112) is (50, 12) in its own
    // coordinates.
    field_ = new ZqNumberTextEditWidget(21, ZqRect(100, 100, 200, 124), ZqFont("Arial"), 14, ZqColor(0, 0, 0),
                                        ZqColor(255, 255, 255));
    Root().AddChild(field_, false);
    field_->SetRange(0, 100, false);
    field_->SetValue(50, kZqNotifyProgramValueChange, false);
    // Drops whatever the setup itself caused, so that tests can compare complete lists of codes.
    heard_.clear();
  }
  // The pointer as the window system would have it: on the screen where
  // the event says, before the widget hears it.
  void PointerMove(ZqPoint at) {
    ZqSetCursorPos(at);
    Move(at);
  }
  // A positive dy drags upward, since y grows downward. The pointer is recorded twice, after the
  // user's move and after the warp's motion, and both should be the press point.
  void VerticalDrag(int32_t dy, std::vector<ZqPoint>* pointerAfterMoves) {
    const ZqPoint from(150, 112);
    ZqSetCursorPos(from);
    Press(from);
    PointerMove(ZqPoint(150, 112 - dy));
    pointerAfterMoves->push_back(ZqGetCursorPos());
    // The warp's own motion, back at the press point, is not the user's.
    PointerMove(from);
    pointerAfterMoves->push_back(ZqGetCursorPos());
    Release(from);
  }
  ZqNumberTextEditWidget* field_ = nullptr;
};

TEST_F(NumberEdit, ADragUpOrDownStepsByItsPixelsAndKeepsThePointerInPlace) {
  for (int32_t dy : {7, -7}) {
    Ticks(100);  // no double click
    heard_.clear();
    field_->SetValue(50, 0, false);
    std::vector<ZqPoint> pointer;
    VerticalDrag(dy, &pointer);
    // One pixel is one step by default, and the whole move arrives as a single value change
    // between the begin and end codes.
    EXPECT_EQ(field_->GetValue(), 50 + dy);
    std::vector<std::string> codes;
    for (const Heard& h : heard_) codes.push_back(h.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"!vcb", "!avc", "!vce"})) << dy;
    for (ZqPoint p : pointer) EXPECT_EQ(p, ZqPoint(150, 112)) << dy;
  }
  // Left by the second pass, 50 - 7.
  EXPECT_STREQ(field_->GetText(), "43.000000");
}

// No pointer move, no warp, and so no motion of the warp's to skip: the
// next real move counts.
TEST_F(NumberEdit, ADragEventAtThePressPointLeavesTheNextMoveCounted) {
  const ZqPoint at(50, 12);
  field_->OnMouseDown(at, 0, 0);
  field_->OnMouseDrag(true, at, at, 0);
  // Three pixels up from the press point give 53. Had the still event above armed the skip, this
  // move would be swallowed and the value would stay 50.
  field_->OnMouseDrag(true, at, ZqPoint(50, 9), 0);
  field_->OnMouseUp(true, ZqPoint(50, 9), 0, 0);
  EXPECT_EQ(field_->GetValue(), 53);
}

TEST_F(NumberEdit, AWarpWhoseMotionNeverCameCostsTheNextDragNothing) {
  const ZqPoint at(50, 12);
  field_->OnMouseDown(at, 0, 0);
  field_->OnMouseDrag(true, at, ZqPoint(50, 10), 0);
  field_->OnMouseUp(true, ZqPoint(50, 10), 0, 0);
  EXPECT_EQ(field_->GetValue(), 52);
  // The first drag ended without the warp's motion arriving, so a skip is still pending here. The
  // new press has to clear it, or the three pixels below would be lost and the value would stay
  // 52.
  field_->OnMouseDown(at, 0, 0);
  field_->OnMouseDrag(true, at, ZqPoint(50, 9), 0);
  field_->OnMouseUp(true, ZqPoint(50, 9), 0, 0);
  EXPECT_EQ(field_->GetValue(), 55);
}

TEST_F(NumberEdit, TheDragDivisorSlowsTheDrag) {
  // The first divisor and multiplier belong to the drag, the second to the wheel. The wheel's
  // 1000s make a mix-up visible: 7 pixels over 2 is 3 whole steps, while the wheel's pair would
  // give 7.
  field_->SetDivisors(2, 1000);
  field_->SetMultipliers(1, 1000);
  std::vector<ZqPoint> pointer;
  VerticalDrag(7, &pointer);
  EXPECT_EQ(field_->GetValue(), 53);
}

TEST_F(NumberEdit, WheelDeltasTooSmallForAStepAddUp) {
  field_->SetDivisors(1000, 120);
  field_->SetMultipliers(1000, 1);
  // 60 over the divisor 120 is half a step, which is kept rather than dropped. The next 60
  // completes it, and nothing is left over to disturb the full step back.
  Root().HandleMouse(4, 60, ZqPoint(150, 112), 0);
  EXPECT_EQ(field_->GetValue(), 50);
  Root().HandleMouse(4, 60, ZqPoint(150, 112), 0);
  EXPECT_EQ(field_->GetValue(), 51);
  Root().HandleMouse(4, -120, ZqPoint(150, 112), 0);
  EXPECT_EQ(field_->GetValue(), 50);
  EXPECT_EQ(Values("!avc"), (std::vector<int32_t>{51, 50}));
}

TEST_F(NumberEdit, ANotchStepsByOneWithTheDefaults) {
  Notch(ZqPoint(150, 112), true);
  Notch(ZqPoint(150, 112), true);
  Notch(ZqPoint(150, 112), false);
  EXPECT_EQ(Values("!avc"), (std::vector<int32_t>{51, 52, 51}));
}

TEST_F(NumberEdit, AZeroDivisorCountsAsOne) {
  field_->SetDivisors(0, 0);
  field_->SetMultipliers(1, 1);
  // A delta of 3 over a divisor taken as 1 is three steps, and no division by zero takes place.
  Root().HandleMouse(4, 3, ZqPoint(150, 112), 0);
  EXPECT_EQ(field_->GetValue(), 53);
}

TEST_F(NumberEdit, TheWheelDoesNothingWhileTheEditorIsOpen) {
  field_->OnDoubleClick(ZqPoint(10, 10), 0, 0);
  ASSERT_TRUE(field_->IsEditing());
  field_->OnMouseWheel(ZqPoint(10, 10), 120, 0);
  EXPECT_EQ(field_->GetValue(), 50);
  EXPECT_EQ(Count("!avc"), 0);
}

// One key press and the value expected after it, starting from 50 with a small step of 2 and a
// large step of 10.
struct KeyCase {
  const char* name;
  ZqKeyCode key;
  uint8_t modifiers;
  int32_t value;
};

class NumberEditKeys : public NumberEdit, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(NumberEditKeys, StepTheValue) {
  const KeyCase& c = GetParam();
  field_->SetSteps(2, 10);
  field_->OnKeyDown(c.key, c.modifiers, false);
  EXPECT_EQ(field_->GetValue(), c.value);
}

// Shift turns an arrow's small step into the large one, while the page keys take the large step
// without it. The plus case is the equals key with no modifier. A key without a meaning here
// leaves 50.
INSTANTIATE_TEST_SUITE_P(Keys, NumberEditKeys,
                         ::testing::Values(KeyCase{"Up", kZqKeyUp, 0, 52}, KeyCase{"ShiftUp", kZqKeyUp, 1, 60},
                                           KeyCase{"Right", kZqKeyRight, 0, 52}, KeyCase{"Plus", kZqKeyEquals, 0, 52},
                                           KeyCase{"Down", kZqKeyDown, 0, 48},
                                           KeyCase{"ShiftLeft", kZqKeyLeft, 1, 40},
                                           KeyCase{"Minus", kZqKeyMinus, 0, 48},
                                           KeyCase{"PageUp", kZqKeyPageUp, 0, 60},
                                           KeyCase{"PageDown", kZqKeyPageDown, 0, 40},
                                           KeyCase{"Other", kZqKeyA, 0, 50}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(NumberEdit, AValuePastTheMaximumIsHeldAndShownHeld) {
  // 50 + 80 would be 130. The text is checked as well as the value, so a field that clamps only
  // one of them fails.
  field_->SetSteps(1, 80);
  field_->OnKeyDown(kZqKeyPageUp, 0, false);
  EXPECT_EQ(field_->GetValue(), 100);
  EXPECT_STREQ(field_->GetText(), "100.000000");
  field_->SetValue(250, kZqNotifyProgramValueChange, true);
  EXPECT_EQ(field_->GetValue(), 100);
  EXPECT_STREQ(field_->GetText(), "100.000000");
  field_->SetRange(INT32_MIN, INT32_MAX, false);
  field_->SetValue(INT32_MAX, 0, false);
  // With the whole int32_t range allowed, one more step would overflow a 32-bit sum, so the value
  // has to stay at the limit.
  field_->OnKeyDown(kZqKeyUp, 0, false);
  EXPECT_EQ(field_->GetValue(), INT32_MAX);
}

TEST_F(NumberEdit, TheUpDownStepsTheFieldAndOnlyTheFieldsValueIsHeard) {
  field_->SetSteps(5, 10);
  field_->SetButtonWidth(16);
  ASSERT_TRUE(field_->GetUpDown()->IsVisibleInTree(false));
  EXPECT_EQ(field_->GetUpDown()->GetBounds(), ZqRect(84, 0, 100, 24));
  // The buttons cover x 184 to 200 in root coordinates. y = 104 falls in the upper half, which
  // steps up, and y = 120 in the lower, which steps down.
  Click(ZqPoint(192, 104));
  Ticks(1);
  EXPECT_EQ(field_->GetValue(), 55);
  Click(ZqPoint(192, 120));
  Ticks(1);
  EXPECT_EQ(field_->GetValue(), 50);
  // The up-down has its own id, so an inner notification that leaked out would show here.
  for (const Heard& h : heard_) EXPECT_EQ(h.id, 21) << h.code;
  EXPECT_EQ(Values("!avc"), (std::vector<int32_t>{55, 50}));
  EXPECT_EQ(Count("!vcb"), 2);
  EXPECT_EQ(Count("!vce"), 2);
}

TEST_F(NumberEdit, TheTextMakesRoomForTheUpDownOnItsSide) {
  field_->SetButtonWidth(16);
  EXPECT_EQ(field_->GetContentRect(), ZqRect(0, 0, 84, 24));
  // Position 1 puts the buttons on the left, and the text area then starts at their right edge.
  field_->SetButtonPosition(1);
  EXPECT_EQ(field_->GetUpDown()->GetBounds(), ZqRect(0, 0, 16, 24));
  EXPECT_EQ(field_->GetContentRect(), ZqRect(16, 0, 100, 24));
  field_->SetButtonWidth(0);
  EXPECT_FALSE(field_->GetUpDown()->IsVisibleInTree(false));
  EXPECT_EQ(field_->GetContentRect(), ZqRect(0, 0, 100, 24));
}

TEST_F(NumberEdit, InABorderedFieldTheUpDownSitsInsideTheBorder) {
  field_->SetButtonWidth(16);
  field_->SetBorderWidth(2, false);
  field_->SetBorderColor(ZqColor(90, 90, 90), false);
  // The buttons sit one pixel in from each edge although the border width is 2: 100 - 1 - 16 = 83.
  // The text keeps the full two pixels on its other sides and ends where the buttons begin.
  EXPECT_EQ(field_->GetUpDown()->GetBounds(), ZqRect(83, 1, 99, 23));
  EXPECT_EQ(field_->GetContentRect(), ZqRect(2, 2, 83, 22));
  // A default colour counts as no border, so the buttons return to the edge even though the width
  // is still 2.
  field_->SetBorderColor(ZqColor(), false);
  EXPECT_EQ(field_->GetUpDown()->GetBounds(), ZqRect(84, 0, 100, 24));
}

TEST_F(NumberEdit, CursorsFollowTheEventWhileEnabled) {
  ZqCursorId cursor = kZqCursorArrow;
  EXPECT_TRUE(field_->GetCursorForEvent(1, 0, ZqPoint(), 0, &cursor));
  EXPECT_EQ(cursor, kZqCursorResizeNS);
  EXPECT_TRUE(field_->GetCursorForEvent(2, 0, ZqPoint(), 0, &cursor));
  EXPECT_EQ(cursor, kZqCursorHand);
  EXPECT_TRUE(field_->GetCursorForEvent(5, 1, ZqPoint(), 0, &cursor));
  EXPECT_EQ(cursor, kZqCursorResizeNS);
  EXPECT_TRUE(field_->GetCursorForEvent(5, 0, ZqPoint(), 0, &cursor));
  EXPECT_EQ(cursor, kZqCursorHand);
  // The flag takes away the cursor for event 5, and disabling the field does the same for event 1.
  field_->SetFlags(kZqFlagNoHover, true, false);
  EXPECT_FALSE(field_->GetCursorForEvent(5, 0, ZqPoint(), 0, &cursor));
  field_->SetEnabled(false, false);
  EXPECT_FALSE(field_->GetCursorForEvent(1, 0, ZqPoint(), 0, &cursor));
}

TEST_F(NumberEdit, ACloneStepsAndLaysOutAsTheOriginal) {
  field_->SetSteps(3, 30);
  field_->SetButtonWidth(12);
  field_->SetButtonPosition(1);
  std::unique_ptr<ZqWidget> copy(field_->Clone(true));
  auto* number = dynamic_cast<ZqNumberTextEditWidget*>(copy.get());
  ASSERT_TRUE(number);
  // Exactly one child means the clone did not end up with a second up-down beside its own.
  EXPECT_EQ(number->GetChildCount(), 1);
  EXPECT_EQ(number->GetUpDown()->GetId(), ZqNumberTextEditWidget::kUpDownId);
  EXPECT_EQ(number->GetUpDown()->GetBounds(), ZqRect(0, 0, 12, 24));
  EXPECT_EQ(number->GetValue(), 50);
  // Shows that the large step was copied too: 50 + 30 = 80.
  number->OnKeyDown(kZqKeyPageUp, 0, false);
  EXPECT_EQ(number->GetValue(), 80);
}

}  // namespace
