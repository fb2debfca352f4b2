// The preset builder (target: 50 us or less for the default dictionary) and
// the descriptor lookup (200 ns or less): the builder runs for every preset
// load, the lookup for every parameter change.
#include <benchmark/benchmark.h>

#include <memory>

#include "plugin/core/params/engine_preset_builder.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/params/param_values.h"

namespace {

void BM_BuildEnginePresetOfTheDefaults(benchmark::State& state) {
  const QvParamDictionary dictionary = QvDefaultParamDictionary();
  auto image = std::make_unique<TorsaCore_Preset_Image>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(BuildEnginePreset(dictionary, false, false, false, image.get()));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BuildEnginePresetOfTheDefaults)->Unit(benchmark::kMicrosecond);

// A linked row near the end of a large table: the note of the delay's right
// side, converted through its sync.
void BM_FindParamDescriptorLinkedNote(benchmark::State& state) {
  const TorsaCore_Param_Value sync = QvIntValue(3);
  for (auto _ : state) {
    TorsaCore_Param_Value v = QvIntValue(2);
    benchmark::DoNotOptimize(QvFindParamDescriptor(0x3108, false, 35, 42, &v, &sync));
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_FindParamDescriptorLinkedNote);

// A room row: the shared table found behind the cabinet pairs.
void BM_FindParamDescriptorRoom(benchmark::State& state) {
  for (auto _ : state) {
    TorsaCore_Param_Value v = QvBoolValue(true);
    benchmark::DoNotOptimize(QvFindParamDescriptor(0x902, false, 70, 42, &v, nullptr));
  }
}
BENCHMARK(BM_FindParamDescriptorRoom);

}  // namespace
