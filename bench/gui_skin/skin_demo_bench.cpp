// Loading the demo editor panel (and its included footer): with its
// pictures decoded and cached, and cold, every strip decoded again after
// the image database let go of them.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/gui_draw/bench_runtime.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/skin/testing/test_xml_engine.h"
#include "gui/toolkit/skin/zq_skin_load.h"
#include "gui/widgets/zq_scroll_container_widget.h"

namespace {

std::string ReadDemo(const char* name) {
  std::ifstream in(std::string(IW_SKIN_DEMO_SOURCE) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void LoadDemo(benchmark::State& state, bool cold) {
  ZqBenchStartGraphics();
  ZqScrollContainerWidget::Register();
  ZqImageDB::Instance()->AddBundle(IW_SKIN_DEMO_BUNDLE);
  ZqTestXmlEngine engine;
  engine.AddDocument("/demo/editor_demo.xml", ReadDemo("editor_demo.xml"));
  engine.AddDocument("/demo/footer.xml", ReadDemo("footer.xml"));
  ZqS_SetBaseFolder("");
  for (auto _ : state) {
    state.PauseTiming();
    auto parent = std::make_unique<ZqPanelWidget>(1);
    state.ResumeTiming();
    ZqWidget* first = nullptr;
    if (ZqS_LoadSkin(&engine, "/demo/editor_demo.xml", nullptr, parent.get(), true, &first) != 0 || !first) {
      state.SkipWithError("the demo panel did not load");
      break;
    }
    benchmark::DoNotOptimize(first);
    // Tearing the panel down is not part of a load.
    state.PauseTiming();
    parent.reset();
    if (cold) ZqImageDB::Instance()->PurgeUnused();
    state.ResumeTiming();
  }
}

void BM_LoadDemoPanelCached(benchmark::State& state) {
  LoadDemo(state, false);
}
void BM_LoadDemoPanelCold(benchmark::State& state) {
  LoadDemo(state, true);
}

}  // namespace

BENCHMARK(BM_LoadDemoPanelCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDemoPanelCold)->Unit(benchmark::kMillisecond);
