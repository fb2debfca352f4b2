// One initialised AAX process object of Vorn on the real engine, stereo at
// 48 kHz, on a clock that stands still; a benchmark that cannot have it is
// skipped with the reason.
#pragma once

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>

#include "bench/plugin_core/engine_world.h"
#include "platform/aax/mock_host/host_objects.h"
#include "plugin/aax/k47_aax_process.h"
#include "plugin/core/base/core_clock.h"

inline uint32_t BenchEffectClock() {
  static std::atomic<uint32_t> now{1000};
  return now.load();
}

struct BenchEffect {
  BenchEffect() : world(StartEngineWorld()) {
    g_qvCoreClock.store(&BenchEffectClock);
    up = world && process->Initialize(&controller, &transport) == AAX_SUCCESS;
  }
  ~BenchEffect() {
    process->Uninitialize();
    delete process;
  }
  BenchEffect(const BenchEffect&) = delete;
  BenchEffect& operator=(const BenchEffect&) = delete;
  bool Usable(benchmark::State& state) const {
    if (up) return true;
    state.SkipWithError(world ? "no instance" : "no engine");
    return false;
  }
  bool world;
  bool up = false;
  aaxhost::HostController controller{48000.0f, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo};
  aaxhost::HostTransport transport;
  K47AAXProcess* process = static_cast<K47AAXProcess*>(K47AAXProcess::Create());
};
