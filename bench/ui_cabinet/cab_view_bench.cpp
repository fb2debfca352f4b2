// The cabinet view over the real cabinet/mixer page on the view rig: a full
// refresh, and one step of a microphone drag (the pair of writes, the
// readouts, the stand's move and the paint that follows).
#include <benchmark/benchmark.h>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/widgets/zq_button_codes.h"
#include "gui/widgets/zq_xy_widget.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/cabinet/k47_cab_view_controller.h"

namespace {

// The page at the root with the cabinet view over its 'cabv'; null when the
// rig does not come up.
K47CabViewController* MakeView(K47ViewRig& rig) {
  if (!rig.IsReady()) return nullptr;
  ZqWidget* page = rig.LoadPanel("app-view-cabir-mixer.xml");
  ZqWidget* cabv = page ? page->FindWidgetById(static_cast<int32_t>(ZqFourCC("cabv"))) : nullptr;
  if (!cabv) return nullptr;
  auto* pageController = new K47ParamViewController(&rig.App(), page, K47ParamViewController::kNoGroup, nullptr, 0);
  auto* view = new K47CabViewController(&rig.App(), cabv);
  pageController->AddChild(view);
  rig.SetRootController(pageController);
  view->ViewWillAppear();
  rig.Step();
  return view;
}

void BM_RefreshCabinet(benchmark::State& state) {
  K47ViewRig rig;
  K47CabViewController* view = MakeView(rig);
  if (!view) {
    state.SkipWithError("no rig or no cabinet view");
    return;
  }
  int64_t n = 0;
  for (auto _ : state) {
    view->RefreshCabinet();
    // The rig writes every read down; now and then it forgets them.
    if ((++n & 1023) == 0) rig.Bridge().ClearRecords();
  }
}
BENCHMARK(BM_RefreshCabinet)->Unit(benchmark::kMicrosecond);

void BM_PadDragStep(benchmark::State& state) {
  K47ViewRig rig;
  K47CabViewController* view = MakeView(rig);
  ZqXYWidget* pad = view ? view->GetPad(0) : nullptr;
  if (!pad) {
    state.SkipWithError("no rig or no pad");
    return;
  }
  pad->SendNotification(kZqNotifyValueChangeBegin, nullptr);
  int64_t n = 0;
  for (auto _ : state) {
    const auto k = static_cast<int32_t>(++n & 31);
    pad->GetXValueWidget()->SetValue(30 + k, kZqNotifyProgramValueChange, false);
    pad->GetYValueWidget()->SetValue(10 + k / 2, kZqNotifyProgramValueChange, false);
    pad->Invalidate();
    pad->SendNotification(kZqNotifyUserValueChange, nullptr);
    rig.Step();
    if ((n & 1023) == 0) {
      rig.Bridge().ClearRecords();
      rig.ClearEvents();
    }
  }
  pad->SendNotification(kZqNotifyValueChangeEnd, nullptr);
}
BENCHMARK(BM_PadDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
