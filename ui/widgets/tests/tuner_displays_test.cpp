// The tuner's needle and strobe, as the tuner's timer drives them: where
// the pointer stands for a deviation, the middle mark, and how the strobe's
// bands drift per update and wrap round.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "ui/widgets/k47_product_colors.h"
#include "ui/widgets/k47_tuner_needle.h"
#include "ui/widgets/k47_tuner_strobe.h"
#include "ui/widgets/tests/draw_fixture.h"

namespace {

int32_t Id(const char (&text)[5]) { return static_cast<int32_t>(ZqFourCC(text)); }
constexpr ZqNotifyCode kSet = ZqFourCC("!pvc");
constexpr ZqColor kClear{0, 0, 0, 0};

// The parent takes the child over; the pointer returned is for looking at it and must not be
// deleted.
ZqPanelWidget* Child(ZqWidget& parent, int32_t id, const ZqRect& rect) {
  auto* child = new ZqPanelWidget(id, rect, ZqColor(200, 150, 100, 255));
  parent.AddChild(child, false);
  return child;
}

class TunerNeedleTest : public DrawTest {
 protected:
  // A needle panel 201 wide with a 4-pixel pointer and the middle mark.
  void SetUp() override {
    DrawTest::SetUp();
    needle_->SetBounds(ZqRect(10, 70, 211, 156), false);
    pointer_ = Child(*needle_, Id("TNDL"), ZqRect(158, 3, 162, 86));
    middle_ = Child(*needle_, Id("TMID"), ZqRect(92, 70, 108, 86));
    // Sent after both children are in place, since the needle looks for its parts when this event
    // comes.
    needle_->OnWindowEvent(kZqWindowEventSkinBuilt);
  }
  // In the needle's own coordinates. At value -500 the centre is 0, so the 4-pixel pointer starts
  // at -2 and hangs half outside.
  int32_t PointerCentre() const { return pointer_->GetBounds().left + pointer_->GetBounds().Width() / 2; }

  std::unique_ptr<K47TunerNeedle> needle_ = std::make_unique<K47TunerNeedle>(Id("NEDL"));
  ZqWidget* pointer_ = nullptr;
  ZqWidget* middle_ = nullptr;
};

TEST_F(TunerNeedleTest, FindsItsPointerAndHidesTheMiddleMark) {
  EXPECT_EQ(needle_->GetPointer(), pointer_);
  EXPECT_EQ(needle_->GetMiddle(), middle_);
  // The hidden child just marks the place: the needle paints the triangle there itself, in the
  // tuner colour and not in the child's fill.
  EXPECT_FALSE(middle_->IsVisibleInTree(false));
  EXPECT_EQ(needle_->GetMinimum(), -500);
  EXPECT_EQ(needle_->GetMaximum(), 500);
}

struct NeedleCase {
  int32_t value;
  int32_t centre;
};

class TunerNeedlePlace : public TunerNeedleTest, public ::testing::WithParamInterface<NeedleCase> {};

// For 250 the fraction is 0.75, and 150.75 + 0.5 cut to a whole number gives 151. For -20 it is
// 0.48, and 96.98 is cut to 96. 900 lies past the range and ends at 201 like 500. Top and width
// must stay, as the pointer moves sideways only.
TEST_P(TunerNeedlePlace, CentresThePointerOnTheValuesPlace) {
  needle_->SetValue(GetParam().value, kSet, true);
  EXPECT_EQ(PointerCentre(), GetParam().centre);
  EXPECT_EQ(pointer_->GetBounds().top, 3);
  EXPECT_EQ(pointer_->GetBounds().Width(), 4);
}

// int(201 * f + 0.5) for f = (value + 500) / 1000, held to 0..1.
INSTANTIATE_TEST_SUITE_P(Values, TunerNeedlePlace,
                         ::testing::Values(NeedleCase{0, 101}, NeedleCase{-500, 0}, NeedleCase{500, 201},
                                           NeedleCase{250, 151}, NeedleCase{-20, 96}, NeedleCase{900, 201},
                                           NeedleCase{-900, 0}),
                         [](const ::testing::TestParamInfo<NeedleCase>& info) {
                           const int32_t v = info.param.value;
                           // A test name may hold only letters, digits and underscores, so the
                           // sign is spelled out.
                           return (v < 0 ? "Minus" : "Plus") + std::to_string(v < 0 ? -v : v);
                         });

TEST_F(TunerNeedleTest, TheMiddleMarkIsADownwardTriangleInTheTunerColour) {
  needle_->SetBounds(ZqRect(0, 0, 201, 86), false);
  // With a clear fill, alpha 0 means that nothing was painted at that point.
  needle_->SetFillColor(kClear, false);
  needle_->SetValue(-500, kSet, false);  // the pointer out of the way
  Paint(*needle_);
  const ZqColor c = kK47TunerColor;
  // Wide at the mark's top, a point at its bottom.
  ExpectNear(At(100, 71), {c.r, c.g, c.b, 255});
  ExpectNear(At(96, 72), {c.r, c.g, c.b, 255});
  ExpectNear(At(100, 79), {c.r, c.g, c.b, 255});
  // This point and the next lie inside the mark's rect, 92 to 108 across and 70 to 86 down, but
  // beside the narrowing triangle.
  EXPECT_EQ(At(93, 83).a, 0);
  EXPECT_EQ(At(106, 83).a, 0);
  EXPECT_EQ(At(100, 60).a, 0);
}

class TunerStrobeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strobe_->SetBounds(ZqRect(10, 70, 330, 156), false);
    for (int32_t i = 0; i < K47TunerStrobe::kBandCount; ++i) {
      // The ids run on from 'TND1', one per band. Each band is as wide as the strobe, 320, and
      // they stand 21 apart.
      bands_.push_back(Child(*strobe_, static_cast<int32_t>(ZqFourCC("TND1") + static_cast<uint32_t>(i)),
                             ZqRect(0, i * 21, 320, i * 21 + 20)));
    }
    strobe_->OnWindowEvent(kZqWindowEventSkinBuilt);
  }
  std::vector<int32_t> Lefts() const {
    std::vector<int32_t> lefts;
    for (const ZqWidget* band : bands_) lefts.push_back(band->GetBounds().left);
    return lefts;
  }
  // Each call counts as one update even when the value is the same as before. If an equal value
  // were skipped, the bands would stop after the first step.
  void Update(int32_t value, int32_t times = 1) {
    for (int32_t i = 0; i < times; ++i) strobe_->SetValue(value, kSet, true);
  }

  std::unique_ptr<K47TunerStrobe> strobe_ = std::make_unique<K47TunerStrobe>(Id("STRB"));
  std::vector<ZqWidget*> bands_;
};

TEST_F(TunerStrobeTest, FindsItsFourBands) {
  for (int32_t i = 0; i < K47TunerStrobe::kBandCount; ++i) EXPECT_EQ(strobe_->GetBand(i), bands_[static_cast<size_t>(i)]);
  // An index past the last band gives null.
  EXPECT_EQ(strobe_->GetBand(4), nullptr);
}

struct StepCase {
  int32_t value;
  int32_t step;
};

class TunerStrobeStep : public ::testing::TestWithParam<StepCase> {};

// The result goes to the nearest whole pixel, alike for both signs: 7 * 4 / 60 = 0.47 gives 0, 8
// gives 0.53 and so 1, and 23 gives 1.53 and so 2. A tie cannot occur with whole values.
TEST_P(TunerStrobeStep, IsValueTimesFourSixtiethsRoundedAwayFromZero) {
  EXPECT_EQ(K47TunerStrobe::StepFor(GetParam().value), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Values, TunerStrobeStep,
                         ::testing::Values(StepCase{0, 0}, StepCase{7, 0}, StepCase{8, 1}, StepCase{-8, -1},
                                           StepCase{22, 1}, StepCase{23, 2}, StepCase{-23, -2}, StepCase{500, 33},
                                           StepCase{-500, -33}),
                         [](const ::testing::TestParamInfo<StepCase>& info) {
                           const int32_t v = info.param.value;
                           return (v < 0 ? "Minus" : "Plus") + std::to_string(v < 0 ? -v : v);
                         });

TEST_F(TunerStrobeTest, InTuneTheBandsStandStill) {
  Update(0, 5);
  EXPECT_EQ(Lefts(), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(TunerStrobeTest, SharpTheyDriftRightAPixelPerUpdateAndWrapToZero) {
  Update(8, 3);
  EXPECT_EQ(Lefts(), (std::vector<int32_t>{3, 3, 3, 3}));
  EXPECT_EQ(bands_[2]->GetBounds().top, 42);
  // 3 + 316 = 319 is the last pixel inside the width of 320; one more step reaches 320 and starts
  // again at 0.
  Update(8, 316);
  EXPECT_EQ(Lefts(), (std::vector<int32_t>{319, 319, 319, 319}));
  Update(8);
  EXPECT_EQ(Lefts(), (std::vector<int32_t>{0, 0, 0, 0}));
}

TEST_F(TunerStrobeTest, FlatTheyDriftLeftAndWrapFromZeroToTheLastPixel) {
  // One step below 0 comes in at the other end, 320 - 1 = 319. The step of -33 then needs no wrap:
  // 319 - 33 = 286.
  Update(-8);
  EXPECT_EQ(Lefts(), (std::vector<int32_t>{319, 319, 319, 319}));
  Update(-500);
  EXPECT_EQ(Lefts(), (std::vector<int32_t>{286, 286, 286, 286}));
}

TEST_F(TunerStrobeTest, AStepOfWholeWidthsBelowZeroLandsOnZero) {
  // A strobe no wider than one step: 3 - 33 = -30 is one width below 0.
  strobe_->SetBounds(ZqRect(0, 0, 30, 86), false);
  // Puts the bands at 3 so that the step ends at exactly -30. Adding the width once gives 0, and
  // the result must not be 30, which is already outside.
  for (ZqWidget* band : bands_) band->MoveTo(ZqPoint(3, band->GetBounds().top), false);
  Update(-500);
  EXPECT_EQ(Lefts(), (std::vector<int32_t>{0, 0, 0, 0}));
}

}  // namespace
