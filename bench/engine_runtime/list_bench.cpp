#include <benchmark/benchmark.h>

#include "engine/runtime/memory/list.h"

// The waiter lists and timer lists append and pop constantly; this keeps an
// eye on what one round costs.
static void BM_ListAppendPop(benchmark::State& state) {
  TorsaCore_List_Node list;
  util_listInit(&list);
  TorsaCore_List_Node node{};
  for (auto _ : state) {
    util_listAppend(&list, &node);
    benchmark::DoNotOptimize(util_listPopFront(&list));
  }
}
BENCHMARK(BM_ListAppendPop);
