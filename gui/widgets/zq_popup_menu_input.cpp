// The popup menu's input: hover with the submenu delay, presses, the
// wheel, taps and the keys.
#include <algorithm>

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/widgets/zq_popup_menu_widget.h"
#include "gui/widgets/zq_widget_clock.h"

namespace {

// Opening or closing a submenu waits this long over a row.
constexpr uint32_t kHoverDelay = 151;

}  // namespace

void ZqPopupMenuWidget::SetHilite(int32_t index) {
  if (index == hiliteIndex_) return;
  // The old row is invalidated while its index is still known; otherwise it would keep its hilite
  // on screen. An index of -1 means no row.
  InvalidateItem(hiliteIndex_);
  hiliteIndex_ = index;
  InvalidateItem(index);
}

void ZqPopupMenuWidget::ScheduleHover(int32_t index) {
  hoverIndex_ = index;
  hoverPending_ = 1;
  // Zero means the wait has not started; the next OnTimer call puts its own time here. An index of
  // -1 schedules closing the open submenu.
  hoverStart_ = 0;
}

void ZqPopupMenuWidget::HoverAt(ZqPoint point) {
  // On its way into a submenu the pointer may cross other rows of the parent. The parent's hilite
  // is put back on the row that leads here, and its pending change is dropped, or it could close
  // this menu under the pointer.
  if (parentMenu_) {
    for (int32_t i = 0; i < parentMenu_->items_.Count(); ++i) {
      if (parentMenu_->items_[i]->submenu == this) parentMenu_->SetHilite(i);
    }
    parentMenu_->hoverPending_ = 0;
  }
  // Tested before dividing, because -5 / 20 is 0 in integer arithmetic and would hit the first
  // row.
  if (point.y < 0) return;
  const int32_t row = point.y / itemHeight_;
  MENUITEM* item = GetItem(row);
  if (!item || (item->flags & kItemDisabled)) return;
  SetHilite(row);
  // Scheduling only when the target differs keeps small movements within a row from restarting the
  // wait again and again.
  if (!item->submenu && hoverIndex_ != -1) {
    ScheduleHover(-1);
  } else if (item->submenu && row != hoverIndex_) {
    ScheduleHover(row);
  }
}

void ZqPopupMenuWidget::OnMouseMove(ZqPoint point, uint8_t) {
  // A pointer resting over the menu as it opens does not move the hilite.
  const bool first = lastMousePoint_ == ZqPoint(-1, -1);
  lastMousePoint_ = point;
  if (!first) HoverAt(point);
}

void ZqPopupMenuWidget::OnTimer(uint32_t milliseconds) {
  if (!hoverPending_) return;
  if (hoverStart_ == 0) {
    hoverStart_ = milliseconds;
    return;
  }
  // Unsigned subtraction stays right when the clock wraps. A wait begun at 1000 is still running
  // at 1150 and ends at 1151.
  if (milliseconds - hoverStart_ < kHoverDelay) return;
  hoverPending_ = 0;
  if (GetItem(hoverIndex_)) {
    // The scheduled row opens its submenu; for -1 GetItem returns null, and the branch below
    // closes the open one.
    OpenSubmenu(hoverIndex_, false);
  } else if (openSubmenu_) {
    openSubmenu_->CloseSubmenu();
  }
}

void ZqPopupMenuWidget::OnMouseDown(ZqPoint, int32_t, uint8_t modifiers) {
  if (modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks)) return;
  pressedInside_ = 1;
}

void ZqPopupMenuWidget::OnMouseDrag(bool inside, ZqPoint, ZqPoint point, uint8_t modifiers) {
  if (modifiers != 0 && HasFlags(kZqFlagIgnoresModifiedClicks)) return;
  if (inside && pressedInside_) OnMouseMove(point, modifiers);
}

void ZqPopupMenuWidget::OnMouseUp(bool inside, ZqPoint, int32_t, uint8_t) {
  const MENUITEM* item = GetItem(hiliteIndex_);
  // The press must have begun in this menu, and a row with a submenu is not a choice in itself.
  if (inside && pressedInside_ && item && !item->submenu) ChooseItem();
}

void ZqPopupMenuWidget::OnMouseLeave(ZqPoint, uint8_t) { SetHilite(-1); }

void ZqPopupMenuWidget::OnMouseWheel(ZqPoint, int32_t delta, uint8_t) {
  if (delta != 0) ScrollVBySteps(-delta, 0);
}

void ZqPopupMenuWidget::OnScrollEnd() {
  if (lastMousePoint_ != ZqPoint(-1, -1)) HoverAt(lastMousePoint_);
  Invalidate();
}

void ZqPopupMenuWidget::OnTap(const ZqGesture& gesture) {
  // A tap needs no earlier hover or press: it finds its row itself and opens a submenu without the
  // delay.
  const int32_t row = gesture.point.y / itemHeight_;
  MENUITEM* item = GetItem(row);
  if (!item || (item->flags & kItemDisabled)) return;
  SetHilite(row);
  if (item->submenu) {
    OpenSubmenu(row, false);
  } else {
    ChooseItem();
  }
}

bool ZqPopupMenuWidget::AcceptsGesture(ZqPoint, int32_t kind) const { return IsVisibleInTree(true) && kind == 1; }

void ZqPopupMenuWidget::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) {
  ZqPanelWidget::Notify(code, sender, data);
}

void ZqPopupMenuWidget::OnKeyDown(ZqKeyCode key, uint8_t, bool) {
  switch (key) {
    case kZqKeyEscape:
      // Escape leaves one level at a time, and closes the menu itself only at the root.
      if (parentMenu_) {
        CloseSubmenu();
      } else {
        Close(false);
      }
      return;
    case kZqKeyEnter: {
      const MENUITEM* item = GetItem(hiliteIndex_);
      if (!item) return;
      if (item->submenu) {
        OpenSubmenu(hiliteIndex_, true);
      } else if (!(item->flags & kItemDisabled)) {
        ChooseItem();
      }
      return;
    }
    case kZqKeyUp:
    case kZqKeyDown: {
      const bool up = key == kZqKeyUp;
      // With five items and no hilite, Up starts at 4 and Down at 0; with row 2 hilited they start
      // at 1 and 3. At either end the start lies one step outside the list, which FirstEnabled has
      // to accept.
      const int32_t from = hiliteIndex_ < 0 ? (up ? items_.Count() - 1 : 0) : hiliteIndex_ + (up ? -1 : 1);
      const int32_t row = FirstEnabled(from, up ? -1 : 1);
      SetHilite(row);
      ScrollItemIntoView(row);
      return;
    }
    case kZqKeyLeft:
      if (parentMenu_) CloseSubmenu();
      return;
    case kZqKeyRight:
      OpenSubmenu(hiliteIndex_, true);
      return;
    default:
      return;
  }
}
