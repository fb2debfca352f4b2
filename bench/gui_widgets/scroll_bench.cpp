#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_scroll_container_widget.h"

namespace {

// A 240 x 180 panel on a 400 x 300 window wrapped over a column of 40 px
// cells height pixels tall, drawn once.
class WrappedColumn {
 public:
  explicit WrappedColumn(int32_t height) {
    ZqUseTestFonts();
    ZqToolkitInit(0);
    ZqScrollContainerWidget::Register();
    ZqHeadlessSetClock(1000);
    port_ = ZqWindowPortHeadless::Create(400, 300);
    ZqRootWidget* root = port_->GetRootWidget();
    root->SetVisible(true, false);
    panel_ = new ZqPanelWidget(1, ZqRect(20, 20, 260, 200), ZqColor(26, 28, 32));
    for (int32_t y = 0; y < height; y += 40) {
      const uint8_t shade = static_cast<uint8_t>(60 + (y / 40) % 5 * 20);
      panel_->AddChild(new ZqPanelWidget(0, ZqRect(4, y + 4, 220, y + 36), ZqColor(shade, 70, 90)), false);
    }
    root->AddChild(panel_, false);
    panel_->MakeScrollable(ZqPoint(224, height), 0);
    panel_->SetVLineStep(20, false);
    root->Invalidate();
    port_->RunPending();
  }
  ~WrappedColumn() {
    port_.reset();
    ZqSetScrollContainerCreator(nullptr);
    ZqToolkitShutdown();
  }
  ZqWindowPortHeadless& Port() { return *port_; }
  ZqPanelWidget& Panel() { return *panel_; }
  ZqScrollContainerWidget& Container() { return *static_cast<ZqScrollContainerWidget*>(panel_->GetScrollContainer()); }

 private:
  std::unique_ptr<ZqWindowPortHeadless> port_;
  ZqPanelWidget* panel_ = nullptr;
};

// One 10 ms step of an eased scroll: the content's layer moves by the
// step with its sub-pixel rest; nothing is repainted. The window's paint
// runs untimed every 50 steps, so that tiles the view reaches are drawn
// outside the measure.
void ScrollAnimationStep(benchmark::State& state) {
  {
    WrappedColumn column(20000);
    ZqScrollContainerWidget& container = column.Container();
    int64_t steps = 0;
    for (auto _ : state) {
      if (!container.IsAnimatingScroll()) {
        state.PauseTiming();
        const int32_t y = column.Panel().GetScrollPosition().y;
        column.Panel().SetScrollPosition(ZqPoint(0, y > 10000 ? 0 : 19000), 60000);
        state.ResumeTiming();
      }
      ZqHeadlessAdvanceClock(10);
      container.OnTimer(column.Port().GetMilliseconds());
      if (++steps % 50 == 0) {
        state.PauseTiming();
        column.Port().RunPending();
        state.ResumeTiming();
      }
    }
    state.SetLabel("at y " + std::to_string(column.Panel().GetScrollPosition().y));
  }
}
BENCHMARK(ScrollAnimationStep)->Unit(benchmark::kMicrosecond);

// A wheel notch over 5,000 px of content as the window sees it: the button
// press and release, a 20 px step at once, the exposed strip repainted and
// the change presented. Down and up in turn.
void WheelNotch(benchmark::State& state) {
  {
    WrappedColumn column(5000);
    bool down = false;
    const ZqPoint over(120, 100);
    column.Port().InjectMotion(over);
    column.Port().RunPending();
    for (auto _ : state) {
      down = !down;
      column.Port().InjectButton(true, down ? 5 : 4, over);
      column.Port().InjectButton(false, down ? 5 : 4, over);
      column.Port().RunPending();
    }
    if (column.Panel().GetScrollPosition().y != (down ? 20 : 0)) state.SkipWithError("the wheel did not scroll");
  }
}
BENCHMARK(WheelNotch)->Unit(benchmark::kMicrosecond);

}  // namespace
