// The parameter view over Vorn's largest panel (the second post effect, 17
// rows): binding it, and reading all of its values through the view rig's
// recording bridge.
#include <benchmark/benchmark.h>

#include "ui/tables/k47_skin_entry_data.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/param/k47_param_view_controller.h"

namespace {

const K47SkinEntryData& LargestPanel() {
  return kK47VariantTables.posts[1];
}

void BM_BindSeventeenRows(benchmark::State& state) {
  K47ViewRig rig;
  const K47SkinEntryData& entry = LargestPanel();
  ZqWidget* panel = rig.ShowPanel(entry.skinFile);
  if (!rig.IsReady() || !panel || entry.rowCount != 17) {
    state.SkipWithError("no rig or no 17-row panel");
    return;
  }
  for (auto _ : state) {
    K47ParamViewController controller(&rig.App(), panel, entry.selector, entry.rows, entry.rowCount);
    benchmark::DoNotOptimize(controller.GetBoundCount());
  }
}
BENCHMARK(BM_BindSeventeenRows)->Unit(benchmark::kMicrosecond);

void BM_RefreshAllThroughTheRig(benchmark::State& state) {
  K47ViewRig rig;
  const K47SkinEntryData& entry = LargestPanel();
  ZqWidget* panel = rig.ShowPanel(entry.skinFile);
  if (!rig.IsReady() || !panel) {
    state.SkipWithError("no rig or no panel");
    return;
  }
  K47ParamViewController controller(&rig.App(), panel, entry.selector, entry.rows, entry.rowCount);
  int64_t n = 0;
  for (auto _ : state) {
    controller.RefreshAll(true);
    // The rig writes every request down; now and then it forgets them.
    if ((++n & 1023) == 0) rig.Bridge().ClearRecords();
  }
}
BENCHMARK(BM_RefreshAllThroughTheRig)->Unit(benchmark::kMicrosecond);

}  // namespace
