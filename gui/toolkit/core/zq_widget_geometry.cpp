// Bounds, moves and the viewport; positions between a widget, its
// ancestors and the root.
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"

void ZqWidget::SetBounds(const ZqRect& rect, bool redraw) {
  if (data_->scrollContainer) {
    data_->scrollContainer->SetBounds(rect, redraw);
    return;
  }
  data_->bounds.Set(rect.left, rect.top, rect.right, rect.bottom);
  if (redraw) Invalidate();
}

const ZqRect& ZqWidget::GetBounds() const { return data_->bounds; }

ZqRect ZqWidget::GetSizeRect() const { return ZqRect(0, 0, data_->bounds.Width(), data_->bounds.Height()); }

ZqRect ZqWidget::GetViewportRect() const { return data_->viewport.IsEmpty() ? GetSizeRect() : data_->viewport; }

ZqRect ZqWidget::GetContentRect() const {
  if (data_->scrollContainer) return data_->scrollContainer->GetContentRect();
  ZqRect content = GetSizeRect();
  if (HasBorder()) content.Set(borderWidth_, borderWidth_, content.right - borderWidth_, content.bottom - borderWidth_);
  return content;
}

void ZqWidget::LayoutChildren(bool) {}

void ZqWidget::ApplyLayout(bool) {}
