// ZqBackingPainter: the two questions a backing surface asks the widget
// tree when it repaints a dirty rectangle: which widget to start at, and
// how to draw a widget with everything that shows through and over it.
// Layers use the shared default painter unless they are given another one
// (tests give a painter that records what is drawn).
#pragma once

#include "gui/toolkit/draw/zq_rect.h"

class ZqDrawContext;
class ZqWidget;

class ZqBackingPainter {
 public:
  virtual ~ZqBackingPainter() = default;

  // rect in widget's coordinates. The deepest visible descendant without a
  // backing layer of its own whose bounds hold rect, children searched from
  // the topmost down; widget itself when none does; null when rect is not
  // inside widget.
  virtual ZqWidget* FindCoveringWidget(ZqWidget* widget, const ZqRect& rect);
  // Draws widget into context, clipped to rect (in widget's coordinates;
  // null: its visible area), together with what shows through it and what
  // lies over it. A context that belongs to a backing layer stands at that
  // layer's widget: it is moved to widget first.
  virtual void RenderImmediate(ZqWidget* widget, ZqDrawContext* context, const ZqRect* rect,
                               bool respectViewports);

  static ZqBackingPainter& Default();
};
