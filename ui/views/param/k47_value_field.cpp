/*
 * Styles the field shown for a hovered control, fits its width and keeps its text in step with its
 * value. K47StyleHoverField sets the text size before it calls K47FitValueField, because the fit
 * measures with the field's current font. The fit steps the field itself through its range to get
 * real formatted texts, then restores it.
 */
#include "ui/views/param/k47_value_field.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/widgets/zq_text_edit_widget.h"
#include "gui/widgets/zq_text_widget.h"

namespace {

constexpr ZqColor kBorder(255, 178, 178, 128);
constexpr ZqColor kFill(51, 0, 0, 204);
constexpr ZqColor kText(255, 255, 255, 255);
constexpr int32_t kCornerRadius = 5;
constexpr int32_t kTextSize = 13;
// Below this many steps every value is measured; above, the ends are the
// widest texts.
constexpr int32_t kEndsOnlySteps = 5;
constexpr int32_t kPadding = 10;

}  // namespace

void K47StyleHoverField(ZqWidget* field, bool fit, ZqDrawContext* measure) {
  if (!field) return;
  field->SetBorderWidth(1, false);
  field->SetBorderColor(kBorder, false);
  // A scroll container draws the wrapped field's border, square.
  field->SetCornerRadius(field->GetScrollContainer() ? 0 : kCornerRadius, false);
  field->SetFillColor(kFill, false);
  auto* text = dynamic_cast<ZqTextWidget*>(field);
  // A field that is not a text widget gets only the frame and fill.
  if (!text) return;
  text->SetTextSize(kTextSize);
  text->SetTextColor(kText, false);
  text->SetOverflowMode(0, 0);
  if (fit) K47FitValueField(field, nullptr, measure);
  if (auto* edit = dynamic_cast<ZqTextEditWidget*>(field)) edit->SetKeepActiveText(true);
}

void K47FitValueField(ZqWidget* field, const char* extra, ZqDrawContext* measure) {
  auto* text = dynamic_cast<ZqTextWidget*>(field);
  if (!text) return;
  // Declared at function level so that a context made here outlives every use of measure.
  std::unique_ptr<ZqMemoryDrawContextCairo> own;
  if (!measure) {
    own = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
    measure = own.get();
  }
  // No context could be made: the field keeps its old width.
  if (!measure) return;
  ZqDrawContext* context = measure;
  context->SetFont(text->TextItem().GetFont(), text->TextItem().GetTextSize());
  int32_t widest = 0;
  char value[kZqValueTextSize];
  auto widen = [&](const char* s) { widest = std::max(widest, context->MeasureText(s, -1)); };
  const int32_t kept = field->GetValue();
  const bool dirty = field->IsValueDirty();
  // 64 bits, so that the span cannot overflow and v + 1 can pass the largest int32 and end the
  // loop. A range 0..4 measures all five values, 0..5 only 0 and 5.
  const int64_t lo = field->GetMinimum(), hi = field->GetMaximum();
  // Set silently: a notified value would travel the link to the control.
  for (int64_t v = lo; v <= hi; v = (hi - lo >= kEndsOnlySteps && v == lo) ? hi : v + 1) {
    field->SetValue(static_cast<int32_t>(v), 0, false);
    field->FormatValue(value, true);
    widen(value);
  }
  if (extra) widen(extra);
  field->SetValue(kept, 0, false);
  // A value that was marked dirty before the probing is marked so again.
  if (dirty) field->InvalidateValue();

  // A widest text of 31 gives 42 and one of 30 gives 40; an even width splits equally about the
  // centre.
  const int32_t width = (widest + kPadding + 1) / 2 * 2;
  const ZqRect bounds = field->GetOuterBoundsInParent();
  const int32_t centre = (bounds.left + bounds.right) / 2;
  int32_t left = centre - width / 2;
  const ZqWidget* parent = field->GetParent();
  const int32_t parentWidth = parent ? parent->GetLocalBounds().right : 0;
  // In a parent 100 wide, a width of 42 centred on 90 would span 69 to 111, so left becomes 58.
  if (parentWidth > 0 && left + width > parentWidth) {
    left = parentWidth - width;
  } else if (left < 0) {
    left = 0;
  }
  field->MoveResize(ZqRect(left, bounds.top, left + width, bounds.bottom), false);
}

bool K47IsPlainTextWidget(const ZqWidget* widget) {
  return dynamic_cast<const ZqTextWidget*>(widget) && !dynamic_cast<const ZqTextEditWidget*>(widget);
}

void K47ShowValueAsText(ZqWidget* field) {
  // Also ends the call for a null field, as the cast inside then fails, and makes the static_cast
  // below valid.
  if (!K47IsPlainTextWidget(field)) return;
  auto* text = static_cast<ZqTextWidget*>(field);
  char value[kZqValueTextSize];
  field->FormatValue(value, true);
  const char* shown = text->GetText();
  if (shown && std::strcmp(shown, value) == 0) return;
  text->SetText(value, true);
}
