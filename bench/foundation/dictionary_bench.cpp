#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/allocation_counter/allocation_counter.h"
#include "foundation/qv_dictionary.h"
#include "foundation/qv_string.h"
#include "foundation/qv_variant.h"

namespace {

constexpr uint32_t kKeys = 100000;

std::vector<uint32_t> Shuffled(uint32_t count, uint32_t seed) {
  std::vector<uint32_t> keys(count);
  for (uint32_t i = 0; i < count; ++i) keys[i] = i * 7919u;
  uint32_t x = seed;
  for (uint32_t i = count - 1; i > 0; --i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    std::swap(keys[i], keys[x % (i + 1)]);
  }
  return keys;
}

// Reports the allocations of the timed loop per lookup, and fails the run
// when there were any.
void ReportAllocations(benchmark::State& state, uint64_t before) {
  const uint64_t allocations = CountedAllocations() - before;
  state.counters["allocs_per_lookup"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  if (allocations != 0) state.SkipWithError("a lookup allocated");
}

// The parameter cache's shape: parameter id to a pointer into a preset.
void BM_DictionaryFindUnsigned(benchmark::State& state) {
  static int values[16];
  QvDictionary<uint32_t, int*> d;
  for (uint32_t key : Shuffled(kKeys, 1)) d.Insert(key, &values[key % 16]);
  const std::vector<uint32_t> probes = Shuffled(kKeys, 2);
  size_t next = 0;
  const uint64_t before = CountedAllocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.FindNode(probes[next]));
    if (++next == probes.size()) next = 0;
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_DictionaryFindUnsigned);

void BM_DictionaryFindString(benchmark::State& state) {
  QvDictionary<QvString, uint32_t> d;
  std::vector<QvString> probes;
  char text[32];
  for (uint32_t key : Shuffled(kKeys, 3)) {
    std::snprintf(text, sizeof text, "param.%u", key);
    d.Insert(QvString(text), key);
    probes.emplace_back(text);
  }
  size_t next = 0;
  const uint64_t before = CountedAllocations();
  for (auto _ : state) {
    benchmark::DoNotOptimize(d.FindNode(probes[next]));
    if (++next == probes.size()) next = 0;
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_DictionaryFindString);

// A preferences-sized variant dictionary read by member name, as settings
// code does: the name is compared in place, never made into a key.
void BM_VariantMemberConst(benchmark::State& state) {
  QvVariant root;
  root.MakeDictionary();
  char name[16];
  for (int i = 0; i < 64; ++i) {
    std::snprintf(name, sizeof name, "key%d", i);
    root.Member(name) = QvVariant(int32_t{i});
  }
  const uint64_t before = CountedAllocations();
  for (auto _ : state) benchmark::DoNotOptimize(root.MemberConst("key42").ToInt32());
  ReportAllocations(state, before);
}
BENCHMARK(BM_VariantMemberConst);

void BM_DictionaryInsertRemove(benchmark::State& state) {
  QvDictionary<uint32_t, uint32_t> d;
  const std::vector<uint32_t> keys = Shuffled(kKeys, 4);
  for (uint32_t key : keys) d.Insert(key, key);
  size_t next = 0;
  const uint64_t before = CountedAllocations();
  for (auto _ : state) {
    d.Remove(keys[next]);
    d.Insert(keys[next], 0);
    if (++next == keys.size()) next = 0;
  }
  // One node per insert: the counter sees the allocations that happen.
  state.counters["allocs_per_op"] = benchmark::Counter(static_cast<double>(CountedAllocations() - before),
                                                       benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DictionaryInsertRemove);

}  // namespace
