// The dialog's mouse and keys: which control they reach and what it
// reports, as the system's controls and dialog manager would.
#include <algorithm>

#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_window.h"
#include "foundation/qv_utf8.h"

namespace {

constexpr int32_t kLeftButton = 0;

// The kinds that act when the button is released over them, not when it is pressed.
bool IsClickable(const QvDlgControl& c) {
  return c.kind == kQvDlgPushButton || c.kind == kQvDlgCheckBox || c.kind == kQvDlgRadioButton;
}

// The low two style bits tell the combo box types apart; of these, kQvCbsDropDown is the one that
// can be typed in. A read-only edit fails here, yet EditKey still moves its caret and selects.
bool TypesText(const QvDlgControl& c) {
  return (c.kind == kQvDlgEdit && !(c.style & kQvEsReadOnly)) ||
         (c.kind == kQvDlgComboBox && (c.style & 0x3) == kQvCbsDropDown);
}

// Carets are byte offsets, so a step covers a whole UTF-8 character and never leaves the caret
// inside one. With no character before it, the caret goes to the start.
size_t PrevChar(const std::string& text, size_t at) {
  if (at == 0) return 0;
  const char* p = QvUtf8Prev(text.c_str() + at, text.c_str());
  return p ? static_cast<size_t>(p - text.c_str()) : 0;
}

size_t NextChar(const std::string& text, size_t at) {
  if (at >= text.size()) return text.size();
  const char* p = QvUtf8Next(text.c_str() + at);
  return p ? std::min(static_cast<size_t>(p - text.c_str()), text.size()) : text.size();
}

// Yields 0 for an empty list, so the callers or the Select methods check the count themselves.
// With nothing selected (-1), both the up and the down key lead to row 0.
int32_t ClampRow(int32_t row, int32_t count) {
  return std::clamp(row, 0, std::max(count - 1, 0));
}

}  // namespace

// Disabled controls are returned too: they stop the click from reaching what lies beneath, and the
// caller tests enabled. White rectangle statics let the point through, as group boxes do.
QvDlgControl* QvDlgWindow::HitTest(ZqPoint point) const {
  // An open drop list lies over everything else.
  for (const auto& c : controls_) {
    if (c->dropped && c->DropRect().Contains(point)) return c.get();
  }
  // The last control is the topmost, as the template's order is the z-order.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    const QvDlgControl& c = **it;
    if (!c.visible || !c.rect.Contains(point)) continue;
    // A group box is a frame: what lies inside it is its neighbours'.
    if (c.kind == kQvDlgGroupBox || (c.kind == kQvDlgStatic && (c.style & kQvSsTypeMask) == kQvSsWhiteRect)) {
      continue;
    }
    return it->get();
  }
  return nullptr;
}

QvDlgControl* QvDlgWindow::NextTabStop(QvDlgControl* from, bool backwards) const {
  const int32_t count = static_cast<int32_t>(controls_.size());
  if (count == 0) return nullptr;
  int32_t start = -1;
  for (int32_t i = 0; i < count; ++i) {
    if (controls_[static_cast<size_t>(i)].get() == from) start = i;
  }
  // A control that is not in the list, or null, starts just outside the order: the first step
  // lands on the first control going forwards and on the last going backwards.
  if (start < 0) start = backwards ? 0 : count - 1;
  // Runs up to count, so the starting control is tried last and is found again if it is the sole
  // tab stop.
  for (int32_t step = 1; step <= count; ++step) {
    // The remainder of a negative number is negative, hence the second round: with 5 controls, one
    // step back from 0 is -1, then 4.
    const int32_t i = ((start + (backwards ? -step : step)) % count + count) % count;
    QvDlgControl* c = controls_[static_cast<size_t>(i)].get();
    if (c->TakesTab()) return c;
  }
  return nullptr;
}

// A focused push button takes the default's place. The result may be disabled or hidden, which
// Click checks.
QvDlgControl* QvDlgWindow::DefaultButton() const {
  if (focus_ && focus_->kind == kQvDlgPushButton) return focus_;
  QvDlgControl* c = GetControl(defaultId_);
  return c && c->kind == kQvDlgPushButton ? c : nullptr;
}

// Mouse, Enter and Space all end up here. The check states are changed before the command is sent,
// so the procedure reads the new ones; buttons that are not automatic just report.
void QvDlgWindow::Click(QvDlgControl* control) {
  if (!control || !control->enabled || !control->visible) return;
  if (control->kind == kQvDlgCheckBox && control->IsAutomatic()) {
    const bool threeState = (control->style & kQvBsTypeMask) == kQvBsAuto3State;
    // Three-state boxes go 0, 1, 2 and back to 0; in a plain box any state but 0 is cleared.
    control->check = threeState ? (control->check + 1) % 3 : (control->check ? 0 : 1);
    Redraw(control);
  }
  if (control->kind == kQvDlgRadioButton && control->IsAutomatic()) {
    // The group runs from the last control with the group style up to the
    // next one.
    size_t first = 0;
    size_t at = 0;
    for (size_t i = 0; i < controls_.size(); ++i) {
      // Tested before the comparison with control, so a radio button that itself has the group
      // style starts its own group.
      if (controls_[i]->style & kQvWsGroup) first = i;
      if (controls_[i].get() == control) {
        at = i;
        break;
      }
    }
    for (size_t i = first; i < controls_.size(); ++i) {
      QvDlgControl* c = controls_[i].get();
      // Only a group style after the clicked control ends the group, as the group's first control
      // has one as well. With the style on 2 and 6 and a click on 4, the loop covers 2 to 5.
      if (i > at && (c->style & kQvWsGroup)) break;
      if (c->IsRadio() && c->check != (c == control ? 1 : 0)) {
        c->check = c == control ? 1 : 0;
        Redraw(c);
      }
    }
  }
  Command(control, control->id, kQvBnClicked);
}

// A disabled or hidden push button swallows the command; it is not sent on without a control.
void QvDlgWindow::ClickId(int32_t id) {
  QvDlgControl* c = GetControl(id);
  if (c && c->kind == kQvDlgPushButton) {
    if (c->enabled && c->visible) Click(c);
    return;
  }
  // Without a button of that id the procedure still hears the command.
  Command(nullptr, id, kQvBnClicked);
}

void QvDlgWindow::MouseDown(ZqPoint point, int32_t button, uint8_t modifiers) {
  if (destroyed_ || button != kLeftButton) return;
  // A click anywhere else closes an open drop list and does nothing more.
  for (const auto& c : controls_) {
    // The combo box's own closed box is left out, so that a press on it reaches the switch below,
    // which closes the list there.
    if (c->dropped && !c->DropRect().Contains(point) && !c->rect.Contains(point)) {
      CloseDropList(c.get());
      return;
    }
  }
  QvDlgControl* c = HitTest(point);
  pressed_ = nullptr;
  if (!c || !c->enabled) return;
  // The filter looks before the focus moves, so a press it consumes leaves the focus where it was.
  if (c->filter && c->filter(c, kQvDlgFilterPress, point, modifiers, c->filterData)) return;
  if (c->TakesFocus()) SetFocus(c);
  // SetFocus may end the dialog or leave the focus elsewhere, and then the press is dropped. Kinds
  // that never take the focus, such as up-downs, go on to the switch.
  if (destroyed_ || focus_ != c) {
    if (c->TakesFocus()) return;
  }
  switch (c->kind) {
    case kQvDlgPushButton:
    case kQvDlgCheckBox:
    case kQvDlgRadioButton:
      // Only the press is recorded here; MouseUp decides whether it becomes a click.
      pressed_ = c;
      pressInside_ = true;
      Redraw(c);
      break;
    case kQvDlgComboBox:
      if (c->dropped && c->DropRect().Contains(point)) {
        // The 1 is the list's top frame. With the list's top at 100, 17 pixel rows and topRow 3, a
        // press at 120 gives 3 + 19 / 17 = row 4.
        const int32_t row = c->topRow + (point.y - c->DropRect().top - 1) / c->RowHeight();
        if (row >= 0 && row < static_cast<int32_t>(c->items.size())) SelectComboItem(c, row);
        CloseDropList(c);
      } else if (c->dropped) {
        CloseDropList(c);
      } else {
        c->dropped = true;
        // The list opens with the selected item as its first row, or at the top when none is
        // selected.
        c->topRow = std::max(c->selection, 0);
        Redraw(c);
      }
      break;
    case kQvDlgListView: {
      const ZqRect rows = c->RowsRect();
      if (!rows.Contains(point)) break;
      const int32_t row = c->topRow + (point.y - rows.top) / c->RowHeight();
      // A press below the last row passes -1, which clears the selection whatever the modifiers.
      SelectListRows(c, row < static_cast<int32_t>(c->rows.size()) ? row : -1, modifiers);
      break;
    }
    case kQvDlgListBox: {
      const int32_t row = c->topRow + (point.y - c->rect.top - 1) / c->RowHeight();
      if (row < static_cast<int32_t>(c->items.size())) SelectListBoxItem(c, row);
      break;
    }
    case kQvDlgTab: {
      // A copy of the rectangles, so the loop does not depend on the tabs staying as they were
      // while SelectTab notifies the procedure.
      const std::vector<ZqRect> tabs = c->TabRects();
      for (size_t i = 0; i < tabs.size(); ++i) {
        if (tabs[i].Contains(point)) SelectTab(c, static_cast<int32_t>(i));
      }
      break;
    }
    case kQvDlgTrackbar: {
      const ZqRect thumb = c->ThumbRect();
      const bool vertical = (c->style & kQvTbsVert) != 0;
      // Set for a press beside the thumb too, so that MouseUp reports the end of tracking after a
      // page step as well.
      pressed_ = c;
      if (thumb.Contains(point)) {
        trackingThumb_ = true;
        // Keeps the distance from the thumb's centre to the grab point, so the thumb does not jump
        // when dragged. Grabbed at 58 with the centre at 55, the offset is 3, and a drag to 68
        // asks for the position at 65.
        thumbOffset_ =
            vertical ? point.y - (thumb.top + thumb.bottom) / 2 : point.x - (thumb.left + thumb.right) / 2;
      } else {
        trackingThumb_ = false;
        const bool before = vertical ? point.y < thumb.top : point.x < thumb.left;
        SetTrackbarPosition(c, c->position + (before ? -c->pageSize : c->pageSize),
                            before ? kQvTbPageUp : kQvTbPageDown);
      }
      break;
    }
    case kQvDlgUpDown: {
      const bool up = point.y < c->rect.top + c->rect.Height() / 2;
      const int32_t next = std::clamp(c->position + (up ? 1 : -1), c->minimum, c->maximum);
      // At a limit the clamped value equals the old one and nothing is reported. Otherwise the
      // buddy's text is set before Scroll tells the procedure.
      if (next != c->position) {
        c->position = next;
        if (c->buddy) SetText(c->buddy, std::to_string(next).c_str());
        Scroll(c, kQvTbThumbPosition);
      }
      break;
    }
    default:
      break;
  }
}

// Acts on the control that took the press, wherever the mouse is now. After a page step on a
// trackbar trackingThumb_ is false and dragging does nothing.
void QvDlgWindow::MouseDrag(ZqPoint point) {
  QvDlgControl* c = pressed_;
  if (!c || destroyed_) return;
  if (c->filter && c->filter(c, kQvDlgFilterDrag, point, 0, c->filterData)) return;
  if (IsClickable(*c)) {
    const bool inside = c->rect.Contains(point);
    // Redraws just when the mouse crosses the button's edge, not at every move.
    if (inside != pressInside_) {
      pressInside_ = inside;
      Redraw(c);
    }
    return;
  }
  if (c->kind == kQvDlgTrackbar && trackingThumb_) {
    const bool vertical = (c->style & kQvTbsVert) != 0;
    const int32_t position = c->PositionAt((vertical ? point.y : point.x) - thumbOffset_);
    if (position != c->position) SetTrackbarPosition(c, position, kQvTbThumbTrack);
  }
}

void QvDlgWindow::MouseUp(ZqPoint point, int32_t button) {
  QvDlgControl* c = pressed_;
  // Cleared before anything is reported, so no press is pending while the procedure handles the
  // click.
  pressed_ = nullptr;
  if (!c || destroyed_ || button != kLeftButton) return;
  if (IsClickable(*c)) {
    Redraw(c);
    // Releasing outside the button cancels the click.
    if (c->rect.Contains(point)) Click(c);
    return;
  }
  if (c->kind == kQvDlgTrackbar) {
    trackingThumb_ = false;
    Scroll(c, kQvTbEndTrack);
  }
}

void QvDlgWindow::DoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) {
  if (destroyed_ || button != kLeftButton) return;
  // Found before MouseDown, since the press may change what lies under the point.
  QvDlgControl* c = HitTest(point);
  // The second press of a double click acts as a press, then the lists
  // report the double click.
  MouseDown(point, button, modifiers);
  if (!c || destroyed_ || !c->enabled) return;
  if (c->kind == kQvDlgListView && c->RowsRect().Contains(point)) {
    const int32_t row = c->topRow + (point.y - c->RowsRect().top) / c->RowHeight();
    // The row is -1 for a double click below the last row, so the procedure hears of it without a
    // row.
    QvDlgListViewNotify n{
        {c, c->id, kQvNmDblClk}, row < static_cast<int32_t>(c->rows.size()) ? row : -1, 0, 0, 0, 0};
    Send(kQvWmNotify, static_cast<uintptr_t>(c->id), reinterpret_cast<intptr_t>(&n));
  }
  if (c->kind == kQvDlgListBox && (c->style & kQvLbsNotify)) Command(c, c->id, kQvLbnDblClk);
}

// Scrolls what lies under the mouse, not what has the focus, and leaves the selection alone.
void QvDlgWindow::Wheel(ZqPoint point, int32_t delta) {
  QvDlgControl* c = HitTest(point);
  if (!c || destroyed_) return;
  int32_t count = 0;
  int32_t shown = 0;
  if (c->kind == kQvDlgListView) {
    count = static_cast<int32_t>(c->rows.size());
    shown = c->VisibleRows();
  } else if (c->kind == kQvDlgListBox || (c->kind == kQvDlgComboBox && c->dropped)) {
    count = static_cast<int32_t>(c->items.size());
    shown =
        std::max((c->kind == kQvDlgListBox ? c->rect.Height() : c->DropRect().Height()) / c->RowHeight(), 1);
  } else {
    return;
  }
  // Three rows per step, a positive delta towards the top. With 20 rows, 8 of them shown, topRow
  // stays within 0 and 12.
  const int32_t top = std::clamp(c->topRow - delta * 3, 0, std::max(count - shown, 0));
  if (top != c->topRow) {
    c->topRow = top;
    Redraw(c);
  }
}

// An index out of range is ignored, so the arrow keys can pass the current tab plus or minus 1
// unchecked and stop at the ends.
void QvDlgWindow::SelectTab(QvDlgControl* c, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(c->tabs.size()) || index == c->currentTab) return;
  // The procedure may keep the current tab.
  if (Notify(c, kQvTcnSelChanging) != 0 || destroyed_) return;
  c->currentTab = index;
  Redraw(c);
  Notify(c, kQvTcnSelChange);
}

// Shared by the mouse and the arrow keys, with the list open or closed. Choosing the current item
// again changes and reports nothing.
void QvDlgWindow::SelectComboItem(QvDlgControl* c, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(c->items.size()) || index == c->selection) return;
  c->selection = index;
  // The editable type has a text of its own, so it takes over the item's text with the caret at
  // the end.
  if ((c->style & 0x3) == kQvCbsDropDown) {
    c->text = c->items[static_cast<size_t>(index)].text;
    c->caret = c->selectionAnchor = c->text.size();
  }
  const int32_t shown = std::max(c->DropRect().Height() / c->RowHeight(), 1);
  if (index < c->topRow) c->topRow = index;
  // Scrolls just far enough: with 5 rows shown from 2, index 9 moves topRow to 5, and rows 5 to 9
  // are in view.
  if (index >= c->topRow + shown) c->topRow = index - shown + 1;
  Redraw(c);
  Command(c, c->id, kQvCbnSelChange);
}

void QvDlgWindow::CloseDropList(QvDlgControl* c) {
  if (!c->dropped) return;
  c->dropped = false;
  // The list lay over other controls outside c's rectangle, so redrawing c alone would not do.
  RedrawAll();
}

// Works out the wanted state of all rows first and applies it afterwards, so that Ctrl can build
// on the old selection. A row of -1 selects nothing and drops the anchor.
void QvDlgWindow::SelectListRows(QvDlgControl* c, int32_t row, uint8_t modifiers) {
  const int32_t count = static_cast<int32_t>(c->rows.size());
  const bool single = (c->style & kQvLvsSingleSel) != 0;
  std::vector<bool> want(static_cast<size_t>(count), false);
  // Shift selects from the anchor to the row and leaves the anchor in place: with the anchor at 3,
  // row 6 gives 3 to 6, and then row 1 gives 1 to 3. Ctrl with it keeps what was selected before.
  if (row >= 0 && !single && (modifiers & kZqModShift) && c->anchorRow >= 0) {
    const int32_t from = std::min(c->anchorRow, row);
    const int32_t to = std::max(c->anchorRow, row);
    for (int32_t i = from; i <= to && i < count; ++i) want[static_cast<size_t>(i)] = true;
    if (modifiers & kZqModCtrl) {
      for (int32_t i = 0; i < count; ++i)
        want[static_cast<size_t>(i)] =
            want[static_cast<size_t>(i)] || c->rows[static_cast<size_t>(i)].selected;
    }
  } else if (row >= 0 && !single && (modifiers & kZqModCtrl)) {
    for (int32_t i = 0; i < count; ++i)
      want[static_cast<size_t>(i)] = c->rows[static_cast<size_t>(i)].selected;
    // Ctrl alone flips this one row and makes it the anchor of the next range.
    want[static_cast<size_t>(row)] = !want[static_cast<size_t>(row)];
    c->anchorRow = row;
  } else {
    if (row >= 0) want[static_cast<size_t>(row)] = true;
    c->anchorRow = row;
  }
  if (row >= 0) {
    c->focusRow = row;
    const int32_t shown = c->VisibleRows();
    if (row < c->topRow) c->topRow = row;
    if (row >= c->topRow + shown) c->topRow = row - shown + 1;
  }
  // What goes first, then what comes, as the system reports them.
  for (int32_t i = 0; i < count && !destroyed_; ++i) {
    if (i < static_cast<int32_t>(c->rows.size()) && !want[static_cast<size_t>(i)])
      SetRowSelected(c, i, false);
  }
  for (int32_t i = 0; i < count && !destroyed_; ++i) {
    if (i < static_cast<int32_t>(c->rows.size()) && want[static_cast<size_t>(i)]) SetRowSelected(c, i, true);
  }
  Redraw(c);
}

void QvDlgWindow::SelectListBoxItem(QvDlgControl* c, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(c->items.size()) || index == c->selection) return;
  c->selection = index;
  const int32_t shown = std::max(c->rect.Height() / c->RowHeight(), 1);
  if (index < c->topRow) c->topRow = index;
  if (index >= c->topRow + shown) c->topRow = index - shown + 1;
  Redraw(c);
  // Without kQvLbsNotify in its style the list box changes silently.
  if (c->style & kQvLbsNotify) Command(c, c->id, kQvLbnSelChange);
}

// Reports even when clamping leaves the position as it was, so a key pressed at the limit still
// sends its code; MouseDrag filters out unchanged positions itself.
void QvDlgWindow::SetTrackbarPosition(QvDlgControl* c, int32_t position, uint16_t code) {
  c->position = std::clamp(position, c->minimum, c->maximum);
  Redraw(c);
  Scroll(c, code);
}

// Replaces the selection with text; an empty text deletes it. Caret and anchor must lie within the
// text, since substr throws on a start beyond the end.
void QvDlgWindow::EditInsert(QvDlgControl* c, const std::string& text) {
  const size_t from = std::min(c->caret, c->selectionAnchor);
  const size_t to = std::max(c->caret, c->selectionAnchor);
  std::string next = c->text.substr(0, from) + text + c->text.substr(to);
  // Text that would pass the limit is refused whole, not cut: with a limit of 5, "xy" does not go
  // into "abcd". Deleting is let through even if the text is already too long.
  if (c->textLimit > 0 && next.size() > c->textLimit && !text.empty()) return;
  c->text = std::move(next);
  c->caret = c->selectionAnchor = from + text.size();
  Redraw(c);
  Command(c, c->id, c->kind == kQvDlgComboBox ? kQvCbnEditChange : kQvEnChange);
}

void QvDlgWindow::EditKey(QvDlgControl* c, ZqKeyCode key, uint8_t modifiers) {
  const bool extend = (modifiers & kZqModShift) != 0;
  const bool typing = TypesText(*c);
  size_t caret = c->caret;
  switch (key) {
    case kZqKeyLeft:
      caret = PrevChar(c->text, caret);
      break;
    case kZqKeyRight:
      caret = NextChar(c->text, caret);
      break;
    case kZqKeyHome:
      caret = 0;
      break;
    case kZqKeyEnd:
      caret = c->text.size();
      break;
    case kZqKeyA:
      // The plain letter arrives through Char, so without Ctrl there is nothing to do.
      if (!(modifiers & kZqModCtrl)) return;
      c->selectionAnchor = 0;
      c->caret = c->text.size();
      Redraw(c);
      return;
    case kZqKeyBackspace:
    case kZqKeyDelete:
      if (!typing) return;
      // With nothing selected, the neighbouring character is selected first and then deleted like
      // any selection. In "abc" with the caret at 2, Backspace sets the anchor to 1 and leaves
      // "ac".
      if (c->caret == c->selectionAnchor) {
        if (key == kZqKeyBackspace) {
          c->selectionAnchor = PrevChar(c->text, c->caret);
        } else {
          c->caret = NextChar(c->text, c->caret);
        }
      }
      // Still equal at the text's start or end, where no change is reported.
      if (c->caret != c->selectionAnchor) EditInsert(c, std::string());
      return;
    default:
      return;
  }
  c->caret = caret;
  // With Shift the anchor stays behind, and the text between it and the caret is the selection.
  if (!extend) c->selectionAnchor = caret;
  Redraw(c);
}

// Asked anew for every key, so the procedure can change its answer while the dialog is open.
bool QvDlgWindow::WantsAllKeys() {
  return (Send(kQvWmGetDlgCode, 0, 0) & kQvDlgcWantAllKeys) != 0;
}

// Keys are offered in a fixed order: to a procedure that wants them all, to an open drop list, to
// the dialog's own Tab, Enter and Escape, and last to the focused control.
void QvDlgWindow::KeyDown(ZqKeyCode key, uint8_t modifiers) {
  if (destroyed_) return;
  if (WantsAllKeys()) {
    Send(kQvWmKeyDown, static_cast<uintptr_t>(key), modifiers);
    return;
  }
  QvDlgControl* c = focus_;
  // An open drop list takes the keys first.
  if (c && c->kind == kQvDlgComboBox && c->dropped) {
    switch (key) {
      case kZqKeyUp:
      case kZqKeyDown:
        // The selection changes with each arrow key, so Escape closes the list without bringing
        // the former item back.
        SelectComboItem(
            c, ClampRow(c->selection + (key == kZqKeyUp ? -1 : 1), static_cast<int32_t>(c->items.size())));
        return;
      case kZqKeyEnter:
      case kZqKeyPadEnter:
      case kZqKeyEscape:
        CloseDropList(c);
        return;
      default:
        break;
    }
  }
  switch (key) {
    case kZqKeyTab:
      if (!(modifiers & (kZqModCtrl | kZqModAlt))) {
        if (QvDlgControl* next = NextTabStop(c, (modifiers & kZqModShift) != 0)) {
          SetFocus(next);
          // An edit reached by Tab has its whole text selected, so typing replaces it. The focus
          // is tested again because SetFocus may not have left it on next.
          if (next->kind == kQvDlgEdit && focus_ == next) {
            next->selectionAnchor = 0;
            next->caret = next->text.size();
            Redraw(next);
          }
        }
      }
      return;
    case kZqKeyEnter:
    case kZqKeyPadEnter:
      if (QvDlgControl* button = DefaultButton()) {
        Click(button);
      } else {
        // Without a default push button the procedure still gets the default id as a command.
        ClickId(defaultId_);
      }
      return;
    case kZqKeyEscape:
      ClickId(kQvIdCancel);
      return;
    default:
      break;
  }
  if (!c) return;
  switch (c->kind) {
    case kQvDlgPushButton:
    case kQvDlgCheckBox:
    case kQvDlgRadioButton:
      if (key == kZqKeySpace) Click(c);
      break;
    case kQvDlgEdit:
      EditKey(c, key, modifiers);
      break;
    case kQvDlgComboBox:
      if (key == static_cast<ZqKeyCode>(kZqKeyF1 + 3) || (key == kZqKeyDown && (modifiers & kZqModAlt))) {
        c->dropped = true;
        Redraw(c);
      } else if (key == kZqKeyUp || key == kZqKeyDown) {
        // A closed combo box steps through its items on the plain arrow keys, so these do not
        // reach EditKey.
        SelectComboItem(
            c, ClampRow(c->selection + (key == kZqKeyUp ? -1 : 1), static_cast<int32_t>(c->items.size())));
      } else if (TypesText(*c)) {
        EditKey(c, key, modifiers);
      }
      break;
    case kQvDlgListView:
      if ((key == kZqKeyUp || key == kZqKeyDown) && !c->rows.empty()) {
        // Passes on Shift alone: Ctrl with an arrow key selects the next row like the arrow by
        // itself, instead of toggling it.
        SelectListRows(
            c, ClampRow(c->focusRow + (key == kZqKeyUp ? -1 : 1), static_cast<int32_t>(c->rows.size())),
            modifiers & kZqModShift);
      }
      break;
    case kQvDlgListBox:
      if ((key == kZqKeyUp || key == kZqKeyDown) && !c->items.empty()) {
        SelectListBoxItem(
            c, ClampRow(c->selection + (key == kZqKeyUp ? -1 : 1), static_cast<int32_t>(c->items.size())));
      }
      break;
    case kQvDlgTab:
      if (key == kZqKeyLeft || key == kZqKeyRight) SelectTab(c, c->currentTab + (key == kZqKeyLeft ? -1 : 1));
      break;
    case kQvDlgTrackbar:
      switch (key) {
        case kZqKeyLeft:
        case kZqKeyUp:
          SetTrackbarPosition(c, c->position - 1, kQvTbLineUp);
          break;
        case kZqKeyRight:
        case kZqKeyDown:
          SetTrackbarPosition(c, c->position + 1, kQvTbLineDown);
          break;
        case kZqKeyPageUp:
          SetTrackbarPosition(c, c->position - c->pageSize, kQvTbPageUp);
          break;
        case kZqKeyPageDown:
          SetTrackbarPosition(c, c->position + c->pageSize, kQvTbPageDown);
          break;
        case kZqKeyHome:
          SetTrackbarPosition(c, c->minimum, kQvTbTop);
          break;
        case kZqKeyEnd:
          SetTrackbarPosition(c, c->maximum, kQvTbBottom);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

// Trackbars end their tracking when one of the keys that move them in KeyDown is released; the two
// key lists must match.
void QvDlgWindow::KeyUp(ZqKeyCode key, uint8_t modifiers) {
  if (destroyed_) return;
  if (WantsAllKeys()) {
    Send(kQvWmKeyUp, static_cast<uintptr_t>(key), modifiers);
    return;
  }
  QvDlgControl* c = focus_;
  if (!c || c->kind != kQvDlgTrackbar) return;
  switch (key) {
    case kZqKeyLeft:
    case kZqKeyUp:
    case kZqKeyRight:
    case kZqKeyDown:
    case kZqKeyPageUp:
    case kZqKeyPageDown:
    case kZqKeyHome:
    case kZqKeyEnd:
      Scroll(c, kQvTbEndTrack);
      break;
    default:
      break;
  }
}

// Takes typed text, while KeyDown handles editing and movement. An open drop list takes no text.
void QvDlgWindow::Char(const char* utf8, int32_t count) {
  if (!destroyed_ && utf8 && count > 0 && WantsAllKeys()) {
    Send(kQvWmChar, reinterpret_cast<uintptr_t>(utf8), count);
    return;
  }
  QvDlgControl* c = focus_;
  if (!c || destroyed_ || !utf8 || count <= 0 || !TypesText(*c) || c->dropped) return;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  // Control characters come with their keys, which act on their own.
  if (lead < 0x20 || lead == 0x7F) return;
  // The kind is tested too, because the same style bit need not mean digits in a combo box.
  if ((c->style & kQvEsNumber) && c->kind == kQvDlgEdit && (lead < '0' || lead > '9')) return;
  EditInsert(c, std::string(utf8, static_cast<size_t>(count)));
}
