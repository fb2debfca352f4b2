// The rotated 12x12 feedback-delay reverb block: the block callbacks over
// the 12-line core, which lives at the start of the coefficient area.
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/reverb_frame.h"
#include "engine/blocks/rot_fdn12_core.h"

using spb::describe;

namespace {

void describeFdn12(TorsaCore_Block_Desc* desc) {
  describe(desc, 40016, "QvSPB_RotFDN12x12", "RotFDN12x12_Halvane", 14, 2, 768, 0, 106752, 0, 0);
}

const SpbCoreOps kOps{ROTFDN12_PARAMS, rotFdn12_setParam, rotFdn12_process, rotFdn12_clear, 0};

// Delay set, decay (s), damping (Hz), rotation (Hz), low crossover (Hz), low ratio.
constexpr SpbParamDefault kDefaults[ROTFDN12_PARAMS] = {{1, 0.0f}, {0, 2.0f}, {0, 8000.0f}, {0, 1.0f}, {0, 100.0f}, {0, 1.0f}};

void fdn12Init(TorsaCore_Block_Ctx* ctx) {
  SpbCoreArgs pending;
  spb_coreArgsDefaults(&pending);
  pending.samplesPerBlock = spb::blockLength(ctx);
  pending.blockDuration = static_cast<float>(pending.samplesPerBlock) / spb::sampleRate(ctx);
  pending.lineCount = ROTFDN12_LINES;
  // The area sizes come from a copy of the descriptor: only the registry
  // build may call the getter.
  TorsaCore_Block_Desc desc;
  describeFdn12(&desc);
  SpbMemDesc memory;
  spb_groupRegions(ctx, &desc, 0, &memory);
  RotFdn12Core* core = nullptr;
  rotFdn12_construct(&pending, &memory, &core);
  spb_groupApplyDefaults(ctx->coef, &kOps, kDefaults);
}

void fdn12SetParam(TorsaCore_Block_Ctx* ctx) { spb_groupSetParam(ctx, &kOps); }
void fdn12Process(TorsaCore_Block_Ctx* ctx) { spb_groupProcess(ctx, &kOps); }
void fdn12Reset(TorsaCore_Block_Ctx* ctx) { spb_groupReset(ctx, &kOps); }

}  // namespace

TorsaCore_Block_Desc* spb_getRotFDN12x12(void) {
  static TorsaCore_Block_Desc desc;
  describeFdn12(&desc);
  desc.init = fdn12Init;
  desc.reset = fdn12Reset;
  desc.setParam = fdn12SetParam;
  desc.process = fdn12Process;
  return &desc;
}
