// The host's UI timer reads the whole meter area: one copy and a pass over
// the 40 records under the meter lock, with DSP 0's path meters watching.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/interface/api/instance.h"
#include "engine/interface/meters/meter.h"
#include "engine/interface/torsacore.h"

namespace {

void BM_MeterRead(benchmark::State& state) {
  std::string dir = IW_BUNDLE_DIR;
  int32_t index = -1;
  if (yq_init((dir + "/model_database.bin").c_str(), (dir + "/image_pack.bin").c_str()) != TORSACORE_OK ||
      yq_create(nullptr, &index) != TORSACORE_OK) {
    state.SkipWithError("no engine");
    yq_exit(1);
    return;
  }
  TorsaCore_Instance* instance = inst_at(index);
  os_mutexLock(&instance->lock);
  meter_subscribeDspPaths(instance, 0);
  os_mutexUnlock(&instance->lock);
  uint8_t area[TORSACORE_METER_READINGS_BYTES];
  for (auto _ : state) {
    benchmark::DoNotOptimize(yq_getYQGPMeterReadings(index, area, sizeof area));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * TORSACORE_METER_READINGS_BYTES);
  yq_exit(1);
}
BENCHMARK(BM_MeterRead);

}  // namespace
