// A/B, copy, undo and redo, the preset name, tooltips, the drawer and MIDI
// activity.
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "ui/views/main/tests/main_view_fixture.h"
#include "ui/widgets/k47_popup_panel_widget.h"
#include "ui/widgets/k47_midi_learn_toggle.h"

namespace {

// Drives a built main view with clicks, posted events and elapsed time, then checks which
// parameters it set, which events it sent and what its widgets show. Values planted on the bridge
// are the engine state that the view reads, and a refused id makes its set fail. Build has to
// succeed before any widget is looked up, and a value that the first display must show is planted
// before it. Step is run where a posted event must arrive before it is checked, while Tick lets
// timers run for the given milliseconds.
TEST_F(MainView, PressingBSelectsBufferBAndReleasesA) {
  ASSERT_TRUE(Build());
  rig.Click("abbb");
  ASSERT_EQ(SetsOf(0x1F001).size(), 1u);
  EXPECT_EQ(SetsOf(0x1F001)[0].value.value.i, 1);
  EXPECT_EQ(rig.Find("abab")->GetValue(), 0);
  EXPECT_EQ(rig.Find("abbb")->GetValue(), 1);
}

// The two toggles act as a pair: a press on the lit one moves to the other buffer and never leaves
// both off. With A on, pressing A therefore sends 1.
TEST_F(MainView, PressingAWhileAIsOnSelectsB) {
  ASSERT_TRUE(Build());
  ASSERT_EQ(rig.Find("abab")->GetValue(), 1);
  rig.Click("abab");
  ASSERT_EQ(SetsOf(0x1F001).size(), 1u);
  EXPECT_EQ(SetsOf(0x1F001)[0].value.value.i, 1);
  EXPECT_EQ(rig.Find("abab")->GetValue(), 0);
  EXPECT_EQ(rig.Find("abbb")->GetValue(), 1);
}

// The press has already acted on the toggle when the set is refused, so both toggles must return
// to buffer A, the one still in use, and one status message must say why.
TEST_F(MainView, ARefusedBufferSwitchResetsTheToggle) {
  ASSERT_TRUE(Build());
  rig.Bridge().Refuse(0x1F001);
  rig.Click("abbb");
  EXPECT_EQ(rig.Find("abbb")->GetValue(), 0);
  EXPECT_EQ(rig.Find("abab")->GetValue(), 1);
  const auto status = rig.EventsOf(26);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_STREQ(status[0].payload.MemberConst("text").GetString().CStr(), "Failed to load A/B preset buffer.");
}

// Buffer 0 is the source, so the set carries 0 while B, the destination, blinks. B turns white at
// once, before any tick; the first tick dims it, the second makes it white again and the fifth
// restores its own colour and stops the timer.
TEST_F(MainView, CopyWritesTheCurrentBufferAndBlinksTheOtherFiveTimes) {
  ASSERT_TRUE(Build());
  ZqWidget* b = rig.Find("abbb");
  const ZqColor before = b->GetFillColor();
  rig.Click("absb");
  ASSERT_EQ(SetsOf(0x20001).size(), 1u);
  EXPECT_EQ(SetsOf(0x20001)[0].value.value.i, 0);
  EXPECT_EQ(b->GetFillColor(), ZqColor(255, 255, 255));
  std::vector<ZqColor> seen;
  YqBasicTimer2* blink = view->GetBlinkTimer();
  ASSERT_TRUE(blink->IsRunning());
  EXPECT_EQ(blink->Interval(), 150u);
  for (int i = 0; i < 5; ++i) {
    const uint32_t fired = blink->FireCount();
    // Moves in steps of 10 ms until the timer fires once more. The limit of 30 steps is 300 ms,
    // twice the interval, so the loop ends even if the timer has stopped.
    for (int step = 0; step < 30 && blink->FireCount() == fired; ++step) rig.Tick(10);
    seen.push_back(b->GetFillColor());
  }
  EXPECT_EQ(seen[0], ZqColor(208, 208, 208, 146));
  EXPECT_EQ(seen[1], ZqColor(255, 255, 255));
  EXPECT_EQ(seen[4], before) << "restored after the fifth tick";
  EXPECT_FALSE(view->GetBlinkTimer()->IsRunning());
}

// The second copy starts while B shows a blink colour. If the view took that colour as the one to
// restore, B would stay wrong after the blink.
TEST_F(MainView, ACopyDuringABlinkStillEndsOnTheToggleColour) {
  ASSERT_TRUE(Build());
  ZqWidget* b = rig.Find("abbb");
  const ZqColor before = b->GetFillColor();
  rig.Click("absb");
  rig.Tick(200);
  ASSERT_NE(b->GetFillColor(), before);
  rig.Click("absb");
  // A full blink is five ticks of 150 ms, or 750 ms, so this leaves ample time for the restarted
  // one to end.
  rig.Tick(1500);
  EXPECT_FALSE(view->GetBlinkTimer()->IsRunning());
  EXPECT_EQ(b->GetFillColor(), before);
}

TEST_F(MainView, CopyFromBBlinksA) {
  ASSERT_TRUE(Build());
  // The buffer changes after the view is built, so the copy must use the engine's current buffer
  // and not the one shown at the start.
  rig.Bridge().SetValue(0x1F001, K47Int(1));
  rig.Click("absb");
  EXPECT_EQ(SetsOf(0x20001)[0].value.value.i, 1);
  EXPECT_EQ(rig.Find("abab")->GetFillColor(), ZqColor(255, 255, 255));
}

// A target of -1 means there is no step to undo. That is no failure, so neither a command nor a
// selection nor a status message may go out.
TEST_F(MainView, UndoWithNothingToUndoSendsAndPostsNothing) {
  ASSERT_TRUE(Build());
  rig.Bridge().SetValue(0x20002, K47Int(-1));
  rig.Post(43);
  EXPECT_TRUE(SetsOf(0x20004).empty());
  EXPECT_TRUE(rig.EventsOf(31).empty());
  EXPECT_TRUE(rig.EventsOf(26).empty());
}

// One direction of the history: the event that asks for it, the parameter holding the id it would
// change, the parameter that carries it out and the message when that is refused.
struct UndoCase {
  uint32_t event;
  uint32_t target;
  uint32_t command;
  const char* refusal;
};

class UndoRedo : public MainView, public ::testing::WithParamInterface<UndoCase> {};

// The target is planted as 0x1101, and the same id must come back in the selection event. That
// event is what lets the rest of the window refresh the parameter that changed.
TEST_P(UndoRedo, TheCommandGoesOutAndTheChangedIdIsAnnounced) {
  ASSERT_TRUE(Build());
  rig.Bridge().SetValue(static_cast<int32_t>(GetParam().target), K47Int(0x1101));
  rig.Post(GetParam().event);
  const auto sets = SetsOf(GetParam().command);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].value.type, 1);
  EXPECT_EQ(sets[0].value.value.b, 1);
  // The command is recorded as soon as the event is handled, but the selection is posted, so it is
  // checked after a step.
  rig.Step();
  const auto selected = rig.EventsOf(31);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].payload.ToUInt32(), 0x1101u);
}

// The target is valid here and only the command is refused, so the view must report the failure
// and must not announce a change that did not happen.
TEST_P(UndoRedo, ARefusalIsReported) {
  ASSERT_TRUE(Build());
  rig.Bridge().SetValue(static_cast<int32_t>(GetParam().target), K47Int(0x1101));
  rig.Bridge().Refuse(static_cast<int32_t>(GetParam().command));
  rig.Post(GetParam().event);
  rig.Step();
  EXPECT_TRUE(rig.EventsOf(31).empty());
  const auto status = rig.EventsOf(26);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_STREQ(status[0].payload.MemberConst("text").GetString().CStr(), GetParam().refusal);
}

// Runs both tests above for undo and for redo, so a mix-up of the two targets or commands shows in
// one of them.
INSTANTIATE_TEST_SUITE_P(Both, UndoRedo,
                         ::testing::Values(UndoCase{43, 0x20002, 0x20004, "Undo parameter change failed."},
                                           UndoCase{44, 0x20003, 0x20005, "Redo parameter change failed."}));

// Both targets are planted before Build, because the buttons are expected to be right from the
// first display. The id 0x1101 enables undo and -1 disables redo.
TEST_F(MainView, UndoAndRedoButtonsFollowTheirTargets) {
  rig.Bridge().SetValue(0x20002, K47Int(0x1101));
  rig.Bridge().SetValue(0x20003, K47Int(-1));
  ASSERT_TRUE(Build());
  EXPECT_TRUE(rig.Find("UNDO")->IsEnabledInTree(false));
  EXPECT_FALSE(rig.Find("REDO")->IsEnabledInTree(false));
  rig.Click("UNDO");
  rig.Step();
  EXPECT_EQ(rig.EventsOf(43).size(), 1u);
}

TEST_F(MainView, TheNameShowsModifiedInItalicWithAStarAndStorePresetsInGold) {
  rig.Bridge().SetPresetInfo(Info("Crunch", "/p/Crunch.vorn", 2, false));
  rig.Bridge().SetValue(0x20009, K47Bool(false));
  ASSERT_TRUE(Build());
  auto* name = rig.Find<ZqTextWidget>("psnm");
  EXPECT_STREQ(name->GetText(), "Crunch");
  EXPECT_FALSE(name->TextItem().GetFont().IsItalic());
  EXPECT_EQ(name->TextItem().GetColor(), ZqColor(230, 247, 255));

  rig.Bridge().SetValue(0x20009, K47Bool(true));
  // No event is sent: the view has to notice the changed flag by itself within 120 ms.
  rig.Tick(120);
  EXPECT_STREQ(name->GetText(), "Crunch*");
  EXPECT_TRUE(name->TextItem().GetFont().IsItalic());

  // Changes the name, the store flag and the modified flag together, so the star and the italic
  // must go while the gold colour comes.
  rig.Bridge().SetPresetInfo(Info("Shop", "/p/Shop.iwv", 2, true));
  rig.Bridge().SetValue(0x20009, K47Bool(false));
  rig.Tick(120);
  EXPECT_STREQ(name->GetText(), "Shop");
  EXPECT_EQ(name->TextItem().GetColor(), ZqColor(184, 162, 97));
  EXPECT_FALSE(name->TextItem().GetFont().IsItalic());
}

// The button's own id is replaced by one that is no readable name. The tip must then name button 2
// as the code 0000 plus 2, with the selector as its parent.
TEST_F(MainView, HoverOverAnUnnamedSelectorButtonNamesItByIndex) {
  ASSERT_TRUE(Build());
  ZqWidget* button = PageButton(2);
  button->SetId(static_cast<int32_t>(0xFFFF0002u));
  view->HandleWidgetMessage(kZqNotifyMouseEnter, button, nullptr, nullptr);
  rig.Step();
  const auto tips = rig.EventsOf(29);
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].payload.MemberConst("widgetID").ToUInt32(), ZqFourCC("0000") + 2);
  EXPECT_EQ(tips[0].payload.MemberConst("parentID").ToUInt32(), ZqFourCC("nvrd"));
}

// The knob sits in a panel of id 1, which sits in the bar. An id of 1 names nothing useful, so the
// parent in the tip must be taken one level further up.
TEST_F(MainView, HoverInAPanelOfIdOneNamesThePanelsParent) {
  ASSERT_TRUE(Build());
  auto* inner = new ZqPanelWidget(1, ZqRect(0, 0, 10, 10), ZqColor());
  ZqWidget* bar = rig.Find("mbar");
  bar->AddChild(inner, false);
  auto* knob = new ZqPanelWidget(static_cast<int32_t>(ZqFourCC("knbx")), ZqRect(0, 0, 5, 5), ZqColor());
  inner->AddChild(knob, false);
  view->HandleWidgetMessage(kZqNotifyMouseEnter, knob, nullptr, nullptr);
  rig.Step();
  const auto tips = rig.EventsOf(29);
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].payload.MemberConst("widgetID").ToUInt32(), ZqFourCC("knbx"));
  EXPECT_EQ(tips[0].payload.MemberConst("parentID").ToUInt32(), ZqFourCC("mbar"));
}

TEST_F(MainView, TheDrawerMovesTheRootBottomByTheToolHeightAndIsStored) {
  ASSERT_TRUE(Build());
  ZqWidget* window = rig.Root();
  // The window with the drawer closed, as the app opens it.
  window->SetBounds(ZqRect(0, 0, 1200, 600), false);
  const int32_t bottom = window->GetBounds().bottom;
  const int32_t tool = rig.Find("tool")->GetBounds().Height();
  ASSERT_GT(tool, 0);
  // The drawer resizes the root of the view's own widget, so the bounds checked below must belong
  // to that same root.
  EXPECT_EQ(view->GetWidget()->GetRoot(), rig.Root());
  rig.Post(7, QvVariant(int32_t{0}));
  EXPECT_EQ(window->GetBounds().bottom, bottom + tool);
  EXPECT_TRUE(rig.Find("tool")->IsVisibleInTree(true));
  EXPECT_FALSE(rig.Find("tlbr")->IsVisibleInTree(false)) << "the drawer button shows only while it is closed";
  ASSERT_EQ(SetsOf(0x1F201).size(), 1u);
  EXPECT_EQ(SetsOf(0x1F201)[0].value.value.i, 2);
  // The drawer state is written as a setting, with a gesture of its own, unlike the commands for
  // undo and redo.
  EXPECT_EQ(SetsOf(0x1F201)[0].gesture, 5);

  rig.Post(7, QvVariant(int32_t{0}));
  // Closing must take back exactly what opening added, or the window would creep with each toggle.
  EXPECT_EQ(window->GetBounds().bottom, bottom);
  EXPECT_FALSE(rig.Find("tool")->IsVisibleInTree(true));
  EXPECT_TRUE(rig.Find("tlbr")->IsVisibleInTree(false));
  EXPECT_EQ(SetsOf(0x1F201).back().value.value.i, 1);
}

// A stored 0 is neither open, which is 2, nor closed, which is 1, so the drawer opens and the
// choice is written back. The opening goes through the same event as the button, hence exactly one
// of them.
TEST_F(MainView, InitialViewOpensTheDrawerWhenThePreferenceIsAbsent) {
  ASSERT_TRUE(Build());
  rig.Bridge().SetValue(0x1F201, K47Int(0));
  view->ShowInitialView(3);
  rig.Step();
  EXPECT_EQ(view->GetCurrentPage(), 3);
  EXPECT_EQ(rig.EventsOf(7).size(), 1u);
  const auto sets = SetsOf(0x1F201);
  ASSERT_GE(sets.size(), 1u);
  EXPECT_EQ(sets[0].value.value.i, 2);
  EXPECT_EQ(sets[0].gesture, 5);
  EXPECT_TRUE(rig.Find("tool")->IsVisibleInTree(true));
}

TEST_F(MainView, InitialViewKeepsAClosedDrawerAndStopsOnAFailedRead) {
  ASSERT_TRUE(Build());
  rig.Bridge().SetValue(0x1F201, K47Int(1));
  view->ShowInitialView(1);
  rig.Step();
  EXPECT_TRUE(rig.EventsOf(7).empty());
  EXPECT_FALSE(rig.Find("tool")->IsVisibleInTree(true));

  // The value is a float where an integer is expected, so the read fails although 2 would mean
  // open. Nothing may be toggled or stored on a guess.
  rig.Bridge().SetValue(0x1F201, K47Float(2.0f));
  view->ShowInitialView(1);
  rig.Step();
  EXPECT_TRUE(rig.EventsOf(7).empty());
  EXPECT_TRUE(SetsOf(0x1F201).empty());
}

// The activities come at 0 and 200 ms. The first alone would end at 250, so the marker still being
// on at 400 shows that the second restarted the time; it ends at 450, and at 480 the marker is
// gone.
TEST_F(MainView, MidiActivityLastsUntil250MsAfterTheLastOne) {
  ASSERT_TRUE(Build());
  auto* learn = rig.Find<K47MidiLearnToggle>("mlrn");
  ASSERT_TRUE(learn);
  rig.Post(39);
  EXPECT_TRUE(learn->HasLearningMarker());
  rig.Tick(200);
  rig.Post(39);
  rig.Tick(200);
  EXPECT_TRUE(learn->HasLearningMarker());
  rig.Tick(80);
  EXPECT_FALSE(learn->HasLearningMarker());
}

// Checks both directions: a click sends the learn mode event with true, and an event with false
// turns the toggle off without a click.
TEST_F(MainView, TheLearnToggleTurnsLearnModeOnAndFollowsIt) {
  ASSERT_TRUE(Build());
  rig.Click("mlrn");
  rig.Step();
  const auto learn = rig.EventsOf(35);
  ASSERT_GE(learn.size(), 1u);
  EXPECT_TRUE(learn[0].payload.ToBool());
  rig.Post(35, QvVariant(false));
  EXPECT_EQ(rig.Find("mlrn")->GetValue(), 0);
}

}  // namespace

namespace {

TEST_F(MainView, TheDrawersCloseButtonClosesIt) {
  ASSERT_TRUE(Build());
  rig.Post(7, QvVariant(int32_t{0}));
  ASSERT_TRUE(rig.Find("tool")->IsVisibleInTree(true));
  rig.Click("clos");
  // The close button works through a posted event, so the drawer is still open until this step
  // runs.
  rig.Step();
  EXPECT_FALSE(rig.Find("tool")->IsVisibleInTree(true));
  EXPECT_EQ(SetsOf(0x1F201).back().value.value.i, 1);
}

}  // namespace

namespace {

TEST_F(MainView, TheTunerButtonShowsThePopUpBelowItOnAModalLayer) {
  ASSERT_TRUE(Build());
  ASSERT_TRUE(view->GetTuner());
  rig.Click("tunb");
  ASSERT_TRUE(rig.Root()->GetTopLayer());
  ZqWidget* panel = view->GetTuner()->GetWidget();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->IsVisibleInTree(true));
  const ZqRect button = rig.Find("tunb")->GetRectInRoot();
  const ZqRect popup = panel->GetRectInRoot();
  EXPECT_EQ(popup.top, button.bottom);
  // The pop-up is centred on the button and then moved 20 to the left, so its arrow moves 20 to
  // the right of its middle. For a button at 500 that is 40 wide and a pop-up 300 wide, the left
  // edge is 520 - 150 - 20 = 350, and the arrow at 170 lands on 520, the button's centre.
  EXPECT_EQ(popup.left, button.left + button.Width() / 2 - popup.Width() / 2 - 20);
  auto* frame = dynamic_cast<K47PopupPanelWidget*>(panel);
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->GetArrowPosition(), popup.Width() / 2 + 20) << "pointing at the button";
  // A press outside the pop-up closes it.
  rig.Click(ById("UNDO"));
  EXPECT_FALSE(rig.Root()->GetTopLayer());
}

// The click goes to the name text, but the browser lines up with the panel around it, so the edges
// are compared with the panel.
TEST_F(MainView, ThePresetNameOpensTheBrowserUnderTheNamePanel) {
  ASSERT_TRUE(Build());
  ASSERT_TRUE(view->GetBrowser());
  rig.Click("psnm");
  ASSERT_TRUE(view->GetBrowser()->IsVisible());
  ASSERT_TRUE(rig.Root()->GetTopLayer());
  const ZqRect name = rig.Find("psnp")->GetRectInRoot();
  const ZqRect browser = view->GetBrowser()->GetWidget()->GetRectInRoot();
  EXPECT_EQ(browser.left, name.left);
  EXPECT_EQ(browser.right, name.right);
  EXPECT_EQ(browser.top, name.bottom);
}

// With the browser up, the arrows step presets and keep it open; a click
// anywhere else closes it.
TEST_F(MainView, OutsideTheBrowserOnlyTheArrowsKeepItOpen) {
  ASSERT_TRUE(Build());
  rig.Click("psnm");
  ASSERT_TRUE(view->GetBrowser()->IsVisible());
  // Drops the events from opening the browser, so that the single step event found below can only
  // come from the arrow.
  rig.ClearEvents();
  rig.Click(ById("psup"));
  rig.Step();
  const auto steps = rig.EventsOf(14);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].payload.ToInt32(), 1);
  EXPECT_TRUE(view->GetBrowser()->IsVisible());
  rig.Click(ById("UNDO"));
  EXPECT_FALSE(view->GetBrowser()->IsVisible());
  EXPECT_FALSE(rig.Root()->GetTopLayer());
}

// The browser's panel is its own when its layer has gone, whether or not a
// loop step ran since (the window closes right after it here).
TEST_F(MainView, TheBrowserKeepsItsPanelWhenItsLayerCloses) {
  ASSERT_TRUE(Build());
  rig.Click("psnm");
  ZqWidget* panel = view->GetBrowser()->GetWidget();
  ASSERT_TRUE(panel && panel->GetParent());
  rig.Post(11);
  EXPECT_FALSE(view->GetBrowser()->IsVisible());
  // The pointer is compared with the one taken while the panel was on the layer: closing must give
  // the same panel back, not drop or replace it.
  EXPECT_EQ(view->GetBrowser()->GetWidget(), panel);
}

TEST_F(MainView, TheTempoViewComesOnlyWithTheOwnStandaloneHosts) {
  // The other tests take Build's default argument; the value passed here is one for which the
  // tempo view is created.
  ASSERT_TRUE(Build(13));
  EXPECT_TRUE(view->GetTempo());
}

}  // namespace
