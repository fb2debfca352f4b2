// The default painter. Until the widget tree draws whole subtrees itself,
// it starts every repaint at the layer's widget and draws that widget alone.
#include "gui/toolkit/core/zq_backing_painter.h"

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/draw/zq_draw_context.h"

ZqWidget* ZqBackingPainter::FindCoveringWidget(ZqWidget* widget, const ZqRect& rect) {
  if (!widget) return nullptr;
  const ZqRect local = widget->GetSizeRect();
  return rect.Intersect(local) == rect && !rect.IsEmpty() ? widget : nullptr;
}

void ZqBackingPainter::RenderImmediate(ZqWidget* widget, ZqDrawContext* context, const ZqRect* rect, bool) {
  if (!widget || !context) return;
  // The context stands at the nearest widget with a layer.
  ZqPoint offset;
  for (const ZqWidget* w = widget; w && !w->GetBackingLayer(); w = w->GetDirectParent()) {
    if (!w->GetDirectParent()) break;
    offset = offset + w->GetBounds().TopLeft();
  }
  const ZqRect local = widget->GetSizeRect();
  const ZqRect clip = rect ? rect->Intersect(local) : local;
  context->Translate(offset);
  context->PushClipRect(clip);
  widget->Draw(*context, clip);
  context->PopState();
  context->Translate(ZqPoint(-offset.x, -offset.y));
}

ZqBackingPainter& ZqBackingPainter::Default() {
  static ZqBackingPainter painter;
  return painter;
}
