// The widget tree over 2,030 widgets five levels below a 1200 x 600 top:
// 5 columns, each of 5 rows, each of 5 columns, each of 5 rows, each of 2
// cells, every one a plain fill. Finding the widget under a point, a redraw
// request from a leaf six levels deep, and drawing the whole tree.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gui/toolkit/core/zq_backing_layer_cairo.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/toolkit/testing/test_paint_widget.h"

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

// Splits parent into count children across (columns) or down (rows), and
// goes on below each with the next level.
void Split(ZqWidget* parent, const int32_t* counts, int32_t depth, int32_t* id, ZqWidget** lastLeaf) {
  if (counts[depth] == 0) {
    *lastLeaf = parent;
    return;
  }
  const ZqRect size = parent->GetSizeRect();
  const int32_t count = counts[depth];
  const bool across = depth % 2 == 0;
  for (int32_t i = 0; i < count; ++i) {
    const ZqRect r = across ? ZqRect(size.right * i / count, 0, size.right * (i + 1) / count, size.bottom)
                            : ZqRect(0, size.bottom * i / count, size.right, size.bottom * (i + 1) / count);
    const uint8_t shade = static_cast<uint8_t>(40 * depth + 5 * i);
    auto* child = new ZqTestPaintWidget((*id)++, r, ZqColor(shade, 255 - shade, 128));
    parent->AddChild(child, false);
    Split(child, counts, depth + 1, id, lastLeaf);
  }
}

struct Tree {
  std::unique_ptr<ZqTestPaintWidget> top;
  ZqWidget* leaf = nullptr;
  int32_t count = 0;
};

Tree BuildTree() {
  static const int32_t kCounts[] = {5, 5, 5, 5, 2, 0};
  Tree tree;
  tree.top = std::make_unique<ZqTestPaintWidget>(1, ZqRect(0, 0, kWidth, kHeight), ZqColor(10, 10, 10));
  int32_t id = 2;
  Split(tree.top.get(), kCounts, 0, &id, &tree.leaf);
  tree.count = id - 1;
  return tree;
}

void BM_FindWidgetAtPoint(benchmark::State& state) {
  Tree tree = BuildTree();
  int32_t i = 0;
  for (auto _ : state) {
    const ZqPoint p((i * 37) % kWidth, (i * 23) % kHeight);
    benchmark::DoNotOptimize(tree.top->FindWidgetAtPoint(p, kZqMouseMove, false));
    ++i;
  }
  state.counters["widgets"] = tree.count;
}
BENCHMARK(BM_FindWidgetAtPoint)->Unit(benchmark::kMicrosecond);

// Up to the top, where no window takes it.
void BM_InvalidateRectFromALeaf(benchmark::State& state) {
  Tree tree = BuildTree();
  const ZqRect part(2, 2, 10, 10);
  for (auto _ : state) tree.leaf->InvalidateRect(&part);
}
BENCHMARK(BM_InvalidateRectFromALeaf)->Unit(benchmark::kMicrosecond);

// Into the top's backing layer, which already holds the rectangle.
void BM_InvalidateRectFromALeafIntoALayer(benchmark::State& state) {
  StartGraphics();
  Tree tree = BuildTree();
  auto* layer = new ZqBackingLayerCairo(nullptr, kZqLayerRoot, tree.top.get(), tree.top->GetSizeRect());
  layer->EnsureTiles();
  tree.top->AdoptBackingLayer(layer);  // the widget owns it from here on
  const ZqRect part(2, 2, 10, 10);
  for (auto _ : state) tree.leaf->InvalidateRect(&part);
}
BENCHMARK(BM_InvalidateRectFromALeafIntoALayer)->Unit(benchmark::kMicrosecond);

void BM_DrawSubtreeWholeTree(benchmark::State& state) {
  StartGraphics();
  Tree tree = BuildTree();
  auto context = ZqMemoryDrawContextCairo::Create(ZqPoint(kWidth, kHeight));
  for (auto _ : state) tree.top->DrawSubtree(*context, tree.top->GetSizeRect(), false, false);
  state.counters["widgets"] = tree.count;
}
BENCHMARK(BM_DrawSubtreeWholeTree)->Unit(benchmark::kMillisecond);

}  // namespace
