/*
 * Checks a slot that shows a MIDI controller as text, arms and disarms by clicks, and offers a
 * clear button while hovered. Text and construction are tested on a bare slot, clicks and hover
 * through a headless window, and colours by painting the slot alone. In the window tests the
 * skin-built event must come before any assignment, because it empties the label. ShowAssignment
 * also drops the pressed and hover looks, so a test that needs the hover has to move the mouse in
 * afterwards.
 */
#include <string>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/tests/port_fixture.h"
#include "gui/widgets/zq_button_codes.h"
#include "ui/widgets/k47_midi_assignment_text.h"
#include "ui/widgets/k47_midi_learn_widget.h"
#include "ui/widgets/tests/draw_fixture.h"

namespace {

constexpr int32_t kSlotId = static_cast<int32_t>(ZqFourCC("ML03"));

struct AssignmentCase {
  const char* name;
  int32_t controller;
  const char* text;
  bool assigned;
};

// Only 0 to 127 are controllers. 0x100 is here because cutting it to a byte would give 0 and
// wrongly show "CC 0".
const AssignmentCase kAssignments[] = {
    {"First", 0, "CC 0", true},  {"Middle", 64, "CC 64", true}, {"Last", 127, "CC 127", true},
    {"None", 255, "", false},    {"Bit7", 128, "", false},      {"Negative", -1, "", false},
    {"Wider", 0x100, "", false},
};

class MidiAssignmentTest : public ::testing::TestWithParam<AssignmentCase> {};

TEST_P(MidiAssignmentTest, TheSlotShowsTheControllerOrNothing) {
  const AssignmentCase& c = GetParam();
  EXPECT_EQ(K47MidiAssignmentText(c.controller), c.text);
  K47MidiLearnWidget slot(kSlotId);
  // An assignment is shown first, so that an empty text afterwards means the old one was really
  // removed.
  slot.ShowAssignment(42, false);
  slot.ShowAssignment(c.controller, false);
  EXPECT_EQ(slot.HasAssignment(), c.assigned);
  ASSERT_NE(slot.Label().GetText(), nullptr);
  EXPECT_STREQ(slot.Label().GetText(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Controllers, MidiAssignmentTest, ::testing::ValuesIn(kAssignments),
                         [](const ::testing::TestParamInfo<AssignmentCase>& info) {
                           return info.param.name;
                         });

TEST(MidiLearnWidget, TheTextIsCutToTheLabelsLength) {
  K47MidiLearnWidget slot(kSlotId);
  slot.Label().SetMaxLength(5);
  slot.ShowAssignment(127, false);
  // "CC 127" has six characters and loses its last, which leaves the text of another controller.
  // The label is therefore no source for the number, and HasAssignment stays true whatever the cut
  // leaves.
  EXPECT_STREQ(slot.Label().GetText(), "CC 12");
  EXPECT_TRUE(slot.HasAssignment());
}

TEST(MidiLearnWidget, BuiltFromItsIdAloneWithAHiddenClearButton) {
  K47MidiLearnWidget slot(kSlotId);
  EXPECT_STREQ(slot.Label().GetText(), "");
  EXPECT_FALSE(slot.IsOn());
  ZqPushButtonWidget* clear = slot.GetClearButton();
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->GetParent(), &slot);
  EXPECT_EQ(clear->GetId(), static_cast<int32_t>(ZqFourCC("cler")));
  EXPECT_EQ(clear->GetBounds(), ZqRect(0, 0, 20, 20));
  EXPECT_FALSE(clear->IsVisibleInTree(false));
  EXPECT_STREQ(clear->Label().GetText(), "X");
  // Comparing with a std::string compares the characters and not two pointers.
  EXPECT_EQ(clear->Label().GetFont().faceName, std::string("Helvetica"));
  EXPECT_EQ(clear->GetFillColor(), ZqColor(0, 0, 0, 255));
  EXPECT_TRUE(clear->HasFlags(kZqFlagNoHover | kZqFlagDoubleClickAsPress));
  EXPECT_FLOAT_EQ(clear->GetDisabledOpacity(), 0.5f);
}

TEST(MidiLearnWidget, TheBuiltSkinEmptiesTheLabelAndDoubleClicksCountAsPresses) {
  K47MidiLearnWidget slot(kSlotId);
  slot.Label().SetText("Gain", false);
  auto* inner = new ZqPanelWidget(9);
  slot.AddChild(inner, false);
  // The flag is switched off on the slot first, so finding it on afterwards shows that the event
  // sets it, on the slot as well as on the children.
  slot.SetFlags(kZqFlagDoubleClickAsPress, false, true);
  slot.BroadcastWindowEvent(kZqWindowEventSkinBuilt);
  EXPECT_STREQ(slot.Label().GetText(), "");
  EXPECT_TRUE(slot.HasFlags(kZqFlagDoubleClickAsPress));
  EXPECT_TRUE(slot.GetClearButton()->HasFlags(kZqFlagDoubleClickAsPress));
  EXPECT_TRUE(inner->HasFlags(kZqFlagDoubleClickAsPress));
}

// The slot in a window: what it sends, and its clear button under the
// mouse.
class MidiLearnWidgetPort : public PortTest {
 protected:
  // The tests compare whole lists of codes, so a code added here can put further entries into
  // lists they expect to match exactly.
  MidiLearnWidgetPort()
      : PortTest({kZqNotifyUserValueChange, kZqNotifyProgramValueChange, kZqNotifyButtonPressed,
                  kK47NotifyClearAssignment}) {}
  void SetUp() override {
    PortTest::SetUp();
    slot_ = new K47MidiLearnWidget(kSlotId);
    slot_->SetBounds(ZqRect(100, 100, 160, 140), false);
    slot_->ApplyLearnStyle();
    Root().AddChild(slot_, false);
    // Sent during set-up because it empties the label; sent later, it would wipe an assignment a
    // test has already shown.
    slot_->BroadcastWindowEvent(kZqWindowEventSkinBuilt);
  }
  bool ClearShown() const { return slot_->GetClearButton()->IsVisibleInTree(true); }

  K47MidiLearnWidget* slot_ = nullptr;
};

TEST_F(MidiLearnWidgetPort, AClickArmsAndASecondDisarms) {
  // The point lies in the slot but outside the clear button, which covers 100 to 120 both ways in
  // window coordinates.
  Click({140, 125});
  EXPECT_TRUE(slot_->IsOn());
  Click({140, 125});
  EXPECT_FALSE(slot_->IsOn());
  EXPECT_EQ(Codes(), (CodeList{"!avc", "!avc"}));
  EXPECT_EQ(heard_[0].id, kSlotId);
  EXPECT_EQ(heard_[0].value, 1);
  EXPECT_EQ(heard_[1].value, 0);
}

TEST_F(MidiLearnWidgetPort, TheClearButtonShowsOnlyWhileHoveredWithAnAssignment) {
  Move({140, 125});
  EXPECT_FALSE(ClearShown());
  // The pointer leaves before the assignment is shown, so that the next move is a fresh entry with
  // something to clear.
  Move({300, 250});
  slot_->ShowAssignment(7, true);
  Move({140, 125});
  EXPECT_TRUE(ClearShown());
  EXPECT_TRUE(slot_->IsHovered());
  // Over the button the slot keeps its hover, so the button stays.
  Move({110, 110});
  EXPECT_TRUE(ClearShown());
  EXPECT_TRUE(slot_->IsHovered());
  Move({300, 250});
  EXPECT_FALSE(ClearShown());
  EXPECT_FALSE(slot_->IsHovered());
}

TEST_F(MidiLearnWidgetPort, LeavingEndsAPressAndTheHoverLook) {
  // The handlers are called directly, so the pressed state can be set by hand between entering and
  // leaving without a real button press.
  slot_->OnMouseEnter({5, 5}, 0);
  slot_->SetPressed(true);
  slot_->OnMouseLeave({-1, -1}, 0);
  EXPECT_FALSE(slot_->IsPressed());
  EXPECT_FALSE(slot_->IsHovered());
}

TEST_F(MidiLearnWidgetPort, TheClearButtonsPressComesFromTheSlotAsCler) {
  slot_->ShowAssignment(7, true);
  Move({140, 125});
  ASSERT_TRUE(ClearShown());
  Click({110, 110});
  // The slot's notification arrives before the button's own. "cler" is both the code the slot
  // sends and the id of the button, so the two are told apart by looking at code and id together.
  EXPECT_EQ(Codes(), (CodeList{"cler", "!bp_"}));
  EXPECT_EQ(heard_[0].id, kSlotId);
  EXPECT_EQ(heard_[1].id, static_cast<int32_t>(ZqFourCC("cler")));
  // The slot itself was not clicked.
  EXPECT_FALSE(slot_->IsOn());
}

// White pixels of the label inside the slot, as the window shows it.
int32_t WhiteInk(const ZqWindowPortHeadless& port) {
  int32_t count = 0;
  // The area leaves out the slot's outermost pixels and everything left of 121. Neither the frame
  // nor the X of the clear button, which ends at 120, can be counted as label ink.
  for (int32_t y = 101; y < 139; ++y) {
    for (int32_t x = 121; x < 159; ++x) {
      const uint32_t p = port.Shown().PixelAt(x, y);
      // All three colour channels must be bright, which keeps tinted or dim pixels out of the
      // count.
      count += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200 ? 1 : 0;
    }
  }
  return count;
}

TEST_F(MidiLearnWidgetPort, TheWindowShowsTheAssignmentAndNothingOnceCleared) {
  Step();
  EXPECT_EQ(WhiteInk(*port_), 0);
  slot_->ShowAssignment(7, false);
  Step();
  // A low threshold and not an exact number, because the count depends on the font and its
  // smoothing.
  EXPECT_GT(WhiteInk(*port_), 10);
  slot_->ShowAssignment(255, false);
  Step();
  EXPECT_EQ(WhiteInk(*port_), 0);
}

TEST_F(MidiLearnWidgetPort, ShowingAnAssignmentDropsThePressedAndHoverLooks) {
  Move({140, 125});
  slot_->SetPressed(true);
  // Makes sure there is a look to drop; otherwise the two checks below would hold without
  // ShowAssignment doing anything.
  ASSERT_TRUE(slot_->IsHovered() || slot_->IsPressed());
  slot_->ShowAssignment(3, false);
  EXPECT_FALSE(slot_->IsPressed());
  EXPECT_FALSE(slot_->IsHovered());
}

// The learn look, drawn: the slot's own veil and frame, the red tint under
// the mouse, and a white frame round the armed slot.
class MidiLearnLook : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    slot_.SetBounds(ZqRect(0, 0, 60, 40), false);
    slot_.ApplyLearnStyle();
  }
  K47MidiLearnWidget slot_{kSlotId};
};

TEST_F(MidiLearnLook, PlainHoveredAndArmed) {
  Paint(slot_);
  // The first probe lies inside the slot, the second on the leftmost column, which belongs to the
  // frame. The veil's alpha of 0x80 shows that it is meant to let what lies beneath shine through.
  ExpectNear(At(30, 5), {0x2E, 0x26, 0x24, 0x80});
  ExpectNear(At(0, 20), {0x68, 0x56, 0x4E, 0xFF});

  slot_.SetHover(true);
  Paint(slot_);
  ExpectNear(At(30, 5), {0xFF, 0x26, 0x00, 0x80});
  ExpectNear(At(0, 20), {0xAC, 0xF8, 0xEE, 0xFF});

  // The hover ends before the slot is armed, so the white frame comes from the armed state alone
  // while the veil is back to its plain colour.
  slot_.SetHover(false);
  slot_.SetValue(1, ZqFourCC("!pvc"), false);
  Paint(slot_);
  ExpectNear(At(30, 5), {0x2E, 0x26, 0x24, 0x80});
  ExpectNear(At(0, 20), {0xFF, 0xFF, 0xFF, 0xFF});
  EXPECT_EQ(slot_.Label().GetColor(), ZqColor(0xFF, 0xFF, 0xFF, 0xFF));
}

}  // namespace
