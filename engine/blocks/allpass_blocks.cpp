// First-order allpasses with a gliding coefficient, and chains of up to 31
// allpass stages with a high-passed feedback path into one of the stages.
#include <cmath>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/second_order.h"

namespace {

// Filters blocks of samples through first-order allpass sections whose coefficient glides to its
// target. The setParam functions write targets and settings into the coefficient struct; the
// process functions read them and carry the running values in the state struct from block to
// block. Each of the two block types comes in two variants that share init and process and differ
// in setParam, where parameter 1 is either the coefficient itself or a corner frequency. Init must
// run before the first process call.
constexpr float kKeep = 0.9976f, kPull = 0.002399981f;
constexpr int32_t kMaxStages = 32;

struct AllpassCoef {
  float target;
};

struct AllpassState {
  float current;
  // The section's only memory: the part of the last sample that goes into the next output.
  float z;
};

struct StagesCoef {
  // Stages run per sample. The by-coefficient variant can store 0 or less here.
  int32_t count;
  int32_t tap;       // the stage whose input takes the feedback
  float feedback;
  float damping;     // one-pole low-pass coefficient of the feedback path
  float target;
};

struct StagesState {
  // The high-passed output of the previous sample, so the feedback loop is one sample long at
  // least.
  float fedBack;
  float low;
  float current;
  float z[kMaxStages];
};

// The bounds match the sizes given to describe below. StagesState takes 3 + 32 floats, 140 bytes,
// so a larger kMaxStages means changing both.
static_assert(sizeof(AllpassCoef) <= 8 && sizeof(AllpassState) == 8 && sizeof(StagesCoef) <= 24 &&
              sizeof(StagesState) <= 144);

// The first-order allpass coefficient that puts the 90-degree point at f.
float cornerCoef(float f, float fs) {
  // A t of 1 gives 0, and a t of 3 gives 2 / 4 = 0.5; for positive t the result stays between -1
  // and 1.
  const float t = spb::prewarp(f, fs);
  return (t - 1.0f) * spb::inv(t + 1.0f);
}

// With a coefficient of 0 the filter is a plain one-sample delay until a target is set.
void allpassInit(TorsaCore_Block_Ctx* ctx) {
  spb::coefOf<AllpassCoef>(ctx)->target = 0.0f;
  *spb::stateOf<AllpassState>(ctx) = AllpassState{};
}

// Normally only the target changes and the process loop glides to it; in immediate mode the
// running coefficient jumps there as well.
void setAllpassTarget(TorsaCore_Block_Ctx* ctx, float a) {
  spb::coefOf<AllpassCoef>(ctx)->target = a;
  if (spb::immediate(ctx)) spb::stateOf<AllpassState>(ctx)->current = a;
}

void allpassSetParam(TorsaCore_Block_Ctx* ctx) {
  if (ctx->paramIndex == 1) setAllpassTarget(ctx, spb::paramFloat(ctx));
}

void allpassByFcSetParam(TorsaCore_Block_Ctx* ctx) {
  if (ctx->paramIndex == 1) setAllpassTarget(ctx, cornerCoef(spb::paramFloat(ctx), spb::sampleRate(ctx)));
}

void allpassProcess(TorsaCore_Block_Ctx* ctx) {
  const float target = spb::coefOf<AllpassCoef>(ctx)->target * kPull;
  AllpassState* s = spb::stateOf<AllpassState>(ctx);
  float a = s->current, z = s->z;
  const int32_t n = spb::blockLength(ctx);
  const float* in = ctx->input;
  float* out = ctx->output;
  for (int32_t i = 0; i < n; ++i) {
    const float x = in[i];
    // With a = 0.5 and z = 0, an input of 1 gives y = 0.5 and z = 0.75; an input of 0 next gives
    // 0.75. The new z needs this y, so the order matters.
    const float y = a * x + z;
    z = x - a * y;
    // Each sample closes about 0.24% of the distance to the target, half of it in some 288
    // samples. The coefficient moves after its use here, but before it in stagesProcess.
    a = a * kKeep + target;
    out[i] = y;
  }
  s->current = a;
  s->z = z;
}

// With one stage and a tap of 1, no stage index matches the tap, so feedback has no way in until
// the parameters change.
void stagesInit(TorsaCore_Block_Ctx* ctx) {
  *spb::coefOf<StagesCoef>(ctx) = StagesCoef{1, 1, 0.0f, 0.0f, 0.0f};
  *spb::stateOf<StagesState>(ctx) = StagesState{};
}

// Lets through 1 up to but not including 32. NaN fails both comparisons and is refused.
bool inStageRange(float v) { return v >= 1.0f && v < static_cast<float>(kMaxStages); }

// Indexes 2 and 5 are common; 1, 3 and 4 differ between the two types.
bool stagesCommonParam(TorsaCore_Block_Ctx* ctx, StagesCoef* c) {
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 2: {
      const float fs = spb::sampleRate(ctx);
      // 100 Hz at 48 kHz gives about 0.987. A sample rate near zero gives 0 instead of a division
      // by it, and then the low-pass follows its input exactly and the feedback is silent.
      c->damping = std::fabs(fs) <= 0.00001f ? 0.0f : std::exp(-spb::kTwoPi * v / fs);
      return true;
    }
    case 5: c->feedback = v; return true;
    default: return false;
  }
}

// The coefficient glides, except during a muted edit.
void setStagesTarget(TorsaCore_Block_Ctx* ctx, StagesCoef* c, float a) {
  c->target = a;
  if (spb::immediate(ctx)) spb::stateOf<StagesState>(ctx)->current = a;
}

void stagesByCoeffSetParam(TorsaCore_Block_Ctx* ctx) {
  StagesCoef* c = spb::coefOf<StagesCoef>(ctx);
  // Indexes 2 and 5 are finished here; the switch below sees just the remaining ones.
  if (stagesCommonParam(ctx, c)) return;
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 1: setStagesTarget(ctx, c, v); break;
    // A count of 0 or below runs no stage at all.
    case 3: if (v < static_cast<float>(kMaxStages)) c->count = spb::saturatingInt(v); break;
    // Stages are numbered from 1 outside and from 0 inside, so 3 is stored as 2. A tap below 0 or
    // at or above the count matches no stage and cuts the feedback off.
    case 4: c->tap = spb::saturatingInt(v - 1.0f); break;
    default: break;
  }
}

void stagesByFcSetParam(TorsaCore_Block_Ctx* ctx) {
  StagesCoef* c = spb::coefOf<StagesCoef>(ctx);
  if (stagesCommonParam(ctx, c)) return;
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 1: setStagesTarget(ctx, c, cornerCoef(v, spb::sampleRate(ctx))); break;
    // A value out of range leaves the previous count in place.
    case 3: if (inStageRange(v)) c->count = spb::saturatingInt(v); break;
    case 4: if (inStageRange(v)) c->tap = spb::saturatingInt(v - 1.0f); break;
    default: break;
  }
}

void stagesProcess(TorsaCore_Block_Ctx* ctx) {
  const StagesCoef* c = spb::coefOf<StagesCoef>(ctx);
  StagesState* s = spb::stateOf<StagesState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  // Keeps j inside z, which has kMaxStages entries.
  const int32_t count = c->count < kMaxStages ? c->count : kMaxStages;
  const float target = c->target * kPull;
  const float g = c->feedback, p = c->damping, q = 1.0f - c->damping;
  float a = s->current, fb = s->fedBack, low = s->low;
  const float* in = ctx->input;
  float* out = ctx->output;
  // Without stages the chain's output is whatever it last held, scaled by
  // the feedback gain each sample, from 0 at the start of a block.
  float y = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    a = a * kKeep + target;
    float v = in[i];
    for (int32_t j = 0; j < count; ++j) {
      // Added to the input of the tapped stage, so stages before it do not see this feedback
      // directly.
      if (j == c->tap) v += fb;
      y = a * v + s->z[j];
      s->z[j] = v - a * y;
      v = y;
    }
    out[i] = y;
    // The gain is applied after the output is stored, so it affects the feedback path but not the
    // level of out.
    y = y * g;
    low = q * y + p * low;
    // Subtracting the low-pass leaves the high part: with damping 0.9, low 0 and y 1, low becomes
    // 0.1 and 0.9 is fed back.
    fb = y - low;
  }
  s->current = a;
  s->fedBack = fb;
  s->low = low;
}

}  // namespace

using spb::describe;

// The descriptor is static and filled in again on each call, so callers all get the same pointer
// and must not free it.
TorsaCore_Block_Desc* spb_getAllpass(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 589, "QvSPB_Allpass", "Allpass by coeff (First Order)", 1, 1, 8, 8, 0, 0, 0);
  desc.init = allpassInit;
  desc.setParam = allpassSetParam;
  desc.process = allpassProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getAllpassFirstByFc(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 617, "QvSPB_AllpassFirstByFc", "Allpass (First Order)", 1, 1, 8, 8, 0, 0, 0);
  desc.init = allpassInit;
  desc.setParam = allpassByFcSetParam;
  desc.process = allpassProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getAllpassStagesWithFeedback(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10001, "QvSPB_AllpassStagesWithFeedback", "Allpass Stages with Feedback", 1, 1, 24, 144, 0, 0, 0);
  desc.init = stagesInit;
  desc.setParam = stagesByFcSetParam;
  desc.process = stagesProcess;
  return &desc;
}

// Differs from the previous block in setParam: besides taking the coefficient directly, it accepts
// counts and taps that stagesByFcSetParam ignores.
TorsaCore_Block_Desc* spb_getAllpassStagesWithFeedbackByCoeff(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10020, "QvSPB_AllpassStagesWithFeedbackByCoeff", "Allpass Stages with Feedback (coefficient)", 1,
           1, 24, 144, 0, 0, 0);
  desc.init = stagesInit;
  desc.setParam = stagesByCoeffSetParam;
  desc.process = stagesProcess;
  return &desc;
}
