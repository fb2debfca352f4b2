// The rotating 12-line feedback-delay core: its plane tables and matrix, the
// delay sets and their memory, what it writes, the clamp, a change to a
// shorter delay set, reset, and the decay gains.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/blocks/reverb_math.h"
#include "engine/blocks/rot_fdn12_core.h"
#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kType = 40016;
constexpr int32_t N = BLOCKHOST_N;

RotFdn12Core* coreOf(BlockHost_Block* block) { return static_cast<RotFdn12Core*>(block->ctx.coef); }

float noise(uint32_t* s) { return spb_xorshiftUnit(spb_xorshift32(s)) * 2.0f - 1.0f; }

double maxOrthogonalityError(const float* m) {
  double worst = 0.0;
  for (int i = 0; i < ROTFDN12_LINES; ++i) {
    for (int j = 0; j < ROTFDN12_LINES; ++j) {
      double dot = 0.0;
      for (int k = 0; k < ROTFDN12_LINES; ++k) dot += static_cast<double>(m[i * 12 + k]) * m[j * 12 + k];
      worst = std::fmax(worst, std::fabs(dot - (i == j ? 1.0 : 0.0)));
    }
  }
  return worst;
}

TEST(RotFdn12Tables, TheFirstRowsMatchTheStoredTables) {
  const float c0[12] = {0.075297f, 0.052148f, 0.061749f, 0.036896f, 0.073662f, 0.015401f,
                        0.059073f, 0.058157f, 0.083974f, 0.034588f, 0.011233f, 0.056356f};
  const float s0[12] = {0.0f,       -0.038350f, 0.042916f, -0.005911f, 0.020376f, -0.105382f,
                        -0.019453f, -0.005904f, 0.046017f, -0.065273f, -0.125240f, 0.017440f};
  for (int j = 0; j < 12; ++j) {
    EXPECT_NEAR(rotFdn12_cosTable(0)[j], c0[j], 3e-6) << j;
    EXPECT_NEAR(rotFdn12_sinTable(0)[j], s0[j], 3e-6) << j;
  }
}

// 2C_l projects onto plane l, 2S_l turns it a quarter: S_l antisymmetric,
// the projections sum to the identity, (2S_l)^2 = -2C_l.
TEST(RotFdn12Tables, PlanesProjectAndTurn) {
  double sum[144] = {};
  for (int l = 0; l < ROTFDN12_PLANES; ++l) {
    const float* c = rotFdn12_cosTable(l);
    const float* s = rotFdn12_sinTable(l);
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 12; ++j) {
        sum[i * 12 + j] += 2.0 * c[i * 12 + j];
        EXPECT_NEAR(s[i * 12 + j], -s[j * 12 + i], 1e-7) << l << " " << i << " " << j;
        double sq = 0.0;
        for (int k = 0; k < 12; ++k) sq += 4.0 * s[i * 12 + k] * s[k * 12 + j];
        EXPECT_NEAR(sq, -2.0 * c[i * 12 + j], 1e-5) << l << " " << i << " " << j;
      }
    }
  }
  for (int i = 0; i < 144; ++i) EXPECT_NEAR(sum[i], i % 13 == 0 ? 1.0 : 0.0, 1e-5) << i;
}

TEST(RotFdn12Tables, TheMatrixStaysOrthogonalForAnyPhases) {
  uint32_t seed = 12345;
  float m[ROTFDN12_MATRIX];
  float zero[ROTFDN12_PLANES] = {};
  rotFdn12_buildMatrix(zero, m);
  for (int i = 0; i < 144; ++i) EXPECT_NEAR(m[i], i % 13 == 0 ? 1.0f : 0.0f, 1e-5f) << i;
  for (int trial = 0; trial < 200; ++trial) {
    float phases[ROTFDN12_PLANES];
    for (float& p : phases) p = (noise(&seed) + 1.0f) * 0.5f;
    rotFdn12_buildMatrix(phases, m);
    ASSERT_LT(maxOrthogonalityError(m), 2e-5) << trial;
  }
  // A quarter turn of plane 0 alone takes u_0 to v_0.
  float quarter[ROTFDN12_PLANES] = {0.25f, 0, 0, 0, 0, 0};
  rotFdn12_buildMatrix(quarter, m);
  for (int i = 0; i < 12; ++i) {
    double mu = 0.0;
    for (int j = 0; j < 12; ++j) mu += static_cast<double>(m[i * 12 + j]) * rotFdn12_basisU(0)[j];
    EXPECT_NEAR(mu, rotFdn12_basisV(0)[i], 1e-5) << i;
  }
}

class RotFdn12 : public HostTest {
 protected:
  void runNoise(BlockHost_Block* block, int32_t blocks, uint32_t* seed) {
    for (int32_t b = 0; b < blocks; ++b) {
      for (int32_t ch = 0; ch < 14; ++ch) {
        for (int32_t i = 0; i < N; ++i) blockHost_in(block, ch)[i] = 0.3f * noise(seed);
      }
      blockHost_process(block);
    }
  }
};

TEST_F(RotFdn12, DefaultsAndTheDecayGainQuirk) {
  BlockHost_Block* block = place(kType);
  const RotFdn12Core* c = coreOf(block);
  ASSERT_EQ(c->built, 1);
  EXPECT_NEAR(c->rate, 24000.0f, 0.01f);
  EXPECT_EQ(c->delaySet, 0);
  EXPECT_FLOAT_EQ(c->decay.value, 2.0f);
  EXPECT_FLOAT_EQ(c->damping.value, 8000.0f);
  EXPECT_EQ(c->refLine, 10);
  // Line 11 of set 0 is 1681 samples long: the quadratic 10^x gives 0.8450
  // per pass where a true 60 dB over 2 s would be 10^-0.105 = 0.7851.
  EXPECT_EQ(c->length[11], 1681);
  EXPECT_NEAR(c->gain[11], 0.8450f, 1e-4f);
  EXPECT_NEAR(c->gain[11], spb_exp10Quad(-0.1050625f), 1e-6f);
  EXPECT_FLOAT_EQ(c->refGain, c->gain[10]);
  // Plane 0 turns at 1 Hz with two rebuilds per block.
  EXPECT_NEAR(c->phaseStep[0], 16.0f / 48000.0f * 0.5f, 1e-9f);
  EXPECT_NEAR(c->phaseStep[5], c->phaseStep[0] * std::pow(1.123f, 5.0f), 1e-9f);
}

// The matrix is rebuilt in scratch area 1 twice a block from the phases;
// with the rate set to 0 it stays at the phases reached.
TEST_F(RotFdn12, TheMatrixTurnsWithTheRateAndHoldsAtZero) {
  BlockHost_Block* block = place(kType);
  const RotFdn12Core* c = coreOf(block);
  uint32_t seed = 17;
  runNoise(block, 100, &seed);
  // 200 rebuilds at 1 Hz, two per 1/3000 s block.
  EXPECT_NEAR(c->phase[0], 200.0f * (16.0f / 48000.0f) * 0.5f, 1e-5f);
  float expected[ROTFDN12_MATRIX];
  rotFdn12_buildMatrix(c->phase, expected);
  // The core keeps M by columns, made from the blocks on and above the
  // diagonal: every entry is the one the whole row-major build makes.
  const float* m = c->matrix;
  EXPECT_EQ(m, engine.audio.scratch1);
  for (int i = 0; i < ROTFDN12_LINES; ++i) {
    for (int j = 0; j < ROTFDN12_LINES; ++j) ASSERT_EQ(m[12 * j + i], expected[12 * i + j]) << i << " " << j;
  }
  EXPECT_LT(maxOrthogonalityError(m), 2e-5);

  blockHost_setFloat(block, 3, 0.0f);
  runNoise(block, 1, &seed);
  float held[ROTFDN12_MATRIX];
  std::memcpy(held, m, sizeof(held));
  const float phase5 = c->phase[5];
  runNoise(block, 20, &seed);
  EXPECT_EQ(c->phase[5], phase5);
  EXPECT_EQ(std::memcmp(held, m, sizeof(held)), 0);

  // Fast turns wrap each phase back into one cycle.
  blockHost_setFloat(block, 3, 40.0f);
  double start[ROTFDN12_PLANES];
  for (int l = 0; l < ROTFDN12_PLANES; ++l) start[l] = c->phase[l];
  runNoise(block, 100, &seed);
  for (int l = 0; l < ROTFDN12_PLANES; ++l) {
    const double turned = start[l] + 200.0 * static_cast<double>(c->phaseStep[l]);
    EXPECT_GT(turned, 1.0) << l;
    EXPECT_NEAR(c->phase[l], turned - std::floor(turned), 1e-4) << l;
    EXPECT_GE(c->phase[l], 0.0f) << l;
    EXPECT_LE(c->phase[l], 1.0f) << l;
  }
}

TEST_F(RotFdn12, DelaySet2FillsTheMemoryExactly) {
  BlockHost_Block* block = place(kType);
  RotFdn12Core* c = coreOf(block);
  blockHost_setInt(block, 0, 2);
  int32_t end = 0;
  for (int32_t k = 0; k < 12; ++k) {
    EXPECT_EQ(c->offset[k], end) << k;
    end += c->length[k];
  }
  EXPECT_EQ(end, ROTFDN12_MEMORY_WORDS);
  EXPECT_EQ(c->refLine, 0);
  // Every word of the memory gets written; the large buffer's last word,
  // beyond the memory, never does.
  float* large = static_cast<float*>(block->ctx.large);
  large[ROTFDN12_MEMORY_WORDS] = 12345.0f;
  uint32_t seed = 7;
  runNoise(block, 3481 / 8 + 2, &seed);
  int32_t unwritten = 0;
  for (int32_t i = 0; i < ROTFDN12_MEMORY_WORDS; ++i) unwritten += large[i] == 0.0f ? 1 : 0;
  EXPECT_EQ(unwritten, 0);
  EXPECT_EQ(large[ROTFDN12_MEMORY_WORDS], 12345.0f);
}

TEST_F(RotFdn12, WritesOnlyTheEvenSamplesOfItsTwoOutputsAndClamps) {
  BlockHost_Block* block = place(kType);
  uint32_t seed = 99;
  runNoise(block, 200, &seed);
  for (int32_t ch = 0; ch < 2; ++ch) fill(blockHost_out(block, ch), 777.0f);
  for (int32_t i = 0; i < N; ++i) {
    blockHost_in(block, 0)[i] = i % 4 == 0 ? 100.0f : 0.5f;
    blockHost_in(block, 1)[i] = i % 4 == 0 ? -100.0f : -0.5f;
  }
  blockHost_process(block);
  for (int32_t i = 0; i < N; ++i) {
    if (i % 2 == 1) {
      EXPECT_EQ(blockHost_out(block, 0)[i], 777.0f) << i;
      EXPECT_EQ(blockHost_out(block, 1)[i], 777.0f) << i;
    } else if (i % 4 == 0) {
      EXPECT_EQ(blockHost_out(block, 0)[i], 10.0f) << i;
      EXPECT_EQ(blockHost_out(block, 1)[i], -10.0f) << i;
    } else {
      EXPECT_LT(std::fabs(blockHost_out(block, 0)[i]), 10.0f) << i;
    }
  }
}

TEST_F(RotFdn12, AfterResetInputZeroPassesStraightThrough) {
  BlockHost_Block* block = place(kType);
  uint32_t seed = 3;
  runNoise(block, 300, &seed);
  const RotFdn12Core* c = coreOf(block);
  int32_t positions[12];
  std::memcpy(positions, c->writePos, sizeof(positions));
  const float phase0 = c->phase[0];
  blockHost_reset(block);
  EXPECT_EQ(std::memcmp(positions, c->writePos, sizeof(positions)), 0);
  EXPECT_EQ(c->phase[0], phase0);
  for (int32_t b = 0; b < 50; ++b) {
    for (int32_t ch = 0; ch < 14; ++ch) fill(blockHost_in(block, ch), 0.0f);
    for (int32_t i = 0; i < N; ++i) blockHost_in(block, 0)[i] = 0.5f * noise(&seed);
    blockHost_process(block);
    for (int32_t i = 0; i < N; i += 2) {
      ASSERT_EQ(blockHost_out(block, 0)[i], blockHost_in(block, 0)[i]) << b << " " << i;
      ASSERT_EQ(blockHost_out(block, 1)[i], 0.0f) << b << " " << i;
    }
  }
}

// An impulse into line k comes back exactly L[k] ticks later, filtered by
// the line's gain, on the output of its pair with the pair's sign.
TEST_F(RotFdn12, ALineReturnsItsInputAfterItsLength) {
  BlockHost_Block* block = place(kType);
  // Flat loop filters: the damping shelf at its top, and a decay short
  // enough that the low shelf (g_ref below 0.95) is flat too.
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(block, 2, 12000.0f);
  blockHost_setFloat(block, 1, 1.0f);
  blockHost_setFloat(block, 5, 1.0f);
  blockHost_setFloat(block, 3, 0.0f);  // the matrix stays the identity
  blockHost_setImmediate(&engine, false);
  const RotFdn12Core* c = coreOf(block);
  const int32_t line = 7;  // 343 samples, in pair 3: right, negative
  float right[400] = {};
  for (int32_t b = 0; b < 50; ++b) {
    for (int32_t ch = 0; ch < 14; ++ch) fill(blockHost_in(block, ch), 0.0f);
    if (b == 0) blockHost_in(block, 2 + line)[0] = 1.0f;
    blockHost_process(block);
    for (int32_t i = 0; i < N; i += 2) right[b * 8 + i / 2] = blockHost_out(block, 1)[i];
  }
  for (int32_t t = 0; t < 400; ++t) {
    if (t == 343) {
      EXPECT_NEAR(right[t], -c->gain[line], 1e-6f);
    } else {
      EXPECT_EQ(right[t], 0.0f) << t;
    }
  }
}

TEST_F(RotFdn12, ChangingToAShorterDelaySetKeepsEveryLineInBounds) {
  BlockHost_Block* block = place(kType);
  RotFdn12Core* c = coreOf(block);
  blockHost_setInt(block, 0, 2);
  uint32_t seed = 11;
  // Positions well past the lengths of set 0.
  runNoise(block, 380, &seed);
  int32_t past = 0;
  const int32_t* set0 = nullptr;
  int32_t ref = 0;
  set0 = rotFdn12_delaySet(0, &ref);
  for (int32_t k = 0; k < 12; ++k) past += c->writePos[k] >= set0[k] ? 1 : 0;
  ASSERT_GT(past, 0);
  blockHost_setInt(block, 0, 0);
  for (int32_t k = 0; k < 12; ++k) {
    EXPECT_LT(c->writePos[k], c->length[k]) << k;
    EXPECT_EQ(c->length[k], set0[k]) << k;
  }
  for (int32_t b = 0; b < 400; ++b) {
    runNoise(block, 1, &seed);
    for (int32_t k = 0; k < 12; ++k) ASSERT_LT(c->writePos[k], c->length[k]) << k;
    ASSERT_TRUE(std::isfinite(blockHost_out(block, 0)[0]));
  }
  // Any other number selects set 0.
  blockHost_setInt(block, 0, 7);
  EXPECT_EQ(c->length[0], 361);
}

TEST_F(RotFdn12, WithoutTheImmediateFlagTheDecayGlidesEverySixteenBlocks) {
  BlockHost_Block* block = place(kType);
  RotFdn12Core* c = coreOf(block);
  const float before = c->gain[0];
  blockHost_setFloat(block, 1, 4.0f);
  EXPECT_FLOAT_EQ(c->decay.target, 4.0f);
  EXPECT_FLOAT_EQ(c->decay.value, 2.0f);
  EXPECT_EQ(c->gain[0], before);
  blockHost_process(block);  // phase 0: the glide step
  const float alpha = std::exp(-(16.0f / 48000.0f) / 0.02f);
  EXPECT_NEAR(c->decay.value, 4.0f * (1.0f - alpha) + 2.0f * alpha, 1e-5f);
  EXPECT_EQ(c->gain[0], before);
  blockHost_process(block);
  blockHost_process(block);  // phase 2: the gains follow
  EXPECT_GT(c->gain[0], before);
  const float stepped = c->decay.value;
  for (int32_t b = 3; b < 16; ++b) blockHost_process(block);
  EXPECT_EQ(c->decay.value, stepped);
  blockHost_process(block);
  EXPECT_GT(c->decay.value, stepped);

  // With the flag the value lands at once.
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(block, 1, 1.0f);
  EXPECT_FLOAT_EQ(c->decay.value, 1.0f);
  EXPECT_NEAR(c->gain[0], spb_exp10Quad(-3.0f * 361.0f / 24000.0f), 1e-5f);
}

// The baseline build of the loops and the machine's best (AVX2 with FMA
// where it has it) play the same network: the same positions, and outputs
// apart by float rounding only, through a turning matrix, gliding
// parameters and a change of delay set.
TEST_F(RotFdn12, TheBaselineAndTheBestLoopsAgree) {
  BlockHost_Block* baseline = place(kType);
  BlockHost_Block* best = place(kType);
  blockHost_setFloat(baseline, 3, 7.0f);
  blockHost_setFloat(best, 3, 7.0f);
  uint32_t seed = 77;
  double worst = 0.0, peak = 0.0;
  for (int32_t b = 0; b < 1500; ++b) {
    if (b == 300 || b == 900) {
      for (BlockHost_Block* block : {baseline, best}) {
        blockHost_setInt(block, 0, b == 300 ? 2 : 1);
        blockHost_setFloat(block, 1, b == 300 ? 4.0f : 1.0f);
        blockHost_setFloat(block, 2, b == 300 ? 3000.0f : 9000.0f);
        blockHost_setFloat(block, 5, b == 300 ? 1.8f : 0.6f);
      }
    }
    for (int32_t ch = 0; ch < 14; ++ch) {
      for (int32_t i = 0; i < N; ++i) {
        const float v = 0.3f * noise(&seed);
        blockHost_in(baseline, ch)[i] = v;
        blockHost_in(best, ch)[i] = v;
      }
    }
    rotFdn12_selectBaseline(true);
    blockHost_process(baseline);
    rotFdn12_selectBaseline(false);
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
  EXPECT_EQ(std::memcmp(coreOf(baseline)->writePos, coreOf(best)->writePos, sizeof(coreOf(best)->writePos)),
            0);
}

TEST_F(RotFdn12, UnknownIndexesChangeNothing) {
  BlockHost_Block* block = place(kType);
  const RotFdn12Core* c = coreOf(block);
  int32_t v = 2;
  EXPECT_EQ(rotFdn12_setParam(block->ctx.coef, 6, &v, 1), 1);
  EXPECT_EQ(rotFdn12_setParam(block->ctx.coef, -1, &v, 1), 1);
  EXPECT_EQ(c->delaySet, 0);
}

}  // namespace

namespace {

// Regions below the minima: construction refuses, and the core then writes
// silence on its even samples instead of touching memory it was not given.
TEST(RotFdn12Construct, TooSmallRegionsLeaveASilentCore) {
  alignas(8) static uint32_t object[ROTFDN12_OBJECT_BYTES / 4];
  static float scratch1[ROTFDN12_SCRATCH1_WORDS], scratch2[ROTFDN12_SCRATCH2_WORDS];
  static float memory[ROTFDN12_MEMORY_WORDS];
  const uint32_t full[4] = {ROTFDN12_OBJECT_BYTES / 4, ROTFDN12_SCRATCH1_WORDS, ROTFDN12_SCRATCH2_WORDS,
                            ROTFDN12_MEMORY_WORDS};
  for (int shortRegion = 1; shortRegion < 4; ++shortRegion) {
    SpbMemDesc desc;
    spb_memClear(&desc);
    void* starts[4] = {object, scratch1, scratch2, memory};
    for (int r = 0; r < 4; ++r) spb_memAdd(&desc, starts[r], full[r] - (r == shortRegion ? 1 : 0));
    SpbCoreArgs pending;
    spb_coreArgsDefaults(&pending);
    RotFdn12Core* core = nullptr;
    EXPECT_EQ(rotFdn12_construct(&pending, &desc, &core), -1) << shortRegion;
    ASSERT_EQ(static_cast<void*>(core), static_cast<void*>(object));
    EXPECT_EQ(core->built, 0);
    const float v = 1.0f;
    EXPECT_EQ(rotFdn12_setParam(core, 1, &v, 1), 0);
    float in[14 * 16] = {};
    float out[2 * 16];
    for (float& s : out) s = 5.0f;
    rotFdn12_process(core, in, out);
    rotFdn12_clear(core);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(out[i], i % 2 == 0 ? 0.0f : 5.0f) << shortRegion << " " << i;
  }
}

// A core of its own over regions of its own, `block` engine samples a block.
struct OwnCore {
  alignas(8) uint32_t object[ROTFDN12_OBJECT_BYTES / 4] = {};
  float scratch1[ROTFDN12_SCRATCH1_WORDS] = {};
  float scratch2[ROTFDN12_SCRATCH2_WORDS] = {};
  std::vector<float> memory = std::vector<float>(ROTFDN12_MEMORY_WORDS);
  RotFdn12Core* core = nullptr;

  explicit OwnCore(int32_t block = 16) {
    SpbMemDesc desc;
    spb_memClear(&desc);
    spb_memAdd(&desc, object, ROTFDN12_OBJECT_BYTES / 4);
    spb_memAdd(&desc, scratch1, ROTFDN12_SCRATCH1_WORDS);
    spb_memAdd(&desc, scratch2, ROTFDN12_SCRATCH2_WORDS);
    spb_memAdd(&desc, memory.data(), ROTFDN12_MEMORY_WORDS);
    SpbCoreArgs pending;
    spb_coreArgsDefaults(&pending);
    pending.samplesPerBlock = block;
    pending.blockDuration = static_cast<float>(block) / 48000.0f;
    pending.lineCount = ROTFDN12_LINES;
    rotFdn12_construct(&pending, &desc, &core);
  }
  void setFloat(int32_t index, float v) { rotFdn12_setParam(core, index, &v, 1); }
  void setInt(int32_t index, int32_t v) { rotFdn12_setParam(core, index, &v, 1); }
};

struct GroupCase {
  const char* name;
  bool baseline;
  int32_t delaySet;
  int32_t block;  // engine samples
};

class RotFdn12Groups : public testing::TestWithParam<GroupCase> {
 protected:
  void TearDown() override {
    rotFdn12_selectBaseline(false);
    rotFdn12_selectGroupsOfFour(false);
  }
};

// The ticks of a block of 16 (or 32) run eight at a time, each line read
// and written once a group, the block of 16 with its channels' offsets
// built in: the outputs, the lines and their positions are the bits of four
// at a time, through lines that wrap, a turning matrix and a change of
// delay set and decay.
TEST_P(RotFdn12Groups, EightTicksAtATimeGiveTheBitsOfFour) {
  const GroupCase& param = GetParam();
  rotFdn12_selectBaseline(param.baseline);
  auto eights = std::make_unique<OwnCore>(param.block), fours = std::make_unique<OwnCore>(param.block);
  ASSERT_EQ(eights->core->built, 1);
  ASSERT_EQ(fours->core->built, 1);
  for (OwnCore* own : {eights.get(), fours.get()}) {
    own->setInt(0, param.delaySet);
    own->setFloat(1, 2.0f);
    own->setFloat(2, 8000.0f);
    own->setFloat(3, 7.0f);
    own->setFloat(4, 100.0f);
    own->setFloat(5, 1.0f);
  }
  uint32_t seed = 4242;
  float in[14 * 32], outEights[2 * 32] = {}, outFours[2 * 32] = {};
  double tail = 0.0;
  for (int32_t b = 0; b < 1200; ++b) {
    if (b == 500) {
      for (OwnCore* own : {eights.get(), fours.get()}) {
        own->setInt(0, (param.delaySet + 1) % 3);
        own->setFloat(1, 5.0f);
      }
    }
    // Silence after a while, so the tail plays from the lines alone.
    for (int32_t i = 0; i < 14 * param.block; ++i) in[i] = b < 900 ? 0.3f * noise(&seed) : 0.0f;
    rotFdn12_selectGroupsOfFour(false);
    rotFdn12_process(eights->core, in, outEights);
    rotFdn12_selectGroupsOfFour(true);
    rotFdn12_process(fours->core, in, outFours);
    ASSERT_EQ(std::memcmp(outEights, outFours, sizeof(float) * 2 * param.block), 0) << b;
    if (b >= 900) {
      for (int32_t i = 0; i < 2 * param.block; i += 2) tail = std::fmax(tail, std::fabs(outEights[i]));
    }
  }
  EXPECT_GT(tail, 0.05);
  EXPECT_EQ(std::memcmp(eights->core->writePos, fours->core->writePos, sizeof(fours->core->writePos)), 0);
  EXPECT_EQ(std::memcmp(eights->memory.data(), fours->memory.data(), sizeof(float) * ROTFDN12_MEMORY_WORDS), 0);
  EXPECT_EQ(std::memcmp(eights->core->filterState, fours->core->filterState, sizeof(fours->core->filterState)), 0);
}

INSTANTIATE_TEST_SUITE_P(Loops, RotFdn12Groups,
                         testing::Values(GroupCase{"BestSet0", false, 0, 16}, GroupCase{"BestSet1", false, 1, 16},
                                         GroupCase{"BestSet2", false, 2, 16}, GroupCase{"BaselineSet0", true, 0, 16},
                                         GroupCase{"BaselineSet2", true, 2, 16},
                                         GroupCase{"BestSet1Block32", false, 1, 32},
                                         GroupCase{"BaselineSet1Block32", true, 1, 32}),
                         [](const testing::TestParamInfo<GroupCase>& info) { return info.param.name; });

class RotFdn12InPlace : public testing::TestWithParam<int32_t> {};

// Each tick writes its two outputs after reading its inputs, so outputs
// laid over input channels (the engine may place them so) play the bits of
// outputs of their own.
TEST_P(RotFdn12InPlace, OutputsOverTheInputsGiveTheSameBits) {
  const int32_t channel = GetParam();
  auto apart = std::make_unique<OwnCore>(), over = std::make_unique<OwnCore>();
  for (OwnCore* own : {apart.get(), over.get()}) {
    own->setFloat(1, 3.0f);
    own->setFloat(2, 8000.0f);
    own->setFloat(3, 5.0f);
    own->setFloat(4, 100.0f);
    own->setFloat(5, 1.0f);
  }
  uint32_t seed = 99;
  float in[14 * 16], shared[14 * 16], out[2 * 16] = {};
  for (int32_t b = 0; b < 600; ++b) {
    for (float& v : in) v = 0.3f * noise(&seed);
    std::memcpy(shared, in, sizeof in);
    rotFdn12_process(apart->core, in, out);
    float* const laid = shared + 16 * channel;
    rotFdn12_process(over->core, shared, laid);
    for (int32_t i = 0; i < 32; i += 2) ASSERT_EQ(laid[i], out[i]) << b << " " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Channels, RotFdn12InPlace, testing::Values(0, 1, 2, 12));

}  // namespace
