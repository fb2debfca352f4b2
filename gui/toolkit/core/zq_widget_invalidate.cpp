// Redraw requests: from a widget up to the nearest backing layer or to the
// window, clipped on the way to what each ancestor shows.
#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"

void ZqWidget::Invalidate() {
  if (ZqToolkitOptionSet(kZqOptionImmediateDrawing)) {
    RenderImmediate(nullptr, nullptr, true);
    return;
  }
  // A widget being hidden is still invalidated, so that the area it leaves
  // is redrawn.
  if (IsVisibleInTree(true) || forceRedraw_) InvalidateRect(nullptr);
}

void ZqWidget::InvalidateRect(const ZqRect* rect) {
  ZqRect r = rect ? *rect : GetViewportRect();
  if (r.IsEmpty()) return;
  for (ZqWidget* w = this; w; w = w->data_->parent) {
    if (ZqBackingLayer* layer = w->data_->backingLayer) {
      // The layer repaints it at the next paint; nothing above is touched.
      layer->Invalidate(&r);
      return;
    }
    r = r.Intersect(w->GetViewportRect());
    if (r.IsEmpty()) return;
    if (w->data_->id == kZqIdRoot) {
      if (auto* root = dynamic_cast<ZqRootWidget*>(w); root && root->GetWindowPort()) {
        // An animated widget draws up to a pixel beside its bounds.
        if (data_->animating) r.Inset(-1, -1);
        root->InvalidateWindowRect(r);
        return;
      }
    }
    r.Offset(w->data_->bounds.TopLeft());
  }
}
