// Drawing widget trees: a subtree with its clip, viewports, animation
// offsets and the siblings above it; what lies behind a widget; a widget
// drawn at once with everything around it; the widget a repaint starts at.
#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_draw_context.h"

namespace {

ZqPoint Negated(ZqPoint p) { return ZqPoint(-p.x, -p.y); }

ZqRect Moved(ZqRect rect, ZqPoint delta) {
  rect.Offset(delta);
  return rect;
}

// An animated widget is drawn at a fraction of a pixel beside its bounds:
// its clip reaches one pixel further on the sides it moves to.
ZqRect PushAnimatedClip(ZqDrawContext& context, ZqRect clip, bool animating, float alignX, float alignY) {
  if (!animating) {
    context.PushClipRect(clip);
    return clip;
  }
  if (alignX != 0) {
    --clip.left;
    ++clip.right;
  }
  if (alignY != 0) {
    --clip.top;
    ++clip.bottom;
  }
  context.SetPixelOffset(0, 0);
  context.PushClipRect(clip);
  context.SetPixelOffset(alignX, alignY);
  return clip;
}

}  // namespace

void ZqWidget::DrawSubtree(ZqDrawContext& context, const ZqRect& clip, bool laterSiblings, bool respectViewports) {
  if (ZqBackingLayer* layer = data_->backingLayer; layer && !layer->OwnsDrawContext(&context)) {
    // The widget's pixels live in its layer, which repaints them.
    layer->Invalidate(nullptr);
    return;
  }
  if (respectViewports) {
    // Nothing shows unless the widget reaches into what every ancestor
    // shows.
    ZqRect r = GetSizeRect();
    for (const ZqWidget* w = this; w->data_->parent; w = w->data_->parent) {
      r.Offset(w->data_->bounds.TopLeft());
      if (!r.Intersects(w->data_->parent->GetViewportRect())) return;
    }
  }
  ZqRect area = clip.Intersect(respectViewports ? GetViewportRect() : GetSizeRect());
  const bool animating = data_->animating != 0;
  area = PushAnimatedClip(context, area, animating, alignX_, alignY_);

  if (IsVisibleInTree(true)) {
    Draw(context, area);
    // By index, re-reading the count: drawing must not change the tree,
    // but a widget that does so must not make this read past the end.
    for (int32_t i = 0; i < GetChildCount(); ++i) {
      ZqWidget* child = GetChildAt(i);
      if (!child || !child->IsVisibleInTree(true)) continue;
      const ZqRect inside = area.Intersect(child->data_->bounds);
      if (inside.IsEmpty()) continue;
      const ZqPoint at = child->data_->bounds.TopLeft();
      context.Translate(at);
      child->DrawSubtree(context, Moved(inside, Negated(at)), false, respectViewports);
      context.Translate(Negated(at));
    }
    DrawOverlay(context);
  }

  ZqWidget* parent = data_->parent;
  // A wrapped widget drawn by its own container without viewports is the
  // container's content: the bars above it are the container's to draw.
  if (laterSiblings && parent && !(parent == data_->scrollContainer && !respectViewports)) {
    // The siblings are not part of this widget's animation.
    if (animating) context.SetPixelOffset(0, 0);
    const ZqPoint at = data_->bounds.TopLeft();
    const ZqRect inParent = Moved(area, at);
    for (int32_t i = parent->IndexOfDirectChild(this) + 1; i > 0 && i < parent->GetChildCount(); ++i) {
      ZqWidget* sibling = parent->GetChildAt(i);
      if (!sibling || !sibling->IsVisibleInTree(true)) continue;
      const ZqRect inside = inParent.Intersect(sibling->data_->bounds);
      if (inside.IsEmpty()) continue;
      const ZqPoint siblingAt = sibling->data_->bounds.TopLeft();
      const ZqPoint delta = siblingAt - at;
      context.Translate(delta);
      sibling->DrawSubtree(context, Moved(inside, Negated(siblingAt)), false, respectViewports);
      context.Translate(Negated(delta));
    }
  }
  context.SetPixelOffset(0, 0);
  context.PopState();
}

void ZqWidget::DrawBehind(ZqDrawContext& context, const ZqRect& rect, const ZqWidget* stopChild) {
  if (!IsOpaque() && data_->parent) {
    const ZqPoint at = data_->bounds.TopLeft();
    context.Translate(Negated(at));
    // A layer of its own holds what lies behind it already.
    if (!data_->backingLayer) data_->parent->DrawBehind(context, Moved(rect, at), this);
    context.Translate(at);
  }
  Draw(context, rect);
  for (int32_t i = 0; i < GetChildCount(); ++i) {
    ZqWidget* child = GetChildAt(i);
    if (!child || child == stopChild) break;
    if (!child->IsVisibleInTree(true)) continue;
    const ZqRect inside = rect.Intersect(child->data_->bounds);
    if (inside.IsEmpty()) continue;
    const ZqPoint at = child->data_->bounds.TopLeft();
    context.Translate(at);
    child->DrawSubtree(context, Moved(inside, Negated(at)), false, true);
    context.Translate(Negated(at));
  }
}

void ZqWidget::RenderImmediate(ZqDrawContext* context, const ZqRect* rect, bool respectViewports) {
  const ZqRect base = respectViewports && !data_->viewport.IsEmpty() ? data_->viewport : GetSizeRect();
  const ZqRect wanted = rect ? *rect : base;

  const ZqWidget* layerWidget = this;
  while (layerWidget && !layerWidget->data_->backingLayer) layerWidget = layerWidget->data_->parent;

  ZqRootWidget* root = nullptr;
  if (!context) {
    root = GetRoot();
    context = root ? root->AcquireWindowDrawContext() : nullptr;
    if (!context) return;  // no window, or it paints now
  }
  if (layerWidget) {
    context->Translate(GetOffsetInAncestor(layerWidget));
  } else {
    context->SetOrigin(GetOriginInRoot());
  }

  ZqRect clip = wanted.Intersect(base);
  if (respectViewports) {
    ZqPoint offset;
    for (const ZqWidget* w = this; w->data_->parent; w = w->data_->parent) {
      offset = offset + w->data_->bounds.TopLeft();
      clip = clip.Intersect(Moved(w->data_->parent->GetViewportRect(), Negated(offset)));
    }
  }
  clip = PushAnimatedClip(*context, clip, data_->animating != 0, alignX_, alignY_);

  ZqWidget* parent = data_->parent;
  if ((!IsOpaque() || !IsVisibleInTree(true)) && parent && parent->IsVisibleInTree(true) && !data_->backingLayer) {
    const ZqPoint at = data_->bounds.TopLeft();
    context->Translate(Negated(at));
    parent->DrawBehind(*context, Moved(clip, at), this);
    context->Translate(at);
  }
  DrawSubtree(*context, clip, true, respectViewports);

  // The overlays of the ancestors lie over everything below them.
  const ZqPoint origin = context->GetOrigin();
  for (const ZqWidget* w = this; w->data_->parent; w = w->data_->parent) {
    context->Translate(Negated(w->data_->bounds.TopLeft()));
    ZqWidget* ancestor = w->data_->parent;
    if (!ancestor->IsVisibleInTree(true)) break;
    ancestor->DrawOverlay(*context);
  }
  context->SetOrigin(origin);
  context->SetPixelOffset(0, 0);
  context->PopState();

  if (root) {
    root->ReleaseWindowDrawContext(context);
    // Drawn into the window's back buffer: the window shows it once asked.
    if (ZqToolkitOptionSet(kZqOptionImmediateDrawing)) root->InvalidateWindowRect(GetRectInRoot());
  }
}

ZqWidget* ZqWidget::FindCoveringWidget(const ZqRect& rect) {
  const ZqRect local = GetSizeRect();
  if (rect == local) return this;
  if (rect.Intersect(local) != rect) return nullptr;
  for (int32_t i = GetChildCount() - 1; i >= 0; --i) {
    ZqWidget* child = GetChildAt(i);
    if (!child || child->data_->backingLayer || !child->IsVisibleInTree(true)) continue;
    if (ZqWidget* found = child->FindCoveringWidget(Moved(rect, Negated(child->data_->bounds.TopLeft())))) {
      return found;
    }
  }
  return this;
}

ZqRect ZqWidget::GetVisibleContentRect() const {
  if (data_->scrollContainer) {
    const ZqRect content = data_->scrollContainer->GetContentRect();
    return Moved(ZqRect(0, 0, content.Width(), content.Height()), GetScrollPosition());
  }
  const ZqWidget* parent = data_->parent;
  if (parent && parent->GetType() == kZqTypeScrollablePanel && GetType() != kZqTypeScrollBar) {
    return Moved(parent->GetViewportRect(), parent->GetScrollPosition());
  }
  return ZqRect();
}

void ZqWidget::RefreshBackingLayer() {
  ZqBackingLayer* layer = data_->backingLayer;
  if (!layer) return;
  if (!data_->viewport.IsEmpty()) layer->SetRect(data_->viewport, layer->GetOffsetX(), layer->GetOffsetY());
  layer->Invalidate(nullptr);
}
