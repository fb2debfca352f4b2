// A widget that draws what the base paints: its background (picture or
// fill) with its border, as the toolkit's panels do. Tests and probes build
// trees of it to see the tree drawing on real pixels.
#pragma once

#include "gui/toolkit/core/zq_widget.h"

class ZqTestPaintWidget : public ZqWidget {
 public:
  static constexpr ZqWidgetType kType = ZqFourCC("tpnt");

  ZqTestPaintWidget(int32_t id, const ZqRect& rect, ZqColor fill, ZqImage* image = nullptr);

  ZqWidget* Clone(bool deep) const override;
  ZqWidgetType GetType() const override { return kType; }
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;

  // The fields the skin sets.
  void SetImageFrame(int32_t frame) { imageFrame_ = frame; }
  void SetCornerMask(uint8_t mask) { cornerMask_ = mask; }
  // The widget owns the layer from now on (an old one is deleted).
  void AdoptBackingLayer(ZqBackingLayer* layer);
  void SetAlignment(float x, float y) {
    alignX_ = x;
    alignY_ = y;
  }
};
