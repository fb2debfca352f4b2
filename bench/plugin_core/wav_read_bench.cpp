/*
 * Times reading a WAV image from memory into a fresh QvWAVFile. The same class writes the image
 * once, before the timed loop, so each pass reads identical bytes through a new file object.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/qv_memory_file.h"
#include "plugin/core/audio_files/wav_file.h"

// A 2 s stereo 24-bit WAV at 48000 Hz read from memory with its samples
// loaded, as an impulse-response load does.
static void WavRead2sStereo24(benchmark::State& state) {
  // 2 s x 48000 frames x 2 channels x 3 bytes = 576,000 bytes.
  std::vector<uint8_t> samples(2 * 48000 * 2 * 3);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i * 131 + 7);
  QvWAVFile source;
  source.SetChannels(2);
  source.SetSampleRate(48000);
  source.SetBitsPerSample(24);
  source.SetData(samples.data(), samples.size());
  source.SetName(QvString("Bench"));
  QvMemoryFile image;
  if (source.Write(image) != 0) {
    state.SkipWithError("write failed");
    return;
  }
  for (auto _ : state) {
    QvMemoryFileStatic file(image.GetBlock(), image.GetLength());
    QvWAVFile wav;
    if (wav.Read(file, true, QvString("d")) != 0) {
      state.SkipWithError("read failed");
      break;
    }
    benchmark::DoNotOptimize(wav.GetData());
  }
  // Counts the whole image, headers included, so slightly more than the sample bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.GetLength()));
}
BENCHMARK(WavRead2sStereo24)->Unit(benchmark::kMicrosecond);
