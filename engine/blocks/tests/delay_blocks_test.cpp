/*
 * Runs delay blocks in a test host and checks what comes out sample by sample. A write block and
 * its reads are bound to one Line, so they share a write position and a sample store, and
 * processing a read before or after the write shifts what it hears by one block of 16 samples. The
 * input is mostly a ramp whose value tells its sample number, so an output reveals the delay
 * behind it and 0 means silence. The gliding and bucket brigade fixtures keep a write and read
 * pair and advance both through step(). The last test checks which callbacks each type's
 * descriptor offers.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kWrite = 9108, kWriteHalf = 9126, kRead = 9109, kReadHalf = 9127;
constexpr int32_t kVRead = 9111, kVReadHalf = 9128, kSimple = 9110;
constexpr int32_t kBbdRead = 1114, kBbdWrite = 1113;
// Delays are set in seconds, so tests write n / kFs to ask for n samples; 0.05 s is 2400 samples.
constexpr float kFs = 48000.0f;

// One line: its write position (host data 0) and samples (host data 2), as
// a program binds them to the write block and its reads.
struct Line {
  // The areas point into this object, so a copied Line would still refer to the original's memory,
  // and resizing samples after binding would leave areas[2] stale.
  explicit Line(uint32_t n) : samples(n, 0.0f) {
    areas[0] = &position;
    // data() of an empty vector need not be null, so the line without memory gets an explicit null
    // pointer.
    areas[2] = samples.empty() ? nullptr : samples.data();
    // Sizes count 4-byte words: 4 words are the 16 bytes of position, and one word is one float in
    // samples.
    words[0] = 4;  // room for the bucket brigade's link record too
    words[2] = n;
  }
  int64_t position[2] = {0, 0};  // 16 bytes, aligned for the link record's pointers
  std::vector<float> samples;
  void* areas[3] = {};
  uint32_t words[3] = {};
};

class DelayTest : public HostTest {
 protected:
  // Blocks placed on the same Line see each other's writes, so the order of their process calls is
  // part of what a test sets up.
  BlockHost_Block* onLine(int32_t type, Line& line) { return placeWithResources(type, line.areas, line.words); }

  // Sample n of the test signal: never zero, exact in a float.
  static float ramp(int64_t n) { return static_cast<float>(n + 1); }

  // With step 2 a block advances the ramp by 8: block 3 puts ramp(24) to ramp(31) on its even
  // samples. The odd ones hold -7, a value the ramp never takes, so a block that picked them up
  // would fail the comparison.
  static void feedRamp(BlockHost_Block* write, int64_t block, int32_t step = 1) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      // Half-rate signals sit on the even samples; the odd ones carry noise.
      blockHost_in(write, 0)[i] =
          step == 1 ? ramp(block * BLOCKHOST_N + i) : (i % 2 == 0 ? ramp(block * BLOCKHOST_N / 2 + i / 2) : -7.0f);
    }
  }
};

// ---- Fixed reads ----

struct ReadCase {
  const char* what;
  uint32_t lineSize;
  float seconds;
  bool readFirst;
  // Counted from the write's input, so it is 16 less than the set delay when the read runs after
  // the write: by then the position has moved on by a block. 0.05 s gives 2400 or 2384.
  int32_t delay;  // samples seen between the write's input and the read's output
};

class DelayRead : public DelayTest, public ::testing::WithParamInterface<ReadCase> {};

// The expected output has a silent start, rounded up to a whole block, followed by the delayed
// ramp. For a delay of 100 with the read first, (100 + 15) / 16 * 16 = 112, so samples 100 to 111
// must still be 0 although the line already holds their source.
TEST_P(DelayRead, DelaysByWhatTheSettingAndTheOrderGive) {
  const ReadCase& c = GetParam();
  Line line(c.lineSize);
  BlockHost_Block* write = onLine(kWrite, line);
  BlockHost_Block* read = onLine(kRead, line);
  blockHost_setFloat(read, 1, c.seconds);
  // Two line lengths of input, so the write position wraps and reads that cross the end of the
  // store are covered too.
  const int64_t blocks = 2 * c.lineSize / BLOCKHOST_N;
  for (int64_t t = 0; t < blocks; ++t) {
    feedRamp(write, t);
    if (c.readFirst) blockHost_process(read);
    blockHost_process(write);
    if (!c.readFirst) blockHost_process(read);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      const int64_t n = t * BLOCKHOST_N + i;
      // Silent until the line has held the delay for a whole block.
      const int64_t start = (c.delay + (c.readFirst ? 0 : BLOCKHOST_N) + BLOCKHOST_N - 1) / BLOCKHOST_N * BLOCKHOST_N;
      const float want = n >= start ? ramp(n - c.delay) : 0.0f;
      ASSERT_EQ(blockHost_out(read, 0)[i], want) << "sample " << n;
    }
  }
}

// The clamped case asks for 48000 samples of a 4800-sample line and gets 4799. In the last case
// 100.5 rounds to 101, less the 16 for reading after the write.
INSTANTIATE_TEST_SUITE_P(
    Delay, DelayRead,
    ::testing::Values(ReadCase{"read before the write", 4800, 0.05f, true, 2400},
                      ReadCase{"read after the write", 4800, 0.05f, false, 2384},
                      ReadCase{"one second clamped to the line", 4800, 1.0f, true, 4799},
                      ReadCase{"nearest sample", 4800, 100.4f / kFs, true, 100},
                      ReadCase{"half a sample rounds up", 4800, 100.5f / kFs, false, 101 - 16}),
    caseName<ReadCase>);

// The negative and NaN reads are compared with a true zero delay on the same line. A NaN that
// reached an output would fail as well, since NaN equals nothing.
TEST_F(DelayTest, NegativeAndNaNDelaysReadAsZero) {
  Line line(256);
  BlockHost_Block* write = onLine(kWrite, line);
  BlockHost_Block* zero = onLine(kRead, line);
  BlockHost_Block* negative = onLine(kRead, line);
  BlockHost_Block* nan = onLine(kRead, line);
  blockHost_setFloat(zero, 1, 0.0f);
  blockHost_setFloat(negative, 1, -1.0f);
  blockHost_setFloat(nan, 1, NAN);
  for (int64_t t = 0; t < 40; ++t) {
    feedRamp(write, t);
    blockHost_process(write);
    for (BlockHost_Block* b : {zero, negative, nan}) blockHost_process(b);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      ASSERT_EQ(blockHost_out(negative, 0)[i], blockHost_out(zero, 0)[i]);
      ASSERT_EQ(blockHost_out(nan, 0)[i], blockHost_out(zero, 0)[i]);
    }
  }
  // After 40 blocks the position is 640. A zero delay read after the write starts there, at the
  // slot to be overwritten next, which in a line of 256 still holds sample 640 - 256 = 384.
  EXPECT_EQ(blockHost_out(zero, 0)[0], ramp(39 * BLOCKHOST_N + BLOCKHOST_N - 256));  // the whole line back
}

// The output is filled with 9 before each read, so an odd sample that is still 9 was left alone.
// Each block advances the line by 8 samples, so sound starts at block 240 / 8 = 30.
TEST_F(DelayTest, HalfRateLineCountsHalfRateSamplesAndLeavesOddOutputsAlone) {
  Line line(2400);
  BlockHost_Block* write = onLine(kWriteHalf, line);
  BlockHost_Block* read = onLine(kReadHalf, line);
  blockHost_setFloat(read, 1, 0.01f);  // 240 half-rate samples
  for (int64_t t = 0; t < 200; ++t) {
    feedRamp(write, t, 2);
    fill(blockHost_out(read, 0), 9.0f);
    blockHost_process(read);
    blockHost_process(write);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      const int64_t n = t * BLOCKHOST_N / 2 + i / 2;  // half-rate sample
      const float want = i % 2 != 0 ? 9.0f : (n >= 240 ? ramp(n - 240) : 0.0f);
      ASSERT_EQ(blockHost_out(read, 0)[i], want) << "block " << t << " sample " << i;
    }
  }
}

// The delay of 64 samples is four blocks, so after the reset blocks 20 to 23 are silent. Block 24
// starts with sample 24 * 16 - 64 = 320, the first one written after the reset; older samples must
// not be heard.
TEST_F(DelayTest, ResetSilencesAReadUntilTheLineHoldsItsDelayAgain) {
  Line line(1024);
  BlockHost_Block* write = onLine(kWrite, line);
  BlockHost_Block* read = onLine(kRead, line);
  blockHost_setFloat(read, 1, 64.0f / kFs);
  for (int64_t t = 0; t < 20; ++t) {
    feedRamp(write, t);
    blockHost_process(read);
    blockHost_process(write);
  }
  EXPECT_EQ(blockHost_out(read, 0)[0], ramp(19 * BLOCKHOST_N - 64));
  blockHost_reset(read);
  for (int64_t t = 20; t < 30; ++t) {
    feedRamp(write, t);
    blockHost_process(read);
    blockHost_process(write);
    EXPECT_EQ(blockHost_out(read, 0)[3], t < 24 ? 0.0f : ramp(t * BLOCKHOST_N + 3 - 64)) << t;
  }
}

// The outputs are filled with 5 first, so reading 0 proves that the block wrote silence and did
// not simply return early. The counts are checked because a write block may have no output and a
// read no input.
TEST_F(DelayTest, ALineWithoutMemoryIsSilentAndTouchesNothing) {
  Line line(0);
  BlockHost_Block* blocks[] = {onLine(kWrite, line), onLine(kRead, line), onLine(kVRead, line),
                               onLine(kSimple, line), onLine(kBbdWrite, line), onLine(kBbdRead, line)};
  for (BlockHost_Block* b : blocks) {
    if (b->desc->inputCount > 0) fill(blockHost_in(b, 0), 1.0f);
    if (b->desc->outputCount > 0) fill(blockHost_out(b, 0), 5.0f);
    blockHost_setFloat(b, 1, 0.01f);
    blockHost_process(b);
    if (b->desc->outputCount > 0) {
      EXPECT_EQ(blockHost_out(b, 0)[0], 0.0f) << b->desc->name;
    }
  }
}

// ---- Gliding reads ----

class GlideTest : public DelayTest {
 protected:
  void SetUp() override {
    DelayTest::SetUp();
    write = onLine(kWrite, line);
    read = onLine(kVRead, line);
  }
  // Runs a block (read first) and returns the delay each output shows.
  std::vector<double> step() {
    // The read goes first, so the delay shown is the set one without the 16-sample shift.
    feedRamp(write, t);
    blockHost_process(read);
    blockHost_process(write);
    std::vector<double> d(BLOCKHOST_N);
    // The ramp rises by 1 per sample, so input minus output is the delay, fractions included when
    // the read interpolates linearly. It holds only once the line is full enough: a silent output
    // would show the whole ramp value instead.
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) d[i] = static_cast<double>(ramp(t * BLOCKHOST_N + i)) - blockHost_out(read, 0)[i];
    ++t;
    return d;
  }
  // 9600 samples are 0.2 s or 600 blocks, the time it takes to fill the line.
  Line line{9600};
  BlockHost_Block* write = nullptr;
  BlockHost_Block* read = nullptr;
  // Blocks run so far; it carries on across step() calls so that the ramp has no break.
  int64_t t = 0;
};

// The glide covers 2400 samples of delay in 0.02 s, that is 960 samples, or 2.5 per sample. The
// first output has already moved one step, to 2402.5, which is why moved is raised before the
// comparison. The remaining 2240 samples check that the delay stops at 4800.
TEST_F(GlideTest, MovesFrom2400To4800In960SamplesAndStaysThere) {
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(read, 1, 0.05f);
  blockHost_setImmediate(&engine, false);
  for (int32_t b = 0; b < 400; ++b) step();  // the line fills
  EXPECT_NEAR(step()[0], 2400.0, 0.01);
  blockHost_setFloat(read, 2, 0.02f);
  blockHost_setFloat(read, 1, 0.1f);
  int64_t moved = 0;
  for (int32_t b = 0; b < 200; ++b) {
    for (double d : step()) {
      ++moved;
      ASSERT_NEAR(d, std::fmin(2400.0 + 2.5 * moved, 4800.0), 0.02) << "sample " << moved;
    }
  }
}

// The engine stays immediate throughout, so even the first sample after a change must show the new
// delay. A request for 4 samples is raised to 16, because a read that runs before the write cannot
// reach into the current block.
TEST_F(GlideTest, JumpsAtOnceInTheImmediateStateAndNeverGoesBelowOneBlock) {
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(read, 1, 0.05f);
  for (int32_t b = 0; b < 400; ++b) step();
  blockHost_setFloat(read, 1, 0.075f);
  for (double d : step()) EXPECT_NEAR(d, 3600.0, 0.01);
  blockHost_setFloat(read, 1, 4.0f / kFs);
  for (double d : step()) EXPECT_NEAR(d, 16.0, 0.01);
  blockHost_setFloat(read, 1, 10.0f);  // longer than the line: the whole line, once it holds that much
  // 402 blocks have run so far; 200 more bring the total to 9632 samples, just past the 9600 the
  // longest delay needs.
  for (int32_t b = 0; b < 200; ++b) step();
  for (double d : step()) EXPECT_NEAR(d, 9600.0, 0.01);
}

TEST_F(GlideTest, SettledDelayRoundsUpToAWholeSampleButNotDown) {
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(read, 1, 0.05f);
  for (int32_t b = 0; b < 400; ++b) step();  // the line fills; 150 blocks without a glide
  blockHost_setFloat(read, 1, 2400.75f / kFs);
  blockHost_setImmediate(&engine, false);
  EXPECT_NEAR(step()[15], 2400.75, 0.01);  // the target is rounded after the block
  std::vector<double> d = step();
  EXPECT_NEAR(d[0], 2400.75, 0.01);
  EXPECT_NEAR(d[1], 2401.0, 0.01);
  EXPECT_NEAR(step()[15], 2401.0, 0.01);

  // The nearest whole sample is now 2400, below the current delay. Even after 200 blocks the delay
  // must still be 2400.25, unlike the 2400.75 above, which moved up to 2401.
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(read, 1, 2400.25f / kFs);
  blockHost_setImmediate(&engine, false);
  for (int32_t b = 0; b < 200; ++b) step();
  EXPECT_NEAR(step()[0], 2400.25, 0.01);  // a rounded-down target leaves the delay above it
}

TEST_F(GlideTest, AGlideThatCannotRunForwardMovesInOneSample) {
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(read, 1, 0.05f);
  blockHost_setImmediate(&engine, false);
  for (int32_t b = 0; b < 400; ++b) step();
  // Negative, NaN and tiny glide times. 1e-40f is subnormal, so its reciprocal would overflow a
  // float, and 1e-5 s is 0.48 of a sample, less than one step.
  const float glides[] = {-0.5f, NAN, -1e-40f, 1e-40f, 1e-5f};
  for (int32_t k = 0; k < 5; ++k) {
    blockHost_setFloat(read, 2, glides[k]);
    // Alternating between 2880 and 2400 samples gives every glide time a real move to make; the
    // very first output must already be there.
    const float seconds = k % 2 == 0 ? 0.06f : 0.05f;
    blockHost_setFloat(read, 1, seconds);
    for (double d : step()) ASSERT_NEAR(d, seconds * kFs, 0.05) << k;
  }
}

TEST_F(GlideTest, HalfRateGlidesInHalfRateSamples) {
  // A line of its own at half the rate; the fixture's full-rate pair is not processed here.
  Line half(4800);
  BlockHost_Block* w = onLine(kWriteHalf, half);
  BlockHost_Block* r = onLine(kVReadHalf, half);
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(r, 1, 0.01f);  // 240 half-rate samples
  for (int64_t b = 0; b < 100; ++b) {
    feedRamp(w, b, 2);
    fill(blockHost_out(r, 0), 9.0f);
    blockHost_process(r);
    blockHost_process(w);
  }
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
    // In the last block, 99, output 0 is half-rate sample 792 and must show ramp(552). The
    // comparison is exact because a whole-sample delay needs no interpolation.
    const int64_t n = 99 * BLOCKHOST_N / 2 + i / 2;
    EXPECT_EQ(blockHost_out(r, 0)[i], i % 2 != 0 ? 9.0f : ramp(n - 240)) << i;
  }
}

// ---- Simple delay ----

TEST_F(DelayTest, SimpleDelayGrowsEightSamplesPerBlockReplayingEachTwice) {
  // While growing, the block reads at half speed: 16 outputs use up 8 samples, so the delay gains
  // 8 per block. From 100 to 300 that gives 24 blocks up to 292, where the remaining 8 are too few
  // for another such block. Block 24 plays steadily at 292 and block 25 at 300.
  std::vector<float> memory(1024);
  // The simple delay is given sample memory only, with no shared position, as it writes and reads
  // by itself.
  void* areas[3] = {nullptr, nullptr, memory.data()};
  const uint32_t words[3] = {0, 0, 1024};
  BlockHost_Block* d = placeWithResources(kSimple, areas, words);
  blockHost_setFloat(d, 1, 100.0f / kFs);
  int64_t t = 0;
  auto run = [&]() {
    feedRamp(d, t);
    blockHost_process(d);
    // Returns the number of the block's first sample and then moves on to the next block.
    return t++ * BLOCKHOST_N;
  };
  for (int32_t b = 0; b < 100; ++b) run();  // settled on 100 samples
  blockHost_setFloat(d, 1, 300.0f / kFs);
  for (int32_t k = 0; k < 26; ++k) {
    const int64_t n0 = run();
    const float* y = blockHost_out(d, 0);
    if (k < 24) {
      // Half speed: sample p + 1 of the pair stream twice, the delay 100 + 8k at the start.
      for (int32_t p = 0; p < BLOCKHOST_N / 2; ++p) {
        ASSERT_EQ(y[2 * p], ramp(n0 - (100 + 8 * k) + p)) << k;
        ASSERT_EQ(y[2 * p + 1], ramp(n0 - (100 + 8 * k) + p + 1)) << k;
      }
    } else {
      const int32_t delay = k == 24 ? 292 : 300;  // the last 8 land as a jump
      for (int32_t i = 0; i < BLOCKHOST_N; ++i) ASSERT_EQ(y[i], ramp(n0 + i - delay)) << k;
    }
  }
}

// While shrinking, the block reads at double speed: 16 outputs pass over 32 samples, so the delay
// loses 16 per block. Each block joins the last without a gap: n0 - 300 + 32 is the next block's
// n0 + 16 - 284. From 268 only 8 remain, less than a full step, so that block plays steadily and
// the next one jumps to 260.
TEST_F(DelayTest, SimpleDelayShrinksAWholeBlockPerBlockSkippingEverySecondSample) {
  std::vector<float> memory(1024);
  void* areas[3] = {nullptr, nullptr, memory.data()};
  const uint32_t words[3] = {0, 0, 1024};
  BlockHost_Block* d = placeWithResources(kSimple, areas, words);
  blockHost_setFloat(d, 1, 300.0f / kFs);
  int64_t t = 0;
  for (; t < 100; ++t) {
    feedRamp(d, t);
    blockHost_process(d);
  }
  blockHost_setFloat(d, 1, 260.0f / kFs);  // 300 -> 284 -> 268 -> jump to 260
  const int32_t starts[] = {300, 284, 268, 260};
  for (int32_t k = 0; k < 4; ++k, ++t) {
    feedRamp(d, t);
    blockHost_process(d);
    const float* y = blockHost_out(d, 0);
    const int64_t n0 = t * BLOCKHOST_N;
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      const int64_t from = k < 2 ? n0 - starts[k] + 2 * i : n0 - starts[k] + i;
      ASSERT_EQ(y[i], ramp(from)) << k << " " << i;
    }
  }
}

// At 0 dB the feedback gain is exactly 1, so the impulse at sample 5 returns at 105, 205 and so on
// without loss or spread. Sample 5 itself must be 0: the output carries no dry signal.
TEST_F(DelayTest, SimpleDelayAtZeroDbFeedbackKeepsAnImpulseCirculating) {
  std::vector<float> memory(2048);
  void* areas[3] = {nullptr, nullptr, memory.data()};
  const uint32_t words[3] = {0, 0, 2048};
  BlockHost_Block* d = placeWithResources(kSimple, areas, words);
  blockHost_setFloat(d, 1, 100.0f / kFs);
  blockHost_setFloat(d, 2, 0.0f);
  for (int32_t b = 0; b < 100; ++b) blockHost_process(d);  // silence while it settles on 100
  std::vector<float> out;
  for (int32_t b = 0; b < 100; ++b) {
    fill(blockHost_in(d, 0), 0.0f);
    if (b == 0) blockHost_in(d, 0)[5] = 1.0f;
    blockHost_process(d);
    out.insert(out.end(), blockHost_out(d, 0), blockHost_out(d, 0) + BLOCKHOST_N);
  }
  for (size_t i = 0; i < out.size(); ++i) {
    const bool pulse = i >= 105 && (i - 5) % 100 == 0;
    ASSERT_EQ(out[i], pulse ? 1.0f : 0.0f) << i;
  }
}

// ---- Bucket brigade ----

class BucketBrigadeTest : public DelayTest {
 protected:
  void SetUp() override {
    DelayTest::SetUp();
    write = onLine(kBbdWrite, line);
    read = onLine(kBbdRead, line);
  }
  // The write block's bucket period P: its fourth coefficient.
  float period() const {
    float p;
    std::memcpy(&p, static_cast<const unsigned char*>(write->ctx.coef) + 12, 4);
    return p;
  }
  // One block of constant input through write then read; the read's first sample.
  float step(float in) {
    fill(blockHost_in(write, 0), in);
    blockHost_process(write);
    blockHost_process(read);
    return blockHost_out(read, 0)[0];
  }
  Line line{8192};
  BlockHost_Block* write = nullptr;
  BlockHost_Block* read = nullptr;
};

// The period is the delay in samples divided by the stages: 4800 / 128 = 37.5 and 4800 / 256 =
// 18.75. Ten stages are raised to 64, giving 75, and a delay of 0 is raised to 16 samples, giving
// 16 / 64 = 0.25.
TEST_F(BucketBrigadeTest, PeriodOf128StagesAtATenthOfASecondAndTwiceTheStages) {
  EXPECT_EQ(period(), 37.5f);
  blockHost_setFloat(write, 2, 256.0f);
  EXPECT_EQ(period(), 18.75f);
  blockHost_setFloat(write, 1, 0.1f);
  EXPECT_EQ(period(), 18.75f);
  blockHost_setFloat(write, 2, 10.0f);  // at least 64 stages
  EXPECT_EQ(period(), 75.0f);
  blockHost_setFloat(write, 1, 0.0f);  // at least one block
  EXPECT_EQ(period(), 0.25f);
}

// Finds where the output passes one half and compares it with the expected delay, to within half a
// bucket. For 128 stages that is 126 * 37.5 - 16 = 4709 samples, for 256 stages 254 * 18.75 - 16 =
// 4746.5.
TEST_F(BucketBrigadeTest, DelaysAStepByItsStagesOfBuckets) {
  for (float stages : {128.0f, 256.0f}) {
    blockHost_setImmediate(&engine, true);
    blockHost_setFloat(write, 2, stages);
    blockHost_setFloat(write, 1, 0.1f);
    blockHost_setImmediate(&engine, false);
    // 12800 samples of silence, more than twice the delay, so no ones from the previous round
    // remain and the fade in is over before the step arrives.
    for (int32_t b = 0; b < 800; ++b) step(0.0f);  // full line, faded in
    std::vector<float> out;
    for (int32_t b = 0; b < 400; ++b) {
      step(1.0f);
      out.insert(out.end(), blockHost_out(read, 0), blockHost_out(read, 0) + BLOCKHOST_N);
    }
    size_t half = 0;
    while (half < out.size() && out[half] < 0.5f) ++half;
    const double p = 0.1 * 48000.0 / stages;
    // The read starts S - 1 buckets behind the write index, that is S - 2
    // behind the newest bucket, which the write wrote by the end of the block.
    EXPECT_NEAR(static_cast<double>(half), (stages - 2) * p - 16.0, p / 2) << stages;
    EXPECT_EQ(out.back(), 1.0f);
  }
}

// The fade rises by 1/30 per block: the first audible block reads 1/30 and the thirtieth reads 1.
// If nothing is ever heard, first stays -1 and the range check at the end fails.
TEST_F(BucketBrigadeTest, SilentUntilTheStagesAreFullThenFadesInOverThirtyBlocks) {
  // 128 buckets of 37.5 samples: full after 4800 samples, 300 blocks.
  int32_t first = -1;
  for (int32_t b = 0; b < 400; ++b) {
    const float y = step(1.0f);
    if (first < 0 && y > 0.0f) first = b;
    if (first >= 0 && b - first < 30) {
      ASSERT_NEAR(y, (b - first + 1) / 30.0, 1e-5) << b;
    }
    if (first >= 0 && b - first >= 30) {
      ASSERT_EQ(y, 1.0f) << b;
    }
  }
  EXPECT_GE(first, 299);
  EXPECT_LE(first, 301);
}

// Here the line is not emptied: the level falls by 1/30 per block from 29/30, reaches 0 at about
// block 29 and is back at 1 by block 59. The strict comparison picks the earliest of equal minima.
TEST_F(BucketBrigadeTest, AChangeUnderTheSecondEngineFlagFadesOutAndInAgain) {
  for (int32_t b = 0; b < 400; ++b) step(1.0f);
  engine.audio.engineValue16 = 1;
  blockHost_setFloat(write, 1, 0.11f);
  std::vector<float> ys;
  for (int32_t b = 0; b < 60; ++b) ys.push_back(step(1.0f));
  EXPECT_NEAR(ys[0], 29.0 / 30.0, 1e-4);
  int32_t lowest = 0;
  for (int32_t b = 0; b < 60; ++b)
    if (ys[b] < ys[lowest]) lowest = b;
  EXPECT_EQ(ys[lowest], 0.0f);
  EXPECT_NEAR(lowest, 29, 1);
  EXPECT_EQ(ys[59], 1.0f);
}

// Unlike the faded change above, this one drops to silence at once, and the line has to fill again
// at the new period: 128 * 18.75 = 2400 samples, or 150 blocks.
TEST_F(BucketBrigadeTest, AnImmediateChangeEmptiesTheLine) {
  for (int32_t b = 0; b < 400; ++b) step(1.0f);
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(write, 1, 0.05f);
  blockHost_setImmediate(&engine, false);
  EXPECT_EQ(step(1.0f), 0.0f);
  // Starts at 1 to count the silent block checked just before. The limit of 400 ends the loop if
  // the sound never returns, and the comparison then fails.
  int32_t silent = 1;
  while (silent < 400 && step(1.0f) == 0.0f) ++silent;
  EXPECT_NEAR(silent, 150, 2);  // 128 buckets of 18.75 samples
}

// Looks straight into the line's memory. At a period of 0.25 each block writes 64 buckets, so 8192
// slots take 128 blocks and 400 blocks go round about three times. A level of -20 dB is 0.1, so
// uniform values from 0 up to that have a mean of 0.05.
TEST_F(BucketBrigadeTest, NoiseAloneFillsTheBucketsWithUniformValuesUpToItsLevel) {
  blockHost_setFloat(write, 2, 64.0f);
  blockHost_setFloat(write, 1, 0.0f);  // four buckets per sample: the whole line in 128 blocks
  blockHost_setFloat(write, 4, -20.0f);
  blockHost_setInt(write, 5, 1);
  for (int32_t b = 0; b < 400; ++b) step(0.0f);
  double lowest = 1.0, highest = 0.0, sum = 0.0;
  for (float v : line.samples) {
    lowest = std::fmin(lowest, v);
    highest = std::fmax(highest, v);
    sum += v;
  }
  EXPECT_GE(lowest, 0.0);
  EXPECT_LT(highest, 0.1);
  EXPECT_GT(highest, 0.09);
  EXPECT_NEAR(sum / static_cast<double>(line.samples.size()), 0.05, 0.005);
  blockHost_setInt(write, 5, 0);
  // With the noise off and silent input, 800 blocks overwrite the whole line about six times, so
  // no noise may be left in any slot.
  for (int32_t b = 0; b < 800; ++b) step(0.0f);
  for (float v : line.samples) ASSERT_EQ(v, 0.0f);
}

// The second set of values is applied to the same block without a reset, so it starts from
// whatever state the first set left behind.
TEST_F(BucketBrigadeTest, ExtremeSettingsStayBoundedAndFinite) {
  blockHost_setFloat(write, 2, 1e30f);  // a vanishing period: the clock is held at its fastest
  blockHost_setFloat(write, 1, 0.0f);
  blockHost_setFloat(write, 6, -1000.0f);
  for (int32_t b = 0; b < 10; ++b) EXPECT_TRUE(std::isfinite(step(1.0f)));
  blockHost_setFloat(write, 2, 128.0f);
  blockHost_setFloat(write, 1, INFINITY);
  blockHost_setFloat(write, 6, NAN);
  for (int32_t b = 0; b < 10; ++b) EXPECT_TRUE(std::isfinite(step(1.0f)));
}

}  // namespace

namespace {

// The callbacks each type has beyond process, as the block table lists them.
struct Callbacks {
  int32_t type;
  // True means the pointer must be set and false that it must be null, so a callback added to a
  // type also fails until its row is changed.
  bool init, initShared, release, reset, setParam;
};

TEST(DelayAndConvolutionDescriptors, HaveTheCallbacksOfTheBlockTable) {
  const Callbacks table[] = {
      {9108, true, false, false, false, false}, {9126, true, false, false, false, false},
      {9109, true, false, false, true, true},   {9127, true, false, false, true, true},
      {9111, true, false, false, true, true},   {9128, true, false, false, true, true},
      {9110, true, false, false, true, true},   {1114, true, false, false, false, false},
      {1113, true, false, false, true, true},   {10012, true, true, true, true, true},
      {10025, true, false, true, true, true},
  };
  TorsaCore_Block_Registry registry{};
  ASSERT_EQ(spb_buildRegistry(&registry), TORSACORE_OK);
  for (const Callbacks& c : table) {
    const TorsaCore_Block_Desc* d = spb_findBlock(&registry, c.type);
    // Stops the test on an unknown type, since the checks below read through d.
    ASSERT_NE(d, nullptr) << c.type;
    EXPECT_NE(d->process, nullptr) << c.type;
    EXPECT_EQ(d->init != nullptr, c.init) << c.type;
    EXPECT_EQ(d->initShared != nullptr, c.initShared) << c.type;
    EXPECT_EQ(d->release != nullptr, c.release) << c.type;
    EXPECT_EQ(d->reset != nullptr, c.reset) << c.type;
    EXPECT_EQ(d->setParam != nullptr, c.setParam) << c.type;
  }
  spb_freeRegistry(&registry);
}

}  // namespace
