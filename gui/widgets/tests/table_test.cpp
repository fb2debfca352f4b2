/*
 * Drives a table widget with injected mouse and key input and with direct calls, then checks
 * selection, sorting, scrolling, drawing and the notifications it sends. The Table fixture builds
 * one table of known columns and rows under the root, so click points follow from the column
 * starts and the row height. Notification codes are read back through Codes and Count, while Keep
 * stores the payloads of row events in events_. SetUp clears what building and focusing reported,
 * so a test starts from an empty record. Tests that need another geometry add a second table to
 * the same root.
 */
#include "gui/widgets/zq_table_widget.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/port_fixture.h"
#include "gui/widgets/tests/recording_context.h"
#include "gui/widgets/tests/strip_image.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_scroll_container_widget.h"

namespace {

using COLUMN_HEADER = ZqTableHeaderWidget::COLUMN_HEADER;

// Modifier bits for the state of injected buttons and keys. The control bit comes back in a row
// event as kZqModCtrl.
constexpr uint32_t kShiftMask = 0x1;
constexpr uint32_t kControlMask = 0x4;
// The fixture sets neither height, so both must equal the widget's defaults. The click points and
// the grid pixels below are computed from them.
constexpr int32_t kRowHeight = 25;
constexpr int32_t kHeader = 25;

uint32_t Frame(int32_t frame) { return frame ? 0xFFFF0000u : 0xFF00FF00u; }

// Rows compare by the number their user data points at.
class ByNumber : public ZqTableWidget::ISortComparator {
 public:
  // Both pointers are read unchecked, so every row being sorted needs user data. The numbers run
  // from 1 to 8, so the subtraction cannot overflow: for r7 against r0 it gives 1 - 8 = -7, which
  // puts r7 first when ascending. The column argument is ignored.
  int32_t Compare(ZqTableContentWidget*, void* first, void* second, int32_t, void*) override {
    return *static_cast<int32_t*>(first) - *static_cast<int32_t*>(second);
  }
};

// A 300 x 200 table at the root's corner with columns of 100, 50 and 80
// and eight rows "r0".."r7", their user data the numbers 8 - row.
class Table : public PortTest {
 protected:
  Table()
      : PortTest({kZqNotifyTableSelection, kZqNotifyTableRowActivate, kZqNotifyTableRowRightPress,
                  kZqNotifyTableSortColumn, kZqNotifyTableSortDirection}) {}
  void SetUp() override {
    PortTest::SetUp();
    // Has to come before the first table is made. TearDown sets the creator back to null, so each
    // test relies on its own call here.
    ZqScrollContainerWidget::Register();
    table_ = new ZqTableWidget(7);
    // Under the 25-pixel header there is room for exactly seven rows (25 + 7 x 25 = 200). Row 7
    // lies below the view, and RowPoint reaches it only after scrolling.
    table_->SetBounds(ZqRect(0, 0, 300, 200), false);
    Root().AddChild(table_, false);
    table_->AddColumn(100, kZqTextLeft, 2, 11, "Name", kZqTextCenter);
    table_->AddColumn(50, kZqTextLeft, 2, 12, "Gain", kZqTextCenter);
    table_->AddColumn(80, kZqTextLeft, 2, 13, "Level", kZqTextCenter);
    for (int32_t i = 0; i < 8; ++i) {
      // The numbers fall while the row index rises, so an ascending sort visibly reverses the
      // order of insertion.
      numbers_[i] = 8 - i;
      char name[8];
      std::snprintf(name, sizeof name, "r%d", i);
      const char* labels[] = {name, "x", "y"};
      // Index -1 appends. The user data points into a member array, so the numbers are still there
      // when a later sort compares the rows.
      Content().InsertRow(-1, labels, 3, &numbers_[i]);
    }
    table_->SetNotifyCallback(&Keep, this);
    table_->SetFocus(false, false);
    // The body takes the focus, not the table around it, so that tapped keys act on the rows.
    Content().SetFocus(true, false);
    Step();
    // Comes after the step, so that nothing reported during setup is counted by a test.
    heard_.clear();
  }
  void TearDown() override {
    ZqSetScrollContainerCreator(nullptr);
    PortTest::TearDown();
  }
  ZqTableContentWidget& Content() { return *table_->GetContent(); }
  ZqTableHeaderWidget& Header() { return *table_->GetHeader(); }
  // A point in row in root coordinates.
  static ZqPoint RowPoint(int32_t row) { return ZqPoint(40, kHeader + row * kRowHeight + 12); }
  // The starts are the running sums of the column widths, so only columns 0 to 2 are valid. Column
  // 2 gives (170, 12), the middle of the header's height.
  static ZqPoint HeaderPoint(int32_t column) {
    const int32_t starts[] = {0, 100, 150};
    return ZqPoint(starts[column] + 20, 12);
  }
  // Press and release carry the same modifier state. The 60 ticks keep this click from pairing
  // with the next one, whereas two plain Click calls at one point make a double click.
  void ClickWith(ZqPoint at, uint32_t state) {
    Move(at);
    port_->InjectButton(true, 1, at, state);
    port_->InjectButton(false, 1, at, state);
    Step();
    Ticks(60);
  }
  // The buffer has room for all eight rows. The returned count then cuts off the unused tail, so
  // an empty selection gives an empty vector.
  std::vector<int32_t> Selected() {
    std::vector<int32_t> rows(8);
    rows.resize(static_cast<size_t>(Content().GetSelectedRows(rows.data(), 8)));
    return rows;
  }
  // Joins the first cells in row order, so one string comparison checks the whole order. Each row
  // needs text in column 0, because a null pointer cannot be appended to a string.
  std::string FirstColumn() {
    std::string names;
    for (int32_t i = 0; i < Content().GetRowCount(); ++i) names += Content().GetCellText(i, 0);
    return names;
  }

  // The self pointer is the fixture handed over in SetUp. The event is copied, so tests can read
  // it after the callback has returned; selection and sort codes pass by without being stored.
  static void Keep(ZqNotifyCode code, ZqWidget*, void* data, void* self) {
    if ((code == kZqNotifyTableRowActivate || code == kZqNotifyTableRowRightPress) && data) {
      static_cast<Table*>(self)->events_.push_back(*static_cast<ZqTableRowEvent*>(data));
    }
  }

  ZqTableWidget* table_ = nullptr;
  int32_t numbers_[8] = {};
  std::vector<ZqTableRowEvent> events_;
};

TEST_F(Table, ANewTableIsAHeaderAboveABodyOnBlack) {
  auto* fresh = new ZqTableWidget(3);
  Root().AddChild(fresh, false);
  EXPECT_EQ(fresh->GetType(), kZqTypeTable);
  EXPECT_EQ(fresh->GetHeaderHeight(), kHeader);
  EXPECT_EQ(fresh->GetFillColor(), ZqColor(0, 0, 0, 255));
  EXPECT_FALSE(fresh->HasBorder());
  // Scrolling belongs to the body: the table itself is not scrollable, while its content is.
  EXPECT_FALSE(fresh->IsScrollable());
  EXPECT_EQ(fresh->GetHeader()->GetType(), kZqTypeRadio);
  EXPECT_EQ(fresh->GetHeader()->GetId(), kZqIdTableHeader);
  EXPECT_EQ(fresh->GetContent()->GetType(), kZqTypePanel);
  EXPECT_EQ(fresh->GetContent()->GetId(), static_cast<int32_t>(ZqFourCC("tabl")));
  EXPECT_TRUE(fresh->GetContent()->IsScrollable());
  // The body's top margin equals the header's height, which is what places the rows below the
  // header.
  EXPECT_EQ(fresh->GetContent()->GetLayoutValue(ZqLayout::kTopMargin), kHeader);
  EXPECT_EQ(fresh->GetContent()->GetRowCount(), 0);
}

// A horizontal position with the expected answers: the nearest column edge or -1, whether steps
// exist, and the signed distances from x to the neighbouring edges.
struct SnapCase {
  int32_t x;
  int32_t snap;
  bool steps;
  int32_t previous;
  int32_t next;
};

class TableSnap : public Table, public ::testing::WithParamInterface<SnapCase> {};

// Columns 100, 50 and 80: the nearer column edge, and the steps from it to
// the edge beyond.
TEST_P(TableSnap, ColumnEdgesAnswerTheContainersHooks) {
  const SnapCase& c = GetParam();
  EXPECT_EQ(Content().GetHSnapPosition(c.x), c.snap);
  // Starting from 7 shows that both outputs are written even when the call returns false, since
  // that case expects zeros.
  int32_t previous = 7;
  int32_t next = 7;
  EXPECT_EQ(Content().GetHStepDeltas(c.x, &previous, &next), c.steps);
  EXPECT_EQ(previous, c.previous);
  EXPECT_EQ(next, c.next);
}

// The edges are 0, 100, 150 and 230. At 120 the nearest is 100, so the steps lead to 0 (-120) and
// to 150 (+30). At 10 and 200 the nearest edge is an outermost one, and the step on that side goes
// to that edge itself: -10 and +30. At 260, past the last edge, there is no snap and no step.
INSTANTIATE_TEST_SUITE_P(Columns, TableSnap,
                         ::testing::Values(SnapCase{120, 100, true, -120, 30}, SnapCase{130, 150, true, -30, 100},
                                           SnapCase{140, 150, true, -40, 90}, SnapCase{10, 0, true, -10, 90},
                                           SnapCase{200, 230, true, -50, 30}, SnapCase{260, -1, false, 0, 0}));

TEST_F(Table, HeadersLeaveAOnePixelGapAfterEachColumn) {
  auto* two = new ZqTableWidget(3);
  Root().AddChild(two, false);
  // Narrower than its columns, so that the strip is as wide as they are.
  two->SetBounds(ZqRect(0, 0, 120, 100), false);
  COLUMN_HEADER* first = two->AddColumn(100, 0, 0, 1, "A", kZqTextCenter);
  COLUMN_HEADER* second = two->AddColumn(50, 0, 0, 2, "B", kZqTextCenter);
  EXPECT_EQ(first->GetBounds().left, 0);
  EXPECT_EQ(first->GetBounds().right, 99);  // pixels 0..98
  EXPECT_EQ(second->GetBounds().left, 100);
  EXPECT_EQ(second->GetBounds().right, 149);  // pixels 100..148
  // The strip counts the gaps too: 100 + 50, although the last title ends at 149.
  EXPECT_EQ(two->GetHeader()->GetBounds().Width(), 150);
  EXPECT_EQ(first->GetId(), 1);
  EXPECT_EQ(two->GetHeader()->GetColumnId(1), 2);
  // An index past the last column gives the id 0 instead of failing.
  EXPECT_EQ(two->GetHeader()->GetColumnId(2), 0);
  // The titles fill the strip less its bottom row.
  EXPECT_EQ(first->GetBounds().Height(), kHeader - 1);
}

TEST_F(Table, AChevronSizedFromTheHeightShowsOnTheSortColumnOfASortableHeader) {
  // The -1 names no size, so the chevron is sized from the column's height, 24 once the header's
  // bottom row is taken off.
  Header().SetChevron(-1, 8);
  COLUMN_HEADER* column = Header().GetColumn(0);
  EXPECT_EQ(column->ChevronDrawSize(), 4);  // 24 / 7 = 3 is not below 3
  // Each draw gets a fresh context, so polygons from one draw cannot be mistaken for those of the
  // next.
  ZqRecordingContext plain(100, 25);
  column->Draw(plain, column->GetSizeRect());
  EXPECT_TRUE(plain.polygons.empty());  // not sortable
  Header().SetSortable(true);
  ZqRecordingContext sortable(100, 25);
  column->Draw(sortable, column->GetSizeRect());
  ASSERT_EQ(sortable.polygons.size(), 1u);
  ZqRecordingContext other(50, 25);
  Header().GetColumn(1)->Draw(other, Header().GetColumn(1)->GetSizeRect());
  EXPECT_TRUE(other.polygons.empty());  // not the sort column
}

TEST_F(Table, PressingTheSortColumnTwiceReturnsToAscending) {
  EXPECT_EQ(table_->GetSortColumn(), 0);
  // Column 0 is already the sort column, so the press flips its direction instead of choosing it.
  // This works without SetSortable, which the test never calls.
  Click(HeaderPoint(0));
  EXPECT_EQ(Header().GetColumn(0)->GetSortDirection(), 1);
  EXPECT_TRUE(Header().IsColumnDescending(0));
  // Lets time pass so that the second click is a press of its own and not half of a double click.
  Ticks(60);
  Click(HeaderPoint(0));
  EXPECT_EQ(Header().GetColumn(0)->GetSortDirection(), 0);
  EXPECT_FALSE(Header().IsColumnDescending(0));
  EXPECT_EQ(Count("!tsc"), 2);
}

TEST_F(Table, ANewSortColumnWithoutAComparatorKeepsTheOrder) {
  // Column 0 is the sort column at first, so this press changes the column and sends '!tcs' rather
  // than the direction code. With nothing to compare by, the rows keep their order of insertion.
  Click(HeaderPoint(1));
  EXPECT_EQ(Codes(), CodeList{"!tcs"});
  EXPECT_EQ(table_->GetSortColumn(), 1);
  EXPECT_EQ(FirstColumn(), "r0r1r2r3r4r5r6r7");
}

TEST_F(Table, AComparatorSortsBothWaysOnTheImageChevron) {
  ZqImage* chevron = ZqMakeTestStrip(2, 8, Frame);
  Header().SetChevronImage(chevron, 10);
  // The test gives up its reference at once, so the header must hold its own for the chevron
  // widgets used below.
  chevron->Release();
  Header().SetSortable(true);
  // Handed over by address and gone when the test body ends, so nothing may sort the table after
  // that.
  ByNumber byNumber;
  table_->SetSortComparator(&byNumber);
  Click(HeaderPoint(2));
  // Ascending by user data: r7 holds 1 and r0 holds 8. The cells of column 2 all read "y" and play
  // no part.
  EXPECT_EQ(FirstColumn(), "r7r6r5r4r3r2r1r0");
  ZqImageWidget* image = Header().GetColumn(2)->GetChevronImageWidget();
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->IsVisibleInTree(false));
  EXPECT_FALSE(Header().GetColumn(0)->GetChevronImageWidget()->IsVisibleInTree(false));
  Ticks(60);
  Click(HeaderPoint(2));
  EXPECT_EQ(Codes(), (CodeList{"!tcs", "!tsc"}));
  // The image's value follows the sort direction, 1 for descending.
  EXPECT_EQ(image->GetValue(), 1);
  EXPECT_EQ(FirstColumn(), "r0r1r2r3r4r5r6r7");
}

TEST_F(Table, SingleModeIgnoresShiftAndCtrlClicks) {
  Click(RowPoint(2));
  ClickWith(RowPoint(5), kShiftMask);
  ClickWith(RowPoint(4), kControlMask);
  EXPECT_EQ(Selected(), std::vector<int32_t>{2});
  // Only the plain click reported a change; the two modified clicks neither moved the selection
  // nor sent anything.
  EXPECT_EQ(Count("!trs"), 1);
}

TEST_F(Table, MultipleModeSelectsRangesFromTheAnchor) {
  Content().SetSelectionMode(ZqTableContentWidget::kSelectMultiple);
  ClickWith(RowPoint(2), 0);
  ClickWith(RowPoint(5), kShiftMask);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{2, 3, 4, 5}));
  // The anchor is still row 2, so the range is rebuilt from there and rows 4 and 5 drop out. The
  // control click that follows adds row 6 without touching the others.
  ClickWith(RowPoint(3), kShiftMask);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{2, 3}));
  ClickWith(RowPoint(6), kControlMask);
  EXPECT_EQ(Selected(), (std::vector<int32_t>{2, 3, 6}));
  // A press on a member waits; its release keeps that row alone.
  Move(RowPoint(3));
  port_->InjectButton(true, 1, RowPoint(3));
  Step();
  EXPECT_EQ(Selected(), (std::vector<int32_t>{2, 3, 6}));
  Release(RowPoint(3));
  EXPECT_EQ(Selected(), std::vector<int32_t>{3});
  // One report for each change: the clicks on 2, 5, 3 and 6, and the release on 3. The press that
  // waited sent none.
  EXPECT_EQ(Count("!trs"), 5);
  // Enter with two rows selected says nothing.
  ClickWith(RowPoint(4), kShiftMask);
  Tap(kReturn);
  EXPECT_EQ(Count("!trd"), 0);
}

TEST_F(Table, ShiftArrowsGrowAndShrinkTheRangeFromTheEnd) {
  Content().SetSelectionMode(ZqTableContentWidget::kSelectMultiple);
  Click(RowPoint(3));
  // The anchor stays at row 3 while each shifted arrow moves the other end: down to 4 and 5, then
  // back up to 4.
  port_->InjectKey(true, kDown, kShiftMask);
  port_->InjectKey(true, kDown, kShiftMask);
  Step();
  EXPECT_EQ(Selected(), (std::vector<int32_t>{3, 4, 5}));
  port_->InjectKey(true, kUp, kShiftMask);
  Step();
  EXPECT_EQ(Selected(), (std::vector<int32_t>{3, 4}));
  // A plain arrow collapses onto the next row.
  Tap(kDown);
  // The plain arrow counts from the moving end, row 4, not from the anchor at 3, and sets the
  // anchor on the row it reaches.
  EXPECT_EQ(Selected(), std::vector<int32_t>{5});
  EXPECT_EQ(Content().GetAnchorRow(), 5);
}

TEST_F(Table, ArrowsStayAtTheEndsWithoutAWord) {
  // Nothing is selected yet, so the first Down takes row 0. Up then has nowhere to go, and the
  // selection is not reported again.
  Tap(kDown);
  EXPECT_EQ(Selected(), std::vector<int32_t>{0});
  Tap(kUp);
  EXPECT_EQ(Selected(), std::vector<int32_t>{0});
  EXPECT_EQ(Count("!trs"), 1);
}

TEST_F(Table, RowEventsReachTheListenerInTableCoordinates) {
  // Eight rows would fill the view. Five end at y = 25 + 5 x 25 = 150, which leaves empty body to
  // click on. These rows have neither labels nor user data.
  Content().RemoveAllRows();
  for (int32_t i = 0; i < 5; ++i) Content().InsertRow(-1, nullptr, 0, nullptr);
  // The body point (10, 30) under the 25-pixel header.
  Click(ZqPoint(10, kHeader + 30));
  // The second click makes a double click and sends '!trd'. In the body y is 55 - 25 = 30, and 30
  // / 25 gives row 1.
  Click(ZqPoint(10, kHeader + 30));
  // Below the last row nothing.
  Ticks(60);
  Click(ZqPoint(10, kHeader + 5 * kRowHeight + 10));
  Click(ZqPoint(10, kHeader + 5 * kRowHeight + 10));
  // The clicks below the rows left row 1 selected, so Enter activates that row.
  Tap(kReturn);
  port_->InjectButton(true, 3, RowPoint(4), kControlMask);
  port_->InjectButton(false, 3, RowPoint(4), kControlMask);
  Step();
  // The right press reports row 4 without a '!trs'. Keep stores no selection codes, which leaves
  // three events for four notifications.
  EXPECT_EQ(Codes(), (CodeList{"!trs", "!trd", "!trd", "!trr"}));
  ASSERT_EQ(events_.size(), 3u);
  EXPECT_EQ(events_[0].point, ZqPoint(10, 55));
  EXPECT_EQ(events_[0].row, 1);
  // Enter: the row's corner, translated the same way.
  EXPECT_EQ(events_[1].point, ZqPoint(0, kHeader + kRowHeight));
  EXPECT_EQ(events_[1].row, 1);
  EXPECT_EQ(events_[2].point, RowPoint(4));
  EXPECT_EQ(events_[2].row, 4);
  EXPECT_EQ(events_[2].modifiers, kZqModCtrl);
}

TEST_F(Table, AHiddenHeaderLeavesTheBodyAtTheTop) {
  table_->SetHeaderHeight(0);
  EXPECT_EQ(table_->GetHeaderHeight(), 0);
  EXPECT_FALSE(Header().IsVisibleInTree(false));
  EXPECT_EQ(Content().GetOuterBounds().top, 0);
  // The point is written out because RowPoint would add the 25-pixel header that is now hidden.
  Click(ZqPoint(40, 12));
  EXPECT_EQ(Selected(), std::vector<int32_t>{0});
  table_->SetHeaderHeight(30);
  EXPECT_EQ(Content().GetOuterBounds().top, 30);
  EXPECT_TRUE(Header().IsVisibleInTree(false));
}

TEST_F(Table, GridLinesRunAlongEveryRowBottomAndColumnRight) {
  const ZqColor line(255, 255, 0, 255);
  // The first pass draws with a default colour and expects no lines, so the same pixels prove in
  // the second pass that the lines come from the grid colour.
  for (const bool lines : {false, true}) {
    Content().SetGridColor(lines ? line : ZqColor());
    ZqRecordingContext dc(300, 200);
    // The body is drawn on its own, so y = 0 is the top of row 0, with no header above it.
    Content().Draw(dc, ZqRect(0, 0, 300, 200));
    const uint32_t want = lines ? 0xFFFFFF00u : 0xFF000000u;
    EXPECT_EQ(dc.Pixel(50, 0), want) << "the first row's top";
    EXPECT_EQ(dc.Pixel(50, kRowHeight - 1), want) << "a row's bottom";
    EXPECT_EQ(dc.Pixel(50, 3 * kRowHeight - 1), want);
    EXPECT_EQ(dc.Pixel(0, 10), want) << "the first column's left";
    EXPECT_EQ(dc.Pixel(99, 10), want) << "a column's right";
    // The last column's right edge: 100 + 50 + 80 - 1.
    EXPECT_EQ(dc.Pixel(229, 60), want);
    EXPECT_EQ(dc.Pixel(50, 10), 0xFF000000u) << "inside a cell";
  }
}

TEST_F(Table, AnEmptyBodyDrawsOnlyItsBackground) {
  Content().RemoveAllRows();
  Content().SetGridColor(ZqColor(255, 255, 0, 255));
  ZqRecordingContext dc(300, 200);
  Content().Draw(dc, ZqRect(0, 0, 300, 200));
  // With rows present this pixel lies on the first column's right grid line. Without rows it stays
  // black although a grid colour is set.
  EXPECT_EQ(dc.Pixel(99, 10), 0xFF000000u);
  EXPECT_TRUE(dc.texts.empty());
}

TEST_F(Table, CellsTakeTheirColumnsAlignmentAndAreCut) {
  std::string longText(300, 'w');
  Content().SetCellText(0, 1, longText.c_str());
  EXPECT_EQ(std::strlen(Content().GetCellText(0, 1)), 255u);
  // A column or row that does not exist is passed over, and reading such a cell gives null.
  Content().SetCellText(0, 9, "ignored");
  Content().SetCellText(99, 0, "ignored");
  EXPECT_EQ(Content().GetCellText(0, 9), nullptr);
  ZqRecordingContext dc(300, 200);
  // A strip 24 pixels high touches only row 0, so exactly one text per column is recorded.
  Content().Draw(dc, ZqRect(0, 0, 300, 24));
  ASSERT_EQ(dc.texts.size(), 3u);
  EXPECT_EQ(dc.texts[0].text, "r0");
  EXPECT_EQ(dc.texts[0].at.x, 2);  // the column's text offset
  EXPECT_EQ(dc.texts[2].text, "y");
}

TEST_F(Table, TheHeaderFollowsTheBodyAcrossAndKeepsOffItsBar) {
  auto* wide = new ZqTableWidget(3);
  Root().AddChild(wide, false);
  wide->SetBounds(ZqRect(0, 0, 200, 120), false);
  for (int32_t c = 0; c < 4; ++c) wide->AddColumn(100, 0, 0, c, "C", kZqTextCenter);
  // Four columns of 100 exceed the width of 200 and 20 rows of 25 exceed the height, so the table
  // scrolls both ways.
  for (int32_t r = 0; r < 20; ++r) wide->GetContent()->InsertRow(-1, nullptr, 0, nullptr);
  wide->SetHScrollStep(1, 0, ZqScrollContainerWidget::kSnapElement, false);
  // 130 is 30 past the edge at 100 and 70 short of the one at 200, so element snapping settles on
  // 100.
  wide->SetHScrollPosition(130, 0);
  Step();
  EXPECT_EQ(wide->GetScrollPosition().x, 100);  // snapped to a column edge
  EXPECT_EQ(wide->GetHeader()->GetScrollPosition(), ZqPoint(100, 0));
  ZqScrollWidget* bar = wide->GetVScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->IsVisibleInTree(false));
  // The header's right margin is the bar's width, so the titles end where the vertical bar begins.
  EXPECT_EQ(wide->GetHeader()->GetLayoutValue(ZqLayout::kRightMargin), bar->GetBounds().Width());
}

}  // namespace
