// A headless 1200 x 600 port's paint in its loop step: one dirty 50 x 50
// widget repainted and composited, and a full repaint of 200 widgets, with
// the root drawing into the back buffer alone and through a root layer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/toolkit/testing/test_color_widget.h"

namespace {

constexpr int32_t kWidth = 1200;
constexpr int32_t kHeight = 600;

struct DataAccess : ZqWidget {
  static ZqWidgetData& Of(ZqWidget& widget) { return *(widget.*(&DataAccess::data_)); }
};

// 200 widgets of 50 x 50 in 20 columns and 10 rows; with layered, the root
// draws through a layer of its own. Painted once.
class Window {
 public:
  explicit Window(bool layered) {
    ZqToolkitInit(0);
    port = ZqWindowPortHeadless::Create(kWidth, kHeight);
    if (!port) {
      std::fprintf(stderr, "no headless port\n");
      std::exit(1);
    }
    ZqRootWidget& root = *port->GetRootWidget();
    root.SetVisible(true, false);
    for (int32_t i = 0; i < 200; ++i) {
      const int32_t x = (i % 20) * 60;
      const int32_t y = (i / 20) * 60;
      const ZqColor color(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 90, 255);
      auto* widget = new ZqTestColorWidget(i + 1, ZqRect(x, y, x + 50, y + 50), color);
      root.AddChild(widget, false);
      if (i == 0) first = widget;
    }
    if (layered) {
      ZqBackingLayer* layer = port->CreateBackingLayer(kZqLayerRoot, &root, nullptr);
      DataAccess::Of(root).backingLayer = layer;
      layer->EnsureTiles();
      root.GetBaseLayer()->AddChild(layer);
    }
    root.Invalidate();
    port->RunPending();
  }
  ~Window() {
    port.reset();
    ZqToolkitShutdown();
  }

  std::unique_ptr<ZqWindowPortHeadless> port;
  ZqWidget* first = nullptr;
};

void BM_HeadlessPaint_OneDirtyWidget(benchmark::State& state) {
  Window window(state.range(0) != 0);
  for (auto _ : state) {
    window.first->Invalidate();
    window.port->RunPending();
    window.port->ForgetCopies();
  }
  state.SetLabel(state.range(0) ? "root layer" : "back buffer");
}
BENCHMARK(BM_HeadlessPaint_OneDirtyWidget)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_HeadlessPaint_FullRepaint200Widgets(benchmark::State& state) {
  Window window(state.range(0) != 0);
  for (auto _ : state) {
    window.port->GetRootWidget()->Invalidate();
    window.port->RunPending();
    window.port->ForgetCopies();
  }
  state.SetLabel(state.range(0) ? "root layer" : "back buffer");
}
BENCHMARK(BM_HeadlessPaint_FullRepaint200Widgets)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
