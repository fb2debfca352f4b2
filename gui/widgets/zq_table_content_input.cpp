// The table body's row selection with the mouse and Up/Down, its hover row
// and its row notifications.
#include <algorithm>

#include "gui/widgets/zq_state_frame.h"
#include "gui/widgets/zq_table_content_widget.h"

// Turns mouse and key input into a row selection, a hover row and notifications to the table. The
// selected flag in each row is the selection itself; anchorRow_ is the fixed end of a Shift range,
// endRow_ its moving end, and currentRow_ the row from which plain Up and Down start. A press
// handles plain and Shift selection, while the release handles the Ctrl toggle and the collapse of
// a multiple selection. The selection helpers only change state and redraw; the handlers send the
// notification after them.
int32_t ZqTableContentWidget::CountSelectedRows() const {
  int32_t count = 0;
  for (const ROWITEM* row : rows_) count += row && row->selected ? 1 : 0;
  return count;
}

int32_t ZqTableContentWidget::GetSelectedRows(int32_t* out, int32_t max) const {
  int32_t written = 0;
  for (int32_t i = 0; i < rows_.Count() && written < max; ++i) {
    if (rows_[i] && rows_[i]->selected) out[written++] = i;
  }
  return written;
}

// Notes the first and last row it changes, so that one redraw covers them: with rows 2 and 7
// selected, rows 2 to 7 are redrawn. No notification is sent.
void ZqTableContentWidget::ClearSelection() {
  int32_t first = -1;
  int32_t last = -1;
  for (int32_t i = 0; i < rows_.Count(); ++i) {
    if (!rows_[i] || !rows_[i]->selected) continue;
    rows_[i]->selected = 0;
    if (first < 0) first = i;
    last = i;
  }
  currentRow_ = anchorRow_ = endRow_ = -1;
  if (first >= 0) InvalidateRows(first, last);
}

// The index must be that of an existing row, as it is not checked here. The three indices are set
// last because ClearSelection resets them to -1.
void ZqTableContentWidget::SelectOnlyRow(int32_t row) {
  ClearSelection();
  rows_[row]->selected = 1;
  InvalidateRow(row);
  currentRow_ = anchorRow_ = endRow_ = row;
}

void ZqTableContentWidget::SendRowEvent(ZqNotifyCode code, ZqPoint point, uint8_t modifiers, int32_t row) {
  // The record lives on the stack, so a receiver must copy what it wants to keep.
  ZqTableRowEvent event{point, modifiers, row};
  SendNotification(code, &event);
}

bool ZqTableContentWidget::HoverAllowed() const { return ZqHoverAllowed(*this); }

// ---- Mouse ----

void ZqTableContentWidget::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  const int32_t row = RowAtPoint(point);
  if (row < 0 || !rows_[row]) return;
  // A right press is reported in every selection mode and leaves the selection alone.
  if (button == kZqButtonRight) {
    SendRowEvent(kZqNotifyTableRowRightPress, point, modifiers, row);
    return;
  }
  if (button != kZqButtonLeft || selectionMode_ == kSelectNone) return;
  if (modifiers != 0) {
    // Ctrl without Shift stops here and is handled on release. Shift needs an earlier selection to
    // extend from.
    if (!(modifiers & kZqModShift) || selectionMode_ != kSelectMultiple || anchorRow_ < 0 || endRow_ < 0) return;
    const int32_t low = std::min(anchorRow_, row);
    const int32_t high = std::max(anchorRow_, row);
    int32_t first = -1;
    int32_t last = -1;
    for (int32_t i = 0; i < rows_.Count(); ++i) {
      if (!rows_[i]) continue;
      // Rows outside the range lose their selection and the anchor stays. With anchor 3 and rows 3
      // to 5 selected, a press on row 1 selects 1 to 3 and redraws 1 to 5.
      const uint8_t wanted = i >= low && i <= high ? 1 : 0;
      if (rows_[i]->selected == wanted) continue;
      rows_[i]->selected = wanted;
      if (first < 0) first = i;
      last = i;
    }
    currentRow_ = endRow_ = row;
    // No flag changed, so there is nothing to report, though the range's end has already moved.
    if (first < 0) return;
    InvalidateRows(first, last);
  } else {
    // A press on a selected row waits for the release, so that a drag of a
    // multiple selection could start.
    if (rows_[row]->selected) return;
    SelectOnlyRow(row);
  }
  if (hoverRow_ != row && hoverRow_ >= 0) InvalidateRow(hoverRow_);
  hoverRow_ = row;
  SendNotification(kZqNotifyTableSelection, nullptr);
}

void ZqTableContentWidget::OnMouseUp(bool, ZqPoint point, int32_t button, uint8_t modifiers) {
  const int32_t row = RowAtPoint(point);
  if (row < 0 || !rows_[row] || button != kZqButtonLeft || selectionMode_ == kSelectNone) return;
  // The toggled row becomes the new anchor below, even when it was just deselected.
  if (modifiers == kZqModCtrl && selectionMode_ == kSelectMultiple) {
    rows_[row]->selected = rows_[row]->selected ? 0 : 1;
  } else if (modifiers == 0 && rows_[row]->selected && CountSelectedRows() > 1) {
    ClearSelection();
    rows_[row]->selected = 1;
  } else {
    return;
  }
  currentRow_ = anchorRow_ = endRow_ = row;
  SendNotification(kZqNotifyTableSelection, nullptr);
  InvalidateRow(row);
}

void ZqTableContentWidget::OnDoubleClick(ZqPoint point, int32_t, uint8_t modifiers) {
  const int32_t row = RowAtPoint(point);
  if (row >= 0) SendRowEvent(kZqNotifyTableRowActivate, point, modifiers, row);
}

void ZqTableContentWidget::OnMouseMove(ZqPoint point, uint8_t) {
  if (!HoverAllowed()) return;
  const int32_t row = RowAtPoint(point);
  // Leaving the rows for empty space keeps the last hover row; entering or leaving the widget
  // clears it.
  if (row < 0 || row == hoverRow_) return;
  if (hoverRow_ >= 0) InvalidateRow(hoverRow_);
  hoverRow_ = row;
  InvalidateRow(row);
}

void ZqTableContentWidget::OnMouseEnter(ZqPoint, uint8_t) {
  if (!HoverAllowed()) return;
  if (hoverRow_ >= 0) InvalidateRow(hoverRow_);
  hoverRow_ = -1;
}

void ZqTableContentWidget::OnMouseLeave(ZqPoint point, uint8_t modifiers) { OnMouseEnter(point, modifiers); }

// ---- Keys ----

int32_t ZqTableContentWidget::NextRow(int32_t row, int32_t direction) const {
  // Empty slots are stepped over.
  for (int32_t i = row + direction; i >= 0 && i < rows_.Count(); i += direction) {
    if (rows_[i]) return i;
  }
  return row;
}

void ZqTableContentWidget::OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) {
  if (key == kZqKeyEnter) {
    // Enter activates a row only when exactly one is selected. The count is checked first, since
    // GetSelectedRows with room for one would also return 1 for a larger selection.
    int32_t row = -1;
    // The same record as a double click, at the row's corner, so that the
    // table translates both forms alike.
    if (CountSelectedRows() == 1 && GetSelectedRows(&row, 1) == 1) {
      SendRowEvent(kZqNotifyTableRowActivate, GetRowRect(row).TopLeft(), modifiers, row);
    }
    return;
  }
  if (key != kZqKeyUp && key != kZqKeyDown) {
    ZqPanelWidget::OnKeyDown(key, modifiers, repeat);
    return;
  }
  if (selectionMode_ == kSelectNone) return;
  const int32_t direction = key == kZqKeyUp ? -1 : 1;
  if (modifiers == kZqModShift && selectionMode_ == kSelectMultiple && anchorRow_ >= 0 && endRow_ >= 0) {
    const int32_t next = NextRow(endRow_, direction);
    if (next == endRow_) return;
    // Ctrl toggles can leave scattered rows selected. With 2 and 6 selected and 6 toggled last,
    // Shift+Down first reduces the selection to 6, then adds 7.
    if (endRow_ == anchorRow_ && CountSelectedRows() > 1) SelectOnlyRow(anchorRow_);
    if (rows_[next]->selected) {
      // Moving back towards the anchor gives up the old end.
      rows_[endRow_]->selected = 0;
      InvalidateRow(endRow_);
    }
    rows_[next]->selected = 1;
    InvalidateRow(next);
    currentRow_ = endRow_ = next;
  } else if (modifiers == 0) {
    int32_t target = -1;
    if (currentRow_ < 0 || currentRow_ >= rows_.Count()) {
      // Without a current row, both Up and Down start at the first existing row; -1 means there is
      // none.
      target = NextRow(-1, 1);
      if (target < 0) return;
    } else {
      target = NextRow(currentRow_, direction);
      // Staying put still collapses a multiple selection.
      const bool alone = CountSelectedRows() == 1 && rows_[target]->selected;
      if (target == currentRow_ && (rows_.Count() < 2 || alone)) return;
    }
    SelectOnlyRow(target);
  } else {
    return;
  }
  SendNotification(kZqNotifyTableSelection, nullptr);
}
