// The amp page over the linked variant's amp panels: switching between two
// panels already loaded, and loading a panel the first time it is shown.
#include <benchmark/benchmark.h>

#include "ui/tables/k47_skin_entry_data.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/amp/k47_amp_view_controller.h"

namespace {

// Times showing amp panels through the amp page's controller, with ModelOfRow turning a row of the
// variant's table into the selector ShowAmpPanel takes. One benchmark alternates between two
// panels, the other shows one on a fresh page. Both use row 1 and so need at least two amps.
int32_t ModelOfRow(size_t row) {
  return static_cast<int32_t>(kK47VariantTables.amps[row].selector);
}

void BM_SwitchBetweenTwoLoadedAmpPanels(benchmark::State& state) {
  K47ViewRig rig;
  ZqWidget* page = rig.ShowPanel("app-view-amp.xml");
  if (!rig.IsReady() || !page || kK47VariantTables.ampCount < 2) {
    state.SkipWithError("no rig or no amp page");
    return;
  }
  K47AmpViewController amp(&rig.App(), page);
  // Showing both panels here keeps their loading out of the timed loop.
  amp.ShowAmpPanel(ModelOfRow(0));
  amp.ShowAmpPanel(ModelOfRow(1));
  // Row 1 is on show when the loop starts, so beginning with row 0 makes the first pass a real
  // switch.
  size_t next = 0;
  int64_t n = 0;
  for (auto _ : state) {
    amp.ShowAmpPanel(ModelOfRow(next));
    next ^= 1;
    // Drops the bridge's records on every 1,024th pass, so they do not pile up over a long run.
    if ((++n & 1023) == 0) rig.Bridge().ClearRecords();
  }
}
BENCHMARK(BM_SwitchBetweenTwoLoadedAmpPanels)->Unit(benchmark::kMicrosecond);

void BM_LoadAnAmpPanelTheFirstTime(benchmark::State& state) {
  K47ViewRig rig;
  if (!rig.IsReady() || kK47VariantTables.ampCount < 2) {
    state.SkipWithError("no rig");
    return;
  }
  for (auto _ : state) {
    // Page and controller are made anew, untimed, so no panel loaded by an earlier pass can be
    // reused.
    state.PauseTiming();
    ZqWidget* page = rig.LoadPanel("app-view-amp.xml");
    auto* amp = new K47AmpViewController(&rig.App(), page);
    rig.Bridge().ClearRecords();
    state.ResumeTiming();
    amp->ShowAmpPanel(ModelOfRow(1));
    state.PauseTiming();
    // The controller goes before the page it was built on.
    delete amp;
    delete page;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAnAmpPanelTheFirstTime)->Unit(benchmark::kMillisecond);

}  // namespace
