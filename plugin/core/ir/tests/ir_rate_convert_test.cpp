/*
 * Checks RateConvert, a streaming converter that keeps filter history and position between Process
 * calls. The fixture shares one 44100 to 48000 Hz converter within a suite and resets it before
 * each test, so earlier input does not leak in. Run feeds blocks in order and joins their outputs,
 * which lets tests compare counts, block splits and levels. The tests on other rates make their
 * own converters and check limits, whole-number steps and very strong downsampling.
 */
#include "plugin/core/ir/ir_rate_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each Init designs the 1.3-million-tap prototype: the tests share their
// converters and Reset them.
class IRRateConvert : public ::testing::Test {
 protected:
  // Runs once for each suite, so the count suite derived from this fixture gets a converter of its
  // own through the same pointer; the teardown clears it in between.
  static void SetUpTestSuite() {
    cd_ = new RateConvert();
    ASSERT_TRUE(cd_->Init(44100.0f, 48000.0f));
  }
  static void TearDownTestSuite() {
    delete cd_;
    cd_ = nullptr;
  }
  void SetUp() override { cd_->Reset(); }

  // Every output of the blocks, one Process per block.
  static std::vector<float> Run(RateConvert& c, const std::vector<std::vector<float>>& blocks,
                                std::vector<int32_t>* counts = nullptr) {
    std::vector<float> out;
    std::vector<float> part(RateConvert::kMaxBlock + 2);
    // The converter carries its state from one block to the next, so the blocks act as one
    // continuous signal.
    for (const auto& block : blocks) {
      int32_t produced = -1;
      c.Process(block.data(), static_cast<uint32_t>(block.size()), part.data(), produced);
      EXPECT_GE(produced, 0);
      out.insert(out.end(), part.begin(), part.begin() + produced);
      if (counts != nullptr) counts->push_back(produced);
    }
    return out;
  }

  static RateConvert* cd_;
};

RateConvert* IRRateConvert::cd_ = nullptr;

// Despite its name a sine, with a period of about 628 samples.
std::vector<float> Ramp(size_t n) {
  std::vector<float> x(n);
  for (size_t i = 0; i < n; ++i) x[i] = std::sin(0.01f * static_cast<float>(i));
  return x;
}

TEST_F(IRRateConvert, StepOf44100To48000) {
  // The step is counted in 1/1152 of an input sample: 44100 / 48000 × 1152 = 1058.4, split into
  // 1058 and 0.4.
  EXPECT_EQ(cd_->GetIntStep(), 1058);
  EXPECT_NEAR(cd_->GetFracStep(), 0.4f, 1e-3f);
  EXPECT_EQ(cd_->GetDelay(), 576u);
  EXPECT_FLOAT_EQ(cd_->GetCutoff(), 1.0f / 1152.0f);
}

TEST_F(IRRateConvert, PrototypeBranchesPassDcAtUnity) {
  // The windowed sinc is symmetric, and every branch sums to about 1.
  EXPECT_FLOAT_EQ(cd_->GetTap(0, 0), cd_->GetTap(1151, 1151));
  // Symmetry pairs tap k of branch p with tap 1151 - k of branch 1151 - p.
  EXPECT_FLOAT_EQ(cd_->GetTap(3, 10), cd_->GetTap(1148, 1141));
  for (uint32_t p : {0u, 576u, 1151u}) {
    double sum = 0.0;
    // A branch's sum is its gain for a constant input. Unequal sums would make a steady signal
    // ripple as the outputs move through the branches.
    for (uint32_t k = 0; k < RateConvert::kTapsPerPhase; ++k) sum += cd_->GetTap(p, k);
    EXPECT_NEAR(sum, 1.0, 1e-3) << "branch " << p;
  }
}

struct CountCase {
  std::string name;
  uint32_t samples;
  uint32_t outputs;
  uint32_t outputLength;
  int32_t fromZeros;  // outputs the 576 flushing zeros make; -1: not checked
};

class IRRateConvertCount : public IRRateConvert, public ::testing::WithParamInterface<CountCase> {};

TEST_P(IRRateConvertCount, InputThenFlushGivesAboutNTimesTheRatio) {
  const CountCase& c = GetParam();
  std::vector<int32_t> counts;
  // The second block is GetDelay() zeros, which push out the outputs still waiting for later
  // input.
  const auto out = Run(*cd_, {Ramp(c.samples), std::vector<float>(cd_->GetDelay(), 0.0f)}, &counts);
  EXPECT_EQ(out.size(), c.outputs);
  EXPECT_EQ(cd_->GetOutputLength(c.samples), c.outputLength);
  // Callers can size a buffer by GetOutputLength, so the real count must never exceed it in these
  // cases.
  EXPECT_LE(out.size(), cd_->GetOutputLength(c.samples));
  if (c.fromZeros >= 0) {
    EXPECT_EQ(counts[1], c.fromZeros);
  }
}

// 1001 × 48000 / 44100 is about 1089.5: 1089 outputs come while the length says 1090, so the two
// need not be equal.
INSTANTIATE_TEST_SUITE_P(Counts, IRRateConvertCount,
                         ::testing::Values(CountCase{"Samples1000", 1000, 1088, 1088, 627},
                                           CountCase{"Samples1001", 1001, 1089, 1090, 626},
                                           CountCase{"Samples2048", 2048, 2229, 2229, -1}),
                         [](const auto& info) { return info.param.name; });

TEST_F(IRRateConvert, BlockSplitDoesNotChangeTheOutput) {
  const auto x = Ramp(3000);
  const std::vector<float> zeros(576, 0.0f);
  const auto whole = Run(*cd_, {x, zeros});
  cd_->Reset();
  std::vector<std::vector<float>> pieces;
  // 3000 is not a multiple of 7, so the last piece has 4 samples; min keeps its end inside x.
  for (size_t at = 0; at < x.size(); at += 7) {
    pieces.emplace_back(x.begin() + at, x.begin() + std::min(x.size(), at + 7));
  }
  pieces.push_back(zeros);
  const auto split = Run(*cd_, pieces);
  ASSERT_EQ(split.size(), whole.size());
  // Exact equality needs both the history and the fractional position to survive each call
  // unchanged.
  for (size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(split[i], whole[i]) << i;
}

TEST_F(IRRateConvert, ConstantInputSettlesAtOne) {
  const auto out = Run(*cd_, {std::vector<float>(4000, 1.0f)});
  ASSERT_GT(out.size(), 3000u);
  // Past the filter's reach of the start, every output is the constant.
  for (size_t i = 1200; i < out.size(); ++i) ASSERT_NEAR(out[i], 1.0f, 1e-3f) << i;
}

TEST_F(IRRateConvert, BlockLimits) {
  std::vector<float> out(RateConvert::kMaxBlock + 2, 7.0f);
  const std::vector<float> big(40000, 0.5f);
  // 123 and the 7.0 in out are markers: a refused block must leave the count, the output and the
  // converter's need as they were.
  int32_t produced = 123;
  // 40000 × 48000 / 44100 lies above 40960 outputs.
  EXPECT_FALSE(cd_->TakesBlock(40000));
  cd_->Process(big.data(), 40000, out.data(), produced);
  EXPECT_EQ(produced, 123);
  EXPECT_EQ(out[0], 7.0f);
  // After a reset the first output waits for 577 inputs, the delay of 576 plus one.
  EXPECT_EQ(cd_->GetNeed(), 577);

  // 37632 makes exactly 40960 outputs: the largest block at this ratio.
  EXPECT_TRUE(cd_->TakesBlock(37632));
  // 37633 inputs would make about 40961.1 outputs, just over the limit.
  EXPECT_FALSE(cd_->TakesBlock(37633));
  EXPECT_FALSE(cd_->TakesBlock(RateConvert::kMaxBlock + 1));
}

TEST(IRRateConvertRates, InitRefusesRatesOutOfRange) {
  RateConvert c;
  EXPECT_FALSE(c.Init(99.0f, 48000.0f));
  EXPECT_FALSE(c.Init(300001.0f, 48000.0f));
  EXPECT_FALSE(c.Init(48000.0f, 99.0f));
  // NaN compares false with both limits, so a check written as "below or above" would accept it.
  EXPECT_FALSE(c.Init(std::numeric_limits<float>::quiet_NaN(), 48000.0f));
  EXPECT_FALSE(c.Init(std::numeric_limits<float>::denorm_min(), 48000.0f));
  // More than 1152-fold upsampling.
  EXPECT_FALSE(c.Init(100.0f, 115201.0f));
  EXPECT_FALSE(c.IsReady());
  // An unready converter converts nothing.
  float in[4] = {1, 1, 1, 1};
  float out[8] = {};
  int32_t produced = 5;
  c.Process(in, 4, out, produced);
  // An unready converter sets the count to 0, unlike a ready one given too large a block, which
  // leaves it alone.
  EXPECT_EQ(produced, 0);
}

TEST(IRRateConvertRates, SetRatesTakesExactly1152FoldUpsampling) {
  // The rate check of Init, without a design.
  RateConvert c;
  // 100 / 115200 × 1152 is exactly 1, the smallest whole step.
  ASSERT_TRUE(c.SetRates(100.0f, 115200.0f));
  EXPECT_EQ(c.GetIntStep(), 1);
  EXPECT_EQ(c.GetFracStep(), 0.0f);
  EXPECT_FALSE(c.SetRates(100.0f, 115201.0f));
  // A refused pair of rates leaves the earlier step in place.
  EXPECT_EQ(c.GetIntStep(), 1);
}

TEST(IRRateConvertRates, HalvingAdvancesTwoInputsPerOutput) {
  RateConvert c;
  ASSERT_TRUE(c.Init(96000.0f, 48000.0f));
  EXPECT_EQ(c.GetIntStep(), 2304);
  EXPECT_EQ(c.GetFracStep(), 0.0f);
  EXPECT_EQ(c.GetOutputLength(1000), 1000u);
  std::vector<float> out(RateConvert::kMaxBlock + 2);
  int32_t produced = 0;
  // 577 inputs complete the first output and leave the converter at a known point for the loop.
  const std::vector<float> warm(577, 0.25f);
  c.Process(warm.data(), 577, out.data(), produced);
  ASSERT_EQ(produced, 1);
  // From then on every pair of inputs makes exactly one output.
  const float pair[2] = {0.25f, 0.25f};
  for (int i = 0; i < 100; ++i) {
    c.Process(pair, 2, out.data(), produced);
    ASSERT_EQ(produced, 1) << i;
    // One input alone is not enough; the next one completes the pair, so the need is carried
    // across calls.
    c.Process(pair, 1, out.data(), produced);
    ASSERT_EQ(produced, 0) << i;
    c.Process(pair, 1, out.data(), produced);
    ASSERT_EQ(produced, 1) << i;
  }
}

TEST(IRRateConvertRates, DownsamplingPastTheHistorySkipsWhatNoOutputReads) {
  // 300000 -> 100 Hz steps 3000 inputs per output, well past the 1152 the
  // history holds: blocks land behind the unread samples, never before the
  // history's start.
  RateConvert c;
  ASSERT_TRUE(c.Init(300000.0f, 100.0f));
  const std::vector<float> ones(40960, 1.0f);
  std::vector<float> out(RateConvert::kMaxBlock + 2);
  std::vector<float> all;
  for (int i = 0; i < 8; ++i) {
    int32_t produced = 0;
    c.Process(ones.data(), static_cast<uint32_t>(ones.size()), out.data(), produced);
    all.insert(all.end(), out.begin(), out.begin() + produced);
  }
  // 327680 inputs at 3000 per output are about 109 outputs, with some slack for the start and the
  // end.
  EXPECT_NEAR(static_cast<double>(all.size()), 8 * 40960 / 3000.0, 2.0);
  // Output 0 still reaches back to the empty history before the input. The next one lies 3000
  // inputs later, beyond the 1152 held, so from there on the result must be 1.
  for (size_t i = 1; i < all.size(); ++i) ASSERT_NEAR(all[i], 1.0f, 1e-2f) << i;
}

}  // namespace
