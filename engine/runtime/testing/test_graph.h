// A graph on memory of its own, without an engine context, for tests that
// look at the graph alone.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/testing/test_blocks.h"
#include "tools/graph_image_writer/graph_image_writer.h"

// The constructor hands the graph raw pointers into this object's own vectors, tables and audio
// record. Those vectors must therefore not be resized while the graph lives, and the object cannot
// be copied.
struct TestGraph {
  static constexpr uint32_t kChannels = 96;
  static constexpr uint32_t kN = 16;

  std::unique_ptr<TestRegistry> registry = std::make_unique<TestRegistry>();
  TorsaCore_Graph graph;
  TorsaCore_Engine_Audio audio;
  std::vector<float> signal;
  std::vector<uint8_t> pool;
  std::vector<TorsaCore_Graph_Event> ring;
  std::vector<uint8_t> shared;
  std::vector<uint32_t> image;
  std::vector<float> engineInputs[8];
  std::vector<float> engineOutputs[8];
  float* inputTable[8];
  float* outputTable[8];

  explicit TestGraph(uint64_t poolBytes = 1 << 20, uint32_t ringCapacity = 4096, bool withConvolution = true) {
    testBlocksResetLog();
    testRegistryInit(registry.get(), withConvolution);
    signal.assign(kChannels * kN, 0.0f);
    // The 16 spare bytes cover what align() may skip, at most 15, so the graph still gets the full
    // poolBytes after rounding up.
    pool.assign(poolBytes + 16, 0);
    ring.resize(ringCapacity);
    // sharedBytes is read only after testRegistryInit has run on the registry.
    shared.assign(registry->sharedBytes + 16, 0);
    for (int i = 0; i < 8; ++i) {
      engineInputs[i].assign(kN, 0.0f);
      engineOutputs[i].assign(kN, 0.0f);
      inputTable[i] = engineInputs[i].data();
      outputTable[i] = engineOutputs[i].data();
    }
    // Zeroed first, so each field that is not set below reads as zero rather than as stack or heap
    // leftovers.
    std::memset(&audio, 0, sizeof audio);
    audio.sampleRate = 48000;
    audio.blockLength = kN;
    audio.channelStride = kN;
    audio.inputs = inputTable;
    audio.outputs = outputTable;
    audio.graph = &graph;
    TorsaCore_Graph_Memory mem;
    std::memset(&mem, 0, sizeof mem);
    // Bytes in one channel's block: 16 floats of 4 bytes, 64.
    mem.blockBytes = 4 * kN;
    mem.signal = signal.data();
    mem.signalBytes = signal.size() * sizeof(float);
    mem.shared = align(shared.data());
    mem.pool = align(pool.data());
    mem.poolBytes = poolBytes;
    mem.ring = ring.data();
    mem.ringCapacity = ringCapacity;
    // Comes last, once each buffer has its final size and address.
    graph_init(&graph, &mem, &registry->map, &audio);
  }
  ~TestGraph() {
    // Blocks that own something let go of it.
    if (graph.rootSub.ports != nullptr) graph_releasePort(&graph, &graph.root);
    // Follows the release above, which still works on the graph.
    graph_closeLocks(&graph);
  }
  TestGraph(const TestGraph&) = delete;
  TestGraph& operator=(const TestGraph&) = delete;

  // Rounds up to the next multiple of 16: 0x1009 + 15 = 0x1018, which masks to 0x1010, while
  // 0x1010 stays as it is.
  static uint8_t* align(uint8_t* p) {
    return reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(p) + 15) & ~uintptr_t{15});
  }

  // Fills the writer's sizes, then binds and builds; -> the first failure.
  TorsaCore_Result build(iw::graph_image::Writer& w, uint32_t templateNumber = 0, bool fillSizes = true) {
    // Passing false keeps the sizes the caller put in the writer, so a test can build with sizes
    // of its own.
    if (fillSizes) w.fillSizes(testBlockSizes);
    image = w.write().words;
    return bindAndBuild(templateNumber);
  }
  // Uses whatever the image member holds at the moment, so a test can change single words after a
  // build and bind again.
  TorsaCore_Result bindAndBuild(uint32_t templateNumber = 0) {
    const TorsaCore_Result rc = graph_bindImage(&graph, image.data(), static_cast<uint32_t>(image.size()));
    if (rc != TORSACORE_OK) return rc;
    TorsaCore_Graph_Port* root = nullptr;
    return graph_buildRoot(&graph, templateNumber, &root);
  }

  void run() { graph_runLocked(&graph); }
  // Channels lie one after another, kN floats each: channel 3 starts at float 48. k must stay
  // below kChannels.
  float* channel(uint32_t k) { return signal.data() + k * kN; }
  // i counts from 0, but graph_childPort counts children from 1, so port(0) asks for child 1.
  TorsaCore_Graph_Port* port(uint32_t i) { return graph_childPort(&graph.root, i + 1); }
  bool enabled(uint32_t i) { return (graph_portFlags(port(i)) & GRAPH_PORT_ENABLED) != 0; }
};

// Port builders for the writer.
namespace tg {

// Each count comes before its first channel, and the channels are consecutive: block(type, 2, 3,
// 1, 5) reads channels 3 and 4 and writes 5.
inline iw::graph_image::Port block(uint32_t type, uint32_t in, uint32_t firstIn, uint32_t out, uint32_t firstOut) {
  iw::graph_image::Port p;
  p.type = type;
  p.inputCount = in;
  p.firstInput = firstIn;
  p.outputCount = out;
  p.firstOutput = firstOut;
  return p;
}

// Here in and out are channel numbers, not counts as in block(). The factor is stored as the bit
// pattern of the float in parameter 0.
inline iw::graph_image::Port gain(uint32_t in, uint32_t out, float g) {
  iw::graph_image::Port p = block(TEST_BLOCK_GAIN, 1, in, 1, out);
  p.params.push_back({0, iw::graph_image::floatWord(g)});
  return p;
}

// The block type stays 0; what sets this port apart is the flags word in terminal.
inline iw::graph_image::Port terminal(uint32_t flags, uint32_t in, uint32_t firstIn, uint32_t out, uint32_t firstOut) {
  iw::graph_image::Port p = block(0, in, firstIn, out, firstOut);
  p.terminal = flags;
  return p;
}

}  // namespace tg
