// Values from the processor onto the controls: group and single reads,
// host and preset changes, re-reads, the mixer's Solo and mono pans.
#include <algorithm>
#include <string>

#include "app/product/qv_product_events.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "ui/tables/k47_fixed_tables.h"
#include "ui/tables/k47_skin_entry_data.h"
#include "ui/views/param/tests/param_view_fixture.h"

namespace {

// Checks the way from the processor to the widgets: which reads a refresh makes, and how host
// changes, preset changes and interface events move controls, fields and mirrors. The bridge logs
// group requests and single reads apart, so a test can tell how a value was fetched as well as
// what was shown. SetValue on the bridge changes the stored value and leaves the widgets alone;
// the test then sends the event or gesture that should make the controller read it. Panels come
// from the rig, the product's tables or a mixer strip written on the spot.
const K47SkinEntryData& Pedal(size_t slot) {
  return kK47VariantTables.pedals[slot];
}
const K47SkinEntryData& Amp(size_t row) {
  return kK47VariantTables.amps[row];
}

TEST_F(ParamView, APanelOfOneGroupIsOneGroupRequest) {
  const K47SkinEntryData& slot = Pedal(1);
  // The expectations below rest on this table entry, so a changed table stops the test here and
  // not in a puzzling read count.
  ASSERT_EQ(slot.selector, 0x1100u);
  ASSERT_EQ(slot.rowCount, 6u);
  K47ParamViewController* c = Bind(slot.skinFile, slot.selector, slot.rows, slot.rowCount);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetBoundCount(), 6u);
  c->RefreshAll(true);
  ASSERT_EQ(rig.Bridge().GroupRequests().size(), 1u);
  EXPECT_EQ(rig.Bridge().GroupRequests()[0].group, 0x1100);
  EXPECT_EQ(rig.Bridge().GroupRequests()[0].capacity, K47ParamViewController::kGroupReadMax);
  // The one group answer has to serve the six controls, so no single read may follow it.
  EXPECT_TRUE(rig.Bridge().Reads().empty());
}

TEST_F(ParamView, AnAmpPanelReadsTheAmpBypassAlone) {
  const K47SkinEntryData& amp = Amp(0);
  K47ParamViewController* c = Bind(amp.skinFile, amp.second, amp.rows, amp.rowCount);
  ASSERT_NE(c, nullptr);
  c->RefreshAll(true);
  ASSERT_EQ(rig.Bridge().GroupRequests().size(), 1u);
  EXPECT_EQ(rig.Bridge().GroupRequests()[0].group, static_cast<int32_t>(amp.second));
  // The bypass parameter is outside the group the panel asks for, so it costs one read of its own.
  EXPECT_EQ(rig.Bridge().Reads(), std::vector<int32_t>({0xC01}));
}

TEST_F(ParamView, WithoutAGroupEachControlIsReadInAscendingOrder) {
  K47ParamViewController* c = BindRig();
  ASSERT_NE(c, nullptr);
  c->RefreshAll(true);
  EXPECT_TRUE(rig.Bridge().GroupRequests().empty());
  std::vector<int32_t> ids;
  for (const K47ControlRow& row : kRigRows) ids.push_back(static_cast<int32_t>(row.paramId));
  // The rows are not in id order: 0x1101, 0x1102, 0x801, 0x1100, 0x1202 are read as 0x801, 0x1100,
  // 0x1101, 0x1102, 0x1202.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(rig.Bridge().Reads(), ids);
}

TEST_F(ParamView, AHostChangeMovesTheControlItsFieldAndItsMirror) {
  ASSERT_NE(BindRig(), nullptr);
  // Bass is the row with both a plain field and a mirror, so one change has to arrive at three
  // widgets.
  rig.HostChange(static_cast<int32_t>(kBass), K47Float(0.25f));
  ZqWidget* knob = rig.Find("knb2");
  EXPECT_EQ(knob->GetValue(), knob->NormalizedToValue(0.25f));
  EXPECT_EQ(rig.Find("val2")->GetValue(), knob->GetValue());
  EXPECT_EQ(rig.Find("mir2")->GetValue(), knob->GetValue());
  // Nothing goes back to the engine.
  EXPECT_TRUE(rig.Bridge().Sets().empty());
}

// A plain text field draws its text, so the value must arrive as text:
// when bound, on a host change and on the user's edit.
TEST_F(ParamView, APlainTextFieldShowsItsControlsValueAsText) {
  ASSERT_NE(BindRig(), nullptr);
  ZqWidget* slider = rig.Find("sld1");
  auto* field = rig.Find<ZqTextWidget>("txt1");
  ASSERT_NE(field, nullptr);
  ASSERT_EQ(slider->GetValueLink(), field);
  // The expected text is formatted from the slider itself at the moment of the call, so it follows
  // the slider through the test.
  auto shown = [&] {
    char text[kZqValueTextSize];
    slider->FormatValue(text, true);
    return std::string(text);
  };
  // Without this check two empty texts would count as a match.
  EXPECT_FALSE(shown().empty());
  EXPECT_EQ(field->GetText(), shown());
  rig.HostChange(static_cast<int32_t>(kLevel), K47Float(0.25f));
  EXPECT_EQ(field->GetText(), shown());
  const std::string before = shown();
  rig.Wheel("sld1", 3);
  // The wheel has to change the text, or a field left at its old text would pass the next check.
  EXPECT_NE(shown(), before);
  EXPECT_EQ(field->GetText(), shown());
}

TEST_F(ParamView, APresetChangeReadsEveryValueAgain) {
  ASSERT_NE(BindRig(), nullptr);
  // The widgets do not know of these two values yet; the preset event is what makes the controller
  // fetch them.
  rig.Bridge().SetValue(static_cast<int32_t>(kVolume), K47Float(0.75f));
  rig.Bridge().SetValue(static_cast<int32_t>(kBypass), K47Bool(true));
  rig.Post(kQvEventPresetChanged);
  ZqWidget* knob = rig.Find("knb1");
  EXPECT_EQ(knob->GetValue(), knob->NormalizedToValue(0.75f));
  EXPECT_EQ(rig.Find("tgl1")->GetValue(), 1);
}

TEST_F(ParamView, AParameterSelectionReReadsIt) {
  ASSERT_NE(BindRig(), nullptr);
  rig.Bridge().SetValue(static_cast<int32_t>(kBass), K47Float(1.0f));
  rig.Post(kQvEventParameterSelected, QvVariant(kBass));
  // One parameter was selected, so one is read and the others are left alone.
  EXPECT_EQ(rig.Bridge().Reads(), std::vector<int32_t>({static_cast<int32_t>(kBass)}));
  EXPECT_EQ(rig.Find("knb2")->GetValue(), rig.Find("knb2")->GetMaximum());
}

// The amp bypass reported by another view (source 0) moves the LED.
TEST_F(ParamView, TheAmpBypassFollowsAnotherViewsChange) {
  const K47SkinEntryData& amp = Amp(0);
  ASSERT_NE(Bind(amp.skinFile, amp.second, amp.rows, amp.rowCount), nullptr);
  ZqWidget* led = rig.Find("LED1");
  ASSERT_NE(led, nullptr);
  // Source 1 goes first and must leave the LED as it was; source 0 then carries the same kind of
  // change and must flip it.
  for (int32_t source : {1, 0}) {
    QvVariant payload;
    payload.MakeDictionary();
    payload.Member("paramID") = QvVariant(int32_t{0xC01});
    // The value is the opposite of what the LED shows, so an event that is followed can be seen:
    // an LED at 0 gets true and goes to 1.
    payload.Member("value") = QvVariant(led->GetValue() == 0);
    payload.Member("source") = QvVariant(source);
    const int32_t before = led->GetValue();
    rig.Post(kQvEventParameterFromUI, payload);
    EXPECT_EQ(led->GetValue(), source == 1 ? before : 1 - before) << source;
  }
}

// Under every amp panel's switches: the bypass LED lit with the amp on and
// no field reading the raw float of a step value ("2.000000").
class AmpFields : public ParamView, public testing::WithParamInterface<size_t> {};

// Runs on a whole amp panel with its table rows, after a refresh.
TEST_P(AmpFields, ShowLedsAndStepsNotRawFloats) {
  const K47SkinEntryData& amp = Amp(GetParam());
  K47ParamViewController* c = Bind(amp.skinFile, amp.second, amp.rows, amp.rowCount);
  ASSERT_NE(c, nullptr);
  c->RefreshAll(true);
  auto* led = dynamic_cast<ZqImageWidget*>(rig.Find("LED1"));
  ASSERT_NE(led, nullptr) << "the bypass field is an LED";
  // The LED has to agree with the bypass switch after the refresh, whatever value the engine
  // holds.
  EXPECT_EQ(led->GetValue(), rig.Find("BYPS")->GetValue());
  for (uint32_t r = 0; r < amp.rowCount; ++r) {
    auto* field = dynamic_cast<ZqTextWidget*>(rig.Find(static_cast<int32_t>(amp.rows[r].valueFieldId)));
    // Rows whose field is missing, is not a text widget or has no text are passed over.
    if (!field || !field->GetText()) continue;
    // Six zero decimals are the mark of the toolkit's own float text, which a step value shows
    // when its field got no formatter for steps.
    EXPECT_EQ(std::string(field->GetText()).find(".000000"), std::string::npos)
        << std::hex << amp.rows[r].paramId << ": " << field->GetText();
  }
}

// The values are rows of the amp table, one run of the test for each.
INSTANTIATE_TEST_SUITE_P(Vorn, AmpFields, testing::Values(size_t{0}, size_t{1}, size_t{2}, size_t{3}));

// A small mixer strip: the channel's pan with its field, Mute and Solo.
class MixerStrip : public ParamView {
 protected:
  // The panel has to be written before Bind loads it by name. It is bound to group 0x800 with the
  // rows of mixer channel 0, and the base class runs first because it checks that the rig is
  // ready.
  void SetUp() override {
    ParamView::SetUp();
    rig.WritePanel("test-strip.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<zq>
  <panel_widget id="strp" left="0" top="0" width="200" height="120">
    <knob_widget id="PAN_" left="10" top="10" width="48" height="48"><image>701</image></knob_widget>
    <number_text_edit_widget id="PPAN" left="4" top="62" width="60" height="18">
      <text><label>0</label><font name="Avenir Next Condensed" size="12"/></text>
    </number_text_edit_widget>
    <toggle_widget id="MUTE" left="80" top="10" width="40" height="24"><bg_color>0xFF2B2522</bg_color></toggle_widget>
    <toggle_widget id="SOLO" left="130" top="10" width="40" height="24"><bg_color>0xFF2B2522</bg_color></toggle_widget>
    <panel_widget id="SPOP" left="0" top="90" width="200" height="30"><visible>no</visible></panel_widget>
  </panel_widget>
</zq>
)");
    const K47FixedTable rows = K47MixerChannelRows(0);
    controller = Bind("test-strip.xml", 0x800, rows.rows, static_cast<uint32_t>(rows.count));
    ASSERT_NE(controller, nullptr);
  }
  K47ParamViewController* controller = nullptr;
};

TEST_F(MixerStrip, SoloOnReadsTheMuteTheEngineCleared) {
  // Lights Mute through the host, so there is something for Solo to clear.
  rig.HostChange(0x802, K47Bool(true));
  ASSERT_EQ(rig.Find("MUTE")->GetValue(), 1);
  // Stands for the engine clearing Mute by itself: the stored value changes and no event tells the
  // view, whose Mute still shows 1.
  rig.Bridge().SetValue(0x802, K47Bool(false));
  rig.Bridge().ClearRecords();
  rig.Click("SOLO");
  // Mute alone is read again, not the whole group.
  EXPECT_EQ(rig.Bridge().Reads(), std::vector<int32_t>({0x802}));
  EXPECT_EQ(rig.Find("MUTE")->GetValue(), 0);
  // Solo off reads nothing.
  rig.Bridge().ClearRecords();
  // The second click turns Solo off again.
  rig.Click("SOLO");
  EXPECT_TRUE(rig.Bridge().Reads().empty());
}

// The strip's overlay is shown and lets the mouse through to the controls.
TEST_F(MixerStrip, TheOverlayIsShownAndDeafToTheMouse) {
  ZqWidget* overlay = rig.Find("SPOP");
  ASSERT_NE(overlay, nullptr);
  // The panel file marks this widget as not visible, so it was the binding that showed it.
  EXPECT_TRUE(overlay->IsVisibleInTree(false));
  EXPECT_TRUE(overlay->HasFlags(kZqFlagIgnoresMouse));
}

TEST_F(MixerStrip, AMonoOutputDisablesThePanAndItsField) {
  // The second count is the output's; two channels in and one out leave the pan nothing to do.
  rig.Bridge().SetChannelCounts(2, 1);
  controller->RefreshAll(true);
  EXPECT_FALSE(rig.Find("PAN_")->IsEnabledInTree(false));
  EXPECT_FALSE(rig.Find("PPAN")->IsEnabledInTree(false));
  // Back to two outputs, to show that a refresh also enables the pair again and does not just
  // switch it off.
  rig.Bridge().SetChannelCounts(2, 2);
  controller->RefreshAll(true);
  EXPECT_TRUE(rig.Find("PAN_")->IsEnabledInTree(false));
  EXPECT_TRUE(rig.Find("PPAN")->IsEnabledInTree(false));
}

TEST_F(MixerStrip, ThePanFieldTakesTypedSides) {
  // The field is a hover field: the knob's double click opens it.
  rig.DoubleClick("PAN_");
  // The edit must be open before text is typed; the double click on the knob stands in for one on
  // the field.
  ASSERT_TRUE(rig.IsTextEditing());
  ASSERT_TRUE(rig.TypeText("L20"));
  // "L20" parses to the display value 100 - 20 = 80, and 80 on the pan's scale of 0 to 200 is 0.4
  // for the engine.
  EXPECT_FLOAT_EQ(rig.Bridge().Value(0x800).value.f, 0.4f);
  char text[kZqValueTextSize];
  rig.Find("PPAN")->FormatValue(text, true);
  // The way back gives the same side and amount: 0.4 shows as 80, which is 20 left of the centre
  // at 100.
  EXPECT_STREQ(text, "L 20 %");
  // A refused text leaves the value.
  rig.DoubleClick("PAN_");
  // The letter after the number is a valid form, but 150 is more than the 100 a side allows, so
  // the parser answers false and the engine keeps 0.4. TypeText still answers true, so its result
  // does not tell whether the text was taken.
  ASSERT_TRUE(rig.TypeText("150L"));
  EXPECT_FLOAT_EQ(rig.Bridge().Value(0x800).value.f, 0.4f);
}

}  // namespace
