// The UI event queue's post and drain, alone and with four posting
// threads, and loading a panel of 2,000 elements through the factory.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/framework/qv_app.h"
#include "app/framework/testing/test_skin_loader.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

namespace {

const QvModuleRecord kBenchModule{"Bench", {1, 0, 0, 0}, "Ironwake Bench", nullptr, nullptr, nullptr};

struct Folder {
  Folder() {
    char pattern[] = "/tmp/iw_framework_bench_XXXXXX";
    if (!mkdtemp(pattern)) std::exit(1);
    path = pattern;
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string path;
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

class CountingApp : public QvApp {
 public:
  std::atomic<int64_t> handled{0};
  bool HandleUIEvent(const QvUIEvent& event) override {
    handled.fetch_add(1, std::memory_order_relaxed);
    return QvApp::HandleUIEvent(event);
  }
};

struct Running {
  Running() {
    TheFolder();
    parent = ZqHeadlessCreateWindow(nullptr, ZqPoint(640, 480), true);
    QvAppInitParams params;
    params.windowMode = 5;
    params.moduleHandle = &kBenchModule;
    params.company = "IronwakeBench";
    params.parentWindow = parent;
    if (!app.Init(params)) std::exit(1);
    port = dynamic_cast<ZqWindowPortHeadless*>(app.GetRootWidget()->GetWindowPort());
  }
  ~Running() {
    app.Shutdown();
    ZqHeadlessDestroyWindow(parent);
  }
  ZqNativeWindow parent = nullptr;
  CountingApp app;
  ZqWindowPortHeadless* port = nullptr;
};

// One event posted from the UI thread and drained through its wake-up (the
// window port's posted message: an eventfd written and read).
void BM_PostAndDrain(benchmark::State& state) {
  Running running;
  const QvUIEvent event(13, QvVariant(1));
  for (auto _ : state) {
    running.app.PostUIEvent(event);
    running.port->RunPending();
  }
  if (running.app.handled.load() != static_cast<int64_t>(state.iterations())) state.SkipWithError("events lost");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostAndDrain);

// The framework's own share of the above: the same post and drain with no
// wake-up (the root detached, so no port is asked to post), the drain
// called directly.
void BM_PostAndProcessWithoutWakeUp(benchmark::State& state) {
  Running running;
  running.app.GetRootWidget()->SendNotification(kZqNotifyRootWidgetDetached, nullptr);
  const QvUIEvent event(13, QvVariant(1));
  for (auto _ : state) {
    running.app.PostUIEvent(event);
    running.app.ProcessUIEvents();
  }
  if (running.app.handled.load() != static_cast<int64_t>(state.iterations())) state.SkipWithError("events lost");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostAndProcessWithoutWakeUp);

// Four threads post 1,000 events each while the UI thread drains; the time
// per event of the whole.
void BM_PostAndDrainFourPosters(benchmark::State& state) {
  constexpr int kPosters = 4;
  constexpr int kEach = 1000;
  Running running;
  for (auto _ : state) {
    const int64_t target = running.app.handled.load() + kPosters * kEach;
    std::vector<std::thread> posters;
    for (int t = 0; t < kPosters; ++t) {
      posters.emplace_back([&running, t] {
        const QvUIEvent event(13, QvVariant(t));
        for (int i = 0; i < kEach; ++i) {
          while (!running.app.PostUIEvent(event)) std::this_thread::yield();
        }
      });
    }
    while (running.app.handled.load() < target) running.port->RunPending();
    for (std::thread& p : posters) p.join();
    running.port->RunPending();
  }
  state.SetItemsProcessed(state.iterations() * kPosters * kEach);
}
BENCHMARK(BM_PostAndDrainFourPosters)->UseRealTime()->Unit(benchmark::kMillisecond);

// A panel of 2,000 elements: panels of up to 49 knobs under one panel.
void BM_LoadPanel2000(benchmark::State& state) {
  const std::string skin = TheFolder().path + "/skin";
  std::filesystem::create_directories(skin);
  {
    std::ofstream out(skin + "/big.xml");
    out << "<skin><panl id=\"main\">";
    int count = 1;
    for (int p = 0; count < 2000; ++p) {
      out << "<panl id=\"p" << (p / 10) << (p % 10) << "_\">";
      ++count;
      for (int k = 0; k < 49 && count < 2000; ++k, ++count) {
        out << "<knob id=\"k" << (k / 10) << (k % 10) << "_\" label=\"Gain\"/>";
      }
      out << "</panl>";
    }
    out << "</panl></skin>";
    if (count != 2000) state.SkipWithError("panel miscounted");
  }
  QvRecordingFactory factory(skin.c_str());
  int64_t elements = 0;
  for (auto _ : state) {
    factory.calls.clear();
    factory.kinds.clear();
    int32_t error = 0;
    ZqWidget* widget = factory.LoadPanel("big.xml", nullptr, &error);
    if (!widget) {
      state.SkipWithError("load failed");
      break;
    }
    elements = static_cast<int64_t>(factory.calls.size());
    delete widget;
  }
  state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_LoadPanel2000)->Unit(benchmark::kMillisecond);

}  // namespace
