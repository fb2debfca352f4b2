/*
 * Times three costs of list and tree widgets: painting the visible rows, opening a large branch
 * and clearing a large selection. Each benchmark builds its own ListWindow, which starts the
 * toolkit, opens a headless port and shuts both down again, so no widget state passes from one
 * benchmark to the next. AddList and AddTree hand their new widget to Adopt, which puts it in the
 * window, makes it scrollable and runs the first paint before timing starts. The timed loops then
 * call the widget directly and never run the port.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_list_box_widget.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_tree_widget.h"

namespace {

constexpr int32_t kRowHeight = 20;

// A 600 x 900 window holding a 200 x 800 list box or tree (40 rows of
// 20 px), scrollable, drawn once.
class ListWindow {
 public:
  ListWindow() {
    ZqUseTestFonts();
    ZqToolkitInit(0);
    ZqScrollContainerWidget::Register();
    ZqHeadlessSetClock(1000);
    port_ = ZqWindowPortHeadless::Create(600, 900);
    port_->GetRootWidget()->SetVisible(true, false);
  }
  ~ListWindow() {
    // Reset by hand because members are destroyed only after the destructor's body: left to
    // itself, the port would outlive ZqToolkitShutdown.
    port_.reset();
    ZqSetScrollContainerCreator(nullptr);
    ZqToolkitShutdown();
  }
  ZqListBoxWidget* AddList(int32_t rows) {
    auto* list = new ZqListBoxWidget(1, ZqRect(20, 20, 220, 820), kRowHeight, ZqFont("Liberation Sans"), 12,
                                     ZqColor(230, 228, 220), ZqColor(92, 98, 108), ZqColor(48, 51, 57),
                                     ZqColor(56, 60, 67), ZqColor(20, 20, 24), ZqColor(240, 190, 90),
                                     ZqColor(120, 170, 230));
    list->SetFont(ZqFont("Liberation Sans"), 12);
    // The rows go in before Adopt, while the list is in no window. Adopt gives the scroll
    // container a content of just 200 x 800, so UpdateContentSize has to come after it.
    for (int32_t i = 0; i < rows; ++i) {
      list->InsertItem(-1, ("Preset " + std::to_string(i)).c_str(), nullptr, 0, i, 0, 0);
    }
    Adopt(list);
    list->UpdateContentSize(false);
    return list;
  }
  ZqTreeWidget* AddTree() {
    auto* tree = new ZqTreeWidget(2, ZqRect(20, 20, 220, 820), kRowHeight, ZqFont("Liberation Sans"), 12,
                                  ZqColor(230, 228, 220), ZqColor(92, 98, 108), ZqColor(48, 51, 57),
                                  ZqColor(20, 20, 24), ZqColor(240, 190, 90), ZqColor(120, 170, 230));
    Adopt(tree);
    return tree;
  }
  ZqWindowPortHeadless& Port() { return *port_; }

 private:
  void Adopt(ZqWidget* widget) {
    ZqRootWidget* root = port_->GetRootWidget();
    root->AddChild(widget, false);
    widget->MakeScrollable(ZqPoint(200, 800), 0);
    widget->SetVLineStep(kRowHeight, false);
    root->Invalidate();
    port_->RunPending();
  }

  std::unique_ptr<ZqWindowPortHeadless> port_;
};

// The 40 rows a view of a 10,000-row list shows, half way down, drawn into
// a context standing where the view's pixels are.
void ListDrawVisibleRows(benchmark::State& state) {
  ListWindow window;
  ZqListBoxWidget* list = window.AddList(10000);
  std::unique_ptr<ZqMemoryDrawContextCairo> context = ZqMemoryDrawContextCairo::Create({200, 800});
  // Row 5000 starts at 5000 * 20 = 100000, so the clip spans y 100000 to 100800, which is 40 rows.
  // The origin of -100000 brings that span to y 0 to 800 of the context.
  const int32_t top = 5000 * kRowHeight;
  const ZqRect clip(0, top, 200, top + 40 * kRowHeight);
  context->SetOrigin(ZqPoint(0, -top));
  for (auto _ : state) list->Draw(*context, clip);
}
BENCHMARK(ListDrawVisibleRows)->Unit(benchmark::kMicrosecond);

// Opening a branch of 2,000 items in a scrolled tree: the rows rebuilt and
// every visible item measured for the content width. Closing runs untimed.
void TreeExpandLargeBranch(benchmark::State& state) {
  ListWindow window;
  ZqTreeWidget* tree = window.AddTree();
  for (int32_t i = 0; i < 20; ++i) tree->AddItem(nullptr, 0, "Folder", nullptr, 0, i, nullptr, 0, false);
  // The folders carry ids 0 to 19 and the children 100 to 2099, so id 10 can only mean the
  // eleventh folder.
  ZqTreeWidget::TREEITEM* branch = tree->FindItemById(10);
  for (int32_t i = 0; i < 2000; ++i) {
    tree->AddItem(branch, 0, ("Impulse response " + std::to_string(i)).c_str(), nullptr, 0, 100 + i, nullptr, 0,
                  false);
  }
  for (auto _ : state) {
    tree->ExpandItem(branch, false);
    state.PauseTiming();
    // Without this the next pass would find the branch already open and have nothing to expand.
    tree->CollapseItem(branch);
    state.ResumeTiming();
  }
}
BENCHMARK(TreeExpandLargeBranch)->Unit(benchmark::kMillisecond);

// Deselecting 5,000 selected rows: one span redrawn.
void ListClearLargeSelection(benchmark::State& state) {
  ListWindow window;
  ZqListBoxWidget* list = window.AddList(5000);
  for (auto _ : state) {
    state.PauseTiming();
    // Each pass needs a fresh selection, since the last ClearSelection emptied it. The flag is
    // written straight into the items, past the list's own selection methods.
    for (int32_t i = 0; i < list->GetItemCount(); ++i) list->GetItem(i)->selected = 1;
    state.ResumeTiming();
    list->ClearSelection();
  }
}
BENCHMARK(ListClearLargeSelection)->Unit(benchmark::kMicrosecond);

}  // namespace
