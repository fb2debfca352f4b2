/*
 * Shows an editable copy of a field's text over the field itself. Open copies the look, settles
 * opaque colours and font metrics, places the rectangle and loads the editor; Relayout then
 * rebuilds the measured, wrapped and scrolled layout that DrawOverlay paints from. The editor
 * counts in bytes of the text, while drawing counts in bytes of the displayed string, so selection
 * and caret pass through ToDisplay first. Tick only flips the caret and leaves the layout alone.
 */
#include "gui/toolkit/port/zq_text_entry.h"

#include <algorithm>
#include <cmath>

#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"

namespace {

// The selection's own colours, as fields of the desktop show them.
constexpr ZqColor kHighlight(0, 120, 215);
constexpr ZqColor kHighlightText(255, 255, 255);
ZqColor Opaque(ZqColor c) { return ZqColor(c.r, c.g, c.b, 255); }

// colour laid over background with its own alpha, rounded per channel.
ZqColor Blend(ZqColor background, ZqColor color) {
  if (color.a == 255) return color;
  const double a = color.a / 255.0;
  // Per channel: black at alpha 128 over white gives 255 * (1 - 128/255) = 127.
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
  // The high bit marks a multi-line field and the low four bits the horizontal side: 0x82 is
  // multi-line and right-aligned, and a low value other than 1 or 2 falls back to left.
  const bool multiLine = look_.alignment >= 0x80;
  const int32_t h = look_.alignment & 0x0F;
  hAlign_ = h == 1 ? 1 : h == 2 ? 2 : 0;

  font_ = look_.font;
  font_.weight = look_.font.weight >= kZqWeightBold ? kZqWeightBold : kZqWeightNormal;
  const ZqFill& fill = widget->GetFill();
  // Only a solid fill gives a single colour to paint behind the text; other kinds get black.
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
  // Without a measuring context or a usable ascent, the field's own numbers serve: size 20 with
  // ascent 15 gives descent 5 and line spacing 20. The spacing is kept at 1 or more.
  if (ascent_ <= 0) {
    ascent_ = look_.ascent;
    descent_ = std::max(look_.textSize - look_.ascent, 0);
    lineSpacing_ = std::max(look_.textSize, 1);
  }

  // Over the content rectangle, the text on the field's own baseline and
  // at its own left, right or centre.
  rect_ = widget->GetContentRect();
  rect_.Offset(widget->GetOuterOriginInRoot());
  // Drawing adds ascent_ to the top again, so the baseline lands on the field's: with origin y 18
  // and ascent 14 the top moves down 4, and 4 + 14 = 18. The left margin is taken off below for
  // the same reason.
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

void ZqTextEntry::Relayout(uint32_t now) {
  Measure();
  WrapLines();
  ScrollToCaret();
  // Any change shows the caret at once and restarts its period, so it stays lit during steady
  // typing.
  caretOn_ = true;
  blinkStart_ = now;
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
    // The whole line is drawn again, clipped to the band, so the selected glyphs stay exactly
    // where the plain ones were.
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
  // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFFF0 to 0x10 is
  // 32.
  if (now - blinkStart_ < kBlinkMs) return false;
  blinkStart_ = now;
  caretOn_ = !caretOn_;
  return true;
}

