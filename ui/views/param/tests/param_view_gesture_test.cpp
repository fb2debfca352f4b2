// The user's gestures on bound controls: drags, the wheel, resets, modified
// clicks, mirrors and refused edits.
#include <string>

#include "app/product/qv_product_events.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/widgets/zq_knob_widget.h"
#include "plugin/core/params/param_defaults.h"
#include "ui/views/param/tests/param_view_fixture.h"

namespace {

// Plays mouse and wheel input on a bound rig panel and checks what reaches the engine. The bridge
// records the edits with their gesture kind, and Gestures picks out those of one parameter in
// order. BindRig clears the records after binding, so what a test reads comes from its own input.
// The widgets are compared as well, since control, field, mirror and engine value have to agree
// after an edit.
TEST_F(ParamView, ADragIsOneBeginPerformsAndOneEnd) {
  ASSERT_NE(BindRig(), nullptr);
  rig.Drag("knb1", 60, 4);
  const std::vector<int32_t> g = Gestures(kVolume);
  // A begin, at least one perform and an end.
  ASSERT_GE(g.size(), 3u);
  EXPECT_EQ(g.front(), kQvGestureBegin);
  EXPECT_EQ(g.back(), kQvGestureEnd);
  for (size_t k = 1; k + 1 < g.size(); ++k) EXPECT_EQ(g[k], kQvGesturePerform) << k;
  EXPECT_TRUE(rig.Bridge().Faults().empty());
  // The engine value is the knob's position through its curve.
  ZqWidget* knob = rig.Find("knb1");
  // The bridge holds the engine's float, the knob an integer position, so the position goes back
  // through the curve before the two are compared.
  EXPECT_FLOAT_EQ(rig.Bridge().Value(kVolume).value.f, knob->ValueToNormalized(knob->GetValue()));
  EXPECT_EQ(rig.Find("val1")->GetValue(), knob->GetValue());
}

TEST_F(ParamView, AWheelNotchIsOneSingleEdit) {
  ASSERT_NE(BindRig(), nullptr);
  rig.Wheel("knb1", 1);
  EXPECT_EQ(Gestures(kVolume), std::vector<int32_t>({kQvGestureSingle}));
}

TEST_F(ParamView, AHostUpdateLeavesTheDraggedControlAlone) {
  K47ParamViewController* c = BindRig();
  ASSERT_NE(c, nullptr);
  ZqWidget* knob = rig.Find("knb1");
  rig.Press("knb1");
  rig.MoveTo(ZqPoint(K47ViewRig::CentreOf(knob).x, K47ViewRig::CentreOf(knob).y - 30));
  ASSERT_EQ(c->GetDragControl(), knob);
  const int32_t dragged = knob->GetValue();
  // This arrives in mid-drag and must not pull the knob from under the pointer.
  rig.HostChange(static_cast<int32_t>(kVolume), K47Float(0.0f));
  EXPECT_EQ(knob->GetValue(), dragged);
  rig.Release("knb1");
  EXPECT_EQ(c->GetDragControl(), nullptr);
  // The same change is sent again after the release, to show that the control follows the host
  // once the drag is over.
  rig.HostChange(static_cast<int32_t>(kVolume), K47Float(0.0f));
  EXPECT_EQ(knob->GetValue(), knob->NormalizedToValue(0.0f));
}

TEST_F(ParamView, AltClickSendsTheDefaultOnce) {
  ASSERT_NE(BindRig(), nullptr);
  // Moves the knob first, so that the return to the default is a real change, and then drops the
  // record of that move.
  rig.Wheel("knb1", 3);
  rig.Bridge().ClearRecords();
  rig.Click("knb1", kZqModAlt);
  TorsaCore_Param_Value def{};
  ASSERT_EQ(QvGetDefaultParamValue(kVolume, &def), 0);
  const std::vector<K47BridgeSet> sets = rig.Bridge().SetsOf(static_cast<int32_t>(kVolume));
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].gesture, kQvGestureSingle);
  EXPECT_EQ(sets[0].value.value.f, def.value.f);
  EXPECT_EQ(rig.Find("knb1")->GetValue(), rig.Find("knb1")->NormalizedToValue(def.value.f));
}

TEST_F(ParamView, AltClickOnTheIndicatorDoesNothing) {
  ASSERT_NE(BindRig(), nullptr);
  const int32_t before = rig.Find("LED2")->GetValue();
  rig.Click("LED2", kZqModAlt);
  // An edit that set the same value again would leave the widget unchanged, so the records are
  // checked too.
  EXPECT_TRUE(rig.Bridge().SetsOf(static_cast<int32_t>(kSwitch)).empty());
  EXPECT_EQ(rig.Find("LED2")->GetValue(), before);
}

TEST_F(ParamView, CtrlClickGoesToTheHostsMouseHooksAndStartsNoDrag) {
  K47ParamViewController* c = BindRig();
  ASSERT_NE(c, nullptr);
  rig.Press("knb1", kZqModCtrl);
  EXPECT_EQ(c->GetDragControl(), nullptr);
  rig.Release("knb1", kZqModCtrl);
  const std::vector<K47MouseHook>& hooks = rig.Editor().mouseHooks;
  // Press and release both reach the host, and no edit goes to the engine in between.
  ASSERT_EQ(hooks.size(), 2u);
  EXPECT_TRUE(hooks[0].down);
  EXPECT_EQ(hooks[0].paramId, static_cast<int32_t>(kVolume));
  EXPECT_EQ(hooks[0].modifiers, static_cast<uint32_t>(kZqModCtrl));
  EXPECT_FALSE(hooks[1].down);
  EXPECT_TRUE(rig.Bridge().Sets().empty());
}

TEST_F(ParamView, ARefusedEditPostsTheFailureAndTheWidgetKeepsTheUsersValue) {
  ASSERT_NE(BindRig(), nullptr);
  rig.Bridge().Refuse(static_cast<int32_t>(kVolume));
  // Both the bridge and the host are set to turn the edit down, so neither route takes it.
  rig.Editor().hostTakes = false;
  const int32_t before = rig.Find("knb1")->GetValue();
  rig.Wheel("knb1", 1);
  // The failure arrives as a posted event, so the rig is stepped before the events are read.
  rig.Step();
  const std::vector<QvUIEvent> failures = rig.EventsOf(kQvEventStatusMessage);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(std::string(failures[0].payload.MemberConst("text").ToString().CStr()), "Failed to set parameter.");
  EXPECT_NE(rig.Find("knb1")->GetValue(), before);
}

TEST_F(ParamView, AMirrorsChangeReachesItsPrimaryAndTheEngine) {
  K47ParamViewController* c = BindRig();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->GetMirror(kBass), rig.Find("mir2"));
  EXPECT_EQ(c->GetMirror(kVolume), nullptr);  // second widget 0
  // The mirror carries no parameter id of its own; its changes reach the engine through the
  // primary, as one edit and not two.
  EXPECT_EQ(rig.Find("mir2")->GetProperty(ZqFourCC("pid_")).Int32(), -1);
  rig.Wheel("mir2", 1);
  EXPECT_EQ(rig.Find("knb2")->GetValue(), rig.Find("mir2")->GetValue());
  EXPECT_EQ(Gestures(kBass), std::vector<int32_t>({kQvGestureSingle}));
  // And the primary's own change reaches the mirror.
  rig.Wheel("knb2", -1);
  EXPECT_EQ(rig.Find("mir2")->GetValue(), rig.Find("knb2")->GetValue());
}

TEST_F(ParamView, AControlWithoutAFieldIsBoundAlone) {
  K47ParamViewController* c = BindRig();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetBoundControl(kBypass), rig.Find("tgl1"));
  // The row names "xxxx" as its field and the control ends up with no value link.
  EXPECT_EQ(rig.Find("tgl1")->GetValueLink(), nullptr);
  rig.Click("tgl1");
  // A click on a toggle is a whole gesture, unlike a wheel notch, which is a single edit.
  EXPECT_EQ(Gestures(kBypass), std::vector<int32_t>({kQvGestureBegin, kQvGesturePerform, kQvGestureEnd}));
  EXPECT_EQ(rig.Bridge().Value(static_cast<int32_t>(kBypass)).type, 1);
}

}  // namespace
