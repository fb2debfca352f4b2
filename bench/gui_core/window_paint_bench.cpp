// A window's paint at 1200 x 600, its copies landing in memory: one dirty
// 50 x 50 widget repainted and composited, and a full repaint of 200
// widgets, each with the root drawing into the back buffer alone and
// through a root layer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_memory_window.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_window_painter.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/testing/test_color_widget.h"
#include "gui/toolkit/testing/test_window_port.h"

namespace {

constexpr int32_t kWidth = 1200;
constexpr int32_t kHeight = 600;

void StartGraphics() {
  static const bool started = [] {
    ZqUseTestFonts();
    return ZqGraphicsStartup();
  }();
  if (!started) {
    std::fprintf(stderr, "the graphics runtime does not start\n");
    std::exit(1);
  }
}

struct WidgetDataAccess : ZqWidget {
  static ZqWidgetData& Of(ZqWidget& widget) { return *(widget.*(&WidgetDataAccess::data_)); }
};

// A recording port whose painting is the real one.
class PaintPort : public ZqTestWindowPort {
 public:
  PaintPort() : ZqTestWindowPort(kWidth, kHeight), painter(this) {
    painter.CreateBackBuffer(ZqPoint(kWidth, kHeight));
    window.Resize(ZqPoint(kWidth, kHeight));
  }
  ZqDrawContext* GetDrawContext() override { return painter.GetDrawContext(); }
  void ReleaseDrawContext() override { painter.ReleaseDrawContext(); }
  void InvalidateRect(const ZqRect* rect) override { painter.InvalidateRect(rect); }
  void MarkWindowDamage(const ZqRect& rect) override { painter.MarkWindowDamage(rect); }
  bool IsPainting() const override { return painter.IsPainting(); }
  void Pass() {
    if (painter.NeedsPaint()) painter.Paint(&window);
  }
  ZqWindowPainter painter;
  ZqMemoryWindow window;
};

// 200 widgets of 50 x 50 in 20 columns and 10 rows on a 1200 x 600 root;
// with layered, the root draws through a layer of its own.
std::unique_ptr<PaintPort> BuildWindow(bool layered, ZqWidget** first) {
  StartGraphics();
  auto port = std::make_unique<PaintPort>();
  ZqRootWidget& root = port->Root();
  for (int32_t i = 0; i < 200; ++i) {
    const int32_t x = (i % 20) * 60;
    const int32_t y = (i / 20) * 60;
    const ZqColor color(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 90, 255);
    auto* widget = new ZqTestColorWidget(i + 1, ZqRect(x, y, x + 50, y + 50), color);
    root.AddChild(widget, false);
    if (i == 0) *first = widget;
  }
  if (layered) {
    ZqBackingLayer* layer = port->painter.CreateBackingLayer(kZqLayerRoot, &root, nullptr);
    WidgetDataAccess::Of(root).backingLayer = layer;
    layer->EnsureTiles();
    root.GetBaseLayer()->AddChild(layer);
  }
  root.Invalidate();
  port->Pass();
  return port;
}

void BM_WindowPaint_OneDirtyWidget(benchmark::State& state) {
  ZqWidget* widget = nullptr;
  std::unique_ptr<PaintPort> port = BuildWindow(state.range(0) != 0, &widget);
  for (auto _ : state) {
    widget->Invalidate();
    port->Pass();
  }
  state.SetLabel(state.range(0) ? "root layer" : "back buffer");
}
BENCHMARK(BM_WindowPaint_OneDirtyWidget)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_WindowPaint_FullRepaint200Widgets(benchmark::State& state) {
  ZqWidget* widget = nullptr;
  std::unique_ptr<PaintPort> port = BuildWindow(state.range(0) != 0, &widget);
  for (auto _ : state) {
    port->Root().Invalidate();
    port->Pass();
  }
  state.SetLabel(state.range(0) ? "root layer" : "back buffer");
}
BENCHMARK(BM_WindowPaint_FullRepaint200Widgets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
