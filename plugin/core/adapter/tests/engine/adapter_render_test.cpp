/*
 * Renders known signals through the adapter and compares the output, latency and meters with
 * values worked out here, while a stage in the engine's place forwards, negates or fails the
 * blocks. At 48000 Hz blocks go directly to the stage; at other rates they pass a converter on the
 * way in, another on the way out and a FIFO that evens out the block lengths. Prepare sets up this
 * path and Stop frees it, so a Prepare must follow any restart. A new stream begins with a dip
 * from the dry input to the engine, which is why many checks look only at frames after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "adapter_fixture.h"
#include "plugin/core/base/core_clock.h"
#include "plugin/core/testing/render_stage.h"

// Reaches the FIFO as no host can, to show what a short one gives.
class K47CoreAdapterTestPeer {
 public:
  // Dereferences the pointer, so it may be used only after a Prepare at a rate that needs
  // converters; at 48000 Hz there is no FIFO.
  static QvAudioFifo& Fifo(K47CoreAdapter& adapter) { return *adapter.fifo_; }
};

namespace {

using renderstage::Mode;
using renderstage::TheStage;

// The dip has two halves of 12000 frames: the dry input falls in the first and the engine rises in
// the second.
constexpr uint32_t kTransition = 2 * K47CoreAdapter::kStartupFrames;

struct Signal {
  std::vector<float> left;
  std::vector<float> right;
};

// Two unrelated tones, so a swapped, shifted or repeated frame shows.
Signal Tones(uint32_t frames) {
  Signal s;
  for (uint32_t i = 0; i < frames; ++i) {
    // The peaks of 0.5 and 0.3 also serve the level checks: 0.5 is about -6.02 dB.
    s.left.push_back(static_cast<float>(0.5 * std::sin(0.0813 * i)));
    s.right.push_back(static_cast<float>(0.3 * std::sin(0.1947 * i + 1.0)));
  }
  return s;
}

struct Rendered {
  std::vector<float> out[2];
  // Holds the code of the last block only, as each block overwrites it.
  int32_t result = 0;
};

// The signal through the adapter in blocks of `block`, outputs starting
// filled with 7 so that frames left unwritten show.
Rendered RenderAll(K47CoreAdapter& adapter, const Signal& in, uint32_t block, uint32_t numIn,
                   uint32_t numOut) {
  Rendered r;
  const uint32_t frames = static_cast<uint32_t>(in.left.size());
  for (auto& o : r.out) o.assign(frames, 7.0f);
  for (uint32_t at = 0; at < frames; at += block) {
    // The last block may be short: 25000 frames in blocks of 512 make 48 full blocks and one of
    // 424.
    const uint32_t n = std::min(block, frames - at);
    // Two pointers are passed whatever the channel counts say, so an adapter that used a channel
    // beyond its count would show.
    const float* ins[2] = {in.left.data() + at, in.right.data() + at};
    float* outs[2] = {r.out[0].data() + at, r.out[1].data() + at};
    r.result = adapter.Render(ins, outs, n, numIn, numOut);
  }
  return r;
}

// The member is built and destroyed with the fixture, so the stage is in place for the whole of
// each test.
struct RenderFixture : AdapterFixture {
  renderstage::Staged staged;
};

// --- Preparation ---------------------------------------------------------------------

TEST_F(RenderFixture, At48kHzThereAreNoConvertersAndTheLatencyIsTheEngines) {
  ASSERT_EQ(adapter->Prepare(48000.0f, 512, 2, 2), 0);
  EXPECT_TRUE(adapter->IsPrepared());
  EXPECT_FALSE(adapter->HasRateConverters());
  EXPECT_EQ(adapter->GetFifo(), nullptr);
  // Without conversion the work buffer needs no room beyond the largest block.
  EXPECT_EQ(adapter->GetWorkLength(), 512u);
  StartQuietly();
  TheStage().mode = Mode::kForward;
  const Rendered r = RenderAll(*adapter, Tones(1024), 512, 2, 2);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(adapter->GetLatency(), 16);
  EXPECT_EQ(TheStage().calls, (std::vector<int32_t>{512, 512}));
}

TEST_F(RenderFixture, At44100HzTheBuffersFitTheConvertedBlock) {
  ASSERT_EQ(adapter->Prepare(44100.0f, 512, 2, 2), 0);
  EXPECT_TRUE(adapter->HasRateConverters());
  // 512 frames at 44100 Hz become 512 x 48000 / 44100 = 557.3 engine frames, rounded up to 558.
  EXPECT_EQ(adapter->GetWorkLength(), 686u);  // 558 + 128
  ASSERT_NE(adapter->GetFifo(), nullptr);
  EXPECT_EQ(adapter->GetFifo()->Pad(), 42u);  // 16 + 26
  // The FIFO starts out holding its pad, which covers the frames the converters hold back at the
  // start of a stream.
  EXPECT_EQ(adapter->GetFifo()->Fill(), 42u);
  // Equals two blocks of 512 plus the pad of 42.
  EXPECT_EQ(adapter->GetFifo()->Capacity(), 1066u);
  EXPECT_EQ(adapter->GetFifo()->Channels(), 2u);
  // A mono output needs one FIFO channel.
  ASSERT_EQ(adapter->Prepare(44100.0f, 512, 2, 1), 0);
  EXPECT_EQ(adapter->GetFifo()->Channels(), 1u);
}

struct Refused {
  const char* name;
  float rate;
  uint32_t maxBlock;
  uint32_t numIn;
  uint32_t numOut;
};

class RenderRefusedPrepare : public RenderFixture, public ::testing::WithParamInterface<Refused> {};

TEST_P(RenderRefusedPrepare, LeavesTheAdapterUnpreparedAndItsRenderSilent) {
  const Refused& p = GetParam();
  // A good Prepare comes first, so the refused one has converters, a FIFO and buffers to take
  // down.
  ASSERT_EQ(adapter->Prepare(44100.0f, 512, 2, 2), 0);
  StartQuietly();
  EXPECT_EQ(adapter->Prepare(p.rate, p.maxBlock, p.numIn, p.numOut), -4);
  EXPECT_FALSE(adapter->IsPrepared());
  EXPECT_FALSE(adapter->HasRateConverters());
  EXPECT_EQ(adapter->GetFifo(), nullptr);
  EXPECT_EQ(adapter->GetWorkLength(), 0u);
  // The second pass shows that the refusal lasts and that a render does not bring the path back.
  // Zeros in place of the 7s prove the silence was written.
  for (int pass = 0; pass < 2; ++pass) {
    const Rendered r = RenderAll(*adapter, Tones(600), 600, 2, 2);
    EXPECT_EQ(r.result, -4);
    EXPECT_EQ(r.out[0], std::vector<float>(600, 0.0f));
    EXPECT_EQ(r.out[1], std::vector<float>(600, 0.0f));
  }
  EXPECT_EQ(adapter->GetLatency(), 0);
  EXPECT_TRUE(TheStage().calls.empty());
}

// NaN needs its own case because every ordered comparison with it is false, so a check for too low
// or too high alone would let it through. At 1000 Hz the factor would be 48, above the limit of
// 36.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderRefusedPrepare,
    ::testing::Values(Refused{"Rate300001", 300001.0f, 512, 2, 2},
                      Refused{"Rate352800", 352800.0f, 512, 2, 2},
                      Refused{"Rate384000", 384000.0f, 512, 2, 2}, Refused{"Rate99_9", 99.9f, 512, 2, 2},
                      // Past 36 times upsampling into the engine.
                      Refused{"Rate1000", 1000.0f, 512, 2, 2},
                      Refused{"NaNRate", std::numeric_limits<float>::quiet_NaN(), 512, 2, 2},
                      Refused{"MaxBlock0", 48000.0f, 0, 2, 2}, Refused{"NoInputs", 44100.0f, 512, 0, 2},
                      Refused{"ThreeOutputs", 48000.0f, 512, 2, 3}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST_F(RenderFixture, StopFreesTheRenderPath) {
  ASSERT_EQ(adapter->Prepare(44100.0f, 512, 2, 2), 0);
  StartQuietly();
  adapter->Stop();
  EXPECT_FALSE(adapter->IsPrepared());
  EXPECT_FALSE(adapter->HasRateConverters());
  EXPECT_EQ(RenderAll(*adapter, Tones(64), 64, 2, 2).result, -4);
}

// --- The engine stage and the start-up dip -------------------------------------------------

TEST_F(RenderFixture, AfterAStartTheDryInputDipsAndTheEngineRisesOverTheFirst24000Frames) {
  ASSERT_EQ(adapter->Prepare(48000.0f, 512, 2, 2), 0);
  StartQuietly();
  // Negation gives the engine's frames the opposite sign, so dry and engine output cannot be
  // confused.
  TheStage().mode = Mode::kNegate;
  const Signal in = Tones(kTransition + 1000);
  const Rendered r = RenderAll(*adapter, in, 512, 2, 2);
  EXPECT_EQ(r.result, 0);
  for (uint32_t i = 0; i < in.left.size(); ++i) {
    double g;
    double source;
    if (i < 12000) {
      // The dry gain falls from 1 at frame 0 through 0.707 at frame 6000 to 0 at frame 12000.
      g = std::sqrt((12000.0 - i) / 12000.0);
      source = in.left[i];
    } else if (i < kTransition) {
      // The engine's gain rises from 0 at frame 12000 through 0.293 at frame 18000 to 1 at frame
      // 24000.
      g = 1.0 - std::sqrt((kTransition - i) / 12000.0);
      source = -in.left[i];
    } else {
      g = 1.0;
      source = -in.left[i];
    }
    ASSERT_NEAR(r.out[0][i], source * g, 1e-6) << "frame " << i;
  }
  EXPECT_FLOAT_EQ(r.out[0][0], in.left[0]);
  EXPECT_EQ(r.out[0][12000], 0.0f);
  const uint32_t* counters = adapter->GetStartupCounters();
  // These counters have run out once the dip is over.
  EXPECT_EQ(counters[1], 0u);
  EXPECT_EQ(counters[3], 0u);
  // The right channel dips the same way.
  EXPECT_NEAR(r.out[1][6000], in.right[6000] * std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(r.out[1][kTransition + 10], -in.right[kTransition + 10], 1e-7);
}

TEST_F(RenderFixture, AResetTransitionDipsAgain) {
  ASSERT_EQ(adapter->Prepare(48000.0f, 512, 2, 2), 0);
  StartQuietly();
  TheStage().mode = Mode::kNegate;
  RenderAll(*adapter, Tones(kTransition), 512, 2, 2);
  // The first run has used up the dip, so the positive, slightly lowered sample at frame 10 below
  // can only be the dry input of a new one: 12000 - 10 = 11990.
  adapter->ResetStartupTransition();
  const Signal in = Tones(20);
  const Rendered r = RenderAll(*adapter, in, 20, 2, 2);
  EXPECT_FLOAT_EQ(r.out[0][10], static_cast<float>(in.left[10] * std::sqrt(11990.0 / 12000.0)));
}

TEST_F(RenderFixture, OneOutputIsTheMonoSumAtHalfLevel) {
  ASSERT_EQ(adapter->Prepare(48000.0f, 512, 2, 1), 0);
  StartQuietly();
  // With the right channel silent, half the sum is half of the left. A plain copy of the left
  // channel would come out twice as loud and fail.
  TheStage().mode = Mode::kLeftOnly;
  const Signal in = Tones(kTransition + 2000);
  const Rendered r = RenderAll(*adapter, in, 512, 2, 1);
  for (uint32_t i = kTransition; i < in.left.size(); ++i) {
    ASSERT_FLOAT_EQ(r.out[0][i], in.left[i] * 0.5f) << "frame " << i;
  }
  // The second output pointer is not one the host gave.
  EXPECT_EQ(r.out[1], std::vector<float>(in.left.size(), 7.0f));
}

TEST_F(RenderFixture, WithoutAnInstanceTheDryInputComesOut) {
  ASSERT_EQ(adapter->Prepare(48000.0f, 512, 2, 2), 0);
  const Signal in = Tones(kTransition + 2000);
  const Rendered r = RenderAll(*adapter, in, 512, 2, 2);
  // The error code does not mean silence: the dry input still passes, exactly equal once the dip
  // is over, since nothing converts or scales it.
  EXPECT_EQ(r.result, -1000007);
  EXPECT_EQ(adapter->GetLatency(), 0);
  EXPECT_TRUE(TheStage().calls.empty());
  for (uint32_t i = kTransition; i < in.left.size(); ++i) {
    ASSERT_EQ(r.out[0][i], in.left[i]) << "frame " << i;
    ASSERT_EQ(r.out[1][i], in.right[i]) << "frame " << i;
  }
}

TEST_F(RenderFixture, AnInstanceNotRunningPassesTheInputAtUnity) {
  ASSERT_EQ(adapter->Prepare(48000.0f, 512, 2, 2), 0);
  StartQuietly();
  // Sets a level that must not be heard: if the gain of 0.2512 were applied, the last frame would
  // differ from the input.
  ASSERT_EQ(adapter->SetParameter(0x200, testmapping::Float(-12.0f), dictionary.Get()), 0);
  adapter->SetRunning(false);
  const Signal in = Tones(kTransition + 2000);
  const Rendered r = RenderAll(*adapter, in, 512, 2, 2);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(adapter->GetLatency(), 0);
  EXPECT_TRUE(TheStage().calls.empty());
  EXPECT_EQ(r.out[0].back(), in.left.back());
}

TEST_F(RenderFixture, AnInstanceThatIsNotReadyGivesSilenceAndItsCode) {
  ASSERT_EQ(adapter->Prepare(48000.0f, 512, 2, 2), 0);
  StartQuietly();
  TheStage().mode = Mode::kFail;
  // The adapter shifts engine codes down by 1000000, so -44 is returned as -1000044 and -3 as
  // -1000003.
  TheStage().code = -44;
  const Signal in = Tones(kTransition + 2000);
  // Outputs full of 7 before every block: nothing of an earlier block stays.
  const Rendered r = RenderAll(*adapter, in, 512, 2, 2);
  EXPECT_EQ(r.result, -1000044);
  EXPECT_EQ(adapter->GetLatency(), 0);
  // The dry half of the dip still comes; the engine's half is silence.
  EXPECT_FLOAT_EQ(r.out[0][100], static_cast<float>(in.left[100] * std::sqrt(11900.0 / 12000.0)));
  for (uint32_t i = 12000; i < in.left.size(); ++i) ASSERT_EQ(r.out[0][i], 0.0f) << "frame " << i;
  TheStage().code = -3;
  EXPECT_EQ(RenderAll(*adapter, Tones(16), 16, 2, 2).result, -1000003);
}

TEST_F(RenderFixture, ControlWorkRunsInTheRenderOnlyWhenAsked) {
  ASSERT_EQ(adapter->Prepare(48000.0f, 64, 2, 2), 0);
  StartQuietly();
  RenderAll(*adapter, Tones(64), 64, 2, 2);
  EXPECT_EQ(TheStage().runControl, 0);
  adapter->SetRunControl(true);
  RenderAll(*adapter, Tones(64), 64, 2, 2);
  EXPECT_EQ(TheStage().runControl, 1);
}

// --- Host rates ----------------------------------------------------------------------

TEST_F(RenderFixture, ABlockOfAnyLengthComesOutAsTheSameStreamAsSmallBlocks) {
  const Signal in = Tones(40000 * 2);
  ASSERT_EQ(adapter->Prepare(44100.0f, 512, 2, 2), 0);
  StartQuietly();
  // The reference run: every longer block is compared with this stream sample for sample.
  const Rendered small = RenderAll(*adapter, in, 512, 2, 2);
  adapter->Stop();

  // Past the converters' limit, and past maxBlock.
  for (uint32_t maxBlock : {40000u, 3000u}) {
    SCOPED_TRACE(maxBlock);
    ASSERT_EQ(adapter->Start(), 0);
    // Stop has freed the render path, so each round needs its own Prepare after its Start.
    ASSERT_EQ(adapter->Prepare(44100.0f, maxBlock, 2, 2), 0);
    TheStage() = renderstage::Stage{};
    // Both streams must have their dip at the same frames, or they could not be equal.
    adapter->ResetStartupTransition();
    const Rendered big = RenderAll(*adapter, in, 40000, 2, 2);
    EXPECT_EQ(big.result, 0);
    // Only two blocks are rendered, so more than two stage calls show that each was cut into
    // pieces, none longer than the work buffer.
    EXPECT_GT(TheStage().calls.size(), 2u);
    for (int32_t n : TheStage().calls) EXPECT_LE(static_cast<uint32_t>(n), adapter->GetWorkLength());
    for (uint32_t i = 0; i < in.left.size(); ++i) {
      // Exact equality, not a tolerance: a cut may not disturb the converters or the FIFO.
      ASSERT_EQ(big.out[0][i], small.out[0][i]) << "frame " << i;
      ASSERT_EQ(big.out[1][i], small.out[1][i]) << "frame " << i;
    }
    adapter->Stop();
  }
}

TEST_F(RenderFixture, AShortFifoLeavesTheRestOfEachOutputZero) {
  ASSERT_EQ(adapter->Prepare(44100.0f, 512, 2, 2), 0);
  StartQuietly();
  // Without its pad the FIFO cannot cover what the converters hold back at
  // the start of a stream.
  QvAudioFifo& fifo = K47CoreAdapterTestPeer::Fifo(*adapter);
  // Empties the FIFO of its pad before the first block.
  fifo.Consume(fifo.Fill());
  const Rendered r = RenderAll(*adapter, Tones(512), 512, 2, 2);
  // Counts back over the zero frames at the end. The outputs began as 7, so a zero there was
  // written by the render, and a frame left alone would stop the count at 512.
  uint32_t written = 512;
  while (written > 0 && r.out[0][written - 1] == 0.0f && r.out[1][written - 1] == 0.0f) --written;
  EXPECT_GT(written, 400u);
  EXPECT_LT(written, 512u);
  EXPECT_EQ(fifo.Fill(), 0u);
}

struct Latency {
  const char* name;
  float rate;
  int32_t expected;
};

class RenderLatency : public RenderFixture, public ::testing::WithParamInterface<Latency> {};

TEST_P(RenderLatency, IsTheEnginesPlusTheConvertersAtTheHostRate) {
  ASSERT_EQ(adapter->Prepare(GetParam().rate, 512, 2, 2), 0);
  StartQuietly();
  TheStage().mode = Mode::kForward;
  EXPECT_EQ(RenderAll(*adapter, Tones(512), 512, 2, 2).result, 0);
  // At 44100 Hz r is 0.91875, so the parts are trunc(15.2) = 15, 25 and trunc(17.04) = 17,
  // together 57. At 48000 Hz no converters exist and only the engine's 16 remain.
  EXPECT_EQ(adapter->GetLatency(), GetParam().expected);
}

// trunc(r x 16 + 0.5) + 25 + trunc(r x 18 + 0.5), r = rate / 48000.
INSTANTIATE_TEST_SUITE_P(Cases, RenderLatency,
                         ::testing::Values(Latency{"At48000", 48000.0f, 16}, Latency{"At44100", 44100.0f, 57},
                                           Latency{"At96000", 96000.0f, 93},
                                           Latency{"At22050", 22050.0f, 40}),
                         [](const ::testing::TestParamInfo<Latency>& info) {
                           return std::string(info.param.name);
                         });

// The loudest sample of both channels from frame `from` on.
float LoudestFrom(const Rendered& r, uint32_t from) {
  float loudest = 0.0f;
  for (const auto& channel : r.out) {
    for (uint32_t i = from; i < channel.size(); ++i) loudest = std::max(loudest, std::fabs(channel[i]));
  }
  return loudest;
}

// The tuner switches on (which lifts any mute) and then mutes, as the tuner
// popup does: the output goes silent while the tuner listens, and sounds
// again once the mute is off.
TEST_F(RenderFixture, TheTunersMuteSilencesTheOutputUntilItIsLifted) {
  ASSERT_EQ(adapter->Prepare(44100.0f, 512, 2, 2), 0);
  StartQuietly();
  TheStage().mode = Mode::kForward;
  TheStage().record = false;
  const Signal in = Tones(kTransition + 4096);
  // Shows that the path sounds before the mute, so the silence that follows is the mute's doing.
  ASSERT_GT(LoudestFrom(RenderAll(*adapter, in, 512, 2, 2), kTransition), 0.25f);
  ASSERT_EQ(adapter->SetTuner(true), 0);
  ASSERT_EQ(adapter->SetMute(true), 0);
  // The fade and the converters' latency pass within the first 2048 frames.
  // The converters leave only a trace of rounding (below -120 dB).
  EXPECT_LT(LoudestFrom(RenderAll(*adapter, Tones(8192), 512, 2, 2), 2048), 1e-6f);
  ASSERT_EQ(adapter->SetMute(false), 0);
  EXPECT_GT(LoudestFrom(RenderAll(*adapter, Tones(8192), 512, 2, 2), 2048), 0.25f);
  EXPECT_EQ(adapter->SetTuner(false), 0);
}

TEST_F(RenderFixture, WithoutAnInstanceTheConvertersStillCount) {
  ASSERT_EQ(adapter->Prepare(44100.0f, 512, 2, 2), 0);
  EXPECT_EQ(RenderAll(*adapter, Tones(512), 512, 2, 2).result, -1000007);
  // Only the converters' share, 25 + 17 frames; the engine's 15 drop out without an instance.
  EXPECT_EQ(adapter->GetLatency(), 42);
}

TEST_F(RenderFixture, OneInputFeedsBothEngineChannels) {
  for (float rate : {48000.0f, 44100.0f}) {
    SCOPED_TRACE(rate);
    // A start after a start stops first, which frees the render path.
    StartQuietly();
    ASSERT_EQ(adapter->Prepare(rate, 512, 1, 2), 0);
    // Clears what the stage recorded at the previous rate, so the comparison covers this one
    // alone.
    TheStage() = renderstage::Stage{};
    const Rendered r = RenderAll(*adapter, Tones(2048), 512, 1, 2);
    EXPECT_EQ(r.result, 0);
    // Two empty recordings would compare equal, so there must be something to compare.
    ASSERT_FALSE(TheStage().left.empty());
    EXPECT_EQ(TheStage().left, TheStage().right);
    QvMeterLevels levels{2, {}, {}};
    adapter->GetMeterLevels(0, &levels);
    EXPECT_EQ(levels.levelDb[0], levels.levelDb[1]);
    // The tone peaks at 0.5, about -6 dB, so the one input reaches the meter at full level on both
    // channels.
    EXPECT_GT(levels.levelDb[0], -7.0f);
  }
}

TEST_F(RenderFixture, MissingChannelPointersAreSkipped) {
  ASSERT_EQ(adapter->Prepare(44100.0f, 256, 2, 2), 0);
  StartQuietly();
  const Signal in = Tones(256);
  std::vector<float> right(256, 7.0f);
  const float* ins[2] = {in.left.data(), nullptr};
  float* outs[2] = {nullptr, right.data()};
  EXPECT_EQ(adapter->Render(ins, outs, 256, 2, 2), 0);
  // The missing input is silence (as the converter keeps it, a hair above
  // zero), not the other channel.
  for (float x : TheStage().right) ASSERT_LT(std::fabs(x), 1e-12f);
  // Any change from the fill value shows that the right output is still written although the left
  // has no pointer.
  EXPECT_NE(right[200], 7.0f);
  // The pointer arrays themselves may be null too, and the render still answers 0.
  EXPECT_EQ(adapter->Render(nullptr, nullptr, 256, 2, 2), 0);
}

// --- The input level and the meters -------------------------------------------------------

uint32_t g_now = 0;
// Time moves only when a test sets g_now, so the age of a reading can be chosen to the
// millisecond.
uint32_t FakeClock() {
  return g_now;
}

struct RenderMeters : RenderFixture {
  // The exchange returns the clock that was in use. The destructor puts it back even after a
  // failed ASSERT, so later tests do not run on the fake one.
  RenderMeters() { previous = g_qvCoreClock.exchange(&FakeClock); }
  ~RenderMeters() override { g_qvCoreClock.store(previous); }
  QvMeterLevels Read(int which) {
    // Filled with values a quiet reading would not have, so a field left unwritten shows.
    QvMeterLevels levels{2, {1.0f, 1.0f}, {true, true}};
    adapter->GetMeterLevels(which, &levels);
    return levels;
  }
  QvCoreClockFn previous = nullptr;
};

TEST_F(RenderMeters, AnInputLevelOf6dBDownHalvesTheEngineInputAndTheInputMeter) {
  ASSERT_EQ(adapter->Prepare(48000.0f, 480, 2, 2), 0);
  StartQuietly();
  // A steady tone, read after the gain has settled.
  const Signal in = Tones(96000);
  RenderAll(*adapter, in, 480, 2, 2);
  // This reading is thrown away: it takes the peak of the long run, so the next one covers the
  // last 480 frames alone.
  Read(0);
  RenderAll(*adapter, Tones(480), 480, 2, 2);
  const QvMeterLevels unity = Read(0);
  // 480 frames hold about six periods of the left tone, enough for the peak to come within 0.01 dB
  // of 0.5.
  EXPECT_NEAR(unity.levelDb[0], 20.0 * std::log10(0.5), 0.01);

  ASSERT_EQ(adapter->SetParameter(0x200, testmapping::Float(-6.0f), dictionary.Get()), 0);
  RenderAll(*adapter, in, 480, 2, 2);
  Read(0);
  // Drops the earlier recording, so that index i in the stage is frame i of the last block.
  TheStage() = renderstage::Stage{};
  const Signal last = Tones(480);
  RenderAll(*adapter, last, 480, 2, 2);
  const QvMeterLevels down = Read(0);
  for (uint32_t i = 0; i < 480; i += 7) {
    ASSERT_NEAR(TheStage().left[i], last.left[i] * 0.50119f, 1e-5) << i;
    ASSERT_NEAR(TheStage().right[i], last.right[i] * 0.50119f, 1e-5) << i;
  }
  EXPECT_NEAR(down.levelDb[0], unity.levelDb[0] - 6.0f, 0.01);
  EXPECT_NEAR(down.levelDb[1], unity.levelDb[1] - 6.0f, 0.01);
}

TEST_F(RenderMeters, ReadingsShowTheLastPeakAndClipAndAgeOutAfter3Seconds) {
  ASSERT_EQ(adapter->Prepare(48000.0f, 512, 2, 2), 0);
  // The block is rendered at time 1000, from which the readings age.
  g_now = 1000;
  Signal in{std::vector<float>(512, 0.25f), std::vector<float>(512, 0.5f)};
  // Four samples past full scale on the right clip it.
  for (uint32_t i = 100; i < 104; ++i) in.right[i] = 1.5f;
  RenderAll(*adapter, in, 512, 2, 2);
  QvMeterLevels input = Read(0);
  EXPECT_NEAR(input.levelDb[0], 20.0 * std::log10(0.25), 1e-4);
  EXPECT_NEAR(input.levelDb[1], 20.0 * std::log10(1.5), 1e-4);
  EXPECT_FALSE(input.clip[0]);
  EXPECT_TRUE(input.clip[1]);
  const QvMeterLevels output = Read(1);
  // Nothing is started, so the output is the dry input in its dip. Frame 0 still has gain 1 and
  // gives the full 0.25, and the clipped frames, lowered to about 1.49, stay above full scale.
  EXPECT_NEAR(output.levelDb[0], 20.0 * std::log10(0.25), 1e-4);
  EXPECT_TRUE(output.clip[1]);
  // The clip was handed over: the held one stays until newer blocks come.
  g_now = 1000 + 2999;
  EXPECT_TRUE(Read(0).clip[1]);
  // The limit itself counts as too old: at an age of 2999 the clip is still shown, at 3000 the
  // levels drop to the floor of -120 dB and the clips go out.
  g_now = 1000 + 3000;
  input = Read(0);
  EXPECT_EQ(input.levelDb[0], -120.0f);
  EXPECT_EQ(input.levelDb[1], -120.0f);
  EXPECT_FALSE(input.clip[0]);
  EXPECT_FALSE(input.clip[1]);
  EXPECT_EQ(Read(1).levelDb[1], -120.0f);
}

TEST_F(RenderMeters, AReadoutFillsOnlyTheChannelsAskedForOfAMeterThatExists) {
  ASSERT_EQ(adapter->Prepare(48000.0f, 64, 2, 2), 0);
  RenderAll(*adapter, Tones(64), 64, 2, 2);
  QvMeterLevels one{1, {1.0f, 1.0f}, {true, true}};
  adapter->GetMeterLevels(0, &one);
  EXPECT_LT(one.levelDb[0], 0.0f);
  // Still the value set above: with one channel asked for, the second entry is left alone.
  EXPECT_EQ(one.levelDb[1], 1.0f);
  QvMeterLevels other{2, {1.0f, 1.0f}, {true, true}};
  // Only meters 0 and 1 exist, so the readout must stay untouched. The call after it shows that a
  // null target is accepted.
  adapter->GetMeterLevels(2, &other);
  EXPECT_EQ(other.levelDb[0], 1.0f);
  adapter->GetMeterLevels(0, nullptr);
}

TEST_F(RenderFixture, MeterChannelRefusesMissingBuffers) {
  float x[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  EXPECT_EQ(adapter->MeterChannel(nullptr, x, 0, 4, true, false, false), -4);
  EXPECT_EQ(adapter->MeterChannel(x, nullptr, 0, 4, true, false, false), -4);
  // A null second buffer is accepted here with the first flag clear and the second set, while the
  // call above, with the first flag set, refuses it.
  EXPECT_EQ(adapter->MeterChannel(x, nullptr, 0, 4, false, true, false), 0);
}

// --- The busy block --------------------------------------------------------------------

struct Busy {
  const char* name;
  uint32_t numIn;
  uint32_t numOut;
  bool fadeDry;
  // Expected at frame i, given the two inputs and the gain 2^(-8i/n).
  float (*left)(float l, float r, double g);
  // A result of 7 means the buffer must keep its fill, a result of 0 that silence must be written
  // into it.
  float (*right)(float l, float r, double g);
};

class RenderBusy : public RenderFixture, public ::testing::WithParamInterface<Busy> {};

TEST_P(RenderBusy, FadesTheDryInputOrGivesSilence) {
  const Busy& p = GetParam();
  const Signal in = Tones(256);
  std::vector<float> out[2] = {std::vector<float>(256, 7.0f), std::vector<float>(256, 7.0f)};
  const float* ins[2] = {in.left.data(), in.right.data()};
  float* outs[2] = {out[0].data(), out[1].data()};
  // Called with neither a Prepare nor a Start, so the busy output depends on neither.
  EXPECT_EQ(adapter->RenderBusyOutput(ins, outs, 256, p.numIn, p.numOut, p.fadeDry), 0);
  for (uint32_t i = 0; i < 256; ++i) {
    // Falls by eight halvings over the block: 1 at frame 0, 1/16 at frame 128 and close to 1/256
    // at the end.
    const double g = std::pow(2.0, -8.0 * i / 256.0);
    ASSERT_FLOAT_EQ(out[0][i], p.left(in.left[i], in.right[i], g)) << i;
    ASSERT_FLOAT_EQ(out[1][i], p.right(in.left[i], in.right[i], g)) << i;
  }
}

// The rules differ from a normal render: the mono sum is not halved, and a single input goes to
// the left output only, with the right one silent.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderBusy,
    ::testing::Values(Busy{"StereoFaded", 2, 2, true,
                           [](float l, float, double g) { return static_cast<float>(l * g); },
                           [](float, float r, double g) { return static_cast<float>(r * g); }},
                      Busy{"StereoToMonoSummed", 2, 1, true,
                           [](float l, float r, double g) { return static_cast<float>(l * g + r * g); },
                           [](float, float, double) { return 7.0f; }},
                      Busy{"MonoInLeftOnly", 1, 2, true,
                           [](float l, float, double g) { return static_cast<float>(l * g); },
                           [](float, float, double) { return 0.0f; }},
                      Busy{"SilentWithoutFade", 2, 2, false, [](float, float, double) { return 0.0f; },
                           [](float, float, double) { return 0.0f; }}),
    [](const ::testing::TestParamInfo<Busy>& info) { return std::string(info.param.name); });

}  // namespace
