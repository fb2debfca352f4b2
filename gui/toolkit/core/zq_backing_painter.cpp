// The default painter: the widget tree's own search for the covering widget
// and its drawing of a widget with what shows through and over it.
#include "gui/toolkit/core/zq_backing_painter.h"

#include "gui/toolkit/core/zq_widget.h"

ZqWidget* ZqBackingPainter::FindCoveringWidget(ZqWidget* widget, const ZqRect& rect) {
  return widget ? widget->FindCoveringWidget(rect) : nullptr;
}

void ZqBackingPainter::RenderImmediate(ZqWidget* widget, ZqDrawContext* context, const ZqRect* rect,
                                       bool respectViewports) {
  if (widget) widget->RenderImmediate(context, rect, respectViewports);
}

ZqBackingPainter& ZqBackingPainter::Default() {
  static ZqBackingPainter painter;
  return painter;
}
