// The table body's columns, rows, geometry, column hooks and sorting; its
// input is in zq_table_content_input.cpp, its drawing in
// zq_table_content_draw.cpp.
#include "gui/widgets/zq_table_content_widget.h"

#include <algorithm>

#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/zq_row_text.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_table_header_widget.h"
#include "gui/widgets/zq_table_widget.h"

namespace {

// Holds the table's columns and rows and derives the geometry that drawing, input and scrolling
// rely on. Rows are heap objects owned here and deleted by RemoveAllRows or the destructor.
// Vertical positions follow from the one row height, horizontal ones from summing column widths,
// mostly through ColumnSpanAt. Changes to columns, rows or row height must end in
// UpdateContentSize, which sets the scrollable size and lets the table adjust its header.
// Scrolling runs the other way: OnScrolled passes the horizontal position to the header.
constexpr int32_t kContentId = static_cast<int32_t>(ZqFourCC("tabl"));

}  // namespace

ZqTableContentWidget::ZqTableContentWidget(ZqTableWidget* table, const ZqTableAppearance& appearance)
    : ZqPanelWidget(kContentId),
      table_(table),
      rowHeight_(appearance.rowHeight),
      cellFont_(appearance.cellFont),
      cellTextSize_(appearance.cellTextSize),
      gridColor_(appearance.gridColor),
      textItem_(this, nullptr, appearance.cellFont, appearance.cellTextSize, ZqColor(), 0),
      drawDelegate_(appearance.drawDelegate) {
  // Both arrays are indexed by ZqTableRowState: normal, selected, hover.
  for (int32_t i = 0; i < 3; ++i) {
    textColors_[i] = appearance.rowTextColors[i];
    backColors_[i] = appearance.rowBackColors[i];
  }
  SetFill(appearance.tableFill, true);
  SetFlags(kZqFlagFocusable, true, false);
  // This must come before the scroll container and its bars are looked up below.
  MakeScrollable(ZqPoint(0, 0), 0);
  if (auto* container = dynamic_cast<ZqScrollContainerWidget*>(GetScrollContainer())) {
    container->SetHScrollBarMode(ZqScrollContainerWidget::kBarAutoHide, false);
    container->SetVScrollBarMode(ZqScrollContainerWidget::kBarAutoHide, false);
    // One vertical line step is one row; SetRowHeight keeps it so.
    container->SetDefaultLineSteps(container->GetDefaultHLineStep(), rowHeight_);
  }
  ApplyScrollBarLook(appearance);
  const int32_t b = appearance.EffectiveBorder();
  SetLayoutValue(ZqLayout::kLeftMargin, b, false);
  SetLayoutValue(ZqLayout::kRightMargin, b, false);
  SetLayoutValue(ZqLayout::kBottomMargin, b, false);
  // Leaves room for the header above the body: a border of 1 and a header of 25 give 26.
  SetLayoutValue(ZqLayout::kTopMargin, b + appearance.headerHeight, false);
}

ZqTableContentWidget::~ZqTableContentWidget() {
  // Only the row records are freed; the user data stays with whoever supplied it.
  for (ROWITEM* row : rows_) delete row;
  textItem_.FreeText();
}

void ZqTableContentWidget::ApplyScrollBarLook(const ZqTableAppearance& appearance) {
  for (ZqScrollWidget* bar : {GetHScrollBar(), GetVScrollBar()}) {
    if (!bar) continue;
    bar->SetArrowButtonSize(appearance.scrollBarArrowSize);
    bar->LayoutParts(false);
    bar->SetBorderWidth(appearance.scrollBarBorderWidth, false);
    bar->SetBorderColor(appearance.scrollBarBorderColor, false);
    bar->SetThickness(appearance.scrollBarThickness, false);
    bar->SetThumbColors(appearance.thumbColor, appearance.thumbHoverColor);
    bar->SetFillColor(appearance.scrollBarColor, false);
  }
}

// ---- Columns ----

void ZqTableContentWidget::InsertColumn(int32_t width, uint8_t alignment, int32_t textOffsetX) {
  // Taken before the column is added, so it is the new column's index.
  const int32_t index = columns_.Count();
  columns_.Add({width, alignment, textOffsetX});
  for (ROWITEM* row : rows_) {
    if (!row) continue;
    // Keeps one label per column. A row with more labels than there were columns gets the empty
    // one at the new index, not at its end.
    if (row->labels.Count() > index) {
      row->labels.Insert(index, Label{});
    } else {
      row->labels.Add(Label{});
    }
  }
  UpdateContentSize(false);
}

const ZqTableContentWidget::COLUMN_INFO* ZqTableContentWidget::GetColumn(int32_t index) const {
  return index >= 0 && index < columns_.Count() ? &columns_[index] : nullptr;
}

// An index past the last column gives the total width.
int32_t ZqTableContentWidget::ColumnStart(int32_t index) const {
  int32_t start = 0;
  for (int32_t i = 0; i < index && i < columns_.Count(); ++i) start += columns_[i].width;
  return start;
}

// Spans are half open: with widths 50 and 80, x = 50 lies in column 1, from 50 to 130. A column of
// width 0 is never found. The outputs are written only on success, so callers set them beforehand.
bool ZqTableContentWidget::ColumnSpanAt(int32_t x, int32_t* index, int32_t* start, int32_t* end) const {
  int32_t left = 0;
  for (int32_t i = 0; i < columns_.Count(); ++i) {
    const int32_t right = left + columns_[i].width;
    if (x >= left && x < right) {
      *index = i;
      *start = left;
      *end = right;
      return true;
    }
    left = right;
  }
  return false;
}

// Only the x coordinate counts.
int32_t ZqTableContentWidget::ColumnAtPoint(ZqPoint point) const {
  int32_t index = -1;
  int32_t start = 0;
  int32_t end = 0;
  return ColumnSpanAt(point.x, &index, &start, &end) ? index : -1;
}

// Snaps to the nearer edge, and to the right one on a tie: in a column from 50 to 130, x = 80
// gives 50 and x = 90 gives 130. Past the last column it gives -1.
int32_t ZqTableContentWidget::GetHSnapPosition(int32_t x) {
  int32_t index = -1;
  int32_t start = 0;
  int32_t end = 0;
  if (!ColumnSpanAt(x, &index, &start, &end)) return -1;
  return x - start < end - x ? start : end;
}

// The results are distances from x, not positions. With widths 50, 80 and 60, x = 60 is nearer to
// the edge at 50, so the steps lead to 0 and 130: -60 and 70. At x = 120 the nearer edge is 130,
// and they lead to 50 and 190: -70 and 70. At the first and last column the outer edge itself is
// the limit.
bool ZqTableContentWidget::GetHStepDeltas(int32_t x, int32_t* previous, int32_t* next) {
  int32_t index = -1;
  int32_t start = 0;
  int32_t end = 0;
  if (!ColumnSpanAt(x, &index, &start, &end)) {
    *previous = 0;
    *next = 0;
    return false;
  }
  // From the nearer edge of this column to the edge beyond it.
  if (x - start < end - x) {
    *previous = (index > 0 ? start - columns_[index - 1].width : start) - x;
    *next = end - x;
  } else {
    *previous = start - x;
    *next = (index + 1 < columns_.Count() ? end + columns_[index + 1].width : end) - x;
  }
  return true;
}

void ZqTableContentWidget::OnScrolled(ZqPoint position) {
  ZqTableHeaderWidget* header = table_ ? table_->GetHeader() : nullptr;
  if (!header) return;
  // The header follows sideways only; its vertical position stays 0.
  const ZqPoint wanted(position.x, 0);
  if (header->GetScrollPosition() != wanted) header->SetScrollPosition(wanted, 0);
}

// ---- Rows ----

ZqTableContentWidget::ROWITEM* ZqTableContentWidget::InsertRow(int32_t index, const char* const* labels,
                                                               int32_t count, void* userData) {
  auto* row = new ROWITEM;
  row->userData = userData;
  // Labels stand in the middle of their rows unless a row says otherwise.
  row->alignment = kZqTextMiddle;
  for (int32_t c = 0; c < columns_.Count(); ++c) {
    Label label;
    ZqCopyRowText(label.text, labels && c < count ? labels[c] : nullptr);
    row->labels.Add(label);
  }
  if (index < 0 || index >= rows_.Count()) index = rows_.Count();
  rows_.Insert(index, row);
  // No redraw is asked for here, as the whole widget is invalidated next.
  UpdateContentSize(false);
  Invalidate();
  return row;
}

void ZqTableContentWidget::SetCellText(int32_t row, int32_t column, const char* text) {
  ROWITEM* item = GetRow(row);
  if (!item || column < 0 || column >= item->labels.Count()) return;
  ZqCopyRowText(item->labels[column].text, text);
  InvalidateRow(row);
}

// The result points into the row's own label, so copy it before the cell, the row or its labels
// change.
const char* ZqTableContentWidget::GetCellText(int32_t row, int32_t column) const {
  const ROWITEM* item = GetRow(row);
  if (!item || column < 0 || column >= item->labels.Count()) return nullptr;
  return item->labels[column].text;
}

void ZqTableContentWidget::RemoveAllRows() {
  for (ROWITEM* row : rows_) delete row;
  rows_.Clear();
  // These indices would otherwise refer to deleted rows. No selection notification is sent.
  currentRow_ = anchorRow_ = endRow_ = hoverRow_ = -1;
  UpdateContentSize(false);
  Invalidate();
}

// Null can also mean an empty slot within the range.
ZqTableContentWidget::ROWITEM* ZqTableContentWidget::GetRow(int32_t index) const {
  return index >= 0 && index < rows_.Count() ? rows_[index] : nullptr;
}

// ---- Look ----

void ZqTableContentWidget::SetRowHeight(int32_t height) {
  rowHeight_ = height;
  if (auto* container = dynamic_cast<ZqScrollContainerWidget*>(GetScrollContainer())) {
    // The container's line step has to stay one row high, and its bars are updated only when it
    // changes.
    if (container->GetDefaultVLineStep() != height) {
      container->SetDefaultLineSteps(container->GetDefaultHLineStep(), height);
      container->UpdateScrollBars(false);
    }
  }
  UpdateContentSize(true);
}

void ZqTableContentWidget::SetFont(const ZqFont& font, int32_t textSize) {
  // The shared text item needs no update, since DrawRow gives it the font and size for each row.
  // The row height is not adapted to the font.
  cellFont_.Assign(font);
  cellTextSize_ = textSize;
  Invalidate();
}

void ZqTableContentWidget::SetRowColors(const ZqColor text[3], const ZqColor background[3]) {
  for (int32_t i = 0; i < 3; ++i) {
    textColors_[i] = text[i];
    backColors_[i] = background[i];
  }
  Invalidate();
}

void ZqTableContentWidget::SetGridColor(ZqColor color) {
  gridColor_ = color;
  Invalidate();
}

// ---- Geometry ----

ZqRect ZqTableContentWidget::GetRowRect(int32_t row) const {
  if (row < 0 || row >= rows_.Count()) return ZqRect();
  const int32_t h = rowHeight_;
  return ZqRect(0, row * h, GetBounds().Width(), row * h + h);
}

int32_t ZqTableContentWidget::RowAtPoint(ZqPoint point) const {
  // Guards the division below against a height of 0.
  if (rowHeight_ <= 0) return -1;
  // Unsigned, so that a point above the first row lands past the last.
  const uint32_t row = static_cast<uint32_t>(point.y) / static_cast<uint32_t>(rowHeight_);
  // With rows 25 high, y = 60 gives row 2, while y = -1 becomes 4294967295 and gives 171798691,
  // which fails this test.
  return row < static_cast<uint32_t>(rows_.Count()) ? static_cast<int32_t>(row) : -1;
}

void ZqTableContentWidget::InvalidateRow(int32_t row) { InvalidateRows(row, row); }

void ZqTableContentWidget::InvalidateRows(int32_t a, int32_t b) {
  // The union of the two outer rows also covers all rows between them.
  const ZqRect rect = GetRowRect(a).Union(GetRowRect(b));
  if (rect.IsEmpty() || ZqToolkitOptionSet(kZqOptionImmediateDrawing)) {
    Invalidate();
    return;
  }
  InvalidateRect(&rect);
}

// The content is never smaller than the visible area. Sums are kept in 64 bits and capped, because
// 100 million rows of 25 make 2500000000, more than an int32_t holds.
void ZqTableContentWidget::UpdateContentSize(bool redraw) {
  int64_t total = 0;
  for (const COLUMN_INFO& column : columns_) total += column.width;
  const ZqWidget* container = GetScrollContainer();
  const ZqPoint view = container ? container->GetContentRect().Size() : GetSizeRect().Size();
  const int64_t height = static_cast<int64_t>(rows_.Count()) * rowHeight_;
  ZqPoint size(static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(total, view.x), INT32_MAX)),
               static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(height, view.y), INT32_MAX)));
  SetContentSize(size, redraw);
  // Comes after the new size is set, since the auto-hiding vertical bar may appear or vanish with
  // it.
  if (table_) table_->KeepHeaderOffVerticalBar();
}

// ---- Sorting ----

void ZqTableContentWidget::SortRows(IZqTableSortComparator* comparator, int32_t columnId, void* columnUserData,
                                    int32_t direction) {
  if (!comparator) return;
  // Only pointers move, so a ROWITEM pointer stays valid and the selected flag travels with its
  // row. The comparator gets null user data for an empty slot.
  std::stable_sort(rows_.begin(), rows_.end(), [&](ROWITEM* a, ROWITEM* b) {
    const int32_t order = comparator->Compare(this, a ? a->userData : nullptr, b ? b->userData : nullptr, columnId,
                                              columnUserData);
    // Direction 1 puts the greater row first; any other value sorts ascending. Both tests are
    // strict, so an order of 0 keeps equal rows in place either way.
    return direction == 1 ? order > 0 : order < 0;
  });
  Invalidate();
}
