#include <benchmark/benchmark.h>

#include <memory>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_push_button_widget.h"

namespace {

// A hover change as the window sees it: the pointer enters or leaves a
// labelled 96 x 28 button with state styles on a 400 x 300 window, the
// button redraws, and the paint presents the change. Each iteration is
// one change, entering and leaving in turn.
void PushButtonHoverChange(benchmark::State& state) {
  ZqUseTestFonts();
  ZqToolkitInit(0);
  ZqHeadlessSetClock(1000);
  {
    std::unique_ptr<ZqWindowPortHeadless> port = ZqWindowPortHeadless::Create(400, 300);
    ZqRootWidget* root = port->GetRootWidget();
    root->SetVisible(true, false);
    auto* button = new ZqPushButtonWidget(1, ZqRect(100, 100, 196, 128), ZqColor(48, 51, 57), "Gain",
                                          ZqFont("Liberation Sans"), 12, ZqColor(230, 228, 220));
    button->SetHiliteState(ZqFill(ZqColor(72, 78, 88)), ZqColor(255, 255, 255), ZqColor(240, 190, 90), false);
    root->AddChild(button, false);
    root->Invalidate();
    port->RunPending();
    bool inside = false;
    for (auto _ : state) {
      inside = !inside;
      port->InjectMotion(inside ? ZqPoint(140, 110) : ZqPoint(300, 250));
      port->RunPending();
    }
    if (button->IsHovered() != inside) state.SkipWithError("the button's hover did not follow the pointer");
  }
  ZqToolkitShutdown();
}
BENCHMARK(PushButtonHoverChange)->Unit(benchmark::kMicrosecond);

}  // namespace
