#include "gui/toolkit/core/zq_backing_layer_cairo.h"

#include "gui/toolkit/core/zq_backing_surface_cairo.h"
#include "gui/toolkit/core/zq_widget.h"

ZqBackingLayerCairo::ZqBackingLayerCairo(ZqWindowPort* port, int32_t kind, ZqWidget* widget, const ZqRect& rect)
    : ZqBackingLayer(kind, widget, rect), port_(port) {
  hidden_ = ComputeHidden() ? 1 : 0;
}

// The surfaces are cairo ones: they go while this class is still whole.
ZqBackingLayerCairo::~ZqBackingLayerCairo() { ReleaseSurfaces(); }

bool ZqBackingLayerCairo::ComputeHidden() const {
  const ZqWidget* widget = GetWidget();
  if (!widget) return false;
  // A wrapped widget shows as far as its container does; IsVisibleInTree
  // asks the outer widget and its ancestors.
  return !widget->IsVisibleInTree(true);
}

void ZqBackingLayerCairo::SyncVisibility() {
  const uint8_t hidden = ComputeHidden() ? 1 : 0;
  if (hidden == hidden_) return;
  hidden_ = hidden;
  if (!hidden_) {
    if (ZqWidget* widget = GetWidget()) widget->Invalidate();
  }
}

ZqBackingSurface* ZqBackingLayerCairo::CreateSurface(ZqWidget* widget, const ZqRect& tile) {
  return new ZqBackingSurfaceCairo(port_, this, widget, &tile);
}
