// An engine context with the test blocks registered, for tests, checks and
// benchmarks that render through a whole engine.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/dsp/dsp_engine.h"
#include "engine/runtime/testing/test_blocks.h"
#include "tools/graph_image_writer/graph_image_writer.h"

// Owns the engine and the registry whose block map the engine is created with. The registry is
// declared first, so it is destroyed after the engine.
struct TestEngine {
  std::unique_ptr<TestRegistry> registry = std::make_unique<TestRegistry>();
  std::unique_ptr<TorsaCore_Dsp_Engine> engine = std::make_unique<TorsaCore_Dsp_Engine>();
  std::vector<uint32_t> image;
  // Result of dsp_createEngine, kept because a constructor cannot return it. Tests check it before
  // they build or render.
  TorsaCore_Result created = 0;

  explicit TestEngine(bool withConvolution = true) {
    // The block log is global, so it is cleared here to keep an earlier test's counts out of this
    // one.
    testBlocksResetLog();
    testRegistryInit(registry.get(), withConvolution);
    TorsaCore_Engine_Config config;
    dsp_defaultConfig(&config);
    created = dsp_createEngine(engine.get(), &config.settings, &registry->map, nullptr);
  }
  ~TestEngine() {
    // A null ports pointer means no root was built, so there is nothing to release. The release
    // works on the graph inside the engine and so has to come before dsp_freeEngine.
    if (engine->graph.rootSub.ports != nullptr) graph_releasePort(&engine->graph, &engine->graph.root);
    dsp_freeEngine(engine.get());
  }
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  TorsaCore_Graph* graph() { return &engine->graph; }

  TorsaCore_Result build(iw::graph_image::Writer& w) {
    w.fillSizes(testBlockSizes);
    // The words stay in a member because the bound graph works on this memory. A local vector
    // would leave it pointing at freed storage.
    image = w.write().words;
    TorsaCore_Result rc = graph_bindImage(graph(), image.data(), static_cast<uint32_t>(image.size()));
    if (rc != TORSACORE_OK) return rc;
    TorsaCore_Graph_Port* root = nullptr;
    return graph_buildRoot(graph(), 0, &root);
  }

  // Engine input 0 through a gain of g to engine output 0.
  TorsaCore_Result buildGain(float g) {
    iw::graph_image::Writer w;
    // The input block writes channel 0, the gain reads 0 and writes 1, and the output block reads
    // 1, hence two channels.
    w.root.channels = 2;
    iw::graph_image::Port in;
    in.type = TEST_BLOCK_INPUT;
    in.outputCount = 1;
    in.firstOutput = 0;
    in.params.push_back({0, 0});
    iw::graph_image::Port gain;
    gain.type = TEST_BLOCK_GAIN;
    gain.inputCount = 1;
    gain.firstInput = 0;
    gain.outputCount = 1;
    gain.firstOutput = 1;
    gain.params.push_back({0, iw::graph_image::floatWord(g)});
    iw::graph_image::Port out;
    out.type = TEST_BLOCK_OUTPUT;
    out.inputCount = 1;
    out.firstInput = 1;
    out.params.push_back({0, 0});
    w.root.ports = {in, gain, out};
    return build(w);
  }

  TorsaCore_Result render(const float* in, float* out, uint32_t frames) {
    const float* ins[1] = {in};
    float* outs[1] = {out};
    return dsp_render(engine.get(), ins, 1, outs, 1, frames);
  }
};
