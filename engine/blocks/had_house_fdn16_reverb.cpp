// The Hadamard/Householder 16x16 feedback-delay reverb block: the block
// callbacks over the 16-line core, whose object opens the coefficient area
// with the two short early-network lines after it.
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/had_house_fdn16_core.h"
#include "engine/blocks/reverb_frame.h"

using spb::describe;

namespace {

void describeFdn16(TorsaCore_Block_Desc* desc) {
  describe(desc, 40038, "QvSPB_RotFDNHadHouse16x16", "RotFDNHadHouse16x16_Halvane", 1, 2, 2416, 0, 110024, 0, 0);
}

const SpbCoreOps kOps{FDN16_PARAMS, fdn16_setParam, fdn16_process, fdn16_clear, 1};

// Decay (s), damping (Hz), rotation (Hz), modulation depth, low crossover
// (Hz), low ratio, tap set, early taps, Householder, early level.
constexpr SpbParamDefault kDefaults[FDN16_PARAMS] = {{0, 2.0f}, {0, 8000.0f}, {0, 1.0f}, {0, 1.0f}, {0, 100.0f},
                                             {0, 1.0f}, {1, 0.0f},    {1, 1.0f}, {1, 1.0f}, {0, 0.8f}};

void fdn16Init(TorsaCore_Block_Ctx* ctx) {
  SpbCoreArgs pending;
  spb_coreArgsDefaults(&pending);
  pending.samplesPerBlock = spb::blockLength(ctx);
  pending.blockDuration = static_cast<float>(pending.samplesPerBlock) / spb::sampleRate(ctx);
  pending.lineCount = FDN16_LINES;
  // The area sizes come from a copy of the descriptor: only the registry
  // build may call the getter.
  TorsaCore_Block_Desc desc;
  describeFdn16(&desc);
  SpbMemDesc memory;
  spb_groupRegions(ctx, &desc, FDN16_OBJECT_BYTES, &memory);
  RotFdn16Core* core = nullptr;
  fdn16_construct(&pending, &memory, &core);
  spb_groupApplyDefaults(ctx->coef, &kOps, kDefaults);
}

void fdn16SetParam(TorsaCore_Block_Ctx* ctx) { spb_groupSetParam(ctx, &kOps); }
void fdn16Process(TorsaCore_Block_Ctx* ctx) { spb_groupProcess(ctx, &kOps); }
void fdn16Reset(TorsaCore_Block_Ctx* ctx) { spb_groupReset(ctx, &kOps); }

}  // namespace

TorsaCore_Block_Desc* spb_getRotFDNHadHouse16x16(void) {
  static TorsaCore_Block_Desc desc;
  describeFdn16(&desc);
  desc.init = fdn16Init;
  desc.reset = fdn16Reset;
  desc.setParam = fdn16SetParam;
  desc.process = fdn16Process;
  return &desc;
}
