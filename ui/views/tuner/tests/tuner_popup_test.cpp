// The tuner popup on the view rig: the processor settings it sends as it
// shows and hides, and the displays it drives from the status record.
#include "ui/views/tuner/k47_popup_tuner_view_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/product/qv_product_events.h"
#include "gui/widgets/zq_text_widget.h"
#include "plugin/core/base/byte_order.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/timers/yq_basic_timer.h"
#include "ui/views/tuner/k47_tuner_reading.h"
#include "ui/widgets/k47_tuner_needle.h"
#include "ui/widgets/k47_tuner_note.h"
#include "ui/widgets/k47_tuner_note_deviation.h"
#include "ui/widgets/k47_tuner_strobe.h"

namespace {

// Sets() takes 0x20000 off these ids, so they appear in the expected lists as 6, 7 and 8.
constexpr int32_t kTuner = 0x20006;
constexpr int32_t kMute = 0x20007;
constexpr int32_t kReference = 0x20008;

class TunerPopup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.IsReady());
    // The filter state belongs to the process, so without a reset a test would start from the note
    // and deviation the one before it left behind.
    K47ResetTunerFilter();
  }
  void TearDown() override { K47ResetTunerFilter(); }

  void Open() {
    owned.reset(new K47PopupTunerViewController(&rig.App()));
    popup = owned.get();
    ASSERT_NE(popup->GetNote(), nullptr);
    ASSERT_NE(popup->GetNeedle(), nullptr);
    ASSERT_NE(popup->GetStrobe(), nullptr);
    // Cleared between construction and showing, so that Sets() holds only what the showing sent.
    rig.Bridge().ClearRecords();
    const ZqRect frame = popup->GetWidget()->GetBounds();
    popup->Show(ZqRect::FromSize(40, 40, frame.Width(), frame.Height()));
    rig.Step();
  }
  // Writes the four tuner fields into the bridge's record, then has the app fetch it, because the
  // popup reads the app's record and not the bridge's. The popup itself changes only on its next
  // Refresh.
  void SetReading(int32_t result, int32_t note, int32_t deviation, int32_t offset = 0) {
    uint8_t* b = rig.Bridge().Status().bytes;
    QvByteOrder::StoreU32LE(b + kK47StatusTunerResult, static_cast<uint32_t>(result));
    QvByteOrder::StoreU32LE(b + kK47StatusTunerNote, static_cast<uint32_t>(note));
    QvByteOrder::StoreU32LE(b + kK47StatusTunerDeviation, static_cast<uint32_t>(deviation));
    QvByteOrder::StoreU32LE(b + kK47StatusNoteOffset, static_cast<uint32_t>(offset));
    rig.App().RefreshRealTimeStatus();
  }
  // The ids set, in order, with their values as text.
  std::vector<std::string> Sets() {
    std::vector<std::string> out;
    for (const K47BridgeSet& s : rig.Bridge().Sets()) {
      // Checked for each recorded set, so every test that calls Sets() also checks the request
      // kind.
      EXPECT_EQ(s.gesture, K47PopupTunerViewController::kRequestKind);
      // The text shows the type as well as the value: an int 440 reads "440", while a float 441.5
      // reads "441.500000", as std::to_string writes six decimals.
      std::string v = s.value.type == 1   ? (s.value.value.b ? "true" : "false")
                      : s.value.type == 2 ? std::to_string(s.value.value.i)
                                          : std::to_string(s.value.value.f);
      out.push_back(std::to_string(s.id - 0x20000) + "=" + v);
    }
    return out;
  }
  std::string NoteText() const { return popup->GetNote()->GetText()->GetText(); }
  bool Visible(ZqWidget* w) const { return w && w->IsVisibleInTree(false); }

  K47ViewRig rig;
  // Goes before the rig's app.
  std::unique_ptr<K47PopupTunerViewController> owned;
  // Borrowed from owned, which keeps the controller alive after Dismiss, so its state can still be
  // checked.
  K47PopupTunerViewController* popup = nullptr;
};

TEST_F(TunerPopup, ShowingSwitchesTheTunerOnAndHidingOff) {
  Open();
  EXPECT_EQ(Sets(), std::vector<std::string>({"6=true", "7=true", "8=440"}));
  EXPECT_TRUE(popup->IsRunning());
  ASSERT_NE(popup->GetTimer(), nullptr);
  EXPECT_FALSE(popup->GetTimer()->IsStopped());
  EXPECT_EQ(popup->GetTimer()->Interval(), 20u);
  // Drops the three sets from the showing, so the next list holds only the two from hiding, mute
  // before tuner.
  rig.Bridge().ClearRecords();
  popup->Dismiss();
  rig.Step();
  EXPECT_EQ(Sets(), std::vector<std::string>({"7=false", "6=false"}));
  EXPECT_FALSE(popup->IsRunning());
  EXPECT_TRUE(popup->GetTimer()->IsStopped());
}

// One pair of stored preferences and the sets, in order, that showing the popup must send for
// them.
struct PreferenceCase {
  const char* name;
  QvVariant mute;
  QvVariant reference;
  std::vector<std::string> sets;
};

class TunerPreferences : public TunerPopup, public ::testing::WithParamInterface<PreferenceCase> {};

TEST_P(TunerPreferences, AreSentByTheirType) {
  rig.App().SetPreference("TunerMute", GetParam().mute);
  rig.App().SetPreference("TunerReferenceFreq", GetParam().reference);
  Open();
  EXPECT_EQ(Sets(), GetParam().sets);
}

// 432, 441.5 and the lower limit 400 go through unchanged. 481 and 399.0 lie just outside the
// range and are replaced by the int default, so even the float 399.0 comes out as "8=440" without
// decimals.
INSTANTIATE_TEST_SUITE_P(
    Prefs, TunerPreferences,
    ::testing::Values(
        PreferenceCase{"Unmuted", QvVariant(false), QvVariant(int32_t{432}), {"6=true", "7=false", "8=432"}},
        PreferenceCase{
            "FloatReference", QvVariant(true), QvVariant(441.5f), {"6=true", "7=true", "8=441.500000"}},
        PreferenceCase{"TooHigh", QvVariant(true), QvVariant(int32_t{481}), {"6=true", "7=true", "8=440"}},
        PreferenceCase{"TooLow", QvVariant(true), QvVariant(399.0f), {"6=true", "7=true", "8=440"}},
        PreferenceCase{"Edges", QvVariant(true), QvVariant(int32_t{400}), {"6=true", "7=true", "8=400"}}),
    [](const ::testing::TestParamInfo<PreferenceCase>& info) { return std::string(info.param.name); });

TEST_F(TunerPopup, ARefusedStartIsReportedAndNothingRuns) {
  // Has to come before Open, since the tuner is requested while the popup is being shown.
  rig.Bridge().Refuse(kTuner);
  Open();
  const std::vector<QvUIEvent> status = rig.EventsOf(kQvEventStatusMessage);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_STREQ(status[0].payload.MemberConst("text").GetString().CStr(), "Failed to start tuner.");
  EXPECT_EQ(status[0].payload.MemberConst("error").ToInt32(), K47RecordingBridge::kRefusal);
  EXPECT_FALSE(popup->IsRunning());
  EXPECT_TRUE(popup->GetTimer()->IsStopped());
  // ViewWillAppear returns on the refusal, before it reaches the mute and the reference.
  EXPECT_EQ(rig.Bridge().SetsOf(kMute).size(), 0u);
  EXPECT_EQ(rig.Bridge().SetsOf(kReference).size(), 0u);
}

// Starts unmuted, so the first click switches the mute on and the second switches it off.
TEST_F(TunerPopup, ARefusedMuteIsReportedOnlyWhenSwitchingOn) {
  rig.App().SetPreference("TunerMute", QvVariant(false));
  Open();
  rig.Bridge().Refuse(kMute);
  rig.Bridge().ClearRecords();
  ASSERT_NE(rig.Find("MUTE"), nullptr);
  rig.Click("MUTE");
  // The refusal does not turn the toggle back.
  EXPECT_EQ(rig.Find("MUTE")->GetValue(), 1);
  EXPECT_EQ(Sets(), std::vector<std::string>({"7=true"}));
  ASSERT_EQ(rig.EventsOf(kQvEventStatusMessage).size(), 1u);
  EXPECT_STREQ(rig.EventsOf(kQvEventStatusMessage)[0].payload.MemberConst("text").GetString().CStr(),
               "Failed to mute tuner.");
  rig.Click("MUTE");
  // The second request is refused too, but it was for mute off, so the count of messages stays at
  // one.
  EXPECT_EQ(rig.EventsOf(kQvEventStatusMessage).size(), 1u);
}

TEST_F(TunerPopup, NoNoteHidesEveryIndicator) {
  Open();
  // A real note is shown first, so that the checks below prove the indicators were hidden and not
  // merely never shown.
  SetReading(0, 61, 0);
  popup->Refresh();
  ASSERT_EQ(NoteText(), "D");
  // The result is still 0 here, so this goes through ShowReading with no note and not through
  // ShowEmptyReading.
  SetReading(0, 128, 0);
  popup->Refresh();
  EXPECT_EQ(NoteText(), "-");
  EXPECT_FALSE(Visible(popup->GetNote()->GetFlatSign()));
  EXPECT_FALSE(Visible(popup->GetNote()->GetSharp()));
  EXPECT_FALSE(Visible(popup->GetNote()->GetFlat()));
  EXPECT_FALSE(Visible(popup->GetNeedle()->GetPointer()));
}

struct ShownNote {
  int32_t note;
  int32_t offset;
  const char* text;
  bool flat;
};
class TunerNoteShown : public TunerPopup, public ::testing::WithParamInterface<ShownNote> {};
TEST_P(TunerNoteShown, AsLetterAndFlatSign) {
  Open();
  SetReading(0, GetParam().note, 0, GetParam().offset);
  popup->Refresh();
  EXPECT_EQ(NoteText(), GetParam().text);
  EXPECT_EQ(Visible(popup->GetNote()->GetFlatSign()), GetParam().flat);
}
// 61 is 1 in the octave, a D with the flat sign. With offset 11 it becomes 12 and wraps to 0, C;
// 60 with offset -1 becomes -1 and wraps to 11, B.
INSTANTIATE_TEST_SUITE_P(Notes, TunerNoteShown,
                         ::testing::Values(ShownNote{61, 0, "D", true}, ShownNote{61, 11, "C", false},
                                           ShownNote{60, -1, "B", false}));

TEST_F(TunerPopup, IndicatorsShowTheSideOfTheDeviation) {
  Open();
  // A new note starts the smoother at the reading itself.
  SetReading(0, 64, 15);
  popup->Refresh();
  // 15 lies within the 20 that lights both indicators.
  EXPECT_TRUE(Visible(popup->GetNote()->GetSharp()));
  EXPECT_TRUE(Visible(popup->GetNote()->GetFlat()));
  EXPECT_EQ(popup->GetNote()->GetSharp()->GetValue(), 15);
  // ShowReading hands 15 to both indicators; the flat one is expected to hold 0, so the limit to
  // its own side lies in the widget.
  EXPECT_EQ(popup->GetNote()->GetFlat()->GetValue(), 0);
  EXPECT_TRUE(Visible(popup->GetNeedle()->GetPointer()));
  EXPECT_EQ(popup->GetNeedle()->GetValue(), 15);
  // The new note restarts the filter, so -30 shows at once. On the old note the median of -30, 15
  // and 15 would have kept the display at 15.
  SetReading(0, 65, -30);
  popup->Refresh();
  EXPECT_FALSE(Visible(popup->GetNote()->GetSharp()));
  EXPECT_TRUE(Visible(popup->GetNote()->GetFlat()));
  EXPECT_EQ(popup->GetNote()->GetFlat()->GetValue(), -30);
  // No reading at all: the displays are cleared.
  SetReading(-2, 65, -30);
  popup->Refresh();
  EXPECT_EQ(NoteText(), "-");
  EXPECT_FALSE(Visible(popup->GetNote()->GetFlat()));
  EXPECT_FALSE(Visible(popup->GetNeedle()->GetPointer()));
  EXPECT_EQ(popup->GetNeedle()->GetValue(), 0);
}

TEST_F(TunerPopup, TheStrobeDriftsWithTheDeviationOnTheTimer) {
  // Set before Open because the type is read only while the popup is being shown.
  rig.App().SetPreference("TunerType", QvVariant(int32_t{1}));
  Open();
  EXPECT_TRUE(Visible(popup->GetStrobe()));
  EXPECT_FALSE(Visible(popup->GetNeedle()));
  ZqWidget* band = popup->GetStrobe()->GetBand(0);
  ASSERT_NE(band, nullptr);
  SetReading(0, 69, 8);
  popup->Refresh();
  EXPECT_TRUE(Visible(band));
  const int32_t left = band->GetBounds().left;
  popup->Refresh();
  // With a deviation of 8, one refresh is expected to move the band by one.
  EXPECT_EQ(band->GetBounds().left, left + 1);
  // The timer refreshes every 20 ms on its own.
  rig.Tick(100);
  // One step was made by hand above, so passing left + 2 takes at least two more from the timer.
  // Only a lower bound is checked, so the exact number of ticks does not matter.
  EXPECT_GT(band->GetBounds().left, left + 2);
}

}  // namespace

namespace {

// The popup opened from a button: the frame's arrow tip under the button's
// centre, the tuner running as on any showing.
TEST_F(TunerPopup, ShowBelowPutsTheArrowUnderTheAnchor) {
  // The anchor spans x 500 to 560 and y 20 to 50, which gives the centre 530 and the lower edge 50
  // expected below.
  ZqWidget* anchor = new ZqWidget(static_cast<int32_t>(ZqFourCC("tanc")), ZqRect::FromSize(500, 20, 60, 30),
                                  ZqColor(), nullptr);
  rig.Root()->AddChild(anchor, false);
  // Built here and not through Open, which would show the popup with Show.
  owned.reset(new K47PopupTunerViewController(&rig.App()));
  popup = owned.get();
  rig.Bridge().ClearRecords();
  popup->ShowBelow(anchor);
  rig.Step();
  EXPECT_TRUE(popup->IsShowing());
  const ZqRect frame = popup->GetWidget()->GetBounds();
  EXPECT_EQ(frame.left, 530 - frame.Width() / 2 - K47PopupTunerViewController::kArrowOffset);
  EXPECT_EQ(frame.top, 50);
  // The same three sets as for Show, so this path starts the tuner exactly once.
  EXPECT_EQ(Sets(), std::vector<std::string>({"6=true", "7=true", "8=440"}));
  popup->Dismiss();
  rig.Step();
  EXPECT_FALSE(popup->IsRunning());
}

}  // namespace
