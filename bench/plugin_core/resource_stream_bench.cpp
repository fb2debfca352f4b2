// Resource stream reads: sequential reads, which never start the source over,
// and seeks to far positions, each of which decodes the entry from its start
// up to the position (the cost a cache miss has).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "plugin/core/adapter/resource_stream.h"

namespace {

class MemorySource : public IQvResourceBlockSource {
 public:
  explicit MemorySource(uint32_t n) : bytes_(n) {
    for (uint32_t k = 0; k < n; ++k) bytes_[k] = static_cast<uint8_t>(k * 13);
  }
  int32_t Restart() override { return 0; }
  int32_t ReadBlock(uint32_t at, uint32_t n, uint8_t* dst, int32_t* produced) override {
    std::memcpy(dst, bytes_.data() + at, n);
    *produced = static_cast<int32_t>(n);
    return 0;
  }
  QvResourceEntry Entry() {
    QvResourceEntry e;
    e.kind = kQvResourceImagePack;
    e.length = e.storedLength = static_cast<uint32_t>(bytes_.size());
    e.source = this;
    return e;
  }

 private:
  std::vector<uint8_t> bytes_;
};

constexpr uint32_t kEntryBytes = 4u << 20;

void SequentialReads(benchmark::State& state) {
  const auto chunk = static_cast<uint32_t>(state.range(0));
  MemorySource source(kEntryBytes);
  QvResourceEntry entry = source.Entry();
  QvResourceStream stream;
  if (stream.Open(&entry) != 0) state.SkipWithError("open failed");
  std::vector<uint8_t> out(chunk);
  uint64_t at = 0;
  uint32_t passes = 1;
  for (auto _ : state) {
    if (at + chunk > kEntryBytes) {
      state.PauseTiming();
      stream.Seek(0, TORSACORE_SEEK_SET);
      at = 0;
      ++passes;
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(stream.Read(out.data(), chunk));
    at += chunk;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * chunk);
  // One refill starts each pass (the open, then each seek back to 0); any
  // more would be reads starting the source over.
  state.counters["refills_while_reading"] = static_cast<double>(stream.GetRefillCount()) - passes;
}
BENCHMARK(SequentialReads)->Arg(64)->Arg(4096)->Arg(65536);

// Seeks that each land in a block the cache no longer holds: 40 positions
// spread over the entry, more than the 32 blocks kept.
void FarSeekReads(benchmark::State& state) {
  MemorySource source(kEntryBytes);
  QvResourceEntry entry = source.Entry();
  QvResourceStream stream;
  if (stream.Open(&entry) != 0) state.SkipWithError("open failed");
  uint8_t out[64];
  uint32_t k = 0;
  for (auto _ : state) {
    const int64_t position = static_cast<int64_t>((k++ % 40) * (kEntryBytes / 40) + 17);
    benchmark::DoNotOptimize(stream.Seek(position, TORSACORE_SEEK_SET));
    benchmark::DoNotOptimize(stream.Read(out, sizeof out));
  }
  state.counters["refills_per_seek"] =
      benchmark::Counter(static_cast<double>(stream.GetRefillCount()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(FarSeekReads);

}  // namespace
