/*
 * Finds the widget that covers a rectangle, and draws a widget together with what lies behind and
 * above it. A render paints back to front: DrawBehind takes the ancestors and earlier siblings,
 * then DrawSubtree takes the widget, its children and its later siblings. Rectangles are kept in
 * the coordinates of the widget being handled and the context's origin moves with them, so each
 * Translate is undone by its opposite before control returns.
 */
#include "gui/toolkit/testing/test_backing_painter.h"

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/draw/zq_draw_context.h"

namespace {

ZqPoint Negated(ZqPoint p) { return ZqPoint(-p.x, -p.y); }

ZqRect Moved(ZqRect rect, ZqPoint delta) {
  rect.Offset(delta);
  return rect;
}

}  // namespace

ZqWidget* ZqTestBackingPainter::FindCoveringWidget(ZqWidget* widget, const ZqRect& rect) {
  ++coveringQueries;
  return FindCovering(widget, rect);
}

ZqWidget* ZqTestBackingPainter::FindCovering(ZqWidget* widget, const ZqRect& rect) {
  if (!widget) return nullptr;
  const ZqRect local = widget->GetSizeRect();
  // Tested before the empty check, so a widget of empty size still matches its own rectangle. An
  // exact match ends the search even if a child has the same size.
  if (rect == local) return widget;
  if (rect.IsEmpty() || rect.Intersect(local) != rect) return nullptr;
  // Backwards, because later children lie on top. The rectangle moves into the child's
  // coordinates: 15,15 to 20,20 with a child at 10,10 becomes 5,5 to 10,10.
  for (int32_t i = widget->GetChildCount() - 1; i >= 0; --i) {
    ZqWidget* child = widget->GetChildAt(i);
    if (!child || !child->IsVisibleInTree(true) || child->GetBackingLayer()) continue;
    if (ZqWidget* found = FindCovering(child, Moved(rect, Negated(child->GetBounds().TopLeft())))) return found;
  }
  return widget;
}

void ZqTestBackingPainter::RenderImmediate(ZqWidget* widget, ZqDrawContext* context, const ZqRect* rect,
                                           bool respectViewports) {
  if (!widget) return;
  const ZqRect local = widget->GetSizeRect();
  const ZqRect wanted = rect ? *rect : local;
  // Recorded before the context check, so a render without a context still shows up, with the
  // rectangle as asked for and not yet clipped.
  renders.push_back({widget, wanted, respectViewports});
  if (!context) return;  // no window port to draw into here

  // The context stands at the nearest widget with a layer.
  ZqPoint offset;
  // Adds up positions as far as the nearest widget with a layer or the root, whose own position is
  // left out. A widget at 5,5 in a panel at 10,20 in the root gives 15,25.
  for (const ZqWidget* w = widget; w && !w->GetBackingLayer() && w->GetDirectParent(); w = w->GetDirectParent()) {
    offset = offset + w->GetBounds().TopLeft();
  }
  context->Translate(offset);
  const ZqRect clip = wanted.Intersect(local);
  context->PushClipRect(clip);
  ZqWidget* parent = widget->GetDirectParent();
  // What lies behind is needed where the widget lets it show or is itself invisible. A widget with
  // its own layer skips this step.
  if ((!widget->IsOpaque() || !widget->IsVisibleInTree(true)) && parent && parent->IsVisibleInTree(true) &&
      !widget->GetBackingLayer()) {
    const ZqPoint at = widget->GetBounds().TopLeft();
    context->Translate(Negated(at));
    DrawBehind(parent, *context, Moved(clip, at), widget);
    context->Translate(at);
  }
  DrawSubtree(widget, *context, clip, true);
  context->PopState();
  context->Translate(Negated(offset));
}

void ZqTestBackingPainter::DrawSubtree(ZqWidget* widget, ZqDrawContext& context, const ZqRect& clip,
                                       bool laterSiblings) {
  // A widget with a layer of its own draws into that layer only.
  ZqBackingLayer* layer = widget->GetBackingLayer();
  const bool drawsHere = !layer || layer->OwnsDrawContext(&context);
  const ZqRect area = clip.Intersect(widget->GetSizeRect());
  if (drawsHere && widget->IsVisibleInTree(true) && !area.IsEmpty()) {
    context.PushClipRect(area);
    widget->Draw(context, area);
    const int32_t count = widget->GetChildCount();
    for (int32_t i = 0; i < count; ++i) {
      ZqWidget* child = widget->GetChildAt(i);
      if (!child || !child->IsVisibleInTree(true)) continue;
      const ZqRect inside = area.Intersect(child->GetBounds());
      if (inside.IsEmpty()) continue;
      const ZqPoint at = child->GetBounds().TopLeft();
      context.Translate(at);
      DrawSubtree(child, context, Moved(inside, Negated(at)), false);
      context.Translate(Negated(at));
    }
    widget->DrawOverlay(context);
    context.PopState();
  }
  ZqWidget* parent = widget->GetDirectParent();
  if (!laterSiblings || !parent) return;
  // Later siblings lie above the widget: they stay on top.
  const ZqPoint at = widget->GetBounds().TopLeft();
  const ZqRect inParent = Moved(clip, at);
  const int32_t count = parent->GetChildCount();
  // An index of -1 would start the loop at 0, where i > 0 fails at once, so no sibling is drawn.
  for (int32_t i = parent->IndexOfDirectChild(widget) + 1; i > 0 && i < count; ++i) {
    ZqWidget* sibling = parent->GetChildAt(i);
    if (!sibling || !sibling->IsVisibleInTree(true)) continue;
    const ZqRect inside = inParent.Intersect(sibling->GetBounds());
    if (inside.IsEmpty()) continue;
    // The context stands at the widget, not at the parent: from 10,10 to a sibling at 30,10 the
    // step is 20,0.
    const ZqPoint delta = sibling->GetBounds().TopLeft() - at;
    context.Translate(delta);
    DrawSubtree(sibling, context, Moved(inside, Negated(sibling->GetBounds().TopLeft())), false);
    context.Translate(Negated(delta));
  }
}

void ZqTestBackingPainter::DrawBehind(ZqWidget* parent, ZqDrawContext& context, const ZqRect& rect,
                                      const ZqWidget* stop) {
  ZqWidget* grandparent = parent->GetDirectParent();
  // Climbs before painting, so the farthest ancestor comes first. The climb ends at an opaque
  // parent, a root or a parent with a layer.
  if (!parent->IsOpaque() && grandparent && !parent->GetBackingLayer()) {
    const ZqPoint at = parent->GetBounds().TopLeft();
    context.Translate(Negated(at));
    DrawBehind(grandparent, context, Moved(rect, at), parent);
    context.Translate(at);
  }
  parent->Draw(context, rect);
  const int32_t count = parent->GetChildCount();
  for (int32_t i = 0; i < count; ++i) {
    ZqWidget* child = parent->GetChildAt(i);
    // Only children below the stop child belong behind it.
    if (!child || child == stop) break;
    if (!child->IsVisibleInTree(true)) continue;
    const ZqRect inside = rect.Intersect(child->GetBounds());
    if (inside.IsEmpty()) continue;
    const ZqPoint at = child->GetBounds().TopLeft();
    context.Translate(at);
    DrawSubtree(child, context, Moved(inside, Negated(at)), false);
    context.Translate(Negated(at));
  }
}
