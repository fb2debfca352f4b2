// The shipped frame plays with its lists trimmed as it plays them as built:
// two instances take the same signal, one running every list as built, and
// their outputs must match to the bit every call, their meter readings now
// and then, while models are placed, moved out and replaced (lists built
// anew, the frame's around them trimmed again).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/interface/meters/meter.h"
#include "engine/interface/tests/api/engine_rig.h"
#include "engine/interface/tests/api/model_rig.h"
#include "engine/runtime/graph/graph.h"

namespace {

constexpr int32_t kFrames = 64;

struct TrimRender : enginerig::EngineFixture {
  int32_t trimmed = -1, built = -1;

  void SetUp() override {
    EngineFixture::SetUp();
    trimmed = create();
    built = create();
    TorsaCore_Dsp_Instance* dsp = inst_at(built)->dsp;
    for (uint32_t e = 0; e < dsp->engineCount; ++e) graph_selectTrim(&dsp->engines[e].graph, false);
  }

  // Entries the instance's lists run, all subgraphs together.
  static uint32_t entries(int32_t index) {
    const TorsaCore_Graph* g = &inst_at(index)->dsp->engines[0].graph;
    return count(g->running, 0);
  }
  static uint32_t count(const TorsaCore_Graph_Sub* sub, uint32_t depth) {
    if (sub == nullptr || depth >= GRAPH_MAX_DEPTH) return 0;
    uint32_t n = sub->listCount;
    for (uint32_t i = 0; i < sub->listCount; ++i) {
      if (sub->list[i].op == GRAPH_OP_NESTED) n += count(sub->list[i].nested.sub, depth + 1);
    }
    return n;
  }

  void place(int32_t position, int32_t catalogIndex) {
    const TorsaCore_Model_Ref model = modelrig::ref(catalogIndex);
    for (int32_t index : {trimmed, built}) ASSERT_EQ(yq_setModel(index, position, &model), TORSACORE_OK) << position;
  }
  void clear(int32_t position) {
    for (int32_t index : {trimmed, built}) ASSERT_EQ(yq_clearModel(index, position), TORSACORE_OK) << position;
  }

  // Both instances play the signal's call at `at` into out (trimmed first),
  // which must match to the bit.
  void renderAlike(const std::vector<float>& signal, size_t at) {
    const float* inputs[2] = {signal.data() + at, signal.data() + at};
    for (auto& side : out) {
      for (auto& o : side) o.assign(kFrames, 1.0f);
    }
    float* a[2] = {out[0][0].data(), out[0][1].data()};
    float* b[2] = {out[1][0].data(), out[1][1].data()};
    ASSERT_EQ(yq_render(trimmed, inputs, a, kFrames, 1), TORSACORE_OK);
    ASSERT_EQ(yq_render(built, inputs, b, kFrames, 1), TORSACORE_OK);
    for (int k = 0; k < 2; ++k) {
      ASSERT_EQ(std::memcmp(out[0][k].data(), out[1][k].data(), kFrames * sizeof(float)), 0)
          << "channel " << k << " differs in the call at sample " << at;
    }
  }
  void metersAlike(size_t at) {
    std::vector<uint8_t> metersA(TORSACORE_METER_READINGS_BYTES), metersB(TORSACORE_METER_READINGS_BYTES);
    ASSERT_EQ(yq_getYQGPMeterReadings(trimmed, metersA.data(), metersA.size()), TORSACORE_OK);
    ASSERT_EQ(yq_getYQGPMeterReadings(built, metersB.data(), metersB.size()), TORSACORE_OK);
    ASSERT_EQ(metersA, metersB) << "meters differ at sample " << at;
  }
  float trimmedPeak() const {
    float peak = 0.0f;
    for (float v : out[0][0]) peak = std::fmax(peak, std::fabs(v));
    return peak;
  }

  std::vector<float> out[2][2];  // [trimmed, built][channel] of the last call
};

TEST_F(TrimRender, TrimmedListsPlayAndMeterAsTheListsAsBuilt) {
  std::vector<float> signal;
  for (int i = 0; i < 48000; ++i) {
    signal.push_back(0.7f * std::sin(0.031f * static_cast<float>(i)) * std::exp(-static_cast<float>(i % 12000) / 3000.0f));
  }
  const uint32_t asBuilt = entries(built);
  bool shorter = entries(trimmed) < asBuilt;
  int calls = 0;
  for (size_t at = 0; at + kFrames <= signal.size(); at += kFrames, ++calls) {
    // Models come and go at set calls: the lists they sit in are built
    // anew each time, and those around them trimmed again.
    switch (calls) {
      case 60: place(1, modelrig::MODEL_A); break;
      case 120: place(3, modelrig::MODEL_STEREO); break;
      case 180: place(2, modelrig::MODEL_C); break;
      case 240: clear(1); break;
      case 300: place(1, modelrig::MODEL_B); break;
      case 360: clear(3); break;
      default: break;
    }
    if (calls % 60 == 1) shorter = shorter && entries(trimmed) < entries(built);
    ASSERT_NO_FATAL_FAILURE(renderAlike(signal, at));
    if (calls % 75 == 0) {
      ASSERT_NO_FATAL_FAILURE(metersAlike(at));
    }
  }
  // The comparison means something only if the trimmed lists were shorter,
  // and their output not silent.
  EXPECT_TRUE(shorter);
  EXPECT_GT(trimmedPeak(), 0.0f);
}

// The frame's gains that sit at unity run as copies in the trimmed lists.
// Every one of them in turn is taken off unity and later set back while a
// tone plays: the trimmed instance plays what the one with the lists as
// built plays, call for call, while they glide away and back.
TEST_F(TrimRender, GainsLeavingAndComingBackToUnityPlayAsTheListsAsBuilt) {
  // A model in path A: the join and the output branch carry the tone.
  place(1, modelrig::MODEL_A);
  // The block ports whose gain passes its input now, in tree order.
  const auto passing = [](int32_t index) {
    std::vector<TorsaCore_Graph_Port*> found;
    std::vector<TorsaCore_Graph_Sub*> open{inst_at(index)->dsp->engines[0].graph.running};
    while (!open.empty()) {
      TorsaCore_Graph_Sub* sub = open.back();
      open.pop_back();
      for (uint32_t k = 0; sub != nullptr && k < sub->portCount; ++k) {
        TorsaCore_Graph_Port* port = &sub->ports[k];
        const uint32_t f = graph_portFlags(port);
        if ((f & GRAPH_PORT_SUBGRAPH) != 0) open.push_back(static_cast<TorsaCore_Graph_Sub*>(port->kind));
        const auto* desc = static_cast<const TorsaCore_Block_Desc*>(port->kind);
        if ((f & GRAPH_PORT_BLOCK) != 0 && (f & GRAPH_PORT_ENABLED) != 0 && desc != nullptr &&
            desc->passes != nullptr && port->ctx.self == port && desc->passes(&port->ctx)) {
          found.push_back(port);
        }
      }
    }
    return found;
  };
  const std::vector<TorsaCore_Graph_Port*> ports[2] = {passing(trimmed), passing(built)};
  ASSERT_EQ(ports[0].size(), ports[1].size());
  ASSERT_GT(ports[0].size(), 2u);
  bool copied = false;
  for (TorsaCore_Graph_Port* port : ports[0]) copied = copied || (graph_portFlags(port) & GRAPH_PORT_PASSING) != 0;
  EXPECT_TRUE(copied);
  const auto set = [&](size_t which, bool away) {
    for (int k = 0; k < 2; ++k) {
      TorsaCore_Graph_Port* port = ports[k][which];
      TorsaCore_Graph* graph = &inst_at(k == 0 ? trimmed : built)->dsp->engines[0].graph;
      // Index 1 is the gain of every gain type: dB for the gain stages, linear for the others.
      const bool db = static_cast<const TorsaCore_Block_Desc*>(port->kind)->typeId == 128;
      const float value = away ? (db ? -6.0f : 0.5f) : (db ? 0.0f : 1.0f);
      ASSERT_EQ(graph_setPortValue(graph, port, 1, &value), TORSACORE_OK);
    }
  };
  std::vector<float> signal;
  for (int i = 0; i < 48000; ++i) signal.push_back(0.6f * std::sin(0.021f * static_cast<float>(i)));
  const size_t count = ports[0].size();
  int calls = 0;
  for (size_t at = 0; at + kFrames <= signal.size(); at += kFrames, ++calls) {
    // Gain g goes off unity at call 20 + 20 g and comes back 10 calls later.
    if (calls >= 20 && calls % 20 == 0 && static_cast<size_t>(calls / 20 - 1) < count) set(calls / 20 - 1, true);
    if (calls >= 30 && calls % 20 == 10 && static_cast<size_t>(calls / 20 - 1) < count) set(calls / 20 - 1, false);
    ASSERT_NO_FATAL_FAILURE(renderAlike(signal, at));
    if (calls % 5 == 4) {
      ASSERT_NO_FATAL_FAILURE(metersAlike(at));
    }
  }
  EXPECT_GT(trimmedPeak(), 0.0f);
}

// The gains the trimmed lists run as clears, quiet on the silence of the
// paths left empty, are set to a new gain: they glide, and run as
// themselves, until the engine's worker, told that they settled, trims
// their lists again and they are clears once more. Throughout, the trimmed
// instance plays and meters as the one with the lists as built; a model
// placed in an empty path later wakes its gains, which run again.
TEST_F(TrimRender, GainsThatSettleOnSilenceAreClearsAgain) {
  place(1, modelrig::MODEL_A);
  // The gain ports of the lists that run (run as clears on silence, or
  // any), in tree order.
  const auto silenced = [](int32_t index, bool any) {
    std::vector<TorsaCore_Graph_Port*> found;
    std::vector<TorsaCore_Graph_Sub*> open{inst_at(index)->dsp->engines[0].graph.running};
    while (!open.empty()) {
      TorsaCore_Graph_Sub* sub = open.back();
      open.pop_back();
      for (uint32_t k = 0; sub != nullptr && k < sub->listCount; ++k) {
        if (sub->list[k].op == GRAPH_OP_NESTED) open.push_back(sub->list[k].nested.sub);
      }
      for (uint32_t k = 0; sub != nullptr && k < sub->builtCount; ++k) {
        if (sub->spare[k].op != GRAPH_OP_PROCESS) continue;
        TorsaCore_Graph_Port* port = sub->spare[k].process.ctx->self;
        if (port == nullptr || &port->ctx != sub->spare[k].process.ctx) continue;
        const auto* desc = static_cast<const TorsaCore_Block_Desc*>(port->kind);
        if (desc != nullptr && desc->passes != nullptr && (any || (graph_portFlags(port) & GRAPH_PORT_SILENCED) != 0)) {
          found.push_back(port);
        }
      }
    }
    return found;
  };
  const std::vector<TorsaCore_Graph_Port*> gains = silenced(trimmed, false);
  ASSERT_GT(gains.size(), 2u);
  // The same ports in the other instance: the same places among its gains.
  std::vector<TorsaCore_Graph_Port*> others;
  {
    const std::vector<TorsaCore_Graph_Port*> all[2] = {silenced(trimmed, true), silenced(built, true)};
    ASSERT_EQ(all[0].size(), all[1].size());
    for (TorsaCore_Graph_Port* port : gains) {
      for (size_t k = 0; k < all[0].size(); ++k) {
        if (all[0][k] == port) others.push_back(all[1][k]);
      }
    }
  }
  ASSERT_EQ(others.size(), gains.size());
  const auto stillSilenced = [&] {
    size_t n = 0;
    for (TorsaCore_Graph_Port* port : gains) n += (graph_portFlags(port) & GRAPH_PORT_SILENCED) != 0 ? 1 : 0;
    return n;
  };
  std::vector<float> signal;
  for (int i = 0; i < 48000; ++i) signal.push_back(0.6f * std::sin(0.017f * static_cast<float>(i)));
  int calls = 0;
  for (size_t at = 0; at + kFrames <= signal.size(); at += kFrames, ++calls) {
    if (calls == 20) {
      for (size_t k = 0; k < gains.size(); ++k) {
        for (int side = 0; side < 2; ++side) {
          TorsaCore_Graph_Port* port = side == 0 ? gains[k] : others[k];
          TorsaCore_Graph* graph = &inst_at(side == 0 ? trimmed : built)->dsp->engines[0].graph;
          const bool db = static_cast<const TorsaCore_Block_Desc*>(port->kind)->typeId == 128;
          const float value = db ? -6.0f : 0.5f;
          ASSERT_EQ(graph_setPortValue(graph, port, 1, &value), TORSACORE_OK);
        }
      }
      // Gliding, they are no longer quiet.
      EXPECT_EQ(stillSilenced(), 0u);
    }
    if (calls == 200) {
      // The glides ended long ago; the worker takes the marks in its own
      // time, so wait for it (a bound only against a worker that never
      // comes, not a measure of speed).
      const TorsaCore_Graph* graph = &inst_at(trimmed)->dsp->engines[0].graph;
      for (int wait = 0; wait < 2000 && graph_settledDue(graph); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      EXPECT_EQ(stillSilenced(), gains.size());
    }
    if (calls == 300) place(2, modelrig::MODEL_B);
    ASSERT_NO_FATAL_FAILURE(renderAlike(signal, at));
    if (calls % 5 == 4) {
      ASSERT_NO_FATAL_FAILURE(metersAlike(at));
    }
  }
  EXPECT_GT(trimmedPeak(), 0.0f);
}

}  // namespace
