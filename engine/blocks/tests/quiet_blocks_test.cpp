// What a quiet block promises a resting subgraph, held against its own
// process: when quiet says so, a block of +0.0 input through process writes
// only +0.0 and leaves the state as the rest callback leaves it, events
// included. Each case brings the block to a state (a loud passage, settled
// or still gliding, inverted, at silence) and says what quiet must answer.
#include <cstring>
#include <ostream>
#include <vector>

#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kGainStage = 128, kLinearGain = 549, kWetMix = 519, kPeakMeter = 9104, kMax = 9118,
                  kSum = 9105, kSum3 = 9503, kAbs = 9117, kZero = 9102;

using Param = BlockParam;

struct QuietCase {
  const char* what;
  int32_t type;
  bool immediate;             // parameters apply at once
  std::vector<Param> params;
  int32_t loudBlocks;         // blocks of a loud input before the check
  bool quiet;                 // what quiet must answer then
};

const QuietCase kCases[] = {
    {"gain settled at unity", kGainStage, true, {}, 4, true},
    {"gain settled at minus 6 dB", kGainStage, true, {{1, false, -6.0f, 0}}, 4, true},
    {"gain still gliding", kGainStage, false, {{1, false, -6.0f, 0}}, 4, false},
    {"inverted gain gives minus zero", kGainStage, true, {{2, true, 0.0f, 1}}, 4, false},
    {"gain at silence", kGainStage, true, {{1, false, -200.0f, 0}}, 4, true},
    {"linear gain settled", kLinearGain, true, {{1, false, 0.5f, 0}}, 4, true},
    {"negative linear gain", kLinearGain, true, {{1, false, -0.5f, 0}}, 4, false},
    {"linear gain still gliding", kLinearGain, false, {{1, false, 2.0f, 0}}, 4, false},
    {"wet mix settled", kWetMix, true, {{2, false, -3.0f, 0}}, 4, true},
    {"meter after a loud passage", kPeakMeter, true, {}, 7, true},
    {"meter posting every block", kPeakMeter, true, {{2, false, 0.0f, 0}}, 3, true},
    {"max", kMax, true, {}, 2, true},
    {"sum", kSum, true, {}, 2, true},
    {"sum of three", kSum3, true, {}, 2, true},
    {"abs", kAbs, true, {}, 2, true},
    {"zero", kZero, true, {}, 2, true},
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.what; }

// The block's state bytes; none for a stateless block.
std::vector<uint8_t> stateOf(const BlockHost_Block* block) {
  const auto* state = static_cast<const uint8_t*>(block->ctx.state);
  const size_t bytes = block->desc->stateBytes;
  return bytes == 0 || state == nullptr ? std::vector<uint8_t>{} : std::vector<uint8_t>(state, state + bytes);
}

class QuietBlocks : public HostTest, public ::testing::WithParamInterface<QuietCase> {
 protected:
  // The case's block with its parameters, set at once or gliding as the case says.
  BlockHost_Block* placeWithParams(const QuietCase& c) {
    blockHost_setImmediate(&engine, c.immediate);
    BlockHost_Block* block = place(c.type);
    setParams(block, c.params);
    blockHost_setImmediate(&engine, false);
    return block;
  }
};

TEST_P(QuietBlocks, QuietMeansSilenceChangesOnlyWhatRestChanges) {
  const QuietCase& c = GetParam();
  BlockHost_Block* block = placeWithParams(c);
  const int32_t inputs = block->desc->inputCount, outputs = block->desc->outputCount;
  for (int32_t b = 0; b < c.loudBlocks; ++b) {
    for (int32_t k = 0; k < inputs; ++k) {
      for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(block, k)[i] = (i % 3 == 0 ? -0.7f : 0.4f) * (k + 1);
    }
    blockHost_process(block);
  }
  ASSERT_NE(block->desc->quiet, nullptr);
  EXPECT_EQ(block->desc->quiet(&block->ctx), c.quiet);
  if (!c.quiet) return;

  // The rest callback's state and events, from the state as it stands.
  const std::vector<uint8_t> before = stateOf(block);
  // Enough blocks for a meter's period to come round.
  constexpr int32_t kBlocks = 400;
  blockHost_clearEvents(&engine);
  for (int32_t b = 0; b < kBlocks; ++b) {
    if (block->desc->rest != nullptr) block->desc->rest(&block->ctx);
  }
  const std::vector<uint8_t> rested = stateOf(block);
  const int32_t restEvents = engine.events.count;
  std::vector<TorsaCore_Graph_Event> restPosts(engine.events.events, engine.events.events + restEvents);

  if (!before.empty()) std::memcpy(block->ctx.state, before.data(), before.size());
  blockHost_clearEvents(&engine);
  for (int32_t b = 0; b < kBlocks; ++b) {
    for (int32_t k = 0; k < inputs; ++k) std::memset(blockHost_in(block, k), 0, BLOCKHOST_N * sizeof(float));
    for (int32_t k = 0; k < outputs; ++k) fill(blockHost_out(block, k), 1.0f);
    blockHost_process(block);
    for (int32_t k = 0; k < outputs; ++k) {
      for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
        uint32_t bits;
        std::memcpy(&bits, blockHost_out(block, k) + i, sizeof bits);
        ASSERT_EQ(bits, 0u) << "output " << k << " sample " << i << " of block " << b;
      }
    }
    ASSERT_TRUE(block->desc->quiet(&block->ctx)) << "block " << b;
  }
  EXPECT_EQ(stateOf(block), rested);
  ASSERT_EQ(engine.events.count, restEvents);
  for (int32_t k = 0; k < restEvents; ++k) {
    EXPECT_EQ(std::memcmp(&engine.events.events[k], &restPosts[static_cast<size_t>(k)], sizeof restPosts[0]), 0)
        << "event " << k;
  }
}

// A block that says its quiet yes holds keeps it through runs on loud
// input: a subgraph that played need not ask it again.
TEST_P(QuietBlocks, AQuietYesThatHoldsSurvivesLoudRuns) {
  const QuietCase& c = GetParam();
  if (!c.quiet) return;
  BlockHost_Block* block = placeWithParams(c);
  ASSERT_TRUE(block->desc->quietHolds);
  ASSERT_TRUE(block->desc->quiet(&block->ctx));
  const std::vector<uint8_t> settled = stateOf(block);
  const int32_t inputs = block->desc->inputCount;
  for (int32_t b = 0; b < 50; ++b) {
    for (int32_t k = 0; k < inputs; ++k) {
      for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(block, k)[i] = (b + i) % 5 == 0 ? -3.0f : 0.25f * (k + 1);
    }
    blockHost_process(block);
    ASSERT_TRUE(block->desc->quiet(&block->ctx)) << "block " << b;
  }
  // What a gain's quiet reads is its state: a settled gain leaves it as it
  // was. A meter's state moves, but its yes does not depend on it.
  if (block->desc->rest == nullptr) {
    EXPECT_EQ(stateOf(block), settled);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, QuietBlocks, ::testing::ValuesIn(kCases), caseName<QuietCase>);

}  // namespace
