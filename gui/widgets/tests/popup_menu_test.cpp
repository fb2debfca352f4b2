#include <gtest/gtest.h>

#include <string>

#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/widgets/tests/port_fixture.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_image_menu_widget.h"
#include "gui/widgets/zq_popup_menu_widget.h"
#include "gui/widgets/zq_scroll_container_widget.h"

namespace {

constexpr ZqNotifyCode kCancelled = ZqFourCC("!mc_");
constexpr uint32_t kEscape = 0xff1b;
constexpr uint32_t kRight = 0xff53;

class PopupMenu : public PortTest {
 protected:
  PopupMenu() : PortTest({kZqNotifyButtonPressed, kCancelled, kZqNotifyUserValueChange}) {}
  void SetUp() override {
    PortTest::SetUp();
    ZqScrollContainerWidget::Register();
  }
  void TearDown() override {
    delete menu_;
    menu_ = nullptr;
    ZqSetScrollContainerCreator(nullptr);
    PortTest::TearDown();
  }
  // A 100 px wide menu of rows of 20, black on white.
  ZqPopupMenuWidget* Make(int32_t items, int32_t minVisible) {
    menu_ = new ZqPopupMenuWidget(1, 100, 0, 20, minVisible, ZqFont("Liberation Sans"), 12, ZqColor(0, 0, 0),
                                  ZqColor(255, 255, 255), ZqColor(255, 255, 255), ZqColor(0, 0, 0));
    for (int32_t i = 0; i < items; ++i) menu_->InsertItem(-1, ("Item " + std::to_string(i)).c_str(), nullptr, 0, 10 + i, 0);
    menu_->SetNotifyCallback(&Heard, this);
    return menu_;
  }
  ZqRect Shown() const { return menu_->GetOuterWidget()->GetRectInRoot(); }
  static void Heard(ZqNotifyCode code, ZqWidget*, void*, void* self) {
    auto* test = static_cast<PopupMenu*>(self);
    if (code == kZqNotifyButtonPressed) ++test->chosen_;
    if (code == kCancelled) ++test->cancelled_;
  }

  ZqPopupMenuWidget* menu_ = nullptr;
  int32_t chosen_ = 0;
  int32_t cancelled_ = 0;
};

TEST_F(PopupMenu, OneRowBelowScrollsToThePreselected) {
  Make(3, 1);
  ASSERT_TRUE(menu_->PopupInRoot(&Root(), nullptr, ZqPoint(50, 270), 0, 0, 12));
  Step();
  EXPECT_EQ(Shown(), ZqRect(50, 270, 150, 290));
  EXPECT_EQ(menu_->GetScrollPosition().y, 40);
  EXPECT_EQ(menu_->GetHiliteIndex(), 2);
}

TEST_F(PopupMenu, TooFewRowsFlipsAbove) {
  Make(3, 3);
  ASSERT_TRUE(menu_->PopupInRoot(&Root(), nullptr, ZqPoint(50, 270), 0, 0, -1));
  Step();
  // Three rows and the border above and below.
  EXPECT_EQ(Shown(), ZqRect(50, 208, 150, 270));
}

struct ColumnCase {
  const char* name;
  int32_t y;
  int32_t preselected;  // index
  int32_t top;          // of the shown column
};

class PopupMenuColumn : public PopupMenu, public ::testing::WithParamInterface<ColumnCase> {};

// Placement 4: a column beside the point with the preselected row at the
// point, moved back inside the root in whole rows.
TEST_P(PopupMenuColumn, PreselectedRowAtThePoint) {
  const ColumnCase& c = GetParam();
  Make(9, 1);
  ASSERT_TRUE(menu_->PopupInRoot(&Root(), nullptr, ZqPoint(50, c.y), 4, 0, 10 + c.preselected));
  Step();
  EXPECT_EQ(Shown().top, c.top);
  EXPECT_EQ(Shown().Height(), 182);
  EXPECT_EQ(menu_->GetHiliteIndex(), c.preselected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupMenuColumn,
                         ::testing::Values(ColumnCase{"Middle", 150, 4, 70},
                                           // Row 8 at y 50 would start 110 px above the root.
                                           ColumnCase{"MovedDownInside", 50, 8, 10},
                                           ColumnCase{"MovedUpInside", 290, 0, 110}),
                         [](const ::testing::TestParamInfo<ColumnCase>& info) { return info.param.name; });

TEST_F(PopupMenu, ChoiceSendsOnceWithTheIdReady) {
  Make(3, 1);
  menu_->PopupInRoot(&Root(), nullptr, ZqPoint(50, 50), 0, 0, -1);
  Step();
  Move(ZqPoint(60, 55));
  Move(ZqPoint(60, 75));  // the first move after opening only counts
  EXPECT_EQ(menu_->GetHiliteIndex(), 1);
  Click(ZqPoint(60, 75));
  EXPECT_EQ(chosen_, 1);
  EXPECT_EQ(cancelled_, 0);
  EXPECT_EQ(menu_->GetChosenId(), 11);
  EXPECT_FALSE(menu_->IsOpen());
}

struct CancelCase {
  const char* name;
  bool escape;
};

class PopupMenuCancel : public PopupMenu, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(PopupMenuCancel, SendsCancelOnce) {
  Make(3, 1);
  menu_->PopupInRoot(&Root(), nullptr, ZqPoint(50, 50), 0, 0, -1);
  Step();
  if (GetParam().escape) {
    Tap(kEscape);
  } else {
    Click(ZqPoint(300, 250));
  }
  Step();
  EXPECT_EQ(cancelled_, 1);
  EXPECT_EQ(chosen_, 0);
  EXPECT_EQ(menu_->GetChosenId(), -1);
  EXPECT_TRUE(Root().Layers().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, PopupMenuCancel,
                         ::testing::Values(CancelCase{"Escape", true}, CancelCase{"PressOutside", false}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

TEST_F(PopupMenu, KeysSkipDisabledRowsAndStopAtTheEnds) {
  Make(4, 1);
  menu_->SetItemEnabled(0, false);
  menu_->PopupInRoot(&Root(), nullptr, ZqPoint(50, 50), 0, 0, -1);
  Step();
  Tap(kDown);
  EXPECT_EQ(menu_->GetHiliteIndex(), 1);
  Tap(kUp);
  EXPECT_EQ(menu_->GetHiliteIndex(), -1);
  Tap(kReturn);
  EXPECT_EQ(chosen_, 0);
  EXPECT_TRUE(menu_->IsOpen());
  Tap(kDown);
  EXPECT_EQ(menu_->GetHiliteIndex(), 1);
  // The disabled row under the pointer keeps the old hilite.
  Move(ZqPoint(60, 55));
  Move(ZqPoint(60, 56));
  EXPECT_EQ(menu_->GetHiliteIndex(), 1);
}

// Rows counted from the view's top: once scrolled, the rows above it are
// not among those shown.
TEST_F(PopupMenu, DownKeepsTheHiliteInAScrolledView) {
  Make(8, 1);
  menu_->SetMaxHeight(60);
  menu_->PopupInRoot(&Root(), nullptr, ZqPoint(50, 50), 0, 0, -1);
  Step();
  for (int32_t i = 0; i < 5; ++i) Tap(kDown);
  EXPECT_EQ(menu_->GetHiliteIndex(), 4);
  EXPECT_EQ(menu_->GetScrollPosition().y, 40);
  Tap(kUp);
  Tap(kUp);
  Tap(kUp);
  EXPECT_EQ(menu_->GetHiliteIndex(), 1);
  EXPECT_EQ(menu_->GetScrollPosition().y, 20);
}

TEST_F(PopupMenu, ItemsAndMetricsAreRefusedWhileOpen) {
  Make(3, 1);
  menu_->PopupInRoot(&Root(), nullptr, ZqPoint(50, 50), 0, 0, -1);
  EXPECT_EQ(menu_->InsertItem(-1, "x", nullptr, 0, 99, 0), nullptr);
  EXPECT_FALSE(menu_->RemoveAllItems());
  EXPECT_FALSE(menu_->SetItemHeight(30));
  EXPECT_FALSE(menu_->SetMaxHeight(30));
  EXPECT_FALSE(menu_->SetMinVisibleItems(2));
  EXPECT_TRUE(menu_->SetItemFlags(1, ZqPopupMenuWidget::kItemChecked, true));
  EXPECT_EQ(menu_->GetItemCount(), 3);
}

TEST_F(PopupMenu, TextKeepsWholeCharactersWithinItsBytes) {
  Make(0, 1);
  std::string text(254, 'a');
  text += "\xC3\xA9";  // two bytes past 254: cut before it
  ZqPopupMenuWidget::MENUITEM* item = menu_->InsertItem(-1, text.c_str(), nullptr, 0, 1, 0);
  EXPECT_EQ(std::string(item->text), std::string(254, 'a'));
  menu_->SetItemShortcut(0, "Ctrl+Shift+Alt+Meta+Hyper+Super\t\xE2\x82\xAC");
  EXPECT_EQ(std::string(item->shortcut), "Ctrl+Shift+Alt+Meta+Hyper+Super\t");
}

class PopupSubmenu : public PopupMenu {
 protected:
  // Rows 0..2; row 1 holds a submenu of two rows, the first disabled.
  void SetUp() override {
    PopupMenu::SetUp();
    Make(0, 1);
    menu_->InsertItem(-1, "One", nullptr, 0, 1, 0);
    ZqPopupMenuWidget::MENUITEM* more = menu_->InsertItem(-1, "More", nullptr, 0, 2, ZqPopupMenuWidget::kItemSubmenu);
    menu_->InsertItem(-1, "Three", nullptr, 0, 3, 0);
    more->submenu->InsertItem(-1, "Off", nullptr, 0, 20, ZqPopupMenuWidget::kItemDisabled);
    more->submenu->InsertItem(-1, "Deep", nullptr, 0, 21, 0);
    sub_ = more->submenu;
  }
  ZqPopupMenuWidget* sub_ = nullptr;
};

TEST_F(PopupSubmenu, HoverOpensAfterTheDelay) {
  menu_->PopupInRoot(&Root(), nullptr, ZqPoint(50, 50), 0, 0, -1);
  Step();
  Move(ZqPoint(60, 55));
  Move(ZqPoint(60, 75));
  ASSERT_EQ(menu_->GetHiliteIndex(), 1);
  // Ticks straight from a clock of our own: the first notes the time.
  menu_->OnTimer(5000);
  menu_->OnTimer(5150);
  EXPECT_EQ(menu_->GetOpenSubmenu(), nullptr);
  menu_->OnTimer(5151);
  EXPECT_EQ(menu_->GetOpenSubmenu(), sub_);
  EXPECT_TRUE(sub_->IsOpen());
}

TEST_F(PopupSubmenu, KeyboardReachesTheSubmenusFirstEnabledItem) {
  menu_->PopupInRoot(&Root(), nullptr, ZqPoint(50, 50), 0, 0, -1);
  Step();
  Tap(kDown);
  Tap(kDown);
  Tap(kRight);
  ASSERT_TRUE(sub_->IsOpen());
  EXPECT_EQ(sub_->GetHiliteIndex(), 1);
  // The submenu opens at the parent's content edge (the borders meet),
  // level with its row.
  EXPECT_EQ(sub_->GetOuterWidget()->GetRectInRoot().TopLeft(), ZqPoint(149, 71));
  Tap(kReturn);
  EXPECT_EQ(chosen_, 1);
  EXPECT_EQ(menu_->GetChosenId(), 21);
}

TEST_F(PopupSubmenu, PastTheRightEdgeOpensToTheLeft) {
  menu_->PopupInRoot(&Root(), nullptr, ZqPoint(250, 50), 0, 0, -1);
  Step();
  Tap(kDown);
  Tap(kDown);
  Tap(kRight);
  ASSERT_TRUE(sub_->IsOpen());
  // Its right edge on the parent's left content edge, the borders meeting
  // as on the right.
  const ZqRect parent = menu_->GetOuterWidget()->GetRectInRoot();
  EXPECT_EQ(sub_->GetOuterWidget()->GetRectInRoot().right, parent.left + 1);
}

TEST_F(PopupSubmenu, StepLeafWalksTheTreeAsOneList) {
  EXPECT_EQ(menu_->StepLeaf(true)->id, 1);
  EXPECT_EQ(menu_->StepLeaf(true)->id, 21);
  EXPECT_EQ(menu_->StepLeaf(true)->id, 3);
  EXPECT_EQ(menu_->StepLeaf(true), nullptr);
  EXPECT_EQ(menu_->GetCurrentLeaf()->id, 3);
  EXPECT_EQ(menu_->StepLeaf(false)->id, 21);
  EXPECT_TRUE(menu_->SelectById(1));
  EXPECT_EQ(menu_->GetValue(), 0);
}

class ImageMenu : public PortTest {
 protected:
  ImageMenu() : PortTest({kZqNotifyUserValueChange}) {}
  void SetUp() override {
    PortTest::SetUp();
    ZqScrollContainerWidget::Register();
    std::vector<uint32_t> pixels(4 * 10 * 10, 0xFF808080u);
    const std::vector<uint8_t> png = ZqEncodePng(pixels, 10, 40);
    ZqImage* strip = ZqImage::CreateFromMemory(png.data(), png.size(), 4, 1);
    widget_ = new ZqImageMenuWidget(5, ZqRect(20, 20, 60, 40));
    widget_->SetImage(strip, false);
    strip->Release();
    Root().AddChild(widget_, false);
    Step();
  }
  void TearDown() override {
    ZqSetScrollContainerCreator(nullptr);
    PortTest::TearDown();
  }
  void Fill() {
    for (int32_t id = 0; id < 4; ++id) {
      widget_->GetMenu().InsertItem(-1, ("Frame " + std::to_string(id)).c_str(), nullptr, 0, id, 0);
    }
    widget_->SetValue(1, 0, false);
  }
  ZqImageMenuWidget* widget_ = nullptr;
};

TEST_F(ImageMenu, PickingAnItemShowsItsFrameAndMovesTheCheck) {
  Fill();
  Click(ZqPoint(30, 30));
  ASSERT_TRUE(widget_->IsMenuOpen());
  // The menu opens below the widget, rows of 20 from y 40.
  Move(ZqPoint(30, 45));
  Move(ZqPoint(30, 95));
  Click(ZqPoint(30, 95));
  EXPECT_EQ(Codes(), (CodeList{"!avc"}));
  EXPECT_EQ(widget_->GetValue(), 2);
  EXPECT_EQ(widget_->GetDrawnFrame(), 2);
  EXPECT_TRUE(widget_->GetMenu().GetItem(2)->flags & ZqPopupMenuWidget::kItemChecked);
  EXPECT_FALSE(widget_->GetMenu().GetItem(1)->flags & ZqPopupMenuWidget::kItemChecked);
  EXPECT_FALSE(widget_->IsMenuOpen());
}

TEST_F(ImageMenu, EscapeSendsNothing) {
  Fill();
  Click(ZqPoint(30, 30));
  Tap(0xff1b);
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(widget_->GetValue(), 1);
  EXPECT_FALSE(widget_->IsMenuOpen());
}

TEST_F(ImageMenu, DownStopsAtTheLastLeaf) {
  Fill();
  widget_->SetFocus(true, false);
  Tap(kDown);
  Tap(kDown);
  EXPECT_EQ(widget_->GetValue(), 3);
  heard_.clear();
  Tap(kDown);
  EXPECT_EQ(widget_->GetValue(), 3);
  EXPECT_TRUE(Codes().empty());
}

TEST_F(ImageMenu, NoItemsTakesTheFocusButDoesNotOpen) {
  Click(ZqPoint(30, 30));
  EXPECT_TRUE(widget_->HasFocus());
  EXPECT_FALSE(widget_->IsMenuOpen());
  EXPECT_TRUE(Root().Layers().empty());
}

}  // namespace
