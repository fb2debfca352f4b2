// FindWidgetById over a 2,000-widget tree: 40 groups of 49 widgets, every
// seventh wrapped in a scroll container, searched for the last widget in
// pre-order and for an id nobody has.
#include <benchmark/benchmark.h>

#include <memory>

#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/testing/test_scroll_container.h"

namespace {

std::unique_ptr<ZqWidget> BuildTree(int32_t* lastId) {
  auto top = std::make_unique<ZqWidget>(1, ZqRect(0, 0, 400, 300), ZqColor(), nullptr);
  int32_t id = 2;
  for (int g = 0; g < 40; ++g) {
    auto* group = new ZqWidget(id++, ZqRect(0, g * 8, 400, g * 8 + 8), ZqColor(), nullptr);
    top->AddChild(group, false);
    for (int i = 0; i < 49; ++i) {
      auto* w = new ZqWidget(id++, ZqRect(i * 8, 0, i * 8 + 8, 8), ZqColor(), nullptr);
      group->AddChild(w, false);
      if (i % 7 == 0) ZqTestScrollContainer::Wrap(w);
    }
  }
  *lastId = id - 1;
  return top;
}

void BM_FindWidgetById_Last(benchmark::State& state) {
  int32_t last = 0;
  std::unique_ptr<ZqWidget> top = BuildTree(&last);
  for (auto _ : state) benchmark::DoNotOptimize(top->FindWidgetById(last));
}
BENCHMARK(BM_FindWidgetById_Last)->Unit(benchmark::kMicrosecond);

void BM_FindWidgetById_Missing(benchmark::State& state) {
  int32_t last = 0;
  std::unique_ptr<ZqWidget> top = BuildTree(&last);
  for (auto _ : state) benchmark::DoNotOptimize(top->FindWidgetById(-12345));
}
BENCHMARK(BM_FindWidgetById_Missing)->Unit(benchmark::kMicrosecond);

}  // namespace
