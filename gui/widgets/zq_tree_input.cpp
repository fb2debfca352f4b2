// The tree's input and selection: the list box's model over the visible
// rows, plus the expander and the three-state check boxes.
#include <algorithm>
#include <vector>

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/zq_text_edit_widget.h"
#include "gui/widgets/zq_tree_widget.h"

namespace {

// Counts on the function key codes being consecutive.
constexpr ZqKeyCode kKeyF2 = static_cast<ZqKeyCode>(kZqKeyF1 + 1);
// Past this many rows one span is redrawn instead of each row.
constexpr int32_t kRowRedrawLimit = 10;

}  // namespace

// ---- Selection ----

bool ZqTreeWidget::IsSelectable(int32_t row) const {
  const TREEITEM* item = GetVisibleItem(row);
  return selectionMode_ != kSelectNone && item && (!(item->flags & kItemDisabled) || disabledSelectable_);
}

// Neither checks that the row may be selected nor notifies; that is left to the caller. The marks
// are set last because ClearSelection resets them to -1.
void ZqTreeWidget::SelectOnly(int32_t row) {
  ClearSelection(0, true);
  if (TREEITEM* item = GetVisibleItem(row)) {
    item->selected = 1;
    InvalidateItem(item);
  }
  marks_.SetAll(row);
}

// Makes the selectable rows between the anchor and row the selection; the anchor stays for the
// next call. With anchor 2 and rows 2 to 5 selected, row 3 deselects 4 and 5, redraws that span
// and returns true. Items that are not in visibleRows_ keep their flag.
bool ZqTreeWidget::SelectRange(int32_t row) {
  const int32_t low = std::min(marks_.anchor, row);
  const int32_t high = std::max(marks_.anchor, row);
  int32_t first = -1, last = -1;
  for (int32_t i = 0; i < visibleRows_.Count(); ++i) {
    const uint8_t want = i >= low && i <= high && IsSelectable(i) ? 1 : 0;
    if (visibleRows_[i]->selected == want) continue;
    visibleRows_[i]->selected = want;
    if (first < 0) first = i;
    last = i;
  }
  marks_.caret = marks_.rangeEnd = row;
  if (first < 0) return false;
  InvalidateItems(visibleRows_[first], visibleRows_[last]);
  return true;
}

bool ZqTreeWidget::IsRowSelected(int32_t row) const {
  const TREEITEM* item = GetVisibleItem(row);
  return item && item->selected;
}

void ZqTreeWidget::SetRowSelected(int32_t row, bool selected) {
  if (TREEITEM* item = GetVisibleItem(row)) {
    item->selected = selected ? 1 : 0;
    InvalidateItem(item);
  }
}

// Returns -1 past either end. The row itself is not tried, so -1 with step 1 starts at the first
// row; step must not be 0, which would never leave the row.
int32_t ZqTreeWidget::NextSelectable(int32_t row, int32_t step) const {
  for (int32_t i = row + step; i >= 0 && i < visibleRows_.Count(); i += step) {
    if (IsSelectable(i)) return i;
  }
  return -1;
}

void ZqTreeWidget::SelectItem(int32_t, TREEITEM* item, bool notify, bool redraw) {
  const int32_t row = GetRowOfItem(item);
  if (selectionMode_ == kSelectNone || row < 0) return;
  if ((item->flags & kItemDisabled) && !disabledSelectable_) return;
  // Must be read before anything is cleared or set below.
  const bool noneBefore = GetSelectedCount() == 0;
  const bool newly = !item->selected;
  if (selectionMode_ == kSelectSingle && newly) ClearSelection(0, true);
  item->selected = 1;
  // In multiple mode an item added to others leaves the marks, and so the anchor, where they were.
  if (noneBefore || selectionMode_ == kSelectSingle) marks_.SetAll(row);
  if (!newly) return;
  if (notify) SendNotification(kZqNotifyTreeSelection, nullptr);
  if (redraw) InvalidateItem(item);
}

// Clears items outside the visible rows too. Up to 10 selected items are redrawn row by row, 11 or
// more as one span from the first to the last selected row; the count includes items that are not
// visible.
void ZqTreeWidget::ClearSelection(int32_t, bool redraw) {
  int32_t count = 0;
  for (const TREEITEM* item : allItems_) count += item->selected ? 1 : 0;
  if (redraw && count > 0) {
    int32_t first = -1, last = -1;
    for (int32_t i = 0; i < visibleRows_.Count(); ++i) {
      if (!visibleRows_[i]->selected) continue;
      if (count <= kRowRedrawLimit) InvalidateItem(visibleRows_[i]);
      if (first < 0) first = i;
      last = i;
    }
    if (count > kRowRedrawLimit && first >= 0) InvalidateItems(visibleRows_[first], visibleRows_[last]);
  }
  // The redraw loop above finds its rows by these flags, so they are cleared only after it.
  for (TREEITEM* item : allItems_) item->selected = 0;
  marks_.SetAll(-1);
}

// Null both for no selection and for more than one item.
ZqTreeWidget::TREEITEM* ZqTreeWidget::GetSelectedItem() const {
  TREEITEM* found = nullptr;
  for (TREEITEM* item : allItems_) {
    if (!item->selected) continue;
    if (found) return nullptr;
    found = item;
  }
  return found;
}

// Gives the first selected item only, and returns 0 or 1, not the count; with none, *item is not
// written.
int32_t ZqTreeWidget::GetSelectedItems(TREEITEM** item) const {
  for (TREEITEM* candidate : allItems_) {
    if (candidate->selected) {
      if (item) *item = candidate;
      return 1;
    }
  }
  return 0;
}

int32_t ZqTreeWidget::GetSelectedCount() const {
  int32_t count = 0;
  for (const TREEITEM* item : allItems_) count += item->selected ? 1 : 0;
  return count;
}

void ZqTreeWidget::SetSingleSelection() {
  // Taken back even when the mode is already single; the selection is cleared only on a change of
  // mode.
  disabledSelectable_ = 0;
  if (selectionMode_ == kSelectSingle) return;
  selectionMode_ = kSelectSingle;
  ClearSelection(0, true);
}

// ---- Hover and timer ----

bool ZqTreeWidget::HoverAllowed() const { return IsEnabledInTree(true) && !editor_->IsVisibleInTree(true); }

void ZqTreeWidget::SetHover(TREEITEM* item) {
  // A disabled item never shows the hover frame, even when clicked.
  if (item == hoverItem_ || IsItemDisabled(item)) return;
  if (hoverItem_) InvalidateItem(hoverItem_);
  hoverItem_ = item;
  if (item) InvalidateItem(item);
}

// Starts the edit that a second, slow click asks for: with doubleClickTime_ 500 and clickTime_
// 1000, a tick at 1500 does nothing and one at 1501 begins the edit. A clickTime_ of 0 means no
// edit is due, which is how the other handlers cancel one. Unsigned subtraction keeps the wait
// right when the counter wraps.
void ZqTreeWidget::OnTimer(uint32_t milliseconds) {
  if (clickTime_ != 0 && milliseconds - clickTime_ > doubleClickTime_ && pendingEditItem_ && HasFocus()) {
    clickTime_ = 0;
    TREEITEM* item = pendingEditItem_;
    pendingEditItem_ = nullptr;
    BeginEditItem(item);
  }
  lastTickTime_ = milliseconds;
}

// ---- Mouse ----

void ZqTreeWidget::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  // Any new press cancels a waiting edit.
  clickTime_ = 0;
  SetFlags(kZqFlagDoubleClickAsPress, false, false);
  pressedChevronItem_ = nullptr;
  pressedCheckItem_ = nullptr;
  int32_t row = -1, part = kPartNone;
  TREEITEM* item = HitTest(point, &row, &part);
  if (!item) return;
  if (button == kZqButtonRight) {
    // A right press on a selected row keeps a multiple selection whole.
    if (!item->selected && (!(item->flags & kItemDisabled) || disabledSelectable_)) {
      SelectOnly(row);
      SetHover(item);
      SendNotification(kZqNotifyTreeSelection, nullptr);
    }
    return;
  }
  if (button != kZqButtonLeft) return;
  // The press only notes the box; OnMouseUp acts if the release hits the same one.
  if (part == kPartExpander || (part == kPartIcon && useCheckBoxes_)) {
    // Quick clicks each toggle instead of making a double click.
    SetFlags(kZqFlagDoubleClickAsPress, true, false);
    (part == kPartExpander ? pressedChevronItem_ : pressedCheckItem_) = item;
    InvalidateItem(item);
    return;
  }
  // A plain click on the only selected item arms the edit, on the clock OnTimer compares with.
  if (item->selected && modifiers == 0 && GetSelectedCount() == 1) {
    pendingEditItem_ = item;
    clickTime_ = lastTickTime_;
    return;
  }
  if (!IsSelectable(row)) return;
  if (modifiers == 0) {
    // This is one of several selected rows: the choice is left to OnMouseUp, so the press does not
    // break up the selection.
    if (item->selected) return;
    SelectOnly(row);
  } else if ((modifiers & kZqModShift) && selectionMode_ == kSelectMultiple && marks_.anchor >= 0 &&
             marks_.rangeEnd >= 0) {
    if (!SelectRange(row)) return;
  } else {
    return;
  }
  SetHover(item);
  SendNotification(kZqNotifyTreeSelection, nullptr);
}

void ZqTreeWidget::OnMouseUp(bool, ZqPoint point, int32_t button, uint8_t modifiers) {
  // Taken over and cleared first, so that the redraws below show the boxes unpressed.
  TREEITEM* chevron = pressedChevronItem_;
  TREEITEM* check = pressedCheckItem_;
  pressedChevronItem_ = nullptr;
  pressedCheckItem_ = nullptr;
  int32_t row = -1, part = kPartNone;
  // Another button finds no item, so it only ends the pressed looks.
  TREEITEM* item = button == kZqButtonLeft ? HitTest(point, &row, &part) : nullptr;
  // A press that left its box shows unpressed again.
  if (chevron && chevron != item) InvalidateItem(chevron);
  if (check && check != item) InvalidateItem(check);
  if (!item) return;
  if (part == kPartExpander && item == chevron) {
    if (item->expanded) {
      CollapseItem(item);
    } else {
      ExpandItem(item, true);
    }
    InvalidateItem(item);
    return;
  }
  if (part == kPartIcon && useCheckBoxes_ && item == check) {
    // An unticked or mixed box ticks its whole branch, a ticked one clears it.
    SetItemChecked(item, GetCheckState(item) != 1, 0, true);
    return;
  }
  if (selectionMode_ == kSelectNone || !IsSelectable(row)) return;
  // False leaves a waiting edit armed; a changed selection cancels it below.
  if (!ZqSelectOnRelease(*this, marks_, row, modifiers, selectionMode_ == kSelectMultiple)) return;
  clickTime_ = 0;
  SendNotification(kZqNotifyTreeSelection, nullptr);
}

void ZqTreeWidget::OnDoubleClick(ZqPoint point, int32_t button, uint8_t) {
  if (button != kZqButtonLeft) return;
  int32_t part = kPartNone;
  TREEITEM* item = HitTest(point, nullptr, &part);
  if (!item) return;
  clickTime_ = 0;
  if (part == kPartText || (part == kPartIcon && !useCheckBoxes_)) SendNotification(kZqNotifyTreeActivate, item);
}

void ZqTreeWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t) {
  if (delta != 0) ScrollVBySteps(-delta, 0);
}

void ZqTreeWidget::OnMouseEnter(ZqPoint, uint8_t) {
  if (HoverAllowed()) SetHover(nullptr);
}

void ZqTreeWidget::OnMouseMove(ZqPoint point, uint8_t) {
  if (!HoverAllowed()) return;
  TREEITEM* item = HitTest(point, nullptr, nullptr);
  // Over a disabled item or empty space the last hover stays until another item or a leave
  // replaces it.
  if (item && !(item->flags & kItemDisabled)) SetHover(item);
}

void ZqTreeWidget::OnMouseLeave(ZqPoint, uint8_t) {
  if (HoverAllowed()) SetHover(nullptr);
  clickTime_ = 0;
}

void ZqTreeWidget::OnMouseDrag(bool, ZqPoint, ZqPoint, uint8_t) { clickTime_ = 0; }

// Does press and release in one step, so no box is shown pressed and no edit is armed; a tap on
// the text of a selected row does nothing.
void ZqTreeWidget::OnTap(const ZqGesture& gesture) {
  int32_t row = -1, part = kPartNone;
  TREEITEM* item = HitTest(gesture.point, &row, &part);
  if (!item) return;
  if (part == kPartExpander) {
    if (item->expanded) {
      CollapseItem(item);
    } else {
      ExpandItem(item, false);
    }
    InvalidateItem(item);
  } else if (part == kPartIcon && useCheckBoxes_) {
    SetItemChecked(item, GetCheckState(item) != 1, 0, true);
  } else if (IsSelectable(row) && !item->selected) {
    SelectOnly(row);
    SetHover(item);
    SendNotification(kZqNotifyTreeSelection, nullptr);
  }
}

// ---- Keys ----

void ZqTreeWidget::OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) {
  if (key == kZqKeyEnter) {
    // Needs exactly one selected item; with several, Enter does nothing.
    if (TREEITEM* item = GetSelectedItem()) {
      clickTime_ = 0;
      SendNotification(kZqNotifyTreeActivate, item);
    }
  } else if (key == kKeyF2) {
    // Takes the caret's row, which need not be the selected one.
    BeginEditItem(GetVisibleItem(marks_.caret));
  } else if (key == kZqKeyUp || key == kZqKeyDown) {
    if (selectionMode_ != kSelectNone) MoveCaret(key, modifiers);
  } else {
    ZqPanelWidget::OnKeyDown(key, modifiers, repeat);
  }
}

void ZqTreeWidget::MoveCaret(ZqKeyCode key, uint8_t modifiers) {
  const bool changed = ZqMoveSelectionCaret(*this, marks_, key == kZqKeyUp ? -1 : 1, modifiers,
                                            selectionMode_ == kSelectMultiple);
  // Comes before the test, so the caret's row is brought into view even when the selection is
  // unchanged.
  ScrollItemIntoView(GetVisibleItem(marks_.caret), 0, kScrollNearest);
  if (!changed) return;
  clickTime_ = 0;
  SendNotification(kZqNotifyTreeSelection, nullptr);
}
