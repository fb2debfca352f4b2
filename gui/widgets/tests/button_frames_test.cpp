/*
 * Puts push buttons and toggles into plain, pressed, focused and hovered states and checks the
 * look that comes out, by drawing each widget into a recording context and reading pixels or text
 * positions back. The parameterised part runs a table of strip lengths and states, comparing the
 * frame picked, the state index and the colour drawn. The single tests cover widgets without a
 * strip, where fills, borders and the focus frame stand for the state, and the offset a press
 * gives an icon and label. Each widget joins the root before its pressed, focus or hover state is
 * set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/widgets/tests/button_fixture.h"
#include "gui/widgets/tests/strip_image.h"
#include "gui/widgets/tests/recording_context.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_toggle_widget.h"

namespace {

constexpr int32_t kSide = 12;

// The red byte tells the frames apart: frame 0 gives 20 (0xFF144060), frame 7 gives 230
// (0xFFE64060). Frame 8 would need 260 and no longer fit the byte.
uint32_t FrameColor(int32_t frame) { return 0xFF000000u | static_cast<uint32_t>(frame * 30 + 20) << 16 | 0x4060u; }

// A vertical strip of frames, each a solid colour of its own.
ZqImage* MakeStrip(int32_t frames) { return ZqMakeTestStrip(frames, kSide, &FrameColor); }

// The looks a state puts together: toggles use all eight, push buttons
// the first one of each pair (they have no on state).
enum Look : int32_t { kPlain, kPressed, kFocused, kHovered };

// One state and the frame expected for it; on stays false for push buttons. The name becomes part
// of the test's name, so it must be unique and hold just letters, digits or underscores.
struct FrameCase {
  std::string name;
  bool toggle;
  int32_t frames;
  Look look;
  bool on;
  int32_t frame;
};

std::vector<FrameCase> Cases() {
  const char* lookNames[] = {"Plain", "Pressed", "Focused", "Hovered"};
  const int32_t counts[] = {2, 3, 4, 6, 8};
  // Rows by strip length, columns by look (and off, on for toggles).
  const int32_t push[5][4] = {{0, 1, 0, 0}, {0, 1, 2, 0}, {0, 1, 2, 3}, {0, 1, 2, 0}, {0, 1, 2, 0}};
  // The toggle column is look * 2 + on: focused and on is column 5, so six frames give frame 5 and
  // four fall back to frame 1. With three frames, both pressed states share frame 2.
  const int32_t toggle[5][8] = {{0, 1, 0, 1, 0, 1, 0, 1},
                                {0, 1, 2, 2, 0, 1, 0, 1},
                                {0, 1, 2, 3, 0, 1, 0, 1},
                                {0, 1, 2, 3, 4, 5, 0, 1},
                                {0, 1, 2, 3, 4, 5, 6, 7}};
  std::vector<FrameCase> cases;
  for (int32_t row = 0; row < 5; ++row) {
    const std::string n = std::to_string(counts[row]);
    for (int32_t look = 0; look < 4; ++look) {
      cases.push_back({"Push" + n + lookNames[look], false, counts[row], static_cast<Look>(look), false,
                       push[row][look]});
      for (int32_t on = 0; on < 2; ++on) {
        cases.push_back({"Toggle" + n + lookNames[look] + (on ? "On" : "Off"), true, counts[row],
                         static_cast<Look>(look), on != 0, toggle[row][look * 2 + on]});
      }
    }
  }
  return cases;
}

class ButtonFrames : public ButtonTest, public ::testing::WithParamInterface<FrameCase> {
 protected:
  template <typename Button>
  void Put(Button* button, const FrameCase& c) {
    Root().AddChild(button, false);
    if (c.look == kPressed) button->SetPressed(true);
    if (c.look == kFocused) button->SetFocus(true, false);
    if (c.look == kHovered) button->SetHover(true);
  }
};

// The frame the rules pick, and the one that reaches the pixels.
TEST_P(ButtonFrames, ShowTheStateFrame) {
  const FrameCase& c = GetParam();
  ZqImage* strip = MakeStrip(c.frames);
  ASSERT_TRUE(strip);
  ZqWidget* widget = nullptr;
  int32_t frame = -1;
  int32_t state = -1;
  if (c.toggle) {
    auto* toggle = new ZqToggleWidget(5, ZqRect(0, 0, kSide, kSide), strip);
    toggle->SetValue(c.on ? 1 : 0, 0, false);
    Put(toggle, c);
    frame = toggle->GetImageFrame(c.frames);
    state = toggle->GetStateIndex();
    widget = toggle;
  } else {
    auto* button = new ZqPushButtonWidget(5, ZqRect(0, 0, kSide, kSide));
    button->SetImage(strip, false);
    Put(button, c);
    frame = button->GetImageFrame(c.frames);
    state = button->GetStateIndex();
    widget = button;
  }
  // The draw below still reads the strip, so the widget must hold a reference of its own by now.
  strip->Release();
  EXPECT_EQ(frame, c.frame);
  const int32_t pushStates[] = {0, 1, 2, 3};
  // The state index does not depend on the strip: a pressed toggle that is on has state 2 + 1 = 3
  // even where a three-frame strip shows frame 2.
  const int32_t toggleStates[] = {0, 2, 4, 6};
  EXPECT_EQ(state, c.toggle ? toggleStates[c.look] + (c.on ? 1 : 0) : pushStates[c.look]);

  ZqRecordingContext dc(kSide, kSide);
  widget->Draw(dc, widget->GetSizeRect());
  EXPECT_EQ(dc.Pixel(kSide / 2, kSide / 2), FrameColor(c.frame));
}

INSTANTIATE_TEST_SUITE_P(Strips, ButtonFrames, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// A toggle pressed while off shows the active look; pressed while on it
// does not.
TEST_F(ButtonTest, APressedOffToggleShowsTheActiveStyle) {
  auto* toggle = new ZqToggleWidget(5, ZqRect(0, 0, kSide, kSide), nullptr);
  Root().AddChild(toggle, false);
  toggle->SetFillColor(ZqColor(10, 10, 10), false);
  toggle->SetActiveState(ZqFill(ZqColor(200, 100, 0)), ZqColor(), ZqColor(), false);
  toggle->SetPressed(true);
  ZqRecordingContext off(kSide, kSide);
  toggle->Draw(off, toggle->GetSizeRect());
  EXPECT_EQ(off.Pixel(6, 6), 0xFFC86400u);
  toggle->SetValue(1, 0, false);
  ZqRecordingContext on(kSide, kSide);
  toggle->Draw(on, toggle->GetSizeRect());
  EXPECT_EQ(on.Pixel(6, 6), 0xFF0A0A0Au);
  // The value is still 1, so the release brings the active look back: it shows when just one of on
  // and pressed holds.
  toggle->SetPressed(false);
  ZqRecordingContext onPlain(kSide, kSide);
  toggle->Draw(onPlain, toggle->GetSizeRect());
  EXPECT_EQ(onPlain.Pixel(6, 6), 0xFFC86400u);
  EXPECT_EQ(toggle->GetFillColor(), ZqColor(10, 10, 10));  // restored after the draw
}

// Without a strip the pressed and hover styles replace fill and border
// for the draw; focus adds the frame in the foreground colour.
TEST_F(ButtonTest, StateStylesApplyOnlyWhileTheirStateLasts) {
  auto* button = new ZqPushButtonWidget(5, ZqRect(0, 0, 20, 20), ZqColor(10, 10, 10), "", ZqFont("Arial"), 12,
                                        ZqColor(255, 255, 255));
  Root().AddChild(button, false);
  button->SetActiveState(ZqFill(ZqColor(0, 0, 200)), ZqColor(), ZqColor(0, 200, 0), false);
  button->SetHiliteState(ZqFill(ZqColor()), ZqColor(), ZqColor(200, 200, 0), false);
  // A fresh context per call keeps ink of an earlier state out of the pixel read. In the 20 x 20
  // button, (10, 10) shows the fill and (0, 10) the left border.
  auto draw = [&](int32_t x, int32_t y) {
    ZqRecordingContext dc(20, 20);
    button->Draw(dc, button->GetSizeRect());
    return dc.Pixel(x, y);
  };
  EXPECT_EQ(draw(10, 10), 0xFF0A0A0Au);
  button->SetPressed(true);
  EXPECT_EQ(draw(10, 10), 0xFF0000C8u);
  EXPECT_EQ(draw(0, 10), 0xFF00C800u);
  button->SetPressed(false);
  button->SetHover(true);
  EXPECT_EQ(draw(10, 10), 0xFF0A0A0Au);  // a transparent fill shows nothing: the own fill stays
  EXPECT_EQ(draw(0, 10), 0xFFC8C800u);
  button->SetHover(false);
  button->SetForegroundColor(ZqColor(255, 255, 255), false);
  button->SetFocus(true, false);
  EXPECT_EQ(draw(19, 10), 0xFFFFFFFFu);  // the outline's last column
  EXPECT_EQ(draw(10, 10), 0xFF0A0A0Au);
}

}  // namespace

namespace {

// The icon-and-label block: centred it stays put while pressed; aligned
// to an edge it follows the pressed offset.
TEST_F(ButtonTest, ACentredIconAndLabelBlockStaysStillWhilePressed) {
  auto* button = new ZqPushButtonWidget(5, ZqRect(0, 0, 100, 40), ZqColor(10, 10, 10), "Tap", ZqFont("Arial"), 12,
                                        ZqColor(255, 255, 255));
  Root().AddChild(button, false);
  ZqImage* icon = ZqImage::CreateFromPixels(std::vector<uint32_t>(16 * 16, 0xFF20C040u), ZqPoint(16, 16));
  ASSERT_TRUE(icon);
  button->SetIcon(icon, -1, false);
  icon->Release();
  button->SetIconPlacement(4, 4);
  button->SetPressedOffset(ZqPoint(2, 2));
  auto labelAt = [&](bool pressed) {
    button->SetPressed(pressed);
    ZqRecordingContext dc(100, 40);
    button->Draw(dc, button->GetSizeRect());
    EXPECT_EQ(dc.texts.size(), 1u);
    // EXPECT_EQ does not end the lambda, so an empty list must be caught before its first element
    // is read.
    return dc.texts.empty() ? ZqPoint(-1, -1) : dc.texts[0].at;
  };
  ZqRecordingContext measure(10, 10);
  measure.SetFont(ZqFont("Arial"), 12);
  const int32_t tw = measure.MeasureText("Tap", -1);
  const ZqPoint still = labelAt(false);
  // The block is icon 16, gap 4 and the text; with a text 24 wide it starts at (100 - 44) / 2 = 28
  // and the label at 48.
  EXPECT_EQ(still.x, (100 - (16 + 4 + tw)) / 2 + 20);
  EXPECT_EQ(labelAt(true), still);
  button->Label().SetAlignment(kZqTextLeft | kZqTextMiddle, false);
  const ZqPoint left = labelAt(false);
  EXPECT_EQ(left.x, 20);
  // Only x moves by the 2: the label is still centred vertically, so the offset's y is not
  // applied.
  EXPECT_EQ(labelAt(true), ZqPoint(left.x + 2, left.y));
}

}  // namespace
