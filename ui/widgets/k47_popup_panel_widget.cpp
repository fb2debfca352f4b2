#include "ui/widgets/k47_popup_panel_widget.h"

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/widgets/zq_text_widget.h"
#include "ui/widgets/k47_product_colors.h"

namespace {

int32_t MarginIndex(int32_t side) {
  switch (side) {
    case K47PopupPanelWidget::kTop:
      return ZqLayout::kTopMargin;
    case K47PopupPanelWidget::kLeft:
      return ZqLayout::kLeftMargin;
    case K47PopupPanelWidget::kRight:
      return ZqLayout::kRightMargin;
    default:
      return ZqLayout::kBottomMargin;
  }
}

}  // namespace

K47PopupPanelWidget::K47PopupPanelWidget(int32_t id) : ZqPanelWidget(id, ZqRect(), ZqColor(0, 0, 0, 0)) {
  disabledColor = kK47DisabledVeil;
}

void K47PopupPanelWidget::ComputeFrameRect() {
  const ZqRect size = GetSizeRect();
  const int32_t w = size.Width();
  const int32_t h = size.Height();
  frame_ = ZqRect(0, 0, w, h);
  switch (arrowSide_) {
    case kTop:
      frame_.top = arrowSize_;
      break;
    case kLeft:
      frame_ = ZqRect(arrowSize_, 0, w - 1, h - 1);
      return;
    case kRight:
      frame_.right = w - arrowSize_;
      break;
    default:
      frame_.bottom = h - arrowSize_;
      break;
  }
  frame_.right -= 1;
  frame_.bottom -= 1;
}

void K47PopupPanelWidget::SetBounds(const ZqRect& rect, bool redraw) {
  ZqPanelWidget::SetBounds(rect, redraw);
  ComputeFrameRect();
}

void K47PopupPanelWidget::AdjustMargin(ZqWidget* child, bool shrink) {
  if (!child) return;
  const int32_t index = MarginIndex(arrowSide_);
  const int32_t margin = child->GetLayoutValue(index);
  if (margin < 1) return;
  child->SetLayoutValue(index, shrink ? margin - arrowSize_ : margin + arrowSize_, false);
}

void K47PopupPanelWidget::SetArrow(int32_t position) {
  // Setting a margin lays the child out at once: measured before any.
  const ZqPoint before = content_ ? content_->GetBounds().Size() : ZqPoint{};
  AdjustMargin(topBar_, true);
  AdjustMargin(content_, true);
  arrowSide_ = kTop;
  arrowPosition_ = position;
  arrowSize_ = kArrowSize;
  if (topBar_ && topBar_->GetLayoutValue(ZqLayout::kTopMargin) >= 1) AdjustMargin(topBar_, false);
  AdjustMargin(content_, false);
  LayoutChildren(false);
  ComputeFrameRect();
  if (content_) {
    const ZqPoint after = content_->GetBounds().Size();
    const int32_t dw = before.x - after.x;
    const int32_t dh = before.y - after.y;
    if (dw != 0 || dh != 0) {
      // The panel grows by what the content lost; its top-left stays.
      ZqRect bounds = GetBounds();
      bounds.right += dw;
      bounds.bottom += dh;
      SetBounds(bounds, false);
    }
  }
  Invalidate();
}

void K47PopupPanelWidget::SetContent(ZqWidget* widget) {
  if (!widget || widget == content_) return;
  if (!content_) {
    AddChild(widget, true);
    content_ = widget;
    ComputeFrameRect();
    return;
  }
  ZqWidget* old = content_;
  const ZqPoint oldSize = old->GetBounds().Size();
  const ZqPoint newSize = widget->GetBounds().Size();
  if (!SwapChild(old, widget)) return;
  // Where the old content sat, with its margins.
  widget->CopyLayoutFrom(old);
  const ZqRect at = old->GetBounds();
  widget->SetBounds(ZqRect(at.left, at.top, at.left + newSize.x, at.top + newSize.y), false);
  delete old;
  content_ = widget;
  ZqRect bounds = GetBounds();
  bounds.right += newSize.x - oldSize.x;
  bounds.bottom += newSize.y - oldSize.y;
  SetBounds(bounds, true);
}

void K47PopupPanelWidget::SetTitle(const char* text, uint32_t) {
  if (title_) title_->SetText(text, true);
}

void K47PopupPanelWidget::FindParts() {
  topBar_ = dynamic_cast<ZqPanelWidget*>(FindWidgetById(static_cast<int32_t>(ZqFourCC("topb"))));
  title_ = dynamic_cast<ZqTextWidget*>(FindWidgetById(static_cast<int32_t>(ZqFourCC("titl"))));
  content_ = FindWidgetById(static_cast<int32_t>(ZqFourCC("cont")));
}

void K47PopupPanelWidget::OnWindowEvent(uint32_t code) {
  if (code == kZqWindowEventSkinBuilt) FindParts();
  ZqPanelWidget::OnWindowEvent(code);
}

bool K47PopupPanelWidget::ArrowFits(const ZqRect& inner, int32_t radius) const {
  if (arrowSize_ <= 0 || arrowPosition_ < 1) return false;
  const int32_t p = arrowPosition_;
  if (arrowSide_ == kTop || arrowSide_ == kBottom) return p >= inner.left + radius && p <= inner.right - radius;
  return p >= inner.top && p <= inner.bottom;
}

void K47PopupPanelWidget::Draw(ZqDrawContext& context, const ZqRect&) {
  const int32_t border = GetBorderWidth();
  const int32_t h = border / 2;
  const int32_t r = GetCornerRadius();
  ZqRect inner = frame_;
  inner.Inset(h, h);
  const int32_t x0 = inner.left, y0 = inner.top, x1 = inner.right, y1 = inner.bottom;
  const bool arrow = ArrowFits(inner, r);
  const int32_t p = arrowPosition_;
  const int32_t s = arrowSize_;
  const int32_t d = 2 * r;

  context.BeginPath(ZqPoint{x0, y0 + r});
  if (r > 0) context.ArcTo(ZqRect(x0, y0, x0 + d, y0 + d), 180.0f, 90.0f);
  if (arrow && arrowSide_ == kTop) {
    context.LineTo(ZqPoint{p - s, y0});
    context.LineTo(ZqPoint{p, y0 - s});
    context.LineTo(ZqPoint{p + s, y0});
  }
  context.LineTo(ZqPoint{x1 - r, y0});
  if (r > 0) context.ArcTo(ZqRect(x1 - d, y0, x1, y0 + d), 270.0f, 90.0f);
  if (arrow && arrowSide_ == kRight) {
    context.LineTo(ZqPoint{x1, p - s});
    context.LineTo(ZqPoint{x1 + s, p});
    context.LineTo(ZqPoint{x1, p + s});
  }
  context.LineTo(ZqPoint{x1, y1 - r});
  if (r > 0) context.ArcTo(ZqRect(x1 - d, y1 - d, x1, y1), 0.0f, 90.0f);
  if (arrow && arrowSide_ == kBottom) {
    context.LineTo(ZqPoint{p + s, y1});
    context.LineTo(ZqPoint{p, y1 + s});
    context.LineTo(ZqPoint{p - s, y1});
  }
  context.LineTo(ZqPoint{x0 + r, y1});
  if (r > 0) context.ArcTo(ZqRect(x0, y1 - d, x0 + d, y1), 90.0f, 90.0f);
  if (arrow && arrowSide_ == kLeft) {
    context.LineTo(ZqPoint{x0, p + s});
    context.LineTo(ZqPoint{x0 - s, p});
    context.LineTo(ZqPoint{x0, p - s});
  }
  context.LineTo(ZqPoint{x0, y0 + r});
  const ZqFill& fill = GetFill();
  context.FillPath(fill.kind == kZqFillSolid ? fill.colors[0] : ZqColor(0, 0, 0, 0));
  if (border > 0) context.StrokePath(GetBorderColor(), static_cast<float>(border), true);
}
