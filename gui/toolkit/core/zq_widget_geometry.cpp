// Bounds, moves and the viewport; positions between a widget, its
// ancestors and the root.
#include <algorithm>
#include <cmath>

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_int32_clamp.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

float ClampAlignment(float a) { return std::isnan(a) ? 0.0f : std::clamp(a, -1.0f, 1.0f); }

ZqRect Normalised(const ZqRect& rect) {
  ZqRect r;
  r.Set(rect.left, rect.top, rect.right, rect.bottom);
  return r;
}

}  // namespace

void ZqWidget::SetBounds(const ZqRect& rect, bool redraw) {
  if (data_->scrollContainer) {
    data_->scrollContainer->SetBounds(rect, redraw);
    return;
  }
  MoveResize(rect, redraw);
}

void ZqWidget::MoveResize(const ZqRect& rect, bool redraw) {
  if (rect == data_->bounds) {
    LayoutChildren(redraw);
    return;
  }
  const ZqRect r = Normalised(rect);
  const ZqRect old = data_->bounds;
  if (r.Intersect(old) == old) {
    // Growing in place: what was shown stays, the new area is drawn.
    data_->bounds = r;
    UpdateLayerGeometry();
    LayoutChildren(redraw);
    return;
  }
  ReplaceBounds(r, redraw, true);
  if (redraw) Invalidate();
}

void ZqWidget::ReplaceBounds(const ZqRect& rect, bool redraw, bool layout) {
  const bool wasVisible = GetOuterWidget()->data_->visible != 0;
  const bool hadFocus = HasFocus();
  SetVisible(false, redraw);  // repaints the area the widget leaves
  data_->bounds = rect;
  if (layout) {
    UpdateLayerGeometry();
    LayoutChildren(false);
  }
  if (hadFocus && HasFlags(kZqFlagFocusable) && !HasFocus()) SetFocus(true, false);
  if (!wasVisible) return;
  if (data_->scrollContainer) {
    data_->scrollContainer->SetVisible(true, false);
  } else {
    data_->visible = 1;
  }
  SyncLayerVisibility();
}

void ZqWidget::MoveTo(ZqPoint point, bool redraw) {
  const bool wasVisible = GetOuterWidget()->data_->visible != 0;
  const bool hadFocus = HasFocus();
  SetVisible(false, redraw);
  const ZqRect& b = data_->bounds;
  data_->bounds = ZqRect(point.x, point.y, ZqClampToInt32(int64_t{point.x} + b.Width()),
                         ZqClampToInt32(int64_t{point.y} + b.Height()));
  if (!wasVisible) return;
  SetFocus(hadFocus, false);
  if (data_->scrollContainer) {
    data_->scrollContainer->SetVisible(true, redraw);
    return;
  }
  data_->visible = 1;
  if (redraw) {
    Invalidate();
    forceRedraw_ = 0;
  }
  SyncLayerVisibility();
}

void ZqWidget::MoveOuterTo(ZqPoint point, bool redraw) { GetOuterWidget()->MoveTo(point, redraw); }

void ZqWidget::SetBoundsWithAlignment(const ZqRect& rect, float alignX, float alignY) {
  ZqWidget* w = GetOuterWidget();
  if (rect == w->data_->bounds && alignX == w->alignX_ && alignY == w->alignY_) return;
  w->alignX_ = ClampAlignment(alignX);
  w->alignY_ = ClampAlignment(alignY);
  const ZqRect r = Normalised(rect);
  const ZqRect old = w->data_->bounds;
  if (r.Intersect(old) == old) {
    w->data_->bounds = r;
  } else {
    // Every animation step: the children keep their places inside.
    w->ReplaceBounds(r, true, false);
  }
  w->Invalidate();
}

void ZqWidget::SetViewportRect(const ZqRect& rect) {
  ZqRect r(std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, data_->bounds.Width()),
           std::min(rect.bottom, data_->bounds.Height()));
  if (r.IsEmpty()) r = ZqRect();
  data_->viewport = r;
  if (ZqBackingLayer* layer = data_->backingLayer) {
    layer->SetRect(r.IsEmpty() ? GetSizeRect() : r, layer->GetOffsetX(), layer->GetOffsetY());
  }
}

void ZqWidget::UpdateLayerGeometry() {
  ZqBackingLayer* layer = data_->backingLayer;
  if (!layer) return;
  const ZqRect area = GetViewportRect();
  layer->SetRect(area, layer->GetOffsetX(), layer->GetOffsetY());
  if (layer->GetKind() == kZqLayerWidget) {
    // A widget layer keeps its own window place: the visible area there.
    ZqRect inWindow = area;
    inWindow.Offset(GetOriginInRoot());
    layer->SetWindowRect(inWindow);
    layer->SetOrigin(inWindow.TopLeft(), layer->GetOffsetX(), layer->GetOffsetY());
  }
  layer->Invalidate(nullptr);
}

ZqRect ZqWidget::GetViewportRect() const { return data_->viewport.IsEmpty() ? GetSizeRect() : data_->viewport; }

void ZqWidget::SizeToChildren() {
  if (data_->scrollContainer) return;
  // Always holds 0,0: children at positive places leave the widget at its
  // parent's origin, reaching to the last of them.
  ZqRect united;
  for (const ZqWidget* entry : *data_->children) {
    if (!entry) continue;
    const ZqRect& b = entry->data_->bounds;
    united = ZqRect(std::min(united.left, b.left), std::min(united.top, b.top), std::max(united.right, b.right),
                    std::max(united.bottom, b.bottom));
  }
  SetBounds(united, false);
}

const ZqRect& ZqWidget::GetBounds() const { return data_->bounds; }

const ZqRect& ZqWidget::GetOuterBoundsInParent() const { return GetOuterWidget()->data_->bounds; }

ZqPoint ZqWidget::GetPosition() const { return data_->bounds.TopLeft(); }

ZqPoint ZqWidget::GetOuterPosition() const { return GetOuterWidget()->data_->bounds.TopLeft(); }

ZqRect ZqWidget::GetLocalBounds() const { return GetOuterWidget()->GetSizeRect(); }

ZqRect ZqWidget::GetSizeRect() const { return ZqRect(0, 0, data_->bounds.Width(), data_->bounds.Height()); }

ZqRect ZqWidget::GetContentRect() const {
  if (data_->scrollContainer) return data_->scrollContainer->GetContentRect();
  ZqRect content = GetSizeRect();
  // Set normalises: a widget narrower than two borders gets left and right
  // swapped rather than a reversed rectangle.
  if (HasBorder()) content.Set(borderWidth_, borderWidth_, content.right - borderWidth_, content.bottom - borderWidth_);
  return content;
}

ZqPoint ZqWidget::GetOriginInRoot() const { return GetOffsetInAncestor(nullptr); }

ZqRect ZqWidget::GetRectInRoot() const {
  ZqRect r = data_->bounds;
  if (data_->parent) r.Offset(data_->parent->GetOriginInRoot());
  return r;
}

ZqPoint ZqWidget::GetOuterOriginInRoot() const { return GetOuterWidget()->GetOriginInRoot(); }

ZqRect ZqWidget::GetOuterBounds() const { return GetOuterWidget()->GetRectInRoot(); }

ZqRect ZqWidget::GetRectInAncestor(const ZqWidget* ancestor) const {
  ZqRect r = GetSizeRect();
  r.Offset(GetOffsetInAncestor(ancestor));
  return r;
}

ZqPoint ZqWidget::GetOffsetInAncestor(const ZqWidget* ancestor) const {
  ZqPoint offset;
  for (const ZqWidget* w = this; w && w != ancestor; w = w->data_->parent) offset = offset + w->data_->bounds.TopLeft();
  return offset;
}

ZqRect ZqWidget::GetRectRelativeTo(const ZqWidget* other) const {
  ZqRect r = GetOuterBounds();
  if (other) {
    const ZqPoint origin = other->GetOuterOriginInRoot();
    r.Offset(-origin.x, -origin.y);
  }
  return r;
}

ZqPoint ZqWidget::GetOffsetRelativeTo(const ZqWidget* other) const { return GetRectRelativeTo(other).TopLeft(); }
