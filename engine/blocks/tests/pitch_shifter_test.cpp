// The spectral pitch shifter (40014), its frame engine and its attack
// detector.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/blocks/pitch_frame.h"
#include "engine/blocks/pitch_transient.h"
#include "engine/blocks/pitch_shifter.h"
#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr double kRate = 48000.0;
constexpr double kPiD = 3.14159265358979323846;

// Decaying sine bursts with a sharp start: one per entry of `starts`
// (seconds), each at its own level (dB), decaying with time constant `decay`.
std::vector<float> bursts(double seconds, const std::vector<double>& starts, const std::vector<double>& levels,
                          double decay = 0.04) {
  std::vector<float> x(static_cast<size_t>(seconds * kRate), 0.0f);
  for (size_t b = 0; b < starts.size(); ++b) {
    const double amp = std::pow(10.0, levels[b] / 20.0);
    const size_t first = static_cast<size_t>(starts[b] * kRate);
    for (size_t i = first; i < x.size() && i < first + static_cast<size_t>(3.0 * decay * kRate); ++i) {
      const double t = (i - first) / kRate;
      x[i] += static_cast<float>(amp * std::exp(-t / decay) * std::sin(2.0 * kPiD * 330.0 * t));
    }
  }
  return x;
}

struct Onset {
  double seconds;
  int32_t kind;
};

struct DetectorRig {
  TransientDetector det;
  float ring[SPB_DET_BANDS * SPB_DET_BAND_RING];
  float highPass[5];
  DetectorRig() { spb_detectorInit(&det, 16.0f / 48000.0f, ring, highPass); }

  std::vector<Onset> run(const std::vector<float>& x) {
    std::vector<Onset> found;
    for (size_t at = 0; at + 16 <= x.size(); at += 16) {
      spb_detectorProcess(&det, x.data() + at);
      if (det.decided != 0 && det.kind != 0) found.push_back({(at + 16) / kRate, det.kind});
    }
    return found;
  }
};

TEST(PitchDetector, ALevelAtOrBelowTheGateNeverReportsAnOnset) {
  const std::vector<float> x = bursts(1.0, {0.1, 0.4, 0.7}, {-60.0, -60.0, -60.0});
  DetectorRig gated;  // gate -50 dB
  EXPECT_TRUE(gated.run(x).empty());
  DetectorRig open;
  spb_detectorSetParam(&open.det, 0, -90.0f);
  EXPECT_EQ(open.run(x).size(), 3u);
}

TEST(PitchDetector, WithTheTypeThresholdAtZeroEveryHardDecisionIsKindOne) {
  const std::vector<float> x = bursts(1.5, {0.1, 0.4, 0.7, 1.0}, {-12.0, -6.0, -9.0, -3.0});
  DetectorRig plain;
  const std::vector<Onset> found = plain.run(x);
  ASSERT_EQ(found.size(), 4u);
  for (const Onset& o : found) EXPECT_EQ(o.kind, 1) << o.seconds;
  // Each onset lies within a decision frame and a block after its burst.
  const double starts[] = {0.1, 0.4, 0.7, 1.0};
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_GE(found[i].seconds, starts[i]);
    EXPECT_LE(found[i].seconds, starts[i] + 144.0 / kRate);
  }
  // A threshold no attack rises by in 16 blocks makes the same decisions soft.
  DetectorRig strict;
  spb_detectorSetParam(&strict.det, 6, 200.0f);
  const std::vector<Onset> soft = strict.run(x);
  ASSERT_EQ(soft.size(), 4u);
  for (const Onset& o : soft) EXPECT_EQ(o.kind, 2) << o.seconds;
}

TEST(PitchDetector, AJumpOfMoreThanTwelveDecibelsClearsTheRetriggerHold) {
  // Slowly decaying notes 250 ms apart, under a one-second retrigger hold:
  // a second attack at the first one's level is swallowed, one 30 dB above
  // it still comes through.
  DetectorRig same;
  spb_detectorSetParam(&same.det, 4, 1.0f);
  EXPECT_EQ(same.run(bursts(1.2, {0.1, 0.35}, {-40.0, -40.0}, 0.3)).size(), 1u);
  DetectorRig louder;
  spb_detectorSetParam(&louder.det, 4, 1.0f);
  const std::vector<Onset> found = louder.run(bursts(1.2, {0.1, 0.35}, {-40.0, -10.0}, 0.3));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_NEAR(found[1].seconds, 0.35, 0.005);
  // Without the hold the same-level attack is found too.
  DetectorRig unheld;
  spb_detectorSetParam(&unheld.det, 4, 0.0f);
  EXPECT_EQ(unheld.run(bursts(1.2, {0.1, 0.35}, {-40.0, -40.0}, 0.3)).size(), 2u);
}

// --- Frame engine -----------------------------------------------------------

struct FrameRig {
  SpbRealFft2048 fft;
  FrameEngine fe;
  float hann[SPB_GRAIN];
  FrameRig() {
    EXPECT_EQ(spb_realFftInit(&fft), 0);
    spb_frameInit(&fe, &fft, hann);
  }
  ~FrameRig() { spb_realFftFree(&fft); }
};

TEST(PitchFrame, AtRatioOneTheReadStepsExactlyTwoRingSamples) {
  static InputRing ring{};
  float block[16];
  for (int32_t b = 0; b < SPB_RING_LENGTH / 16; ++b) {
    for (int32_t j = 0; j < 16; ++j) block[j] = static_cast<float>((b * 16 + j) % 4096);
    spb_ringWrite(&ring, block, 16);
  }
  for (int32_t j = 0; j < 16; ++j) block[j] = static_cast<float>(j);  // wraps the write position
  spb_ringWrite(&ring, block, 16);

  const int64_t step = spb_readStep(1.0f);
  EXPECT_EQ(step, 2 << 16);
  const int64_t base = spb_readBase(&ring, 0, SPB_FRAME, step);
  EXPECT_EQ(base & 0xffff, 0);
  EXPECT_EQ(spb_ringSample(&ring, base, step, SPB_FRAME - 1), 15.0f);  // the newest sample
  EXPECT_EQ(spb_ringSample(&ring, base, step, SPB_FRAME - 2), 13.0f);
  int32_t exactSteps = 0;
  for (int32_t i = 0; i + 1 < SPB_FRAME - 8; ++i) {
    const float d = spb_ringSample(&ring, base, step, i + 1) - spb_ringSample(&ring, base, step, i);
    if (d == 2.0f) ++exactSteps;
  }
  EXPECT_GE(exactSteps, SPB_FRAME - 12);  // all but where the ramp itself restarts
  // An octave up steps four, and a jitter offset moves the end back.
  EXPECT_EQ(spb_readStep(2.0f), 4 << 16);
  const int64_t back = spb_readBase(&ring, 5, SPB_FRAME, step);
  EXPECT_EQ(spb_ringSample(&ring, back, step, SPB_FRAME - 1), 10.0f);
}

TEST(PitchFrame, AHardOnsetGrainIsCentredAndPassesTheInputPhases) {
  FrameRig rig;
  float* window = rig.fe.work;
  GrainPlanner* pl = &rig.fe.planner;
  spb_planGrain(pl, 1.0f, 0, window);  // a steady frame first
  EXPECT_EQ(pl->state, 0);
  spb_planGrain(pl, 1.0f, 1, window);
  EXPECT_EQ(pl->state, 1);
  ASSERT_EQ(pl->length, SPB_GRAIN);
  EXPECT_EQ(pl->advance, SPB_FRAME_OUT);
  const int32_t start = SPB_FRAME - pl->length;
  for (int32_t i = 0; i < start; ++i) ASSERT_EQ(window[i], 0.0f) << i;
  int32_t top = start;
  for (int32_t i = start; i < SPB_FRAME; ++i) {
    if (window[i] > window[top]) top = i;
  }
  const double centre = start + (pl->length - 1) / 2.0;
  EXPECT_LE(std::fabs(top - centre), 0.5 + 1e-9);
  for (int32_t j = 0; j < pl->length / 2; ++j) {
    EXPECT_NEAR(window[start + j + 1], window[SPB_FRAME - 1 - j], 0.02f) << j;  // near-symmetric
  }
  // The synthesis window of a transient run is the analysis window's tail,
  // and the grain sounds at full level: the attack is not ducked.
  EXPECT_EQ(pl->tail, 1);
  EXPECT_EQ(pl->start, SPB_FRAME - SPB_GRAIN);
  EXPECT_GT(pl->gain, 1.0f);
  EXPECT_LT(pl->gain, 2.1f);
  spb_planGrain(pl, 1.0f, 0, window);
  EXPECT_GT(pl->gain, 0.5f);

  std::vector<float> re(SPB_BINS), im(SPB_BINS), y(2 * SPB_BINS);
  uint32_t s = 1;
  for (int32_t k = 0; k < SPB_BINS; ++k) {
    s = s * 1664525u + 1013904223u;
    re[k] = static_cast<float>(s >> 8) / 16777216.0f - 0.5f;
    im[k] = static_cast<float>(s & 0xffff) / 65536.0f - 0.5f;
    rig.fe.prevSpectrum[2 * k] = im[k];
    rig.fe.prevSpectrum[2 * k + 1] = re[k];
  }
  for (int32_t kind : {1, 2}) {
    spb_vocoderRun(&rig.fe, re.data(), im.data(), 1.0f, kind, 64.0f, y.data());
    for (int32_t k = 0; k < SPB_BINS; ++k) {
      ASSERT_EQ(y[2 * k], re[k]) << kind << " " << k;
      ASSERT_EQ(y[2 * k + 1], im[k]) << kind << " " << k;
    }
    EXPECT_EQ(rig.fe.vocoder.prevCount, 0);  // no peaks carried past an onset
  }
}

TEST(PitchFrame, ASpectrumWithoutPeaksComesOutUnchanged) {
  FrameRig rig;
  std::vector<float> re(SPB_BINS), im(SPB_BINS), y(2 * SPB_BINS);
  for (int32_t k = 0; k < SPB_BINS; ++k) {
    // Below the picker's floor of 1e-5 in power everywhere.
    re[k] = 1e-3f * std::sin(0.37f * k);
    im[k] = 1e-3f * std::cos(0.11f * k);
  }
  spb_planGrain(&rig.fe.planner, 1.0f, 0, rig.fe.work);
  spb_vocoderRun(&rig.fe, re.data(), im.data(), 1.0f, 0, 64.0f, y.data());
  EXPECT_EQ(rig.fe.vocoder.curCount, 0);
  for (int32_t k = 0; k < SPB_BINS; ++k) {
    ASSERT_EQ(y[2 * k], re[k]) << k;
    ASSERT_EQ(y[2 * k + 1], im[k]) << k;
  }
  // With a peak in it (at its bin's own frequency: bin 256 turns a whole
  // number of times in 64 samples), the peak is kept at its magnitude and
  // the bins more than 100 away are left alone.
  re[256] = 50.0f;
  im[256] = 0.0f;
  rig.fe.prevSpectrum[512] = 50.0f;
  rig.fe.prevSpectrum[513] = 0.0f;
  spb_vocoderRun(&rig.fe, re.data(), im.data(), 1.0f, 0, 64.0f, y.data());
  ASSERT_EQ(rig.fe.vocoder.curCount, 1);
  EXPECT_EQ(rig.fe.vocoder.cur[0].bin, 256);
  EXPECT_NEAR(rig.fe.vocoder.cur[0].frequency, 256 * 6.2831855f / 2048, 1e-5f);
  EXPECT_NEAR(std::hypot(y[512], y[513]), 50.0f, 1e-3f);
  EXPECT_EQ(y[2 * 100], re[100]);
  EXPECT_EQ(y[2 * 100 + 1], im[100]);
}

// --- The block ----------------------------------------------------------------

class SpectralShifter : public HostTest {
 protected:
  BlockHost_Block* shifter() {
    BlockHost_Block* b = place(40014);
    return b;
  }
  static SpectralShifterCore* core(BlockHost_Block* b) {
    return static_cast<SpectralShifterCore*>(b->ctx.coef);
  }
  // One block of a sine at hz, continuing phase.
  void tone(BlockHost_Block* b, double hz, double level = 0.5) {
    for (int32_t j = 0; j < BLOCKHOST_N; ++j, ++sampleIndex) {
      blockHost_in(b, 0)[j] = static_cast<float>(level * std::sin(2.0 * kPiD * hz * sampleIndex / kRate));
    }
  }
  // Magnitude of the output's component at hz over a stretch of samples.
  static double component(const std::vector<float>& x, double hz) {
    double c = 0, s = 0;
    for (size_t i = 0; i < x.size(); ++i) {
      c += x[i] * std::cos(2.0 * kPiD * hz * i / kRate);
      s += x[i] * std::sin(2.0 * kPiD * hz * i / kRate);
    }
    return 2.0 * std::hypot(c, s) / x.size();
  }
  int64_t sampleIndex = 0;
};

TEST_F(SpectralShifter, TheDescriptorHasReleaseAndNoReset) {
  BlockHost_Block* b = shifter();
  EXPECT_NE(b->desc->init, nullptr);
  EXPECT_NE(b->desc->release, nullptr);
  EXPECT_NE(b->desc->setParam, nullptr);
  EXPECT_NE(b->desc->process, nullptr);
  EXPECT_EQ(b->desc->reset, nullptr);
  EXPECT_EQ(b->desc->coefBytes, 124144u);
  EXPECT_EQ(b->desc->stateBytes, 24u);
  EXPECT_NE(core(b)->fft, nullptr);
}

TEST_F(SpectralShifter, ContinuousModeCarriesNoDrySignal) {
  BlockHost_Block* b = shifter();
  blockHost_setFloat(b, 0, 12.0f);
  std::vector<float> out;
  for (int32_t n = 0; n < 3500; ++n) {
    tone(b, 220.0);
    blockHost_process(b);
    if (n < 4) {
      // Before the first grain leaves the frame engine nothing at all comes out.
      for (int32_t j = 0; j < BLOCKHOST_N; ++j) ASSERT_EQ(blockHost_out(b, 0)[j], 0.0f) << n;
    }
    if (n >= 2000) out.insert(out.end(), blockHost_out(b, 0), blockHost_out(b, 0) + BLOCKHOST_N);
  }
  const double shifted = component(out, 440.0);
  const double dry = component(out, 220.0);
  EXPECT_NEAR(shifted, 0.5, 0.05);
  EXPECT_LT(dry, shifted * 1e-3);
}

TEST_F(SpectralShifter, BothFrameModesShiftATone) {
  struct Case {
    int32_t singleFrame;
    float semitones;
  };
  const Case cases[] = {{0, 7.0f}, {0, -12.0f}, {1, 12.0f}, {1, -7.0f}};
  for (const Case& c : cases) {
    BlockHost_Block b{};
    ASSERT_EQ(blockHost_place(&engine, &b, 40014), TORSACORE_OK);
    blockHost_setInt(&b, 21, c.singleFrame);
    blockHost_setFloat(&b, 0, c.semitones);
    std::vector<float> out;
    sampleIndex = 0;
    for (int32_t n = 0; n < 3500; ++n) {
      tone(&b, 220.0);
      blockHost_process(&b);
      if (n >= 2000) out.insert(out.end(), blockHost_out(&b, 0), blockHost_out(&b, 0) + BLOCKHOST_N);
    }
    const double hz = 220.0 * std::pow(2.0, c.semitones / 12.0);
    double total = 0.0;
    for (float y : out) total += static_cast<double>(y) * y;
    const double rms = std::sqrt(total / out.size());
    const double wanted = component(out, hz);
    // Nearly all of the output is the shifted tone, at about the input's level.
    EXPECT_NEAR(wanted, 0.5, 0.08) << c.singleFrame << " " << c.semitones;
    EXPECT_GT(wanted / std::sqrt(2.0) / rms, 0.99) << c.singleFrame << " " << c.semitones;
    blockHost_remove(&b);
  }
}

TEST_F(SpectralShifter, TheShiftIsHeldAtTwentyFiveSemitonesUp) {
  struct Case {
    float target;
    float held;
  };
  // Downward shifts go as far as ten octaves (where a frame reads only a few
  // ring samples); beyond that the ratio would underflow.
  const Case cases[] = {{30.0f, 25.0f},    {25.0f, 25.0f},     {24.5f, 24.5f},
                        {-30.0f, -30.0f},  {-119.0f, -119.0f}, {-1e6f, -120.0f}};
  for (const Case& c : cases) {
    BlockHost_Block b{};
    ASSERT_EQ(blockHost_place(&engine, &b, 40014), TORSACORE_OK);
    blockHost_setFloat(&b, 11, 1e6f);  // no glide to speak of
    blockHost_setFloat(&b, 0, c.target);
    fill(blockHost_in(&b, 0), 0.5f);
    for (int32_t n = 0; n < 300; ++n) {
      blockHost_process(&b);
      ASSERT_LE(core(&b)->pitch, 25.0f);
      for (int32_t j = 0; j < BLOCKHOST_N; ++j) ASSERT_TRUE(std::isfinite(blockHost_out(&b, 0)[j]));
    }
    EXPECT_FLOAT_EQ(core(&b)->pitch, c.held) << c.target;
    blockHost_remove(&b);
  }
}

TEST_F(SpectralShifter, MomentaryModeGlidesAndFadesOverThirtyMilliseconds) {
  BlockHost_Block* b = shifter();
  blockHost_setInt(b, 13, 1);
  blockHost_setFloat(b, 0, 12.0f);
  SpectralShifterCore* c = core(b);
  const float rate = 200.0f * 16.0f / 48000.0f;  // semitones per block
  const int32_t fadeBlocks = 90;                   // 30 ms

  // Idle: the input passes untouched.
  for (int32_t n = 0; n < 20; ++n) {
    tone(b, 220.0);
    blockHost_process(b);
    for (int32_t j = 0; j < BLOCKHOST_N; ++j) ASSERT_EQ(blockHost_out(b, 0)[j], blockHost_in(b, 0)[j]);
  }
  blockHost_setInt(b, 14, 1);
  int32_t faded = -1;
  for (int32_t n = 1; n <= 200; ++n) {
    tone(b, 220.0);
    blockHost_process(b);
    EXPECT_NEAR(c->pitch, std::fmin(12.0f, n * rate), 1e-3f) << n;
    if (faded < 0 && c->momentary == 2) faded = n;
    if (faded < 0) {
      EXPECT_EQ(c->momentary, 1);
      EXPECT_NEAR(c->crossFade, n / static_cast<float>(fadeBlocks), 1e-4f) << n;
    }
  }
  EXPECT_NEAR(faded, fadeBlocks, 1);

  // Release: back at the returning rate, fading out over the last 30 ms.
  blockHost_setInt(b, 14, 0);
  int32_t fadingOut = -1, idle = -1;
  for (int32_t n = 1; n <= 300 && idle < 0; ++n) {
    tone(b, 220.0);
    blockHost_process(b);
    EXPECT_NEAR(c->pitch, std::fmax(0.0f, 12.0f - n * rate), 1e-3f) << n;
    if (fadingOut < 0 && c->momentary == 4) fadingOut = n;
    if (c->momentary == 0) idle = n;
  }
  const int32_t glideBlocks = static_cast<int32_t>(std::ceil(12.0f / rate));  // 180
  EXPECT_NEAR(fadingOut, glideBlocks - fadeBlocks, 2);
  EXPECT_NEAR(idle - fadingOut, fadeBlocks, 1);
  EXPECT_EQ(c->crossFade, 0.0f);
}

TEST_F(SpectralShifter, PressingAgainWhileGlidingBackKeepsTheWetSignalOn) {
  BlockHost_Block* b = shifter();
  blockHost_setInt(b, 13, 1);
  blockHost_setFloat(b, 0, 12.0f);
  SpectralShifterCore* c = core(b);
  blockHost_setInt(b, 14, 1);
  for (int32_t n = 0; n < 200; ++n) blockHost_process(b);
  blockHost_setInt(b, 14, 0);
  for (int32_t n = 0; n < 10; ++n) blockHost_process(b);
  ASSERT_EQ(c->momentary, 3);
  blockHost_setInt(b, 14, 1);
  blockHost_process(b);
  EXPECT_EQ(c->momentary, 2);
  EXPECT_EQ(c->crossFade, 1.0f);
}

TEST_F(SpectralShifter, FreezeWaitsForEnoughInputAndThenHolds) {
  BlockHost_Block* b = shifter();
  blockHost_setInt(b, 13, 3);
  blockHost_setFloat(b, 19, 0.01f);  // quick fade-in
  blockHost_setInt(b, 14, 1);
  SpectralShifterCore* c = core(b);
  // 2048 frame samples at twice the ratio, plus 100: 263 blocks of input.
  const int32_t needed = (2 * 2048 + 100 + 15) / 16;
  int32_t frozeAt = -1;
  for (int32_t n = 1; n <= 400; ++n) {
    tone(b, 220.0);
    blockHost_process(b);
    if (c->frozen != 0 && frozeAt < 0) frozeAt = n;
    if (frozeAt < 0) {
      for (int32_t j = 0; j < BLOCKHOST_N; ++j) ASSERT_EQ(blockHost_out(b, 0)[j], 0.0f) << n;
    }
  }
  EXPECT_EQ(frozeAt, needed);

  // Frozen: the input no longer reaches the ring or the detector, and the
  // captured tone goes on sounding over silence.
  const int32_t write = c->ring.write;
  const int32_t countdown = c->detector.countdown;
  std::vector<float> out;
  for (int32_t n = 0; n < 1500; ++n) {
    fill(blockHost_in(b, 0), n % 2 == 0 ? 0.9f : -0.9f);  // anything but the tone
    blockHost_process(b);
    if (n >= 1000) out.insert(out.end(), blockHost_out(b, 0), blockHost_out(b, 0) + BLOCKHOST_N);
  }
  EXPECT_EQ(c->ring.write, write);
  EXPECT_EQ(c->detector.countdown, countdown);
  EXPECT_NEAR(component(out, 220.0), 0.5, 0.1);

  // Released: the fade (1 s) runs out and the freeze ends.
  blockHost_setInt(b, 14, 0);
  for (int32_t n = 0; n < 3100 && c->frozen != 0; ++n) blockHost_process(b);
  EXPECT_EQ(c->frozen, 0);
}

TEST_F(SpectralShifter, OutputStaysFiniteThroughGlidesAttacksAndModeChanges) {
  BlockHost_Block* b = shifter();
  uint32_t s = 7;
  auto next = [&s] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  };
  for (int32_t n = 0; n < 12000; ++n) {
    if (n % 500 == 0) blockHost_setFloat(b, 0, static_cast<float>(static_cast<int32_t>(next() % 61) - 30));
    if (n % 1700 == 0) blockHost_setInt(b, 13, static_cast<int32_t>(next() % 4));
    if (n % 300 == 0) blockHost_setInt(b, 14, static_cast<int32_t>(next() % 2));
    if (n % 2300 == 0) blockHost_setInt(b, 21, static_cast<int32_t>(next() % 2));
    if (n % 2900 == 0) blockHost_setInt(b, 22, 4000);
    const bool attack = n % 150 < 40;
    for (int32_t j = 0; j < BLOCKHOST_N; ++j) {
      const float noise = static_cast<float>(next() >> 8) / 8388608.0f - 1.0f;
      blockHost_in(b, 0)[j] = attack ? 0.8f * noise : 0.05f * noise;
    }
    blockHost_process(b);
    for (int32_t j = 0; j < BLOCKHOST_N; ++j) {
      const float y = blockHost_out(b, 0)[j];
      ASSERT_TRUE(std::isfinite(y)) << n;
      ASSERT_LT(std::fabs(y), 8.0f) << n;
    }
  }
}

TEST_F(SpectralShifter, RepeatedPlacementAndRemovalFreesTheFftSetup) {
  // The leak checker fails the run if a removal leaves the setup behind.
  for (int32_t i = 0; i < 40; ++i) {
    BlockHost_Block b{};
    ASSERT_EQ(blockHost_place(&engine, &b, 40014), TORSACORE_OK);
    ASSERT_NE(core(&b)->fft, nullptr);
    fill(blockHost_in(&b, 0), 0.25f);
    for (int32_t n = 0; n < 9; ++n) blockHost_process(&b);
    b.desc->release(&b.ctx);
    EXPECT_EQ(core(&b)->fft, nullptr);
    b.desc->release(&b.ctx);  // a second release finds nothing to free
    blockHost_remove(&b);
  }
}

}  // namespace
