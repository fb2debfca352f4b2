// The root's dispatch on the hot paths of a live window: a mouse move that
// changes the hovered widget in a 2,000-widget tree (40 groups of 49
// widgets under the root), and a tick over 1,000 timer receivers whose own
// work is a counter.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_timer_receiver.h"
#include "gui/toolkit/testing/test_window_port.h"

namespace {

void BuildTree(ZqRootWidget& root) {
  int32_t id = 1;
  for (int g = 0; g < 40; ++g) {
    auto* group = new ZqWidget(id++, ZqRect(0, g * 10, 490, g * 10 + 10), ZqColor(), nullptr);
    root.AddChild(group, false);
    for (int i = 0; i < 49; ++i) {
      group->AddChild(new ZqWidget(id++, ZqRect(i * 10, 0, i * 10 + 10, 10), ZqColor(), nullptr), false);
    }
  }
}

// Alternates between the second widget (id 3) and the last one (id 2,000)
// of the tree, so every move leaves one widget and enters another.
void BM_HandleMouse_HoverChangingMove(benchmark::State& state) {
  ZqTestWindowPort port(490, 400);
  ZqRootWidget& root = port.Root();
  BuildTree(root);
  const ZqPoint points[2] = {ZqPoint(15, 5), ZqPoint(485, 395)};
  int which = 0;
  for (auto _ : state) {
    root.HandleMouse(kZqMouseMove, 0, points[which], 0);
    which ^= 1;
    // What the fake port records would otherwise grow without bound.
    port.invalidated.clear();
    port.cursors.clear();
  }
  // Each move must have changed the hover to the leaf under the pointer.
  root.HandleMouse(kZqMouseMove, 0, points[0], 0);
  const ZqWidget* first = root.GetHoveredWidget();
  root.HandleMouse(kZqMouseMove, 0, points[1], 0);
  const ZqWidget* second = root.GetHoveredWidget();
  if (!first || !second || first->GetId() != 3 || second->GetId() != 2000) {
    state.SkipWithError("the moves did not hover the two leaves");
  }
}
BENCHMARK(BM_HandleMouse_HoverChangingMove)->Unit(benchmark::kMicrosecond);

class CountingReceiver : public IZqTimerReceiver {
 public:
  void OnTimer(uint32_t milliseconds) override { sum += milliseconds; }
  uint64_t sum = 0;
};

void BM_FireTimers_1000Receivers(benchmark::State& state) {
  ZqTestWindowPort port(100, 100);
  ZqRootWidget& root = port.Root();
  std::vector<CountingReceiver> receivers(1000);
  for (CountingReceiver& r : receivers) root.RegisterTimerReceiver(&r, true);
  uint32_t ms = 0;
  for (auto _ : state) root.FireTimers(ms++);
  benchmark::DoNotOptimize(receivers.back().sum);
  for (CountingReceiver& r : receivers) root.RegisterTimerReceiver(&r, false);
}
BENCHMARK(BM_FireTimers_1000Receivers)->Unit(benchmark::kMicrosecond);

}  // namespace
