// The sub-module protocol of the large reverb and pitch-shifter blocks:
// construction arguments, memory regions and what each block's init hands
// its core, and the block callbacks over a core's operations (with a
// stand-in core that records what reaches it).
#include <cstdint>
#include <cstring>

#include "engine/blocks/reverb_frame.h"
#include "engine/blocks/tests/host_fixture.h"

namespace {

TEST(ReverbFrame, ArgumentsReturnToTheirDefaultsOnceTaken) {
  SpbCoreArgs pending;
  spb_coreArgsDefaults(&pending);
  EXPECT_EQ(pending.samplesPerBlock, 16);
  EXPECT_FLOAT_EQ(pending.blockDuration, 16.0f / 48000.0f);
  EXPECT_EQ(pending.lineCount, 16);
  pending.lineCount = 12;
  pending.samplesPerBlock = 32;
  const SpbCoreArgs taken = spb_coreArgsTake(&pending);
  EXPECT_EQ(taken.lineCount, 12);
  EXPECT_EQ(taken.samplesPerBlock, 32);
  EXPECT_EQ(pending.lineCount, 16);
  EXPECT_EQ(pending.samplesPerBlock, 16);
}

TEST(ReverbFrame, TakingFromARegionZeroesAndAdvances) {
  uint32_t words[10];
  for (uint32_t& w : words) w = 0xdeadbeef;
  SpbMemRegion region{words, 10};
  EXPECT_EQ(spb_memTake(&region, 11), nullptr);  // too small: nothing taken
  EXPECT_EQ(region.start, words);
  EXPECT_EQ(region.words, 10u);
  EXPECT_EQ(spb_memTake(&region, 4), words);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(words[i], 0u);
  EXPECT_EQ(words[4], 0xdeadbeef);  // only what was taken is cleared
  EXPECT_EQ(region.start, words + 4);
  EXPECT_EQ(region.words, 6u);
  EXPECT_EQ(spb_memTake(&region, 6), words + 4);
  EXPECT_EQ(region.words, 0u);
  EXPECT_EQ(spb_memTake(&region, 1), nullptr);

  const SpbMemRegion nested = spb_memAfter(SpbMemRegion{words, 10}, 3);
  EXPECT_EQ(nested.start, words + 3);
  EXPECT_EQ(nested.words, 7u);
  EXPECT_EQ(spb_memAfter(SpbMemRegion{words, 10}, 10).words, 0u);

  SpbMemDesc desc;
  spb_memClear(&desc);
  for (int i = 0; i < SPB_MEM_REGIONS; ++i) EXPECT_EQ(spb_memAdd(&desc, words, 1), 0);
  EXPECT_EQ(spb_memAdd(&desc, words, 1), -1);
  EXPECT_EQ(desc.count, SPB_MEM_REGIONS);
}

class ReverbFrameHost : public HostTest {};

void expectRegion(const SpbMemRegion& r, const void* start, uint32_t words, int index) {
  EXPECT_EQ(r.start, start) << "region " << index;
  EXPECT_EQ(r.words, words) << "region " << index;
}

TEST_F(ReverbFrameHost, EachGroupBlockHandsItsCoreItsRegions) {
  BlockHost_Block* fdn12 = place(40016);
  BlockHost_Block* fdn16 = place(40038);
  BlockHost_Block* shifter = place(40014);
  float* s1 = engine.audio.scratch1;
  float* s2 = engine.audio.scratch2;
  SpbMemDesc desc;

  ASSERT_EQ(spb_groupRegions(&fdn12->ctx, fdn12->desc, 0, &desc), 4);
  expectRegion(desc.region[0], fdn12->ctx.coef, 192, 0);
  expectRegion(desc.region[1], s1, BLOCKHOST_SCRATCH1_WORDS, 1);
  expectRegion(desc.region[2], s2, BLOCKHOST_SCRATCH2_WORDS, 2);
  expectRegion(desc.region[3], fdn12->ctx.large, 26688, 3);
  EXPECT_GE(desc.region[1].words, 384u);
  EXPECT_GE(desc.region[2].words, 80u);
  EXPECT_GE(desc.region[3].words, 26687u);

  // 2416 bytes: the object, then 299 words of short delay lines.
  ASSERT_EQ(spb_groupRegions(&fdn16->ctx, fdn16->desc, 2416 - 299 * 4, &desc), 5);
  expectRegion(desc.region[0], fdn16->ctx.coef, 305, 0);
  expectRegion(desc.region[1], static_cast<uint32_t*>(fdn16->ctx.coef) + 305, 299, 1);
  expectRegion(desc.region[2], s1 + BLOCKHOST_N, BLOCKHOST_SCRATCH1_WORDS - BLOCKHOST_N, 2);
  expectRegion(desc.region[3], s2, BLOCKHOST_SCRATCH2_WORDS, 3);
  expectRegion(desc.region[4], fdn16->ctx.large, 27506, 4);

  ASSERT_EQ(spb_groupRegions(&shifter->ctx, shifter->desc, 122792, &desc), 5);
  expectRegion(desc.region[0], shifter->ctx.coef, 30698, 0);
  expectRegion(desc.region[1], static_cast<uint32_t*>(shifter->ctx.coef) + 30698, (328 + 1024) / 4, 1);
  expectRegion(desc.region[2], s1 + BLOCKHOST_N, BLOCKHOST_SCRATCH1_WORDS - BLOCKHOST_N, 2);
  expectRegion(desc.region[4], shifter->ctx.state, 6, 4);

  // An object that does not fit, and a type outside the group.
  EXPECT_EQ(spb_groupRegions(&shifter->ctx, shifter->desc, 124148, &desc), -1);
  BlockHost_Block* gain = place(128);
  EXPECT_EQ(spb_groupRegions(&gain->ctx, gain->desc, 0, &desc), -1);
}

// A stand-in core: remembers what reached it and writes its whole output
// before reading its input.
struct FakeCore {
  int32_t calls;
  int32_t lastIndex;
  float lastValue;
  int32_t lastApplyNow;
  const float* seenInput;
  int32_t cleared;
};

int32_t fakeSetParam(void* core, int32_t index, const void* value, int32_t applyNow) {
  FakeCore* c = static_cast<FakeCore*>(core);
  ++c->calls;
  c->lastIndex = index;
  std::memcpy(&c->lastValue, value, 4);
  c->lastApplyNow = applyNow;
  return 0;
}

void fakeProcess(void* core, const float* input, float* output) {
  FakeCore* c = static_cast<FakeCore*>(core);
  c->seenInput = input;
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) output[i] = -1.0f;
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) output[i] = input[i] * 2.0f;
}

void fakeClear(void* core) { ++static_cast<FakeCore*>(core)->cleared; }

TEST_F(ReverbFrameHost, CallbacksPassIndexesTheImmediateFlagAndAnInputCopy) {
  BlockHost_Block* block = place(40038);
  // The stand-in borrows the block's coefficient area, which the real core's
  // init has filled.
  FakeCore* core = static_cast<FakeCore*>(block->ctx.coef);
  std::memset(core, 0, sizeof(FakeCore));
  const SpbCoreOps ops{10, fakeSetParam, fakeProcess, fakeClear, 1};
  const float v = 0.25f;
  block->ctx.value = &v;

  block->ctx.paramIndex = 9;
  spb_groupSetParam(&block->ctx, &ops);
  EXPECT_EQ(core->calls, 1);
  EXPECT_EQ(core->lastIndex, 9);
  EXPECT_EQ(core->lastValue, 0.25f);
  EXPECT_EQ(core->lastApplyNow, 0);
  block->ctx.paramIndex = 10;  // at the count: not the core's
  spb_groupSetParam(&block->ctx, &ops);
  EXPECT_EQ(core->calls, 1);
  blockHost_setImmediate(&engine, true);
  block->ctx.paramIndex = 0;
  spb_groupSetParam(&block->ctx, &ops);
  EXPECT_EQ(core->lastApplyNow, 1);

  // The process hands the core a copy of its input in scratch area 1. With
  // input and output in one buffer, as the engine may arrange them, the
  // core still sees the input it was given.
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(block, 0)[i] = static_cast<float>(i);
  float* output = block->ctx.output;
  block->ctx.output = block->ctx.input;
  spb_groupProcess(&block->ctx, &ops);
  EXPECT_EQ(core->seenInput, engine.audio.scratch1);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_in(block, 0)[i], 2.0f * i) << i;
  block->ctx.output = output;

  const SpbCoreOps direct{6, fakeSetParam, fakeProcess, nullptr, 0};
  spb_groupProcess(&block->ctx, &direct);
  EXPECT_EQ(core->seenInput, block->ctx.input);

  spb_groupReset(&block->ctx, &ops);
  spb_groupReset(&block->ctx, &direct);  // a core without clear
  EXPECT_EQ(core->cleared, 1);
}

}  // namespace
