// The port's line editor on a headless port: one typed character in a
// field of 100 (the text measured again, the caret kept in view, the
// field told) with the loop step that paints the editor, and the same for
// a masked field.
#include <benchmark/benchmark.h>

#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "gui/toolkit/core/zq_text_edit_target.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

namespace {

class BenchField : public ZqWidget, public ZqTextEditTarget {
 public:
  BenchField(const ZqRect& rect, bool secure) : ZqWidget(1, rect, ZqColor(255, 255, 255), nullptr) {
    look_.font = ZqFont("Arial");
    look_.textSize = 14;
    look_.textColor = ZqColor(0, 0, 0);
    look_.textOrigin = ZqPoint(0, 14);
    look_.ascent = 13;
    look_.secure = secure;
  }
  ZqWidget* GetTextEditWidget() override { return this; }
  void GetTextEditLook(ZqTextEditLook* look) override { *look = look_; }
  bool GetKeepActiveText() const override { return false; }
  void SetEditedText(const char* text) override { benchmark::DoNotOptimize(text); }
  void CommitText(const char*) override {}
  void EndEdit(int32_t) override {}

 private:
  ZqTextEditLook look_;
};

void TypeIntoField(benchmark::State& state) {
  ZqToolkitInit(0);
  auto port = ZqWindowPortHeadless::Create(600, 100);
  if (!port) {
    std::fprintf(stderr, "no headless port\n");
    std::exit(1);
  }
  port->GetRootWidget()->SetVisible(true, false);
  auto* field = new BenchField(ZqRect(10, 10, 590, 40), state.range(0) != 0);
  port->GetRootWidget()->AddChild(field, false);
  port->BeginTextEdit(field);
  for (int32_t i = 0; i < 100; ++i) port->InjectKey(true, XK_w, 0, "w");
  port->RunPending();
  bool back = false;
  for (auto _ : state) {
    // Typing and rubbing out in turn keeps the length at 100.
    if (back) {
      port->InjectKey(true, XK_BackSpace, 0, "\b");
    } else {
      port->InjectKey(true, XK_w, 0, "w");
    }
    back = !back;
    port->RunPending();
  }
  port.reset();
  ZqToolkitShutdown();
}
BENCHMARK(TypeIntoField)->Arg(0)->Arg(1)->ArgName("secure")->Unit(benchmark::kMicrosecond);

}  // namespace
