// The linked variant's default preset through the plug-in processor's audio
// entry as a host runs it: stereo blocks of 512 frames of a plucked-string
// DI, at 44.1 kHz with the rate conversion to the engine's 48 kHz and back,
// and at 48 kHz without it, so that the conversion's share stands apart.
// Counter: the time per host sample (frame).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/interface/cabinet/cab_package.h"
#include "foundation/tests/temp_folder.h"
#include "plugin/core/params/variant_data.h"
#include "plugin/core/processor/plugin_processor.h"
#include "plugin/core/testing/bundle_writer.h"
#include "tools/bundle/cabinet_package.h"
#include "variants/tests/pluck_di.h"

namespace {

constexpr uint32_t kBlock = 512;

// An install root with the variant's data folder: the built Resources.bin
// and a package of the cabinets the three default presets play, with the
// synthetic responses the shipped package has.
struct World {
  World() {
    const std::string product = QvVariantRecord().productName;
    const std::string data = "share/Vantrel/" + product + "/data";
    for (const std::string& f : {std::string("share"), std::string("share/Vantrel"), "share/Vantrel/" + product, data})
      root.MakeFolder(f);
    std::vector<iw::bundle::CabinetEntry> cabinets;
    for (const char* key : {"4x12_closed_deep", "2x12_closed_british", "4x12_straight_british"}) {
      cabinets.push_back({key, iw::bundle::syntheticCabinetGrid(cabpkg_cabIndexForKey(key))});
    }
    std::string error;
    up = bundletest::WriteFile(root.Sub(data + "/Resources.bin"),
                               bundletest::ReadFile(std::string(IW_BUNDLE_DIR) + "/Resources.bin")) &&
         bundletest::WriteFile(root.Sub(data + "/cupboard.bin"), iw::bundle::writeCabinetPackage(cabinets, error)) &&
         error.empty() && ::setenv("IRONWAKE_INSTALL_ROOT", root.Path().c_str(), 1) == 0;
    if (up) QvPluginProcessor2::InitLibrary(0);
  }
  ~World() {
    if (up) QvPluginProcessor2::ExitLibrary();
  }
  TempFolder root;
  bool up = false;
};

bool StartWorld() {
  static World world;
  return world.up;
}

void ProcessorDefaultPreset(benchmark::State& state) {
  const auto rate = static_cast<uint32_t>(state.range(0));
  if (!StartWorld()) {
    state.SkipWithError("no install root");
    return;
  }
  QvPluginProcessor2 processor(0, nullptr, 2, 2);
  if (processor.SetupProcessing(static_cast<float>(rate), kBlock, 2, 2, false) != 0 || processor.Start() != 0) {
    state.SkipWithError("the processor did not start on an engine instance");
    return;
  }
  const std::vector<float> di = PluckDi(static_cast<int32_t>(4 * rate), rate);
  std::vector<float> left(kBlock), right(kBlock);
  float* outs[2] = {left.data(), right.data()};
  size_t at = 0;
  const auto block = [&] {
    if (at + kBlock > di.size()) at = 0;
    float* ins[2] = {const_cast<float*>(di.data()) + at, const_cast<float*>(di.data()) + at};
    at += kBlock;
    processor.Lock();
    const int32_t r = processor.Render(ins, outs, kBlock, false);
    processor.Unlock();
    return r;
  };
  // Past the start-up transition, whose dry blocks cost less.
  for (uint32_t frames = 0; frames < rate; frames += kBlock) block();
  for (auto _ : state) {
    benchmark::DoNotOptimize(block());
    benchmark::ClobberMemory();
  }
  processor.Stop();
  const double frames = static_cast<double>(state.iterations()) * kBlock;
  state.SetItemsProcessed(static_cast<int64_t>(frames));
  // Shown as the time per host frame.
  state.counters["per_sample"] =
      benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(std::string(QvVariantRecord().productName) + " default preset");
}
BENCHMARK(ProcessorDefaultPreset)->ArgName("rate")->Arg(44100)->Arg(48000)->Unit(benchmark::kMicrosecond);

}  // namespace
