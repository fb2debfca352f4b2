/*
 * Fills the clip it is given with one colour and logs the widget's id and that clip first, if
 * there is a log.
 */
#include "gui/toolkit/testing/test_color_widget.h"

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/draw/zq_draw_context.h"

ZqTestColorWidget::ZqTestColorWidget(int32_t id, const ZqRect& rect, ZqColor color, DrawLog* log)
    : ZqWidget(id, rect, color, nullptr), color_(color), log_(log) {}

ZqWidget* ZqTestColorWidget::Clone(bool deep) const {
  // The copy shares the log pointer, so its draws land in the same log as the original's.
  auto* copy = new ZqTestColorWidget(0, ZqRect(), color_, log_);
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqTestColorWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  if (log_) log_->push_back({GetId(), clip});
  context.FillRect(clip, color_);
}

void ZqTestColorWidget::AdoptBackingLayer(ZqBackingLayer* layer) {
  // Without this check, adopting the layer already held would delete it and keep a dangling
  // pointer.
  if (data_->backingLayer == layer) return;
  delete data_->backingLayer;
  data_->backingLayer = layer;
}
