// yq_loadPreset of a flow with blocks in both DSPs and both paths: muting,
// the resets, every record applied, the tempo sent and one control pass.
// With the real settle the 11 ms after the first mute dominates; with the
// settle shortened to nothing what is left is the engine's own work.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/os/os_sleep.h"

namespace {

void noSettle() {}

bool place(TorsaCore_Instance* instance, int32_t slot, int32_t catalogIndex) {
  TorsaCore_Model_Record model{};
  TorsaCore_Model_Ref ref{0, catalogIndex, -1};
  const TorsaCore_Location at = {TORSACORE_LOC_SLOT, slot};
  return flow_parseModelRef(&ref, &model) == TORSACORE_OK && flow_setModelAt(instance, &at, &model, false) == TORSACORE_OK;
}

void BM_LoadPreset(benchmark::State& state) {
  const bool realSettle = state.range(0) != 0;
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
  bool ok = place(instance, 0, 28) && place(instance, 2, 24) && place(instance, 1, 27) && place(instance, 16, 30) &&
            place(instance, 19, 28);
  const TorsaCore_Location from = {TORSACORE_LOC_SLOT, 1}, to = {TORSACORE_LOC_SLOT, 9};
  ok = ok && flow_moveWithinDsp(instance, &from, &to) == TORSACORE_OK;
  os_mutexUnlock(&instance->lock);
  std::vector<uint8_t> image(TORSACORE_PRESET_IMAGE_BYTES);
  auto* preset = reinterpret_cast<TorsaCore_Preset_Image*>(image.data());
  if (!ok || yq_writePreset(index, preset, image.size()) != TORSACORE_OK) {
    state.SkipWithError("no flow");
    yq_exit(1);
    return;
  }
  os_setSettleSleepHook(realSettle ? nullptr : noSettle);
  for (auto _ : state) benchmark::DoNotOptimize(yq_loadPreset(index, preset, image.size(), 1));
  os_setSettleSleepHook(nullptr);
  state.SetItemsProcessed(state.iterations());
  yq_exit(1);
}
BENCHMARK(BM_LoadPreset)->ArgName("realSettle")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
