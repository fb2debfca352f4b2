/*
 * Paints through the base class's DrawBackground, and lets a test copy the widget and give it a
 * backing layer.
 */
#include "gui/toolkit/testing/test_paint_widget.h"

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_widget_data.h"

ZqTestPaintWidget::ZqTestPaintWidget(int32_t id, const ZqRect& rect, ZqColor fill, ZqImage* image)
    : ZqWidget(id, rect, fill, image) {}

ZqWidget* ZqTestPaintWidget::Clone(bool deep) const {
  auto* copy = new ZqTestPaintWidget(0, ZqRect(), ZqColor());
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqTestPaintWidget::Draw(ZqDrawContext& context, const ZqRect& clip) { DrawBackground(context, true, clip); }


void ZqTestPaintWidget::AdoptBackingLayer(ZqBackingLayer* layer) {
  // The layer already held must not be deleted, or the widget would go on pointing at freed
  // memory.
  if (data_->backingLayer == layer) return;
  delete data_->backingLayer;
  data_->backingLayer = layer;
}
