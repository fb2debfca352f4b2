// The list box's input: the selection model (caret, anchor, range end),
// presses and releases, double clicks, keys, hover, the wheel and the slow
// second click that starts an inline edit on the timer.
#include <algorithm>

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/zq_list_box_widget.h"
#include "gui/widgets/zq_text_edit_widget.h"

namespace {

constexpr ZqKeyCode kKeyF2 = static_cast<ZqKeyCode>(kZqKeyF1 + 1);

}  // namespace

bool ZqListBoxWidget::IsSelectable(int32_t index) const {
  const LISTBOXITEM* item = GetItem(index);
  return selectionMode_ != kSelectNone && item && (!(item->flags & kRowDisabled) || disabledSelectable_);
}

void ZqListBoxWidget::SelectOnly(int32_t index) {
  ClearSelection();
  if (LISTBOXITEM* item = GetItem(index)) {
    item->selected = 1;
    InvalidateRow(index);
  }
  marks_.SetAll(index);
}

bool ZqListBoxWidget::SelectRange(int32_t index) {
  const int32_t low = std::min(marks_.anchor, index);
  const int32_t high = std::max(marks_.anchor, index);
  int32_t first = -1, last = -1;
  for (int32_t i = 0; i < items_.Count(); ++i) {
    const uint8_t want = i >= low && i <= high && IsSelectable(i) ? 1 : 0;
    if (items_[i]->selected == want) continue;
    items_[i]->selected = want;
    if (first < 0) first = i;
    last = i;
  }
  marks_.caret = marks_.rangeEnd = index;
  if (first < 0) return false;
  InvalidateRows(first, last);
  return true;
}

bool ZqListBoxWidget::IsRowSelected(int32_t index) const {
  const LISTBOXITEM* item = GetItem(index);
  return item && item->selected;
}

void ZqListBoxWidget::SetRowSelected(int32_t index, bool selected) {
  if (LISTBOXITEM* item = GetItem(index)) {
    item->selected = selected ? 1 : 0;
    InvalidateRow(index);
  }
}

int32_t ZqListBoxWidget::NextSelectable(int32_t index, int32_t step) const {
  for (int32_t i = index + step; i >= 0 && i < items_.Count(); i += step) {
    if (IsSelectable(i)) return i;
  }
  return -1;
}

bool ZqListBoxWidget::HoverAllowed() const {
  return IsEnabledInTree(true) && !editor_->IsVisibleInTree(true);
}

void ZqListBoxWidget::SetHover(int32_t index) {
  // A disabled row never shows the hover frame, even when clicked.
  if (index == hoverIndex_ || IsItemDisabled(index)) return;
  if (hoverIndex_ >= 0) InvalidateRow(hoverIndex_);
  hoverIndex_ = index;
  if (index >= 0) InvalidateRow(index);
}

void ZqListBoxWidget::OnTimer(uint32_t milliseconds) {
  if (clickTime_ != 0 && milliseconds - clickTime_ > doubleClickTime_ && pendingEditIndex_ != -1 && HasFocus()) {
    clickTime_ = 0;
    const int32_t index = pendingEditIndex_;
    pendingEditIndex_ = -1;
    BeginEditItem(GetItem(index));
  }
  lastTickTime_ = milliseconds;
}

void ZqListBoxWidget::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  clickTime_ = 0;
  SetFlags(kZqFlagDoubleClickAsPress, false, false);
  pressedCheckItem_ = nullptr;
  int32_t index = -1, part = kPartNone;
  LISTBOXITEM* item = HitTest(point, &index, &part);
  if (!item) return;
  if (button == kZqButtonLeft) {
    if (part == kPartIcon && useCheckBoxes_) {
      // Quick clicks on a box each toggle it instead of making a double click.
      SetFlags(kZqFlagDoubleClickAsPress, true, false);
      pressedCheckItem_ = item;
      InvalidateRow(index);
      return;
    }
    if (item->selected && modifiers == 0 && GetSelectedCount() == 1) {
      pendingEditIndex_ = index;
      clickTime_ = lastTickTime_;
      return;
    }
    if (!IsSelectable(index)) return;
    const bool multiple = selectionMode_ == kSelectMultiple;
    if (multiple && (modifiers & kZqModCtrl)) return;  // toggled on release
    if (multiple && (modifiers & kZqModShift) && marks_.anchor >= 0 && marks_.rangeEnd >= 0) {
      if (!SelectRange(index)) return;
    } else {
      if (item->selected) return;
      SelectOnly(index);
    }
    SetHover(index);
    SendNotification(kZqNotifyListSelection, nullptr);
  } else if (button == kZqButtonRight && rightClickSelects_ && !item->selected &&
             (!(item->flags & kRowDisabled) || disabledSelectable_)) {
    SelectOnly(index);
    SetHover(index);
    SendNotification(kZqNotifyListSelection, nullptr);
  }
}

void ZqListBoxWidget::OnMouseUp(bool, ZqPoint point, int32_t button, uint8_t modifiers) {
  LISTBOXITEM* pressed = pressedCheckItem_;
  pressedCheckItem_ = nullptr;
  int32_t index = -1, part = kPartNone;
  LISTBOXITEM* item = button == kZqButtonLeft ? HitTest(point, &index, &part) : nullptr;
  if (pressed && pressed != item) InvalidateRow(IndexOfItem(pressed));
  if (!item) return;
  if (part == kPartIcon && useCheckBoxes_ && item == pressed) {
    SetItemChecked(index, !IsItemChecked(index));
    return;
  }
  if (selectionMode_ == kSelectNone || !IsSelectable(index)) return;
  if (!ZqSelectOnRelease(*this, marks_, index, modifiers, selectionMode_ == kSelectMultiple)) return;
  clickTime_ = 0;
  SendNotification(kZqNotifyListSelection, nullptr);
}

void ZqListBoxWidget::OnDoubleClick(ZqPoint point, int32_t button, uint8_t) {
  if (button != kZqButtonLeft) return;
  int32_t index = -1, part = kPartNone;
  LISTBOXITEM* item = HitTest(point, &index, &part);
  if (!item) return;
  clickTime_ = 0;
  if (part == kPartText || (part == kPartIcon && !useCheckBoxes_)) SendNotification(kZqNotifyListActivate, item);
}

void ZqListBoxWidget::OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) {
  if (key == kZqKeyEnter) {
    LISTBOXITEM* item = nullptr;
    if (GetSelectedCount() == 1 && GetSelectedItem(&item)) {
      clickTime_ = 0;
      SendNotification(kZqNotifyListActivate, item);
    }
  } else if (key == kKeyF2) {
    LISTBOXITEM* item = GetItem(marks_.caret);
    if (item && IsEditingAllowed() && !editor_->IsEditing()) BeginEditItem(item);
  } else if (key == kZqKeyUp || key == kZqKeyDown) {
    if (selectionMode_ != kSelectNone) MoveCaret(key, modifiers);
  } else {
    ZqPanelWidget::OnKeyDown(key, modifiers, repeat);
  }
}

void ZqListBoxWidget::MoveCaret(ZqKeyCode key, uint8_t modifiers) {
  const bool changed = ZqMoveSelectionCaret(*this, marks_, key == kZqKeyUp ? -1 : 1, modifiers,
                                            selectionMode_ == kSelectMultiple);
  ScrollRowIntoView(marks_.caret);
  if (!changed) return;
  clickTime_ = 0;
  SendNotification(kZqNotifyListSelection, nullptr);
}

void ZqListBoxWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t) {
  if (delta != 0) ScrollVBySteps(-delta, 0);
}

void ZqListBoxWidget::OnMouseEnter(ZqPoint, uint8_t) {
  if (HoverAllowed()) SetHover(-1);
}

void ZqListBoxWidget::OnMouseMove(ZqPoint point, uint8_t) {
  if (!HoverAllowed()) return;
  int32_t index = -1;
  // Empty space and disabled rows keep the old hover.
  if (HitTest(point, &index, nullptr) && IsItemEnabled(index)) SetHover(index);
}

void ZqListBoxWidget::OnMouseLeave(ZqPoint, uint8_t) {
  if (HoverAllowed()) SetHover(-1);
  clickTime_ = 0;
}

void ZqListBoxWidget::OnMouseDrag(bool, ZqPoint, ZqPoint, uint8_t) { clickTime_ = 0; }

void ZqListBoxWidget::OnTap(const ZqGesture& gesture) {
  int32_t index = -1, part = kPartNone;
  LISTBOXITEM* item = HitTest(gesture.point, &index, &part);
  if (!item) return;
  if (part == kPartIcon && useCheckBoxes_) {
    SetItemChecked(index, !IsItemChecked(index));
  } else if (IsSelectable(index) && !item->selected) {
    SelectOnly(index);
    SetHover(index);
    SendNotification(kZqNotifyListSelection, nullptr);
  }
}
