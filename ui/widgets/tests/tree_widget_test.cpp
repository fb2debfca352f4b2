// The product's tree on a headless port: a press anywhere on a folder's
// row opens or closes it once, and 'dope' answers only a click on the item
// that was selected before the click.
#include "ui/widgets/k47_tree_widget.h"

#include <gtest/gtest.h>

#include "gui/widgets/tests/port_fixture.h"

namespace {

using Item = ZqTreeWidget::TREEITEM;
// Away from zero, so that root and tree coordinates differ and have to be converted by the helpers
// below.
constexpr ZqPoint kOrigin{20, 20};

// Factory 1 > a.vorn 2, b.vorn 3; User 4 (expandable, empty); c.vorn 5.
class TreeWidgetTest : public PortTest {
 protected:
  TreeWidgetTest() : PortTest({ZqFourCC("!osc"), ZqFourCC("dope"), ZqFourCC("!oie"), ZqFourCC("!oic")}) {}
  void SetUp() override {
    PortTest::SetUp();
    tree_ = new K47TreeWidget(static_cast<int32_t>(ZqFourCC("pstr")));
    tree_->SetBounds(ZqRect(kOrigin.x, kOrigin.y, kOrigin.x + 200, kOrigin.y + 200), false);
    // Folders are added as disabled items, so this setting is what keeps a click on one from
    // selecting it.
    tree_->SetDisabledSelectable(false);
    tree_->SetAllowEditing(false);
    Root().AddChild(tree_, false);
    constexpr uint32_t kFolder = ZqTreeWidget::kItemDisabled | ZqTreeWidget::kItemExpandable;
    // The sixth argument is the id by which ById finds the item again.
    Item* factory = tree_->AddItem(nullptr, 0, "Factory", nullptr, 0, 1, nullptr, kFolder, false);
    tree_->AddItem(factory, 0, "a", nullptr, 0, 2, nullptr, 0, false);
    tree_->AddItem(factory, 0, "b", nullptr, 0, 3, nullptr, 0, false);
    tree_->AddItem(nullptr, 0, "User", nullptr, 0, 4, nullptr, kFolder, false);
    tree_->AddItem(nullptr, 0, "c", nullptr, 0, 5, nullptr, 0, false);
  }
  Item* ById(int32_t id) const { return tree_->FindItemById(id); }
  // In the middle of the item's text, in root coordinates.
  ZqPoint TextPoint(int32_t id) const {
    const ZqRect r = tree_->GetItemTextRect(ById(id));
    return ZqPoint(kOrigin.x + (r.left + r.right) / 2, kOrigin.y + (r.top + r.bottom) / 2);
  }
  // Goes 1 in from the row's left edge, 16 for each level of depth and 8 more to reach the middle
  // of the next 16. At depth 0 that is 9 into the row. The expander test checks the spot with
  // HitTest before it clicks there.
  ZqPoint ExpanderPoint(int32_t id) const {
    const ZqRect row = tree_->GetItemRect(ById(id));
    return ZqPoint(kOrigin.x + row.left + 1 + tree_->GetItemDepth(ById(id)) * 16 + 8,
                   kOrigin.y + (row.top + row.bottom) / 2);
  }
  int32_t Part(ZqPoint inRoot) const {
    int32_t part = -1;
    tree_->HitTest(ZqPoint(inRoot.x - kOrigin.x, inRoot.y - kOrigin.y), nullptr, &part);
    return part;
  }
  // Without this pause a second click on the same spot could count as a double click.
  void WaitPastDoubleClickTime() { Ticks(60); }

  K47TreeWidget* tree_ = nullptr;
};

TEST_F(TreeWidgetTest, APressOnAFoldersTextOpensAndClosesIt) {
  Press(TextPoint(1));
  EXPECT_TRUE(tree_->IsItemExpanded(ById(1)));
  // The folder opens on the press, before any release: three top rows and Factory's two children
  // make 5.
  EXPECT_EQ(tree_->GetVisibleCount(), 5);
  Release(TextPoint(1));
  WaitPastDoubleClickTime();
  Click(TextPoint(1));
  EXPECT_FALSE(tree_->IsItemExpanded(ById(1)));
  EXPECT_EQ(tree_->GetVisibleCount(), 3);
  // The folder is opened, never selected.
  EXPECT_EQ(tree_->GetSelectedCount(), 0);
  EXPECT_EQ(Codes(), (CodeList{"!oie", "!oic"}));
}

// A press on the expander is also a press on the folder's row. If both were acted on, the folder
// would open and close again, and a second code would be heard.
TEST_F(TreeWidgetTest, AClickOnTheExpanderTogglesOnlyOnce) {
  ASSERT_EQ(Part(ExpanderPoint(1)), ZqTreeWidget::kPartExpander);
  Click(ExpanderPoint(1));
  EXPECT_TRUE(tree_->IsItemExpanded(ById(1)));
  EXPECT_EQ(Codes(), (CodeList{"!oie"}));
}

TEST_F(TreeWidgetTest, AnEmptyExpandableFolderOpensToo) {
  Click(TextPoint(4));
  EXPECT_TRUE(tree_->IsItemExpanded(ById(4)));
}

TEST_F(TreeWidgetTest, OnlyTheLeftButtonOpensAFolder) {
  // Moves the pointer there first, so that the button is the one thing that differs from a normal
  // click.
  port_->InjectMotion(TextPoint(1));
  port_->InjectButton(true, 3, TextPoint(1));
  port_->InjectButton(false, 3, TextPoint(1));
  Step();
  EXPECT_FALSE(tree_->IsItemExpanded(ById(1)));
}

TEST_F(TreeWidgetTest, TheClickThatSelectsIsNoClickOnTheSelectedItem) {
  Click(TextPoint(5));
  EXPECT_EQ(tree_->GetSelectedItem(), ById(5));
  // Item 5 was not yet selected when this click began, so the selection change is heard without
  // 'dope'. The second click finds it selected and adds 'dope'.
  EXPECT_EQ(Codes(), (CodeList{"!osc"}));
  WaitPastDoubleClickTime();
  Click(TextPoint(5));
  EXPECT_EQ(Codes(), (CodeList{"!osc", "dope"}));
  EXPECT_EQ(heard_.back().id, static_cast<int32_t>(ZqFourCC("pstr")));
}

TEST_F(TreeWidgetTest, ReleasingOverAnotherItemSendsNothing) {
  // Factory has to be open, or items 2 and 3 would have no rows to press and release on.
  tree_->ExpandItem(ById(1), false);
  tree_->SelectItem(0, ById(2), false, false);
  // Drops whatever the two calls above may have sent, so the list holds just what press and
  // release cause.
  heard_.clear();
  Press(TextPoint(2));
  Release(TextPoint(3));
  EXPECT_EQ(Codes(), CodeList{});
}

}  // namespace
