// A program context over a small test graph, with node types that log what
// the loader does to them, for the program loader's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/runtime/dsp/dsp_engine.h"
#include "engine/runtime/memory/id_map.h"
#include "engine/runtime/nodes/node_types.h"
#include "engine/runtime/programs/program.h"
#include "engine/runtime/testing/test_graph.h"
#include "tools/program_image_writer/program_image_writer.h"

namespace progrig {

namespace pi = iw::program_image;
namespace gi = iw::graph_image;

enum : uint32_t {
  PROBE = 7,          // found in the registry's first level
  PROBE_WIDE = 1000,  // the same type under a two-level key
  MUTE = 20,          // no set-value
  SINK = 1,           // the real port parameter sink
  HOLD = 10,          // the real holder
  BAD_ID = 5,         // not registered
};

// What probe nodes were asked to do.
struct ProbeLog {
  int creates;
  int destroys;
  int receives;
  uint32_t lastWord;
  int32_t lastInlet;
  int sets;
  int32_t lastSetIndex;
  uint32_t lastSetWord;
  uint32_t lastArgs[4];
  int32_t lastArgCount;
  const TorsaCore_Node_Env* lastEnv;
  int32_t lastFlags;
};
inline ProbeLog g_probe;

// State: {last word received}.
inline int32_t probeReceive(TorsaCore_Node* node, int32_t inlet, const void* value) {
  ++g_probe.receives;
  std::memcpy(&g_probe.lastWord, value, 4);
  g_probe.lastInlet = inlet;
  std::memcpy(node->state, value, 4);
  return node->outlets != nullptr ? node_send(node, 0, value) : 0;
}
inline int32_t probeSet(TorsaCore_Node* node, int32_t index, const void* value) {
  ++g_probe.sets;
  g_probe.lastSetIndex = index;
  std::memcpy(&g_probe.lastSetWord, value, 4);
  std::memcpy(node->state, value, 4);
  return 0;
}
inline int32_t probeRead(TorsaCore_Node* node, int32_t index, uint32_t* out, int32_t capacity) {
  return nodeword::readCells(node, index, out, capacity, 0, 1);
}
inline int32_t probeWrite(TorsaCore_Node* node, int32_t index, const uint32_t* words, int32_t count) {
  return nodeword::writeCells(node, index, words, count, 0, 1);
}
// An argument 0xDEAD makes creation fail.
inline int32_t probeCreate(TorsaCore_Node* node, int32_t argCount, const uint32_t* args) {
  ++g_probe.creates;
  g_probe.lastArgCount = argCount;
  for (int32_t i = 0; i < argCount && i < 4; ++i) g_probe.lastArgs[i] = args[i];
  g_probe.lastEnv = node->env;
  g_probe.lastFlags = node->flags;
  if (argCount > 0 && args[0] == 0xDEAD) return -1;
  return 4;
}
inline int32_t probeDestroy(TorsaCore_Node*) {
  ++g_probe.destroys;
  return 0;
}

inline const TorsaCore_Node_Desc kProbe = {PROBE, probeReceive, probeSet, probeRead, probeWrite,
                                           probeCreate, probeDestroy, 8};
inline const TorsaCore_Node_Desc kProbeWide = {PROBE_WIDE, probeReceive, probeSet, probeRead, probeWrite,
                                               probeCreate, probeDestroy, 8};
inline const TorsaCore_Node_Desc kMute = {MUTE, probeReceive, nullptr, nullptr, nullptr, probeCreate,
                                          probeDestroy, 8};

inline const TorsaCore_Node_Desc* realType(int32_t id) {
  for (auto family : {node_bridgeTypes, node_converterTypes}) {
    TorsaCore_Node_Family f = family();
    for (uint32_t i = 0; i < f.count; ++i) {
      if (f.descs[i].typeId == id) return &f.descs[i];
    }
  }
  return nullptr;
}

inline pi::Node probe(uint32_t outlets = 0, std::vector<pi::Arg> args = {}) {
  pi::Node n;
  n.type = PROBE;
  n.outlets = outlets;
  n.stateBytes = 8;
  n.args = std::move(args);
  return n;
}

// Root ports: 0 gain block, 1 subgraph of two gains and two free ports
// (inner 2 with two outputs, inner 3 with room to become a block), 2
// nothing, 3 gain block.
inline gi::Writer graphWriter() {
  gi::Writer w;
  w.root.channels = 4;
  gi::Port sub = tg::block(gi::subgraphType(0), 0, 0, 0, 0);
  w.root.ports = {tg::gain(0, 1, 1.0f), sub, tg::block(0, 0, 0, 0, 0), tg::gain(1, 2, 1.0f)};
  gi::Template inner;
  inner.channels = 3;
  gi::Port free2 = tg::block(0, 1, 0, 2, 1);
  gi::Port free1 = tg::block(0, 1, 0, 1, 2);
  free1.coefBytes = free1.stateBytes = free1.largeBytes = 64;
  inner.ports = {tg::gain(0, 1, 1.0f), tg::gain(1, 2, 1.0f), free2, free1};
  w.table.push_back(inner);
  return w;
}

struct Rig {
  std::unique_ptr<TestGraph> tg = std::make_unique<TestGraph>();
  TorsaCore_Id_Map registry;
  alignas(16) uint8_t registryArena[8192];
  TorsaCore_Program_Sizes sizes{4096, 16, 64, 128, 128, 64};
  std::vector<std::max_align_t> memory;
  std::unique_ptr<TorsaCore_Program_Context> ctx = std::make_unique<TorsaCore_Program_Context>();
  std::vector<uint32_t> image;  // the last image bound
  pi::Layout layout;

  explicit Rig(const TorsaCore_Program_Sizes* custom = nullptr) {
    std::memset(&g_probe, 0, sizeof g_probe);
    if (custom != nullptr) sizes = *custom;
    util_mapInit(&registry, registryArena, sizeof registryArena);
    for (const TorsaCore_Node_Desc* d : {&kProbe, &kProbeWide, &kMute, realType(SINK), realType(HOLD)}) {
      util_mapInsert(&registry, &registry.root, static_cast<uint32_t>(d->typeId), const_cast<TorsaCore_Node_Desc*>(d));
    }
    gi::Writer w = graphWriter();
    build(w);
    memory.resize(prog_memoryBytes(&sizes) / sizeof(std::max_align_t) + 1);
    prog_setUp(ctx.get(), &tg->graph, memory.data(), &sizes, &registry);
  }
  ~Rig() {
    if (ctx->rootInUse != 0) prog_tearDown(ctx.get(), ctx->arenas.root);
    prog_destroy(ctx.get());
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  void build(gi::Writer& w) { tg->build(w); }

  TorsaCore_Graph* graph() { return &tg->graph; }
  TorsaCore_Graph_Port* port(uint32_t i) { return tg->port(i); }
  uint32_t handle(uint32_t i) { return graph_handleFromPort(graph(), port(i)); }
  uint32_t innerHandle(uint32_t i) { return graph_handleFromPort(graph(), graph_childPort(port(1), i + 1)); }
  TorsaCore_Program_Instance* root() { return ctx->arenas.root; }

  // Writes the image and binds it to the port `h` names.
  TorsaCore_Result bind(const pi::Writer& w, uint32_t h) {
    pi::Image img = w.write();
    image = std::move(img.words);
    layout = img.layout;
    return rebind(h);
  }
  // Binds `image` as it stands (after a test damaged it).
  TorsaCore_Result rebind(uint32_t h) {
    return prog_bindImage(ctx.get(), h, image.data(), image.size() * 4);
  }
  void stage(const pi::Writer& w) {
    pi::Image img = w.write();
    image = std::move(img.words);
    layout = img.layout;
  }
  uint32_t& desc(uint32_t instance, uint32_t word) { return image[layout.descriptionAt[instance] + word]; }

  // Bytes used so far in each arena.
  std::vector<uint64_t> used() {
    std::vector<uint64_t> u;
    for (uint32_t k = 0; k < PROG_ARENA_COUNT; ++k) {
      u.push_back(static_cast<uint64_t>(root()->arenas[k].current - root()->arenas[k].begin));
    }
    return u;
  }
};

}  // namespace progrig
