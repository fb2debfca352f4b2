// The tone stacks' arming, pass-through, mode rules, control glide and
// input-network control scale, on small hand-made design tables whose
// polynomials reduce to a plain gain.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kFull = 2082, kStack = 2051, kNoMid = 2056, kInput = 2057;
constexpr uint32_t kArm = 9000;

int32_t fraction(double v) { return static_cast<int32_t>(std::lround(v * 2147483647.0)); }

// Element e of the design table (the input network takes it on index e + 4).
void element(BlockHost_Block* b, int32_t type, int32_t e, double v) {
  blockHost_setInt(b, static_cast<uint32_t>(type == kInput ? e + 4 : e), fraction(v));
}

std::vector<float> noise(int32_t n) {
  std::vector<float> x(static_cast<size_t>(n));
  uint32_t s = 12345;
  for (float& v : x) {
    s = s * 1664525u + 1013904223u;
    v = static_cast<float>(static_cast<int32_t>(s >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
  }
  return x;
}

std::vector<float> run(BlockHost_Block* b, const std::vector<float>& x) {
  std::vector<float> y;
  for (size_t at = 0; at < x.size(); at += BLOCKHOST_N) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(b, 0)[i] = x[at + static_cast<size_t>(i)];
    blockHost_process(b);
    y.insert(y.end(), blockHost_out(b, 0), blockHost_out(b, 0) + BLOCKHOST_N);
  }
  return y;
}

// Where a gain-only design puts its weights, per block and mode: the
// constant term of D0 and the monomial "x" (or "y") of b0.
struct GainTable {
  int32_t d0Constant;
  int32_t b0OfX;
  int32_t b0OfY;
};

GainTable gainTable(int32_t type, int32_t mode) {
  if (type == kFull) return mode == 11 ? GainTable{90, 7, 8} : GainTable{72, 11, 12};
  return mode == 11 ? GainTable{58, 11, 0} : GainTable{70, 11, 12};
}

struct TypeCase {
  const char* what;
  int32_t type;
  int32_t mode;
};

const TypeCase kTypes[] = {{"full loading", kFull, 1},
                           {"tone stack", kStack, 1},
                           {"no mid", kNoMid, 11},
                           {"input network", kInput, 11}};

class ToneStacks : public HostTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(ToneStacks, PassTheInputExactlyBeforeArming) {
  const TypeCase& k = GetParam();
  BlockHost_Block* b = place(k.type);
  const std::vector<float> x = noise(256);
  EXPECT_EQ(run(b, x), x);
  const GainTable t = gainTable(k.type, k.mode);
  element(b, k.type, t.d0Constant, 0.5);
  element(b, k.type, t.b0OfX, 0.25);
  blockHost_setFloat(b, 2, 0.3f);
  EXPECT_EQ(run(b, x), x);
}

TEST_P(ToneStacks, ZeroTableGivesSilence) {
  const TypeCase& k = GetParam();
  BlockHost_Block* b = place(k.type);
  blockHost_setFloat(b, 2, 0.5f);
  blockHost_setFloat(b, 3, 0.5f);
  blockHost_setFloat(b, 4, 0.5f);
  blockHost_setInt(b, kArm, k.mode);
  for (float v : run(b, noise(128))) ASSERT_EQ(v, 0.0f);
}

// A design whose D0 is 0.5 and whose b0 is 0.5 x is the gain x: with the
// immediate flag the control applies from the first sample.
TEST_P(ToneStacks, GainDesignFollowsTheControlAtOnceWhenImmediate) {
  const TypeCase& k = GetParam();
  BlockHost_Block* b = place(k.type);
  const GainTable t = gainTable(k.type, k.mode);
  element(b, k.type, t.d0Constant, 0.5);
  element(b, k.type, t.b0OfX, 0.5);
  blockHost_setImmediate(&engine, true);
  blockHost_setFloat(b, 2, 0.3f);
  blockHost_setImmediate(&engine, false);
  blockHost_setInt(b, kArm, k.mode);
  const std::vector<float> x = noise(64), y = run(b, x);
  for (size_t i = 0; i < x.size(); ++i) ASSERT_NEAR(y[i], 0.3f * x[i], 1e-6f) << i;
}

// Without the immediate flag the control glides one step per sample:
// 0.9976 in the full stack and in the others' five-order modes, 0.98347 in
// the others' mode 11.
TEST_P(ToneStacks, ControlGlidesOneStepPerSample) {
  const TypeCase& k = GetParam();
  BlockHost_Block* b = place(k.type);
  const GainTable t = gainTable(k.type, k.mode);
  element(b, k.type, t.d0Constant, 0.5);
  element(b, k.type, t.b0OfX, 0.5);
  blockHost_setFloat(b, 2, 1.0f);
  blockHost_setInt(b, kArm, k.mode);
  const double beta = (k.type != kFull && k.mode == 11) ? 0.9834700226783752 : 0.9976000189781189;
  const std::vector<float> y = run(b, std::vector<float>(480, 1.0f));
  double s = 0.0;
  for (size_t i = 0; i < y.size(); ++i) {
    ASSERT_NEAR(y[i], s, 1e-6) << i;  // designed from the control before this sample's step
    s = beta * s + (1.0 - beta) * 1.0;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ToneStacks, ::testing::ValuesIn(kTypes), caseName<TypeCase>);

TEST_F(HostTest, ToneStackNoMidAlwaysDesignsInModeEleven) {
  BlockHost_Block* noMid = place(kNoMid);
  BlockHost_Block* stack = place(kStack);
  for (BlockHost_Block* b : {noMid, stack}) {
    element(b, kStack, 58, 0.5);
    element(b, kStack, 11, 0.25);
    blockHost_setImmediate(&engine, true);
    blockHost_setFloat(b, 2, 1.0f);
    blockHost_setImmediate(&engine, false);
    blockHost_setInt(b, kArm, 1);
  }
  const std::vector<float> x = noise(64);
  const std::vector<float> yn = run(noMid, x), ys = run(stack, x);
  for (size_t i = 0; i < x.size(); ++i) {
    EXPECT_NEAR(yn[i], 0.5f * x[i], 1e-6f) << i;  // mode 11's table
    EXPECT_EQ(ys[i], 0.0f) << i;                  // mode 1 reads other elements, all 0
  }
}

// Linear controls on 2..4 while the scale is 0, controls in dB on 5..7
// while it is 1: each set is ignored while the other is in force.
TEST_F(HostTest, ToneStackInputNetworkListensToOneControlSetAtATime) {
  BlockHost_Block* b = place(kInput);
  element(b, kInput, 58, 0.5);
  element(b, kInput, 11, 0.5);
  blockHost_setInt(b, kArm, 0);
  blockHost_setImmediate(&engine, true);
  auto gain = [&]() {
    fill(blockHost_in(b, 0), 1.0f);
    blockHost_process(b);
    return blockHost_out(b, 0)[BLOCKHOST_N - 1];
  };
  blockHost_setFloat(b, 2, 0.8f);
  EXPECT_NEAR(gain(), 0.8f, 1e-6f);
  blockHost_setFloat(b, 5, -6.0f);  // ignored: linear scale
  EXPECT_NEAR(gain(), 0.8f, 1e-6f);
  blockHost_setFloat(b, 8, 1.0f);
  blockHost_setFloat(b, 2, 0.2f);  // ignored: dB scale
  EXPECT_NEAR(gain(), 0.8f, 1e-6f);
  blockHost_setFloat(b, 5, -6.0f);
  EXPECT_NEAR(gain(), std::pow(10.0f, -0.3f), 1e-6f);
  blockHost_setFloat(b, 5, -130.0f);  // at or below -119 dB: 0
  EXPECT_NEAR(gain(), 0.0f, 1e-7f);
  blockHost_setImmediate(&engine, false);
}

TEST_F(HostTest, ToneStackRewriteModesReplaceTheMiddleControl) {
  // b0 = y: the middle control is the gain.
  struct Mode {
    int32_t mode;
    float gain;
  };
  const float x = 0.4f, y = 0.2f, z = 0.7f;
  const Mode modes[] = {{1, y}, {3, 1.0f}, {4, x}, {7, z}, {9, z}, {6, y}};
  for (const Mode& m : modes) {
    BlockHost_Block* b = place(kStack);
    element(b, kStack, 70, 0.5);
    element(b, kStack, 12, 0.5);
    blockHost_setImmediate(&engine, true);
    blockHost_setFloat(b, 2, x);
    blockHost_setFloat(b, 3, y);
    blockHost_setFloat(b, 4, z);
    blockHost_setImmediate(&engine, false);
    blockHost_setInt(b, kArm, m.mode);
    fill(blockHost_in(b, 0), 1.0f);
    blockHost_process(b);
    EXPECT_NEAR(blockHost_out(b, 0)[0], m.gain, 1e-6f) << m.mode;
    blockHost_remove(b);
    --placedCount;
  }
}

TEST_F(HostTest, ToneStackModesWithoutDesign) {
  const std::vector<float> x = noise(64);
  // Modes that return to pass-through.
  for (int32_t mode : {0, 5, 7, 8, 9, 10}) {
    BlockHost_Block* b = place(kFull);
    blockHost_setInt(b, kArm, mode);
    EXPECT_EQ(run(b, x), x) << mode;
    blockHost_remove(b);
    --placedCount;
  }
  for (int32_t mode : {0, 10}) {
    BlockHost_Block* b = place(kStack);
    blockHost_setInt(b, kArm, mode);
    EXPECT_EQ(run(b, x), x) << mode;
    blockHost_remove(b);
    --placedCount;
  }
  // Modes above the highest design keep the coefficients arming cleared.
  for (int32_t type : {kFull, kStack}) {
    BlockHost_Block* b = place(type);
    element(b, type, 72, 0.5);
    element(b, type, 70, 0.5);
    blockHost_setInt(b, kArm, type == kFull ? 14 : 12);
    for (float v : run(b, x)) ASSERT_EQ(v, 0.0f) << type;
    blockHost_remove(b);
    --placedCount;
  }
}

// The full stack passes the dry input from the first new element until it
// is armed again; the others go on filtering with the new element.
TEST_F(HostTest, ToneStackElementsAfterArming) {
  BlockHost_Block* full = place(kFull);
  BlockHost_Block* stack = place(kStack);
  const int32_t d0[2] = {72, 70};
  BlockHost_Block* blocks[2] = {full, stack};
  for (int k = 0; k < 2; ++k) {
    element(blocks[k], k == 0 ? kFull : kStack, d0[k], 0.5);
    element(blocks[k], k == 0 ? kFull : kStack, 11, 0.5);
    blockHost_setImmediate(&engine, true);
    blockHost_setFloat(blocks[k], 2, 0.5f);
    blockHost_setImmediate(&engine, false);
    blockHost_setInt(blocks[k], kArm, 1);
  }
  const std::vector<float> x = noise(32);
  for (BlockHost_Block* b : blocks) {
    const std::vector<float> y = run(b, x);
    EXPECT_NEAR(y[5], 0.5f * x[5], 1e-6f);
    element(b, b == full ? kFull : kStack, 11, 0.25);
  }
  EXPECT_EQ(run(full, x), x);
  const std::vector<float> ys = run(stack, x);
  EXPECT_NEAR(ys[0], 0.25f * x[0], 1e-6f);
  blockHost_setInt(full, kArm, 1);
  const std::vector<float> yf = run(full, x);
  EXPECT_NEAR(yf[0], 0.25f * x[0], 1e-6f);
}

// A one-pole design, y = 0.5 x + 0.5 y[n-1], exercises the history; reset
// (full stack only) clears it.
TEST_F(HostTest, ToneStackFilterHistoryAndReset) {
  BlockHost_Block* b = place(kFull);
  element(b, kFull, 72, 0.5);   // D0 = 0.5
  element(b, kFull, 14, 0.25);  // b0 constant
  element(b, kFull, 90, -0.25); // a1 constant
  blockHost_setInt(b, kArm, 1);
  std::vector<float> x(32, 0.0f);
  x[0] = 1.0f;
  std::vector<float> y = run(b, x);
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR(y[i], std::pow(0.5, static_cast<double>(i + 1)), 1e-7) << i;
  fill(blockHost_in(b, 0), 1.0f);
  blockHost_process(b);
  blockHost_reset(b);
  x.assign(16, 0.0f);
  y = run(b, x);
  EXPECT_EQ(y[0], 0.0f);
}

}  // namespace
