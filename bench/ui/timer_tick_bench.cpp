// One root tick over a view's worth of running timers: 200 receiver timers
// and 50 widget timers, none of them due, as on almost every tick.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "ui/timers/yq_basic_timer.h"
#include "ui/timers/yq_basic_timer2.h"

namespace {

struct Quiet : YqBasicTimer2::IReceiver {
  void OnTimerFired(YqBasicTimer2*) override { ++fired; }
  int64_t fired = 0;
};

void BM_RootTickWith250RunningTimers(benchmark::State& state) {
  ZqRootWidget root(nullptr, 400, 300);
  auto* panel = new ZqPanelWidget(ZqFourCC("pane"));
  root.AddChild(panel, false);
  Quiet receiver;
  std::vector<std::unique_ptr<YqBasicTimer2>> timers;
  for (int i = 0; i < 200; ++i) {
    timers.push_back(std::make_unique<YqBasicTimer2>(panel, &receiver, ZqFourCC("tick"), 1000u + i, false));
    timers.back()->Start();
  }
  for (int i = 0; i < 50; ++i) (new YqBasicTimer(panel, 1000u + i, true))->Start();
  uint32_t now = 0;
  for (auto _ : state) {
    root.FireTimers(now);
    now += 10;
  }
  benchmark::DoNotOptimize(receiver.fired);
  timers.clear();
}
BENCHMARK(BM_RootTickWith250RunningTimers);

}  // namespace
