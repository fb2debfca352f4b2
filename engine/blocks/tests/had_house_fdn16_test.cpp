// The Hadamard/Householder 16-line reverb: its defaults and gains, the
// mixing stage (butterflies, Householder reflection, all-passes) as it
// lands in the lines, the early network's taps and short lines across their
// wrap points, what it writes, the clamp, reset and the guarded ranges.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/blocks/had_house_fdn16_core.h"
#include "engine/blocks/reverb_math.h"
#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kType = 40038;
constexpr int32_t N = BLOCKHOST_N;
constexpr int32_t kTicks = N / 2;

RotFdn16Core* coreOf(BlockHost_Block* block) { return static_cast<RotFdn16Core*>(block->ctx.coef); }

float noise(uint32_t* s) { return spb_xorshiftUnit(spb_xorshift32(s)) * 2.0f - 1.0f; }

class Fdn16 : public HostTest {
 protected:
  // Loop filters reduced to their gains: the damping shelf flat at its top,
  // the low shelf flat while g_ref stays below 0.95 (2 s gives 0.92).
  BlockHost_Block* placeFlat() {
    BlockHost_Block* block = place(kType);
    blockHost_setImmediate(&engine, true);
    blockHost_setFloat(block, 1, 12000.0f);
    blockHost_setFloat(block, 0, 2.0f);
    blockHost_setImmediate(&engine, false);
    return block;
  }

  // Runs blocks with `value` at input sample 0 of the first one; returns the
  // core-rate output (left, right) of every tick.
  void runImpulse(BlockHost_Block* block, int32_t blocks, std::vector<float>* left, std::vector<float>* right,
                  float value = 1.0f) {
    for (int32_t b = 0; b < blocks; ++b) {
      fill(blockHost_in(block, 0), 0.0f);
      if (b == 0) blockHost_in(block, 0)[0] = value;
      blockHost_process(block);
      for (int32_t i = 0; i < N; i += 2) {
        left->push_back(blockHost_out(block, 0)[i]);
        right->push_back(blockHost_out(block, 1)[i]);
      }
    }
  }

  void runSilence(BlockHost_Block* block, int32_t blocks) {
    for (int32_t b = 0; b < blocks; ++b) {
      fill(blockHost_in(block, 0), 0.0f);
      blockHost_process(block);
    }
  }
};

TEST_F(Fdn16, DefaultsGainsAndTheButterflyAtRest) {
  BlockHost_Block* block = place(kType);
  const RotFdn16Core* c = coreOf(block);
  ASSERT_EQ(c->built, 1);
  EXPECT_NEAR(c->rate, 24000.0f, 0.01f);
  EXPECT_FLOAT_EQ(c->decay.value, 2.0f);
  EXPECT_FLOAT_EQ(c->damping.value, 8000.0f);
  EXPECT_FLOAT_EQ(c->depth.target, 0.2f);
  EXPECT_EQ(c->tapSet, 0);
  EXPECT_EQ(c->earlyTaps, 1);
  EXPECT_EQ(c->householder, 1);
  EXPECT_FLOAT_EQ(c->earlyLevel, 0.8f);
  EXPECT_FLOAT_EQ(c->butterflyJ, 1.2f);
  EXPECT_NEAR(c->butterflyK, 0.7483f, 1e-4f);
  int32_t end = 0;
  for (int32_t k = 0; k < FDN16_LINES; ++k) {
    EXPECT_EQ(fdn16_offsets[k], end) << k;
    end += fdn16_lengths[k];
    const float x = -3.0f / 2.0f * static_cast<float>(fdn16_lengths[k]) / 24000.0f;
    EXPECT_NEAR(c->gain[k], spb_exp10Quad(x), 1e-6f) << k;
    const float xe = -3.0f * static_cast<float>(fdn16_lengths[k]) / 24000.0f * 2.0f * 0.5f;
    EXPECT_NEAR(c->earlyGain[k], (spb_exp10Cubic(xe) - 1.0f) * 0.5f, 1e-6f) << k;
  }
  EXPECT_EQ(end, 24912);
  EXPECT_LE(end, FDN16_DELAY_WORDS);
  EXPECT_FLOAT_EQ(c->refGain, c->gain[0]);
  // Longer decays make the direct line taps larger, toward -0.45.
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(block, 0, 8.0f);
  EXPECT_LT(c->earlyGain[15], -0.4f);

  // With rotation 0 the angle stays at rest.
  blockHost_setFloat(block, 2, 0.0f);
  runSilence(block, 5);
  EXPECT_FLOAT_EQ(c->butterflyJ, 1.2f);
  EXPECT_NEAR(c->butterflyK, 0.7483f, 1e-4f);
}

struct MixCase {
  const char* what;
  int32_t householder;
  float depthParam;  // negative: no all-passes; 0: coefficient 0.25 on every line
};

class Fdn16Mixing : public Fdn16, public ::testing::WithParamInterface<MixCase> {};

// Entry m of column c of the mixing stage: the four butterfly stages are the
// Kronecker power of [[J, K], [K, -J]], one factor per bit of m and c.
float mixingEntry(int m, int c, float j, float k) {
  float v = 0.25f;
  for (int bit = 0; bit < 4; ++bit) {
    const int mb = (m >> bit) & 1, cb = (c >> bit) & 1;
    v *= cb == 0 ? (mb == 0 ? j : k) : (mb == 0 ? k : -j);
  }
  return v;
}

// Line 0 returns the impulse first (845 ticks), line 1 next (910); each time
// that line's filtered output is the only non-zero line output, so the row
// written into the lines is the mixing stage's column for that line, less
// the Householder mean, through five all-passes that start with a^5.
TEST_P(Fdn16Mixing, TheFirstReturnsLandInEveryLineAsMixingColumns) {
  const MixCase& mc = GetParam();
  BlockHost_Block* block = placeFlat();
  const RotFdn16Core* c = coreOf(block);
  blockHost_setFloat(block, 2, 0.0f);  // J = 1.2 throughout
  blockHost_setFloat(block, 3, mc.depthParam);
  blockHost_setInt(block, 7, 0);
  blockHost_setFloat(block, 9, 0.0f);  // no input taps
  blockHost_setInt(block, 8, mc.householder);
  std::vector<float> left, right;
  runImpulse(block, 115, &left, &right);

  float j, k;
  fdn16_butterfly(0.0f, &j, &k);
  const float ap = mc.depthParam < 0.0f ? 1.0f : std::pow(0.25f, 5.0f);
  const float* delay = static_cast<const float*>(block->ctx.large);
  for (int line = 0; line < 2; ++line) {
    const int32_t tick = fdn16_lengths[line];
    const float y = c->gain[line] * fdn16_scales[line];
    EXPECT_NEAR((line == 0 ? left : right)[tick], y, 1e-6f);
    float x[FDN16_LINES];
    float sum = 0.0f;
    for (int m = 0; m < FDN16_LINES; ++m) {
      x[m] = y * mixingEntry(m, line, j, k);
      sum += x[m];
    }
    double energy = 0.0;
    for (int m = 0; m < FDN16_LINES; ++m) {
      const float expected = (x[m] - (mc.householder != 0 ? sum * 0.125f : 0.0f)) * ap;
      const float got = delay[fdn16_offsets[m] + tick % fdn16_lengths[m]];
      EXPECT_NEAR(got, expected, 2e-6f * std::fabs(y)) << "line " << line << " into " << m;
      energy += static_cast<double>(got / ap) * (got / ap);
    }
    // Orthogonal mixing keeps the returning line's energy.
    EXPECT_NEAR(energy, static_cast<double>(y) * y, 1e-5) << line;
  }
}

const MixCase kMixCases[] = {
    {"Hadamard alone", 0, -1.0f},
    {"with Householder", 1, -1.0f},
    {"with all-passes", 0, 0.0f},
    {"with Householder and all-passes", 1, 0.0f},
};
INSTANTIATE_TEST_SUITE_P(Cases, Fdn16Mixing, ::testing::ValuesIn(kMixCases), caseName<MixCase>);

struct EarlyCase {
  const char* what;
  int32_t tapSet;
  int32_t preroll;  // silent blocks first, to move the history and short-line positions
};

class Fdn16Early : public Fdn16, public ::testing::WithParamInterface<EarlyCase> {};

// Before the first line returns (845 ticks) the output is the early
// network alone: the eight input taps with their gains and signs, and each
// tap again through the short lines (200 - a[k] and 99 - b[k] ticks later;
// tap 7 after 200 and 99).
TEST_P(Fdn16Early, TheInputTapsAndShortLinesAsTabled) {
  const EarlyCase& ec = GetParam();
  BlockHost_Block* block = placeFlat();
  blockHost_setInt(block, 6, ec.tapSet);
  blockHost_setInt(block, 7, 0);
  runSilence(block, ec.preroll);
  const Fdn16TapSet* taps = fdn16_tapSet(ec.tapSet);
  const float h = 0.8f;
  const float w = h * 0.5f / 0.8f;
  std::map<int32_t, float> expectLeft, expectRight;
  for (int32_t n = 0; n < 4; ++n) {
    expectLeft[taps->inputTap[2 * n]] += h * std::pow(0.955f, 2.0f * n) * taps->leftSign[n];
    expectRight[taps->inputTap[2 * n + 1]] += h * std::pow(0.955f, 2.0f * n + 1.0f) * taps->rightSign[n];
  }
  expectLeft[taps->inputTap[7] + FDN16_SHORT1] += w;
  expectRight[taps->inputTap[7] + FDN16_SHORT2] += w;
  for (int32_t k = 0; k < 7; ++k) {
    const float g = w * std::pow(-1.1f, static_cast<float>(7 - k));
    expectLeft[taps->inputTap[k] + FDN16_SHORT1 - taps->short1Offset[k]] += g;
    expectRight[taps->inputTap[k] + FDN16_SHORT2 - taps->short2Offset[k]] += g;
  }
  std::vector<float> left, right;
  runImpulse(block, 845 / kTicks, &left, &right);
  int32_t seen = 0;
  for (int32_t t = 0; t < static_cast<int32_t>(left.size()); ++t) {
    const float el = expectLeft.count(t) != 0 ? expectLeft[t] : 0.0f;
    const float er = expectRight.count(t) != 0 ? expectRight[t] : 0.0f;
    seen += el != 0.0f ? 1 : 0;
    EXPECT_NEAR(left[t], el, 1e-6f) << "tick " << t;
    EXPECT_NEAR(right[t], er, 1e-6f) << "tick " << t;
  }
  EXPECT_GT(seen, 0);
}

const EarlyCase kEarlyCases[] = {
    {"set 1", 1, 0},
    {"set 1 across the wraps", 1, 320},   // history at 2560, short lines at 160 and 85
    {"set 0", 0, 0},
    {"set 0 across the wraps", 0, 333},   // history wrapped to 100, short lines at 64 and 90
};
INSTANTIATE_TEST_SUITE_P(Cases, Fdn16Early, ::testing::ValuesIn(kEarlyCases), caseName<EarlyCase>);

// With the input taps silent (level 0), the first passes of the lines come
// out at their lengths together with the direct taps e_k, lines of even
// index on the left and odd on the right, until the first second pass
// (line 0 twice, 1690 ticks).
TEST_F(Fdn16, DirectTapsAtTheLineLengthsJoinTheFirstPasses) {
  BlockHost_Block* block = placeFlat();
  blockHost_setFloat(block, 9, 0.0f);
  runSilence(block, 320);  // the history reads cross its wrap
  const RotFdn16Core* c = coreOf(block);
  std::vector<float> left, right;
  runImpulse(block, 1690 / kTicks, &left, &right);
  std::map<int32_t, int32_t> lineAt;
  for (int32_t k = 0; k < FDN16_LINES; ++k) lineAt[fdn16_lengths[k]] = k;
  for (int32_t t = 0; t < 1688; ++t) {
    float el = 0.0f, er = 0.0f;
    if (lineAt.count(t) != 0) {
      const int32_t k = lineAt[t];
      const float v = c->gain[k] * fdn16_scales[k] + c->earlyGain[k];
      ((k & 1) == 0 ? el : er) = v;
    }
    EXPECT_NEAR(left[t], el, 1e-6f) << "tick " << t;
    EXPECT_NEAR(right[t], er, 1e-6f) << "tick " << t;
  }
  // Switched off, only the lines remain.
  blockHost_reset(block);
  blockHost_setInt(block, 7, 0);
  left.clear();
  right.clear();
  runImpulse(block, 1690 / kTicks, &left, &right);
  EXPECT_NEAR(left[845], c->gain[0], 1e-6f);
  EXPECT_NEAR(right[910], c->gain[1], 1e-6f);
}

TEST_F(Fdn16, WritesOnlyTheEvenSamplesOfItsTwoOutputsAndClamps) {
  BlockHost_Block* block = place(kType);
  uint32_t seed = 5;
  for (int32_t b = 0; b < 300; ++b) {
    for (int32_t ch = 0; ch < 2; ++ch) fill(blockHost_out(block, ch), 777.0f);
    for (int32_t i = 0; i < N; ++i) blockHost_in(block, 0)[i] = b < 200 ? 0.5f * noise(&seed) : 1000.0f;
    blockHost_process(block);
    for (int32_t ch = 0; ch < 2; ++ch) {
      for (int32_t i = 0; i < N; ++i) {
        const float v = blockHost_out(block, ch)[i];
        if (i % 2 == 1) {
          ASSERT_EQ(v, 777.0f) << b << " " << ch << " " << i;
        } else {
          ASSERT_LE(std::fabs(v), 10.0f) << b << " " << ch << " " << i;
        }
      }
    }
  }
  // A loud input drives both outputs into the clamp.
  EXPECT_EQ(std::fabs(blockHost_out(block, 0)[0]), 10.0f);
  EXPECT_EQ(std::fabs(blockHost_out(block, 1)[0]), 10.0f);
}

TEST_F(Fdn16, ResetSilencesEverythingAndKeepsThePositions) {
  BlockHost_Block* block = place(kType);
  uint32_t seed = 9;
  for (int32_t b = 0; b < 400; ++b) {
    for (int32_t i = 0; i < N; ++i) blockHost_in(block, 0)[i] = 0.5f * noise(&seed);
    blockHost_process(block);
  }
  const RotFdn16Core* c = coreOf(block);
  const int32_t history = c->historyPos, p1 = c->shortPos1, p2 = c->shortPos2, w5 = c->writePos[5];
  const float phi = c->rotPhase;
  blockHost_reset(block);
  EXPECT_EQ(c->historyPos, history);
  EXPECT_EQ(c->shortPos1, p1);
  EXPECT_EQ(c->shortPos2, p2);
  EXPECT_EQ(c->writePos[5], w5);
  EXPECT_EQ(c->rotPhase, phi);
  for (int32_t b = 0; b < 400; ++b) {
    fill(blockHost_in(block, 0), 0.0f);
    blockHost_process(block);
    for (int32_t i = 0; i < N; i += 2) {
      ASSERT_EQ(blockHost_out(block, 0)[i], 0.0f) << b;
      ASSERT_EQ(blockHost_out(block, 1)[i], 0.0f) << b;
    }
  }
}

// The depth glides toward its target but is held within 0.59 either way, so
// the all-passes stay stable even when a negative depth glides back up; a
// negative rotation rate keeps the butterfly angle in range.
TEST_F(Fdn16, DepthAndRotationStayInTheirRanges) {
  BlockHost_Block* block = place(kType);
  RotFdn16Core* c = coreOf(block);
  blockHost_setFloat(block, 3, 10.0f);
  uint32_t seed = 21;
  auto run = [&](int32_t blocks) {
    for (int32_t b = 0; b < blocks; ++b) {
      for (int32_t i = 0; i < N; ++i) blockHost_in(block, 0)[i] = 0.5f * noise(&seed);
      blockHost_process(block);
      ASSERT_LE(c->depth.value, 0.59f);
      ASSERT_GE(c->depth.value, -0.59f);
      ASSERT_TRUE(std::isfinite(c->butterflyK));
      ASSERT_GE(c->butterflyJ, 1.09f);
      ASSERT_LE(c->butterflyJ, 1.31f);
      ASSERT_TRUE(std::isfinite(blockHost_out(block, 0)[0]));
    }
  };
  run(2000);
  EXPECT_FLOAT_EQ(c->depth.value, 0.59f);
  blockHost_setFloat(block, 3, -500.0f);
  run(2000);
  blockHost_setFloat(block, 3, 1.0f);
  blockHost_setFloat(block, 2, -3.0f);
  run(4000);
  double energy = 0.0;
  for (int32_t b = 0; b < 100; ++b) {
    fill(blockHost_in(block, 0), 0.0f);
    blockHost_process(block);
    energy += std::fabs(blockHost_out(block, 0)[0]);
  }
  EXPECT_TRUE(std::isfinite(energy));
  EXPECT_LT(energy, 100.0 * 10.0);
}

// The baseline build of the loops and the machine's best (AVX2 with FMA
// where it has it) play the same reverb: the same positions, and outputs
// apart by float rounding only, with the butterfly turning, the all-passes
// modulated, gliding parameters, and the other tap set and switches.
TEST_F(Fdn16, TheBaselineAndTheBestLoopsAgree) {
  BlockHost_Block* baseline = place(kType);
  BlockHost_Block* best = place(kType);
  uint32_t seed = 31;
  double worst = 0.0, peak = 0.0;
  for (int32_t b = 0; b < 1500; ++b) {
    if (b == 400 || b == 1000) {
      for (BlockHost_Block* block : {baseline, best}) {
        blockHost_setFloat(block, 0, b == 400 ? 5.0f : 1.0f);
        blockHost_setFloat(block, 1, b == 400 ? 3000.0f : 9000.0f);
        blockHost_setFloat(block, 2, b == 400 ? 3.0f : -1.5f);
        blockHost_setInt(block, 6, b == 400 ? 1 : 0);
        blockHost_setInt(block, 8, b == 400 ? 0 : 1);
        blockHost_setInt(block, 7, b == 400 ? 1 : 0);
      }
    }
    for (int32_t i = 0; i < N; ++i) {
      const float v = 0.4f * noise(&seed);
      blockHost_in(baseline, 0)[i] = v;
      blockHost_in(best, 0)[i] = v;
    }
    fdn16_selectBaseline(true);
    blockHost_process(baseline);
    fdn16_selectBaseline(false);
    blockHost_process(best);
    for (int32_t ch = 0; ch < 2; ++ch) {
      for (int32_t i = 0; i < N; i += 2) {
        const double a = blockHost_out(baseline, ch)[i], d = blockHost_out(best, ch)[i];
        worst = std::fmax(worst, std::fabs(a - d));
        peak = std::fmax(peak, std::fabs(a));
      }
    }
  }
  EXPECT_GT(peak, 0.5);
  EXPECT_LT(worst, 1e-5 * peak);
  const RotFdn16Core* a = coreOf(baseline);
  const RotFdn16Core* d = coreOf(best);
  EXPECT_EQ(std::memcmp(a->writePos, d->writePos, sizeof(a->writePos)), 0);
  EXPECT_EQ(a->historyPos, d->historyPos);
  EXPECT_EQ(a->shortPos1, d->shortPos1);
  EXPECT_EQ(a->shortPos2, d->shortPos2);
}

TEST_F(Fdn16, UnknownIndexesAreRefused) {
  BlockHost_Block* block = place(kType);
  const float v = 1.0f;
  EXPECT_EQ(fdn16_setParam(block->ctx.coef, 10, &v, 1), 1);
  EXPECT_EQ(fdn16_setParam(block->ctx.coef, -1, &v, 1), 1);
  EXPECT_EQ(fdn16_setParam(block->ctx.coef, 9, &v, 1), 0);
}

}  // namespace

namespace {

TEST(Fdn16Construct, TooSmallRegionsLeaveASilentCore) {
  alignas(8) static uint32_t object[FDN16_OBJECT_BYTES / 4];
  static float shortLines[FDN16_SHORT_WORDS], scratch1[FDN16_SCRATCH1_WORDS], scratch2[FDN16_SCRATCH2_WORDS];
  static float large[FDN16_LARGE_WORDS];
  const uint32_t full[5] = {FDN16_OBJECT_BYTES / 4, FDN16_SHORT_WORDS, FDN16_SCRATCH1_WORDS, FDN16_SCRATCH2_WORDS,
                            FDN16_LARGE_WORDS};
  for (int shortRegion = 1; shortRegion < 5; ++shortRegion) {
    SpbMemDesc desc;
    spb_memClear(&desc);
    void* starts[5] = {object, shortLines, scratch1, scratch2, large};
    for (int r = 0; r < 5; ++r) spb_memAdd(&desc, starts[r], full[r] - (r == shortRegion ? 1 : 0));
    SpbCoreArgs pending;
    spb_coreArgsDefaults(&pending);
    RotFdn16Core* core = nullptr;
    EXPECT_EQ(fdn16_construct(&pending, &desc, &core), -1) << shortRegion;
    ASSERT_EQ(static_cast<void*>(core), static_cast<void*>(object));
    EXPECT_EQ(core->built, 0);
    const float v = 1.0f;
    EXPECT_EQ(fdn16_setParam(core, 0, &v, 1), 0);
    float in[16] = {1.0f};
    float out[2 * 16];
    for (float& s : out) s = 5.0f;
    fdn16_process(core, in, out);
    fdn16_clear(core);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(out[i], i % 2 == 0 ? 0.0f : 5.0f) << shortRegion << " " << i;
  }
}

}  // namespace
