/*
 * Tests the amp page with its real panel on the view rig, whose bridge plays the processor: it
 * holds parameter values and records sets and group requests. SetUp puts model and cabinet in
 * place, shows the page and clears the records, so a test counts only its own traffic. Tests then
 * drive the page from either end, by clicks injected at the window port or by changing a bridge
 * value and posting the matching event. The last suite repeats a knob drag on each row.
 */
#include <gtest/gtest.h>

#include <string>
#include "app/framework/qv_view_controller.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_input_translation.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_knob_widget.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_toggle_widget.h"

#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/variant_data.h"
#include "ui/tables/k47_cab_tables.h"
#include "ui/tables/k47_skin_entry_data.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/amp/k47_amp_view_controller.h"
#include "ui/views/param/k47_param_view_controller.h"
#include "ui/widgets/k47_render_disable_view.h"
#include "ui/widgets/k47_widget_param_id.h"

namespace {

constexpr int32_t kModel = 0xB00;
constexpr int32_t kCabinet = 0xB01;

// The first knob bound to a parameter in widget's tree, depth first.
ZqKnobWidget* FirstKnob(ZqWidget* widget) {
  if (auto* knob = dynamic_cast<ZqKnobWidget*>(widget)) {
    // A knob without a parameter would set nothing when dragged, so it is passed over and the
    // search goes on into its children.
    if (K47GetWidgetParamId(knob) > 0) return knob;
  }
  for (int32_t i = 0; widget && i < widget->GetChildCount(); ++i) {
    if (ZqKnobWidget* knob = FirstKnob(widget->GetChild(i))) return knob;
  }
  return nullptr;
}

int32_t ModelOfRow(size_t row) {
  return static_cast<int32_t>(kK47VariantTables.amps[row].selector);
}

class AmpView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.IsReady());
    // The tests index rows 0 to 3 directly, so a table of another size must stop them here.
    ASSERT_EQ(kK47VariantTables.ampCount, 4u);
    // Set before the page exists, because its first appearance reads both values to choose panel
    // and picture.
    rig.Bridge().SetValue(kModel, K47Int(ModelOfRow(0)));
    rig.Bridge().SetValue(kCabinet, K47Int(2));
    ZqWidget* page = rig.LoadPanel("app-view-amp.xml");
    ASSERT_NE(page, nullptr);
    amp = new K47AmpViewController(&rig.App(), page);
    // Making it the root lets the page appear, which loads row 0's panel; hence the check for a
    // current panel right after.
    rig.SetRootController(amp);
    ASSERT_NE(amp->GetCurrent(), nullptr);
    // Drops the sets, requests and events of the first showing.
    rig.Bridge().ClearRecords();
    rig.ClearEvents();
  }

  // A click on the selector's button of row (their ids are their index).
  void ClickRow(int32_t row, uint32_t native = 0) { ClickAt(amp->GetSelector()->GetButton(row), native); }
  void ClickAt(const ZqWidget* widget, uint32_t native) {
    const ZqPoint at = K47ViewRig::CentreOf(widget);
    rig.MoveTo(at);
    rig.Port()->InjectButton(true, 1, at, native);
    rig.Step();
    rig.Port()->InjectButton(false, 1, at, native);
    rig.Step();
    // Waits out the double-click time plus a margin of 10, so the next click counts as a new
    // single click.
    rig.Tick(ZqGetDoubleClickTime() + 10);
  }
  // No selector button on.
  bool NoRowOn() const {
    for (int32_t i = 0; i < amp->GetSelector()->GetButtonCount(); ++i)
      if (amp->GetSelector()->GetButton(i)->GetValue() != 0) return false;
    return true;
  }

  bool Shows(size_t row) const {
    K47ParamViewController* c = amp->GetPanelController(static_cast<uint32_t>(row));
    // Being current is not enough: the panel must also be visible together with its ancestors.
    return c && c == amp->GetCurrent() && c->GetWidget()->IsVisibleInTree(true);
  }
  // Counts the requests for one group; a panel's refresh asks for its row's group, so this tells
  // which panels were refreshed.
  size_t GroupReads(uint32_t base) {
    size_t n = 0;
    for (const K47BridgeGroupRequest& r : rig.Bridge().GroupRequests())
      n += r.group == static_cast<int32_t>(base);
    return n;
  }

  K47ViewRig rig;
  K47AmpViewController* amp = nullptr;
};

TEST_F(AmpView, TheFirstAppearanceShowsTheProcessorsModelAndCabinet) {
  EXPECT_TRUE(Shows(0));
  EXPECT_EQ(amp->GetSelector()->GetValue(), 0);
  EXPECT_EQ(amp->GetCabPicture()->GetImage(), ZqImageDB::Instance()->GetImage(643));
  EXPECT_FALSE(amp->GetSelector()->HasFlags(kZqFlagFocusable));
  // Panels load on first need, so rows 1 to 3 have no controller yet.
  for (uint32_t row = 1; row < 4; ++row) EXPECT_EQ(amp->GetPanelController(row), nullptr);
}

TEST_F(AmpView, SelectingTheShownModelAgainRefreshesItsPanelWithoutASwitch) {
  K47ParamViewController* before = amp->GetCurrent();
  amp->ShowAmpPanel(ModelOfRow(0));
  EXPECT_EQ(amp->GetCurrent(), before);
  // Exactly one: the shown panel is refreshed once and does not go through the appear calls.
  EXPECT_EQ(GroupReads(kK47VariantTables.amps[0].second), 1u);
}

TEST_F(AmpView, AnotherRowSetsTheModelAndShowsItsPanelKeepingTheCabinet) {
  ZqImage* cabinet = amp->GetCabPicture()->GetImage();
  ClickRow(2);
  const auto sets = rig.Bridge().SetsOf(kModel);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].value.value.i, ModelOfRow(2));
  EXPECT_TRUE(Shows(2));
  EXPECT_FALSE(amp->GetPanelController(0)->GetWidget()->IsVisibleInTree(false));
  // The bridge still holds cabinet 2, so changing the amp must leave the picture alone.
  EXPECT_EQ(amp->GetCabPicture()->GetImage(), cabinet);
}

TEST_F(AmpView, ARefusedChangeIsReportedAndTheSelectorKeepsTheChoice) {
  rig.Bridge().Refuse(kModel);
  ClickRow(1);
  // The failure message is posted, so it arrives only once the rig has run a step.
  rig.Step();
  const auto status = rig.EventsOf(26);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_STREQ(status[0].payload.MemberConst("text").GetString().CStr(),
               "Failed to perform amp model change.");
  // After a refusal the two differ on purpose: button 1 stays on while row 0's panel remains.
  EXPECT_EQ(amp->GetSelector()->GetValue(), 1);
  EXPECT_TRUE(Shows(0));
}

TEST_F(AmpView, AModelOutsideTheTableKeepsThePanelAndLightsNoButton) {
  rig.Bridge().SetValue(kModel, K47Int(99));
  // Event 31 makes the page read the model again. No row has 99, so the buttons go off and the
  // panel switch ends early.
  rig.Post(31, QvVariant(static_cast<uint32_t>(kModel)));
  EXPECT_TRUE(Shows(0));
  EXPECT_TRUE(NoRowOn());
}

TEST_F(AmpView, AltClickOnASelectorButtonResetsTheModelAndNothingElseDoes) {
  TorsaCore_Param_Value reset{};
  ASSERT_EQ(QvGetDefaultParamValue(kModel, &reset), 0);
  const std::string variant = QvVariantRecord().productName;
  EXPECT_EQ(reset.value.i, variant == "Vorn" ? 8 : variant == "Kesh" ? 0 : 11);
  // An Alt-click outside the selector must not set the model.
  ClickAt(amp->GetCabPicture(), kZqNativeMod1Mask);
  EXPECT_TRUE(rig.Bridge().SetsOf(kModel).empty());
  ClickRow(3, kZqNativeMod1Mask);
  const auto sets = rig.Bridge().SetsOf(kModel);
  ASSERT_FALSE(sets.empty());
  // The last set counts: had the release of the Alt-click selected its button as usual, row 3's
  // model would have been written after the default.
  EXPECT_EQ(sets.back().value.value.i, reset.value.i);
  const int32_t row = [&] {
    for (size_t r = 0; r < 4; ++r)
      if (ModelOfRow(r) == reset.value.i) return static_cast<int32_t>(r);
    return -1;
  }();
  EXPECT_EQ(amp->GetSelector()->GetValue(), row);
}

TEST_F(AmpView, TheAmpBypassDimsThePageAndTellsTheApp) {
  auto* page = dynamic_cast<K47RenderDisableView*>(amp->GetWidget());
  ASSERT_NE(page, nullptr);
  auto* bypass = new ZqToggleWidget(static_cast<int32_t>(ZqFourCC("tbyp")), ZqRect(0, 0, 10, 10), nullptr);
  // This property makes K47GetWidgetParamId return 0xC01, which is how the page recognises the
  // bypass. The toggle sits inside the shown panel, so its message has to travel up to the page.
  bypass->SetProperty(ZqFourCC("pid_"), ZqVariant::FromInt32(0xC01));
  amp->GetCurrent()->GetWidget()->AddChild(bypass, false);
  bypass->SetValue(1, kZqNotifyProgramValueChange, false);
  EXPECT_TRUE(page->dimmed);
  // No step is run first, as the page hands this event over directly.
  const auto told = rig.EventsOf(24);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(told[0].payload.MemberConst("value").ToBool());
  EXPECT_EQ(told[0].payload.MemberConst("paramID").ToInt32(), 0xC01);
  EXPECT_EQ(told[0].payload.MemberConst("source").ToInt32(), 1);
  bypass->SetValue(0, kZqNotifyProgramValueChange, false);
  EXPECT_FALSE(page->dimmed);
}

TEST_F(AmpView, APresetChangeRefreshesEveryLoadedPanel) {
  // Loads a second panel, so that row 0's is loaded but hidden when the preset changes.
  ClickRow(1);
  ASSERT_TRUE(Shows(1));
  rig.Bridge().ClearRecords();
  rig.PresetChanged();
  // At least one and not exactly one, since a preset change can refresh a panel by more than one
  // path.
  EXPECT_GE(GroupReads(kK47VariantTables.amps[0].second), 1u);
  EXPECT_GE(GroupReads(kK47VariantTables.amps[1].second), 1u);
  // The store still holds row 1's model from the click.
  EXPECT_TRUE(Shows(1));
}

TEST_F(AmpView, TheCabinetPictureFollowsTheProcessor) {
  rig.Bridge().SetValue(kCabinet, K47Int(9));
  rig.Post(31, QvVariant(static_cast<uint32_t>(kCabinet)));
  EXPECT_EQ(amp->GetCabPicture()->GetImage(), ZqImageDB::Instance()->GetImage(655));
  // Without this, a missing picture would let the comparison above pass as null against null.
  EXPECT_NE(ZqImageDB::Instance()->GetImage(655), nullptr);
}

// The rows' placeholders lie over each other: whichever row shows, its
// panel takes the drag, not a placeholder above it.
class AmpViewRow : public AmpView, public ::testing::WithParamInterface<int32_t> {};

TEST_P(AmpViewRow, TheShownPanelsKnobTakesADrag) {
  const int32_t row = GetParam();
  // Row 0 already shows after SetUp.
  if (row != 0) ClickRow(row);
  ASSERT_TRUE(Shows(static_cast<size_t>(row)));
  ZqKnobWidget* knob = FirstKnob(amp->GetCurrent()->GetWidget());
  ASSERT_NE(knob, nullptr);
  rig.Bridge().ClearRecords();
  const ZqPoint start = K47ViewRig::CentreOf(knob);
  rig.MoveTo(start);
  rig.PressAt(start);
  // Six moves of 10 upwards, each followed by a step; the release is at the last position, 60
  // above the start.
  for (int32_t dy = 10; dy <= 60; dy += 10) {
    rig.Port()->InjectMotion(ZqPoint(start.x, start.y - dy), 0);
    rig.Step();
  }
  rig.ReleaseAt(ZqPoint(start.x, start.y - 60));
  // Any set of the knob's parameter proves that the drag reached the panel; the value itself is
  // not checked.
  EXPECT_FALSE(rig.Bridge().SetsOf(K47GetWidgetParamId(knob)).empty()) << "row " << row;
}

// One run for each of the four rows that SetUp insists on.
INSTANTIATE_TEST_SUITE_P(Rows, AmpViewRow, ::testing::Values(0, 1, 2, 3));

}  // namespace
