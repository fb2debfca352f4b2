// A resting subgraph plays what its full run plays: two instances of the
// shipped frame take the same signal, one with rests allowed and one
// without, and their outputs and meter readings must match to the bit,
// through loud passages, the silence after them (where subgraphs rest),
// parameter changes made while they rest and a model placed and taken away
// meanwhile (lists built anew); so must the state of every block that
// rests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/catalog/model_catalog.h"
#include "engine/interface/meters/meter.h"
#include "engine/interface/tests/api/engine_rig.h"
#include "engine/runtime/graph/graph.h"

namespace {

constexpr int32_t kFrames = 64;

struct RestRender : enginerig::EngineFixture {
  int32_t rested = -1, full = -1;

  void SetUp() override {
    EngineFixture::SetUp();
    rested = create();
    full = create();
  }
  void TearDown() override {
    graph_selectRest(true);
    EngineFixture::TearDown();
  }

  // One call's worth through both instances, rests allowed in the first only.
  void render(const float* in, std::vector<float> (&outRested)[2], std::vector<float> (&outFull)[2]) {
    const float* inputs[2] = {in, in};
    for (int k = 0; k < 2; ++k) {
      outRested[k].assign(kFrames, 1.0f);
      outFull[k].assign(kFrames, 1.0f);
    }
    float* a[2] = {outRested[0].data(), outRested[1].data()};
    float* b[2] = {outFull[0].data(), outFull[1].data()};
    graph_selectRest(true);
    ASSERT_EQ(yq_render(rested, inputs, a, kFrames, 1), TORSACORE_OK);
    graph_selectRest(false);
    ASSERT_EQ(yq_render(full, inputs, b, kFrames, 1), TORSACORE_OK);
    graph_selectRest(true);
  }

  // Whether the blocks that can rest hold the same state in both instances,
  // whose graphs were built from one image.
  bool sameStates() const {
    const TorsaCore_Graph* a = &inst_at(rested)->dsp->engines[0].graph;
    const TorsaCore_Graph* b = &inst_at(full)->dsp->engines[0].graph;
    int compared = 0;
    const bool same = sameStates(a->running, b->running, 0, &compared);
    return same && compared > 0;
  }
  static bool sameStates(const TorsaCore_Graph_Sub* a, const TorsaCore_Graph_Sub* b, uint32_t depth, int* compared) {
    if (a == nullptr || b == nullptr || a->listCount != b->listCount || depth >= GRAPH_MAX_DEPTH) return false;
    for (uint32_t i = 0; i < a->listCount; ++i) {
      const TorsaCore_Graph_Entry& x = a->list[i];
      const TorsaCore_Graph_Entry& y = b->list[i];
      if (x.op != y.op) return false;
      if (x.op == GRAPH_OP_NESTED && !sameStates(x.nested.sub, y.nested.sub, depth + 1, compared)) return false;
      if (x.op != GRAPH_OP_PROCESS) continue;
      const auto* desc = static_cast<const TorsaCore_Block_Desc*>(x.process.ctx->self->kind);
      if (desc->quiet == nullptr) continue;
      if (std::memcmp(x.process.ctx->state, y.process.ctx->state, desc->stateBytes) != 0) return false;
      ++*compared;
    }
    return true;
  }

  // How many nested subgraphs of the instance have rested at least once.
  static int restedSubgraphs(int32_t index) {
    const TorsaCore_Graph* g = &inst_at(index)->dsp->engines[0].graph;
    int count = 0;
    countRested(g->running, 0, &count);
    return count;
  }
  static void countRested(const TorsaCore_Graph_Sub* sub, uint32_t depth, int* count) {
    if (sub == nullptr || depth >= GRAPH_MAX_DEPTH) return;
    for (uint32_t i = 0; i < sub->listCount; ++i) {
      const TorsaCore_Graph_Entry& e = sub->list[i];
      if (e.op != GRAPH_OP_NESTED) continue;
      if (e.nested.sub->quietAt != 0) ++*count;
      countRested(e.nested.sub, depth + 1, count);
    }
  }
};

TEST_F(RestRender, ARestingSubgraphPlaysAndMetersAsItsFullRun) {
  // 0.3 s of a loud, decaying tone, 2 s of silence, again.
  std::vector<float> signal;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 14400; ++i) {
      signal.push_back(0.8f * std::sin(0.05f * static_cast<float>(i)) * std::exp(-static_cast<float>(i) / 4000.0f));
    }
    signal.insert(signal.end(), 96000, 0.0f);
  }
  const TorsaCore_Param_Id inputLevel{-3, 1, 0};
  // 413: a pass block, placed in the first slot.
  int32_t passIndex = -1;
  ASSERT_EQ(catalog_findIndex(413, &passIndex), TORSACORE_OK);
  const TorsaCore_Model_Ref pass{0, passIndex, -1};
  const TorsaCore_Model_Ref none{0, -1, -1};
  std::vector<float> a[2], b[2];
  std::vector<uint8_t> metersA(TORSACORE_METER_READINGS_BYTES), metersB(TORSACORE_METER_READINGS_BYTES);
  int calls = 0;
  for (size_t at = 0; at + kFrames <= signal.size(); at += kFrames, ++calls) {
    // Halfway through each silence the input level moves, and back later.
    const size_t inPass = at % (14400 + 96000);
    if (inPass == 14400 + 48000 || inPass == 14400 + 72000) {
      TorsaCore_Param_Value v{};
      v.type = 3;
      v.value.f = inPass == 14400 + 48000 ? 0.25f : 0.75f;
      ASSERT_EQ(yq_setParameter(rested, 10, &inputLevel, &v), TORSACORE_OK);
      ASSERT_EQ(yq_setParameter(full, 10, &inputLevel, &v), TORSACORE_OK);
    }
    if (inPass == 14400 + 36000 || inPass == 14400 + 84000) {
      const TorsaCore_Model_Ref* model = inPass == 14400 + 36000 ? &pass : &none;
      ASSERT_EQ(yq_setModel(rested, 1, model), TORSACORE_OK);
      ASSERT_EQ(yq_setModel(full, 1, model), TORSACORE_OK);
    }
    render(signal.data() + at, a, b);
    for (int k = 0; k < 2; ++k) {
      ASSERT_EQ(std::memcmp(a[k].data(), b[k].data(), kFrames * sizeof(float)), 0)
          << "channel " << k << " differs in the call at sample " << at;
    }
    if (calls % 75 == 0) {
      ASSERT_EQ(yq_getYQGPMeterReadings(rested, metersA.data(), metersA.size()), TORSACORE_OK);
      ASSERT_EQ(yq_getYQGPMeterReadings(full, metersB.data(), metersB.size()), TORSACORE_OK);
      ASSERT_EQ(metersA, metersB) << "meters differ at sample " << at;
      ASSERT_TRUE(sameStates()) << "block states differ at sample " << at;
    }
  }
  // The comparison means something only if subgraphs did rest.
  EXPECT_GE(restedSubgraphs(rested), 2);
  EXPECT_EQ(restedSubgraphs(full), 0);
}

}  // namespace
