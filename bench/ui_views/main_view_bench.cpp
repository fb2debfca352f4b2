// The main view on the view rig's headless port: switching between two
// pages already built, and the first showing of each page (its panel
// loaded and its controller made), each with the paint that follows.
#include <benchmark/benchmark.h>

#include <memory>

#include "ui/testing/k47_view_rig.h"
#include "ui/views/main/k47_main_view_controller.h"

namespace {

K47MainViewController* BuildMainView(K47ViewRig& rig) {
  ZqWidget* window = rig.IsReady() ? rig.LoadPanel("app-main.xml") : nullptr;
  if (!window) return nullptr;
  auto* view = new K47MainViewController(&rig.App(), window);
  rig.SetRootController(view);
  rig.Step();
  return view;
}

void BM_SwitchToALoadedPage(benchmark::State& state) {
  K47ViewRig rig;
  K47MainViewController* view = BuildMainView(rig);
  if (!view) {
    state.SkipWithError("no main view");
    return;
  }
  view->ShowPage(3);
  rig.Step();
  int32_t page = 1;
  int64_t n = 0;
  for (auto _ : state) {
    view->ShowPage(page);
    rig.Step();
    page = page == 1 ? 3 : 1;
    if ((++n & 1023) == 0) rig.Bridge().ClearRecords();
  }
}
BENCHMARK(BM_SwitchToALoadedPage)->Unit(benchmark::kMicrosecond);

void BM_FirstShowingOfAPage(benchmark::State& state) {
  const int32_t page = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<K47ViewRig>();
    K47MainViewController* view = BuildMainView(*rig);
    if (!view) {
      state.SkipWithError("no main view");
      return;
    }
    state.ResumeTiming();
    view->ShowPage(page);
    rig->Step();
    state.PauseTiming();
    rig.reset();
    state.ResumeTiming();
  }
}
// The amp page (1) is built with the window; its first showing is the
// window's own.
BENCHMARK(BM_FirstShowingOfAPage)->Arg(0)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
