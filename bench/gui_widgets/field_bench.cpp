#include <benchmark/benchmark.h>

#include <memory>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_number_text_edit_widget.h"

namespace {

// A bordered 160 x 24 number field with its up-down, alone in a shown
// headless window that has painted once.
struct FieldWindow {
  FieldWindow() {
    ZqUseTestFonts();
    ZqToolkitInit(0);
    ZqHeadlessSetClock(1000);
    port = ZqWindowPortHeadless::Create(300, 100);
    port->GetRootWidget()->SetVisible(true, false);
    field = new ZqNumberTextEditWidget(1, ZqRect::FromSize(20, 20, 160, 24), ZqFont("Arial"), 12, ZqColor(0, 0, 0),
                                       ZqColor(255, 255, 255));
    field->SetBorderColor(ZqColor(90, 90, 90), false);
    field->SetRange(-100000, 100000, false);
    field->SetButtonWidth(16);
    port->GetRootWidget()->AddChild(field, false);
    port->GetRootWidget()->Invalidate();
    port->RunPending();
  }
  ~FieldWindow() {
    port.reset();
    ZqToolkitShutdown();
  }
  std::unique_ptr<ZqWindowPortHeadless> port;
  ZqNumberTextEditWidget* field = nullptr;
};

// What Return in the editor costs the field: the typed text read as a
// number, the value set with its notification, and the text formatted and
// laid out again.
void NumberFieldCommit(benchmark::State& state) {
  {
    FieldWindow window;
    bool odd = false;
    for (auto _ : state) {
      odd = !odd;
      window.field->CommitText(odd ? "12.5" : "-8.25");
    }
    if (window.field->GetValue() != (odd ? 12 : -8)) state.SkipWithError("the commit did not take");
  }
}
BENCHMARK(NumberFieldCommit)->Unit(benchmark::kMicrosecond);

// One wheel notch over the field as the window sees it: the value steps,
// the field repaints and the paint presents it.
void NumberFieldWheelStep(benchmark::State& state) {
  {
    FieldWindow window;
    const ZqPoint over(80, 32);
    window.port->InjectMotion(over);
    window.port->RunPending();
    bool up = false;
    for (auto _ : state) {
      up = !up;
      window.port->InjectButton(true, up ? 4 : 5, over);
      window.port->InjectButton(false, up ? 4 : 5, over);
      window.port->RunPending();
    }
    if (window.field->GetValue() != (up ? 1 : 0)) state.SkipWithError("the wheel did not step the field");
  }
}
BENCHMARK(NumberFieldWheelStep)->Unit(benchmark::kMicrosecond);

}  // namespace
