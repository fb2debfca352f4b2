/*
 * Lays a triangle over a push button that has no image. Draw lets the base class paint first and
 * then asks GetArrowSize and GetArrowColor, so the triangle follows the bounds and the state at
 * the time of drawing. Its colour at rest comes from the label.
 */
#include "gui/widgets/zq_scroll_button.h"

#include <algorithm>

#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"

ZqScrollButton::ZqScrollButton(int32_t id, const ZqRect& rect, int32_t direction)
    : ZqPushButtonWidget(id, rect), direction_(direction) {
  SetFlags(kZqFlagFocusable, false, false);
}

ZqScrollButton::ZqScrollButton(int32_t id, const ZqRect& rect, ZqColor fillColor, ZqColor arrowColor,
                               int32_t direction)
    : ZqPushButtonWidget(id, rect, fillColor, "", ZqFont(), 12, arrowColor), direction_(direction) {
  SetFlags(kZqFlagFocusable, false, false);
}

ZqScrollButton::~ZqScrollButton() = default;

ZqWidget* ZqScrollButton::Clone(bool deep) const {
  auto* copy = new ZqScrollButton(0, ZqRect(0, 0, 1, 1), direction_);
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqScrollButton::CopyFrom(const ZqWidget* source, bool deep) {
  ZqPushButtonWidget::CopyFrom(source, deep);
  const auto* button = dynamic_cast<const ZqScrollButton*>(source);
  // A source that is a plain push button leaves the size and direction as they were.
  if (!button) return;
  glyphSize_ = button->glyphSize_;
  direction_ = button->direction_;
}

ZqWidgetType ZqScrollButton::GetType() const { return kZqTypeScrollButton; }

void ZqScrollButton::SetGlyphSize(int32_t size, bool redraw) {
  glyphSize_ = size;
  if (redraw) Invalidate();
}

void ZqScrollButton::SetDirection(int32_t direction, bool redraw) {
  direction_ = direction;
  if (redraw) Invalidate();
}

int32_t ZqScrollButton::GetArrowSize() const {
  if (glyphSize_ >= 0) return glyphSize_;
  const int32_t width = GetBounds().Width();
  const int32_t height = GetBounds().Height();
  const bool upDown = direction_ != kZqArrowLeft && direction_ != kZqArrowRight;
  // An up arrow on a button 18 by 18 gets min(6, 9) + 1 = 7; on one 6 by 6 it gets 3, raised to 4
  // below.
  const int32_t size = upDown ? std::min(width / 3, height / 2) + 1 : std::min(height / 3, width / 2) + 1;
  return std::max(4, size);
}

ZqColor ZqScrollButton::GetArrowColor() const {
  const int32_t state = GetStateIndex();
  // A style colour with alpha 0 counts as not set; the focused state has no case here and takes
  // the label's colour.
  if (state == 1 && activeState_.textColor.a != 0) return activeState_.textColor;
  if (state == 3 && hiliteState_.textColor.a != 0) return hiliteState_.textColor;
  return label_.GetColor();
}

void ZqScrollButton::Draw(ZqDrawContext& context, const ZqRect& clip) {
  ZqPushButtonWidget::Draw(context, clip);
  if (image_) return;
  // Relative to the button's own top left corner.
  const ZqPoint centre(GetBounds().Width() / 2, GetBounds().Height() / 2);
  ZqDrawArrow(context, centre, direction_, GetArrowSize(), GetArrowColor());
}
