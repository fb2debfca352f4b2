// The peak meter's periods and values, and the tuners: notes of steady
// tones, the silence value, the clamps of interval and reference, and the
// restart on enabling.
#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

#include "engine/blocks/meter_peak.h"
#include "engine/blocks/tests/dynamics_helpers.h"

namespace {

constexpr int32_t kPeakMeter = 9104, kTuner = 135, kTunerOctave = 10013;

// Places of the tuner's fields that the tests read.
constexpr size_t kTunerInterval = 0, kTunerReference = 8, kTunerLags = 16;
constexpr size_t kTunerCountdown = 8, kTunerAcc = 32;

TEST_F(HostTest, PeakMeterPostsTheBlockPeakEvery300Blocks) {
  BlockHost_Block* meter = place(kPeakMeter);
  std::vector<float> posted;
  for (int32_t b = 1; b <= 900; ++b) {
    float* in = blockHost_in(meter, 0);
    fill(in, 0.1f);
    if (b == 17) in[3] = -0.8f;   // the largest magnitude of the first period
    if (b == 400) in[15] = 0.5f;  // of the second
    blockHost_process(meter);
    if (b % 300 != 0) {
      ASSERT_EQ(engine.events.count, static_cast<int32_t>(posted.size())) << "block " << b;
    } else {
      ASSERT_EQ(engine.events.count, static_cast<int32_t>(posted.size()) + 1) << "block " << b;
      posted.push_back(eventFloat(engine.events.events[posted.size()]));
    }
  }
  ASSERT_EQ(posted.size(), 3u);
  EXPECT_EQ(posted[0], 0.8f);
  EXPECT_EQ(posted[1], 0.5f);
  EXPECT_EQ(posted[2], 0.1f);  // the peak starts again after each post
  const TorsaCore_Graph_Event& e = engine.events.events[0];
  EXPECT_EQ(e.target, blockHost_port(meter));
  EXPECT_EQ(e.code, TORSACORE_EVENT_CODE_VALUE);
  EXPECT_EQ(e.kind, TORSACORE_EVENT_KIND_VALUE);
}

struct PeriodCase {
  const char* what;
  float ms;
  int32_t blocks;
};

const PeriodCase kPeriods[] = {
    {"10 ms gives 31 blocks", 10.0f, 31},
    {"100 ms gives 301 blocks", 100.0f, 301},
    {"1 ms gives 4 blocks", 1.0f, 4},
    {"0 ms still posts every block", 0.0f, 1},
    {"a negative interval posts every block", -50.0f, 1},
};

class PeakMeterPeriod : public HostTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PeakMeterPeriod, PostsAtItsPeriod) {
  const PeriodCase& c = GetParam();
  BlockHost_Block* meter = place(kPeakMeter);
  blockHost_setFloat(meter, 2, c.ms);
  const std::vector<int32_t> posts = runSteady(meter, &engine, 1, 0.25f, 3 * c.blocks);
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[0], c.blocks);
  EXPECT_EQ(posts[2], 3 * c.blocks);
}

INSTANTIATE_TEST_SUITE_P(Cases, PeakMeterPeriod, ::testing::ValuesIn(kPeriods), caseName<PeriodCase>);

TEST_F(HostTest, PeakMeterClearsOnlyItsRunningMaximum) {
  BlockHost_Block* meter = place(kPeakMeter);
  blockHost_setFloat(meter, 2, 10.0f);
  runSteady(meter, &engine, 1, 0.6f, 5);
  EXPECT_EQ(stateFloat(meter, 4), 0.6f);
  blockHost_setInt(meter, 1, 1);
  EXPECT_EQ(stateFloat(meter, 4), 0.0f);
  EXPECT_EQ(stateFloat(meter, 0), 0.6f);  // the peak still goes out at the period
  runSteady(meter, &engine, 1, 0.2f, 26);
  ASSERT_EQ(engine.events.count, 1);
  EXPECT_EQ(eventFloat(engine.events.events[0]), 0.6f);
  EXPECT_EQ(stateFloat(meter, 4), 0.2f);
}

// The block peak wherever in the block it falls, with samples that are not
// numbers passed over as fmax passes them over.
TEST_F(HostTest, PeakMeterFindsThePeakAtEveryPlaceAndPassesOverNaN) {
  BlockHost_Block* meter = place(kPeakMeter);
  for (int32_t at = 0; at < BLOCKHOST_N; ++at) {
    blockHost_setInt(meter, 1, 1);
    float* in = blockHost_in(meter, 0);
    fill(in, 0.1f);
    in[(at + 5) % BLOCKHOST_N] = std::nanf("");
    in[at] = -(0.2f + 0.01f * static_cast<float>(at));
    blockHost_process(meter);
    EXPECT_EQ(stateFloat(meter, 4), 0.2f + 0.01f * static_cast<float>(at)) << at;
  }
}

// The same at blocks shorter than the usual 16 (the usual block has a loop
// of its own): only the block's samples count, whatever lies after them in
// the channel.
class PeakMeterLength : public HostTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(PeakMeterLength, FindsThePeakOfTheBlockOnly) {
  const int32_t length = GetParam();
  engine.audio.blockLength = length;
  BlockHost_Block* meter = place(kPeakMeter);
  for (int32_t at = 0; at < length; ++at) {
    blockHost_setInt(meter, 1, 1);
    float* in = blockHost_in(meter, 0);
    fill(in, 0.1f);
    for (int32_t i = length; i < BLOCKHOST_N; ++i) in[i] = -9.0f;
    if (length > 1) in[(at + 1) % length] = std::nanf("");
    in[at] = -(0.2f + 0.01f * static_cast<float>(at));
    blockHost_process(meter);
    EXPECT_EQ(stateFloat(meter, 4), 0.2f + 0.01f * static_cast<float>(at)) << at;
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, PeakMeterLength, ::testing::Values(16, 15, 13, 8, 4, 3, 1));

// The AVX peak of the usual block against the plain loop, bit for bit, on
// blocks of odd values, with denormals kept and then flushed.
struct PeakBlockCase {
  const char* what;
  float fill;     // every sample but the two below
  float special;  // at `at`
  float other;    // at `at` + 9
};

void PrintTo(const PeakBlockCase& c, std::ostream* os) { *os << c.what; }

uint32_t peakBits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();
const float kDenormal = std::numeric_limits<float>::denorm_min() * 3.0f;

const PeakBlockCase kPeakBlocks[] = {
    {"minus zeros around a NaN", -0.0f, kNaN, -0.0f},
    {"all NaN", kNaN, -kNaN, kNaN},
    {"NaN beside the largest", 0.25f, -0.75f, kNaN},
    {"minus infinity", 0.5f, -kInf, kNaN},
    {"denormals only", kDenormal, -kDenormal * 2.0f, 0.0f},
    {"denormals and a zero", -0.0f, kDenormal, -kDenormal},
    {"largest finite", -1.0f, -std::numeric_limits<float>::max(), kInf},
};

class PeakMeterAvx : public ::testing::TestWithParam<PeakBlockCase> {};

TEST_P(PeakMeterAvx, GivesThePeakOfThePlainLoop) {
#ifndef SPB_HAVE_WIDE_BUILDS
  GTEST_SKIP() << "no AVX build";
#else
  if (!spb::avxPeakAvailable()) GTEST_SKIP() << "no AVX";
  const PeakBlockCase& c = GetParam();
  const uint32_t callers = _mm_getcsr();
  for (uint32_t mode : {0u, 0x8040u}) {
    _mm_setcsr(callers | mode);
    for (int32_t at = 0; at < spb::kUsualBlock; ++at) {
      float in[spb::kUsualBlock];
      for (float& v : in) v = c.fill;
      in[at] = c.special;
      in[(at + 9) % spb::kUsualBlock] = c.other;
      const float plain = spb::blockPeak<spb::kUsualBlock>(in, spb::kUsualBlock);
      EXPECT_EQ(peakBits(spb::usualPeakAvx(in)), peakBits(plain)) << "at " << at << " mode " << mode;
      EXPECT_EQ(peakBits(spb::blockPeak<0>(in, spb::kUsualBlock)), peakBits(plain)) << "at " << at;
    }
  }
  _mm_setcsr(callers);
#endif
}

INSTANTIATE_TEST_SUITE_P(Blocks, PeakMeterAvx, ::testing::ValuesIn(kPeakBlocks), caseName<PeakBlockCase>);

// A tone through a tuner, enabled at placement; returns the posted values.
std::vector<float> tunerPosts(BlockHost_Block* tuner, BlockHost_Engine* engine, float hz, float amplitude,
                              int32_t blocks) {
  std::vector<float> values;
  int64_t n = 0;
  for (int32_t b = 0; b < blocks; ++b) {
    float* in = blockHost_in(tuner, 0);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i, ++n)
      in[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(n) / 48000.0));
    const int32_t before = engine->events.count;
    blockHost_process(tuner);
    if (engine->events.count != before) values.push_back(eventFloat(engine->events.events[before]));
  }
  return values;
}

struct NoteCase {
  const char* what;
  int32_t type;
  float hz;
  float expected;  // the note the tuner should name, with its fraction
};

// E0 = 20.6 Hz with A4 = 440; a note n semitones above it is 16 + n in the
// octave variant's numbering, 16 + (n mod 12) for the plain tuner.
const NoteCase kNotes[] = {
    {"A2 on the octave tuner", kTunerOctave, 110.0f, 45.0f},
    {"A2 on the note tuner", kTuner, 110.0f, 21.0f},
    {"E2 on the octave tuner", kTunerOctave, 82.4069f, 40.0f},
    {"A3 on the octave tuner", kTunerOctave, 220.0f, 57.0f},
    {"C3 on the note tuner", kTuner, 130.8128f, 24.0f},
    {"A2 a quarter tone sharp", kTunerOctave, 113.2232f, 45.5f},
};

class TunerNote : public HostTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(TunerNote, NamesTheNoteOfASteadyTone) {
  const NoteCase& c = GetParam();
  BlockHost_Block* tuner = place(c.type);
  blockHost_setInt(tuner, 1, 1);
  const std::vector<float> values = tunerPosts(tuner, &engine, c.hz, 0.5f, 600 * 4 + 10);
  ASSERT_EQ(values.size(), 4u);  // every 200 ms
  for (size_t k = 1; k < values.size(); ++k) EXPECT_NEAR(values[k], c.expected, 0.05f) << "analysis " << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, TunerNote, ::testing::ValuesIn(kNotes), caseName<NoteCase>);

TEST_F(HostTest, TunerPostsMinusOneForSilenceEveryInterval) {
  BlockHost_Block* note = place(kTuner);
  BlockHost_Block* octave = place(kTunerOctave);
  for (BlockHost_Block* t : {note, octave}) {
    blockHost_setFloat(t, 2, 50.0f);  // 150 blocks, from the restart on
    blockHost_setInt(t, 1, 1);
    blockHost_clearEvents(&engine);
    const std::vector<int32_t> posts = runSteady(t, &engine, 1, 0.00005f, 450);
    ASSERT_EQ(posts, (std::vector<int32_t>{150, 300, 450}));
    for (int32_t k = 0; k < engine.events.count; ++k) EXPECT_EQ(eventFloat(engine.events.events[k]), -1.0f);
  }
}

TEST_F(HostTest, TunerDisabledPostsNothing) {
  BlockHost_Block* tuner = place(kTuner);
  EXPECT_TRUE(tunerPosts(tuner, &engine, 110.0f, 0.5f, 1300).empty());
  blockHost_setInt(tuner, 1, 1);
  blockHost_setInt(tuner, 1, 0);
  EXPECT_TRUE(tunerPosts(tuner, &engine, 110.0f, 0.5f, 700).empty());
}

struct IntervalCase {
  const char* what;
  float ms;
  int32_t blocks;
};

const IntervalCase kIntervals[] = {
    {"10 ms is clamped to 40 ms", 10.0f, 120},
    {"40 ms", 40.0f, 120},
    {"333 ms", 333.0f, 999},
    {"5000 ms is clamped to 2000 ms", 5000.0f, 6000},
};

class TunerInterval : public HostTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(TunerInterval, AnalysesAtTheClampedInterval) {
  const IntervalCase& c = GetParam();
  BlockHost_Block* tuner = place(kTunerOctave);
  blockHost_setFloat(tuner, 2, c.ms);
  EXPECT_EQ(coefInt(tuner, kTunerInterval), c.blocks);
  blockHost_setInt(tuner, 1, 1);  // the new interval starts with the restart
  const std::vector<int32_t> posts = runSteady(tuner, &engine, 1, 0.3f, 2 * c.blocks);
  EXPECT_EQ(posts, (std::vector<int32_t>{c.blocks, 2 * c.blocks}));
}

INSTANTIATE_TEST_SUITE_P(Cases, TunerInterval, ::testing::ValuesIn(kIntervals), caseName<IntervalCase>);

TEST_F(HostTest, TunerReferenceIsClampedAndRebuiltOnlyWhenItChanges) {
  BlockHost_Block* tuner = place(kTunerOctave);
  // 440 Hz: E0's period is 582.48 samples of the 12 kHz analysis rate.
  EXPECT_NEAR(coefFloat(tuner, kTunerReference), 329.63f, 0.01f);
  EXPECT_EQ(coefInt(tuner, kTunerLags), 582);
  EXPECT_NEAR(coefFloat(tuner, kTunerLags + 4), 0.476f, 0.002f);

  // Setting 440 again leaves the table alone: a mark put into it survives.
  setCoefInt(tuner, kTunerLags, 7);
  blockHost_setFloat(tuner, 3, 440.0f);
  EXPECT_EQ(coefInt(tuner, kTunerLags), 7);

  blockHost_setFloat(tuner, 3, 500.0f);
  EXPECT_NEAR(coefFloat(tuner, kTunerReference), 455.0f * 0.74915355f, 0.001f);
  EXPECT_EQ(coefInt(tuner, kTunerLags), static_cast<int32_t>(48000.0f * 4.0f / (455.0f * 0.74915355f)));
  blockHost_setFloat(tuner, 3, 100.0f);
  EXPECT_NEAR(coefFloat(tuner, kTunerReference), 425.0f * 0.74915355f, 0.001f);

  // With A4 = 450 a 112.5 Hz tone is that tuning's A2.
  blockHost_setFloat(tuner, 3, 450.0f);
  blockHost_setInt(tuner, 1, 1);
  const std::vector<float> values = tunerPosts(tuner, &engine, 112.5f, 0.5f, 1210);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_NEAR(values[1], 45.0f, 0.05f);
}

TEST_F(HostTest, TunerRestartsOnlyWhenSwitchedOnFromOff) {
  BlockHost_Block* tuner = place(kTuner);
  blockHost_setInt(tuner, 1, 1);
  runSteady(tuner, &engine, 1, 0.3f, 50);
  EXPECT_GT(stateFloat(tuner, kTunerAcc), 0.0f);
  EXPECT_EQ(stateInt(tuner, kTunerCountdown), 550);

  blockHost_setInt(tuner, 1, 1);  // already on: nothing restarts
  EXPECT_GT(stateFloat(tuner, kTunerAcc), 0.0f);
  EXPECT_EQ(stateInt(tuner, kTunerCountdown), 550);

  blockHost_setInt(tuner, 1, 0);
  blockHost_setInt(tuner, 1, 1);
  for (int32_t i = 0; i < 72; ++i) ASSERT_EQ(stateFloat(tuner, kTunerAcc + 4 * i), 0.0f) << "lag " << i;
  EXPECT_EQ(stateInt(tuner, kTunerCountdown), 600);
}

TEST_F(HostTest, TunerWithoutADipRepostsTheLastNote) {
  BlockHost_Block* tuner = place(kTunerOctave);
  blockHost_setInt(tuner, 1, 1);
  // Constant input: every lag differs by nothing, so no value dips below the
  // others. Before any success the last note is E0 with no fraction.
  std::vector<int32_t> posts = runSteady(tuner, &engine, 1, 0.3f, 600);
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(eventFloat(engine.events.events[0]), 16.0f);

  blockHost_clearEvents(&engine);
  const std::vector<float> tone = tunerPosts(tuner, &engine, 110.0f, 0.5f, 1200);
  ASSERT_EQ(tone.size(), 2u);
  posts = runSteady(tuner, &engine, 1, 0.3f, 600 * 6);
  ASSERT_EQ(engine.events.count, 8);
  // Once the ring holds only the constant again, the A2 found before is kept.
  EXPECT_EQ(eventFloat(engine.events.events[7]), tone[1]);
}

}  // namespace
