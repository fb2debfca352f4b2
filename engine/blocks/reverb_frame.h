// The frame the three large reverb and pitch-shifter blocks share: their
// cores are built from sub-modules that each take construction arguments
// and a list of memory regions, and the block callbacks sit on a small
// table of core operations.
#pragma once

#include <cstdint>

#include "engine/runtime/graph/block.h"

// Construction arguments. A builder sets what it needs in a pending record;
// taking them for a construction hands them over and restores the defaults
// for the next one.
struct SpbCoreArgs {
  int32_t samplesPerBlock;  // 16
  float blockDuration;      // seconds, 16 / 48000
  int32_t lineCount;        // delay lines of a network core, 16
};

void spb_coreArgsDefaults(SpbCoreArgs* args);
SpbCoreArgs spb_coreArgsTake(SpbCoreArgs* pending);

// A memory region in 32-bit words.
struct SpbMemRegion {
  void* start;
  uint32_t words;
};

enum { SPB_MEM_REGIONS = 6 };

// The ordered regions a constructor takes its object and buffers from.
struct SpbMemDesc {
  int32_t count;
  SpbMemRegion region[SPB_MEM_REGIONS];
};

void spb_memClear(SpbMemDesc* desc);
// Appends a region; -1 when the list is full.
int32_t spb_memAdd(SpbMemDesc* desc, void* start, uint32_t words);
// The first `words` words of the region, zeroed, with the region advanced
// past them; null (and the region unchanged) when it is smaller.
void* spb_memTake(SpbMemRegion* region, uint32_t words);
// What a builder hands a nested sub-module: the region less its first
// `words` words (empty when it has no more).
SpbMemRegion spb_memAfter(SpbMemRegion region, uint32_t words);

// The regions a group block's init constructs its core from. The delay
// network of 12 lines (40016) gets its whole coefficient area, both scratch
// areas and the large buffer. The other two (40038, 40014) get their
// coefficient area as the core object (objectBytes) and the rest of it,
// scratch area 1 without its first block of samples (the process callback's
// input copy), scratch area 2, and the large buffer (40038) or the state area
// (40014). The area sizes are the descriptor's. -> the region count, or -1
// for another type or an object larger than the coefficient area.
int32_t spb_groupRegions(const TorsaCore_Block_Ctx* ctx, const TorsaCore_Block_Desc* desc, uint32_t objectBytes,
                         SpbMemDesc* out);

// The operations of a core, for the group's set-parameter, process and reset
// callbacks. The core object lies at the start of the coefficient area.
struct SpbCoreOps {
  int32_t paramCount;
  // -> 0, or 1 for an index the core does not know. applyNow: jump to the
  // value and design at once instead of gliding.
  int32_t (*setParam)(void* core, int32_t index, const void* value, int32_t applyNow);
  void (*process)(void* core, const float* input, float* output);
  void (*clear)(void* core);  // null when the core has none
  // The core may write its output before it has read all of its input: the
  // block hands it a copy of its single input channel.
  int32_t copiesInput;
};

// A core's construction default for one parameter: an int or a float word.
struct SpbParamDefault {
  int32_t isInt;
  float value;
};

// Applies the defaults in index order, at once (the core was just built).
void spb_groupApplyDefaults(void* core, const SpbCoreOps* ops, const SpbParamDefault* defaults);

void spb_groupSetParam(TorsaCore_Block_Ctx* ctx, const SpbCoreOps* ops);
void spb_groupProcess(TorsaCore_Block_Ctx* ctx, const SpbCoreOps* ops);
void spb_groupReset(TorsaCore_Block_Ctx* ctx, const SpbCoreOps* ops);
