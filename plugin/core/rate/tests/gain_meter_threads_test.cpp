#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "plugin/core/rate/gain_meter.h"

namespace {

// The audio thread meters blocks of two known peaks while another thread
// consumes readouts: every level read is one of those peaks (or their
// maximum), and every clip the audio thread latched is seen by a readout.
TEST(GainMeterThreads, ReadoutsRunBesideTheAudioThread) {
  Nvkp_GainMeter meter;
  meter.SetGainActive(true);
  meter.SetMetering(true);
  meter.SetGainDbNow(0.0f);
  meter.SetSampleRate(48000.0f);

  std::vector<float> quiet(64, 0.25f);
  std::vector<float> loud(64, 0.5f);
  for (int i = 0; i < 4; ++i) loud[10 + i] = 1.5f;

  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> block(64);
    for (int b = 0; b < 4000; ++b) {
      block = (b % 50 == 0) ? loud : quiet;
      meter.ProcessInPlace(block.data(), 0, 64);
      meter.ProcessInPlace(block.data(), 1, 64);
    }
    done.store(true);
  });

  int clips = 0;
  bool bad = false;
  auto read = [&] {
    for (uint32_t ch = 0; ch < 2; ++ch) {
      bool clip = false;
      const float level = meter.GetPeak(ch, &clip, true);
      bad |= level != 0.0f && level != 0.25f && level != 1.5f;
      clips += clip ? 1 : 0;
    }
  };
  while (!done.load()) read();
  audio.join();
  read();
  EXPECT_FALSE(bad);
  EXPECT_GT(clips, 0);
}

}  // namespace
