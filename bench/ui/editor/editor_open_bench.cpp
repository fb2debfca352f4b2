// Opening the editor: the plug-in editor's Open (the product app's Init
// on Vorn's app-main) through to the first frame copied to the window, and
// closing it again (the app shut down and deleted with its window).
#include <benchmark/benchmark.h>

#include "bench/ui/editor/editor_bench_session.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

namespace {

// The first loop step after Open paints; false when nothing reached the
// window.
bool PaintFirstFrame(EditorBenchSession& session) {
  session.Step();
  ZqWindowPortHeadless* port = session.Port();
  return port != nullptr && port->Shown().copyCount > 0;
}

void BM_OpenEditorToFirstFrame(benchmark::State& state) {
  EditorBenchSession session;
  if (!session.IsReady()) {
    state.SkipWithError("no session");
    return;
  }
  for (auto _ : state) {
    if (!session.Open() || !PaintFirstFrame(session)) {
      state.SkipWithError("the editor did not open and paint");
      break;
    }
    state.PauseTiming();
    session.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenEditorToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_CloseEditor(benchmark::State& state) {
  EditorBenchSession session;
  if (!session.IsReady()) {
    state.SkipWithError("no session");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    if (!session.Open() || !PaintFirstFrame(session)) {
      state.SkipWithError("the editor did not open and paint");
      break;
    }
    state.ResumeTiming();
    session.Close();
  }
}
BENCHMARK(BM_CloseEditor)->Unit(benchmark::kMillisecond);

}  // namespace
