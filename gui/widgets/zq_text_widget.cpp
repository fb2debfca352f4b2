/*
 * Draws one text item over the widget's background and, when the widget scrolls, keeps the content
 * as tall as the wrapped text. Setters that can move line breaks change the item with its own
 * redraw off and then call UpdateTextLayout, which measures the text off screen and sets the
 * content size. A resize of the content arrives in OnContentResized and lays out again, with
 * inLayout_ stopping the recursion.
 */
#include "gui/widgets/zq_text_widget.h"

#include <algorithm>
#include <memory>

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"

namespace {

// The text rectangle made this tall, so that nothing limits the lines.
constexpr int32_t kMeasureHeight = 9999;

}  // namespace

// Rounds to the nearest pixel: 14.4 gives 14, 14.5 gives 15, and 0 still gives 1.
int32_t ZqTextLineStep(float lineSpacing) { return std::max(1, static_cast<int32_t>(lineSpacing + 0.5f)); }

// A spacing of 15.2, 3 lines and an offset of 4 give 15 * 3 + 2 * 4 + 5 = 58.
int32_t ZqTextContentHeight(float lineSpacing, int32_t lines, int32_t yOffset) {
  return ZqTextLineStep(lineSpacing) * lines + 2 * yOffset + 5;
}

ZqTextWidget::ZqTextWidget(int32_t id, const ZqRect& rect, const ZqFont& font, int32_t textSize, ZqColor textColor,
                           ZqColor fillColor)
    : ZqWidget(id, rect, fillColor, nullptr), text_(this, "", font, textSize, textColor, 0) {}

ZqTextWidget::~ZqTextWidget() { text_.FreeText(); }

ZqWidget* ZqTextWidget::Clone(bool deep) const {
  auto* copy = new ZqTextWidget(0, ZqRect(), ZqFont(), 0, ZqColor(), ZqColor());
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqTextWidget::CopyFrom(const ZqWidget* source, bool deep) {
  ZqWidget::CopyFrom(source, deep);
  // A source of another type still hands over its base widget part; the text then stays as it was.
  if (const auto* text = dynamic_cast<const ZqTextWidget*>(source)) text_.CopyFrom(text->text_, this);
}

ZqWidgetType ZqTextWidget::GetType() const { return kZqTypeText; }

bool ZqTextWidget::HasBorder() const { return !image_ && ZqWidget::HasBorder(); }

ZqRect ZqTextWidget::GetContentRect() const {
  ZqRect content = ZqWidget::GetContentRect();
  if (HasFlags(kZqFlagFocusable) && foregroundColor_.a != 0) content.Inset(1, 1);
  content.Set(content.left, content.top, content.right, content.bottom);
  return content;
}

bool ZqTextWidget::CanScroll(ZqPoint, uint32_t) const { return true; }

void ZqTextWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  DrawBackground(context, HasBorder(), clip);
  const ZqPoint offsets = text_.GetOffsets();
  // The container scrolls by the offsets already.
  if (IsScrollable()) text_.SetOffsets(0, 0);
  // GetTextRect reads the offsets just cleared, so a scrolled text is drawn into the whole size
  // rectangle; these lines must keep their order.
  text_.Draw(context, GetTextRect(), IsEffectivelyEnabled());
  // Layout and GetTextRect need the real offsets again after the draw.
  text_.SetOffsets(offsets.x, offsets.y);
}

void ZqTextWidget::OnContentResized(ZqPoint) {
  if (inLayout_) return;
  inLayout_ = 1;
  UpdateTextLayout(true);
  inLayout_ = 0;
}

void ZqTextWidget::SetText(const char* text, bool redraw) {
  text_.SetText(text, false);
  UpdateTextLayout(redraw);
}

const char* ZqTextWidget::GetText() const {
  const char* text = text_.GetText();
  return text ? text : "";
}

ZqRect ZqTextWidget::GetTextRect() const {
  if (!IsScrollable()) return GetContentRect();
  const ZqRect size = GetSizeRect();
  ZqRect rect;
  rect.Set(text_.GetXOffset(), text_.GetYOffset(), size.right - text_.GetXOffset(),
           size.bottom - text_.GetYOffset());
  return rect;
}

void ZqTextWidget::SetFont(const ZqFont& font) {
  text_.SetFont(font, false);
  UpdateTextLayout(true);
}

void ZqTextWidget::SetTextSize(int32_t size) {
  text_.SetTextSize(size, false);
  UpdateTextLayout(true);
}

void ZqTextWidget::SetAlignment(uint8_t alignment) {
  text_.SetAlignment(alignment, false);
  UpdateTextLayout(true);
}

void ZqTextWidget::SetTextOffsets(int32_t x, int32_t y) {
  text_.SetOffsets(x, y);
  Invalidate();
  UpdateTextLayout(false);
}

// A colour moves no line breaks, so no layout follows.
void ZqTextWidget::SetTextColor(ZqColor color, bool redraw) { text_.SetColor(color, redraw); }

void ZqTextWidget::SetOverflowMode(int32_t mode, uint8_t ellipsis) { text_.SetOverflowMode(mode, ellipsis); }

void ZqTextWidget::SetMaxLength(int32_t count) { text_.SetMaxLength(count); }

int32_t ZqTextWidget::GetMaxLength() const { return text_.GetMaxLength(); }

ZqPoint ZqTextWidget::GetTextOrigin() const { return text_.GetTextOrigin(GetTextRect()); }

void ZqTextWidget::UpdateTextLayout(bool redraw) {
  if (!IsScrollable()) {
    if (redraw) Invalidate();
    return;
  }
  // The one-pixel context only lends its font metrics; nothing is drawn on it. Without it the
  // content size and line step stay as they were.
  std::unique_ptr<ZqMemoryDrawContextCairo> context = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
  if (!context) return;
  context->SetFont(text_.GetFont(), text_.GetTextSize());
  const float spacing = context->GetLineSpacing();
  ZqRect measured = GetTextRect();
  measured.bottom = measured.top + kMeasureHeight;
  const int32_t lines = text_.CountLines(*context, measured);
  // The width stays the widget's own, so only the height follows the text.
  ZqPoint size(GetBounds().Width(), ZqTextContentHeight(spacing, lines, text_.GetYOffset()));
  SetSnapOrigin(text_.GetXOffset(), text_.GetYOffset());
  SetVLineStep(ZqTextLineStep(spacing), false);
  SetContentSize(size, redraw);
}
