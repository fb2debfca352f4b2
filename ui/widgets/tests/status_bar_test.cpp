// The status strip: what its skin parts become once loaded, the precedence
// of message, learn prompt and hint, and clicks that dismiss a message.
#include "ui/widgets/k47_status_bar.h"

#include <string>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_animation.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/tests/port_fixture.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_text_widget.h"

namespace {

// The array of five takes exactly four characters and the terminator, so an id of another length
// does not compile.
int32_t Id(const char (&text)[5]) {
  return static_cast<int32_t>(ZqFourCC(text));
}

// The bar as the skin builds it: 400 x 20 at (0, 100), the text from x 26,
// the close button at (4, 2).
class StatusBarTest : public PortTest {
 protected:
  StatusBarTest() : PortTest({}) {}

  void SetUp() override {
    PortTest::SetUp();
    bar_ = new K47StatusBar(Id("stsb"));
    bar_->SetBounds(ZqRect(0, 100, 400, 120), false);
    text_ = new ZqTextWidget(Id("sbtx"), ZqRect(26, 0, 396, 20), ZqFont("Roboto"), 11,
                             ZqColor(0xE6, 0xF7, 0xFF), ZqColor());
    close_ = new ZqPushButtonWidget(Id("sbic"), ZqRect(4, 2, 20, 18));
    bar_->AddChild(text_, false);
    bar_->AddChild(close_, false);
    Root().AddChild(bar_, false);
  }
  // Kept out of SetUp so that a test can first do something to the parts, as the one with the
  // running animation does.
  void Loaded() { bar_->BroadcastWindowEvent(kZqWindowEventSkinBuilt); }

  std::string Text() const { return text_->GetText(); }
  ZqColor TextColor() const { return text_->TextItem().GetColor(); }

  K47StatusBar* bar_ = nullptr;
  ZqTextWidget* text_ = nullptr;
  ZqPushButtonWidget* close_ = nullptr;
};

TEST_F(StatusBarTest, ANewBarHasNoPartsAndAnEmptyPrompt) {
  K47StatusBar fresh(Id("stsb"));
  EXPECT_EQ(fresh.GetBounds(), ZqRect(0, 0, 1, 1));
  EXPECT_EQ(fresh.GetState(), K47StatusBar::kNormal);
  EXPECT_FALSE(fresh.IsMessageShown());
  EXPECT_EQ(fresh.GetPromptText(), "");
  EXPECT_EQ(fresh.GetTextWidget(), nullptr);
  // Without parts every operation only keeps its state.
  fresh.ShowMessage("lost");
  // The hint comes after the message and must not end it, even with no text widget to show either.
  fresh.ShowHint("hint");
  EXPECT_TRUE(fresh.IsMessageShown());
}

TEST_F(StatusBarTest, OnceLoadedThePartsRefuseTheMouseAndTheBarLooksNormal) {
  Loaded();
  EXPECT_EQ(bar_->GetTextWidget(), text_);
  EXPECT_EQ(bar_->GetCloseButton(), close_);
  // With the parts out of the mouse's way, a click on the text or the close button goes to the
  // bar, which dismisses the message wherever it is hit.
  EXPECT_TRUE(text_->HasFlags(kZqFlagIgnoresMouse));
  EXPECT_TRUE(close_->HasFlags(kZqFlagIgnoresMouse));
  EXPECT_FALSE(bar_->IsMessageShown());
  EXPECT_FALSE(close_->IsVisibleInTree(false));
  EXPECT_EQ(bar_->GetFillColor(), K47StatusBar::kNormalBackground);
  EXPECT_EQ(TextColor(), K47StatusBar::kNormalText);
  EXPECT_EQ(Text(), "");
}

TEST_F(StatusBarTest, AnAnimatedPartStillRefusesTheMouseAfterItsAnimation) {
  ZqWidgetAnimation animation;
  animation.SetTarget(close_);
  animation.SetEndRect(ZqRect(4, 2, 20, 18));
  // Start runs before Loaded, so the bar sets the flag in the middle of the animation. Nothing the
  // animation puts back when it stops may clear it again.
  ASSERT_TRUE(animation.Start(200, nullptr, nullptr));
  Loaded();
  animation.Stop(true);
  EXPECT_TRUE(close_->HasFlags(kZqFlagIgnoresMouse));
}

TEST_F(StatusBarTest, AMessageShowsOnDarkRedWithTheCloseButton) {
  Loaded();
  bar_->ShowMessage("Failed to set parameter.");
  EXPECT_TRUE(bar_->IsMessageShown());
  EXPECT_EQ(Text(), "Failed to set parameter.");
  EXPECT_EQ(TextColor(), K47StatusBar::kMessageText);
  EXPECT_EQ(bar_->GetFillColor(), K47StatusBar::kMessageBackground);
  EXPECT_TRUE(close_->IsVisibleInTree(false));
  Step();
  // The point is in root coordinates, 4 rows below the bar's top at 100 and far to the right of
  // the short text, so it shows background and no glyph. The mask drops the top byte of the pixel.
  EXPECT_EQ(port_->Shown().PixelAt(380, 104) & 0xFFFFFF, 0x400000u);
  bar_->ClearMessage();
  EXPECT_FALSE(close_->IsVisibleInTree(false));
  EXPECT_EQ(Text(), "");
}

TEST_F(StatusBarTest, HintsShowOnlyWhileNeitherAMessageNorTheLearnPromptShows) {
  Loaded();
  bar_->ShowHint("Input level");
  EXPECT_EQ(Text(), "Input level");
  bar_->ShowMessage("Saved.");
  // A hint that arrives during a message leaves the line alone, and so does the one below while
  // the learn prompt shows.
  bar_->ShowHint("Output level");
  EXPECT_EQ(Text(), "Saved.");
  bar_->ClearMessage();
  bar_->SetPromptText("MIDI LEARN MODE");
  bar_->SetLearnState(K47StatusBar::kLearn);
  bar_->ShowHint("Output level");
  EXPECT_EQ(Text(), "MIDI LEARN MODE");
}

TEST_F(StatusBarTest, AClickWithoutAMessageChangesNothing) {
  Loaded();
  bar_->ShowHint("Gate");
  // Step gets the hint's own drawing done and ForgetCopies empties the record, so that any copy
  // found at the end was caused by the click.
  Step();
  port_->ForgetCopies();
  Click(ZqPoint(380, 104));
  EXPECT_EQ(Text(), "Gate");
  EXPECT_FALSE(bar_->IsMessageShown());
  EXPECT_TRUE(port_->Shown().copies.empty());
}

class StatusBarClick : public StatusBarTest, public ::testing::WithParamInterface<ZqPoint> {};

// In the bar's coordinates x 200 falls in the text (26 to 396), 12 in the close button (4 to 20)
// and 398 to the right of both. The pixel is read with no Step in between, so Click has to bring
// the screen up to date itself.
TEST_P(StatusBarClick, AClickAnywhereDismissesTheMessage) {
  Loaded();
  bar_->ShowMessage("Failed to load IR");
  Click(GetParam());
  EXPECT_FALSE(bar_->IsMessageShown());
  EXPECT_FALSE(close_->IsVisibleInTree(false));
  EXPECT_EQ(port_->Shown().PixelAt(380, 104) & 0xFFFFFF, 0x000000u);
}

// On the text, on the close button, on the bar beside both.
INSTANTIATE_TEST_SUITE_P(Points, StatusBarClick,
                         ::testing::Values(ZqPoint(200, 110), ZqPoint(12, 110), ZqPoint(398, 110)));

TEST_F(StatusBarTest, LearnStateWhileAMessageShowsWaitsForTheMessageToGo) {
  Loaded();
  bar_->SetPromptText("MIDI LEARN MODE: move a control");
  bar_->ShowMessage("Preset saved.");
  bar_->SetLearnState(K47StatusBar::kLearn);
  // The state changes at once, while text and background stay the message's until it is dismissed.
  // The click then has to show the learn look, not the normal one.
  EXPECT_EQ(bar_->GetState(), K47StatusBar::kLearn);
  EXPECT_EQ(Text(), "Preset saved.");
  EXPECT_EQ(bar_->GetFillColor(), K47StatusBar::kMessageBackground);
  Click(ZqPoint(380, 104));
  EXPECT_EQ(Text(), "MIDI LEARN MODE: move a control");
  EXPECT_EQ(TextColor(), K47StatusBar::kLearnPromptText);
  EXPECT_EQ(bar_->GetFillColor(), K47StatusBar::kLearnBackground);
  EXPECT_EQ(port_->Shown().PixelAt(380, 104) & 0xFFFFFF, 0x000080u);
}

TEST_F(StatusBarTest, ANewPromptWhileAMessageShowsKeepsTheMessage) {
  Loaded();
  bar_->SetLearnState(K47StatusBar::kLearn);
  bar_->ShowMessage("Preset saved.");
  // The new prompt is kept for later while the message stands. With the message gone and the bar
  // still in learn state, the next SetPromptText shows immediately.
  bar_->SetPromptText("MIDI LEARN MODE");
  EXPECT_EQ(Text(), "Preset saved.");
  bar_->ClearMessage();
  EXPECT_EQ(Text(), "MIDI LEARN MODE");
  bar_->SetPromptText("MIDI LEARN MODE: armed");
  EXPECT_EQ(Text(), "MIDI LEARN MODE: armed");
}

TEST_F(StatusBarTest, LearnLinesActOnlyInLearnState) {
  Loaded();
  bar_->SetPromptText("prompt");
  bar_->ShowHint("hint");
  // In the normal state both learn calls leave the line as it is, so the hint is still there
  // afterwards.
  bar_->ShowLearnText("armed");
  bar_->RestoreLearnPrompt();
  EXPECT_EQ(Text(), "hint");
  bar_->SetLearnState(K47StatusBar::kLearn);
  bar_->ShowLearnText("MIDI LEARN MODE: [Gain] armed to learn next MIDI CC...");
  EXPECT_EQ(TextColor(), K47StatusBar::kLearnArmedText);
  bar_->RestoreLearnPrompt();
  EXPECT_EQ(Text(), "prompt");
  EXPECT_EQ(TextColor(), K47StatusBar::kLearnPromptText);
  bar_->SetLearnState(K47StatusBar::kNormal);
  // Leaving the learn state empties the line: the hint shown before it does not come back.
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(TextColor(), K47StatusBar::kNormalText);
  EXPECT_EQ(bar_->GetFillColor(), K47StatusBar::kNormalBackground);
}

TEST_F(StatusBarTest, TheArmedLineEndsAMessageWithTheWholeBarRedrawn) {
  Loaded();
  bar_->SetLearnState(K47StatusBar::kLearn);
  bar_->ShowMessage("Preset saved.");
  Step();
  // x 2 lies left of the close button, which starts at 4, and of the text, so the colour here
  // comes from the bar's own fill.
  EXPECT_EQ(port_->Shown().PixelAt(2, 110) & 0xFFFFFF, 0x400000u);
  // Unlike a hint or a new prompt, the armed line takes the place of a message and ends it.
  bar_->ShowLearnText("armed");
  Step();
  EXPECT_FALSE(bar_->IsMessageShown());
  // Beside the text, where only the bar's own redraw reaches.
  EXPECT_EQ(port_->Shown().PixelAt(2, 110) & 0xFFFFFF, 0x000080u);
}

}  // namespace
