// The meters of the IO bar: layout, level mapping, ballistics of bar, peak
// line and clip lamp on 10 ms ticks, channel counts, bar pictures, the
// inverted test meter and what is redrawn.
#include <cmath>
#include <limits>
#include <vector>

#include "gui/toolkit/draw/zq_image.h"
#include "ui/timers/yq_basic_timer.h"
#include "ui/widgets/tests/meter_fixture.h"

namespace {

// NaN compares false with any number, so range checks made of plain less-than and greater-than
// tests would let it through.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The caller owns the returned reference and gives it back with Release. The width is widened to
// size_t before the multiplication, so the pixel count is not computed in 32 bits.
ZqImage* Solid(uint32_t argb, int32_t w, int32_t h) {
  return ZqImage::CreateFromPixels(std::vector<uint32_t>(static_cast<size_t>(w) * h, argb), ZqPoint{w, h});
}

TEST_F(MeterTest, TheLayoutStacksTwoWellsAboveTheLabelStrip) {
  Build();
  // Wells are 5 high at a pitch of 6, which puts well 1 at 6 and the strip at 12. The strip is 13
  // high and so reaches to 25, while the meter itself counts 21.
  EXPECT_EQ(meter_->GetBounds().Height(), 9 + 6 * 2);
  EXPECT_EQ(meter_->GetWell(0)->GetBounds(), ZqRect(0, 0, 100, 5));
  EXPECT_EQ(meter_->GetWell(1)->GetBounds(), ZqRect(0, 6, 100, 11));
  EXPECT_EQ(meter_->GetWell(0)->GetId(), static_cast<int32_t>(ZqFourCC("mtr0")));
  EXPECT_EQ(meter_->GetWell(1)->GetId(), static_cast<int32_t>(ZqFourCC("mtr1")));
  ASSERT_NE(meter_->GetLabels(), nullptr);
  EXPECT_EQ(meter_->GetLabels()->GetBounds(), ZqRect(0, 12, 100, 25));
  // The element leaves the lamp its square at the far end.
  EXPECT_EQ(Element()->GetBounds(), ZqRect(0, 0, 95, 5));
  EXPECT_EQ(Lamp()->GetBounds(), ZqRect(95, 0, 100, 5));
}

TEST_F(MeterTest, AWiderMeterStretchesWellsElementsAndStrip) {
  Build();
  // Child bounds are relative to the meter, so the offset of 10 vanishes and only the width of 360
  // arrives. The lamp keeps its 5 pixels and the element takes the other 355.
  meter_->SetBounds(ZqRect(10, 10, 370, 31), false);
  EXPECT_EQ(meter_->GetWell(1)->GetBounds(), ZqRect(0, 6, 360, 11));
  EXPECT_EQ(Element(1)->GetBounds(), ZqRect(0, 0, 355, 5));
  EXPECT_EQ(Lamp(1)->GetBounds(), ZqRect(355, 0, 360, 5));
  EXPECT_EQ(meter_->GetLabels()->GetBounds(), ZqRect(0, 12, 360, 25));
}

TEST_F(MeterTest, WithoutTheAfterFlagTheStripComesFirst) {
  K47MeterConfig config = K47MakeMeterConfig(false);
  config.flags &= ~kK47MeterLabelsAfter;
  Build(config);
  // With the strip first, the wells start at 10 and keep their pitch of 6, so the second one ends
  // at 21, the meter's full height.
  EXPECT_EQ(meter_->GetLabels()->GetBounds(), ZqRect(0, 0, 100, 13));
  EXPECT_EQ(meter_->GetWell(0)->GetBounds(), ZqRect(0, 10, 100, 15));
  EXPECT_EQ(meter_->GetWell(1)->GetBounds(), ZqRect(0, 16, 100, 21));
}

TEST_F(MeterTest, AVerticalMeterSwapsTheAxesAndPutsTheLampOnTop) {
  K47MeterConfig config = K47MakeMeterConfig(false);
  config.flags |= kK47MeterVertical;
  Build(config);
  // The 21 pixels that were the height are now the width. The strip takes what is left of them
  // after the wells, 12 to 21, and is 9 wide here instead of 13 high.
  EXPECT_EQ(meter_->GetBounds().Width(), 21);
  EXPECT_EQ(meter_->GetWell(1)->GetBounds(), ZqRect(6, 0, 11, 100));
  EXPECT_EQ(meter_->GetLabels()->GetBounds(), ZqRect(12, 0, 21, 100));
  EXPECT_EQ(Lamp()->GetBounds(), ZqRect(0, 0, 5, 5));
  EXPECT_EQ(Element()->GetBounds(), ZqRect(0, 5, 5, 100));
  // Half of the element's 95 pixels is 47.5, cut to 47, so the bar's top lies at 48.
  Update(-30);
  // Half the scale, from the bottom.
  EXPECT_EQ(Element()->BarRect(), ZqRect(0, 95 - 47, 5, 95));
}

// The value counts thousandths of the scale from -60 to 0 dB: -6 dB is 54/60 of the way up, which
// gives 900.
struct LevelCase {
  const char* name;
  float dB;
  int32_t value;
};

class MeterLevel : public MeterTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MeterLevel, ALevelMapsOntoTheScale) {
  Build();
  // One update is enough, because a rise from rest is taken over at once and only a fall goes by
  // steps.
  Update(GetParam().dB);
  EXPECT_EQ(Element()->GetValue(), GetParam().value);
}

// The name becomes the suffix of the test's name, so GoogleTest needs it to be unique and free of
// blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, MeterLevel,
                         ::testing::Values(LevelCase{"BelowTheScale", -61.0f, 0}, LevelCase{"NaN", kNaN, 0},
                                           LevelCase{"AboveTheScale", 3.0f, 1000},
                                           LevelCase{"ScaleMinimum", -60.0f, 0},
                                           LevelCase{"Middle", -30.0f, 500}, LevelCase{"Minus6", -6.0f, 900}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeterTest, BelowTheScaleTheLevelIsTheFloorAndTheBarEmpty) {
  Build();
  Update(-61.0f);
  // The level's floor of -120 lies well below the scale's minimum of -60. Between the two the
  // value stays 0 and the bar empty, although the level still differs.
  EXPECT_EQ(Element()->GetLevel(), -120.0f);
  EXPECT_TRUE(Element()->BarRect().IsEmpty());
  EXPECT_EQ(PixelIn(Element(), ZqPoint(1, 2)), 0xFF1E1F1Eu);
  EXPECT_EQ(PixelIn(Element(), ZqPoint(90, 2)), 0xFF1E1F1Eu);
  Update(3.0f);
  EXPECT_EQ(Element()->GetLevel(), 0.0f);
  EXPECT_EQ(Element()->BarRect(), ZqRect(0, 0, 95, 5));
}

TEST_F(MeterTest, AfterAPeakTheBarFallsByStepsAndThePeakHoldsForASecond) {
  Build();
  Update(-10.0f);
  const uint32_t rise = port_->GetMilliseconds();
  EXPECT_EQ(Element()->GetPeak(), -10.0f);
  std::vector<float> levels;
  uint32_t heldUntil = 0;
  std::vector<float> peaksAfter;
  // At about 10 ms an update, 150 of them cover the hold of a second and leave some 50 for
  // watching the peak fall.
  for (int32_t i = 0; i < 150; ++i) {
    Update(-120.0f);
    levels.push_back(Element()->GetLevel());
    // The exact comparison of floats works because a held peak keeps its stored value untouched.
    // The time is overwritten on each pass, so the last one seen with the peak in place remains.
    if (Element()->GetPeak() == -10.0f) {
      heldUntil = port_->GetMilliseconds();
    } else {
      peaksAfter.push_back(Element()->GetPeak());
    }
  }
  // The first fall comes with the first update after the peak: -11.25, then -12.5, down to -20
  // after eight steps.
  for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(levels[i], -10.0f - 1.25f * static_cast<float>(i + 1)) << i;
  EXPECT_GE(heldUntil - rise, 1000u);
  // The hold is only noticed on a tick, hence the 30 ms of room above the second.
  EXPECT_LE(heldUntil - rise, 1030u);
  // This has to stop the test, since the loop below reads four entries by index.
  ASSERT_GE(peaksAfter.size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_FLOAT_EQ(peaksAfter[i], -10.0f - 1.25f * static_cast<float>(i + 1)) << i;
}

TEST_F(MeterTest, ARiseWhileThePeakHoldsRaisesItAndStartsTheHoldAgain) {
  Build();
  Update(-20.0f);
  // Half of the first hold has passed when the higher level arrives. A hold that was not restarted
  // would end about 500 ms after the rise and fail the lower limit.
  Ticks(50);
  Update(-8.0f);
  const uint32_t rise = port_->GetMilliseconds();
  uint32_t heldUntil = rise;
  for (int32_t i = 0; i < 120; ++i) {
    Update(-40.0f);
    if (Element()->GetPeak() == -8.0f) heldUntil = port_->GetMilliseconds();
  }
  EXPECT_GE(heldUntil - rise, 1000u);
  EXPECT_LE(heldUntil - rise, 1030u);
}

TEST_F(MeterTest, ThePeakLineStandsAtThePeakBeyondTheBar) {
  Build();
  Update(-10.0f);
  // Twenty steps of 1.25 dB take the bar from -10 to -35 dB, about 39 pixels, and at some 200 ms
  // the peak still holds.
  for (int32_t i = 0; i < 20; ++i) Update(-120.0f);
  // -10 dB is 5/6 of 95 pixels; the bar has fallen 25 dB below it.
  EXPECT_EQ(Element()->PeakRect(), ZqRect(79, 0, 80, 5));
  // Line and bar share a colour, so the dark column 78 between them is what shows the line
  // standing apart from the bar.
  EXPECT_EQ(PixelIn(Element(), ZqPoint(79, 2)), 0xFF87FF80u);
  EXPECT_EQ(PixelIn(Element(), ZqPoint(78, 2)), 0xFF1E1F1Eu);
  EXPECT_EQ(PixelIn(Element(), ZqPoint(10, 2)), 0xFF87FF80u);
}

TEST_F(MeterTest, APeakAtFullScaleStaysOnTheLastColumn) {
  Build();
  Update(0.0f);
  // Full scale maps to pixel 95, one past the last column, so the line has to be moved back to 94.
  // The bar has fallen one step by then and ends at 93, which leaves that column to the line.
  Update(-120.0f);
  EXPECT_EQ(Element()->PeakRect(), ZqRect(94, 0, 95, 5));
}

TEST_F(MeterTest, AClipFlagLightsTheLampForThreeSecondsAfterTheLastFlag) {
  Build();
  Update(-3.0f, true);
  EXPECT_TRUE(Lamp()->IsLit());
  EXPECT_EQ(PixelIn(Lamp(), ZqPoint(2, 2)), 0xFFFF2300u);
  // The second flag comes about a second after the first. A lamp timed from the first flag would
  // go dark a second too early for the limits below.
  Ticks(100);
  Update(-3.0f, true);
  const uint32_t last = port_->GetMilliseconds();
  uint32_t litUntil = last;
  for (int32_t i = 0; i < 320; ++i) {
    Update(-3.0f);
    if (Lamp()->IsLit()) litUntil = port_->GetMilliseconds();
  }
  EXPECT_GE(litUntil - last, 3000u);
  EXPECT_LE(litUntil - last, 3030u);
  // Redrawn dark when its hold ended.
  EXPECT_EQ(PixelIn(Lamp(), ZqPoint(2, 2)), 0xFF311A19u);
}

TEST_F(MeterTest, TheLampsTimerEndStaysInsideTheLamp) {
  // No peak hold, whose own timer's end does travel up.
  K47MeterConfig config = K47MakeMeterConfig(true);
  config.flags &= ~kK47MeterPeakHold;
  Build(config);
  int32_t heard = 0;
  // The counter travels through the callback's last pointer, since the lambda captures nothing. A
  // matching code adds 1, any other adds 0.
  meter_->SetNotifyCallback([](ZqNotifyCode code, ZqWidget*, void*,
                               void* n) { *static_cast<int32_t*>(n) += code == ZqFourCC("!cu0"); },
                            &heard);
  Update(-3.0f, true);
  Ticks(320);
  // Without this check a lamp whose timer never ran out would also leave the count at 0.
  EXPECT_FALSE(Lamp()->IsLit());
  EXPECT_EQ(heard, 0);
}

TEST_F(MeterTest, OneChannelStretchesTheFirstWellOverTwoWithTheMonoPicture) {
  Build();
  ZqImage* stereo = Solid(0xFF0000FF, 100, 7);
  ZqImage* mono = Solid(0xFFFF00FF, 100, 16);
  meter_->SetBarImages(stereo, mono, ZqColor());
  EXPECT_EQ(Element()->GetImage(), stereo);
  meter_->SetChannelCount(1);
  EXPECT_EQ(meter_->GetShownChannels(), 1u);
  // The single well takes both wells and the gap between them: 5 + 1 + 5 = 11.
  EXPECT_EQ(meter_->GetWell(0)->GetBounds(), ZqRect(0, 0, 100, 11));
  EXPECT_EQ(Element()->GetBounds(), ZqRect(0, 0, 95, 11));
  EXPECT_FALSE(meter_->GetWell(1)->IsVisibleInTree(false));
  EXPECT_EQ(Element()->GetImage(), mono);
  Update(-30.0f);
  // Row 9 exists only in the stretched well and lies below the stereo picture's 7 rows, so the
  // colour there can only be the mono picture's. Column 10 is well inside the half-full bar.
  EXPECT_EQ(PixelIn(Element(), ZqPoint(10, 9)), 0xFFFF00FFu);

  meter_->SetChannelCount(2);
  EXPECT_EQ(meter_->GetWell(0)->GetBounds(), ZqRect(0, 0, 100, 5));
  EXPECT_TRUE(meter_->GetWell(1)->IsVisibleInTree(false));
  EXPECT_EQ(Element()->GetImage(), stereo);
  EXPECT_EQ(Element(1)->GetImage(), stereo);
  stereo->Release();
  mono->Release();
}

TEST_F(MeterTest, PicturesGivenWhileOneChannelShowsAreMono) {
  Build();
  // The count comes before the pictures here, the reverse of the test above, so SetBarImages has
  // to choose by the current count too and not leave it to SetChannelCount.
  meter_->SetChannelCount(1);
  ZqImage* stereo = Solid(0xFF0000FF, 100, 7);
  ZqImage* mono = Solid(0xFFFF00FF, 100, 16);
  meter_->SetBarImages(stereo, mono, ZqColor());
  EXPECT_EQ(Element()->GetImage(), mono);
  stereo->Release();
  mono->Release();
}

TEST_F(MeterTest, WithoutPicturesTheBarsTakeTheFallbackColour) {
  Build();
  meter_->SetBarImages(nullptr, nullptr, ZqColor(0x10, 0x20, 0x30, 0xFF));
  // The colour is read from the second channel and the pixel from the first, so both bars are
  // covered.
  EXPECT_EQ(Element(1)->GetBarColor(), ZqColor(0x10, 0x20, 0x30, 0xFF));
  Update(-30.0f);
  EXPECT_EQ(PixelIn(Element(), ZqPoint(10, 2)), 0xFF102030u);
}

struct CountCase {
  const char* name;
  uint32_t count;
  uint32_t shown;
};

class MeterChannelCount : public MeterTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(MeterChannelCount, ShowsAtMostItsWells) {
  Build();
  meter_->SetChannelCount(GetParam().count);
  EXPECT_EQ(meter_->GetShownChannels(), GetParam().shown);
  for (uint32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(meter_->GetWell(i)->IsVisibleInTree(false), i < GetParam().shown) << i;
  }
}

// The last count is the largest signed 32-bit number. It has to be capped at the two wells before
// anything loops over it or indexes with it.
INSTANTIATE_TEST_SUITE_P(Counts, MeterChannelCount,
                         ::testing::Values(CountCase{"None", 0, 0}, CountCase{"Two", 2, 2},
                                           CountCase{"Three", 3, 2}, CountCase{"Garbage", 0x7FFFFFFF, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeterTest, ALevelForAChannelPastTheCountDoesNothing) {
  Build();
  EXPECT_EQ(meter_->GetWell(2), nullptr);
  // The step draws what Build left pending, so that after ForgetCopies any copy would come from
  // the level for channel 2.
  Step();
  port_->ForgetCopies();
  meter_->SetChannelLevel(2, 0.0f, true);
  Step();
  EXPECT_TRUE(port_->Shown().copies.empty());
  EXPECT_EQ(Element(0)->GetValue(), 0);
  EXPECT_EQ(Element(1)->GetValue(), 0);
  EXPECT_FALSE(Lamp(1)->IsLit());
}

TEST_F(MeterTest, SteadyLevelsRedrawNothingAndAMovingLevelOnlyItsWell) {
  Build();
  meter_->SetChannelCount(2);
  // Two seconds outlast the peak's hold of one second, so its end cannot cause a redraw during the
  // five updates that must stay quiet.
  for (int32_t i = 0; i < 200; ++i) Update(-30.0f);
  port_->ForgetCopies();
  for (int32_t i = 0; i < 5; ++i) Update(-30.0f);
  EXPECT_TRUE(port_->Shown().copies.empty());
  Update(-20.0f);
  // With no copies at all the loop below would pass without checking anything.
  ASSERT_FALSE(port_->Shown().copies.empty());
  const ZqRect well = meter_->GetWell(0)->GetRectInRoot();
  // A rectangle equals its intersection with the well only if it lies wholly inside it.
  for (const ZqRect& r : port_->Shown().copies) EXPECT_EQ(r.Intersect(well), r);
}

TEST_F(MeterTest, DecayTakesOneFallStep) {
  Build();
  Update(-10.0f);
  Element()->Decay();
  EXPECT_FLOAT_EQ(Element()->GetLevel(), -11.25f);
  // From -11.25 the floor is 87 steps away. The remaining calls check that the level stops there
  // and does not run on.
  for (int32_t i = 0; i < 200; ++i) Element()->Decay();
  EXPECT_EQ(Element()->GetLevel(), -120.0f);
}

TEST_F(MeterTest, AnInvertedMeterRestsAtTheTopAndItsPeakMarksTheLowestValue) {
  K47MeterConfig config = K47MakeMeterConfig(false);
  config.flags |= kK47MeterInverted;
  Build(config);
  EXPECT_EQ(Element()->GetLevel(), 0.0f);
  EXPECT_EQ(Element()->GetValue(), 1000);
  // The inverted bar is measured from the top of the scale, so the full value of 1000 leaves it
  // empty, and it grows leftwards as the level drops.
  EXPECT_TRUE(Element()->BarRect().IsEmpty());
  Update(-20.0f);
  EXPECT_EQ(Element()->GetLevel(), -20.0f);
  EXPECT_EQ(Element()->GetPeak(), -20.0f);
  // NaN counts as the resting level here, which is 0 dB on an inverted meter, so the level starts
  // its way back up.
  Update(kNaN);
  // Back up by one step; the peak stays at the lowest value.
  EXPECT_FLOAT_EQ(Element()->GetLevel(), -18.75f);
  EXPECT_EQ(Element()->GetPeak(), -20.0f);
  EXPECT_EQ(Element()->BarRect(), ZqRect(Element()->Pixels(-18.75f), 0, 95, 5));
  EXPECT_EQ(Element()->PeakRect().left, Element()->Pixels(-20.0f));
  Update(-70.0f);
  // An inverted level is limited to the scale's minimum, not to the floor of -120 that the normal
  // meter uses.
  EXPECT_EQ(Element()->GetLevel(), -60.0f);
  // The level needs 48 steps to climb from -60 to 0. The peak first waits out its hold of about
  // 100 updates, so by the end it has only begun to rise.
  for (int32_t i = 0; i < 150; ++i) Update(0.0f);
  EXPECT_EQ(Element()->GetLevel(), 0.0f);
  EXPECT_GT(Element()->GetPeak(), -60.0f);
}

TEST_F(MeterTest, WithoutHoldFlagThereIsNoPeakLine) {
  K47MeterConfig config = K47MakeMeterConfig(false);
  config.flags &= ~kK47MeterPeakHold;
  Build(config);
  // Without the flag there is no timer object at all, so whoever asks for it has to allow for
  // null.
  EXPECT_EQ(Element()->GetHoldTimer(), nullptr);
  Update(-10.0f);
  Update(-120.0f);
  EXPECT_TRUE(Element()->PeakRect().IsEmpty());
}

}  // namespace
