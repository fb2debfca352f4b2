#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/qv_buffer.h"
#include "foundation/qv_variant.h"
#include "plugin/core/ir/impulse_response.h"
#include "plugin/core/testing/ir_test_images.h"

namespace {

// One user IR load as the adapter runs it: the WAV image read, converted to
// the engine form and packed as a blob.
void LoadIR(benchmark::State& state, uint32_t rate) {
  const std::vector<uint8_t> image =
      IRTestImages::Wav(1, 1, rate, 16, IRTestImages::Pcm16(IRTestImages::Decay(rate / 10)));
  for (auto _ : state) {
    QvImpulseResponse ir;
    QvBuffer blob;
    QvVariant info;
    if (ir.LoadWAV(image.data(), image.size(), QvString("bench.wav"), true) != 0 ||
        ir.BuildLegacyBlob(blob, info, 0) != 0) {
      state.SkipWithError("load failed");
      break;
    }
    benchmark::DoNotOptimize(blob.GetBlock());
  }
}

// 100 ms at 44.1 kHz: the 1.3-million-tap prototype designed, then the
// conversion to 48 kHz.
void IRLoad44100(benchmark::State& state) { LoadIR(state, 44100); }
// 100 ms at 48 kHz: no resampling.
void IRLoad48000(benchmark::State& state) { LoadIR(state, 48000); }

}  // namespace

BENCHMARK(IRLoad44100)->Unit(benchmark::kMillisecond);
BENCHMARK(IRLoad48000)->Unit(benchmark::kMicrosecond);
