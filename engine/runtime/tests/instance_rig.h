// A DSP instance over a bundle written by the bundle builder, with the test
// blocks and the real node types. The graph: engine input 0 into a poster
// (port 2, posting its first input sample every block) and through a gain
// (port 3) to engine output 0. The application model (id 0, the index's
// first name) has the poster and the gain as children.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/runtime/dsp/command_server.h"
#include "engine/runtime/dsp/dsp_instance.h"
#include "engine/runtime/nodes/node.h"
#include "engine/runtime/testing/memory_stream.h"
#include "engine/runtime/testing/test_blocks.h"
#include "tools/bundle/bundle.h"

namespace instancerig {

namespace gi = iw::graph_image;
namespace pi = iw::program_image;

enum : int32_t {
  kAppModel = 0,
  kPosterModel = 700,
  kGainModel = 701,
  kLockedModel = 702,
  kPosterValue = TORSACORE_EVENT_CODE_VALUE,  // the poster's value index
  kGainInlet = 0,                             // the gain block's parameter 0
  kHoldInlet = 300,                           // the gain program's hold node
};

inline gi::Template graphTemplate(uint32_t extraPorts) {
  gi::Template t;
  t.channels = 2;
  gi::Port in;
  in.type = TEST_BLOCK_INPUT;
  in.outputCount = 1;
  in.params.push_back({0, 0});
  gi::Port poster;
  poster.type = TEST_BLOCK_POSTER;
  poster.inputCount = 1;
  gi::Port gain;
  gain.type = TEST_BLOCK_GAIN;
  gain.inputCount = 1;
  gain.outputCount = 1;
  gain.firstOutput = 1;
  gain.params.push_back({0, gi::floatWord(1.0f)});
  gi::Port out;
  out.type = TEST_BLOCK_OUTPUT;
  out.inputCount = 1;
  out.firstInput = 1;
  out.params.push_back({0, 0});
  t.ports = {in, poster, gain, out};
  for (uint32_t k = 0; k < extraPorts; ++k) {
    gi::Port zero;
    zero.type = TEST_BLOCK_ZERO;
    zero.outputCount = 1;
    zero.firstOutput = 1;
    t.ports.push_back(zero);
  }
  return t;
}

inline iw::bundle::Description description() {
  iw::bundle::Description d;
  gi::Writer graph;
  graph.root = graphTemplate(0);
  // Templates 1..3 for several engines: template k has k extra ports.
  for (uint32_t k = 1; k <= 3; ++k) graph.table.push_back(graphTemplate(k));
  d.images.emplace_back(graph);
  // The application program keeps an empty child instance on the gain's
  // port, where the gain's models load their programs.
  pi::Writer app;
  app.root.inletCount = 1;
  pi::Instance slot;
  slot.empty = true;
  slot.extra = pi::Reserve{256, 8, 2, 32, 16, 16};
  app.root.children = {slot};
  app.portBindings = {pi::PortBinding{{3}, {1}}};
  d.images.emplace_back(app);
  // The gain's program holds what is sent to inlet kHoldInlet.
  pi::Writer gainProgram;
  pi::Node hold;
  hold.type = 10;
  hold.outlets = 1;
  hold.stateBytes = 8;
  gainProgram.root.nodes = {hold};
  gainProgram.root.inletBindings = {pi::Binding{0, 0, kHoldInlet, 0}};
  gainProgram.root.inletCount = 1;
  d.images.emplace_back(gainProgram);
  iw::bundle::Model appModel;
  appModel.id = kAppModel;
  appModel.image = 1;
  appModel.children = {0, 1};
  iw::bundle::Model poster;
  poster.id = kPosterModel;
  poster.image = 1;
  poster.outputs.push_back({380, 3, kPosterValue, 0, 0, {}});
  iw::bundle::Model gain;
  gain.id = kGainModel;
  gain.image = 2;
  gain.parameters.push_back({10, 3, kGainInlet, 0, 0, gi::floatWord(1.0f), {}});
  iw::bundle::Model locked;
  locked.id = kLockedModel;
  locked.loadable = false;
  d.models = {appModel, poster, gain, locked};
  iw::bundle::Node posterNode;
  posterNode.type = TEST_BLOCK_POSTER;
  posterNode.port = 2;
  posterNode.choices = {1};
  iw::bundle::Node gainNode;
  gainNode.type = TEST_BLOCK_GAIN;
  gainNode.port = 3;
  gainNode.choices = {2, 3};
  d.nodes = {posterNode, gainNode};
  d.names = {TORSACORE_APP_PROGRAM_NAME};
  return d;
}

inline iw::bundle::Files buildFiles() {
  iw::bundle::Description d = description();
  iw::bundle::Files f;
  std::string error;
  EXPECT_TRUE(iw::bundle::build(d, testBlockSizes, f, error)) << error;
  return f;
}

// Engine settings small enough to create and free many times.
inline TorsaCore_Engine_Config smallConfig(uint32_t engines = 1) {
  TorsaCore_Engine_Config c;
  dsp_defaultConfig(&c);
  c.engineCount = engines;
  TorsaCore_Engine_Settings& s = c.settings;
  s.graphBytes1 = 1 << 16;
  s.graphBytes2 = 1 << 16;
  s.graphBytes3 = 1 << 20;
  s.graphRecords264 = 256;
  s.programStateBytes = 1 << 16;
  s.programInstances = 64;
  s.programNodes = 256;
  s.programPointerSlots = 1024;
  s.programLinks = 1024;
  s.programIntSlots = 1024;
  s.graphImageBytes = 1 << 16;
  s.programImageBytes = 1 << 16;
  return c;
}

// Waits for a condition that the message thread makes true; the generous
// limit only keeps a broken build from hanging the test run.
struct Signal {
  std::mutex m;
  std::condition_variable cv;
  template <class F>
  bool waitFor(F done) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::seconds(60), done);
  }
  void notify() {
    std::lock_guard<std::mutex> l(m);
    cv.notify_all();
  }
};

struct Rig {
  iw::bundle::Files files = buildFiles();
  MemoryStream pack{files.imagePack};
  MemoryStream db{files.modelDatabase};
  MemoryStream index{files.entryIndex};
  std::unique_ptr<TestRegistry> blocks = std::make_unique<TestRegistry>();
  TorsaCore_Id_Map nodes{};
  std::unique_ptr<TorsaCore_Dsp_Instance> instance = std::make_unique<TorsaCore_Dsp_Instance>();
  TorsaCore_Result created = 0;

  explicit Rig(uint32_t engines = 1) {
    testBlocksResetLog();
    testRegistryInit(blocks.get(), true);
    EXPECT_EQ(node_buildRegistry(&nodes), TORSACORE_OK);
    TorsaCore_Engine_Config config = smallConfig(engines);
    created = dsp_createInstance(instance.get(), &config, &blocks->map, &nodes, nullptr, db.get(), index.get(),
                                 pack.get());
  }
  ~Rig() {
    dsp_stopInstance(instance.get());
    node_freeRegistry(&nodes);
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  TorsaCore_Dsp_Instance* in() { return instance.get(); }
  TorsaCore_Engine_Link* link(uint32_t i = 0) { return &instance->links[i]; }
  TorsaCore_Program_Record* root(uint32_t i = 0) { return instance->links[i].root; }
  TorsaCore_Dsp_Engine* engine(uint32_t i = 0) { return &instance->engines[i]; }
  TorsaCore_Command_Server* server(uint32_t i = 0) { return &instance->engines[i].server; }

  // Loads the graph and the application model with its children.
  TorsaCore_Result loadApp() {
    TorsaCore_Result r = res_loadAllPrograms(in());
    if (r < 0) return r;
    int32_t entry = -1;
    r = res_findProgramEntry(&instance->entryIndex, &entry);
    if (r < 0) return r;
    return res_loadModelById(in(), root(), entry);
  }

  TorsaCore_Program_Record* child(int32_t type) {
    TorsaCore_Program_Record* out = nullptr;
    EXPECT_EQ(res_findChildByType(in(), root(), type, &out), TORSACORE_OK);
    return out;
  }

  // Renders blocks of a constant input through engine 0.
  void render(float value, uint32_t blocks16) {
    std::vector<float> input(16 * blocks16, value);
    std::vector<float> output(input.size());
    const float* ins[1] = {input.data()};
    float* outs[1] = {output.data()};
    dsp_render(engine(), ins, 1, outs, 1, static_cast<uint32_t>(input.size()));
  }

  uint32_t subscriptionsOf(uint32_t handle) {
    uint32_t n = 0;
    for (TorsaCore_Listener_Record* r = server()->handles[handle].subscriptions; r != nullptr; r = r->next) ++n;
    return n;
  }
};

}  // namespace instancerig
