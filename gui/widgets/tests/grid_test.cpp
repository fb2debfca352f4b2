/*
 * Drives a grid widget with simulated mouse and key input and with direct calls, then reads back
 * its selection, hover, layout and drawing. The main fixture builds one small grid under the root
 * widget and empties the record of notifications, so a test starts from a silent, unselected grid.
 * Input goes in through the port, and the tests then compare item flags, indices and the recorded
 * codes. Layout and icon placement use fixtures of their own, because their tables need grids of
 * other sizes. Drawing goes to a recording context, which keeps pictures, texts and pixels for
 * comparison.
 */
#include "gui/widgets/zq_grid_widget.h"

#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/port_fixture.h"
#include "gui/widgets/tests/recording_context.h"
#include "gui/widgets/tests/strip_image.h"
#include "gui/widgets/zq_scroll_container_widget.h"

namespace {

// Separate bits of the state word that ClickWith hands on with both the press and the release.
constexpr uint32_t kShiftMask = 0x1;
constexpr uint32_t kControlMask = 0x4;
constexpr uint32_t kLeft = 0xff51;
constexpr uint32_t kRight = 0xff53;
constexpr uint32_t kUpKey = 0xff52;
constexpr uint32_t kDownKey = 0xff54;

// Ignores the frame number, so a strip made with it has the same colour in each frame; the
// placement test looks at where the icon lies, not at its colour.
uint32_t Teal(int32_t) { return 0xFF208080u; }

// A 7-item grid of 40 x 40 items in 3 fixed columns at (10, 10), no
// padding or margins, unwrapped and borderless.
class Grid : public PortTest {
 protected:
  Grid() : PortTest({kZqNotifyGridSelection, kZqNotifyGridActivate}) {}
  void SetUp() override {
    PortTest::SetUp();
    // The fixture keeps a plain pointer and does not delete the grid itself; it hands it to the
    // root further down.
    grid_ = new ZqGridWidget(9);
    // 120 x 120 holds exactly three columns and three rows of 40. Seven items fill rows 0 and 1
    // and leave a single item, index 6, in row 2.
    grid_->SetBounds(ZqRect(10, 10, 130, 130), false);
    grid_->SetItemSize(ZqPoint(40, 40));
    grid_->SetFixedColumnCount(3);
    // Index -1 appends, so the item at index i gets id 100 + i. Tests rely on this to tell ids
    // from indices.
    for (int32_t i = 0; i < 7; ++i) grid_->InsertItem(-1, "", nullptr, 0, 100 + i);
    Root().AddChild(grid_, false);
    grid_->SetFocus(true, false);
    // Must come last: whatever the set-up and the focus change announced would otherwise be
    // counted by the tests.
    heard_.clear();
  }
  // The middle of item index in root coordinates.
  ZqPoint Centre(int32_t index) const { return ZqPoint(10 + 40 * (index % 3) + 20, 10 + 40 * (index / 3) + 20); }
  // Reads the flag of each item instead of asking the grid for its selection, and returns the
  // indices in ascending order whatever order they were selected in.
  std::vector<int32_t> Selected() const {
    std::vector<int32_t> selected;
    for (int32_t i = 0; i < grid_->GetItemCount(); ++i) {
      if (grid_->GetItem(i)->selected) selected.push_back(i);
    }
    return selected;
  }
  // Moves to the item first, then presses and releases with the same modifier state, so a
  // selection made on either event has happened when this returns.
  void ClickWith(int32_t index, uint32_t state) {
    Move(Centre(index));
    port_->InjectButton(true, 1, Centre(index), state);
    port_->InjectButton(false, 1, Centre(index), state);
    Step();
    Ticks(60);  // no double click with the next
  }

  ZqGridWidget* grid_ = nullptr;
};

TEST_F(Grid, StartsAsAnItemWidgetWithoutValue) {
  EXPECT_EQ(grid_->GetType(), kZqTypeGrid);
  EXPECT_EQ(grid_->GetValue(), -1);
  // 7 items in 3 columns: two full rows and one begun row make 3.
  EXPECT_EQ(grid_->GetRowCount(), 3);
  EXPECT_EQ(grid_->GetSelectionMode(), ZqGridWidget::kSelectMultiple);
  EXPECT_EQ(grid_->FindItemIndexById(104), 4);
  // 7 is neither an id nor an index here: ids run from 100 to 106 and indices from 0 to 6. The
  // lookups answer with -1 and null.
  EXPECT_EQ(grid_->FindItemIndexById(7), -1);
  EXPECT_EQ(grid_->GetItem(7), nullptr);
  // An index without an item counts as enabled, not as disabled. A caller that needs to know
  // whether the item exists has to ask GetItem.
  EXPECT_TRUE(grid_->IsItemEnabled(99));
  EXPECT_FALSE(grid_->IsItemDisabled(99));
  EXPECT_TRUE(grid_->GetItemRect(7).IsEmpty());
}

TEST_F(Grid, LabelsAreCutAt255BytesOnACharacterBoundary) {
  std::string label(254, 'a');
  // 254 + 2 = 256 bytes, one more than fits. Cutting at byte 255 would leave half a character, so
  // the whole character goes and 254 bytes remain.
  label += "\xC3\xA9";  // a two-byte character across the limit
  ZqGridWidget::GRIDITEM* item = grid_->InsertItem(0, label.c_str(), nullptr, 0, 1);
  EXPECT_EQ(std::string(item->label), std::string(254, 'a'));
  // The returned pointer is the stored item itself, now at index 0 in front of the seven from the
  // set-up.
  EXPECT_EQ(grid_->GetItem(0), item);
}

// One key press: the item selected beforehand, the key, and then the item expected to be selected
// and the number of selection notifications.
struct KeyCase {
  const char* name;
  int32_t from;
  uint32_t key;
  int32_t selected;
  int32_t notified;
};

class GridKeys : public Grid, public ::testing::WithParamInterface<KeyCase> {};

// 7 items in 3 columns: neighbours that the layout does not have leave the
// selection as it is and say nothing.
TEST_P(GridKeys, ArrowsMoveToTheNeighbourOrStay) {
  const KeyCase& c = GetParam();
  // Also places the caret, which is where the arrow key starts from. The record is emptied
  // afterwards so that just the key's own notification counts.
  grid_->SelectItem(0, c.from, false);
  heard_.clear();
  Tap(c.key);
  EXPECT_EQ(Selected(), std::vector<int32_t>{c.selected});
  EXPECT_EQ(Count("!grs"), c.notified);
  // The caret stays with the selection, also when the move is refused.
  EXPECT_EQ(grid_->GetCaretIndex(), c.selected);
}

// Down from 4 would reach 4 + 3 = 7, which does not exist, so 4 stays. Right from 2 does not wrap
// to 3, since that item starts the next row. Up from 6 gives 6 - 3 = 3 and one notification.
INSTANTIATE_TEST_SUITE_P(SevenInThree, GridKeys,
                         ::testing::Values(KeyCase{"RightAtARowEnd", 2, kRight, 2, 0},
                                           KeyCase{"UpFromTheLastRow", 6, kUpKey, 3, 1},
                                           KeyCase{"DownToAMissingCell", 4, kDownKey, 4, 0},
                                           KeyCase{"DownFromTheFirstRow", 1, kDownKey, 4, 1},
                                           KeyCase{"LeftAtARowStart", 3, kLeft, 3, 0},
                                           KeyCase{"LeftInsideARow", 5, kLeft, 4, 1},
                                           KeyCase{"UpFromTheTopRow", 0, kUpKey, 0, 0}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(Grid, WithoutASelectionAnArrowSelectsTheFirstSelectableItem) {
  // Flags are written straight into the item. Being disabled alone does not stop a selection; the
  // call below makes it do so.
  grid_->GetItem(0)->flags = ZqGridWidget::kItemDisabled;
  grid_->SetDisabledSelectable(false);
  Tap(kDownKey);
  // With no starting point the arrow's direction plays no part: Down takes item 1, the first one
  // allowed, and not an item a row below.
  EXPECT_EQ(Selected(), std::vector<int32_t>{1});
  EXPECT_EQ(Count("!grs"), 1);
}

TEST_F(Grid, AnArrowTowardsAnItemThatCannotBeSelectedKeepsTheSelection) {
  grid_->SetDisabledSelectable(false);
  // Item 4 lies directly below item 1, so Down meets it. The key press is then dropped; the grid
  // does not look for another item further on.
  grid_->GetItem(4)->flags = ZqGridWidget::kItemDisabled;
  grid_->SelectItem(0, 1, false);
  heard_.clear();
  Tap(kDownKey);
  EXPECT_EQ(Selected(), std::vector<int32_t>{1});
  EXPECT_TRUE(heard_.empty());
}

TEST_F(Grid, ReturnAndADoubleClickActivateOneItem) {
  std::vector<ZqGridWidget::GRIDITEM*> activated;
  // The vector travels as the callback's context pointer, and for an activation the data pointer
  // is the item concerned.
  grid_->SetNotifyCallback(
      [](ZqNotifyCode code, ZqWidget*, void* data, void* list) {
        // The clicks and selections below may notify too, so other codes are passed over.
        if (code == kZqNotifyGridActivate) {
          static_cast<std::vector<ZqGridWidget::GRIDITEM*>*>(list)->push_back(
              static_cast<ZqGridWidget::GRIDITEM*>(data));
        }
      },
      &activated);
  // Two plain clicks with no wait between them form the double click, unlike ClickWith, which
  // waits after each click.
  Click(Centre(5));
  Click(Centre(5));
  grid_->SelectItem(0, 2, false);  // two selected: Return says nothing
  Tap(kReturn);
  // Back to one selected item, so this Return activates item 2. Together with the double click on
  // 5 that makes two entries, in this order.
  grid_->ClearSelection();
  grid_->SelectItem(0, 2, false);
  Tap(kReturn);
  EXPECT_EQ(activated, (std::vector<ZqGridWidget::GRIDITEM*>{grid_->GetItem(5), grid_->GetItem(2)}));
}

TEST_F(Grid, ShiftExtendsFromTheAnchorAndCtrlTogglesOnRelease) {
  ClickWith(1, 0);
  // Shift selects from the anchor, 1, to the clicked item and leaves the anchor alone. That is why
  // the next Shift click on 3 shrinks the range to 1..3 instead of extending it from 5.
  ClickWith(5, kShiftMask);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(grid_->GetAnchorIndex(), 1);
  ClickWith(3, kShiftMask);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 2, 3}));
  ClickWith(2, kControlMask);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 3}));
  // One notification for each of the four clicks, however many items a click changed.
  EXPECT_EQ(Count("!grs"), 4);
  // A plain press on a member keeps the selection; its release collapses it.
  Move(Centre(3));
  port_->InjectButton(true, 1, Centre(3));
  Step();
  EXPECT_EQ(Selected(), (std::vector<int32_t>{1, 3}));
  Release(Centre(3));
  EXPECT_EQ(Selected(), std::vector<int32_t>{3});
}

TEST_F(Grid, SingleModeSelectsOneItemAtATime) {
  grid_->SetSingleSelection();
  ClickWith(1, 0);
  // In single mode Shift makes no range: item 5 replaces item 1.
  ClickWith(5, kShiftMask);
  EXPECT_EQ(Selected(), std::vector<int32_t>{5});
  // A selection by program replaces item 5 as well, whereas in the default multiple mode such
  // calls add to the selection.
  grid_->SelectItem(0, 0, true);
  EXPECT_EQ(Selected(), std::vector<int32_t>{0});
  EXPECT_EQ(grid_->GetSelectedIndex(), 0);
  // Starts at a value that is no index, so the 0 checked below must have been written by the call.
  int32_t index = -1;
  EXPECT_EQ(grid_->GetSelectedIndices(&index, 0), 1);
  EXPECT_EQ(index, 0);
}

TEST_F(Grid, SelectingTheHoveredItemHidesItsHiliteUntilThePointerMovesOn) {
  Move(Centre(4));
  EXPECT_EQ(grid_->GetHoverIndex(), 4);
  EXPECT_FALSE(grid_->IsHoverSuppressed());
  Click(Centre(4));
  // The hover index may still name the item; a separate flag says that its highlight is held back.
  EXPECT_TRUE(grid_->IsHoverSuppressed());
  // Three pixels from the middle is still inside the 40 pixel item. Only entering another item
  // lifts the suppression.
  Move(ZqPoint(Centre(4).x + 3, Centre(4).y));
  EXPECT_TRUE(grid_->IsHoverSuppressed());
  Move(Centre(5));
  EXPECT_EQ(grid_->GetHoverIndex(), 5);
  EXPECT_FALSE(grid_->IsHoverSuppressed());
}

TEST_F(Grid, ADisabledItemIsNeverHovered) {
  grid_->GetItem(5)->flags = ZqGridWidget::kItemDisabled;
  Move(Centre(4));
  Move(Centre(5));
  // The hover index is not reset to -1 over a disabled item but keeps the last item that could be
  // hovered.
  EXPECT_EQ(grid_->GetHoverIndex(), 4);
}

TEST_F(Grid, WithoutAContainerABorderMovesTheCellsLeftAndUp) {
  grid_->SetBorderColor(ZqColor(255, 255, 255), false);
  grid_->SetBorderWidth(3, false);
  grid_->SetPadding(2, 4);
  grid_->SetMargins(10, 6);
  // The origin is margin minus border, 10 - 3 = 7 and 6 - 3 = 3, and padding comes on top: item 0
  // starts at (9, 7). The pitch is the item plus padding on both sides, 44 x 48, so item 4, in
  // column 1 and row 1, starts at (53, 55).
  EXPECT_EQ(grid_->GetItemRect(0), ZqRect(10 - 3 + 2, 6 - 3 + 4, 10 - 3 + 2 + 40, 6 - 3 + 4 + 40));
  EXPECT_EQ(grid_->GetItemRect(4), ZqRect(7 + 44 + 2, 3 + 48 + 4, 7 + 44 + 2 + 40, 3 + 48 + 4 + 40));
  // The padding and margins hit nothing.
  int32_t index = 0;
  // One pixel left of item 0. A miss also overwrites the index with -1, while (9, 7), the item's
  // first pixel, already hits.
  EXPECT_EQ(grid_->HitTest(ZqPoint(8, 7), &index), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(grid_->HitTest(ZqPoint(9, 7), &index), grid_->GetItem(0));
}

// Width, fixed column count and item count go in; columns and rows are expected. A fixed count of
// 0 lets the width decide.
struct LayoutCase {
  const char* name;
  int32_t width;
  int32_t fixed;
  int32_t items;
  int32_t columns;
  int32_t rows;
};

class GridLayout : public PortTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  GridLayout() : PortTest({}) {}
  void SetUp() override {
    PortTest::SetUp();
    // MakeScrollable gets its container through a creator that is registered globally. TearDown
    // clears it again so that later tests do not inherit it.
    ZqScrollContainerWidget::Register();
  }
  void TearDown() override {
    ZqSetScrollContainerCreator(nullptr);
    PortTest::TearDown();
  }
};

// Items 40 wide with padding 5 (pitch 50) and margins 4: the columns that
// fit, and one column, every item a row, when none does.
TEST_P(GridLayout, ColumnsFitTheWidthAndTheContentTakesEveryRow) {
  const LayoutCase& c = GetParam();
  auto* grid = new ZqGridWidget(1);
  Root().AddChild(grid, false);
  grid->SetBounds(ZqRect::FromSize(0, 0, c.width, 120), false);
  grid->MakeScrollable(ZqPoint(0, 0), 0);
  grid->SetItemSize(ZqPoint(40, 40));
  grid->SetPadding(5, 5);
  grid->SetMargins(4, 4);
  grid->SetFixedColumnCount(c.fixed);
  for (int32_t i = 0; i < c.items; ++i) grid->InsertItem(-1, "x", nullptr, 0, i);
  EXPECT_EQ(grid->GetColumnCount(), c.columns);
  EXPECT_EQ(grid->GetRowCount(), c.rows);
  // The pitch of 40 + 2 * 5 is also the distance of one line step in both directions.
  EXPECT_EQ(grid->GetHLineStep(), 50);
  EXPECT_EQ(grid->GetVLineStep(), 50);
  // The content never shrinks below what shows of it.
  const int32_t view = grid->GetScrollContainer()->GetContentRect().Height();
  // Three rows need 3 * 50 + 8 = 158. The empty grid would need just 8, so there the height of the
  // view decides.
  EXPECT_EQ(grid->GetBounds().Height(), std::max(c.rows * 50 + 2 * 4, view));
  // Every item but the first is reached from its left or upper neighbour.
  for (int32_t i = 1; i < c.items; ++i) {
    // A neighbour index from the grid must agree with the column count the case expects; the
    // streamed i names the item that does not.
    EXPECT_TRUE(grid->IndexLeft(i) == i - 1 || grid->IndexAbove(i) == i - c.columns) << i;
  }
}

// 160 - 2 * 4 = 152 holds three pitches of 50, and 7 items then take 3 rows. A width of 30 holds
// none but still gives one column. The fixed 2 wins over the room in 400. Without items the
// columns remain 3 and the rows drop to 0.
INSTANTIATE_TEST_SUITE_P(Widths, GridLayout,
                         ::testing::Values(LayoutCase{"ThreeFit", 160, 0, 7, 3, 3},
                                           LayoutCase{"TooNarrowForOne", 30, 0, 5, 1, 5},
                                           LayoutCase{"Fixed", 400, 2, 5, 2, 3},
                                           LayoutCase{"Empty", 160, 0, 0, 3, 0}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

// The placement and label given to the grid, with the relation between icon and text that must
// follow from them.
struct PlacementCase {
  const char* name;
  int32_t placement;
  const char* label;
  // Where the icon's top-left lies against the label's baseline origin.
  enum Relation { kCentred, kLeftOf, kRightOf, kAbove, kBelow } relation;
};

class GridPlacement : public PortTest, public ::testing::WithParamInterface<PlacementCase> {
 protected:
  GridPlacement() : PortTest({}) {}
};

TEST_P(GridPlacement, TheIconLiesWhereThePlacementSays) {
  const PlacementCase& c = GetParam();
  ZqImage* icon = ZqMakeTestStrip(1, 16, Teal);
  auto* grid = new ZqGridWidget(1);
  Root().AddChild(grid, false);
  grid->SetBounds(ZqRect(0, 0, 100, 80), false);
  // The item is as large as the grid, so positions in the item and in the context are the same.
  grid->SetItemSize(ZqPoint(100, 80));
  grid->SetIconLayout(ZqRect(), kZqImageNatural, c.placement, 4);
  grid->InsertItem(-1, c.label, icon, 0, 1);
  // Gives up the test's own reference. The icon is still drawn below, so the grid has to hold one
  // itself.
  icon->Release();
  ZqRecordingContext dc(100, 80);
  grid->Draw(dc, grid->GetSizeRect());
  ASSERT_EQ(dc.pictures.size(), 1u);
  const ZqRect at = dc.pictures[0].dest;
  // Without a label there is no text to compare with: the icon sits in the middle at (42, 32), and
  // the test ends here.
  if (c.relation == PlacementCase::kCentred) {
    EXPECT_EQ(at.TopLeft(), ZqPoint((100 - 16) / 2, (80 - 16) / 2));
    EXPECT_TRUE(dc.texts.empty());
    return;
  }
  ASSERT_EQ(dc.texts.size(), 1u);
  const ZqPoint text = dc.texts[0].at;
  // The text position is the start of its baseline. Beside the text the icon is centred
  // vertically, at 32; above or below it, horizontally, at 42.
  switch (c.relation) {
    case PlacementCase::kLeftOf:
      EXPECT_LT(at.left + 16, text.x + 1);
      EXPECT_EQ(at.top, (80 - 16) / 2);
      break;
    case PlacementCase::kRightOf:
      EXPECT_GT(at.left, text.x);
      EXPECT_EQ(at.top, (80 - 16) / 2);
      break;
    case PlacementCase::kAbove:
      EXPECT_LT(at.top + 16, text.y);
      EXPECT_EQ(at.left, (100 - 16) / 2);
      break;
    case PlacementCase::kBelow:
      EXPECT_GT(at.top, text.y);
      EXPECT_EQ(at.left, (100 - 16) / 2);
      break;
    // The centred case has returned above and does not get here.
    default:
      break;
  }
}

// -1 puts the icon above a label and in the middle when the label is empty, so the same placement
// appears twice.
INSTANTIATE_TEST_SUITE_P(Placements, GridPlacement,
                         ::testing::Values(PlacementCase{"EmptyLabel", -1, "", PlacementCase::kCentred},
                                           PlacementCase{"Left", 4, "Amp", PlacementCase::kLeftOf},
                                           PlacementCase{"Right", 2, "Amp", PlacementCase::kRightOf},
                                           PlacementCase{"Above", -1, "Amp", PlacementCase::kAbove},
                                           PlacementCase{"Below", 3, "Amp", PlacementCase::kBelow}),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

TEST_F(Grid, TheHiliteThenTheSelectionFillAnItem) {
  grid_->SetColors(ZqColor(255, 255, 255), ZqColor(0, 0, 0), ZqColor(200, 0, 0), ZqColor(0, 0, 0),
                   ZqColor(0, 0, 200));
  grid_->SelectItem(0, 1, false);
  Move(Centre(0));
  ZqRecordingContext dc(120, 120);
  grid_->Draw(dc, grid_->GetSizeRect());
  // Drawing uses the grid's own coordinates, where item 0 starts at (0, 0) and not at (10, 10) as
  // in the root. 200 is 0xC8, so blue marks the highlight and red the selection.
  EXPECT_EQ(dc.Pixel(20, 20), 0xFF0000C8u);  // hovered
  EXPECT_EQ(dc.Pixel(60, 20), 0xFFC80000u);  // selected
  EXPECT_EQ(dc.Pixel(100, 20), 0u);          // neither: transparent
}

}  // namespace
