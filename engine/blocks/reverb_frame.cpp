/*
 * Carries the plumbing between the block callbacks and the reverb cores: construction arguments,
 * memory regions and calls through the operations table. A block's init lists its regions with
 * spb_groupRegions, and buffers are then cut from a region with spb_memTake. The callbacks take
 * the start of the coefficient area as the core object. Scratch area 1 is shared between the input
 * copy and the core's own buffers, so the region list and the process callback must agree on its
 * layout.
 */
#include "engine/blocks/reverb_frame.h"

#include <cstring>

namespace {

uint32_t wordsOf(uint64_t bytes) { return static_cast<uint32_t>(bytes / 4); }

}  // namespace

void spb_coreArgsDefaults(SpbCoreArgs* args) {
  args->samplesPerBlock = 16;
  args->blockDuration = 16.0f / 48000.0f;
  args->lineCount = 16;
}

// The reset keeps settings made for one construction from reaching the next.
SpbCoreArgs spb_coreArgsTake(SpbCoreArgs* pending) {
  const SpbCoreArgs taken = *pending;
  spb_coreArgsDefaults(pending);
  return taken;
}

void spb_memClear(SpbMemDesc* desc) { *desc = SpbMemDesc{}; }

int32_t spb_memAdd(SpbMemDesc* desc, void* start, uint32_t words) {
  if (desc->count >= SPB_MEM_REGIONS) return -1;
  desc->region[desc->count++] = SpbMemRegion{start, words};
  return 0;
}

// From a region of 100 words, taking 60 leaves 40; asking for 41 then returns null and changes
// nothing, while taking 40 leaves the empty region.
void* spb_memTake(SpbMemRegion* region, uint32_t words) {
  if (region->start == nullptr || region->words < words) return nullptr;
  void* taken = region->start;
  std::memset(taken, 0, static_cast<size_t>(words) * 4);
  *region = spb_memAfter(*region, words);
  return taken;
}

SpbMemRegion spb_memAfter(SpbMemRegion region, uint32_t words) {
  if (region.start == nullptr || region.words <= words) return SpbMemRegion{nullptr, 0};
  return SpbMemRegion{static_cast<uint32_t*>(region.start) + words, region.words - words};
}

int32_t spb_groupRegions(const TorsaCore_Block_Ctx* ctx, const TorsaCore_Block_Desc* desc, uint32_t objectBytes,
                         SpbMemDesc* out) {
  spb_memClear(out);
  const TorsaCore_Engine_Audio* audio = ctx->audio;
  const SpbMemRegion scratch1{audio->scratch1, static_cast<uint32_t>(audio->scratch1Words)};
  const SpbMemRegion scratch2{audio->scratch2, static_cast<uint32_t>(audio->scratch2Words)};
  const uint32_t coefWords = wordsOf(desc->coefBytes);
  switch (desc->typeId) {
    // At most five regions are added in either case, below the limit of six, so the results of
    // spb_memAdd need no check.
    case 40016:
      spb_memAdd(out, ctx->coef, coefWords);
      spb_memAdd(out, scratch1.start, scratch1.words);
      spb_memAdd(out, scratch2.start, scratch2.words);
      spb_memAdd(out, ctx->large, wordsOf(desc->largeBytes));
      return out->count;
    case 40038:
    case 40014: {
      // The object size rounds up to whole words while area sizes round down: 10 bytes count as 3
      // words for an object but 2 for an area.
      const uint32_t objectWords = (objectBytes + 3) / 4;
      if (objectWords > coefWords) return -1;
      const SpbMemRegion coef{ctx->coef, coefWords};
      spb_memAdd(out, coef.start, objectWords);
      const SpbMemRegion rest = spb_memAfter(coef, objectWords);
      // Added even when nothing is left, so that the regions after it keep their positions in the
      // list.
      spb_memAdd(out, rest.start, rest.words);
      // spb_groupProcess writes one block of samples to the start of scratch area 1 at each call
      // that copies; a core buffer placed there would be overwritten.
      const SpbMemRegion afterCopy = spb_memAfter(scratch1, static_cast<uint32_t>(audio->blockLength));
      spb_memAdd(out, afterCopy.start, afterCopy.words);
      spb_memAdd(out, scratch2.start, scratch2.words);
      if (desc->typeId == 40038) {
        spb_memAdd(out, ctx->large, wordsOf(desc->largeBytes));
      } else {
        spb_memAdd(out, ctx->state, wordsOf(desc->stateBytes));
      }
      return out->count;
    }
    default:
      return -1;
  }
}

void spb_groupSetParam(TorsaCore_Block_Ctx* ctx, const SpbCoreOps* ops) {
  // An index beyond the table is ignored, and the core's own return code is dropped.
  if (ctx->paramIndex >= static_cast<uint32_t>(ops->paramCount)) return;
  ops->setParam(ctx->coef, static_cast<int32_t>(ctx->paramIndex), ctx->value, ctx->audio->immediateParams != 0);
}

void spb_groupProcess(TorsaCore_Block_Ctx* ctx, const SpbCoreOps* ops) {
  if (ops->copiesInput == 0) {
    ops->process(ctx->coef, ctx->input, ctx->output);
    return;
  }
  float* copy = ctx->audio->scratch1;
  std::memcpy(copy, ctx->input, static_cast<size_t>(ctx->audio->blockLength) * sizeof(float));
  ops->process(ctx->coef, copy, ctx->output);
}

void spb_groupReset(TorsaCore_Block_Ctx* ctx, const SpbCoreOps* ops) {
  if (ops->clear != nullptr) ops->clear(ctx->coef);
}

void spb_groupApplyDefaults(void* core, const SpbCoreOps* ops, const SpbParamDefault* defaults) {
  for (int32_t i = 0; i < ops->paramCount; ++i) {
    uint32_t word;
    // setParam receives the address of a raw word, so an int parameter needs the bits of an int:
    // 3.0 is passed as 0x00000003, not as the float pattern 0x40400000.
    if (defaults[i].isInt != 0) {
      const int32_t v = static_cast<int32_t>(defaults[i].value);
      std::memcpy(&word, &v, 4);
    } else {
      std::memcpy(&word, &defaults[i].value, 4);
    }
    ops->setParam(core, i, &word, 1);
  }
}
