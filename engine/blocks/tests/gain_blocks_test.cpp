// The smoothed gains as one table: each case sets parameters (with the
// immediate flag on or off), and the block's output for a unity input must
// follow g, g·c + (1 − c)·t, ... from the stated start, target and glide.
#include <xmmintrin.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kGainStage = 128, kLinearGain = 549, kWetMix = 519, kAdjGain = 10002, kAdjLinGain = 10003,
                  kFadeIn = 10017;

// db * 0.05 is db / 20, so lin(6) is about 1.995 and lin(-6) about 0.501.
float lin(float db) { return std::pow(10.0f, db * 0.05f); }
// Per-sample factor whose distance to the target falls to 1/e in the given time at 48 kHz: 20 ms
// is 960 samples, so exp(-1/960), about 0.99896. The time must be above zero; the jump cases state
// a glide of 0 instead.
float glideOf(float ms) { return std::exp(-1000.0f / (ms * 48000.0f)); }
// Comes to about 0.9976 as well, but it is computed, so it need not match the literal 0.9976f bit
// for bit.
const float kDefaultGlide = std::exp(-115.33846f / 48000.0f);

using Param = BlockParam;

// The bool marks an integer parameter, and the value field of the other kind stays 0.
Param F(uint32_t index, float value) { return {index, false, value, 0}; }
Param I(uint32_t index, int32_t value) { return {index, true, 0.0f, value}; }

// One row: how the block is placed and set, and the three numbers from which the test works out
// every expected sample.
struct GainCase {
  const char* what;
  int32_t type;
  // With the flag on while placing, the gain starts at its target; with it off, it starts at 0.
  bool immediateAtInit;
  // With the flag on while setting, a recognised parameter takes the gain straight to its new
  // value, so start equals target.
  bool immediateAtSet;
  // Applied in list order, which matters where a gain follows an invert or a glide time.
  std::vector<Param> params;
  float start;   // gain of the first output sample
  float target;
  float glide;
};

// The unknown-index rows (9 on the gain stage, 1 on the wet mix) keep start 0 and target 1
// although the flag is on: an ignored parameter must not even make the gain jump. On index 3 the
// value is squared, so 0.5 gives 0.25.
const GainCase kCases[] = {
    {"new gain fades in from 0 towards unity", kGainStage, false, false, {}, 0.0f, 1.0f, 0.9976f},
    {"placed while immediate starts at unity", kGainStage, true, true, {}, 1.0f, 1.0f, 0.9976f},
    {"+6 dB glides from 0", kGainStage, false, false, {F(1, 6.0f)}, 0.0f, lin(6.0f), 0.9976f},
    {"+6 dB set while immediate applies at once", kGainStage, false, true, {F(1, 6.0f)}, lin(6.0f), lin(6.0f),
     0.9976f},
    {"invert turns +6 dB negative", kGainStage, false, true, {F(1, 6.0f), I(2, 1)}, -lin(6.0f), -lin(6.0f),
     0.9976f},
    {"a gain change keeps the inverted sign", kGainStage, false, true, {I(2, 1), F(1, 6.0f), F(1, 3.0f)},
     -lin(3.0f), -lin(3.0f), 0.9976f},
    {"clearing invert restores the sign", kGainStage, false, true, {F(1, 6.0f), I(2, 1), I(2, 0)}, lin(6.0f),
     lin(6.0f), 0.9976f},
    {"-119 dB is silence", kGainStage, false, true, {F(1, -119.0f)}, 0.0f, 0.0f, 0.9976f},
    {"below -119 dB is silence", kGainStage, false, true, {F(1, -400.0f)}, 0.0f, 0.0f, 0.9976f},
    {"just above -119 dB is not", kGainStage, false, true, {F(1, -118.0f)}, lin(-118.0f), lin(-118.0f), 0.9976f},
    {"linear gain index squares", kGainStage, false, true, {F(3, 0.5f)}, 0.25f, 0.25f, 0.9976f},
    {"unknown index ignored", kGainStage, false, true, {F(9, 6.0f)}, 0.0f, 1.0f, 0.9976f},
    {"linear gain", kLinearGain, false, false, {F(1, 0.5f)}, 0.0f, 0.5f, 0.9976f},
    {"linear gain squared", kLinearGain, false, true, {F(3, 0.5f)}, 0.25f, 0.25f, 0.9976f},
    {"linear gain placed while immediate", kLinearGain, true, false, {}, 1.0f, 1.0f, 0.9976f},
    {"wet mix in dB on index 2", kWetMix, false, true, {F(2, -6.0f)}, lin(-6.0f), lin(-6.0f), 0.9976f},
    {"wet mix ignores index 1", kWetMix, false, true, {F(1, -6.0f)}, 0.0f, 1.0f, 0.9976f},
    {"adjustable gain default glide", kAdjGain, false, false, {F(1, 6.0f)}, 0.0f, lin(6.0f), kDefaultGlide},
    {"adjustable gain 20 ms glide", kAdjGain, false, false, {F(2, 20.0f), F(1, -6.0f)}, 0.0f, lin(-6.0f),
     glideOf(20.0f)},
    {"adjustable gain invert on index 3", kAdjGain, false, true, {F(1, 6.0f), I(3, 1)}, -lin(6.0f), -lin(6.0f),
     kDefaultGlide},
    {"adjustable gain placed while immediate", kAdjGain, true, false, {}, 1.0f, 1.0f, kDefaultGlide},
    {"adjustable linear gain 5 ms glide", kAdjLinGain, false, false, {F(1, 2.0f), F(2, 5.0f)}, 0.0f, 2.0f,
     glideOf(5.0f)},
    {"a zero glide time jumps", kAdjLinGain, false, false, {F(2, 0.0f)}, 0.0f, 1.0f, 0.0f},
    {"a negative glide time jumps", kAdjLinGain, false, false, {F(2, -3.0f)}, 0.0f, 1.0f, 0.0f},
    {"fade-in rises to unity", kFadeIn, false, false, {}, 0.0f, 1.0f, kDefaultGlide},
    {"fade-in with a 50 ms fade", kFadeIn, false, false, {F(1, 50.0f)}, 0.0f, 1.0f, glideOf(50.0f)},
};

// googletest finds this overload by argument type and prints the case's text in failure messages;
// without it the struct would be dumped as bytes.
void PrintTo(const GainCase& c, std::ostream* os) { *os << c.what; }

class GainFamily : public HostTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(GainFamily, FollowsItsGlide) {
  const GainCase& c = GetParam();
  // The flag is switched around each step because placing and setting read it separately. It is
  // off again before the first run, so what is measured is the ordinary glide.
  blockHost_setImmediate(&engine, c.immediateAtInit);
  BlockHost_Block* block = place(c.type);
  blockHost_setImmediate(&engine, c.immediateAtSet);
  setParams(block, c.params);
  blockHost_setImmediate(&engine, false);

  // The model's gain is used before it is updated, so the first sample shows start itself. From 0
  // towards 1 at 0.9976 the outputs are 0, 0.0024, 0.004794 and so on. It carries over from block
  // to block, so a glide that restarted at a block boundary would fail.
  float g = c.start;
  for (int32_t b = 0; b < 4; ++b) {
    // Alternate signs so a gain that drops the input's sign is caught.
    float* in = blockHost_in(block, 0);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) in[i] = (i & 1) ? -1.0f : 1.0f;
    blockHost_process(block);
    const float* out = blockHost_out(block, 0);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      const float expected = (i & 1) ? -g : g;
      // The relative part covers rounding that builds up over the glide; the fixed 2e-6 keeps the
      // bound from vanishing where the expected gain is near 0.
      ASSERT_NEAR(out[i], expected, 2e-6f + 1e-5f * std::fabs(expected)) << "block " << b << " sample " << i;
      g = g * c.glide + (1.0f - c.glide) * c.target;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GainFamily, ::testing::ValuesIn(kCases), caseName<GainCase>);

// lin(-119) is about 1.1e-6, which is less than the table's fixed tolerance, so exact silence
// needs this comparison without one.
TEST_F(HostTest, SilenceBelowTheLowestDbIsExact) {
  BlockHost_Block* block = place(kGainStage);
  blockHost_setFloat(block, 1, -119.0f);
  fill(blockHost_in(block, 0), 1.0f);
  for (int32_t b = 0; b < 2000; ++b) blockHost_process(block);  // the glide from 0 towards 0 stays 0
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(block, 0)[i], 0.0f);
}

// A gain that has come to rest scales each sample by exactly that gain, and
// a new target starts the glide again from it.
TEST_F(HostTest, AGainAtRestGlidesAgainToANewTarget) {
  // Placing and setting under the flag leaves the gain at rest at exactly 0.5, with no glide to
  // wait for.
  blockHost_setImmediate(&engine, true);
  BlockHost_Block* block = place(kLinearGain);
  blockHost_setFloat(block, 1, 0.5f);
  blockHost_setImmediate(&engine, false);
  float* in = blockHost_in(block, 0);
  // A ramp of exactly representable values that crosses zero at sample 6, so both signs and zero
  // are scaled.
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) in[i] = 0.25f * static_cast<float>(i) - 1.5f;
  float g = 0.5f;
  const float c = 0.9976f;
  // g is captured by reference, so the second call goes on from the gain the first one left. A
  // failed ASSERT returns from the lambda only, not from the test.
  const auto run = [&](int32_t blocks, float target) {
    for (int32_t b = 0; b < blocks; ++b) {
      blockHost_process(block);
      for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
        // Compared without tolerance, so the model must round as the block does: keep the form and
        // order of the update below.
        ASSERT_EQ(blockHost_out(block, 0)[i], g * in[i]) << "block " << b << " sample " << i;
        g = g * c + (1.0f - c) * target;
      }
    }
  };
  // Halving is exact in binary, so 0.5 * c + (1 - c) * 0.5 gives 0.5 again and the model stays at
  // rest too.
  run(3, 0.5f);
  blockHost_setFloat(block, 1, 2.0f);
  run(40, 2.0f);
  // Shows that the second run really moved: from 0.5 towards 2, passing 1.5 takes a distance
  // factor of 1/3, about 458 samples.
  EXPECT_GT(g, 1.5f);
}

// A closed gain (settled at zero) writes +0.0 whatever it is given, so a
// path it shuts reads as silent downstream; while it glides there, every
// sample is still the gain times the input.
struct ClosedCase {
  const char* what;
  int32_t type;
  std::vector<Param> params;
};

// The inverted and minus-zero rows can leave a gain of -0.0, which a plain multiplication would
// pass on as -0.0 for positive input.
const ClosedCase kClosedCases[] = {
    {"gain stage at -119 dB", kGainStage, {F(1, -119.0f)}},
    {"inverted gain stage below -119 dB", kGainStage, {I(2, 1), F(1, -200.0f)}},
    {"linear gain at zero", kLinearGain, {F(1, 0.0f)}},
    {"linear gain at minus zero", kLinearGain, {F(1, -0.0f)}},
    {"wet mix far below silence", kWetMix, {F(2, -400.0f)}},
};

void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.what; }

class ClosedGain : public HostTest, public ::testing::WithParamInterface<ClosedCase> {};

TEST_P(ClosedGain, WritesPlusZeroWhateverItIsGiven) {
  const ClosedCase& c = GetParam();
  blockHost_setImmediate(&engine, true);
  BlockHost_Block* block = place(c.type);
  setParams(block, c.params);
  blockHost_setImmediate(&engine, false);
  float* in = blockHost_in(block, 0);
  // Multiplying these by zero would not give +0.0 throughout: infinities and NaN give NaN, and
  // negative values give -0.0.
  const float odd[] = {-1.0f, -0.0f, -1e-40f, -INFINITY, INFINITY, NAN, 0.5f, -3.0f};
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) in[i] = odd[i % 8];
  for (int32_t b = 0; b < 3; ++b) {
    blockHost_process(block);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      // The sign needs its own check because -0.0f == 0.0f holds.
      ASSERT_EQ(std::signbit(blockHost_out(block, 0)[i]), false) << "block " << b << " sample " << i;
      ASSERT_EQ(blockHost_out(block, 0)[i], 0.0f) << "block " << b << " sample " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosedGain, ::testing::ValuesIn(kClosedCases), caseName<ClosedCase>);

TEST_F(HostTest, AGainGlidingShutScalesEverySampleUntilItIsClosed) {
  blockHost_setImmediate(&engine, true);
  BlockHost_Block* block = place(kLinearGain);
  blockHost_setFloat(block, 1, 0.5f);
  blockHost_setImmediate(&engine, false);
  // Set after the flag is cleared, so the gain glides from 0.5 instead of jumping to 0.
  blockHost_setFloat(block, 1, 0.0f);
  float* in = blockHost_in(block, 0);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) in[i] = (i & 1) ? -0.75f : 1.25f;
  // The expected values flush denormals as the host's blocks do.
  struct Flushed {
    // Saved by the member initialiser, which runs before the constructor body changes the
    // register.
    unsigned mode = _mm_getcsr();
    // Sets flush-to-zero (0x8000) and denormals-are-zero (0x0040) for this thread. Without them
    // the model would stick at a small denormal, where g * c rounds back to g, and never reach 0.
    Flushed() { _mm_setcsr(mode | 0x8040u); }
    // Restores the mode also when a failed ASSERT leaves the test early.
    ~Flushed() { _mm_setcsr(mode); }
  } flushed;
  float g = 0.5f;
  const float c = 0.9976f;
  int32_t closedAt = -1;
  for (int32_t b = 0; b < 4000 && closedAt < 0; ++b) {
    // True only once g has reached 0, since for a normal g the factor 0.9976 always changes it. It
    // is taken before the run and holds for the whole block: if g reaches 0 partway through, the
    // rest of that block is still g * in[i], which is -0.0 on odd samples, and only the next block
    // must be all +0.0.
    const bool closed = g * c == g;
    blockHost_process(block);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      const float out = blockHost_out(block, 0)[i];
      const float expected = closed ? 0.0f : g * in[i];
      ASSERT_EQ(out, expected) << "block " << b << " sample " << i;
      ASSERT_EQ(std::signbit(out), std::signbit(expected)) << "block " << b << " sample " << i;
      // The target is 0, so the (1 - c) * target term drops out.
      if (!closed) g = g * c;
    }
    if (closed) closedAt = b;
  }
  // Falling from 0.5 to below the smallest normal float takes about 36000 samples, so an early
  // cut-off fails here, as does a gain that never closes and leaves -1.
  EXPECT_GT(closedAt, 100);
}

// A gain says it passes its input only while it is settled at exactly
// unity; then a run writes every input bit as it came (normal values) and
// leaves the gain where it was.
struct PassCase {
  const char* what;
  int32_t type;
  bool immediate;  // parameters applied at once
  std::vector<Param> params;
  int32_t blocks;  // run before asking
  bool passes;
};

// Inverted at 0 dB the gain is -1, which is not a pass. A glide to 1 stalls roughly 1e-5 below it,
// where the step (1 - c) * (1 - g) is too small to change a float near 1, so only a gain set at
// once gets exactly there.
const PassCase kPassCases[] = {
    {"gain stage placed at unity", kGainStage, true, {}, 0, true},
    {"gain stage set to 0 dB at once", kGainStage, true, {F(1, 6.0f), F(1, 0.0f)}, 0, true},
    {"gain stage at +6 dB", kGainStage, true, {F(1, 6.0f)}, 0, false},
    {"gain stage inverted at 0 dB", kGainStage, true, {I(2, 1)}, 0, false},
    {"gain stage still gliding to unity", kGainStage, false, {}, 20, false},
    {"linear gain glided to unity stops short of it", kLinearGain, false, {F(1, 1.0f)}, 3000, false},
    {"linear gain placed at unity", kLinearGain, true, {}, 0, true},
    {"wet mix at 0 dB", kWetMix, true, {F(2, 0.0f)}, 0, true},
    {"adjustable gain placed at unity", kAdjGain, true, {}, 0, true},
    {"adjustable linear gain set to one at once", kAdjLinGain, true, {F(1, 1.0f)}, 0, true},
    {"adjustable linear gain at a half", kAdjLinGain, true, {F(1, 0.5f)}, 0, false},
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.what; }

class GainPasses : public HostTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(GainPasses, OnlyWhenSettledAtUnity) {
  const PassCase& c = GetParam();
  blockHost_setImmediate(&engine, c.immediate);
  BlockHost_Block* block = place(c.type);
  setParams(block, c.params);
  blockHost_setImmediate(&engine, false);
  fill(blockHost_in(block, 0), 0.5f);
  for (int32_t b = 0; b < c.blocks; ++b) blockHost_process(block);
  // The pointer may be null for a block type, as it is for the fade-in, so it is checked before
  // the call.
  ASSERT_NE(block->desc->passes, nullptr);
  ASSERT_EQ(block->desc->passes(&block->ctx), c.passes);
  // The other cases only have to deny passing; what they write is not compared here.
  if (!c.passes) return;
  float* in = blockHost_in(block, 0);
  // Keeps to zero and normal floats, tiny ones included, because flushing would change a denormal
  // on its way through.
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) in[i] = (i & 1) ? -0.3f * static_cast<float>(i) : 1e-30f * static_cast<float>(i);
  // A byte copy of the whole state area, so a run that nudges the gain by a single bit shows up in
  // the comparison below.
  std::vector<uint8_t> state(static_cast<const uint8_t*>(block->ctx.state),
                             static_cast<const uint8_t*>(block->ctx.state) + block->desc->stateBytes);
  for (int32_t b = 0; b < 3; ++b) {
    blockHost_process(block);
    ASSERT_EQ(std::memcmp(blockHost_out(block, 0), in, BLOCKHOST_N * sizeof(float)), 0) << "block " << b;
    ASSERT_EQ(std::memcmp(block->ctx.state, state.data(), state.size()), 0) << "block " << b;
    ASSERT_TRUE(block->desc->passes(&block->ctx));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GainPasses, ::testing::ValuesIn(kPassCases), caseName<PassCase>);

// A gain says it is shut only while it is settled at zero; then a run
// writes +0.0 whatever it is given and leaves the gain where it was.
struct ShutCase {
  const char* what;
  int32_t type;
  std::vector<Param> params;  // applied at once
  std::vector<Param> then;    // applied gliding
  int32_t blocks;             // run before asking
  bool shut;
};

// Unlike a glide to unity, one to 0 does arrive, because flushing takes the last tiny values to
// exactly 0; the 4000-block row relies on that. lin(-400) is 1e-20, still a normal float, so the
// wet mix row needs the dB cut-off to be shut.
const ShutCase kShutCases[] = {
    {"gain stage at -119 dB at once", kGainStage, {F(1, -119.0f)}, {}, 0, true},
    {"gain stage inverted below -119 dB", kGainStage, {I(2, 1), F(1, -400.0f)}, {}, 0, true},
    {"gain stage still gliding shut", kGainStage, {}, {F(1, -400.0f)}, 20, false},
    {"gain stage at unity", kGainStage, {}, {}, 0, false},
    {"linear gain at -0 at once", kLinearGain, {F(1, -0.0f)}, {}, 0, true},
    {"linear gain at a half", kLinearGain, {F(1, 0.5f)}, {}, 0, false},
    {"linear gain glided shut", kLinearGain, {}, {F(1, 0.0f)}, 4000, true},
    {"wet mix at -400 dB", kWetMix, {F(2, -400.0f)}, {}, 0, true},
    {"adjustable gain at -119 dB at once", kAdjGain, {F(1, -119.0f)}, {}, 0, true},
    {"adjustable linear gain gliding to 0", kAdjLinGain, {}, {F(1, 0.0f)}, 20, false},
    {"adjustable linear gain at 0 at once", kAdjLinGain, {F(1, 0.0f)}, {}, 0, true},
};

void PrintTo(const ShutCase& c, std::ostream* os) { *os << c.what; }

class GainShut : public HostTest, public ::testing::WithParamInterface<ShutCase> {};

TEST_P(GainShut, OnlyWhenSettledAtZero) {
  const ShutCase& c = GetParam();
  blockHost_setImmediate(&engine, true);
  BlockHost_Block* block = place(c.type);
  setParams(block, c.params);
  blockHost_setImmediate(&engine, false);
  // Must follow the clearing of the flag, so that these parameters glide from the gain the first
  // list left.
  setParams(block, c.then);
  fill(blockHost_in(block, 0), 0.5f);
  for (int32_t b = 0; b < c.blocks; ++b) blockHost_process(block);
  ASSERT_NE(block->desc->shut, nullptr);
  ASSERT_EQ(block->desc->shut(&block->ctx), c.shut);
  if (!c.shut) return;
  const float odd[] = {-1.0f, -0.0f, -1e-40f, INFINITY, -INFINITY, NAN, 2.0f, 0.0f};
  float* in = blockHost_in(block, 0);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) in[i] = odd[i % 8];
  std::vector<uint8_t> state(static_cast<const uint8_t*>(block->ctx.state),
                             static_cast<const uint8_t*>(block->ctx.state) + block->desc->stateBytes);
  const std::vector<float> zeros(BLOCKHOST_N, 0.0f);
  for (int32_t b = 0; b < 3; ++b) {
    blockHost_process(block);
    // +0.0 is all zero bits, so one byte comparison checks value and sign together.
    ASSERT_EQ(std::memcmp(blockHost_out(block, 0), zeros.data(), BLOCKHOST_N * sizeof(float)), 0) << "block " << b;
    ASSERT_EQ(std::memcmp(block->ctx.state, state.data(), state.size()), 0) << "block " << b;
    ASSERT_TRUE(block->desc->shut(&block->ctx));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GainShut, ::testing::ValuesIn(kShutCases), caseName<ShutCase>);

// The run list is told once, on the block where a glide ends, and not while
// it glides or once it has settled; a new target glides and tells again.
TEST_F(HostTest, AGainTellsOnceWhenItsGlideSettles) {
  // The first round glides from 0 to 0.5, the second from 0.5 to 1.
  BlockHost_Block* block = place(kLinearGain);
  blockHost_setFloat(block, 1, 0.5f);
  fill(blockHost_in(block, 0), 0.25f);
  for (int32_t round = 0; round < 2; ++round) {
    int32_t settledAt = -1;
    for (int32_t b = 0; b < 4000; ++b) {
      const int32_t before = engine.events.settled;
      blockHost_process(block);
      if (engine.events.settled == before) continue;
      ASSERT_EQ(engine.events.settled, before + 1) << "block " << b;
      // settledAt is still -1 until the first telling, so a second one in the same round fails.
      ASSERT_LT(settledAt, 0) << "told again in block " << b;
      settledAt = b;
      // Settled where it stands, it says so at once.
      EXPECT_TRUE(block->desc->quiet(&block->ctx));
    }
    // Above 0 means that it was told at all and not in the very first block, when the glide had
    // only begun.
    EXPECT_GT(settledAt, 0) << "round " << round;
    blockHost_setFloat(block, 1, round == 0 ? 1.0f : 0.5f);
  }
  // The target set at the end of the second round is never run, so setting alone must not add a
  // telling.
  EXPECT_EQ(engine.events.settled, 2);
}

// The gain types in GainPasses must provide this function; the fade-in has none, so callers have
// to test the pointer first.
TEST_F(HostTest, TheFadeInNeverSaysItPasses) { EXPECT_EQ(place(kFadeIn)->desc->passes, nullptr); }

TEST_F(HostTest, FadeInWaitsForTheEngineToLeaveItsImmediateState) {
  blockHost_setImmediate(&engine, true);
  BlockHost_Block* block = place(kFadeIn);
  // With a constant input of 1 the output is the gain itself.
  fill(blockHost_in(block, 0), 1.0f);
  blockHost_process(block);
  // Here the flag holds the fade at 0, whereas the other gains placed under it start at unity.
  EXPECT_EQ(blockHost_out(block, 0)[BLOCKHOST_N - 1], 0.0f);

  blockHost_setImmediate(&engine, false);
  blockHost_process(block);
  const float rising = blockHost_out(block, 0)[BLOCKHOST_N - 1];
  EXPECT_GT(rising, 0.0f);

  // Back in the immediate state it keeps going towards the target it has.
  blockHost_setImmediate(&engine, true);
  blockHost_process(block);
  // The first sample is compared with the last of the block before, so a fall back or a stop at
  // the change of state would show.
  EXPECT_GT(blockHost_out(block, 0)[0], rising);
}

}  // namespace
