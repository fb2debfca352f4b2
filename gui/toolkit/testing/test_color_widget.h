// A widget of one colour for drawing tests: it fills whatever it is asked
// to draw with its colour and, when given a log, records each draw. It is
// opaque exactly when its colour is.
#pragma once

#include <vector>

#include "gui/toolkit/core/zq_widget.h"

class ZqTestColorWidget : public ZqWidget {
 public:
  static constexpr ZqWidgetType kType = ZqFourCC("tclr");

  struct DrawRecord {
    int32_t id;
    ZqRect clip;  // in the widget's coordinates
  };
  typedef std::vector<DrawRecord> DrawLog;

  ZqTestColorWidget(int32_t id, const ZqRect& rect, ZqColor color, DrawLog* log = nullptr);

  ZqWidget* Clone(bool deep) const override;
  ZqWidgetType GetType() const override { return kType; }
  bool IsOpaque() const override { return color_.a == 255; }
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;

  ZqColor GetColor() const { return color_; }
  void SetColor(ZqColor color) { color_ = color; }
  void SetLog(DrawLog* log) { log_ = log; }
  // The widget owns the layer from now on (an old one is deleted).
  void AdoptBackingLayer(ZqBackingLayer* layer);

 private:
  ZqColor color_;
  DrawLog* log_;
};
