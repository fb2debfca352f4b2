#include "gui/toolkit/port/zq_text_entry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"

namespace {

constexpr uint8_t kShift = 0x1;
constexpr uint8_t kCtrl = 0x2;
constexpr uint8_t kAlt = 0x4;
// The selection's own colours, as fields of the desktop show them.
constexpr ZqColor kHighlight(0, 120, 215);
constexpr ZqColor kHighlightText(255, 255, 255);
// Two presses this close in place make a double click.
constexpr int32_t kDoubleClickSlop = 2;

bool IsContinuation(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

ZqColor Opaque(ZqColor c) { return ZqColor(c.r, c.g, c.b, 255); }

// colour laid over background with its own alpha, rounded per channel.
ZqColor Blend(ZqColor background, ZqColor color) {
  if (color.a == 255) return color;
  const double a = color.a / 255.0;
  auto mix = [a](uint8_t under, uint8_t over) {
    return static_cast<uint8_t>(std::lround(under * (1.0 - a) + over * a));
  };
  return ZqColor(mix(background.r, color.r), mix(background.g, color.g), mix(background.b, color.b), 255);
}

}  // namespace

bool ZqTextEntry::Open(ZqTextEditTarget* field, uint32_t now) {
  ZqWidget* widget = field ? field->GetTextEditWidget() : nullptr;
  if (!widget) return false;
  field->GetTextEditLook(&look_);
  const bool multiLine = look_.alignment >= 0x80;
  const int32_t h = look_.alignment & 0x0F;
  hAlign_ = h == 1 ? 1 : h == 2 ? 2 : 0;

  font_ = look_.font;
  font_.weight = look_.font.weight >= kZqWeightBold ? kZqWeightBold : kZqWeightNormal;
  const ZqFill& fill = widget->GetFill();
  background_ = fill.kind == kZqFillSolid ? Opaque(fill.colors[0]) : ZqColor(0, 0, 0, 255);
  textColor_ = Opaque(look_.textColor);
  placeholderColor_ = Blend(background_, look_.placeholderColor);

  measure_ = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
  ascent_ = 0;
  if (measure_) {
    measure_->SetFont(font_, look_.textSize);
    ascent_ = static_cast<int32_t>(std::lround(measure_->GetFontAscent()));
    descent_ = static_cast<int32_t>(std::lround(measure_->GetFontDescent()));
    lineSpacing_ = std::max(1, static_cast<int32_t>(std::lround(measure_->GetLineSpacing())));
  }
  if (ascent_ <= 0) {
    ascent_ = look_.ascent;
    descent_ = std::max(look_.textSize - look_.ascent, 0);
    lineSpacing_ = std::max(look_.textSize, 1);
  }

  // Over the content rectangle, the text on the field's own baseline and
  // at its own left, right or centre.
  rect_ = widget->GetContentRect();
  rect_.Offset(widget->GetOuterOriginInRoot());
  if (!multiLine) rect_.top += look_.textOrigin.y - ascent_;
  if (hAlign_ == 0) {
    rect_.left += look_.textOrigin.x - kLeftMargin;
  } else if (hAlign_ == 2) {
    rect_.right += look_.textOrigin.x - kRightMargin;
  } else {
    rect_.left -= kLeftMargin;
  }

  editor_.Reset(look_.text, look_.maxLength, multiLine);
  Relayout(now);
  return true;
}

// ---- Layout ----

void ZqTextEntry::Relayout(uint32_t now) {
  Measure();
  WrapLines();
  ScrollToCaret();
  caretOn_ = true;
  blinkStart_ = now;
}

void ZqTextEntry::Measure() {
  const std::string& text = editor_.Text();
  charStarts_.clear();
  for (int32_t i = 0; i < static_cast<int32_t>(text.size()); ++i) {
    if (!IsContinuation(text[static_cast<size_t>(i)])) charStarts_.push_back(i);
  }
  charStarts_.push_back(static_cast<int32_t>(text.size()));
  if (look_.secure) {
    display_.clear();
    for (size_t k = 0; k + 1 < charStarts_.size(); ++k) display_ += kMask;
  } else {
    display_ = text;
  }
  const auto length = static_cast<int32_t>(display_.size());
  positions_.clear();
  if (measure_ && length > 0 &&
      measure_->MeasureTextPositions(display_.data(), length, &positions_) &&
      positions_.size() == static_cast<size_t>(length) + 1) {
    return;
  }
  // Each character's prefix measured on its own.
  positions_.assign(static_cast<size_t>(length) + 1, 0.0);
  double x = 0;
  for (int32_t i = 1; i <= length; ++i) {
    if (i == length || !IsContinuation(display_[static_cast<size_t>(i)])) {
      x = measure_ ? measure_->MeasureText(display_.data(), i) : 0;
    }
    positions_[static_cast<size_t>(i)] = x;
  }
}

void ZqTextEntry::WrapLines() {
  lines_.clear();
  const auto length = static_cast<int32_t>(display_.size());
  if (!editor_.IsMultiLine()) {
    lines_.push_back({0, length});
    return;
  }
  const double width = InnerWidth();
  int32_t start = 0;
  while (true) {
    int32_t lastBreak = -1;
    int32_t i = start;
    for (; i < length && display_[static_cast<size_t>(i)] != '\n'; ++i) {
      if (display_[static_cast<size_t>(i)] != ' ') continue;
      if (X(i) - X(start) <= width) {
        lastBreak = i;
      } else {
        break;
      }
    }
    const bool overflows = X(i) - X(start) > width;
    if (overflows && lastBreak >= 0) {
      // The last blank that fits ends the line and is not shown.
      lines_.push_back({start, lastBreak});
      start = lastBreak + 1;
      continue;
    }
    if (i < length && display_[static_cast<size_t>(i)] == ' ') {
      // One word wider than the field: it ends its line at the blank.
      lines_.push_back({start, i});
      start = i + 1;
      continue;
    }
    lines_.push_back({start, i});
    if (i >= length) break;
    start = i + 1;
  }
}

double ZqTextEntry::X(int32_t d) const {
  if (positions_.empty()) return 0;
  return positions_[static_cast<size_t>(std::clamp<int32_t>(d, 0, static_cast<int32_t>(positions_.size()) - 1))];
}

int32_t ZqTextEntry::ToDisplay(int32_t offset) const {
  if (!look_.secure) return offset;
  const auto it = std::lower_bound(charStarts_.begin(), charStarts_.end(), offset);
  return static_cast<int32_t>(it - charStarts_.begin()) * 3;
}

int32_t ZqTextEntry::ToModel(int32_t d) const {
  if (!look_.secure) return d;
  const size_t k = std::min(static_cast<size_t>(d / 3), charStarts_.size() - 1);
  return charStarts_[k];
}

int32_t ZqTextEntry::LineOf(int32_t d) const {
  int32_t line = 0;
  for (int32_t i = 1; i < static_cast<int32_t>(lines_.size()); ++i) {
    if (lines_[static_cast<size_t>(i)].start <= d) line = i;
  }
  return line;
}

int32_t ZqTextEntry::LineLeft(int32_t i) const {
  const Line& line = lines_[static_cast<size_t>(i)];
  const auto width = static_cast<int32_t>(std::lround(X(line.end) - X(line.start)));
  const int32_t left = rect_.left + kLeftMargin;
  if (width > InnerWidth()) return left - (editor_.IsMultiLine() ? 0 : scrollX_);
  if (hAlign_ == 2) return rect_.right - kRightMargin - width;
  if (hAlign_ == 1) return left + (InnerWidth() - width) / 2;
  return left;
}

int32_t ZqTextEntry::Baseline(int32_t i) const { return rect_.top + ascent_ + i * lineSpacing_ - scrollY_; }

int32_t ZqTextEntry::CaretX() const {
  const int32_t d = ToDisplay(editor_.Caret());
  const int32_t i = LineOf(d);
  return LineLeft(i) + static_cast<int32_t>(std::lround(X(d) - X(lines_[static_cast<size_t>(i)].start)));
}

void ZqTextEntry::ScrollToCaret() {
  const int32_t d = ToDisplay(editor_.Caret());
  if (!editor_.IsMultiLine()) {
    const double total = X(static_cast<int32_t>(display_.size()));
    const int32_t inner = InnerWidth();
    if (total <= inner) {
      scrollX_ = 0;
      return;
    }
    const auto x = static_cast<int32_t>(std::lround(X(d)));
    if (x - scrollX_ > inner) scrollX_ = x - inner;
    if (x - scrollX_ < 0) scrollX_ = x;
    scrollX_ = std::clamp(scrollX_, 0, static_cast<int32_t>(std::lround(total)) - inner);
    return;
  }
  const int32_t top = LineOf(d) * lineSpacing_;
  if (top < scrollY_) scrollY_ = top;
  if (top + lineSpacing_ > scrollY_ + rect_.Height()) scrollY_ = top + lineSpacing_ - rect_.Height();
  scrollY_ = std::max(scrollY_, 0);
}

int32_t ZqTextEntry::HitTest(ZqPoint point) const {
  int32_t i = 0;
  if (editor_.IsMultiLine()) {
    i = (point.y - rect_.top + scrollY_) / lineSpacing_;
    if (point.y - rect_.top + scrollY_ < 0) i = 0;
    i = std::clamp(i, 0, static_cast<int32_t>(lines_.size()) - 1);
  }
  const Line& line = lines_[static_cast<size_t>(i)];
  const int32_t left = LineLeft(i);
  int32_t best = line.start;
  double bestDistance = 1e300;
  for (int32_t d = line.start; d <= line.end; ++d) {
    if (d < line.end && IsContinuation(display_[static_cast<size_t>(d)])) continue;
    const double distance = std::fabs(left + X(d) - X(line.start) - point.x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = d;
    }
  }
  return ToModel(best);
}

// ---- Drawing ----

void ZqTextEntry::DrawOverlay(ZqDrawContext& context) {
  context.FillRect(rect_, background_);
  context.PushClipRect(rect_);
  context.SetFont(font_, look_.textSize);
  if (display_.empty() && !look_.placeholder.empty()) {
    context.DrawText(ZqPoint(rect_.left + kLeftMargin, rect_.top + ascent_), look_.placeholder.data(),
                     static_cast<int32_t>(look_.placeholder.size()), placeholderColor_);
  }
  const int32_t selStart = ToDisplay(editor_.SelectionStart());
  const int32_t selEnd = ToDisplay(editor_.SelectionEnd());
  for (int32_t i = 0; i < static_cast<int32_t>(lines_.size()); ++i) {
    const Line& line = lines_[static_cast<size_t>(i)];
    const int32_t baseline = Baseline(i);
    if (baseline + descent_ < rect_.top || baseline - ascent_ > rect_.bottom) continue;
    const int32_t left = LineLeft(i);
    const char* text = display_.data() + line.start;
    const int32_t length = line.end - line.start;
    context.DrawText(ZqPoint(left, baseline), text, length, textColor_);
    const int32_t a = std::max(selStart, line.start);
    const int32_t b = std::min(selEnd, line.end);
    if (a >= b) continue;
    const ZqRect band(left + static_cast<int32_t>(std::lround(X(a) - X(line.start))), baseline - ascent_,
                      left + static_cast<int32_t>(std::lround(X(b) - X(line.start))), baseline + descent_);
    context.FillRect(band, kHighlight);
    context.PushClipRect(band);
    context.DrawText(ZqPoint(left, baseline), text, length, kHighlightText);
    context.PopState();
  }
  if (caretOn_ && !editor_.HasSelection()) {
    const int32_t line = LineOf(ToDisplay(editor_.Caret()));
    const int32_t x = CaretX();
    const int32_t baseline = Baseline(line);
    context.FillRect(ZqRect(x, baseline - ascent_, x + 1, baseline + descent_), textColor_);
  }
  context.PopState();
}

bool ZqTextEntry::Tick(uint32_t now) {
  if (now - blinkStart_ < kBlinkMs) return false;
  blinkStart_ = now;
  caretOn_ = !caretOn_;
  return true;
}

// ---- Keys ----

ZqTextEntryAction ZqTextEntry::Selected(bool selected) {
  ZqTextEntryAction action;
  action.selected = selected && editor_.HasSelection() && !look_.secure;
  return action;
}

ZqTextEntryAction ZqTextEntry::HandleKey(ZqKeyCode key, uint8_t modifiers, const std::string& typed, uint32_t now) {
  ZqTextEntryAction action;
  const bool shift = (modifiers & kShift) != 0;
  const bool ctrl = (modifiers & kCtrl) != 0 && (modifiers & kAlt) == 0;
  const bool multi = editor_.IsMultiLine();
  auto lineStart = [&](int32_t offset) {
    return ToModel(lines_[static_cast<size_t>(LineOf(ToDisplay(offset)))].start);
  };
  auto lineEnd = [&](int32_t offset) {
    return ToModel(lines_[static_cast<size_t>(LineOf(ToDisplay(offset)))].end);
  };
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
      scrollY_ = std::clamp(scrollY_, 0, std::max(content - rect_.Height(), 0));
    }
    return action;
  }
  if (button == 2) {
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
    return Selected(true);
  }
  editor_.SetCaret(HitTest(point), (modifiers & kShift) != 0);
  dragging_ = true;
  Relayout(now);
  return Selected((modifiers & kShift) != 0);
}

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
