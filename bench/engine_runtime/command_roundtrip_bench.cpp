#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/runtime/dsp/command_server.h"
#include "engine/runtime/tests/server_rig.h"

// A node value through the DSP client table and back, as the flow host and
// the DSP instance's message thread do it: the command is sent, served at
// once under the program lock (a holder node forwarding into a sink that sets
// a block parameter), and its reply read out of the reply ring.
namespace {

namespace pi = iw::program_image;

pi::Node node(uint32_t type, uint32_t outlets, uint32_t stateBytes, std::vector<pi::Arg> args = {}) {
  pi::Node n;
  n.type = type;
  n.outlets = outlets;
  n.stateBytes = stateBytes;
  n.args = std::move(args);
  return n;
}

struct Bench : serverrig::ServerRig {
  uint32_t holderOffset = 0;
  bool ok = false;
  Bench() {
    if (created != 0 || loadGraph() != 0 || child(0, 1, 1) != 0) return;
    pi::Writer w;
    w.root.nodes = {node(10, 1, 8), node(1, 0, 16, {pi::portPath({0}), pi::word(0)})};
    w.root.links = {pi::Link{0, 1, 0, 0}};
    w.root.inletBindings = {pi::Binding{0, 0, 5, 0}};
    if (loadProgram(1, w) != 0) return;
    drain();
    if (c->nodeOffset(s, 1, 0, 1) != 0) return;
    holderOffset = read().words.at(0);
    ok = true;
  }
};

void BM_SendValueAndReadAck(benchmark::State& state) {
  Bench b;
  if (!b.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  TorsaCore_Reply_Read reply{0, 0, nullptr, 0};
  float v = 0.0f;
  for (auto _ : state) {
    v += 1.0f / 1024;
    b.c->sendValue(b.s, 1, 5, &v);
    benchmark::DoNotOptimize(b.c->readReply(b.s, &reply));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendValueAndReadAck);

void BM_NodeStateRequestAndReply(benchmark::State& state) {
  Bench b;
  if (!b.ok) {
    state.SkipWithError("set-up failed");
    return;
  }
  uint32_t words[TORSACORE_READ_MAX_WORDS];
  TorsaCore_Reply_Read reply{0, 0, words, sizeof words};
  for (auto _ : state) {
    b.c->nodeReadState(b.s, b.holderOffset, 0, 9);
    benchmark::DoNotOptimize(b.c->readReply(b.s, &reply));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NodeStateRequestAndReply);

}  // namespace
