// The open editor at rest, served by the host's run loop every 20 ms (and
// every 10 ms, as the VST3 view asks): one serving (posted events, due
// timers, the paint), with the processor's status showing an input near
// -12 dBFS whose meters move on every serving, and with levels that stay
// put. "core_pct" is the share of one core the editor's thread spends at
// that rate (its CPU time over the time served); "painted" the share of
// servings that copied pixels to the window.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cmath>

#include "bench/ui/editor/editor_bench_session.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

namespace {

constexpr float kInputDb = -12.0f;
// What the default preset makes of it, near enough for the meters.
constexpr float kOutputDb = -9.0f;
// Settled: the meters' falls and holds and the opening's timers are done.
constexpr uint32_t kSettleMs = 4000;
// The bridge writes down every read; forgotten this often.
constexpr int64_t kClearEvery = 1024;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void SetLevels(K47RecordingBridge& bridge, float swingDb) {
  bridge.SetMeterLevels(false, kInputDb + swingDb, kInputDb + swingDb - 0.5f);
  bridge.SetMeterLevels(true, kOutputDb + swingDb, kOutputDb + swingDb - 0.5f);
}

void IdleServing(benchmark::State& state, bool moving) {
  const auto intervalMs = static_cast<uint32_t>(state.range(0));
  EditorBenchSession session;
  if (!session.IsReady() || !session.Open()) {
    state.SkipWithError("the editor did not open");
    return;
  }
  K47RecordingBridge& bridge = session.Bridge();
  bridge.SetRendering(true);
  SetLevels(bridge, 0.0f);
  for (uint32_t ms = 0; ms < kSettleMs; ms += intervalMs) session.Serve(intervalMs);
  ZqWindowPortHeadless* port = session.Port();
  port->ForgetCopies();
  int64_t n = 0;
  int64_t painted = 0;
  const double cpuBefore = ThreadCpuSeconds();
  for (auto _ : state) {
    if (moving) {
      // Up and down by a few dB each serving, as a played note's peaks go:
      // the meters both rise and fall.
      SetLevels(bridge, 3.0f * std::sin(0.7f * static_cast<float>(n)));
    }
    const int32_t copiesBefore = port->Shown().copyCount;
    session.Serve(intervalMs);
    if (port->Shown().copyCount != copiesBefore) ++painted;
    if ((++n % kClearEvery) == 0) {
      bridge.ClearRecords();
      port->ForgetCopies();
    }
  }
  const double cpuSeconds = ThreadCpuSeconds() - cpuBefore;
  const double servedSeconds = static_cast<double>(n) * intervalMs / 1000.0;
  if (n > 0) {
    state.counters["core_pct"] = 100.0 * cpuSeconds / servedSeconds;
    state.counters["painted"] = static_cast<double>(painted) / static_cast<double>(n);
  }
}

void BM_IdleServingMovingMeters(benchmark::State& state) {
  IdleServing(state, true);
}
void BM_IdleServingSteadyMeters(benchmark::State& state) {
  IdleServing(state, false);
}
BENCHMARK(BM_IdleServingMovingMeters)
    ->Arg(EditorBenchSession::kServeIntervalMs)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleServingSteadyMeters)
    ->Arg(EditorBenchSession::kServeIntervalMs)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
