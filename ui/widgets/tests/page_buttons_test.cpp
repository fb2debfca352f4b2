/*
 * Checks a row of four page buttons and the selector that holds them: which clicks, drags and
 * hovers count when a modifier is down, and where the highlight goes. Plain clicks run through the
 * window port, while drags and hovers call the button's handlers directly with coordinates local
 * to the button. The selector's value is the zero-based index of the button that is on, and one
 * highlight widget is handed from button to button as that value changes.
 */
#include <vector>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/tests/button_fixture.h"
#include "ui/widgets/k47_radio_button_widget.h"
#include "ui/widgets/k47_view_selector.h"

namespace {

// A state bit as the window port receives it. The handlers called directly take kZqModAlt instead.
constexpr uint32_t kAltState = 8;  // Mod1

class PageButtonsTest : public ButtonTest {
 protected:
  void SetUp() override {
    ButtonTest::SetUp();
    selector_ = new K47ViewSelector(static_cast<int32_t>(ZqFourCC("nvrd")));
    selector_->SetBounds(ZqRect(0, 0, 200, 40), false);
    for (int32_t i = 0; i < 4; ++i) {
      auto* button = new K47RadioButtonWidget(static_cast<int32_t>(ZqFourCC("nrt1") + i));
      button->SetBounds(ZqRect(i * 50, 0, i * 50 + 40, 40), false);
      // Each icon lies one pixel further right than the one before, so a highlight still using
      // another button's rectangle is noticed.
      button->SetIconRect(ZqRect(4 + i, 6, 30 + i, 32), 0);
      selector_->AddButton(button);
      buttons_.push_back(button);
    }
    Root().AddChild(selector_, false);
  }
  void PressWith(ZqPoint at, uint32_t state) {
    // The motion comes first so that the pointer is already over the button when the press
    // arrives, with the same modifiers held.
    port_->InjectMotion(at, state);
    Step();
    port_->InjectButton(true, 1, at, state);
    Step();
  }
  void ReleaseWith(ZqPoint at, uint32_t state) {
    port_->InjectButton(false, 1, at, state);
    Step();
  }

  K47ViewSelector* selector_ = nullptr;
  std::vector<K47RadioButtonWidget*> buttons_;
};

TEST_F(PageButtonsTest, PageButtonsAreNoTabStops) {
  EXPECT_FALSE(buttons_[0]->HasFlags(kZqFlagFocusable));
  EXPECT_TRUE(buttons_[0]->IsRadio());
}

TEST_F(PageButtonsTest, APlainClickSelectsThePage) {
  // The buttons start every 50 pixels and are 40 wide, so 125 falls on the third one, index 2.
  Click({125, 20});
  EXPECT_EQ(selector_->GetValue(), 2);
  EXPECT_TRUE(buttons_[2]->IsOn());
}

TEST_F(PageButtonsTest, APressWithAltIsIgnored) {
  PressWith({125, 20}, kAltState);
  EXPECT_FALSE(buttons_[2]->IsPressed());
  ReleaseWith({125, 20}, kAltState);
  EXPECT_FALSE(buttons_[2]->IsOn());
  EXPECT_TRUE(heard_.empty());
}

TEST_F(PageButtonsTest, ADragWithAltLeavesThePressedLookAlone) {
  Press({125, 20});
  ASSERT_TRUE(buttons_[2]->IsPressed());
  // The drag goes from inside the button to 80, past its width of 40. That would normally end the
  // pressed look, as the call without Alt shows.
  buttons_[2]->OnMouseDrag(false, ZqPoint{25, 20}, ZqPoint{80, 20}, kZqModAlt);
  EXPECT_TRUE(buttons_[2]->IsPressed());
  buttons_[2]->OnMouseDrag(false, ZqPoint{25, 20}, ZqPoint{80, 20}, 0);
  EXPECT_FALSE(buttons_[2]->IsPressed());
}

TEST_F(PageButtonsTest, ADragWithAModifierOnAButtonThatIgnoresThemChangesNothing) {
  // Shift is ignored here because of this flag, whereas the Alt test above needs no such setting.
  buttons_[1]->SetFlags(kZqFlagIgnoresModifiedClicks, true, false);
  Press({75, 20});
  buttons_[1]->OnMouseDrag(false, ZqPoint{25, 20}, ZqPoint{80, 20}, kZqModShift);
  EXPECT_TRUE(buttons_[1]->IsPressed());
}

TEST_F(PageButtonsTest, HoverWithAltIsIgnored) {
  buttons_[3]->OnMouseEnter(ZqPoint{5, 5}, kZqModAlt);
  EXPECT_FALSE(buttons_[3]->IsHovered());
  buttons_[3]->OnMouseEnter(ZqPoint{5, 5}, 0);
  EXPECT_TRUE(buttons_[3]->IsHovered());
  // Leaving with Alt down is ignored as well, so the hover stays on although the pointer has gone.
  buttons_[3]->OnMouseLeave(ZqPoint{5, 5}, kZqModAlt);
  EXPECT_TRUE(buttons_[3]->IsHovered());
}

TEST_F(PageButtonsTest, TheHighlightMovesOntoTheSelectedButtonsIcon) {
  selector_->SetValue(2, ZqFourCC("!pvc"), false);
  ZqToggleWidget* highlight = selector_->GetHighlight();
  EXPECT_EQ(highlight->GetId(), static_cast<int32_t>(ZqFourCC("nvbp")));
  EXPECT_EQ(highlight->GetParent(), buttons_[2]);
  // As the button's child, the highlight is placed in the button's own coordinates, so its bounds
  // equal the icon rectangle without any offset.
  EXPECT_EQ(highlight->GetBounds(), buttons_[2]->GetIconRect());
  selector_->SetValue(0, ZqFourCC("!pvc"), false);
  EXPECT_EQ(highlight->GetParent(), buttons_[0]);
  // The old button must let go of the highlight, as a widget has one parent at a time.
  EXPECT_EQ(buttons_[2]->GetChildCount(), 0);
  EXPECT_EQ(selector_->GetValue(), 0);
}

TEST_F(PageButtonsTest, AnIndexPastTheButtonsLeavesTheHighlightWhereItIs) {
  selector_->SetValue(1, ZqFourCC("!pvc"), false);
  // 4 is the first index past the four buttons and -1 the first one below them. Both limits need
  // their own check before the list is indexed.
  selector_->SetValue(4, ZqFourCC("!pvc"), false);
  EXPECT_EQ(selector_->GetHighlight()->GetParent(), buttons_[1]);
  selector_->SetValue(-1, ZqFourCC("!pvc"), false);
  EXPECT_EQ(selector_->GetHighlight()->GetParent(), buttons_[1]);
}

TEST(ViewSelector, AHighlightNeverPlacedGoesWithTheSelector) {
  // Leak-checked: the selector owns the highlight until a button takes it.
  K47ViewSelector selector(static_cast<int32_t>(ZqFourCC("nvrd")));
  EXPECT_EQ(selector.GetHighlight()->GetParent(), nullptr);
}

}  // namespace
