#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/runtime/memory/byte_fifo.h"

// Replies pass through the ring in small records; images and large reads in
// big ones. One write and one read of a chunk per round; the FIFO's positions
// keep moving, so pieces cross the wrap as they do in use.
static void BM_FifoWriteRead(benchmark::State& state) {
  const uint64_t chunk = static_cast<uint64_t>(state.range(0));
  std::vector<uint8_t> buffer(TORSACORE_FIFO_CAPACITY);
  std::vector<uint8_t> in(chunk, 0x5A), out(chunk);
  TorsaCore_Byte_Fifo fifo;
  util_fifoInit(&fifo, buffer.data());
  for (auto _ : state) {
    benchmark::DoNotOptimize(util_fifoWrite(&fifo, in.data(), chunk));
    benchmark::DoNotOptimize(util_fifoRead(&fifo, out.data(), chunk));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(chunk));
}
BENCHMARK(BM_FifoWriteRead)->Arg(8)->Arg(64)->Arg(1000)->Arg(16384);
