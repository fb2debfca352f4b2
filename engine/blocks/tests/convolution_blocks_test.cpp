#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/blocks/convolution_kernels.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kTaps = 2048;
constexpr int32_t kSlotBlock = 10012;
constexpr int32_t kCabinetBlock = 10025;
constexpr int32_t kBlocksPerHop = 256 / BLOCKHOST_N;

// The engine's impulse-response store, published into the convolution
// type's shared area the way the engine's value table does it.
class ConvolutionTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    flags.assign(TORSACORE_IR_SLOTS, 0);
    store.assign(static_cast<size_t>(TORSACORE_IR_SLOTS) * kTaps, 0.0f);
    const TorsaCore_Block_Desc* desc = spb_findBlock(&engine.registry, kSlotBlock);
    ASSERT_NE(desc, nullptr);
    shared = reinterpret_cast<TorsaCore_Conv_Shared*>(engine.shared + desc->sharedOffset);
    shared->loadedFlags = flags.data();
    shared->store = store.data();
    shared->slotCount = TORSACORE_IR_SLOTS;
  }

  // Writes taps in forward order the way the engine loads a slot: reversed,
  // ending at the slot's last float, the front zeroed.
  void writeSlot(int32_t slot, const std::vector<float>& taps) {
    float* s = store.data() + static_cast<size_t>(slot) * kTaps;
    std::fill(s, s + kTaps, 0.0f);
    for (size_t i = 0; i < taps.size(); ++i) s[kTaps - 1 - i] = taps[i];
    flags[slot] = 1;
  }

  void clearSlot(int32_t slot) {
    float* s = store.data() + static_cast<size_t>(slot) * kTaps;
    std::fill(s, s + kTaps, 0.0f);
    flags[slot] = 0;
  }

  BlockHost_Block* slotBlock(int32_t slot, int32_t length) {
    BlockHost_Block* block = place(kSlotBlock);
    blockHost_setInt(block, 1, slot);
    blockHost_setInt(block, 2, length);
    return block;
  }

  // The cabinet's parameter: the address of {count; taps reversed}.
  static void sendCabinet(BlockHost_Block* block, const std::vector<float>& taps) {
    std::vector<uint32_t> record(taps.size() + 1);
    const int32_t count = static_cast<int32_t>(taps.size());
    std::memcpy(&record[0], &count, 4);
    for (size_t i = 0; i < taps.size(); ++i) std::memcpy(&record[taps.size() - i], &taps[i], 4);
    block->ctx.paramIndex = 1;
    block->ctx.value = record.data();
    block->desc->setParam(&block->ctx);
    block->ctx.value = nullptr;
  }

  // Runs the block over the input, whole blocks, and returns its output.
  static std::vector<float> run(BlockHost_Block* block, const std::vector<float>& input) {
    std::vector<float> out(input.size());
    for (size_t at = 0; at + BLOCKHOST_N <= input.size(); at += BLOCKHOST_N) {
      std::memcpy(blockHost_in(block, 0), &input[at], BLOCKHOST_N * sizeof(float));
      blockHost_process(block);
      std::memcpy(&out[at], blockHost_out(block, 0), BLOCKHOST_N * sizeof(float));
    }
    return out;
  }

  static std::vector<float> noise(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<float> v(n);
    for (float& s : v) s = u(rng);
    return v;
  }

  static std::vector<double> reference(const std::vector<float>& h, const std::vector<float>& x) {
    std::vector<double> y(x.size(), 0.0);
    for (size_t n = 0; n < x.size(); ++n)
      for (size_t k = 0; k < h.size() && k <= n; ++k) y[n] += static_cast<double>(h[k]) * x[n - k];
    return y;
  }

  std::vector<int32_t> flags;
  std::vector<float> store;
  TorsaCore_Conv_Shared* shared = nullptr;
};

std::vector<float> unitTapAt(int32_t at, float gain = 1.0f) {
  std::vector<float> h(static_cast<size_t>(at) + 1, 0.0f);
  h[static_cast<size_t>(at)] = gain;
  return h;
}

TEST_F(ConvolutionTest, TapZeroPassesTheInputWithNoDelay) {
  writeSlot(3, unitTapAt(0));
  for (int32_t length : {1, 17, kTaps}) {
    BlockHost_Block* block = slotBlock(3, length);
    const std::vector<float> x = noise(40 * BLOCKHOST_N, 11);
    const std::vector<float> y = run(block, x);
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(y[i], x[i]) << "length " << length << " sample " << i;
  }
}

TEST_F(ConvolutionTest, ASingleTapAt300DelaysBy300BothBlocks) {
  const std::vector<float> h = unitTapAt(300);
  writeSlot(7, h);
  BlockHost_Block* slot = slotBlock(7, kTaps);
  BlockHost_Block* cabinet = place(kCabinetBlock);
  sendCabinet(cabinet, h);
  const std::vector<float> x = noise(300 * BLOCKHOST_N, 5);
  const std::vector<float> ys = run(slot, x);
  const std::vector<float> yc = run(cabinet, x);
  for (size_t i = 0; i < x.size(); ++i) {
    const float want = i >= 300 ? x[i - 300] : 0.0f;
    ASSERT_NEAR(ys[i], want, 1e-5f) << i;
    // The cabinet has settled once its 15 fade steps and one more hop are done.
    if (i >= 16 * 256) {
      ASSERT_NEAR(yc[i], want, 1e-5f) << i;
    }
  }
}

TEST_F(ConvolutionTest, ResponseOf1024TapsEqualsItFollowedByZeros) {
  std::vector<float> h = noise(1024, 21);
  writeSlot(1, h);
  std::vector<float> padded = h;
  padded.resize(kTaps, 0.0f);
  writeSlot(2, padded);
  BlockHost_Block* shortBlock = slotBlock(1, 1024);
  BlockHost_Block* longBlock = slotBlock(2, kTaps);
  const std::vector<float> x = noise(200 * BLOCKHOST_N, 8);
  const std::vector<float> a = run(shortBlock, x);
  const std::vector<float> b = run(longBlock, x);
  const std::vector<double> want = reference(h, x);
  for (size_t i = 0; i < x.size(); ++i) {
    ASSERT_EQ(a[i], b[i]) << i;
    ASSERT_NEAR(a[i], want[i], 1e-4) << i;
  }
}

// The direct head's kernels, the baseline's and the machine's best, give
// the same outputs to the bit, for both blocks, through a response swapped
// mid-stream.
TEST_F(ConvolutionTest, TheBaselineAndTheBestDirectHeadAgreeToTheBit) {
  const std::vector<float> first = noise(kTaps, 31), second = noise(kTaps, 32);
  const std::vector<float> x = noise(400 * BLOCKHOST_N, 9);
  std::vector<float> out[2][2];  // [baseline][slot, cabinet]
  for (int32_t baseline = 0; baseline < 2; ++baseline) {
    spb_convolutionSelectBaseline(baseline != 0);
    writeSlot(4, first);
    BlockHost_Block* slot = slotBlock(4, kTaps);
    BlockHost_Block* cabinet = place(kCabinetBlock);
    sendCabinet(cabinet, first);
    const std::vector<float> head(x.begin(), x.begin() + 200 * BLOCKHOST_N);
    const std::vector<float> rest(x.begin() + 200 * BLOCKHOST_N, x.end());
    for (int32_t k = 0; k < 2; ++k) out[baseline][k] = run(k == 0 ? slot : cabinet, head);
    writeSlot(4, second);
    sendCabinet(cabinet, second);
    for (int32_t k = 0; k < 2; ++k) {
      const std::vector<float> more = run(k == 0 ? slot : cabinet, rest);
      out[baseline][k].insert(out[baseline][k].end(), more.begin(), more.end());
    }
  }
  spb_convolutionSelectBaseline(false);
  for (int32_t k = 0; k < 2; ++k) {
    for (size_t i = 0; i < x.size(); ++i)
      ASSERT_EQ(out[1][k][i], out[0][k][i]) << "block " << k << " sample " << i;
  }
}

// The cabinet block at a block length of its own: the host's audio and
// events with another length.
class CabinetAtLength {
 public:
  CabinetAtLength(const BlockHost_Engine& engine, int32_t length)
      : desc_(spb_getConvolutionCabinetIr()), audio_(engine.audio) {
    coef_.assign(desc_->coefBytes / 4 + 1, 0.0f);
    state_.assign(desc_->stateBytes / 4 + 1, 0.0f);
    in_.assign(static_cast<size_t>(length), 0.0f);
    out_.assign(static_cast<size_t>(length), 0.0f);
    audio_.blockLength = length;
    audio_.channelStride = length;
    ctx_.audio = &audio_;
    ctx_.coef = coef_.data();
    ctx_.state = state_.data();
    ctx_.input = in_.data();
    ctx_.output = out_.data();
    desc_->init(&ctx_);
  }
  ~CabinetAtLength() { desc_->release(&ctx_); }

  void load(const std::vector<float>& taps) {
    std::vector<float> record(taps.size() + 1);
    const int32_t count = static_cast<int32_t>(taps.size());
    std::memcpy(record.data(), &count, sizeof count);
    for (size_t i = 0; i < taps.size(); ++i) record[taps.size() - i] = taps[i];
    ctx_.paramIndex = 1;
    ctx_.value = record.data();
    desc_->setParam(&ctx_);
    ctx_.value = nullptr;
  }

  std::vector<float> run(const std::vector<float>& x) {
    std::vector<float> y(x.size());
    const size_t n = in_.size();
    for (size_t at = 0; at + n <= x.size(); at += n) {
      std::memcpy(in_.data(), &x[at], n * sizeof(float));
      desc_->process(&ctx_);
      std::memcpy(&y[at], out_.data(), n * sizeof(float));
    }
    return y;
  }

 private:
  TorsaCore_Block_Desc* desc_;
  TorsaCore_Engine_Audio audio_;
  TorsaCore_Block_Ctx ctx_{};
  std::vector<float> coef_, state_, in_, out_;
};

// Every block length that divides the hop plays the same bits as the
// engine's 16 with the baseline kernels, with either direct head: the
// lengths run the head's kernels of 16 and 8 outputs and the one-output
// loop, and the fade steps at the same sample of each hop.
TEST_F(ConvolutionTest, EveryBlockLengthAndDirectHeadPlaysTheSameBits) {
  const std::vector<float> first = noise(kTaps, 41), second = noise(kTaps, 42);
  const std::vector<float> x = noise(40 * 256, 43);
  const std::vector<float> head(x.begin(), x.begin() + 20 * 256), rest(x.begin() + 20 * 256, x.end());
  const auto play = [&](int32_t length, bool baseline) {
    spb_convolutionSelectBaseline(baseline);
    CabinetAtLength cabinet(engine, length);
    cabinet.load(first);
    std::vector<float> y = cabinet.run(head);
    cabinet.load(second);  // a second fade, over the settled first response
    const std::vector<float> more = cabinet.run(rest);
    y.insert(y.end(), more.begin(), more.end());
    spb_convolutionSelectBaseline(false);
    return y;
  };
  const std::vector<float> want = play(16, true);
  for (int32_t length : {1, 2, 4, 8, 16, 32, 64, 128}) {
    for (bool baseline : {true, false}) {
      const std::vector<float> y = play(length, baseline);
      ASSERT_EQ(std::memcmp(y.data(), want.data(), y.size() * sizeof(float)), 0)
          << "length " << length << ", baseline " << baseline;
    }
  }
}

TEST_F(ConvolutionTest, EveryLoadPostsOneForItsOwnPort) {
  writeSlot(0, unitTapAt(0));
  BlockHost_Block* block = place(kSlotBlock);
  blockHost_setInt(block, 1, 0);  // no length yet: nothing loaded
  EXPECT_EQ(engine.events.count, 0);
  blockHost_setInt(block, 2, 64);
  blockHost_setInt(block, 1, 0);  // a slot with a length set loads again
  BlockHost_Block* cabinet = place(kCabinetBlock);
  sendCabinet(cabinet, unitTapAt(5));
  ASSERT_EQ(engine.events.count, 3);
  for (int32_t e = 0; e < 3; ++e) {
    EXPECT_EQ(engine.events.events[e].target, blockHost_port(e < 2 ? block : cabinet));
    EXPECT_EQ(engine.events.events[e].code, TORSACORE_EVENT_CODE_VALUE);
    EXPECT_EQ(engine.events.events[e].kind, TORSACORE_EVENT_KIND_VALUE);
    EXPECT_EQ(engine.events.events[e].value.i, 1);
  }
}

struct BadParam {
  const char* what;
  uint32_t index;
  int32_t value;
};

class ConvolutionBadParam : public ConvolutionTest, public ::testing::WithParamInterface<BadParam> {};

// A block delaying by 300 from slot 4 keeps doing so and posts nothing.
TEST_P(ConvolutionBadParam, LeavesTheBlockAsItWas) {
  writeSlot(4, unitTapAt(300));
  writeSlot(127, unitTapAt(0));
  BlockHost_Block* block = slotBlock(4, kTaps);
  blockHost_clearEvents(&engine);
  blockHost_setInt(block, GetParam().index, GetParam().value);
  EXPECT_EQ(engine.events.count, 0);
  const std::vector<float> x = noise(64 * BLOCKHOST_N, 2);
  const std::vector<float> y = run(block, x);
  for (size_t i = 300; i < x.size(); ++i) ASSERT_NEAR(y[i], x[i - 300], 1e-5f) << i;
}

INSTANTIATE_TEST_SUITE_P(Convolution, ConvolutionBadParam,
                         ::testing::Values(BadParam{"slot 128", 1, 128}, BadParam{"slot 1000", 1, 1000},
                                           BadParam{"slot minus 2", 1, -2}, BadParam{"slot lowest int", 1, INT32_MIN},
                                           BadParam{"length 2049", 2, 2049}, BadParam{"length minus 1", 2, -1},
                                           BadParam{"unknown index", 3, 127}),
                         caseName<BadParam>);

TEST_F(ConvolutionTest, WithoutASlotOrLengthOrLoadedSlotTheInputPassesThrough) {
  writeSlot(9, unitTapAt(300));
  BlockHost_Block* lengthFirst = place(kSlotBlock);
  blockHost_setInt(lengthFirst, 2, kTaps);  // ignored: no slot yet
  BlockHost_Block* noSlot = slotBlock(9, kTaps);
  blockHost_setInt(noSlot, 1, -1);  // stored; nothing loaded
  BlockHost_Block* zeroLength = slotBlock(9, 0);
  EXPECT_EQ(engine.events.count, 2);  // the two loads of slot 9, of 2048 and of 0 taps
  const std::vector<float> x = noise(40 * BLOCKHOST_N, 3);
  for (BlockHost_Block* b : {lengthFirst, noSlot, zeroLength}) {
    const std::vector<float> y = run(b, x);
    for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(y[i], x[i]) << i;
  }
}

TEST_F(ConvolutionTest, AClearedSlotPassesThroughAndPlaysAgainOnceLoaded) {
  writeSlot(5, unitTapAt(1, 2.0f));  // y[n] = 2 x[n - 1]
  BlockHost_Block* block = slotBlock(5, kTaps);
  std::vector<float> x = noise(BLOCKHOST_N, 4);
  std::vector<float> y = run(block, x);
  for (int32_t i = 1; i < BLOCKHOST_N; ++i) EXPECT_EQ(y[i], 2.0f * x[i - 1]);
  clearSlot(5);
  y = run(block, x);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(y[i], x[i]);
  flags[5] = 1;  // loaded again (with zeros); the block plays its own copy
  y = run(block, x);
  for (int32_t i = 1; i < BLOCKHOST_N; ++i) EXPECT_EQ(y[i], 2.0f * x[i - 1]);
}

TEST_F(ConvolutionTest, AnUnboundStoreLoadsNothingAndPassesThrough) {
  shared->loadedFlags = nullptr;
  shared->store = nullptr;
  BlockHost_Block* block = slotBlock(0, kTaps);
  EXPECT_EQ(engine.events.count, 0);
  const std::vector<float> x = noise(BLOCKHOST_N, 6);
  const std::vector<float> y = run(block, x);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(y[i], x[i]);
}

// With input 1 from sample 0 on, the output is tap 0 in use now plus, from
// sample 400 on, tap 400 as of the hop's start. Response: tap 0 = a, tap 400 = c.
struct FadeModel {
  double direct = 0.0;   // tap 0 in use
  double tail = 0.0;     // tap 400 in use
  double hopTail = 0.0;  // tap 400 as the current hop's transform saw it
  double fade = 0.0;
  int32_t counter = 0;
  double targetDirect = 0.0, targetTail = 0.0;

  void load(double a, double c) {
    targetDirect = a;
    targetTail = c;
    fade = 1.0;
  }
  void step() {  // one block
    if (counter == kBlocksPerHop / 2 && fade > 0.0) {
      double keep = 0.8;
      if (fade < 0.05) {
        fade = 0.0;
        keep = 0.0;
      }
      direct = (1 - keep) * targetDirect + keep * direct;
      tail = (1 - keep) * targetTail + keep * tail;
      fade *= keep;
    }
    if (counter == kBlocksPerHop) counter = 0;
    if (counter == 0) hopTail = tail;
    ++counter;
  }
};

std::vector<float> tapsAt0And400(float a, float c) {
  std::vector<float> h(401, 0.0f);
  h[0] = a;
  h[400] = c;
  return h;
}

TEST_F(ConvolutionTest, CabinetFadesInFromSilenceOver15HopsAndRestartsMidFade) {
  BlockHost_Block* cabinet = place(kCabinetBlock);
  FadeModel model;
  const std::vector<float> ones(BLOCKHOST_N, 1.0f);
  sendCabinet(cabinet, tapsAt0And400(1.0f, 2.0f));
  model.load(1.0, 2.0);
  // The first half hop is silent, then one step per hop.
  for (int32_t t = 0; t < 40 * kBlocksPerHop; ++t) {
    if (t == 7 * kBlocksPerHop + 3) {  // a second response in the middle of the fade
      sendCabinet(cabinet, tapsAt0And400(-0.5f, 0.25f));
      model.load(-0.5, 0.25);
    }
    model.step();
    const std::vector<float> y = run(cabinet, ones);
    if (t < kBlocksPerHop / 2) {
      ASSERT_EQ(y[0], 0.0f) << t;
    }
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      const double want = model.direct + (t * BLOCKHOST_N + i >= 400 ? model.hopTail : 0.0);
      ASSERT_NEAR(y[i], want, 2e-5) << "block " << t << " sample " << i;
    }
  }
  // Settled on the second response exactly.
  EXPECT_EQ(model.fade, 0.0);
  const std::vector<float> y = run(cabinet, ones);
  EXPECT_NEAR(y[0], -0.25f, 1e-6f);
}

TEST_F(ConvolutionTest, CabinetStepsAreEightyPercentUntilTheFadeDropsBelowFivePercent) {
  // Tap 0 only: the output is the tap in use, block by block.
  BlockHost_Block* cabinet = place(kCabinetBlock);
  sendCabinet(cabinet, unitTapAt(0));
  const std::vector<float> ones(BLOCKHOST_N, 1.0f);
  float gains[20] = {};
  for (int32_t hop = 0; hop < 20; ++hop) {
    for (int32_t t = 0; t < kBlocksPerHop; ++t) {
      const std::vector<float> y = run(cabinet, ones);
      if (t == kBlocksPerHop / 2) gains[hop] = y[0];
    }
  }
  for (int32_t k = 1; k <= 14; ++k) EXPECT_NEAR(gains[k - 1], 1.0 - std::pow(0.8, k), 1e-5) << k;
  EXPECT_EQ(gains[14], 1.0f);  // the 15th step copies the response exactly
  EXPECT_EQ(gains[19], 1.0f);
}

TEST_F(ConvolutionTest, CabinetIgnoresARecordOfMoreThan2048Taps) {
  BlockHost_Block* cabinet = place(kCabinetBlock);
  sendCabinet(cabinet, unitTapAt(300));
  const std::vector<float> x = noise(300 * BLOCKHOST_N, 12);
  run(cabinet, x);  // settled
  blockHost_clearEvents(&engine);
  sendCabinet(cabinet, unitTapAt(2048));  // 2049 taps
  std::vector<uint32_t> negative(4, 0);
  const int32_t minusOne = -1;
  std::memcpy(&negative[0], &minusOne, 4);
  cabinet->ctx.paramIndex = 1;
  cabinet->ctx.value = negative.data();
  cabinet->desc->setParam(&cabinet->ctx);
  cabinet->ctx.value = nullptr;
  EXPECT_EQ(engine.events.count, 0);
  const std::vector<float> y = run(cabinet, x);
  for (size_t i = 300; i < x.size(); ++i) ASSERT_NEAR(y[i], x[i - 300], 1e-5f) << i;
}

TEST_F(ConvolutionTest, ResetClearsTheHistoryButTheHopsTailPlaysOut) {
  writeSlot(6, unitTapAt(300));
  BlockHost_Block* block = slotBlock(6, kTaps);
  const std::vector<float> x = noise(40 * BLOCKHOST_N, 9);
  run(block, x);                                               // 40 blocks: counter 8 of a hop
  blockHost_reset(block);
  const std::vector<float> silence(24 * BLOCKHOST_N, 0.0f);
  const std::vector<float> y = run(block, silence);
  // Blocks 40..47 still play the tail: x delayed by 300 samples.
  for (size_t i = 0; i < 8 * BLOCKHOST_N; ++i) ASSERT_NEAR(y[i], x[40 * BLOCKHOST_N + i - 300], 1e-5f) << i;
  for (size_t i = 8 * BLOCKHOST_N; i < y.size(); ++i) ASSERT_EQ(y[i], 0.0f) << i;
}

struct ResetCase {
  int32_t tap;          // the response's one tap
  int32_t blocksInHop;  // blocks of the hop played when the reset comes
};

class ConvolutionReset : public ConvolutionTest, public ::testing::WithParamInterface<ResetCase> {};

// Whenever in a hop the reset comes, taps from 256 on play out what the hop
// began with, the taps before them go silent at once, and from the next hop
// on nothing of the old history is heard: neither the next hop's far tail,
// made or half made, nor a tail the hops before left behind.
TEST_P(ConvolutionReset, PlaysOutTheHopsTailThenNothing) {
  const ResetCase c = GetParam();
  writeSlot(6, unitTapAt(c.tap));
  BlockHost_Block* block = slotBlock(6, kTaps);
  const size_t played = static_cast<size_t>((9 * kBlocksPerHop + c.blocksInHop) * BLOCKHOST_N);
  const std::vector<float> x = noise(played, 12);
  run(block, x);
  blockHost_reset(block);
  const std::vector<float> y = run(block, std::vector<float>(3 * 256, 0.0f));
  const size_t hopLeft = static_cast<size_t>((kBlocksPerHop - c.blocksInHop) * BLOCKHOST_N);
  for (size_t i = 0; i < y.size(); ++i) {
    // Before the input began the history held silence.
    const bool heard = i < hopLeft && c.tap >= 256 && played + i >= static_cast<size_t>(c.tap);
    const float want = heard ? x[played + i - static_cast<size_t>(c.tap)] : 0.0f;
    ASSERT_NEAR(y[i], want, 1e-5f) << "sample " << i << " after the reset";
    if (!heard) {
      ASSERT_EQ(y[i], 0.0f) << "sample " << i << " after the reset";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Convolution, ConvolutionReset,
                         ::testing::Values(ResetCase{100, 3}, ResetCase{300, 3}, ResetCase{700, 3},
                                           ResetCase{1800, 3}, ResetCase{700, 8}, ResetCase{300, 12},
                                           ResetCase{700, 12}, ResetCase{1800, 12}, ResetCase{700, 15},
                                           ResetCase{1800, 15}));

}  // namespace
