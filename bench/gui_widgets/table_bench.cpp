#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/widgets/zq_grid_widget.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_table_widget.h"

namespace {

constexpr int32_t kRows = 10000;
constexpr int32_t kColumns = 8;
constexpr int32_t kColumnWidth = 80;
constexpr int32_t kRowHeight = 20;

// Two random keys a row, so that each sort meets the order the other left.
struct Keys {
  int32_t key[2];
};

class ByKey : public ZqTableWidget::ISortComparator {
 public:
  int32_t Compare(ZqTableContentWidget*, void* first, void* second, int32_t column, void*) override {
    const int32_t a = static_cast<Keys*>(first)->key[column & 1];
    const int32_t b = static_cast<Keys*>(second)->key[column & 1];
    return a < b ? -1 : (a > b ? 1 : 0);
  }
};

// A table of 10,000 rows of 8 labelled cells on a headless window wide
// enough for all columns.
class BigTable {
 public:
  BigTable() : keys_(kRows) {
    ZqUseTestFonts();
    ZqToolkitInit(0);
    ZqScrollContainerWidget::Register();
    ZqHeadlessSetClock(1000);
    port_ = ZqWindowPortHeadless::Create(kColumns * kColumnWidth + 40, 700);
    ZqRootWidget* root = port_->GetRootWidget();
    root->SetVisible(true, false);
    table_ = new ZqTableWidget(1);
    table_->SetBounds(ZqRect(0, 0, kColumns * kColumnWidth + 20, 30 * kRowHeight + 45), false);
    root->AddChild(table_, false);
    table_->SetRowHeight(kRowHeight);
    table_->SetGridColor(ZqColor(90, 90, 90));
    table_->SetFont(ZqFont("Liberation Sans"), 12);
    for (int32_t c = 0; c < kColumns; ++c) table_->AddColumn(kColumnWidth, 0, 2, c, "Column", 0x11);
    std::mt19937 random(79);
    for (int32_t r = 0; r < kRows; ++r) {
      keys_[r] = {{static_cast<int32_t>(random() % 100000), static_cast<int32_t>(random() % 100000)}};
      std::vector<std::string> cells;
      for (int32_t c = 0; c < kColumns; ++c) cells.push_back("cell " + std::to_string(r) + "." + std::to_string(c));
      const char* labels[kColumns];
      for (int32_t c = 0; c < kColumns; ++c) labels[c] = cells[c].c_str();
      table_->GetContent()->InsertRow(-1, labels, kColumns, &keys_[r]);
    }
    table_->SetSortComparator(&comparator_);
    port_->RunPending();
  }
  ~BigTable() {
    port_.reset();
    ZqSetScrollContainerCreator(nullptr);
    ZqToolkitShutdown();
  }
  ZqTableWidget& Table() { return *table_; }

 private:
  std::unique_ptr<ZqWindowPortHeadless> port_;
  ZqTableWidget* table_ = nullptr;
  std::vector<Keys> keys_;
  ByKey comparator_;
};

// The body's paint of a 30-row window of all 8 columns, halfway down.
void TableDrawWindow(benchmark::State& state) {
  {
    BigTable big;
    ZqTableContentWidget& content = *big.Table().GetContent();
    std::unique_ptr<ZqMemoryDrawContextCairo> context =
        ZqMemoryDrawContextCairo::Create(ZqPoint(kColumns * kColumnWidth, 30 * kRowHeight));
    const int32_t top = kRows / 2 * kRowHeight;
    const ZqRect clip(0, top, kColumns * kColumnWidth, top + 30 * kRowHeight);
    for (auto _ : state) {
      context->SetOrigin(ZqPoint(0, -top));
      content.Draw(*context, clip);
    }
  }
}
BENCHMARK(TableDrawWindow)->Unit(benchmark::kMicrosecond);

// Re-sorting all rows through the comparator, by one key and the other in
// turn, so that every sort starts from an order the last one scrambled.
void TableResort(benchmark::State& state) {
  {
    BigTable big;
    ZqTableHeaderWidget& header = *big.Table().GetHeader();
    int32_t column = 0;
    for (auto _ : state) {
      column ^= 1;
      state.PauseTiming();
      header.SetValue(column, 0, false);  // no notification: only the sort is timed
      state.ResumeTiming();
      big.Table().Resort();
    }
  }
}
BENCHMARK(TableResort)->Unit(benchmark::kMillisecond);

// Hit testing the last of 2,000 grid items: the whole linear scan.
void GridHitTest(benchmark::State& state) {
  ZqToolkitInit(0);
  {
    ZqGridWidget grid(1);
    grid.SetBounds(ZqRect(0, 0, 20 * 40, 400), false);
    grid.SetItemSize(ZqPoint(36, 36));
    grid.SetPadding(2, 2);
    for (int32_t i = 0; i < 2000; ++i) grid.InsertItem(-1, "item", nullptr, 0, i);
    const ZqRect last = grid.GetItemRect(1999);
    const ZqPoint at(last.left + 5, last.top + 5);
    int32_t index = -1;
    for (auto _ : state) benchmark::DoNotOptimize(grid.HitTest(at, &index));
    if (index != 1999) state.SkipWithError("the last item was not hit");
  }
  ZqToolkitShutdown();
}
BENCHMARK(GridHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
