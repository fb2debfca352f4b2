// One step of a widget animation as a live window runs it: the root's tick,
// the eased rectangle set with its sub-pixel alignment, and the widget's
// invalidation of the area it leaves and enters. The widget slides to and
// fro across the root, a pixel and a fraction each step.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_animation.h"
#include "gui/toolkit/testing/test_window_port.h"

namespace {

constexpr uint32_t kDurationMs = 3000;  // 300 px at 14 ms a step: 1.4 px each

void Restart(ZqWidgetAnimation& animation, ZqWidget* widget, bool right) {
  animation.SetTarget(widget);
  const int32_t x = right ? 300 : 0;
  animation.SetEndRect(ZqRect(x, 100, x + 40, 140));
  animation.StartWithCurve(kDurationMs, 15, nullptr);  // sine in-out
}

void BM_WidgetAnimation_Step(benchmark::State& state) {
  ZqTestWindowPort port(400, 300);
  ZqRootWidget& root = port.Root();
  auto* widget = new ZqWidget(1, ZqRect(0, 100, 40, 140), ZqColor(200, 40, 40, 255), nullptr);
  root.AddChild(widget, false);
  ZqWidgetAnimation animation;
  bool right = true;
  Restart(animation, widget, right);
  uint32_t now = 1;
  int64_t steps = 0;
  for (auto _ : state) {
    root.FireTimers(now);
    now += ZqWidgetAnimation::kMinStepMs;
    ++steps;
    if (!animation.IsRunning()) {
      right = !right;
      Restart(animation, widget, right);
    }
    // What the fake port records would otherwise grow without bound.
    port.invalidated.clear();
  }
  animation.Stop(false);
  if (steps > 300 && widget->GetBounds().left == 0 && widget->GetBounds().right == 40) {
    state.SkipWithError("the widget never moved");
  }
}
BENCHMARK(BM_WidgetAnimation_Step)->Unit(benchmark::kNanosecond);

}  // namespace
