// One cabinet response refresh: four neighbouring responses of a loaded grid
// blended into the 2048 samples of the record a cabinet block takes.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/interface/cabinet/cab_package.h"
#include "tools/bundle/cabinet_package.h"

namespace {

void BM_CabinetResponseRefresh(benchmark::State& state) {
  std::vector<float> grid(CABPKG_GRID_FLOATS);
  for (uint64_t i = 0; i < grid.size(); ++i) grid[i] = static_cast<float>(i % 977) * 1e-3f;
  std::string error;
  const std::vector<uint8_t> pkg = iw::bundle::writeCabinetPackage({{cabpkg_cabKeys[0], grid}}, error);
  if (cabpkg_parse(pkg.data(), static_cast<int32_t>(pkg.size())) != TORSACORE_OK) {
    state.SkipWithError("the package does not load");
    return;
  }
  TorsaCore_Cab_Response record{};
  int32_t step = 0;
  for (auto _ : state) {
    // A knob being turned: a new distance and position every refresh.
    const float distance = static_cast<float>(step % 100) * 0.01f;
    const float position = 1.0f + static_cast<float>(step % 110) * 0.1f;
    benchmark::DoNotOptimize(cabpkg_fillResponse(&record, distance, position, 0.0f, 347, step % 10));
    benchmark::DoNotOptimize(record.samples[0]);
    ++step;
  }
  state.SetItemsProcessed(state.iterations());
  cabpkg_free(0);
}
BENCHMARK(BM_CabinetResponseRefresh);

}  // namespace
