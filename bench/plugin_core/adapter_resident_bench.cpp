// Resident memory with the full synthetic cabinet package (all 12 cabinets,
// 165 MB) in the install root: the process before any start, after one
// adapter start and after 32. The package is mapped once and the engine
// reads it in place, so its pages come in only as cabinets are played; a
// copy would bring the whole package in twice at the first start. A child
// process writes the package, so that none of the writer's memory stays
// with this one. Counters in MiB.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/interface/cabinet/cab_package.h"
#include "foundation/tests/temp_folder.h"
#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/testing/bundle_writer.h"
#include "plugin/core/testing/test_mapping.h"
#include "tools/bundle/cabinet_package.h"

namespace {

double residentMiB() {
  std::ifstream statm("/proc/self/statm");
  double size = 0.0, resident = 0.0;
  statm >> size >> resident;
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

bool writeFullPackage(const std::string& path) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    std::vector<iw::bundle::CabinetEntry> entries;
    for (int32_t cab = 0; cab < CABPKG_CABINETS; ++cab)
      entries.push_back({cabpkg_cabKeys[cab], iw::bundle::syntheticCabinetGrid(cab)});
    std::string error;
    const std::vector<uint8_t> bytes = iw::bundle::writeCabinetPackage(entries, error);
    _exit(error.empty() && bundletest::WriteFile(path, bytes) ? 0 : 1);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void AdapterResidentWithFullPackage(benchmark::State& state) {
  TempFolder root;
  const std::string data = root.Path() + "/share/Vantrel/Vorn/data/";
  for (const char* f : {"share", "share/Vantrel", "share/Vantrel/Vorn", "share/Vantrel/Vorn/data"}) root.MakeFolder(f);
  const char* previous = ::getenv("IRONWAKE_INSTALL_ROOT");
  const std::string keep = previous != nullptr ? previous : "";
  if (!writeFullPackage(data + "cupboard.bin") ||
      !bundletest::WriteFile(data + "Resources.bin", bundletest::ReadFile(IW_STAGED_RESOURCES)) ||
      ::setenv("IRONWAKE_INSTALL_ROOT", root.Path().c_str(), 1) != 0 || K47CoreAdapter::InitEngineLibrary("Vorn") < 0) {
    state.SkipWithError("no install root with the full package");
    return;
  }
  double before = 0.0, one = 0.0, all = 0.0;
  for (auto _ : state) {
    before = residentMiB();
    testmapping::TestMapping mapping;
    std::vector<std::unique_ptr<K47CoreAdapter>> adapters;
    for (int32_t i = 0; i < 32; ++i) {
      adapters.push_back(std::make_unique<K47CoreAdapter>("Vorn", &mapping));
      adapters.back()->Start();
      if (adapters.back()->GetHandle() == -1) {
        state.SkipWithError("start failed");
        break;
      }
      if (i == 0) one = residentMiB();
    }
    all = residentMiB();
    for (auto& a : adapters) a->Stop();
  }
  K47CoreAdapter::ExitEngineLibrary();
  if (previous != nullptr)
    ::setenv("IRONWAKE_INSTALL_ROOT", keep.c_str(), 1);
  else
    ::unsetenv("IRONWAKE_INSTALL_ROOT");
  state.counters["resident_MiB_before"] = before;
  state.counters["resident_MiB_one_instance"] = one;
  state.counters["resident_MiB_32_instances"] = all;
}
BENCHMARK(AdapterResidentWithFullPackage)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
