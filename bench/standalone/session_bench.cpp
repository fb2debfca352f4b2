// The real Vorn module's session saved and restored, as the standalone does
// at exit and at start: getState, the blocks, the file written in one step
// and synced, read back and handed to setState. Not real-time work; the
// budget is 20 ms for the pair.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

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
  char pattern[] = "/tmp/iw_session_bench_XXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const std::string path = dir + "/Vorn.session";
  for (auto _ : state) {
    if (host.SaveSession(path) != 0 || host.RestoreSession(path) != 0) {
      state.SkipWithError("save or restore failed");
      break;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(SessionSaveAndRestore)->Unit(benchmark::kMillisecond);

}  // namespace
