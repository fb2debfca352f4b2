// The real Vorn module's session saved and restored, as the standalone does
// at exit and at start: getState, the blocks, the file written in one step
// and synced, read back and handed to setState. Not real-time work; the
// budget is 20 ms for the pair. Argument 0 saves under /tmp, on the disk,
// where the sync dominates; 1 under /dev/shm, memory, which leaves the rest.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "platform/vst3/hosting/memory_stream.h"
#include "platform/vst3/interface_ptr.h"
#include "standalone/hosting/ktr_vst_host.h"

namespace {

void SessionSaveAndRestore(benchmark::State& state) {
  // The module finds its data under the install root; the build tree stands in for it.
  ::setenv("IRONWAKE_INSTALL_ROOT", IW_BUILD_ROOT, 0);
  KtrVSTHost host;
  if (host.LoadPlugin({48000.0, "Ironwake: Vorn/1.00", IW_VORN_BUNDLE, "Vorn", "Vantrel"}) != 0) {
    state.SkipWithError(("Vorn does not load: " + host.LoadError()).c_str());
    return;
  }
  std::string pattern = std::string(state.range(0) == 0 ? "/tmp" : "/dev/shm") + "/iw_session_bench_XXXXXX";
  const char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) {
    state.SkipWithError("no folder for the session");
    return;
  }
  const std::string dir = made;
  const std::string path = dir + "/Vorn.session";
  using Clock = std::chrono::steady_clock;
  double saving = 0.0, restoring = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const int32_t saved = host.SaveSession(path);
    const auto between = Clock::now();
    const int32_t restored = host.RestoreSession(path);
    saving += std::chrono::duration<double, std::milli>(between - start).count();
    restoring += std::chrono::duration<double, std::milli>(Clock::now() - between).count();
    if (saved != 0 || restored != 0) {
      state.SkipWithError("save or restore failed");
      break;
    }
  }
  // The plug-in's own share of a restore: setState of the same state.
  auto bytes = Steinberg::InterfacePtr<Steinberg::Hosting::MemoryStream>::adopt(new Steinberg::Hosting::MemoryStream);
  host.Component()->getState(bytes.get());
  const auto before = Clock::now();
  for (int i = 0; i < 10; ++i) {
    auto copy = Steinberg::InterfacePtr<Steinberg::Hosting::MemoryStream>::adopt(
        new Steinberg::Hosting::MemoryStream(bytes->bytes()));
    host.Component()->setState(copy.get());
  }
  state.counters["plugin_set_state_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - before).count() / 10;
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["save_ms"] = saving / n;
  state.counters["restore_ms"] = restoring / n;
  std::filesystem::remove_all(dir);
}
BENCHMARK(SessionSaveAndRestore)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
