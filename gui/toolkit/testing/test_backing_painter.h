// A stand-in for the widget tree's drawing as backing surfaces use it: it
// finds the covering widget and renders a widget with what shows through
// and over it the way the tree does, over plain trees (no viewports, no
// animation, no overlays), and records every call.
#pragma once

#include <vector>

#include "gui/toolkit/core/zq_backing_painter.h"

class ZqTestBackingPainter : public ZqBackingPainter {
 public:
  struct Render {
    ZqWidget* widget;
    ZqRect rect;  // in the widget's coordinates
    bool respectViewports;
  };

  ZqWidget* FindCoveringWidget(ZqWidget* widget, const ZqRect& rect) override;
  void RenderImmediate(ZqWidget* widget, ZqDrawContext* context, const ZqRect* rect,
                       bool respectViewports) override;

  std::vector<Render> renders;
  int32_t coveringQueries = 0;

 private:
  static ZqWidget* FindCovering(ZqWidget* widget, const ZqRect& rect);
  void DrawSubtree(ZqWidget* widget, ZqDrawContext& context, const ZqRect& clip, bool laterSiblings);
  void DrawBehind(ZqWidget* parent, ZqDrawContext& context, const ZqRect& rect, const ZqWidget* stop);
};
