// The line editor's keys and mouse.
#include <algorithm>
#include <cstdlib>

#include "gui/toolkit/core/zq_window_port.h"
#include "gui/toolkit/port/zq_text_entry.h"

namespace {

constexpr uint8_t kShift = 0x1;
constexpr uint8_t kCtrl = 0x2;
constexpr uint8_t kAlt = 0x4;
// Two presses this close in place make a double click.
constexpr int32_t kDoubleClickSlop = 2;

}  // namespace

// ---- Keys ----

ZqTextEntryAction ZqTextEntry::Selected(bool selected) {
  // Reports a selection only when there is one and the field is not masked. ApplyTextEntryAction
  // publishes the selected text as the primary selection on this flag, so a masked field must
  // leave it unset.
  ZqTextEntryAction action;
  action.selected = selected && editor_.HasSelection() && !look_.secure;
  return action;
}

// Applies one key and returns what the caller still has to do: publish a copy, request a paste,
// pass on a change or end the edit. The early returns changed neither text nor caret; the other
// paths pass through Relayout.
ZqTextEntryAction ZqTextEntry::HandleKey(ZqKeyCode key, uint8_t modifiers, const std::string& typed, uint32_t now) {
  ZqTextEntryAction action;
  const bool shift = (modifiers & kShift) != 0;
  // Ctrl together with Alt does not count as Ctrl: with modifiers 0x6 a letter runs no shortcut
  // and its characters are inserted.
  const bool ctrl = (modifiers & kCtrl) != 0 && (modifiers & kAlt) == 0;
  const bool multi = editor_.IsMultiLine();
  auto lineStart = [&](int32_t offset) {
    return ToModel(lines_[static_cast<size_t>(LineOf(ToDisplay(offset)))].start);
  };
  auto lineEnd = [&](int32_t offset) {
    return ToModel(lines_[static_cast<size_t>(LineOf(ToDisplay(offset)))].end);
  };
  // Its result guards the cuts below: text is deleted only after it was copied, so cutting in a
  // masked field or without a selection does nothing.
  auto copy = [&] {
    if (look_.secure || !editor_.HasSelection()) return false;
    action.copy = true;
    action.copied = editor_.SelectedText();
    return true;
  };
  switch (key) {
    case kZqKeyEnter:
    case kZqKeyPadEnter:
      action.end = kZqTextEntryEnter;
      return action;
    case kZqKeyEscape:
      action.end = kZqTextEntryEscape;
      return action;
    case kZqKeyTab:
      action.end = shift ? kZqTextEntryShiftTab : kZqTextEntryTab;
      return action;
    case kZqKeyLeft:
    case kZqKeyRight: {
      const bool left = key == kZqKeyLeft;
      if (ctrl) {
        editor_.SetCaret(left ? editor_.PrevWordStart(editor_.Caret()) : editor_.NextWordStart(editor_.Caret()),
                         shift);
      } else if (left) {
        editor_.MoveLeft(shift);
      } else {
        editor_.MoveRight(shift);
      }
      action = Selected(shift);
      break;
    }
    case kZqKeyHome:
      editor_.SetCaret(multi && !ctrl ? lineStart(editor_.Caret()) : 0, shift);
      action = Selected(shift);
      break;
    case kZqKeyEnd:
      editor_.SetCaret(multi && !ctrl ? lineEnd(editor_.Caret()) : static_cast<int32_t>(editor_.Text().size()),
                       shift);
      action = Selected(shift);
      break;
    case kZqKeyUp:
    case kZqKeyDown: {
      if (!multi) return action;
      const int32_t line = LineOf(ToDisplay(editor_.Caret())) + (key == kZqKeyUp ? -1 : 1);
      if (line < 0 || line >= static_cast<int32_t>(lines_.size())) return action;
      editor_.SetCaret(HitTest(ZqPoint(CaretX(), Baseline(line) - ascent_ / 2)), shift);
      action = Selected(shift);
      break;
    }
    case kZqKeyBackspace:
      action.changed = editor_.DeleteBackward();
      break;
    case kZqKeyDelete:
      if (shift) {
        if (copy()) action.changed = editor_.DeleteSelection();
      } else {
        action.changed = editor_.DeleteForward();
      }
      break;
    case kZqKeyInsert:
      if (ctrl) {
        copy();
      } else if (shift) {
        // Only a request: the text arrives later through DeliverSelection and Paste.
        action.paste = kZqSelectionClipboard;
      }
      return action;
    default:
      if (ctrl) {
        if (key == kZqKeyA) {
          editor_.SelectAll();
          action = Selected(true);
        } else if (key == kZqKeyA + 2) {  // C
          copy();
        } else if (key == kZqKeyA + 23) {  // X
          if (copy()) action.changed = editor_.DeleteSelection();
        } else if (key == kZqKeyA + 21) {  // V
          action.paste = kZqSelectionClipboard;
        }
        break;
      }
      // A key that brought no characters does not reach Insert, so it reports no change.
      action.changed = !typed.empty() && editor_.Insert(typed);
      break;
  }
  Relayout(now);
  return action;
}

ZqTextEntryAction ZqTextEntry::Paste(const std::string& bytes, uint32_t now) {
  ZqTextEntryAction action;
  action.changed = editor_.Insert(bytes);
  Relayout(now);
  return action;
}

// ---- Mouse ----

ZqTextEntryAction ZqTextEntry::HandlePress(uint32_t button, ZqPoint point, uint8_t modifiers, uint32_t now) {
  ZqTextEntryAction action;
  if (button == 4 || button == 5) {
    if (editor_.IsMultiLine()) {
      const int32_t content = static_cast<int32_t>(lines_.size()) * lineSpacing_;
      scrollY_ += button == 4 ? -lineSpacing_ : lineSpacing_;
      // The inner max keeps the upper bound from falling below 0 when the lines do not fill the
      // field; std::clamp needs ordered bounds. Ten lines of 16 in a height of 100 scroll at most
      // 60.
      scrollY_ = std::clamp(scrollY_, 0, std::max(content - rect_.Height(), 0));
    }
    return action;
  }
  if (button == 2) {
    // The caret goes to the pointer before the paste is requested, since the bytes arrive later,
    // when the point is no longer known.
    editor_.SetCaret(HitTest(point), false);
    action.paste = kZqSelectionPrimary;
    Relayout(now);
    return action;
  }
  if (button != 1) return action;
  const bool doubleClick = haveClick_ && now - lastClickTime_ <= ZqGetDoubleClickTime() &&
                           std::abs(point.x - lastClickPoint_.x) <= kDoubleClickSlop &&
                           std::abs(point.y - lastClickPoint_.y) <= kDoubleClickSlop;
  // A third press starts over rather than making another double click.
  haveClick_ = !doubleClick;
  lastClickTime_ = now;
  lastClickPoint_ = point;
  if (doubleClick) {
    // A masked field has no words to show.
    if (look_.secure) {
      editor_.SelectAll();
    } else {
      int32_t s = 0, e = 0;
      editor_.WordAt(HitTest(point), &s, &e);
      editor_.Select(s, e);
    }
    Relayout(now);
    // dragging_ is not set on this path, so the release will report nothing and the selection is
    // reported here.
    return Selected(true);
  }
  editor_.SetCaret(HitTest(point), (modifiers & kShift) != 0);
  dragging_ = true;
  Relayout(now);
  return Selected((modifiers & kShift) != 0);
}

// Extends the selection but does not report it; HandleRelease does that once, so the primary
// selection is not set again at each motion.
ZqTextEntryAction ZqTextEntry::HandleDrag(ZqPoint point, uint32_t now) {
  if (!dragging_) return {};
  editor_.SetCaret(HitTest(point), true);
  Relayout(now);
  return {};
}

ZqTextEntryAction ZqTextEntry::HandleRelease() {
  if (!dragging_) return {};
  dragging_ = false;
  return Selected(true);
}
