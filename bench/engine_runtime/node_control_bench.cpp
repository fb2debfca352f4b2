#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/nodes/node.h"
#include "engine/runtime/nodes/node_types.h"
#include "engine/runtime/testing/test_graph.h"
#include "engine/runtime/nodes/timer_list.h"

// One control step of a program of 500 timer-driven nodes (envelopes,
// smoothers, oscillators, slides, peak meters), each feeding a multiplier
// and a dB converter, as parameter paths do: the graph's event ring drained
// to its listeners (here the tempo broadcast to every tempo source), then the
// timer list advanced by one tick. At 100 steps a second, 1% of a core is
// 100 us per step.
namespace {

const TorsaCore_Node_Desc* findType(int32_t id) {
  TorsaCore_Node_Family families[] = {node_timedTypes(), node_operatorTypes(),
                                      node_converterTypes(), node_tempoTypes()};
  for (const TorsaCore_Node_Family& f : families) {
    for (uint32_t k = 0; k < f.count; ++k) {
      if (f.descs[k].typeId == id) return &f.descs[k];
    }
  }
  return nullptr;
}

struct Chain {
  alignas(16) uint8_t timedState[112];
  alignas(16) uint8_t mulState[16];
  alignas(16) uint8_t dbState[8];
  TorsaCore_Node timed, mul, db;
  TorsaCore_Node_Link* timedOut[1];
  TorsaCore_Node_Link* mulOut[1];
  TorsaCore_Node_Link* dbOut[1];
  TorsaCore_Node_Link links[2];
};

void BM_ControlStep500TimedNodes(benchmark::State& state) {
  TestGraph tg;
  TorsaCore_Timer_List list;
  etimer_listInit(&list);
  TorsaCore_Node_Env env{&list, 10, 0, 0, &tg.graph};
  const int32_t kinds[] = {90, 58, 22, 23, 89, 92};
  std::vector<Chain> chains(500);
  const uint32_t gain = 0x3f000000;  // 0.5f
  const uint32_t smootherArgs[2] = {0x3f800000, 0x40a00000};  // target 1, 5 Hz
  const uint32_t slideArgs[2] = {0x3f800000, 0x44fa0000};     // target 1, 2000 ms
  for (size_t k = 0; k < chains.size(); ++k) {
    Chain& c = chains[k];
    c = Chain{};
    int32_t kind = kinds[k % 6];
    c.timed.state = c.timedState;
    c.timed.outlets = c.timedOut;
    c.timed.outletCount = 1;
    const uint32_t* args = kind == 58 ? smootherArgs : kind == 89 ? slideArgs : nullptr;
    int32_t argCount = args != nullptr ? 2 : 0;
    node_createFromDesc(&c.timed, findType(kind), argCount, args, &env, 0);
    c.mul.state = c.mulState;
    c.mul.outlets = c.mulOut;
    c.mul.outletCount = 1;
    node_createFromDesc(&c.mul, findType(29), 1, &gain, &env, 0);
    c.db.state = c.dbState;
    c.db.outlets = c.dbOut;
    c.db.outletCount = 1;
    node_createFromDesc(&c.db, findType(40), 0, nullptr, &env, 0);
    node_linkOutlet(&c.timed, &c.links[0], 0, &c.mul, 0);
    node_linkOutlet(&c.mul, &c.links[1], 0, &c.db, 0);
    if (kind == 90) {
      const float on = 1.0f;
      c.timed.receive(&c.timed, 0, &on);  // gate the envelopes
    }
  }
  // Twenty tempo sources on a division, listening for the broadcast.
  std::vector<Chain> tempo(20);
  for (Chain& c : tempo) {
    c = Chain{};
    c.timed.state = c.timedState;
    c.timed.outlets = c.timedOut;
    c.timed.outletCount = 1;
    node_createFromDesc(&c.timed, findType(85), 0, nullptr, &env, 0);
    const int32_t division = 9;
    c.timed.receive(&c.timed, 1, &division);
  }
  TorsaCore_Graph_Event beat{nullptr, TORSACORE_EVENT_CODE_TEMPO, TORSACORE_EVENT_KIND_TEMPO, {}, 0};
  uint32_t now = 0;
  for (auto _ : state) {
    now += 10;
    beat.value.f = 100.0f + static_cast<float>(now % 40);
    graph_pushEvent(&tg.graph, &beat);
    graph_dispatchEvents(&tg.graph);
    etimer_listAdvance(&list, TorsaCore_Time{0, now});
  }
  state.counters["nodes"] = 520;
  for (Chain& c : chains) node_destroy(&c.timed);
  for (Chain& c : tempo) node_destroy(&c.timed);
  etimer_listDestroy(&list);
}
BENCHMARK(BM_ControlStep500TimedNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
