// The utility drawer: its close button, the Alt-click on a capo tracking
// button, and the eight rows driving their parameters.
#include "app/product/qv_product_events.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/views/bars/tests/bars_fixture.h"

namespace {

constexpr uint32_t kCapoTracking = 0x102;

TEST_F(Bars, TheCloseButtonAsksForTheDrawerOncePerPress) {
  K47ToolbarViewController* c = BindToolbar();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetCloseButton(), rig.Find("clos"));
  rig.Click("clos");
  std::vector<QvUIEvent> toggles = rig.EventsOf(kQvEventToggleUtilityDrawer);
  ASSERT_EQ(toggles.size(), 1u);
  EXPECT_EQ(toggles[0].payload.GetType(), kQvVariantInt32);
  // The same int32 zero that the controller puts into the event.
  EXPECT_EQ(toggles[0].payload.ToInt32(), 0);
  // Held a while before release: still one.
  rig.Press("clos");
  // Long enough for a button that repeats while held to post further toggles.
  rig.Tick(1000);
  rig.Release("clos");
  // Events add up over the test: one from the click and one from the long press.
  EXPECT_EQ(rig.EventsOf(kQvEventToggleUtilityDrawer).size(), 2u);
  // The close button belongs to no parameter, so neither press may set one.
  EXPECT_TRUE(rig.Bridge().Sets().empty());
}

TEST_F(Bars, AnAltClickOnATrackingButtonResetsTheTrackingParameter) {
  ASSERT_NE(BindToolbar(), nullptr);
  TorsaCore_Param_Value def{};
  ASSERT_EQ(QvGetDefaultParamValue(kCapoTracking, &def), 0);
  // Type 2 is the integer kind; value.i is meaningful only after this check.
  ASSERT_EQ(def.type, 2);
  auto* group = rig.Find<ZqRadioWidget>("cptr");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetButtonCount(), 2);
  // Away from the default first; then Alt on the button that is on.
  const int32_t away = def.value.i == 0 ? 1 : 0;
  rig.HostChange(static_cast<int32_t>(kCapoTracking), K47Int(away));
  ASSERT_EQ(group->GetValue(), away);
  // Drops what the host change may have recorded, so the sets counted below come from the click.
  rig.Bridge().ClearRecords();

  // This button is already on, so selecting it would leave the value as it is; a move to the
  // default can only come from the reset.
  rig.Click(group->GetButton(away), kZqModAlt);
  const std::vector<K47BridgeSet> sets = rig.Bridge().SetsOf(static_cast<int32_t>(kCapoTracking));
  ASSERT_EQ(sets.size(), 1u);
  // A reset is one complete edit, with no begin and end around it.
  EXPECT_EQ(sets[0].gesture, kQvGestureSingle);
  EXPECT_EQ(sets[0].value.value.i, def.value.i);
  EXPECT_EQ(group->GetValue(), def.value.i);
  // Same count over all parameters, so the click set nothing besides the tracking parameter.
  EXPECT_EQ(rig.Bridge().Sets().size(), 1u);
}

TEST_F(Bars, APlainClickOnATrackingButtonSelectsIt) {
  ASSERT_NE(BindToolbar(), nullptr);
  auto* group = rig.Find<ZqRadioWidget>("cptr");
  ASSERT_NE(group, nullptr);
  rig.Click(group->GetButton(1));
  const std::vector<K47BridgeSet> sets = rig.Bridge().SetsOf(static_cast<int32_t>(kCapoTracking));
  ASSERT_FALSE(sets.empty());
  // The last set is what counts here; how many a plain click makes is left open.
  EXPECT_EQ(sets.back().value.value.i, 1);
  EXPECT_EQ(group->GetValue(), 1);
}

// How a row's control takes a gesture.
enum class Gesture { kClick, kSecondButton, kWheel, kDrag };

// The id fields hold four letters and the terminating zero. For the radio group the target is not
// used, as its button is fetched by index.
struct DrawerRow {
  char control[5];
  char target[5];  // what is clicked or turned
  uint32_t param;
  Gesture gesture;
};

class DrawerRows : public Bars, public ::testing::WithParamInterface<DrawerRow> {};

TEST_P(DrawerRows, EachControlDrivesItsParameter) {
  ASSERT_NE(BindToolbar(), nullptr);
  const DrawerRow& row = GetParam();
  ZqWidget* control = rig.Find(row.control);
  ASSERT_NE(control, nullptr);
  // Kept to prove that the gesture moved the control; comparing control and bridge alone would
  // also pass if neither had changed.
  const int32_t before = control->GetValue();
  switch (row.gesture) {
    case Gesture::kClick:
      rig.Click(row.target);
      break;
    case Gesture::kSecondButton:
      // The cast relies on the table: the one row with this gesture is the radio group. Button 1
      // changes the value only if the group starts on button 0.
      rig.Click(static_cast<ZqRadioWidget*>(control)->GetButton(1));
      break;
    case Gesture::kWheel:
      // A control at its maximum cannot go further up, so it is turned down instead; otherwise the
      // value would stay and the check below would fail.
      rig.Wheel(row.target, control->GetValue() == control->GetMaximum() ? -2 : 2);
      break;
    case Gesture::kDrag:
      // Same turn of direction as for the wheel, with the drag distance.
      rig.Drag(row.target, control->GetValue() == control->GetMaximum() ? -40 : 40, 4);
      break;
  }
  EXPECT_NE(control->GetValue(), before);
  const std::vector<K47BridgeSet> sets = rig.Bridge().SetsOf(static_cast<int32_t>(row.param));
  ASSERT_FALSE(sets.empty());
  const TorsaCore_Param_Value stored = rig.Bridge().Value(static_cast<int32_t>(row.param));
  // The stored type tells which member of the value is valid: 1 the boolean, 2 the integer,
  // anything else the float, which is compared in normalized form.
  if (stored.type == 1) {
    EXPECT_EQ(stored.value.b != 0, control->GetValue() != 0);
  } else if (stored.type == 2) {
    EXPECT_EQ(stored.value.i, control->GetValue());
  } else {
    EXPECT_FLOAT_EQ(stored.value.f, control->ValueToNormalized(control->GetValue()));
  }
  // The bridge must have noted no fault during the gesture.
  EXPECT_TRUE(rig.Bridge().Faults().empty());
  // No other parameter moved.
  EXPECT_EQ(sets.size(), rig.Bridge().Sets().size());
}

INSTANTIATE_TEST_SUITE_P(Toolbar, DrawerRows,
                         ::testing::Values(DrawerRow{"cpbp", "cpbp", 0x100, Gesture::kClick},
                                           DrawerRow{"cpin", "cpin", 0x101, Gesture::kWheel},
                                           DrawerRow{"cptr", "cptr", 0x102, Gesture::kSecondButton},
                                           DrawerRow{"ngbt", "ngbt", 0x000, Gesture::kClick},
                                           DrawerRow{"sens", "sens", 0x202, Gesture::kDrag},
                                           DrawerRow{"thsl", "thsl", 0x001, Gesture::kWheel},
                                           DrawerRow{"dcsl", "dcsl", 0x002, Gesture::kWheel},
                                           DrawerRow{"acut", "acut", 0x003, Gesture::kDrag}),
                         [](const ::testing::TestParamInfo<DrawerRow>& info) {
                           // Names each case after its control id; the ids are distinct and purely
                           // letters, as GoogleTest needs for test names.
                           return std::string(info.param.control);
                         });

}  // namespace
