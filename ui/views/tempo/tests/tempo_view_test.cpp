// The tempo strip on the view rig: taps timed by the core's clock pointed
// at the headless one, the status record's tempo and mode as the processor
// reports them, and the preset tempo as the editor sets it.
#include "ui/views/tempo/k47_tempo_view_controller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/product/qv_product_events.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
#include "plugin/core/base/byte_order.h"
#include "plugin/core/base/core_clock.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/timers/yq_basic_timer.h"
#include "ui/widgets/k47_tap_tempo_button.h"

namespace {

constexpr int32_t kPresetTempo = 0xD00;

class TempoView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.IsReady());
    previous_ = g_qvCoreClock.exchange(&ZqHeadlessClock);
    rig.WritePanel("test-tempo.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<zq>
  <panel_widget id="BPMW" left="0" top="0" width="234" height="32">
    <number_text_edit_widget id="TMPO" left="56" top="4" width="80" height="24">
      <text><label>120</label><font name="Avenir Next Condensed" size="13"/></text>
      <range min="200" max="2400" param_min="20.0" param_max="240.0"/>
    </number_text_edit_widget>
    <pushbutton_widget id="TAPB" left="144" top="4" width="82" height="24">
      <text><label>TAP</label><font name="Roboto Medium" size="12"/></text>
    </pushbutton_widget>
  </panel_widget>
</zq>
)");
  }
  void TearDown() override { g_qvCoreClock.store(previous_); }

  // The status record as the processor writes it.
  void SetStatusTempo(float bpm, bool preset) {
    uint32_t bits;
    std::memcpy(&bits, &bpm, sizeof bits);
    QvByteOrder::StoreU32LE(rig.Bridge().Status().bytes + K47TempoViewController::kStatusTempo, bits);
    rig.Bridge().Status().bytes[K47TempoViewController::kStatusTempoIsPreset] = preset ? 1 : 0;
  }
  // The strip appears as the root controller; the records of its
  // appearance are dropped.
  void Show() {
    ZqWidget* panel = rig.LoadPanel("test-tempo.xml");
    ASSERT_NE(panel, nullptr);
    controller = new K47TempoViewController(&rig.App(), panel);
    rig.SetRootController(controller);
    ASSERT_NE(controller->GetTempoField(), nullptr);
    ASSERT_NE(controller->GetTapButton(), nullptr);
    rig.Bridge().ClearRecords();
    rig.ClearEvents();
  }
  std::string FieldText() const {
    char text[kZqValueTextSize] = {};
    controller->GetTempoField()->FormatValue(text, true);
    return text;
  }
  std::vector<float> TempoSets() {
    std::vector<float> sets;
    for (const K47BridgeSet& s : rig.Bridge().SetsOf(kPresetTempo)) {
      EXPECT_EQ(s.gesture, 0);
      sets.push_back(s.value.value.f);
    }
    return sets;
  }

  K47ViewRig rig;
  K47TempoViewController* controller = nullptr;

 private:
  QvCoreClockFn previous_ = nullptr;
};

struct TapCase {
  const char* name;
  std::vector<uint32_t> intervals;  // before each tap after the first
  std::vector<float> sets;          // the preset tempi sent
  const char* text;                 // the field at the end
  uint32_t held;                    // intervals the estimator holds at the end
};

class TapSeries : public TempoView, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapSeries, SetsThePresetTempoAndShowsIt) {
  const TapCase& c = GetParam();
  rig.Bridge().SetValue(kPresetTempo, K47Float(90.0f));
  SetStatusTempo(90.0f, true);
  Show();
  ASSERT_EQ(FieldText(), "90.0");
  rig.Click("TAPB");
  for (uint32_t interval : c.intervals) {
    rig.Tick(interval);
    rig.Click("TAPB");
  }
  EXPECT_EQ(TempoSets(), c.sets);
  EXPECT_EQ(FieldText(), c.text);
  EXPECT_EQ(controller->GetTapButton()->GetValue(), controller->GetTempoField()->GetValue());
  EXPECT_EQ(controller->GetTapButton()->GetEstimator().GetCount(), c.held);
  EXPECT_TRUE(rig.Bridge().Faults().empty());
}

// A tap that measures the tempo already held changes nothing, so sends
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Taps, TapSeries,
    ::testing::Values(TapCase{"EvenTapsStayAt120", {500, 500, 500}, {120.0f}, "120.0", 3},
                      TapCase{
                          "APauseRestartsThenTheSeriesGoesOn", {500, 500, 4001, 500}, {120.0f}, "120.0", 1},
                      TapCase{"APauseAloneRestarts", {500, 500, 4001}, {120.0f}, "120.0", 0},
                      TapCase{"AnOutlierRestartsAndTheTempoStays", {500, 500, 350}, {120.0f}, "120.0", 0},
                      TapCase{"QuickTapsStopAtTheMaximum", {100}, {240.0f}, "240.0", 1},
                      TapCase{"SlowTapsStopAtTheMinimum", {4000}, {20.0f}, "20.0", 1}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(TempoView, ATypedTempoIsThePresetTempo) {
  SetStatusTempo(120.0f, true);
  Show();
  rig.DoubleClick("TMPO");
  ASSERT_TRUE(rig.IsTextEditing());
  ASSERT_TRUE(rig.TypeText("90"));
  EXPECT_EQ(TempoSets(), std::vector<float>({90.0f}));
  EXPECT_EQ(FieldText(), "90.0");
  // The tap button holds the same value and compares its next tap with it.
  EXPECT_EQ(controller->GetTapButton()->GetValue(), 900);
  EXPECT_FLOAT_EQ(controller->GetTapButton()->GetEstimator().GetTempo(), 90.0f);
}

TEST_F(TempoView, ARefusedTempoIsReported) {
  rig.Bridge().SetValue(kPresetTempo, K47Float(90.0f));
  SetStatusTempo(90.0f, true);
  Show();
  rig.Bridge().Refuse(kPresetTempo);
  rig.Click("TAPB");
  rig.Tick(500);
  rig.Click("TAPB");
  const std::vector<QvUIEvent> status = rig.EventsOf(kQvEventStatusMessage);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(std::string(status[0].payload.MemberConst("text").GetString().CStr()),
            "Failed to set new preset tempo.");
  EXPECT_EQ(status[0].payload.MemberConst("error").GetType(), kQvVariantEmpty);
}

TEST_F(TempoView, TheHostTempoDisablesBothAndIsFollowed) {
  rig.Bridge().SetValue(kPresetTempo, K47Float(90.0f));
  SetStatusTempo(133.5f, false);
  Show();
  EXPECT_EQ(controller->GetMode(), K47TempoViewController::kHostTempo);
  ASSERT_NE(controller->GetTimer(), nullptr);
  EXPECT_FALSE(controller->GetTimer()->IsStopped());
  EXPECT_EQ(controller->GetTimer()->Interval(), 50u);
  EXPECT_TRUE(controller->GetTimer()->IsRepeating());
  EXPECT_EQ(FieldText(), "133.5");
  EXPECT_FALSE(controller->GetTempoField()->IsEnabledInTree(false));
  EXPECT_FALSE(controller->GetTapButton()->IsEnabledInTree(false));
  // The IO bar refreshes the record; the strip shows it on its next tick.
  SetStatusTempo(99.0f, false);
  rig.App().RefreshRealTimeStatus();
  rig.Tick(100);
  EXPECT_EQ(FieldText(), "99.0");
  rig.Click("TAPB");
  rig.Tick(500);
  rig.Click("TAPB");
  EXPECT_TRUE(TempoSets().empty());
  // The preset's tempo applies again: the controls come back with it.
  SetStatusTempo(99.0f, true);
  rig.App().RefreshRealTimeStatus();
  rig.Tick(100);
  EXPECT_EQ(controller->GetMode(), K47TempoViewController::kPresetTempo);
  EXPECT_EQ(FieldText(), "90.0");
  EXPECT_TRUE(controller->GetTempoField()->IsEnabledInTree(false));
  EXPECT_TRUE(controller->GetTapButton()->IsEnabledInTree(false));
  EXPECT_TRUE(rig.Bridge().Sets().empty());
}

// In preset mode the field keeps what the user set, whatever the record
// says until the mode changes.
TEST_F(TempoView, PresetModeKeepsTheFieldBetweenModeChanges) {
  rig.Bridge().SetValue(kPresetTempo, K47Float(90.0f));
  SetStatusTempo(90.0f, true);
  Show();
  SetStatusTempo(150.0f, true);
  rig.App().RefreshRealTimeStatus();
  rig.Tick(200);
  EXPECT_EQ(FieldText(), "90.0");
  EXPECT_TRUE(rig.Bridge().Reads().empty());
}

struct TextCase {
  float bpm;
  const char* text;
};

class TempoText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TempoText, ShowsTenthsOrNoTempo) {
  char text[kZqValueTextSize] = {};
  K47FormatTempo(GetParam().bpm, true, text, nullptr, nullptr);
  EXPECT_STREQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, TempoText,
                         ::testing::Values(TextCase{0.0f, "--.--"}, TextCase{0.1f, "--.--"},
                                           TextCase{-5.0f, "--.--"}, TextCase{0.11f, "0.1"},
                                           TextCase{20.0f, "20.0"}, TextCase{133.45f, "133.4"},
                                           TextCase{240.0f, "240.0"}));

}  // namespace
