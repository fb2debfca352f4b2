// The spring and diffusion reverb pieces: the spring against a model of its
// filters and allpass chain written independently in double precision, the
// diffusers' gates and fades and their allpass and fractional-delay
// responses, and the early reflections and pre-delay on shared memory.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kSpring = 1145, kDiffFull = 1083, kDiffHalf = 1084, kInterpHalf = 1142, kInterpFull = 1143,
                  kEarly = 1086, kPredelay = 1085;
constexpr float kSentinel = 7.0f;

float word(const void* area, int32_t index) {
  float v;
  std::memcpy(&v, static_cast<const char*>(area) + 4 * index, 4);
  return v;
}

int32_t intWord(const void* area, int32_t index) {
  int32_t v;
  std::memcpy(&v, static_cast<const char*>(area) + 4 * index, 4);
  return v;
}

// A reproducible noise sample in [-1, 1).
float noise(uint32_t* s) {
  *s ^= *s << 13;
  *s ^= *s >> 17;
  *s ^= *s << 5;
  return static_cast<float>(*s >> 8) / 8388608.0f - 1.0f;
}

// ------------------------------------------------------------------ spring

// y = b0 x + b1 x1 + b2 x2 + c1 y1 + c2 y2 per section, direct form I.
struct RefSection {
  double b0, b1, b2, c1, c2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 + c1 * y1 + c2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

std::vector<RefSection> refLowpass() {
  return {{0.00619745255, 0.0112646446, 0.00619745255, 1.17973232, -0.422819495},
          {1, 0.972513556, 1, 0.809185386, -0.621442437},
          {1, 0.391147733, 1, 0.466153473, -0.807729185},
          {1, 0.128293842, 1, 0.277499288, -0.916912496},
          {1, 0.0321245156, 1, 0.203101918, -0.97712642}};
}

// The spring at half rate: low-pass, every second sample through `stages`
// allpasses (a + b z^-1 + z^-2) / (1 + b z^-1 + a z^-2), zeros between,
// low-pass again, times 2.
std::vector<double> refSpring(const std::vector<float>& in, int32_t stages, double a, double b) {
  std::vector<RefSection> down = refLowpass(), up = refLowpass();
  std::vector<RefSection> chain(stages, RefSection{a, b, 1, -b, -a});
  std::vector<double> out(in.size());
  for (size_t t = 0; t < in.size(); ++t) {
    double v = in[t];
    for (RefSection& s : down) v = s.run(v);
    if (t % 2 == 0) {
      for (RefSection& s : chain) v = s.run(v);
    } else {
      v = 0;
    }
    for (RefSection& s : up) v = s.run(v);
    out[t] = 2 * v;
  }
  return out;
}

struct SpringCase {
  const char* what;
  float fc, q, stages;  // fc and q 0: not sent; stages 0: not sent
  int32_t expectStages;
};

void PrintTo(const SpringCase& c, std::ostream* os) { *os << c.what; }

class SpringResponse : public HostTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(SpringResponse, MatchesTheModelOfItsFiltersAndChain) {
  const SpringCase& c = GetParam();
  BlockHost_Block* spring = place(kSpring);
  if (c.q != 0) blockHost_setFloat(spring, 1, c.q);
  if (c.fc != 0) blockHost_setFloat(spring, 0, c.fc);
  if (c.stages != 0) blockHost_setFloat(spring, 2, c.stages);
  double a = 0, b = 0;
  if (c.q != 0) {
    const double k = std::tan(3.1415927 * c.fc / 12000.0);
    const double f = 1 / (k / c.q + 1 + k * k);
    a = (1 - k / c.q + k * k) * f;
    b = (2 * k * k - 2) * f;
    EXPECT_NEAR(word(spring->ctx.coef, 1), a, 1e-5);
    EXPECT_NEAR(word(spring->ctx.coef, 2), b, 1e-5);
  }
  EXPECT_EQ(intWord(spring->ctx.coef, 0), c.expectStages);

  const int32_t blocks = 120, half = BLOCKHOST_N / 2;
  std::vector<float> in(blocks * half);
  uint32_t s = 12345;
  for (float& v : in) v = noise(&s);
  const std::vector<double> want = refSpring(in, c.expectStages, a, b);
  double peak = 0, worst = 0;
  for (int32_t blk = 0; blk < blocks; ++blk) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      blockHost_in(spring, 0)[i] = (i % 2 == 0) ? in[blk * half + i / 2] : 100.0f;  // odd inputs are ignored
      blockHost_out(spring, 0)[i] = kSentinel;
    }
    blockHost_process(spring);
    for (int32_t j = 0; j < half; ++j) {
      peak = std::fmax(peak, std::fabs(want[blk * half + j]));
      worst = std::fmax(worst, std::fabs(blockHost_out(spring, 0)[2 * j] - want[blk * half + j]));
      ASSERT_EQ(blockHost_out(spring, 0)[2 * j + 1], kSentinel) << "odd output written";
    }
  }
  EXPECT_GT(peak, 0.1);
  EXPECT_LT(worst, 1e-4 * peak);
}

INSTANTIATE_TEST_SUITE_P(
    Spring, SpringResponse,
    ::testing::Values(SpringCase{"one stage is a two sample delay at a quarter of the rate", 0, 0, 1, 1},
                      SpringCase{"two stages delay four quarter rate samples", 0, 0, 2, 2},
                      SpringCase{"eighty stages by default", 0, 0, 0, 80},
                      SpringCase{"a stage count is truncated", 0, 0, 2.7f, 2},
                      SpringCase{"zero stages are refused", 0, 0, 0.5f, 80},
                      SpringCase{"a hundred stages are accepted", 0, 0, 100, 100},
                      SpringCase{"a hundred and one are refused", 0, 0, 101, 80},
                      SpringCase{"three dispersing stages", 800, 2.0f, 3, 3},
                      SpringCase{"four dispersing stages", 800, 2.0f, 4, 4},
                      SpringCase{"dispersing allpasses", 800, 2.0f, 10, 10},
                      SpringCase{"a low dispersion frequency", 150, 0.7f, 40, 40}),
    caseName<SpringCase>);

TEST_F(HostTest, SpringKeepsItsStagesUntilQIsUsable) {
  BlockHost_Block* spring = place(kSpring);
  blockHost_setFloat(spring, 0, 1000.0f);  // Q is still 0
  EXPECT_EQ(word(spring->ctx.coef, 1), 0.0f);
  EXPECT_EQ(word(spring->ctx.coef, 2), 0.0f);
  blockHost_in(spring, 0)[0] = 1.0f;
  for (int32_t blk = 0; blk < 10; ++blk) {
    blockHost_process(spring);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) ASSERT_TRUE(std::isfinite(blockHost_out(spring, 0)[i]));
  }
  blockHost_setFloat(spring, 1, 0.7f);
  const double k = std::tan(3.1415927 * 1000.0 / 12000.0), f = 1 / (k / 0.7 + 1 + k * k);
  EXPECT_NEAR(word(spring->ctx.coef, 1), (1 - k / 0.7 + k * k) * f, 1e-6);
}

TEST_F(HostTest, SpringResetClearsItsStagesAndFilters) {
  BlockHost_Block* spring = place(kSpring);
  BlockHost_Block* kept = place(kSpring);
  uint32_t s = 99;
  for (int32_t blk = 0; blk < 30; ++blk) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(spring, 0)[i] = blockHost_in(kept, 0)[i] = noise(&s);
    blockHost_process(spring);
    blockHost_process(kept);
  }
  blockHost_reset(spring);
  fill(blockHost_in(spring, 0), 0.0f);
  fill(blockHost_in(kept, 0), 0.0f);
  double reset = 0, tail = 0;
  for (int32_t blk = 0; blk < 30; ++blk) {
    blockHost_process(spring);
    blockHost_process(kept);
    for (int32_t i = 0; i < BLOCKHOST_N; i += 2) {
      reset += std::fabs(blockHost_out(spring, 0)[i]);
      tail += std::fabs(blockHost_out(kept, 0)[i]);
    }
  }
  EXPECT_EQ(reset, 0.0);
  EXPECT_GT(tail, 0.01);  // without the reset the chain still rings
}

// --------------------------------------------------------------- diffusers

struct DiffCase {
  const char* what;
  int32_t type;
  float delay1, delay2;  // seconds for stages 1 and 2; 0 not sent
  int32_t stages;        // 0 not sent
  int32_t closedBlocks;  // blocks processed before the gate opens
  int32_t activeStages;
};

void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.what; }

int32_t stepOf(int32_t type) { return type == kDiffHalf || type == kInterpHalf ? 2 : 1; }

class DiffuserGate : public HostTest, public ::testing::WithParamInterface<DiffCase> {};

// While the gate is shut the delayed paths read nothing: each active stage
// passes -g times its input, and nothing else.
TEST_P(DiffuserGate, OpensOnceTheLongestDelayIsWritten) {
  const DiffCase& c = GetParam();
  BlockHost_Block* diff = place(c.type);
  if (c.delay1 != 0) blockHost_setFloat(diff, 2, c.delay1);
  if (c.delay2 != 0) blockHost_setFloat(diff, 3, c.delay2);
  if (c.stages != 0) blockHost_setInt(diff, 7, c.stages);
  blockHost_setInt(diff, 7, 6);  // out of range: ignored
  blockHost_setInt(diff, 7, 0);
  const int32_t step = stepOf(c.type);
  const float direct = static_cast<float>(std::pow(-0.98, c.activeStages));
  uint32_t s = 7;
  for (int32_t blk = 0; blk < c.closedBlocks + 3; ++blk) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      blockHost_in(diff, 0)[i] = noise(&s);
      blockHost_out(diff, 0)[i] = kSentinel;
    }
    blockHost_process(diff);
    const float gate = word(diff->ctx.state, 2);
    ASSERT_EQ(gate, blk < c.closedBlocks ? 0.0f : 1.0f) << "block " << blk;
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      if (i % step != 0) {
        ASSERT_EQ(blockHost_out(diff, 0)[i], kSentinel) << "odd output written";
      } else if (blk < c.closedBlocks) {
        ASSERT_NEAR(blockHost_out(diff, 0)[i], direct * blockHost_in(diff, 0)[i], 1e-6) << blk << " " << i;
      }
    }
  }
  // A reset shuts the gate again until the memory has refilled.
  blockHost_reset(diff);
  blockHost_process(diff);
  EXPECT_EQ(word(diff->ctx.state, 2), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Diffusers, DiffuserGate,
    ::testing::Values(
        // 5120 samples: open once the counter passes 5120, 16 (or 8) at a time.
        DiffCase{"full rate opens after 5120 samples", kDiffFull, 0, 0, 0, 321, 5},
        DiffCase{"half rate opens after 5120 of its samples", kDiffHalf, 0, 0, 0, 641, 5},
        DiffCase{"full rate 10 ms stages open after 480 samples", kDiffFull, 0.01f, 0.01f, 2, 31, 2},
        DiffCase{"half rate 10 ms stages open after 240 samples", kDiffHalf, 0.01f, 0.01f, 2, 31, 2},
        DiffCase{"the longest active stage counts", kDiffFull, 0.01f, 0.02f, 2, 61, 2},
        DiffCase{"one active stage ignores the rest", kDiffFull, 0.01f, 0.02f, 1, 31, 1}),
    caseName<DiffCase>);

// Delays far outside the memory, either way, and NaN: the memory positions
// wrap and the output stays finite.
TEST_F(HostTest, DiffusersTakeAnyDelay) {
  for (int32_t type : {kDiffFull, kDiffHalf, kInterpFull, kInterpHalf}) {
    BlockHost_Block* diff = place(type);
    blockHost_setFloat(diff, 2, 1e30f);
    blockHost_setFloat(diff, 3, -1e30f);
    blockHost_setFloat(diff, 4, NAN);
    blockHost_setFloat(diff, 5, -0.3f);
    blockHost_setFloat(diff, 6, 3.0f);
    uint32_t s = 5;
    for (int32_t blk = 0; blk < 400; ++blk) {
      for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(diff, 0)[i] = noise(&s);
      blockHost_process(diff);
      for (int32_t i = 0; i < BLOCKHOST_N; ++i) ASSERT_TRUE(std::isfinite(blockHost_out(diff, 0)[i])) << type;
    }
  }
}

// One stage of gain g and delay D answers an impulse with -g, then 1 - g^2
// after D, then g (1 - g^2) after 2 D.
TEST_F(HostTest, DiffuserStageIsASchroederAllpass) {
  for (int32_t type : {kDiffFull, kDiffHalf}) {
    BlockHost_Block* diff = place(type);
    const int32_t step = stepOf(type);
    blockHost_setFloat(diff, 1, 0.5f);
    blockHost_setFloat(diff, 2, 0.005f);  // 240 samples at full rate, 120 at half rate
    blockHost_setInt(diff, 7, 1);
    const int32_t delay = 240 / step, perBlock = BLOCKHOST_N / step;
    std::vector<float> out;
    for (int32_t blk = 0; blk < 100; ++blk) {
      fill(blockHost_in(diff, 0), 0.0f);
      if (blk == 40) blockHost_in(diff, 0)[0] = 1.0f;
      blockHost_process(diff);
      for (int32_t j = 0; j < perBlock; ++j) out.push_back(blockHost_out(diff, 0)[j * step]);
    }
    const int32_t t0 = 40 * perBlock;
    for (int32_t t = 0; t < static_cast<int32_t>(out.size()); ++t) {
      float want = 0;
      if (t == t0) want = -0.5f;
      if (t == t0 + delay) want = 0.75f;
      if (t == t0 + 2 * delay) want = 0.375f;
      if (t == t0 + 3 * delay) want = 0.1875f;
      ASSERT_NEAR(out[t], want, 1e-6) << "type " << type << " sample " << t;
    }
  }
}

// Five stages, sample by sample as the memory holds them: stage i writes
// from base + i * region, reads its delay behind that, and every position
// wraps at the memory's end.
struct DiffModel {
  int32_t step, length, region;
  std::vector<int32_t> delay;  // samples at the block's rate
  float g;
  std::vector<float> memory = std::vector<float>(static_cast<size_t>(length));
  int64_t base = 0, filled = 0;

  int32_t wrapped(int64_t p) const { return static_cast<int32_t>(((p % length) + length) % length); }

  void run(const float* in, float* out, int32_t n) {
    const int32_t count = n / step;
    int32_t longest = 0;
    for (int32_t d : delay) longest = d > longest ? d : longest;
    const bool open = longest < filled;
    for (int32_t j = 0; j < count; ++j) {
      float x = in[j * step];
      for (size_t i = 0; i < delay.size(); ++i) {
        const int32_t w = wrapped(base + static_cast<int64_t>(i) * region + j);
        const float d = open ? memory[static_cast<size_t>(wrapped(int64_t{w} - delay[i]))] : 0.0f;
        const float t = x + g * d;
        memory[static_cast<size_t>(w)] = t;
        x = d - g * t;
      }
      out[j * step] = x;
    }
    filled += count;
    base = wrapped(base + count);
  }
};

struct DiffDelayCase {
  const char* what;
  int32_t type;
  int32_t delay[5];  // samples at the block's rate
};

void PrintTo(const DiffDelayCase& c, std::ostream* os) {
  *os << c.what;
}

class DiffuserDelays : public HostTest, public ::testing::WithParamInterface<DiffDelayCase> {};

// Delays shorter than a block (a stage reads what the same block wrote),
// of one block, reaching round the memory's end, and long: the block gives
// the model's every sample exactly, while the positions wrap many times.
TEST_P(DiffuserDelays, EveryStageMatchesTheModelSampleBySample) {
  const DiffDelayCase& c = GetParam();
  const int32_t step = stepOf(c.type);
  BlockHost_Block* diff = place(c.type);
  DiffModel model{step, 25600 / step, 5120 / step, {}, 0.6f};
  blockHost_setFloat(diff, 1, model.g);
  // The block turns seconds into samples as it truncates them; the model
  // takes the same samples.
  const float rate = 48000.0f / static_cast<float>(step);
  for (int32_t i = 0; i < 5; ++i) {
    const float seconds = static_cast<float>(c.delay[i]) / rate;
    blockHost_setFloat(diff, 2 + i, seconds);
    model.delay.push_back(step == 1 ? static_cast<int32_t>(48000.0f * seconds)
                                    : static_cast<int32_t>(24000.0f * seconds));
  }
  uint32_t s = 11;
  std::vector<float> want(BLOCKHOST_N);
  const int32_t blocks = 3 * model.length / (BLOCKHOST_N / step);
  for (int32_t blk = 0; blk < blocks; ++blk) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(diff, 0)[i] = noise(&s);
    model.run(blockHost_in(diff, 0), want.data(), BLOCKHOST_N);
    blockHost_process(diff);
    for (int32_t i = 0; i < BLOCKHOST_N; i += step)
      ASSERT_EQ(blockHost_out(diff, 0)[i], want[static_cast<size_t>(i)])
          << "block " << blk << " sample " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Diffusers, DiffuserDelays,
    ::testing::Values(DiffDelayCase{"full rate short one block round the end and long",
                                    kDiffFull,
                                    {3, 16, 25590, 5000, 300}},
                      DiffDelayCase{"full rate all long", kDiffFull, {4000, 1500, 700, 377, 97}},
                      DiffDelayCase{"half rate short one block round the end and long",
                                    kDiffHalf,
                                    {3, 8, 12795, 2500, 150}},
                      DiffDelayCase{"half rate all long", kDiffHalf, {2000, 750, 350, 188, 48}}),
    caseName<DiffDelayCase>);

class InterpFade : public HostTest, public ::testing::WithParamInterface<int32_t> {};

// Silent delayed paths until 2560 samples are written, then 60 blocks of fade-in.
TEST_P(InterpFade, FadesInOnceItsDelaysAreWritten) {
  const int32_t type = GetParam();
  BlockHost_Block* diff = place(type);
  const int32_t step = stepOf(type);
  const int32_t mutedBlocks = 2560 / (BLOCKHOST_N / step);
  const float direct = static_cast<float>(std::pow(-0.98, 5));
  uint32_t s = 3;
  for (int32_t blk = 0; blk < mutedBlocks + 70; ++blk) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(diff, 0)[i] = noise(&s);
    blockHost_process(diff);
    const float fade = word(diff->ctx.state, 8);
    const int32_t fading = blk - mutedBlocks + 1;
    if (fading <= 0) {
      ASSERT_EQ(fade, 0.0f) << blk;
      for (int32_t i = 0; i < BLOCKHOST_N; i += step)
        ASSERT_NEAR(blockHost_out(diff, 0)[i], direct * blockHost_in(diff, 0)[i], 1e-6) << blk << " " << i;
    } else {
      ASSERT_NEAR(fade, std::fmin(1.0f, fading * 0.016666668f), 1e-5) << blk;
    }
  }
  EXPECT_EQ(word(diff->ctx.state, 8), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Diffusers, InterpFade, ::testing::Values(kInterpFull, kInterpHalf),
                         [](const auto& info) { return std::string(info.param == kInterpFull ? "Full" : "Half"); });

// With g = 0 and one stage, a faded-in interpolating diffuser is a delay
// line read between samples. The delay itself fades in with the gain (it
// starts from the faded fraction of the current delay), then glides to its
// target with 0.0003 per sample.
TEST_F(HostTest, InterpDiffuserReadsBetweenSamples) {
  for (int32_t type : {kInterpFull, kInterpHalf}) {
    BlockHost_Block* diff = place(type);
    const int32_t step = stepOf(type), perBlock = BLOCKHOST_N / step;
    blockHost_setImmediate(&engine, true);
    blockHost_setFloat(diff, 1, 0.0f);
    blockHost_setFloat(diff, 2, 100.25f * static_cast<float>(step) / 48000.0f);
    blockHost_setInt(diff, 7, 1);
    blockHost_setImmediate(&engine, false);
    EXPECT_NEAR(word(diff->ctx.state, 1), 100.25f, 1e-3f);  // the current delay took the target
    const int32_t blocks = 4000 * step;
    for (int32_t blk = 0; blk < blocks; ++blk) {
      for (int32_t j = 0; j < perBlock; ++j) blockHost_in(diff, 0)[j * step] = 1e-4f * static_cast<float>(blk * perBlock + j);
      blockHost_process(diff);
      if (blk == 0) {
        EXPECT_LT(word(diff->ctx.state, 1), 1.0f);  // muted: the delay restarts from 0
      }
      if (blk < blocks - 10) continue;
      for (int32_t j = 0; j < perBlock; ++j)
        ASSERT_NEAR(blockHost_out(diff, 0)[j * step], 1e-4f * (static_cast<float>(blk * perBlock + j) - 100.25f), 5e-6)
            << type << " " << blk << " " << j;
    }
  }
}

TEST_F(HostTest, InterpDiffuserGlidesUnlessAnEngineFlagIsSet) {
  BlockHost_Block* diff = place(kInterpFull);
  blockHost_setFloat(diff, 3, 0.01f);
  EXPECT_FLOAT_EQ(word(diff->ctx.coef, 2), 480.0f);
  EXPECT_EQ(word(diff->ctx.state, 2), 2560.0f);  // the current delay glides later
  engine.audio.engineValue16 = 1;
  blockHost_setFloat(diff, 4, 0.02f);
  EXPECT_FLOAT_EQ(word(diff->ctx.state, 3), 960.0f);
  engine.audio.engineValue16 = 0;
  // A delay that is not a number is refused rather than stalling the glide.
  blockHost_setFloat(diff, 2, NAN);
  blockHost_setFloat(diff, 2, INFINITY);
  EXPECT_EQ(word(diff->ctx.coef, 1), 2560.0f);
  for (int32_t blk = 0; blk < 10; ++blk) {
    fill(blockHost_in(diff, 0), 0.5f);
    blockHost_process(diff);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) ASSERT_TRUE(std::isfinite(blockHost_out(diff, 0)[i]));
  }
}

// ------------------------------------------ early reflections, pre-delay

class SharedMemoryTest : public HostTest {
 protected:
  static constexpr uint32_t kLength = 4800;
  int32_t flag = 0;
  std::vector<float> memory = std::vector<float>(kLength, 0.0f);

  BlockHost_Block* placeShared(int32_t type) {
    void* areas[3] = {&flag, nullptr, memory.data()};
    const uint32_t words[3] = {1, 0, kLength};
    return placeWithResources(type, areas, words);
  }
};

TEST_F(SharedMemoryTest, EarlyReflectionsClearUntilTheLongestTapIsWrittenThenTapTheMemory) {
  BlockHost_Block* early = placeShared(kEarly);
  const int32_t taps[8] = {10, 23, 31, 47, 52, 66, 75, 96};  // half-rate samples, taps 0..7
  for (int32_t k = 0; k < 8; ++k) {
    const uint32_t index = k % 2 == 0 ? 1 + k / 2 : 5 + k / 2;
    blockHost_setFloat(early, index, taps[k] / 24000.0f + 1e-7f);
  }
  blockHost_setFloat(early, 9, 0.5f);
  const int32_t half = BLOCKHOST_N / 2;
  std::vector<std::vector<float>> out(10);
  for (int32_t blk = 0; blk < 40; ++blk) {
    fill(blockHost_in(early, 0), 0.0f);
    if (blk == 20) blockHost_in(early, 0)[0] = 1.0f;  // half-rate sample 160
    for (int32_t ch = 0; ch < 10; ++ch) fill(blockHost_out(early, ch), kSentinel);
    blockHost_process(early);
    // The longest tap (96) is covered once 96 < 8 x blocks written.
    const bool open = blk >= 13;
    for (int32_t ch = 0; ch < 10; ++ch) {
      for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
        const float v = blockHost_out(early, ch)[i];
        if (!open) {
          ASSERT_EQ(v, 0.0f) << "block " << blk << " channel " << ch << " position " << i;
        } else if (i % 2 == 1) {
          ASSERT_EQ(v, kSentinel) << "odd position written while open";
        }
      }
      for (int32_t j = 0; j < half; ++j) out[ch].push_back(blockHost_out(early, ch)[2 * j]);
    }
  }
  for (int32_t t = 13 * half; t < 40 * half; ++t) {
    float sumEven = 0, sumOdd = 0;
    for (int32_t k = 0; k < 8; ++k) {
      const float want = t == 160 + taps[k] ? 1.0f : 0.0f;
      const int32_t ch = k % 2 == 0 ? 2 + k / 2 : 6 + k / 2;
      ASSERT_EQ(out[ch][t], want) << "tap " << k << " at " << t;
      (k % 2 == 0 ? sumEven : sumOdd) += want;
    }
    ASSERT_EQ(out[0][t], 0.5f * sumEven) << t;
    ASSERT_EQ(out[1][t], 0.5f * sumOdd) << t;
  }
  // A reset clears the counter: the outputs clear again.
  blockHost_reset(early);
  blockHost_process(early);
  for (int32_t ch = 0; ch < 10; ++ch)
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) ASSERT_EQ(blockHost_out(early, ch)[i], 0.0f);
}

TEST_F(HostTest, EarlyReflectionsWithoutMemoryStaySilent) {
  BlockHost_Block* early = place(kEarly);
  blockHost_setFloat(early, 9, 1.0f);
  fill(blockHost_in(early, 0), 1.0f);
  for (int32_t ch = 0; ch < 10; ++ch) fill(blockHost_out(early, ch), kSentinel);
  blockHost_process(early);
  for (int32_t ch = 0; ch < 10; ++ch)
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) ASSERT_EQ(blockHost_out(early, ch)[i], 0.0f);
  BlockHost_Block* pre = place(kPredelay);
  blockHost_setFloat(pre, 2, 0.0f);
  blockHost_process(pre);
  for (int32_t i = 0; i < BLOCKHOST_N; i += 2) ASSERT_EQ(blockHost_out(pre, 0)[i], 0.0f);
}

TEST_F(SharedMemoryTest, PredelayIsSilentWithoutFeedbackButStillWrites) {
  flag = 5;
  BlockHost_Block* pre = placeShared(kPredelay);
  EXPECT_EQ(flag, 0);  // init clears the shared half-memory flag
  EXPECT_EQ(word(pre->ctx.coef, 0), kLength * 0.5f - 1.0f);
  for (int32_t blk = 0; blk < 800; ++blk) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(pre, 0)[i] = 1.0f + blk * 8 + i / 2;
    blockHost_process(pre);
    for (int32_t i = 0; i < BLOCKHOST_N; i += 2) ASSERT_EQ(blockHost_out(pre, 0)[i], 0.0f) << blk;
  }
  // 800 blocks of 8 samples wrapped twice round the 4800 floats.
  for (uint32_t p = 0; p < kLength; ++p) {
    const float t = static_cast<float>(p + (p < 1600 ? 4800 : 0));
    ASSERT_EQ(memory[p], 1.0f + t) << p;
  }
}

TEST_F(SharedMemoryTest, PredelayDelaysWithFeedbackOnceItsDelayIsWritten) {
  BlockHost_Block* pre = placeShared(kPredelay);
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(pre, 1, 0.005f);  // 240 samples, 120 at half rate
  blockHost_setImmediate(&engine, false);
  blockHost_setFloat(pre, 2, 0.5f);
  EXPECT_EQ(word(pre->ctx.coef, 0), 120.0f);
  const int32_t half = BLOCKHOST_N / 2;
  std::vector<float> out;
  for (int32_t blk = 0; blk < 80; ++blk) {
    fill(blockHost_in(pre, 0), 0.0f);
    if (blk == 0 || blk == 20) blockHost_in(pre, 0)[0] = 1.0f;
    blockHost_process(pre);
    for (int32_t j = 0; j < half; ++j) out.push_back(blockHost_out(pre, 0)[2 * j]);
  }
  // The first impulse echoes before the gate opens (the counter passes 120
  // only with block 16): only the second is heard, at 1 / 1.5, then fed back
  // at 0.5.
  for (int32_t t = 0; t < static_cast<int32_t>(out.size()); ++t) {
    float want = 0;
    if (t == 160 + 120) want = 1.0f / 1.5f;
    if (t == 160 + 240) want = 0.5f / 1.5f;
    if (t == 160 + 360) want = 0.25f / 1.5f;
    ASSERT_NEAR(out[t], want, 1e-6) << t;
  }
}

TEST_F(SharedMemoryTest, HalfMemoryModeSplitsTheMemoryBetweenPredelayAndReflections) {
  BlockHost_Block* pre = placeShared(kPredelay);
  BlockHost_Block* early = placeShared(kEarly);
  blockHost_setInt(pre, 3, 1);
  EXPECT_EQ(flag, 1);
  blockHost_setFloat(pre, 2, 0.0f);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(pre, 0)[i] = blockHost_in(early, 0)[i] = 1.0f + i / 2;
  blockHost_process(pre);
  blockHost_process(early);
  for (int32_t j = 0; j < 8; ++j) {
    EXPECT_EQ(memory[j], 1.0f + j) << "the pre-delay writes the lower half";
    EXPECT_EQ(memory[kLength / 2 + j], 1.0f + j) << "the reflections write the upper half";
  }
  EXPECT_EQ(memory[8], 0.0f);
  EXPECT_EQ(memory[kLength / 2 + 8], 0.0f);
  blockHost_setInt(pre, 3, 0);
  EXPECT_EQ(flag, 0);
}

// The usual block writes (and the pre-delay reads) its memory four samples
// at a time, away from the memory's end, and sample by sample where it meets
// it. Memories whose length is no multiple of the block's eight put the end
// at every place of a block in turn; both blocks are held bit for bit against
// a plain ring of the same length, sample by sample.
struct MemoryRun {
  uint32_t length;
  float delay;  // s
};

class DelayMemoryRuns : public HostTest, public ::testing::WithParamInterface<MemoryRun> {};

int32_t ringAt(int64_t position, int32_t length) {
  return static_cast<int32_t>(((position % length) + length) % length);
}

TEST_P(DelayMemoryRuns, MatchAPlainRingSampleBySample) {
  const MemoryRun run = GetParam();
  const int32_t length = static_cast<int32_t>(run.length);
  int32_t preFlag = 0, earlyFlag = 0;
  std::vector<float> preMemory(run.length, 0.0f), earlyMemory(run.length, 0.0f);
  void* preAreas[3] = {&preFlag, nullptr, preMemory.data()};
  void* earlyAreas[3] = {&earlyFlag, nullptr, earlyMemory.data()};
  const uint32_t words[3] = {1, 0, run.length};
  BlockHost_Block* pre = placeWithResources(kPredelay, preAreas, words);
  BlockHost_Block* early = placeWithResources(kEarly, earlyAreas, words);
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(pre, 1, run.delay);
  blockHost_setImmediate(&engine, false);
  const float feedback = 0.5f, scale = 1.0f / (feedback + 1.0f);
  blockHost_setFloat(pre, 2, feedback);
  const float delay = word(pre->ctx.coef, 0);
  const int32_t whole = static_cast<int32_t>(delay);
  const float fraction = delay - static_cast<float>(whole);
  const int32_t half = BLOCKHOST_N / 2;
  std::vector<float> ring(run.length, 0.0f), written;
  int32_t filled = 0;
  uint32_t seed = 99;
  for (int32_t blk = 0; blk < 2000; ++blk) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(pre, 0)[i] = blockHost_in(early, 0)[i] = noise(&seed);
    const bool open = static_cast<float>(filled) > delay;
    for (int32_t j = 0; j < half; ++j) {
      const int64_t n = static_cast<int64_t>(written.size());
      const float x = blockHost_in(pre, 0)[2 * j];
      const float u = open ? (1.0f - fraction) * ring[ringAt(n - whole, length)] +
                                 fraction * ring[ringAt(n - whole - 1, length)]
                           : 0.0f;
      ring[ringAt(n, length)] = x + feedback * u;
      written.push_back(x);
      blockHost_out(pre, 0)[2 * j] = kSentinel;
      blockHost_out(pre, 0)[2 * j + 1] = u * scale;  // odd places are left alone
    }
    blockHost_process(pre);
    blockHost_process(early);
    for (int32_t j = 0; j < half; ++j) {
      const float* out = blockHost_out(pre, 0);
      ASSERT_EQ(std::memcmp(out + 2 * j, out + 2 * j + 1, sizeof(float)), 0) << "block " << blk << " sample " << j;
    }
    filled = filled + half > length ? length : filled + half;
  }
  EXPECT_EQ(std::memcmp(preMemory.data(), ring.data(), sizeof(float) * run.length), 0);
  for (int32_t p = 0; p < length; ++p) {
    int64_t last = static_cast<int64_t>(written.size()) - 1;
    last -= ringAt(last - p, length);
    ASSERT_EQ(earlyMemory[p], written[last]) << p;
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, DelayMemoryRuns,
                         ::testing::Values(MemoryRun{4800, 0.005f}, MemoryRun{4801, 0.005f},
                                           MemoryRun{4803, 0.0050104f}, MemoryRun{4807, 0.0003f}),
                         [](const ::testing::TestParamInfo<MemoryRun>& info) {
                           return "Length" + std::to_string(info.param.length) + "Delay" +
                                  std::to_string(static_cast<int>(info.param.delay * 1e6f)) + "us";
                         });

}  // namespace
