/*
 * Checks a slider that turns pointer, wheel, key and touch input into a value along a pixel path,
 * together with the two mapping functions between pixels and values. The fixture gives the path
 * 200 px and the range 0 to 200, so one pixel is one unit and a path pixel can be read directly as
 * the expected value. Input helpers take window points, whereas the thumb rectangle, track origin
 * and gesture points are local to the slider. Notifications are compared in order, after a clear
 * wherever setup steps could have added some.
 */
#include "gui/widgets/zq_slider_widget.h"

#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/recording_context.h"
#include "gui/widgets/tests/value_fixture.h"
#include "gui/widgets/zq_pixel_mapping.h"

namespace {

// A horizontal slider at (20, 100), 220 x 24: the path starts 10 px in, at
// the middle's height, and runs 200 px; the thumb is 10 x 20 with its hot
// spot in its middle.
constexpr ZqPoint kAt{20, 100};

class Slider : public ValueTest {
 protected:
  void SetUp() override {
    ValueTest::SetUp();
    slider_ = new ZqSliderWidget(8, ZqRect(20, 100, 240, 124), ZqPoint(5, 10), ZqPoint(10, 12), 200);
    slider_->SetThumbGeometry(ZqPoint(10, 20), ZqPoint(5, 10));
    Root().AddChild(slider_, false);
    slider_->SetRange(0, 200, false);
    heard_.clear();
  }
  // The window point of path pixel p.
  static ZqPoint OnPath(int32_t p) { return ZqPoint(kAt.x + 10 + p, kAt.y + 12); }
  ZqSliderWidget* slider_ = nullptr;
};

// With a range of 0 to 10 a unit is 20 px, so pixel 100 gives 5. The thumb's left edge lies 5 px
// before its hot spot, and adding kAt.x turns the local position into a window one.
TEST_F(Slider, AClickOnTheTrackJumpsTheHotSpotThere) {
  EXPECT_EQ(slider_->GetType(), kZqTypeSlider);
  slider_->SetRange(0, 10, false);
  Click(OnPath(100));
  EXPECT_EQ(slider_->GetValue(), 5);
  const ZqRect thumb = slider_->GetThumbRect(5);
  EXPECT_EQ(thumb.left + 5 + kAt.x, OnPath(100).x);
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "!avc", "!vce"}));
}

TEST_F(Slider, APressOnTheThumbGrabsItWithoutAJump) {
  slider_->SetValue(100, kZqNotifyProgramValueChange, false);
  heard_.clear();
  // 2 px right of the hot spot, still on the thumb.
  Press(OnPath(102));
  EXPECT_EQ(slider_->GetValue(), 100);
  // The 2 px between pointer and hot spot are kept for the whole drag, so pointer pixel 103 means
  // value 101.
  Move(OnPath(103));
  EXPECT_EQ(slider_->GetValue(), 101);
  Release(OnPath(103));
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "!avc", "!vce"}));
}

TEST_F(Slider, OneFrameOfTheThumbImageIsTheThumb) {
  // Four 12 x 12 frames stacked: the thumb is 12 x 12, not 12 x 48.
  ZqImage* grid = MakeFrameGrid(4, 1, 12);
  slider_->SetThumbImage(grid, ZqPoint(6, 6));
  // The test gives up its own reference here; the slider goes on using the image.
  grid->Release();
  const ZqRect thumb = slider_->GetThumbRect(0);
  EXPECT_EQ(thumb.Size(), ZqPoint(12, 12));
  // So a click just below it, on the widget, jumps.
  slider_->SetTrack(ZqPoint(10, 6), 200, false);
  Click(ZqPoint(kAt.x + 10 + 3, kAt.y + 20));
  EXPECT_EQ(slider_->GetValue(), 3);
}

// Shared by both directions: PixelToValue feeds in pixel and expects value, ValueToPixel the
// reverse.
struct MapCase {
  std::string name;
  int32_t pixels, minimum, maximum, pixel, value;
};

class PixelToValue : public ::testing::TestWithParam<MapCase> {};

TEST_P(PixelToValue, RoundsAndClamps) {
  const MapCase& c = GetParam();
  EXPECT_EQ(ZqPixelToValue(c.pixel, c.minimum, c.maximum, c.pixels), c.value);
}

INSTANTIATE_TEST_SUITE_P(Cases, PixelToValue,
                         ::testing::Values(MapCase{"NineteenIsOne", 200, 0, 10, 19, 1},
                                           MapCase{"TenRoundsUp", 200, 0, 10, 10, 1},
                                           MapCase{"NineIsZero", 200, 0, 10, 9, 0},
                                           MapCase{"PastTheEnd", 200, 0, 10, 260, 10},
                                           MapCase{"BeforeTheStart", 200, 0, 10, -5, 0},
                                           MapCase{"NegativePath", -200, 0, 10, -19, 1},
                                           MapCase{"NegativePathWrongSide", -200, 0, 10, 30, 0},
                                           MapCase{"WideRange", 100, -1000, 1000, 25, -500},
                                           MapCase{"NoPixels", 0, 3, 10, 5, 3},
                                           MapCase{"EmptyRange", 200, 7, 7, 50, 7}),
                         [](const ::testing::TestParamInfo<MapCase>& info) { return info.param.name; });

class ValueToPixel : public ::testing::TestWithParam<MapCase> {};

TEST_P(ValueToPixel, ScalesTheFraction) {
  const MapCase& c = GetParam();
  EXPECT_EQ(ZqValueToPixel(c.value, c.minimum, c.maximum, c.pixels), c.pixel);
}

// A value of 12 in 0 to 10 is held to the end of the path, 200; an empty range or a path without
// pixels gives pixel 0.
INSTANTIATE_TEST_SUITE_P(Cases, ValueToPixel,
                         ::testing::Values(MapCase{"Half", 200, 0, 10, 100, 5},
                                           MapCase{"BeyondTheMaximum", 200, 0, 10, 200, 12},
                                           MapCase{"NegativeRange", 100, -50, 0, 50, -25},
                                           MapCase{"NoPixels", 0, 0, 10, 0, 5},
                                           MapCase{"EmptyRange", 200, 7, 7, 0, 7}),
                         [](const ::testing::TestParamInfo<MapCase>& info) { return info.param.name; });

TEST_F(Slider, ADetentCatchesWhenPassedAndHoldsAlongTheAxis) {
  slider_->SetSnap(100, 10);
  Press(OnPath(90));
  EXPECT_EQ(slider_->GetValue(), 90);
  Move(OnPath(99));
  EXPECT_TRUE(slider_->IsSnapped());
  EXPECT_EQ(slider_->GetValue(), 100);
  // Across the axis the pointer may wander; along it, 9 px still hold.
  Move(ZqPoint(OnPath(108).x, OnPath(108).y + 30));
  EXPECT_EQ(slider_->GetValue(), 100);
  // The hold is measured from where the pointer was when caught, 99, not from the detent: 108 is 9
  // px away and holds, 109 is 10 px away and lets go. The value then jumps to the pointer.
  Move(OnPath(109));
  EXPECT_FALSE(slider_->IsSnapped());
  EXPECT_EQ(slider_->GetValue(), 109);
  Release(OnPath(109));
}

TEST_F(Slider, ADoubleClickRestoresTheDetentAndHoldsWhereItWas) {
  slider_->SetSnap(100, 10);
  Click(OnPath(150));
  Click(OnPath(150));
  EXPECT_EQ(slider_->GetValue(), 100);
  EXPECT_TRUE(slider_->IsSnapped());
  EXPECT_EQ(Values("!avc"), (std::vector<int32_t>{150, 100}));
  Ticks(60);  // past the double-click time
  // The pointer is 50 px from the thumb, yet the press doesn't jump: the hold left by the double
  // click is centred on 150. 155 is within 10 px of it, 160 is not.
  Press(OnPath(150));
  Move(OnPath(155));
  EXPECT_EQ(slider_->GetValue(), 100);
  Move(OnPath(160));
  EXPECT_EQ(slider_->GetValue(), 160);
  Release(OnPath(160));
  // With these options a double click leaves the value where the first click put it.
  slider_->SetSnapOptions(true, false);
  Ticks(60);
  Click(OnPath(40));
  Click(OnPath(40));
  EXPECT_EQ(slider_->GetValue(), 40);
}

struct PathCase {
  std::string name;
  bool vertical;
  ZqPoint origin;
  int32_t sign;
  int32_t pixelRange;  // what the end margin makes of it
  ZqPoint maximumAt;   // the hot spot of the maximum, local
};

class SliderPath : public Slider, public ::testing::WithParamInterface<PathCase> {};

TEST_P(SliderPath, TheEndMarginPlacesTheMaximum) {
  const PathCase& c = GetParam();
  slider_->SetTrack(c.origin, c.sign, c.vertical);
  slider_->SetEndMargin(10);
  // Resizing after the margin is set makes the range follow the new size: Down ends at 220 - 10 =
  // 210, which the earlier height of 24 could not give.
  slider_->SetBounds(c.vertical ? ZqRect(20, 20, 44, 240) : ZqRect(20, 100, 240, 124), false);
  EXPECT_EQ(slider_->GetPixelRange(), c.pixelRange);
  const ZqPoint centre(5, 10);
  EXPECT_EQ(slider_->GetThumbRect(200).TopLeft() + centre, c.maximumAt);
  EXPECT_EQ(slider_->GetThumbRect(0).TopLeft() + centre, c.origin);
  // Halfway lies between, on the side the sign gives.
  const ZqPoint half = slider_->GetThumbRect(100).TopLeft() + centre;
  // A positive sign means rightwards or upwards, and y grows downwards, so the vertical difference
  // is taken the other way round.
  const int32_t along = c.vertical ? c.origin.y - half.y : half.x - c.origin.x;
  EXPECT_EQ(along > 0, c.sign > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SliderPath,
    ::testing::Values(PathCase{"Right", false, ZqPoint(10, 12), 1, 200, ZqPoint(210, 12)},
                      PathCase{"Left", false, ZqPoint(209, 12), -1, -200, ZqPoint(10, 12)},
                      PathCase{"Up", true, ZqPoint(12, 209), 1, 199, ZqPoint(12, 10)},
                      PathCase{"Down", true, ZqPoint(12, 10), -1, -201, ZqPoint(12, 210)}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

TEST_F(Slider, AFourFrameThumbShowsHoverAndDrag) {
  ZqImage* grid = MakeFrameGrid(4, 1, 10);
  slider_->SetThumbImage(grid, ZqPoint(5, 5));
  grid->Release();
  slider_->SetValue(100, kZqNotifyProgramValueChange, false);
  Move(OnPath(100));
  EXPECT_EQ(slider_->GetThumbFrame(), 3);
  Press(OnPath(100));
  EXPECT_EQ(slider_->GetThumbFrame(), 1);
  ZqRecordingContext dc(220, 24);
  slider_->Draw(dc, slider_->GetSizeRect());
  // Value 100 puts the hot spot at 10 + 100 = 110, y 12, so this pixel belongs to the thumb.
  EXPECT_EQ(dc.Pixel(110, 12), FrameColor(1));
  Release(OnPath(100));
  Move(ZqPoint(300, 280));
  EXPECT_EQ(slider_->GetThumbFrame(), 2);  // focused since the press
}

TEST_F(Slider, WheelKeysAndSmoothing) {
  slider_->SetValue(100, kZqNotifyProgramValueChange, false);
  slider_->SetWheelDivisor(0);  // held to 1: a notch is a thousand, clamped
  Notch(OnPath(0), false);
  EXPECT_EQ(slider_->GetValue(), 0);
  slider_->SetWheelDivisor(1000);
  Notch(OnPath(0), true);
  EXPECT_EQ(slider_->GetValue(), 1);
  slider_->SetFocus(true, false);
  slider_->SetKeySteps(5, 50);
  // Keys need the focus set above. Right adds the small step and Shift with Up the large one: 1 +
  // 5 + 50 = 56.
  KeyWith(kRight, 0);
  KeyWith(kUp, kShift);
  EXPECT_EQ(slider_->GetValue(), 56);
  ASSERT_TRUE(slider_->SetSmoothing(0.5f));
  slider_->SetFocus(false, false);
  slider_->SetFocus(true, false);
  heard_.clear();
  Click(OnPath(156));
  // With smoothing a click sets only the target; the value follows over the ticks, and the closing
  // notification waits until it has arrived.
  EXPECT_EQ(slider_->GetValue(), 56);
  EXPECT_EQ(slider_->GetTargetValue(), 156);
  Ticks(20);
  EXPECT_EQ(slider_->GetValue(), 156);
  EXPECT_EQ(Codes().front(), "!vcb");
  EXPECT_EQ(Codes().back(), "!vce");
  EXPECT_EQ(Count("!vce"), 1);
}

TEST_F(Slider, PressGesturesAlwaysGrabTheThumb) {
  slider_->SetValue(100, kZqNotifyProgramValueChange, false);
  heard_.clear();
  // The thumb covers x 105 to 115, so 150 is 35 px beyond its edge and accepted, while 50 is 55 px
  // short of it and refused. An accepted press keeps its distance from the thumb, so moving 10 px
  // adds 10.
  EXPECT_TRUE(slider_->AcceptsPress(ZqPoint(150, 20), 0));  // within the touch margin
  EXPECT_FALSE(slider_->AcceptsPress(ZqPoint(50, 12), 0));
  ZqGesture g;
  g.point = ZqPoint(150, 20);
  slider_->OnPressBegin(g);
  EXPECT_EQ(slider_->GetValue(), 100);
  g.point = ZqPoint(160, 20);
  slider_->OnPressMove(g);
  EXPECT_EQ(slider_->GetValue(), 110);
  slider_->OnPressEnd(g);
  EXPECT_EQ(Codes(), (CodeList{"!vcb", "!avc", "!vce"}));
}

}  // namespace
