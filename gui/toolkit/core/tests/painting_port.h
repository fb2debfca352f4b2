// A recording window port that paints as the real ports do: its drawing,
// invalidation, capture and layer calls go to a ZqWindowPainter, whose
// copies land in a memory window.
#pragma once

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_memory_window.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_window_painter.h"
#include "gui/toolkit/testing/test_window_port.h"

// The data block of any widget, for tests that give the root a layer
// before the root makes its own.
struct WidgetDataAccess : ZqWidget {
  static ZqWidgetData& Of(ZqWidget& widget) { return *(widget.*(&WidgetDataAccess::data_)); }
};

class PaintingPort : public ZqTestWindowPort {
 public:
  PaintingPort(int32_t width, int32_t height, ZqPoint bufferSize) : ZqTestWindowPort(width, height), painter(this) {
    painter.CreateBackBuffer(bufferSize);
    window.Resize(ZqPoint(width, height));
  }

  ZqDrawContext* GetDrawContext() override { return painter.GetDrawContext(); }
  void ReleaseDrawContext() override { painter.ReleaseDrawContext(); }
  void InvalidateRect(const ZqRect* rect) override {
    ZqTestWindowPort::InvalidateRect(rect);
    painter.InvalidateRect(rect);
  }
  void MarkWindowDamage(const ZqRect& rect) override { painter.MarkWindowDamage(rect); }
  bool IsPainting() const override { return painter.IsPainting(); }
  ZqImage* CaptureRect(const ZqRect& rect) override { return painter.CaptureRect(rect); }
  ZqBackingLayer* CreateBackingLayer(int32_t kind, ZqWidget* widget, const ZqRect* rect) override {
    return painter.CreateBackingLayer(kind, widget, rect);
  }
  // The client grows as the window would: the back buffer follows.
  void Resize(int32_t width, int32_t height) {
    clientSize = ZqPoint(width, height);
    window.Resize(clientSize);
    painter.OnClientSize(clientSize);
    Root().OnWindowResized(ZqRect(0, 0, width, height));
  }
  // One pass of the port's loop, when there is something to paint.
  void Pass() {
    if (painter.NeedsPaint()) painter.Paint(&window);
  }

  ZqWindowPainter painter;
  ZqMemoryWindow window;
};
