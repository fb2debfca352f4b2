/*
 * Drives a ZqTreeWidget through clicks, keys and direct calls and checks three things afterwards:
 * the rows it shows, the notifications it sent, collected in said_, and the pixels or pictures it
 * drew. Tests mostly start from the same outline, and the point helpers turn an item id into the
 * place to click. They ask for the item's current row, so an item must be visible before its
 * expander or check box can be clicked. Waiting past the double-click time separates two clicks on
 * one spot and also lets a pending rename begin.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/list_fixture.h"
#include "gui/widgets/tests/recording_context.h"
#include "gui/widgets/tests/strip_image.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_text_edit_widget.h"

namespace {

using Item = ZqTreeWidget::TREEITEM;
using Ids = std::vector<int32_t>;

// The outline most tests use, every branch collapsed:
//   Amps 1 > Clean 11, Drive 12 > Hot 121
//   Cabs 2
//   Rooms 3 (expandable without children)
class TreeTest : public ListPortTest {
 protected:
  // Each AddItem result serves as the parent of the next level, and nullptr puts an item at the
  // top level. Nothing is expanded here, so a new outline has three rows for its six items.
  ZqTreeWidget* AddOutline() {
    ZqTreeWidget* tree = AddTree();
    Item* amps = tree->AddItem(nullptr, 0, "Amps", nullptr, 0, 1, nullptr, 0, false);
    tree->AddItem(amps, 0, "Clean", nullptr, 0, 11, nullptr, 0, false);
    Item* drive = tree->AddItem(amps, 0, "Drive", nullptr, 0, 12, nullptr, 0, false);
    tree->AddItem(drive, 0, "Hot", nullptr, 0, 121, nullptr, 0, false);
    tree->AddItem(nullptr, 0, "Cabs", nullptr, 0, 2, nullptr, 0, false);
    tree->AddItem(nullptr, 0, "Rooms", nullptr, 0, 3, nullptr, ZqTreeWidget::kItemExpandable, false);
    return tree;
  }
  // Reads the ids row by row, so one comparison covers which items show and in what order.
  static Ids Visible(const ZqTreeWidget& tree) {
    Ids ids;
    for (int32_t row = 0; row < tree.GetVisibleCount(); ++row) ids.push_back(tree.GetVisibleItem(row)->id);
    return ids;
  }
  // The middle of an item's expander box.
  ZqPoint ExpanderPoint(ZqTreeWidget& tree, int32_t id) {
    const Item* item = tree.FindItemById(id);
    // Each level indents by 16 px after a 1 px edge, and 8 more reach the middle of the box: Amps
    // at depth 0 gives x 9, Drive at depth 1 gives x 25.
    return RowPoint(tree.GetRowOfItem(item), 1 + tree.GetItemDepth(item) * 16 + 8);
  }
  // Turns on check boxes in an 18 px column with a strip of five frames, which the tests below
  // tell apart as 0 unticked, 1 ticked, 2 mixed, 3 mixed and pressed, 4 ticked and pressed. The
  // strip must not be used here after Release, which gives up this function's reference.
  void UseCheckBoxes(ZqTreeWidget* tree) {
    ZqImage* box = ZqMakeTestStrip(5, 16, [](int32_t f) { return 0xFF000000u | static_cast<uint32_t>(f * 40); });
    tree->SetIconColumn(18, ZqRect(), box, true);
    box->Release();
  }
  // The middle of an item's check box, right of its expander.
  ZqPoint CheckPoint(ZqTreeWidget& tree, int32_t id) {
    const Item* item = tree.FindItemById(id);
    // The column begins after the item's expander box, at 17 for depth 0, and 9 is half its 18 px
    // width, so Amps's box is clicked at x 26.
    return RowPoint(tree.GetRowOfItem(item), 1 + (tree.GetItemDepth(item) + 1) * 16 + 9);
  }
};

TEST_F(TreeTest, ANewTreeShowsItsTopLevelInOrder) {
  ZqTreeWidget* tree = AddOutline();
  EXPECT_EQ(tree->GetType(), kZqTypeTree);
  EXPECT_EQ(tree->GetSelectionMode(), ZqTreeWidget::kSelectSingle);
  EXPECT_EQ(tree->GetTopLevelCount(), 3);
  EXPECT_EQ(Visible(*tree), (Ids{1, 2, 3}));
  EXPECT_EQ(tree->GetRootItem()->id, -1);
  // Depth follows the parents and works for a hidden item, while its row is -1 because each of its
  // ancestors would have to be open.
  EXPECT_EQ(tree->GetItemDepth(tree->FindItemById(121)), 2);
  EXPECT_EQ(tree->GetRowOfItem(tree->FindItemById(121)), -1);
  // A null item is a valid argument to these two: it reads as id 0 and as enabled.
  EXPECT_EQ(tree->GetItemId(nullptr), 0);
  EXPECT_TRUE(tree->IsItemEnabled(nullptr));
}

TEST_F(TreeTest, ExpandingAndCollapsingShowTheBranchAsItWas) {
  ZqTreeWidget* tree = AddOutline();
  ClickAt(ExpanderPoint(*tree, 1));
  EXPECT_EQ(Visible(*tree), (Ids{1, 11, 12, 2, 3}));
  ClickAt(ExpanderPoint(*tree, 12));
  EXPECT_EQ(Visible(*tree), (Ids{1, 11, 12, 121, 2, 3}));
  // The next two clicks hit the same expander, so each needs this pause to count as a single
  // click.
  WaitPastDoubleClickTime();
  ClickAt(ExpanderPoint(*tree, 1));
  EXPECT_EQ(Visible(*tree), (Ids{1, 2, 3}));
  WaitPastDoubleClickTime();
  ClickAt(ExpanderPoint(*tree, 1));
  // Drive kept its own expanded state while Amps was closed, so Hot is back at once. That is why
  // the list below has one "!oie" for reopening Amps and none for Drive.
  EXPECT_EQ(Visible(*tree), (Ids{1, 11, 12, 121, 2, 3}));
  EXPECT_EQ(said_, (SaidList{{"!oie", 1}, {"!oie", 12}, {"!oic", 1}, {"!oie", 1}}));
  EXPECT_EQ(tree->GetSelectedCount(), 0);  // the expander selects nothing
}

TEST_F(TreeTest, AnExpandableItemWithoutChildrenOpensOntoNothing) {
  ZqTreeWidget* tree = AddOutline();
  Item* rooms = tree->FindItemById(3);
  EXPECT_TRUE(tree->IsItemExpandable(rooms));
  EXPECT_FALSE(tree->IsItemExpandable(tree->FindItemById(2)));
  int32_t row = -1, part = -1;
  // x 9 lies in the expander box at 1..17, and y is 5 px into row 2, counted from the 1 px top
  // edge.
  EXPECT_EQ(tree->HitTest(ZqPoint(9, 1 + 2 * kRowHeight + 5), &row, &part), rooms);
  EXPECT_EQ(part, ZqTreeWidget::kPartExpander);
  ClickAt(ExpanderPoint(*tree, 3));
  EXPECT_TRUE(tree->IsItemExpanded(rooms));
  EXPECT_EQ(Visible(*tree), (Ids{1, 2, 3}));
  // The expanded state changes and is reported although the visible rows stay the same.
  EXPECT_EQ(said_, (SaidList{{"!oie", 3}}));
}

TEST_F(TreeTest, TickingAParentTicksTheWholeBranchAndReportsEachChange) {
  ZqTreeWidget* tree = AddOutline();
  UseCheckBoxes(tree);
  tree->ExpandItem(tree->FindItemById(1), false);
  // Hot has no row while Drive is collapsed; ticking by item works all the same.
  tree->SetItemChecked(tree->FindItemById(121), true, 0, false);
  // Expanding from code is reported like a click, so the setup's messages are dropped before the
  // click under test.
  said_.clear();
  ClickAt(CheckPoint(*tree, 1));
  for (int32_t id : {1, 11, 12, 121}) EXPECT_EQ(tree->GetCheckState(tree->FindItemById(id)), 1) << id;
  // Hot was ticked already; Amps's own byte changes although its state
  // comes from its children.
  EXPECT_EQ(said_, (SaidList{{"!ocs", 1}, {"!ocs", 11}, {"!ocs", 12}}));
  EXPECT_EQ(tree->FindItemById(1)->checked, 1);
}

TEST_F(TreeTest, AMixedParentShowsFrameTwoAndAClickTicksBothChildren) {
  ZqTreeWidget* tree = AddOutline();
  UseCheckBoxes(tree);
  tree->ExpandItem(tree->FindItemById(1), false);
  tree->ExpandItem(tree->FindItemById(12), false);
  // Clean ticked and Drive unticked make their parent mixed, state 2, without Amps being touched.
  tree->SetItemChecked(tree->FindItemById(11), true, 0, false);
  Item* amps = tree->FindItemById(1);
  EXPECT_EQ(tree->GetCheckState(amps), 2);
  EXPECT_EQ(tree->GetCheckFrame(amps), 2);
  PressAt(CheckPoint(*tree, 1));
  EXPECT_EQ(tree->GetCheckFrame(amps), 3);  // mixed and pressed
  ReleaseAt(CheckPoint(*tree, 1));
  // A click on a mixed parent ticks, it does not clear. The second click, on a fully ticked
  // parent, clears the branch.
  EXPECT_EQ(tree->GetCheckState(tree->FindItemById(11)), 1);
  EXPECT_EQ(tree->GetCheckState(tree->FindItemById(12)), 1);
  EXPECT_EQ(tree->GetCheckFrame(amps), 1);
  WaitPastDoubleClickTime();
  PressAt(CheckPoint(*tree, 1));
  EXPECT_EQ(tree->GetCheckFrame(amps), 4);
  ReleaseAt(CheckPoint(*tree, 1));
  EXPECT_EQ(tree->GetCheckState(amps), 0);
}

// Ticking Amps passes over Clean, because disabled items may not be ticked here. Clean still
// counts as an unticked child, so Amps ends mixed (2) and not ticked (1) although Drive took the
// tick.
TEST_F(TreeTest, ADisabledItemThatMayNotBeTickedReadsAndStaysUnticked) {
  ZqTreeWidget* tree = AddOutline();
  tree->SetDisabledCheckable(false);
  Item* clean = tree->FindItemById(11);
  clean->flags = ZqTreeWidget::kItemDisabled;
  tree->SetItemChecked(tree->FindItemById(1), true, 0, false);
  EXPECT_EQ(clean->checked, 0);
  EXPECT_EQ(tree->GetCheckState(clean), 0);
  EXPECT_EQ(tree->GetCheckState(tree->FindItemById(12)), 1);
  EXPECT_EQ(tree->GetCheckState(tree->FindItemById(1)), 2);
}

TEST_F(TreeTest, CollapsingTheBranchOfTheHoverAndEditedItemsForgetsThem) {
  ZqTreeWidget* tree = AddOutline();
  tree->ExpandItem(tree->FindItemById(1), false);
  Item* clean = tree->FindItemById(11);
  Item* drive = tree->FindItemById(12);
  Move(RowPoint(tree->GetRowOfItem(clean)));
  // The hover and edit states are asserted first, since the null checks after the collapse would
  // also pass if neither had ever been set.
  ASSERT_EQ(tree->GetHoverItem(), clean);
  tree->BeginEditItem(drive);
  ASSERT_EQ(tree->GetEditItem(), drive);
  ASSERT_TRUE(tree->GetEditor()->IsEditing());
  tree->CollapseItem(tree->FindItemById(1));
  EXPECT_EQ(tree->GetHoverItem(), nullptr);
  EXPECT_EQ(tree->GetEditItem(), nullptr);
  // The open editor ended with its item: nothing is renamed.
  EXPECT_FALSE(tree->GetEditor()->IsEditing());
  EXPECT_FALSE(tree->GetEditor()->IsVisibleInTree(false));
  EXPECT_STREQ(drive->text, "Drive");
  EXPECT_TRUE(said_.back() == (Said{"!oic", 1}));
}

// BeginEditItem has no effect on the edited item while an editor is open. The keys therefore go to
// Amps, which becomes "Heads", and Cabs keeps its text.
TEST_F(TreeTest, ASecondEditWaitsForTheFirstToEnd) {
  ZqTreeWidget* tree = AddOutline();
  tree->BeginEditItem(tree->FindItemById(1));
  tree->BeginEditItem(tree->FindItemById(2));
  EXPECT_EQ(tree->GetEditItem(), tree->FindItemById(1));
  EXPECT_TRUE(tree->GetEditor()->IsEditing());
  EXPECT_TRUE(tree->GetEditor()->IsVisibleInTree(false));
  Type("Heads");
  Tap(kReturn);
  EXPECT_STREQ(tree->FindItemById(1)->text, "Heads");
  EXPECT_STREQ(tree->FindItemById(2)->text, "Cabs");
}

TEST_F(TreeTest, ArrowsWalkTheVisibleRowsOnlyAndLeftRightDoNothing) {
  ZqTreeWidget* tree = AddOutline();
  tree->ExpandItem(tree->FindItemById(1), false);  // Drive stays collapsed
  tree->SetFocus(true, false);
  std::vector<int32_t> path;
  // With nothing selected the first Down takes the first row. From Drive the next Down goes to
  // Cabs, because Hot has no row while Drive is collapsed.
  for (uint32_t key : {kDown, kDown, kDown, kDown, kUp}) {
    Tap(key);
    path.push_back(tree->GetSelectedItem()->id);
  }
  EXPECT_EQ(path, (Ids{1, 11, 12, 2, 12}));
  // The walk's selection messages are dropped, so anything recorded from here on would come from
  // Left or Right. Drive, collapsed and with a child, is selected, so a Right that opened branches
  // would show.
  said_.clear();
  Tap(0xff51);  // Left
  Tap(0xff53);  // Right
  EXPECT_TRUE(said_.empty());
  EXPECT_FALSE(tree->IsItemExpanded(tree->FindItemById(12)));
  EXPECT_EQ(tree->GetSelectedItem()->id, 12);
}

// The drawn expander: transparent by default, a black colour with any
// alpha standing for the text colour.
struct ChevronCase {
  const char* name;
  ZqColor chevron;
  uint32_t expected;  // at the triangle's middle
};

class TreeChevron : public TreeTest, public ::testing::WithParamInterface<ChevronCase> {};

TEST_P(TreeChevron, IsDrawnInTheRightColour) {
  ZqTreeWidget* tree = AddOutline();
  // Text, ground and the other two colours all differ, so one pixel tells which was used: the text
  // colour 0, 120, 60 reads back as 0xFF00783C.
  tree->SetColors(ZqColor(0, 120, 60), ZqColor(255, 255, 255), ZqColor(40, 80, 200), ZqColor(250, 160, 0));
  tree->SetChevronColor(GetParam().chevron);
  tree->SetChevronSize(8);
  ZqRecordingContext context(220, 260);
  tree->Draw(context, ZqRect(0, 0, 200, 240));
  // Row 0's box is x 1..17: the right-pointing triangle starts at the
  // box's centre, 2 px above the row's, and (11, 9) lies well inside it.
  EXPECT_EQ(context.Pixel(11, 1 + 8), GetParam().expected);
}

// Alpha 0 draws no triangle and leaves the white ground. Black with alpha 1 gives the text colour
// at full strength, so that alpha is a marker and is not blended. Other colours are used as given:
// 200, 0, 200 reads back as 0xFFC800C8.
INSTANTIATE_TEST_SUITE_P(
    Cases, TreeChevron,
    ::testing::Values(ChevronCase{"Transparent", ZqColor(0, 0, 0, 0), 0xFFFFFFFFu},
                      ChevronCase{"BlackMeansText", ZqColor(0, 0, 0, 1), 0xFF00783Cu},
                      ChevronCase{"Own", ZqColor(200, 0, 200), 0xFFC800C8u}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TreeTest, TheChevronImageShowsTheFrameOfStateAndPress) {
  ZqTreeWidget* tree = AddOutline();
  ZqImage* chevron = ZqMakeTestStrip(4, 12, [](int32_t f) { return 0xFF000000u | static_cast<uint32_t>(f * 60); });
  tree->SetChevronImage(chevron);
  chevron->Release();
  tree->ExpandItem(tree->FindItemById(1), false);
  // Pressed and not released, so that the drawing below catches the pressed frame.
  PressAt(ExpanderPoint(*tree, 1));
  ZqRecordingContext context(220, 260);
  tree->Draw(context, ZqRect(0, 0, 200, 240));
  std::vector<int32_t> frames;
  // The pictures come in drawing order, top row first. Clean and Cabs have no children and are not
  // expandable, so they add none, and five rows yield three frames.
  for (const auto& p : context.pictures) frames.push_back(p.frame);
  // Amps expanded and pressed, Drive collapsed, Rooms collapsed.
  EXPECT_EQ(frames, (std::vector<int32_t>{3, 0, 0}));
  EXPECT_EQ(context.pictures[0].dest, ZqRect(0, 2, 16, 18));  // the rows own coordinates
  ReleaseAt(ExpanderPoint(*tree, 1));
}

// Selection outlives a collapse, but two questions then differ: GetSelectedItem still finds Clean,
// while IsItemSelected says no for an item without a row. The second SelectItem sends nothing, so
// the record has a single "!osc".
TEST_F(TreeTest, AnItemSelectedInACollapsedBranchIsFoundButNotShownSelected) {
  ZqTreeWidget* tree = AddOutline();
  tree->ExpandItem(tree->FindItemById(1), false);
  Item* clean = tree->FindItemById(11);
  tree->SelectItem(0, clean, true, true);
  tree->CollapseItem(tree->FindItemById(1));
  EXPECT_EQ(tree->GetSelectedItem(), clean);
  EXPECT_EQ(tree->GetSelectedCount(), 1);
  EXPECT_FALSE(tree->IsItemSelected(clean));
  tree->SelectItem(0, clean, true, true);  // hidden: nothing happens
  EXPECT_EQ(said_, (SaidList{{"!oie", 1}, {"!osc", -1}, {"!oic", 1}}));
}

TEST_F(TreeTest, RemovingAllItemsDuringASlowClickStartsNoEdit) {
  ZqTreeWidget* tree = AddOutline();
  ClickAt(RowPoint(1));
  WaitPastDoubleClickTime();
  // A second, slow click on the selected row starts the wait for a rename. The items go before
  // that wait is over, so the pending edit must go with them.
  ClickAt(RowPoint(1));  // armed
  tree->RemoveAllItems(0);
  WaitPastDoubleClickTime();
  EXPECT_FALSE(tree->GetEditor()->IsEditing());
  EXPECT_EQ(tree->GetItemCount(), 0);
  EXPECT_EQ(tree->GetVisibleCount(), 0);
  EXPECT_EQ(tree->GetEditItem(), nullptr);
}

TEST_F(TreeTest, ASlowSecondClickRenamesAndADoubleClickActivates) {
  ZqTreeWidget* tree = AddOutline();
  ClickAt(RowPoint(1));
  WaitPastDoubleClickTime();
  DoubleClickAt(RowPoint(1));
  WaitPastDoubleClickTime();
  // The double click hit an already selected row, yet no rename follows: its first click must not
  // leave an edit pending.
  EXPECT_FALSE(tree->GetEditor()->IsEditing());
  ClickAt(RowPoint(1));
  WaitPastDoubleClickTime();
  ASSERT_TRUE(tree->GetEditor()->IsEditing());
  // The editor starts after the row's 1 px edge and one 16 px expander box, which Cabs reserves
  // although it has no children.
  EXPECT_EQ(tree->GetEditor()->GetBounds().left, 1 + 16);
  Type("Heads");
  Tap(kReturn);
  EXPECT_STREQ(tree->FindItemById(2)->text, "Heads");
  // One "!osc" for all the clicks, as the later ones hit a row that was already selected; then the
  // double click and the finished rename.
  EXPECT_EQ(said_, (SaidList{{"!osc", -1}, {"!odc", 2}, {"!olc", 2}}));
  EXPECT_TRUE(tree->HasFocus());
}

TEST_F(TreeTest, RevealOpensEveryAncestor) {
  ZqTreeWidget* tree = AddOutline();
  tree->RevealItem(tree->FindItemById(121), 0, true);
  EXPECT_EQ(Visible(*tree), (Ids{1, 11, 12, 121, 2, 3}));
  // Branches open from the outside in, Amps before Drive.
  EXPECT_EQ(said_, (SaidList{{"!oie", 1}, {"!oie", 12}}));
}

TEST_F(TreeTest, RevealScrollsTheItemToTheMiddleOfTheView) {
  ZqScrollContainerWidget::Register();
  ZqTreeWidget* tree = AddTree();
  // Ids equal rows here, 0 to 59, so the child of item 35 lands on row 36 once its parent is open.
  for (int32_t i = 0; i < 60; ++i) tree->AddItem(nullptr, 0, "Folder", nullptr, 0, i, nullptr, 0, false);
  Item* deep = tree->AddItem(tree->FindItemById(35), 0, "Deep", nullptr, 0, 1000, nullptr, 0, false);
  tree->MakeScrollable(ZqPoint(200, 1), 0);
  tree->SetRowHeight(kRowHeight);
  // Without an animation the scroll position can be read right after the call.
  tree->SetScrollAnimationTime(0);
  tree->RevealItem(deep, 0, true);
  // Row 36 in a view of 11 whole rows: 31 steps down puts it at the middle.
  EXPECT_EQ(tree->GetRowOfItem(deep), 36);
  EXPECT_EQ(tree->GetScrollPosition().y, 31 * kRowHeight);
  // Deep sits at depth 1: 16 px of indent and a 16 px expander box make 32, and its text must come
  // on top.
  EXPECT_GT(tree->GetContentWidth(), (1 + 1) * 16);
  // Takes the creator out again for the tests that follow. This point is reached even after a
  // mismatch, because the checks above are EXPECTs and do not end the test.
  ZqSetScrollContainerCreator(nullptr);
}

TEST_F(TreeTest, APointAboveTheFirstRowHitsNothing) {
  ZqTreeWidget* tree = AddOutline();
  // Both start as 0, a real row number, so the test also shows that HitTest writes them on a miss.
  // Negative heights need care because integer division rounds towards zero: a few pixels above
  // the first row would otherwise come out as row 0.
  int32_t row = 0, part = 0;
  EXPECT_EQ(tree->HitTest(ZqPoint(50, -3), &row, &part), nullptr);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(part, ZqTreeWidget::kPartNone);
}

}  // namespace
