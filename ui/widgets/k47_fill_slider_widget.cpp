#include "ui/widgets/k47_fill_slider_widget.h"

#include <algorithm>

#include "gui/toolkit/draw/draw_geometry.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "ui/widgets/k47_product_colors.h"

K47FillSliderWidget::K47FillSliderWidget(int32_t id, int32_t fillOrigin)
    : ZqSliderWidget(id), fillColor(kK47FillSliderColor), fillOrigin_(fillOrigin) {}

ZqRect K47FillSliderWidget::GetFillRect() const {
  const bool fromMinimum = fillOrigin_ == kFromMinimum;
  const int32_t origin = fromMinimum ? GetMinimum() : std::clamp(fillOrigin_, GetMinimum(), GetMaximum());
  const int32_t value = GetValue();
  if (value == origin) return ZqRect();
  const ZqRect thumb = GetThumbRect(value);
  const ZqRect start = GetThumbRect(origin);
  const ZqRect low = GetThumbRect(GetMinimum());
  const ZqRect high = GetThumbRect(GetMaximum());
  // The axis is the one along which the thumb travels; the minimum lies
  // left on a horizontal slider and at the bottom on a vertical one.
  const bool vertical = low.left == high.left && low.top != high.top;
  ZqRect fill = thumb;
  if (vertical) {
    const int32_t a = (thumb.top + thumb.bottom) / 2;
    const int32_t b = fromMinimum ? start.bottom : (start.top + start.bottom) / 2;
    fill.top = std::min(a, b);
    fill.bottom = std::max(a, b);
  } else {
    const int32_t a = (thumb.left + thumb.right) / 2;
    const int32_t b = fromMinimum ? start.left : (start.left + start.right) / 2;
    fill.left = std::min(a, b);
    fill.right = std::max(a, b);
  }
  return fill;
}

void K47FillSliderWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  // Background, track and thumb come from the slider; the bar then goes in
  // around the thumb, which stays on top of it.
  ZqSliderWidget::Draw(context, clip);
  const ZqRect fill = GetFillRect().Intersect(clip);
  if (fill.IsEmpty()) return;
  context.PushExcludeRect(GetThumbRect(GetValue()));
  if (fillOrigin_ == kFromMinimum) {
    context.FillRoundRect(GetFillRect(), fillColor, 2, kZqAllCorners);
  } else {
    context.FillRect(GetFillRect(), fillColor);
  }
  context.PopState();
}
