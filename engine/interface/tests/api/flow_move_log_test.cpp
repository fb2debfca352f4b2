// A scripted session of placements, moves and clears, written as JSON lines
// for check_move_log.py: each call with its result, the events it reported
// and the flow after it (the model at every position, the slot records,
// split and join slots, topologies and the split and join positions the
// entries report).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model_rig.h"

namespace {

using namespace modelrig;

struct MoveLog : ModelFixture {
  std::FILE* out = nullptr;
  int32_t steps = 0;

  std::string list(const int32_t* v, int32_t n) {
    std::string s = "[";
    for (int32_t i = 0; i < n; ++i) s += (i ? ", " : "") + std::to_string(v[i]);
    return s + "]";
  }

  void step(const char* call, std::initializer_list<int32_t> args, int32_t result) {
    std::vector<int32_t> a(args);
    std::string line = std::string("{\"call\": \"") + call + "\", \"args\": " + list(a.data(), (int32_t)a.size()) +
                       ", \"result\": " + std::to_string(result) + ", \"events\": [";
    for (size_t i = 0; i < events().size(); ++i) {
      const Event& e = events()[i];
      int32_t words[TORSACORE_FLOW_POSITIONS];
      int32_t n = e.code == TORSACORE_EV_MODELS_MOVED ? TORSACORE_FLOW_POSITIONS : 4;
      for (int32_t k = 0; k < n; ++k) words[k] = e.word(4 * k);
      line += std::string(i ? ", " : "") + "{\"category\": " + std::to_string(e.category) +
              ", \"code\": " + std::to_string(e.code) + ", \"words\": " + list(words, n) + "}";
    }
    events().clear();
    int32_t models[TORSACORE_FLOW_POSITIONS];
    for (int32_t p = 0; p < TORSACORE_FLOW_POSITIONS; ++p) {
      models[p] = -99;
      yq_getPrimaryModelID(index, p, &models[p]);
    }
    int32_t slots[TORSACORE_FLOW_SLOT_COUNT];
    for (int32_t s = 0; s < TORSACORE_FLOW_SLOT_COUNT; ++s) slots[s] = instance()->slots[s].model.primaryIndex;
    int32_t split[2], join[2], topology[2], splitAt[2], joinAt[2];
    for (int32_t d = 0; d < 2; ++d) {
      split[d] = instance()->splitSlot[d];
      join[d] = instance()->joinSlot[d];
      yq_getFlowTopology(index, d, &topology[d]);
      TorsaCore_Model_Ref ref{};
      yq_getSplit(index, d, &splitAt[d], &ref);
      yq_getJoin(index, d, &joinAt[d], &ref);
    }
    line += "], \"models\": " + list(models, TORSACORE_FLOW_POSITIONS) + ", \"slots\": " +
            list(slots, TORSACORE_FLOW_SLOT_COUNT) + ", \"split\": " + list(split, 2) + ", \"join\": " +
            list(join, 2) + ", \"topology\": " + list(topology, 2) + ", \"splitAt\": " + list(splitAt, 2) +
            ", \"joinAt\": " + list(joinAt, 2) + "}\n";
    std::fputs(line.c_str(), out);
    ++steps;
  }

  void set(int32_t position, int32_t model) {
    TorsaCore_Model_Ref r = ref(model);
    step("setModel", {position, model}, yq_setModel(index, position, &r));
  }
  void right(int32_t p) { step("moveModelRight", {p}, yq_moveModelRight(index, p)); }
  void left(int32_t p) { step("moveModelLeft", {p}, yq_moveModelLeft(index, p)); }
  void move(int32_t from, int32_t to) { step("moveModel", {from, to}, yq_moveModel(index, from, to)); }
  void clear(int32_t p) { step("clearModel", {p}, yq_clearModel(index, p)); }
  void join(int32_t p) { step("setJoin", {p}, yq_setJoin(index, p)); }
};

TEST_F(MoveLog, ScriptedMoves) {
  const char* path = std::getenv("IW_MOVE_LOG");
  out = std::fopen(path ? path : "flow_move_log.jsonl", "w");
  ASSERT_NE(out, nullptr);
  const int32_t METERED = 24;
  const int32_t OTHER = 34;
  step("start", {}, 0);
  set(3, MODEL_A);
  right(3);
  right(4);
  right(5);
  left(6);
  left(0);
  right(39);
  move(5, 13);      // to slot 10 of path B: split after slot 1, join at the output
  set(2, MODEL_B);  // the last slot before the split
  set(3, MODEL_C);  // the first after it
  right(2);         // the split steps past the block instead
  right(2);
  left(3);
  left(2);          // across the split into an empty slot
  right(5);
  join(7);          // the join after slot 5
  set(6, METERED);  // the last slot before the join
  set(7, OTHER);    // the first after it
  right(6);         // the join steps past the block instead
  left(7);
  clear(6);
  clear(7);
  move(13, 33);  // path B of DSP 0 to path B of DSP 1
  set(23, METERED);
  move(23, 33);  // an exchange between paths: path B makes room
  left(34);
  move(34, 36);
  move(33, 35);
  clear(36);
  move(35, 38);  // the only block of a path B steps along it
  right(38);
  left(31);
  move(38, 3);  // back to DSP 0; DSP 1 loses its path B
  move(3, 3);
  move(9, 3);
  right(9);
  move(4, 14);
  set(12, METERED);
  move(14, 4);
  clear(12);
  clear(4);
  clear(45);
  move(2, 45);
  std::fclose(out);
  EXPECT_GE(steps, 30);
}

}  // namespace
