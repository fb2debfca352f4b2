// Backing layers: merging 1,000 random invalidations; repainting and
// presenting one 50 x 50 dirty rectangle of a 1200 x 600 root layer; and
// presenting the whole layer.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "gui/toolkit/core/zq_backing_layer_cairo.h"
#include "gui/toolkit/core/zq_invalidate_list.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/toolkit/testing/test_backing_painter.h"
#include "gui/toolkit/testing/test_color_widget.h"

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

// Rectangles of 1 to 120 pixels a side anywhere in the window.
std::vector<ZqRect> RandomRects(size_t count) {
  std::mt19937 random(2024);
  std::uniform_int_distribution<int32_t> x(0, kWidth - 1), y(0, kHeight - 1), side(1, 120);
  std::vector<ZqRect> rects;
  for (size_t i = 0; i < count; ++i) {
    const int32_t left = x(random);
    const int32_t top = y(random);
    rects.emplace_back(left, top, left + side(random), top + side(random));
  }
  return rects;
}

void BM_InvalidateList_Add1000Random(benchmark::State& state) {
  const std::vector<ZqRect> rects = RandomRects(1000);
  for (auto _ : state) {
    ZqInvalidateList list;
    for (const ZqRect& r : rects) list.Add(r);
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_InvalidateList_Add1000Random)->Unit(benchmark::kMicrosecond);

// Sparse rectangles that rarely meet: the list grows long.
void BM_InvalidateList_Add1000Small(benchmark::State& state) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> x(0, kWidth - 4), y(0, kHeight - 4);
  std::vector<ZqRect> rects;
  for (int i = 0; i < 1000; ++i) {
    const int32_t left = x(random);
    const int32_t top = y(random);
    rects.emplace_back(left, top, left + 3, top + 3);
  }
  for (auto _ : state) {
    ZqInvalidateList list;
    for (const ZqRect& r : rects) list.Add(r);
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_InvalidateList_Add1000Small)->Unit(benchmark::kMicrosecond);

// A root of 1200 x 600 with a grid of 24 x 12 panels of 50 x 50, each with
// a child, in its own layer, drawn once, and a window to present into.
struct Scene {
  Scene() {
    StartGraphics();
    root = std::make_unique<ZqTestColorWidget>(1, ZqRect(0, 0, kWidth, kHeight), ZqColor(20, 20, 20, 255));
    int32_t id = 2;
    for (int32_t row = 0; row < kHeight / 50; ++row) {
      for (int32_t column = 0; column < kWidth / 50; ++column) {
        const ZqColor color(static_cast<uint8_t>(column * 10), 90, static_cast<uint8_t>(row * 20), 255);
        auto* panel = new ZqTestColorWidget(id++, ZqRect::FromSize(column * 50, row * 50, 50, 50), color);
        panel->AddChild(new ZqTestColorWidget(id++, ZqRect(5, 5, 45, 45), ZqColor(200, 200, 200, 255)), false);
        root->AddChild(panel, false);
      }
    }
    layer = std::make_unique<ZqBackingLayerCairo>(nullptr, kZqLayerRoot, root.get(), root->GetSizeRect());
    layer->SetPainter(&painter);
    layer->EnsureTiles();
    layer->RedrawInvalid();
    window = ZqMemoryDrawContextCairo::Create(ZqPoint(kWidth, kHeight));
    layer->Present(*window);
    painter.renders.clear();
  }

  ZqTestBackingPainter painter;
  std::unique_ptr<ZqTestColorWidget> root;
  std::unique_ptr<ZqBackingLayerCairo> layer;
  std::unique_ptr<ZqMemoryDrawContextCairo> window;
};

// The window's paint is clipped to what changed, as an expose of that
// rectangle would be; the root's layer lies at the window's origin.
void BM_Layer_RedrawAndPresentDirty50(benchmark::State& state) {
  Scene scene;
  // Across four panels, so that the repaint starts at the root.
  const ZqRect dirty(525, 275, 575, 325);
  for (auto _ : state) {
    scene.layer->Invalidate(&dirty);
    scene.layer->RedrawInvalid();
    scene.window->PushClipRect(dirty);
    benchmark::DoNotOptimize(scene.layer->Present(*scene.window));
    scene.window->PopState();
    scene.painter.renders.clear();
  }
}
BENCHMARK(BM_Layer_RedrawAndPresentDirty50)->Unit(benchmark::kMicrosecond);

void BM_Layer_PresentFull(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.layer->Flush(true);
    benchmark::DoNotOptimize(scene.layer->Present(*scene.window));
  }
}
BENCHMARK(BM_Layer_PresentFull)->Unit(benchmark::kMicrosecond);

}  // namespace
