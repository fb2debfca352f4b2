/*
 * Times checksumming, base64 conversion and basic string operations. Inputs and output buffers are
 * prepared before the timed loops, so these measure the operation alone. The byte benchmarks draw
 * their data from one fixed-seed generator and report throughput in raw, unencoded bytes.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foundation/qv_base64.h"
#include "foundation/qv_crc32.h"
#include "foundation/qv_string.h"

namespace {

// A xorshift generator, of which the low byte is kept. The constant seed gives the same bytes in
// every run, so results stay comparable; it must not be zero, since the shifts and xors would then
// yield zeros for ever.
std::vector<uint8_t> Noise(size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t x = 0x9E3779B9u;
  for (uint8_t& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  return bytes;
}

void BM_Crc32(benchmark::State& state) {
  const std::vector<uint8_t> data = Noise(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(QvCrc32(data.data(), data.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Crc32)->Arg(64)->Arg(4096)->Arg(1 << 20);

void BM_Base64Encode(benchmark::State& state) {
  const std::vector<uint8_t> data = Noise(static_cast<size_t>(state.range(0)));
  std::vector<char> text(QvBase64EncodedSize(data.size()));
  for (auto _ : state) {
    QvBase64Encode(data.data(), data.size(), text.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64Encode)->Arg(4096)->Arg(1 << 20);

void BM_Base64Decode(benchmark::State& state) {
  const std::vector<uint8_t> data = Noise(static_cast<size_t>(state.range(0)));
  std::vector<char> text(QvBase64EncodedSize(data.size()));
  QvBase64Encode(data.data(), data.size(), text.data());
  // The buffer's last char is not part of the text to decode, so it is left out of the length.
  const uint64_t length = text.size() - 1;
  std::vector<uint8_t> out(QvBase64DecodedSize(length));
  for (auto _ : state) {
    benchmark::DoNotOptimize(QvBase64Decode(text.data(), length, out.data(), out.size(), nullptr));
    benchmark::ClobberMemory();
  }
  // Throughput in decoded bytes, to compare with encoding.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64Decode)->Arg(4096)->Arg(1 << 20);

void BM_StringCopy(benchmark::State& state) {
  const QvString source("a preset name of a usual length");
  for (auto _ : state) {
    QvString copy(source);
    benchmark::DoNotOptimize(copy.CStr());
  }
}
BENCHMARK(BM_StringCopy);

// Same copy as in BM_StringCopy plus one append, so the difference between the two is the price of
// the first write to a fresh copy. The source keeps its text, and every iteration starts from the
// same state.
void BM_StringCopyAndWrite(benchmark::State& state) {
  const QvString source("a preset name of a usual length");
  for (auto _ : state) {
    QvString copy(source);
    copy.Append("!");
    benchmark::DoNotOptimize(copy.CStr());
  }
}
BENCHMARK(BM_StringCopyAndWrite);

// Texts that agree up to their last character, so the whole text is walked.
void BM_StringCompare(benchmark::State& state) {
  // With the flag set, b is in lower case from its first letter, so case folding has to match the
  // non-ASCII Ü as well before the final 1 and 2 decide.
  const bool ignoreCase = state.range(0) != 0;
  const QvString a("Überdrive Clean Channel Lead 1");
  const QvString b(ignoreCase ? "überdrive clean channel lead 2" : "Überdrive Clean Channel Lead 2");
  for (auto _ : state) benchmark::DoNotOptimize(a.Compare(b, ignoreCase));
}
BENCHMARK(BM_StringCompare)->Arg(0)->Arg(1);

// Equal texts offer no early mismatch to stop at. The two strings are built separately rather than
// copied from one another.
void BM_StringEquals(benchmark::State& state) {
  const QvString a("Überdrive Clean Channel Lead 1");
  const QvString b("Überdrive Clean Channel Lead 1");
  for (auto _ : state) benchmark::DoNotOptimize(a.Equals(b));
}
BENCHMARK(BM_StringEquals);

}  // namespace
