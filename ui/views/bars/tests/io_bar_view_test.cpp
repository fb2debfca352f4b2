// The IO bar: meters fed from the status record on every tick, channel
// counts, the record's offsets, and the two level knobs.
#include <cmath>
#include <cstring>

#include "app/product/qv_varnholt_app.h"
#include "gui/widgets/zq_text_widget.h"
#include "ui/views/bars/tests/bars_fixture.h"
#include "ui/widgets/k47_clip_element.h"
#include "ui/widgets/k47_meter_element.h"
#include "ui/widgets/k47_meter_well.h"
#include "ui/widgets/k47_meter_widget.h"

namespace {

// Asks the channel's bar element itself, so the tests see what the well shows and not what the
// record says.
float Level(K47MeterWidget* meter, uint32_t channel) {
  return meter->GetWell(channel)->GetElement()->GetLevel();
}
bool Lit(K47MeterWidget* meter, uint32_t channel) {
  return meter->GetWell(channel)->GetClipLamp()->IsLit();
}

TEST_F(Bars, TheIOBarFindsBothMetersAndStartsItsTimer) {
  K47IOBarViewController* c = BindIOBar();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetInputMeter(), rig.Find("imtr"));
  EXPECT_EQ(c->GetOutputMeter(), rig.Find("omtr"));
  ASSERT_NE(c->GetMeterTimer(), nullptr);
  EXPECT_TRUE(c->GetMeterTimer()->IsRunning());
  // One binding for each of the two level knobs; the meters are not bound to parameters.
  EXPECT_EQ(c->GetBoundCount(), 2u);
}

TEST_F(Bars, MetersShowTheRecordsLevelsAndClipFlags) {
  K47IOBarViewController* c = BindIOBar();
  ASSERT_NE(c, nullptr);
  // Four different levels and crossed clip flags, so that swapped channels or swapped meters would
  // fail the checks.
  WriteInput(2, -6.0f, -12.0f, true, false);
  WriteOutput(2, -30.0f, -24.0f, false, true);
  // Two timer intervals, which leaves room for at least one update after the record was written.
  rig.Tick(20);
  K47MeterWidget* in = c->GetInputMeter();
  K47MeterWidget* out = c->GetOutputMeter();
  EXPECT_FLOAT_EQ(Level(in, 0), -6.0f);
  EXPECT_FLOAT_EQ(Level(in, 1), -12.0f);
  EXPECT_FLOAT_EQ(Level(out, 0), -30.0f);
  EXPECT_FLOAT_EQ(Level(out, 1), -24.0f);
  EXPECT_TRUE(Lit(in, 0));
  EXPECT_FALSE(Lit(in, 1));
  EXPECT_FALSE(Lit(out, 0));
  EXPECT_TRUE(Lit(out, 1));
}

TEST_F(Bars, MetersUpdateEveryTenMillisecondsWithTheRecordUnchanged) {
  K47IOBarViewController* c = BindIOBar();
  ASSERT_NE(c, nullptr);
  // Set to not rendering, since the meters have to run on their timer without any audio.
  rig.Bridge().SetRendering(false);
  WriteInput(2, -10.0f, -10.0f);
  rig.Tick(30);
  // The fall below is reckoned from this level, so the test stops here if the bar has not reached
  // it.
  ASSERT_FLOAT_EQ(Level(c->GetInputMeter(), 0), -10.0f);
  // Far enough down that the bar is still falling at the end: ten updates take it from -10 to
  // -22.5 dB.
  WriteInput(2, -120.0f, -120.0f);
  // The ticks so far have read the status already, so only the difference from this count is
  // checked.
  const int32_t reads = rig.Bridge().StatusReads();
  rig.Tick(100);
  // One read and one 1.25 dB fall per 10 ms, the record never changing.
  EXPECT_EQ(rig.Bridge().StatusReads() - reads, 10);
  EXPECT_FLOAT_EQ(Level(c->GetInputMeter(), 0), -10.0f - 10 * 1.25f);
  EXPECT_FLOAT_EQ(Level(c->GetInputMeter(), 1), -10.0f - 10 * 1.25f);
}

TEST_F(Bars, ABusyBridgeKeepsTheMetersOnTheLastRecord) {
  K47IOBarViewController* c = BindIOBar();
  ASSERT_NE(c, nullptr);
  WriteOutput(2, -20.0f, -20.0f);
  rig.Tick(20);
  // From here the bridge is busy. Had the app's copy been emptied, the shown count would drop to
  // 0; had the meter been fed silence, five updates at 1.25 dB each could bring the bar down to
  // -26.25 dB.
  rig.Bridge().SetBusy(true);
  rig.Tick(50);
  EXPECT_FLOAT_EQ(Level(c->GetOutputMeter(), 0), -20.0f);
  EXPECT_EQ(c->GetOutputMeter()->GetShownChannels(), 2u);
}

// The recorded count is signed as in the record, so that -1 can be tried; the shown count cannot
// go below 0.
struct CountCase {
  int32_t recorded;
  uint32_t shown;
};

class IOBarChannelCount : public Bars, public ::testing::WithParamInterface<CountCase> {};

TEST_P(IOBarChannelCount, TheOutputMeterShowsAtMostItsWells) {
  K47IOBarViewController* c = BindIOBar();
  ASSERT_NE(c, nullptr);
  // Both slots are filled whatever the count. With a count of 3 the entry keeps 3 channels, the
  // meter shows 2, and the feeding loop ends after the second slot.
  WriteOutput(GetParam().recorded, -18.0f, -24.0f, false, false);
  rig.Tick(20);
  K47MeterWidget* out = c->GetOutputMeter();
  EXPECT_EQ(out->GetShownChannels(), GetParam().shown);
  // Levels are compared just for the channels shown; with a count of 0 the feeding loop does not
  // run at all.
  if (GetParam().shown >= 1) {
    EXPECT_FLOAT_EQ(Level(out, 0), -18.0f);
  }
  if (GetParam().shown >= 2) {
    EXPECT_FLOAT_EQ(Level(out, 1), -24.0f);
  }
}

// 1 is a mono output; above two the record still has two slots; a
// negative count is none.
INSTANTIATE_TEST_SUITE_P(Counts, IOBarChannelCount,
                         ::testing::Values(CountCase{1, 1}, CountCase{2, 2}, CountCase{0, 0}, CountCase{3, 2},
                                           CountCase{7, 2}, CountCase{-1, 0}));

TEST_F(Bars, AMonoOutputShowsOneStretchedChannel) {
  K47IOBarViewController* c = BindIOBar();
  ASSERT_NE(c, nullptr);
  // Two input channels and one output channel, so the input meter serves as the measure for the
  // output's single well.
  rig.Bridge().SetChannelCounts(2, 1);
  rig.Tick(20);
  K47MeterWidget* out = c->GetOutputMeter();
  EXPECT_EQ(out->GetShownChannels(), 1u);
  EXPECT_EQ(c->GetInputMeter()->GetShownChannels(), 2u);
  // One well over the space of two.
  EXPECT_GT(out->GetWell(0)->GetLocalBounds().Height(),
            c->GetInputMeter()->GetWell(0)->GetLocalBounds().Height());
}

// The record's layout as the processor writes it: each field at its own
// offset, read back little-endian.
TEST(StatusMeterEntry, FieldsAreReadAtTheirOffsets) {
  // The offsets are defined both here and in the app; if the two drifted apart, the meters would
  // read the wrong bytes.
  EXPECT_EQ(kK47StatusInputMeterAt, QvVarnholtApp::kStatusInputMeter);
  EXPECT_EQ(kK47StatusOutputMeterAt, QvVarnholtApp::kStatusOutputMeter);
  QvRealTimeStatus s{};
  const uint8_t inCount[4] = {0x02, 0x00, 0x00, 0x00};
  // Plain numbers instead of the offset constants, so a changed constant cannot move the written
  // and the read position together.
  std::memcpy(s.bytes + 4, inCount, 4);
  // -6.0f and -12.0f as little-endian bytes.
  const uint8_t minus6[4] = {0x00, 0x00, 0xC0, 0xC0};
  // -12 is -1.5 times 2 to the power of 3, which has the bits 0xC1400000; with the low byte first
  // that is 00 00 40 C1.
  const uint8_t minus12[4] = {0x00, 0x00, 0x40, 0xC1};
  std::memcpy(s.bytes + 8, minus6, 4);
  std::memcpy(s.bytes + 12, minus12, 4);
  s.bytes[16] = 0;
  s.bytes[17] = 1;
  // Sets the low byte alone; the other three bytes of the count are zero from the initialisation
  // of the record.
  s.bytes[20] = 1;
  std::memcpy(s.bytes + 24, minus12, 4);
  std::memcpy(s.bytes + 28, minus6, 4);
  s.bytes[32] = 1;
  s.bytes[33] = 0;

  const K47MeterEntry in = K47ReadMeterEntry(s, kK47StatusInputMeterAt);
  EXPECT_EQ(in.channels, 2u);
  EXPECT_EQ(in.levelDb[0], -6.0f);
  EXPECT_EQ(in.levelDb[1], -12.0f);
  EXPECT_FALSE(in.clip[0]);
  EXPECT_TRUE(in.clip[1]);
  const K47MeterEntry out = K47ReadMeterEntry(s, kK47StatusOutputMeterAt);
  EXPECT_EQ(out.channels, 1u);
  EXPECT_EQ(out.levelDb[0], -12.0f);
  // The count is 1, yet the second level is there: the reader fills both slots and leaves it to
  // the feeder to heed the count.
  EXPECT_EQ(out.levelDb[1], -6.0f);
  EXPECT_TRUE(out.clip[0]);
  EXPECT_FALSE(out.clip[1]);
}

TEST(StatusMeterEntry, AnEntryPastTheRecordReadsAsNoChannels) {
  QvRealTimeStatus s;
  std::memset(s.bytes, 0xFF, sizeof s.bytes);
  // Eight bytes would hold the count and one level, but an entry takes 14 up to its last clip
  // flag, so the reader returns before it touches the record.
  const K47MeterEntry e = K47ReadMeterEntry(s, kQvRealTimeStatusBytes - 8);
  EXPECT_EQ(e.channels, 0u);
}

// Each id is four letters and the terminating zero.
struct LevelRow {
  char control[5];
  char field[5];
  uint32_t param;
};

TEST_F(Bars, TheLevelKnobsDriveTheirParametersAndFields) {
  ASSERT_NE(BindIOBar(), nullptr);
  for (const LevelRow& row : {LevelRow{"ipkb", "ipeb", 0x200}, LevelRow{"opkb", "opeb", 0x201}}) {
    SCOPED_TRACE(row.control);
    rig.Drag(row.control, 40, 4);
    const std::vector<int32_t> g = Gestures(row.param);
    // Has to stop the test on failure, because front() and back() need a filled list; a drag gives
    // at least a begin and an end.
    ASSERT_GE(g.size(), 2u);
    EXPECT_EQ(g.front(), kQvGestureBegin);
    EXPECT_EQ(g.back(), kQvGestureEnd);
    ZqWidget* knob = rig.Find(row.control);
    // The bridge stores the normalized value while the knob counts in its own steps, so the knob's
    // value is converted before comparing.
    EXPECT_FLOAT_EQ(rig.Bridge().Value(static_cast<int32_t>(row.param)).value.f,
                    knob->ValueToNormalized(knob->GetValue()));
    // The field is a plain text widget: the value shows only as its text.
    auto* field = dynamic_cast<ZqTextWidget*>(rig.Find(row.field));
    ASSERT_NE(field, nullptr);
    char text[kZqValueTextSize];
    knob->FormatValue(text, true);
    // Without this check, two empty texts would pass as equal.
    EXPECT_NE(text[0], '\0');
    EXPECT_STREQ(field->GetText(), text);
  }
  EXPECT_TRUE(rig.Bridge().Faults().empty());
}

}  // namespace
