// The model compile the build runs (target: well under 5 s for all models),
// and an engine start with one instance made on the full bundle, what a
// plug-in pays when its first instance opens.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/interface/torsacore.h"
#include "engine/runtime/testing/memory_stream.h"
#include "tools/bundle/model_compiler.h"

namespace {

// Times two jobs: compiling the whole model set into fresh objects on each pass, and starting the
// engine on a finished bundle, opening one instance and tearing both down. The second reads the
// bundle files into memory before its loop, but hands yq_init paths, so whatever yq_init does with
// them is timed. When a step fails, either one reports an error and returns instead of timing a
// partial run.
void BM_CompileAllModels(benchmark::State& state) {
  for (auto _ : state) {
    iw::models::Compiled compiled;
    iw::bundle::Files files;
    std::string error;
    if (!iw::models::buildModels(IW_MODELS_DIR, {IW_TONE_STACKS}, compiled, files, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(files.modelDatabase.data());
  }
}
BENCHMARK(BM_CompileAllModels)->Unit(benchmark::kMillisecond);

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_EngineStartAndCreate(benchmark::State& state) {
  const std::string dir = IW_BUNDLE_DIR;
  const char* names[3] = {"/image_pack.bin", "/model_database.bin", "/entry_index.bin"};
  std::vector<uint8_t> bytes[3];
  for (int k = 0; k < 3; ++k) bytes[k] = readFile(dir + names[k]);
  for (auto _ : state) {
    std::unique_ptr<MemoryStream> streams[3];
    for (int k = 0; k < 3; ++k) streams[k] = std::make_unique<MemoryStream>(bytes[k]);
    TorsaCore_Resource_Source source{};
    // The lambda below casts this back to the same array, which lives until the end of the pass,
    // past yq_release.
    source.context = streams;
    source.getStream = [](void* context, int32_t kind) -> TorsaCore_Stream* {
      auto* s = static_cast<std::unique_ptr<MemoryStream>*>(context);
      // kind follows the order of names: 1 gives the model database, and anything outside 0 to 2
      // gives null.
      return kind >= 0 && kind <= 2 ? s[kind]->get() : nullptr;
    };
    source.getCabinetPackage = [](void*, void** data, int32_t* size) {
      *data = nullptr;
      *size = 0;
    };
    int32_t index = -1;
    if (yq_init((dir + names[1]).c_str(), (dir + names[0]).c_str()) != TORSACORE_OK ||
        yq_create(&source, &index) != TORSACORE_OK) {
      state.SkipWithError("the engine did not start");
      yq_exit(1);
      return;
    }
    yq_release(index);
    // The engine is process-wide, so each pass shuts it down before the next yq_init.
    yq_exit(1);
  }
}
BENCHMARK(BM_EngineStartAndCreate)->Unit(benchmark::kMillisecond);

}  // namespace
