/*
 * Drives the learn view with posted events and simulated clicks, then checks the slots, the
 * assignments recorded by the bridge and the events sent out. The usual path is event 35 to enter
 * learn mode, a click to arm a slot and event 36 to deliver a controller. Results come back as
 * event 37 for a change of the armed slot, 38 after an assignment and 26 for a failure.
 */
#include <vector>

#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "ui/views/learn/tests/learn_fixture.h"

namespace {

// One controller value to send, with the label and the assigned state expected from the slot
// afterwards.
struct AssignCase {
  int32_t controller;
  const char* text;
  bool assigned;
};

class LearnAssign : public LearnView, public ::testing::WithParamInterface<AssignCase> {};

TEST_P(LearnAssign, TheArmedSlotTakesTheController) {
  const AssignCase c = GetParam();
  const uint32_t id = Learnable(0);
  // Starting from 5 means that the case with 255 shows an existing assignment going away, not a
  // slot that was empty all along.
  rig.Bridge().SetMidiAssign(static_cast<int32_t>(id), 5);
  LearnMode(true);
  ClickWidget(Slot(0));
  ASSERT_EQ(learn->GetArmed(), Slot(0));
  rig.Post(36, QvVariant(static_cast<uint8_t>(c.controller)));
  rig.Step();
  EXPECT_STREQ(Slot(0)->Label().GetText(), c.text);
  EXPECT_EQ(Slot(0)->HasAssignment(), c.assigned);
  EXPECT_EQ(Slot(0)->GetValue(), 0);
  EXPECT_EQ(learn->GetArmed(), nullptr);
  // Has to be an assertion, because calling back() on an empty container is undefined.
  ASSERT_FALSE(rig.Bridge().MidiAssignSets().empty());
  EXPECT_EQ(rig.Bridge().MidiAssignSets().back(),
            std::make_pair(static_cast<int32_t>(id), static_cast<uint8_t>(c.controller)));
  const auto prompts = rig.EventsOf(38);
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].payload.ToUInt32(), id);
}

// 0 and 127 are the ends of the MIDI controller range, and 0 also shows that a zero is not
// mistaken for no controller. 255 is the value that clears.
INSTANTIATE_TEST_SUITE_P(Controllers, LearnAssign,
                         ::testing::Values(AssignCase{0, "CC 0", true}, AssignCase{127, "CC 127", true},
                                           AssignCase{255, "", false}));

TEST_F(LearnView, ClickingTheArmedSlotAgainDisarmsIt) {
  LearnMode(true);
  ClickWidget(Slot(0));
  ClickWidget(Slot(0));
  EXPECT_EQ(learn->GetArmed(), nullptr);
  EXPECT_EQ(Slot(0)->GetValue(), 0);
  const auto armed = rig.EventsOf(37);
  // One event per click: the first names the parameter, the second says that none is armed.
  ASSERT_EQ(armed.size(), 2u);
  EXPECT_EQ(armed[0].payload.ToUInt32(), Learnable(0));
  EXPECT_EQ(armed[1].payload.ToUInt32(), 0xFFFFFFFFu);
}

TEST_F(LearnView, ArmingASecondSlotDisarmsTheFirst) {
  LearnMode(true);
  ClickWidget(Slot(0));
  ClickWidget(Slot(1));
  EXPECT_EQ(learn->GetArmed(), Slot(1));
  EXPECT_EQ(Slot(0)->GetValue(), 0);
  EXPECT_EQ(Slot(1)->GetValue(), 1);
  const auto armed = rig.EventsOf(37);
  // Two clicks give two events, not three, because moving from one slot to the other is announced
  // once, with the new id.
  ASSERT_EQ(armed.size(), 2u);
  EXPECT_EQ(armed[1].payload.ToUInt32(), Learnable(1));
}

TEST_F(LearnView, ARowWhoseSlotIsMissingBindsNothingAndItsControlStillWorks) {
  // The rows are changed in a copy, which leaves the variant's table as it is for the other tests.
  std::vector<K47ControlRow> rows(entry.rows, entry.rows + entry.rowCount);
  uint32_t moved = 0;
  for (K47ControlRow& row : rows) {
    if (row.paramId == Learnable(0)) {
      row.learnSlotId = ZqFourCC("ML25");  // no such slot in a pedal panel
      moved = row.paramId;
    }
  }
  // Guards against a loop that matched no row, which would make the checks below meaningless.
  ASSERT_NE(moved, 0u);
  const uint32_t before = learn->GetLearnWidgetCount();
  params->BindControls(rows.data(), static_cast<uint32_t>(rows.size()));
  // Binding starts again from an empty table, so with 5 slots before, 4 remain and the moved
  // parameter has no leftover entry.
  EXPECT_EQ(learn->GetLearnWidgetCount(), before - 1);
  EXPECT_EQ(learn->GetLearnWidget(moved), nullptr);
  EXPECT_NE(params->GetBoundControl(moved), nullptr);
}

TEST_F(LearnView, LearnModeOffClosesEveryLayerAndResetsTheSwitch) {
  auto* toggle = rig.Find<K47MidiLearnToggle>("mlrn");
  ASSERT_NE(toggle, nullptr);
  // LearnMode skips the switch, so its value is set by hand; otherwise the 0 expected at the end
  // would prove nothing.
  toggle->SetValue(1, kZqNotifyProgramValueChange, false);
  LearnMode(true);
  ASSERT_EQ(rig.Root()->Layers().size(), 1u);
  EXPECT_FALSE(toggle->IsVisibleInTree(false));
  // A popup opened over the learn layer.
  rig.Root()->OpenModalLayer(0, 255, ZqColor(0, 0, 0, 0));
  ASSERT_EQ(rig.Root()->Layers().size(), 2u);
  LearnMode(false);
  rig.Step();
  EXPECT_TRUE(rig.Root()->Layers().empty());
  EXPECT_TRUE(toggle->IsVisibleInTree(false));
  EXPECT_EQ(toggle->GetValue(), 0);
}

TEST_F(LearnView, ARefusedAssignmentIsReportedAndTheSlotStaysArmed) {
  LearnMode(true);
  ClickWidget(Slot(0));
  // A busy bridge refuses the assignment, and the negative result must travel through to the
  // status event.
  rig.Bridge().SetBusy(true);
  rig.Post(36, QvVariant(static_cast<uint8_t>(7)));
  rig.Step();
  rig.Bridge().SetBusy(false);
  const auto status = rig.EventsOf(26);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_STREQ(status[0].payload.MemberConst("text").GetString().CStr(), "Failed to assign MIDI.");
  EXPECT_LT(status[0].payload.MemberConst("error").ToInt32(), 0);
  // AssignArmed returns before disarming when the editor refuses, so slot and pointer both still
  // say armed.
  EXPECT_EQ(learn->GetArmed(), Slot(0));
  EXPECT_EQ(Slot(0)->GetValue(), 1);
  EXPECT_STREQ(Slot(0)->Label().GetText(), "");
}

TEST_F(LearnView, TheClearButtonClearsTheAssignment) {
  const uint32_t id = Learnable(0);
  rig.Bridge().SetMidiAssign(static_cast<int32_t>(id), 21);
  LearnMode(true);
  ASSERT_STREQ(Slot(0)->Label().GetText(), "CC 21");
  rig.MoveTo(K47ViewRig::CentreOf(Slot(0)));
  ZqWidget* clear = Slot(0)->GetClearButton();
  ASSERT_TRUE(clear->IsVisibleInTree(true));
  ClickWidget(clear);
  ASSERT_FALSE(rig.Bridge().MidiAssignSets().empty());
  EXPECT_EQ(rig.Bridge().MidiAssignSets().back(),
            std::make_pair(static_cast<int32_t>(id), static_cast<uint8_t>(255)));
  EXPECT_STREQ(Slot(0)->Label().GetText(), "");
  EXPECT_FALSE(Slot(0)->HasAssignment());
  // The pointer is still where the button was: the handler hides it outright and doesn't wait for
  // the pointer to leave.
  EXPECT_FALSE(clear->IsVisibleInTree(false));
}

TEST_F(LearnView, ShowingThePanelReadsEveryAssignmentAndDisarmsAll) {
  for (uint32_t n = 0; n < learn->GetLearnWidgetCount(); ++n) {
    // Each slot gets its own number, CC 10, CC 11 and so on, so a mix-up between slots would show.
    rig.Bridge().SetMidiAssign(static_cast<int32_t>(Learnable(n)), static_cast<uint8_t>(10 + n));
  }
  // Gives a slot the armed look without arming it, to see that opening the panel resets the values
  // too.
  Slot(1)->SetValue(1, kZqNotifyProgramValueChange, false);
  LearnMode(true);
  for (uint32_t n = 0; n < learn->GetLearnWidgetCount(); ++n) {
    EXPECT_EQ(std::string(Slot(n)->Label().GetText()), "CC " + std::to_string(10 + n)) << n;
    EXPECT_EQ(Slot(n)->GetValue(), 0) << n;
  }
  EXPECT_EQ(learn->GetArmed(), nullptr);
  EXPECT_TRUE(learn->GetWidget()->IsVisibleInTree(true));
}

TEST_F(LearnView, TheLayersCopyOfTheSwitchEndsLearnMode) {
  rig.Find("mlrn")->SetValue(1, kZqNotifyProgramValueChange, false);
  LearnMode(true);
  K47MidiLearnToggle* copy = learn->GetLayerToggle();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetDirectParent(), rig.Root()->GetTopLayer());
  EXPECT_EQ(copy->GetValue(), 1);
  // Drops the event 35 that opened learn mode, leaving just the one from the click to count.
  rig.ClearEvents();
  ClickWidget(copy);
  const auto mode = rig.EventsOf(35);
  // The copy took over the value 1, so the click turns it to 0 and posts false, which then closes
  // the layer it sits on.
  ASSERT_EQ(mode.size(), 1u);
  EXPECT_FALSE(mode[0].payload.ToBool());
  EXPECT_TRUE(rig.Root()->Layers().empty());
}

}  // namespace
