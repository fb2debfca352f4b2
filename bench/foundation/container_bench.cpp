/*
 * Times growing a QvBuffer, draining a QvArray and copying a QvVariant dictionary. The buffer and
 * the arrays are built inside the timed loop, so their construction and filling count towards the
 * result; the dictionary is built once beforehand and stays out of it.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "foundation/qv_array.h"
#include "foundation/qv_buffer.h"
#include "foundation/qv_variant.h"

namespace {

// Doubling keeps appends amortised O(1); steps of 1024 do not.
void BM_BufferAppend(benchmark::State& state) {
  const uint32_t mode = static_cast<uint32_t>(state.range(0));
  const uint8_t chunk[64] = {};
  for (auto _ : state) {
    QvBuffer buffer(mode, 256);
    // One iteration appends 4096 chunks of 64 bytes, 262,144 bytes, the same product that
    // SetBytesProcessed is given below.
    for (int i = 0; i < 4096; ++i) buffer.Append(chunk, sizeof chunk);
    benchmark::DoNotOptimize(buffer.GetData());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 4096 * 64);
}
BENCHMARK(BM_BufferAppend)->Arg(0)->Arg(1);

// Removing at the front is O(1) thanks to the floating first index; the
// middle moves the shorter side.
void BM_ArrayDrainFront(benchmark::State& state) {
  const uint32_t count = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    QvArray<void*> array;
    for (uint32_t i = 0; i < count; ++i) array.Append(nullptr);
    while (!array.IsEmpty()) array.RemoveAt(0);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_ArrayDrainFront)->Arg(1000)->Arg(10000);

// The index follows the current count: 1000 items start at 500, and the last one left is at 1 / 2
// = 0, so it stays in range until the array is empty.
void BM_ArrayDrainMiddle(benchmark::State& state) {
  const uint32_t count = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    QvArray<void*> array;
    for (uint32_t i = 0; i < count; ++i) array.Append(nullptr);
    while (!array.IsEmpty()) array.RemoveAt(array.GetCount() / 2);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}
BENCHMARK(BM_ArrayDrainMiddle)->Arg(1000)->Arg(10000);

void BM_VariantCopyDictionary(benchmark::State& state) {
  QvVariant root;
  root.MakeDictionary();
  char name[16];
  for (int i = 0; i < 64; ++i) {
    std::snprintf(name, sizeof name, "key%d", i);
    root.Member(name) = QvVariant::FromCString(name);
  }
  for (auto _ : state) {
    // The copy dies at the end of the iteration, so its tear-down is timed too.
    QvVariant copy(root);
    benchmark::DoNotOptimize(copy.GetCount());
  }
}
BENCHMARK(BM_VariantCopyDictionary);

}  // namespace
