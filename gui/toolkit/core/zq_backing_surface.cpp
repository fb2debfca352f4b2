#include "gui/toolkit/core/zq_backing_surface.h"

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_backing_painter.h"
#include "gui/toolkit/core/zq_invalidate_list.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/draw/zq_draw_context.h"

namespace {

// The position of widget in top's coordinates: its own top-left plus those
// of its ancestors below top (parent links, not looked through).
ZqPoint OffsetBelow(const ZqWidget* widget, const ZqWidget* top) {
  ZqPoint offset;
  for (const ZqWidget* w = widget; w && w != top; w = w->GetDirectParent()) offset = offset + w->GetBounds().TopLeft();
  return offset;
}

// widget's bounds in top's coordinates.
ZqRect RectBelow(const ZqWidget* widget, const ZqWidget* top) {
  ZqRect rect = widget->GetSizeRect();
  rect.Offset(OffsetBelow(widget, top));
  return rect;
}

}  // namespace

ZqBackingSurface::ZqBackingSurface(ZqBackingLayer* layer, ZqWidget* widget, const ZqRect* rect)
    : layer_(layer), widget_(widget) {
  if (rect) {
    rect_ = *rect;
  } else if (widget) {
    rect_ = widget->GetSizeRect();
  }
}

ZqBackingSurface::~ZqBackingSurface() = default;

void ZqBackingSurface::SetMode(int32_t mode) { mode_ = mode; }

bool ZqBackingSurface::SetRect(const ZqRect& rect) {
  if (rect == rect_) return false;
  const bool resized = rect.Size() != rect_.Size();
  rect_ = rect;
  if (resized) Resize(rect.Size());
  return true;
}

ZqPoint ZqBackingSurface::GetWindowPosition() const {
  // A kind-4 layer is placed by its origin, which stands for the layer
  // rect's top-left corner; a tile lies where it lies within that rect.
  if (layer_ && layer_->GetKind() == kZqLayerWidget) {
    return layer_->GetOrigin() + rect_.TopLeft() - layer_->GetRect().TopLeft();
  }
  const ZqPoint base = widget_ ? widget_->GetOriginInRoot() : ZqPoint();
  return base + rect_.TopLeft();
}

ZqRect ZqBackingSurface::GetWindowRect() const {
  const ZqPoint at = GetWindowPosition();
  return ZqRect(at.x, at.y, at.x + rect_.Width(), at.y + rect_.Height());
}

void ZqBackingSurface::RedrawRect(const ZqRect& rect) {
  if (!layer_ || !widget_) return;
  ZqDrawContext* context = BeginDraw();
  if (!context) return;
  const ZqPoint origin(-rect_.left, -rect_.top);
  context->SetOrigin(origin);
  ZqBackingPainter& painter = layer_->GetPainter();
  ZqWidget* top = widget_;

  ZqWidget* start = painter.FindCoveringWidget(top, rect);
  if (!start) start = top;
  const ZqPoint startOffset = OffsetBelow(start, top);
  ZqRect local = rect;
  local.Offset(-startOffset.x, -startOffset.y);
  painter.RenderImmediate(start, context, &local, false);
  context->Reset();
  context->SetOrigin(origin);

  // What lies over the start widget: the later siblings of each of its
  // ancestors below the layer's widget. Widgets are compared in the layer
  // widget's coordinates, where rect is given.
  const ZqRect startRect = RectBelow(start, top);
  for (ZqWidget* ancestor = start == top ? nullptr : start->GetDirectParent(); ancestor && ancestor != top;
       ancestor = ancestor->GetDirectParent()) {
    ZqWidget* parent = ancestor->GetDirectParent();
    if (!parent) break;
    const int32_t count = parent->GetChildCount();
    for (int32_t i = parent->IndexOfDirectChild(ancestor) + 1; i > 0 && i < count; ++i) {
      ZqWidget* sibling = parent->GetChildAt(i);
      if (!sibling || !sibling->IsVisibleInTree(true)) continue;
      const ZqRect siblingRect = RectBelow(sibling, top);
      if (!ZqRectsOverlap(siblingRect, startRect) || !ZqRectsOverlap(siblingRect, rect)) continue;
      ZqRect part = siblingRect.Intersect(rect);
      part.Offset(-siblingRect.left, -siblingRect.top);
      painter.RenderImmediate(sibling, context, &part, true);
      context->Reset();
      context->SetOrigin(origin);
    }
  }
  EndDraw();
}
