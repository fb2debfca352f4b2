// The grid's selection (the list box's caret, anchor and range end over
// item indices) and its mouse, key and hover handling.
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/zq_grid_widget.h"
#include "gui/widgets/zq_state_frame.h"

namespace {

// Deselecting more items than this redraws one span instead of each item.
constexpr int32_t kRedrawEachLimit = 10;

}  // namespace

bool ZqGridWidget::IsSelectable(int32_t index) const {
  return selectionMode_ != kSelectNone && GetItem(index) && (IsItemEnabled(index) || disabledSelectable_);
}

void ZqGridWidget::SuppressHoverOn(int32_t index) {
  if (index == hoverIndex_) hoverSuppressed_ = 1;
}

void ZqGridWidget::SelectOnly(int32_t index) {
  ClearSelection();
  items_[index]->selected = 1;
  InvalidateItem(index);
  marks_.SetAll(index);
}

bool ZqGridWidget::IsRowSelected(int32_t index) const {
  const GRIDITEM* item = GetItem(index);
  return item && item->selected;
}

void ZqGridWidget::SetRowSelected(int32_t index, bool selected) {
  if (GRIDITEM* item = GetItem(index)) {
    item->selected = selected ? 1 : 0;
    InvalidateItem(index);
  }
}

int32_t ZqGridWidget::NextSelectable(int32_t index, int32_t step) const {
  for (int32_t i = index + step; i >= 0 && i < items_.Count(); i += step) {
    if (IsSelectable(i)) return i;
  }
  return -1;
}

void ZqGridWidget::ClearSelection() {
  int32_t first = -1;
  int32_t last = -1;
  const bool many = GetSelectedCount() > kRedrawEachLimit;
  for (int32_t i = 0; i < items_.Count(); ++i) {
    if (!items_[i]->selected) continue;
    items_[i]->selected = 0;
    SuppressHoverOn(i);
    if (first < 0) first = i;
    last = i;
    if (!many) InvalidateItem(i);
  }
  if (many) InvalidateItems(first, last);
  marks_.SetAll(-1);
}

// The Shift rule: exactly the selectable items from the anchor to index.
// -> whether any item changed
bool ZqGridWidget::ApplyRange(int32_t index) {
  const int32_t low = marks_.anchor < index ? marks_.anchor : index;
  const int32_t high = marks_.anchor < index ? index : marks_.anchor;
  int32_t first = -1;
  int32_t last = -1;
  for (int32_t i = 0; i < items_.Count(); ++i) {
    const uint8_t wanted = i >= low && i <= high && IsSelectable(i) ? 1 : 0;
    if (items_[i]->selected == wanted) continue;
    items_[i]->selected = wanted;
    if (first < 0) first = i;
    last = i;
  }
  marks_.caret = marks_.rangeEnd = index;
  if (first < 0) return false;
  InvalidateItems(first, last);
  return true;
}

void ZqGridWidget::SelectItem(int32_t, int32_t index, bool notify) {
  if (selectionMode_ == kSelectNone || index == -1 || !IsSelectable(index)) return;
  GRIDITEM* item = items_[index];
  const bool noneBefore = GetSelectedCount() == 0;
  if (selectionMode_ == kSelectSingle && !item->selected) ClearSelection();
  const bool newly = !item->selected;
  item->selected = 1;
  if (noneBefore || selectionMode_ == kSelectSingle) marks_.SetAll(index);
  if (!newly) return;
  SuppressHoverOn(index);
  if (notify) SendNotification(kZqNotifyGridSelection, nullptr);
  InvalidateItem(index);
}

int32_t ZqGridWidget::FirstSelectableIndex() const {
  for (int32_t i = 0; i < items_.Count(); ++i) {
    if (IsSelectable(i)) return i;
  }
  return -1;
}

void ZqGridWidget::SelectFirstItem() { SelectItem(0, FirstSelectableIndex(), true); }

void ZqGridWidget::SetSingleSelection() {
  selectionMode_ = kSelectSingle;
  ClearSelection();
}

int32_t ZqGridWidget::GetSelectedCount() const {
  int32_t count = 0;
  for (const GRIDITEM* item : items_) count += item->selected ? 1 : 0;
  return count;
}

int32_t ZqGridWidget::GetSelectedIndex() const {
  int32_t found = -1;
  for (int32_t i = 0; i < items_.Count(); ++i) {
    if (!items_[i]->selected) continue;
    if (found >= 0) return -1;
    found = i;
  }
  return found;
}

ZqGridWidget::GRIDITEM* ZqGridWidget::GetSelectedItem() const { return GetItem(GetSelectedIndex()); }

int32_t ZqGridWidget::GetSelectedIndices(int32_t* out, int32_t) const {
  for (int32_t i = 0; i < items_.Count(); ++i) {
    if (!items_[i]->selected) continue;
    if (out) *out = i;
    return 1;
  }
  return 0;
}

int32_t ZqGridWidget::GetSelectedItems(GRIDITEM** out) const {
  int32_t index = -1;
  if (!GetSelectedIndices(&index, 0)) return 0;
  if (out) *out = items_[index];
  return 1;
}

// ---- Mouse ----

void ZqGridWidget::OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  SetFlags(kZqFlagDoubleClickAsPress, false, false);
  int32_t index = -1;
  GRIDITEM* item = HitTest(point, &index);
  if (!item) return;
  bool changed = false;
  if (button == kZqButtonLeft && IsSelectable(index)) {
    const bool multiple = selectionMode_ == kSelectMultiple;
    if (multiple && (modifiers & kZqModCtrl)) {
      return;  // the toggle comes with the release
    } else if (multiple && (modifiers & kZqModShift) && marks_.anchor >= 0 && marks_.rangeEnd >= 0) {
      changed = ApplyRange(index);
    } else if (!item->selected) {
      SelectOnly(index);
      changed = true;
    }
  } else if (button == kZqButtonRight && rightClickSelects_ && !item->selected &&
             (IsItemEnabled(index) || disabledSelectable_)) {
    SelectOnly(index);
    changed = true;
  }
  if (!changed) return;
  SuppressHoverOn(index);
  SendNotification(kZqNotifyGridSelection, nullptr);
}

void ZqGridWidget::OnMouseUp(bool, ZqPoint point, int32_t button, uint8_t modifiers) {
  int32_t index = -1;
  GRIDITEM* item = HitTest(point, &index);
  if (!item || button != kZqButtonLeft || selectionMode_ == kSelectNone || !IsSelectable(index)) return;
  if (!ZqSelectOnRelease(*this, marks_, index, modifiers, selectionMode_ == kSelectMultiple)) return;
  SuppressHoverOn(index);
  SendNotification(kZqNotifyGridSelection, nullptr);
}

void ZqGridWidget::OnDoubleClick(ZqPoint point, int32_t button, uint8_t) {
  if (button != kZqButtonLeft) return;
  if (GRIDITEM* item = HitTest(point, nullptr)) SendNotification(kZqNotifyGridActivate, item);
}

void ZqGridWidget::OnTap(const ZqGesture& gesture) {
  int32_t index = -1;
  GRIDITEM* item = HitTest(gesture.point, &index);
  if (!item || item->selected || !IsSelectable(index)) return;
  SelectOnly(index);
  SendNotification(kZqNotifyGridSelection, nullptr);
}

bool ZqGridWidget::AcceptsGesture(ZqPoint, int32_t kind) const { return kind == 1 && IsVisibleInTree(true); }

void ZqGridWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t) {
  if (delta != 0) ScrollVBySteps(-delta, 0);
}

void ZqGridWidget::OnScrollBegin() {
  if (ZqRootWidget* root = GetRoot()) root->Dismiss(kZqDismissAutoCloseLayer);
}

// ---- Hover ----

bool ZqGridWidget::HoverAllowed() const { return ZqHoverAllowed(*this); }

void ZqGridWidget::SetHover(int32_t index) {
  hoverSuppressed_ = 0;
  if (index == hoverIndex_) return;
  const int32_t old = hoverIndex_;
  hoverIndex_ = index;
  if (old >= 0) InvalidateItem(old);
  if (index >= 0) InvalidateItem(index);
}

void ZqGridWidget::OnMouseMove(ZqPoint point, uint8_t) {
  if (!HoverAllowed()) return;
  int32_t index = -1;
  if (!HitTest(point, &index)) {
    SetHover(-1);
  } else if (IsItemEnabled(index) && index != hoverIndex_) {
    SetHover(index);
  }
}

void ZqGridWidget::OnMouseEnter(ZqPoint, uint8_t) {
  if (HoverAllowed()) SetHover(-1);
}

void ZqGridWidget::OnMouseLeave(ZqPoint, uint8_t) {
  if (HoverAllowed()) SetHover(-1);
}

// ---- Keys ----

void ZqGridWidget::OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) {
  if (selectionMode_ == kSelectNone) return;
  const int32_t current = GetSelectedIndex();
  if (key == kZqKeyEnter) {
    if (current >= 0) SendNotification(kZqNotifyGridActivate, items_[current]);
    return;
  }
  int32_t (ZqGridWidget::*neighbour)(int32_t) const = nullptr;
  switch (key) {
    case kZqKeyUp:
      neighbour = &ZqGridWidget::IndexAbove;
      break;
    case kZqKeyDown:
      neighbour = &ZqGridWidget::IndexBelow;
      break;
    case kZqKeyLeft:
      neighbour = &ZqGridWidget::IndexLeft;
      break;
    case kZqKeyRight:
      neighbour = &ZqGridWidget::IndexRight;
      break;
    default:
      ZqPanelWidget::OnKeyDown(key, modifiers, repeat);
      return;
  }
  // A neighbour the layout does not have (the edge, or an empty cell of
  // the last row) leaves the selection as it is.
  // So does one that cannot be selected: clearing first would drop the
  // selection without a word to the listeners.
  const int32_t target = current < 0 ? FirstSelectableIndex() : (this->*neighbour)(current);
  if (target < 0 || !IsSelectable(target)) return;
  if (selectionMode_ == kSelectMultiple && !(modifiers & (kZqModShift | kZqModCtrl))) ClearSelection();
  SelectItem(0, target, true);
  if (GetScrollContainer()) ScrollRectIntoView(GetItemRect(target), GetScrollAnimationTime());
}
