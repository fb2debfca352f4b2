// ZqBackingLayerCairo: the backing layer the window port creates, whose
// tiles are cairo surfaces. It remembers whether its widget (or the scroll
// container wrapping it) is hidden in the tree, so that compositing can
// pass it over, and repaints the widget when it shows again.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_backing_layer.h"

class ZqWindowPort;

class ZqBackingLayerCairo : public ZqBackingLayer {
 public:
  // port may be null (no window invalidations).
  ZqBackingLayerCairo(ZqWindowPort* port, int32_t kind, ZqWidget* widget, const ZqRect& rect);
  ~ZqBackingLayerCairo() override;

  // Recomputes the hidden byte; a widget that shows again is invalidated
  // whole.
  void SyncVisibility() override;
  ZqBackingSurface* CreateSurface(ZqWidget* widget, const ZqRect& tile) override;

  bool IsHidden() const { return hidden_ != 0; }
  ZqWindowPort* GetWindowPort() const { return port_; }

 private:
  bool ComputeHidden() const;

  ZqWindowPort* port_;
  uint8_t hidden_ = 0;
};
