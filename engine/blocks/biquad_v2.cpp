// Biquad V2: a second-order section with dry, input and fed-back gains, so
// that one design gives a pass, a boost (dry plus a scaled filter) or its
// exact inverse. Two coefficient banks alternate: a new design goes into the
// bank not in use and becomes active as a whole.
#include <cmath>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

namespace {

struct Bank {
  float a1, a2, b0, b1, b2;
  float dry, feedback, input;
};

struct V2Coef {
  int32_t type;
  float fc;
  float gainDb;
  float q;
  int32_t secondBank;  // 0: bank 1 is active, else bank 2
  Bank bank1;
  Bank bank2;
};

struct V2State {
  float y1, y2, f1, f2;
  float fedBack;
  float dry, feedback, input;  // current gains, moving once per block
};

static_assert(sizeof(V2Coef) <= 88 && sizeof(V2State) == 32);

constexpr int32_t kLastType = 17;

Bank passBank() {
  Bank b{};
  b.b0 = 1.0f;
  b.input = 1.0f;
  return b;
}

// Turns a boost (dry 1, input E) of the section just designed into its exact
// inverse, folded into the section itself.
void cut(Bank* b, float e) {
  const float u = 1.0f + e * b->b0;
  b->a1 = (b->a1 + e * b->b1) / u;
  b->a2 = (b->a2 + e * b->b2) / u;
  b->b0 = -e * b->b0 / u;
  b->b1 = -e * b->b1 / u;
  b->b2 = -e * b->b2 / u;
  b->input = 1.0f;
  b->dry = 1.0f;
}

// Dry signal plus the section scaled by E, or the inverse of that for a cut.
void boostOrCut(Bank* b, float gainDb, float e) {
  b->dry = 1.0f;
  if (gainDb >= 0.0f) {
    b->input = e;
  } else {
    cut(b, e);
  }
}

Bank design(const V2Coef& c, float fs) {
  const float k = std::tan(spb::kPi * c.fc / fs);
  const float k2 = k * k;
  const float g = std::pow(10.0f, c.gainDb * 0.05f);
  const float e = std::pow(10.0f, std::fabs(c.gainDb) * 0.05f) - 1.0f;
  const float p = std::exp(-spb::kTwoPi * c.fc / fs);
  const float m = k / c.q;
  const float d = m + k2 + 1.0f;
  const float lp = k / (k + 1.0f);
  const float pole = (k - 1.0f) / (k + 1.0f);

  Bank b{};
  if (c.type < 0 || c.type > kLastType) return b;
  switch (c.type) {
    case 1: case 2:
      b.b0 = b.b1 = lp;
      b.a1 = pole;
      break;
    case 3: case 4:
      b.b0 = 1.0f / (k + 1.0f);
      b.b1 = -1.0f / (k + 1.0f);
      b.a1 = pole;
      break;
    case 5: case 6:
      b.b0 = b.b2 = k2 / d;
      b.b1 = 2.0f * k2 / d;
      break;
    case 7: case 8: case 9: case 13:
      b.b0 = m / d;
      b.b2 = -m / d;
      break;
    case 10: case 11:
      b.b0 = b.b2 = 1.0f / d;
      b.b1 = -2.0f / d;
      break;
    case 12: case 14: case 15: case 17:
      b.a1 = -p;
      b.b0 = 1.0f - p;
      break;
    case 16:
      b.b0 = b.b1 = b.b2 = k2 / d;
      break;
    default:  // 0
      b.b0 = 1.0f;
      break;
  }
  if ((c.type >= 5 && c.type <= 11) || c.type == 13 || c.type == 16) {
    b.a1 = 2.0f * (k2 - 1.0f) / d;
    b.a2 = (k2 - m + 1.0f) / d;
  }
  switch (c.type) {
    case 2: case 4: case 6: case 9: case 11: case 15: boostOrCut(&b, c.gainDb, e); break;
    case 8:
      b.dry = 1.0f;
      if (c.gainDb >= 0.0f) {
        b.input = e;
      } else {
        b.feedback = -e;  // the cut goes through the output fed back, input 0
      }
      break;
    case 12: case 13:
      b.dry = g;
      b.input = 1.0f;
      break;
    case 17:
      b.dry = 1.0f;
      b.input = -1.0f;  // dry minus the low-pass: a one-pole high-pass
      break;
    default: b.input = 1.0f; break;
  }
  return b;
}

const Bank& activeBank(const V2Coef* c) { return c->secondBank == 0 ? c->bank1 : c->bank2; }

void v2Init(TorsaCore_Block_Ctx* ctx) {
  V2Coef* c = spb::coefOf<V2Coef>(ctx);
  *c = V2Coef{0, 1000.0f, 0.0f, 0.7f, 0, passBank(), passBank()};
  // Current gains start at 0, so a new block fades in.
  *spb::stateOf<V2State>(ctx) = V2State{};
}

void v2Reset(TorsaCore_Block_Ctx* ctx) { *spb::stateOf<V2State>(ctx) = V2State{}; }

void v2SetParam(TorsaCore_Block_Ctx* ctx) {
  V2Coef* c = spb::coefOf<V2Coef>(ctx);
  switch (ctx->paramIndex) {
    case 1: c->type = spb::paramInt(ctx); break;
    case 2: c->fc = spb::paramFloat(ctx); break;
    case 3: c->gainDb = spb::paramFloat(ctx); break;
    case 4: c->q = spb::paramFloat(ctx); break;
    default: break;
  }
  const Bank fresh = design(*c, spb::sampleRate(ctx));
  if (c->secondBank != 0) {
    c->bank1 = fresh;
    c->secondBank = 0;
  } else {
    c->bank2 = fresh;
    c->secondBank = 1;
  }
  // During a muted edit the gains take their new values without a glide.
  if (spb::immediate(ctx)) {
    V2State* s = spb::stateOf<V2State>(ctx);
    s->dry = fresh.dry;
    s->feedback = fresh.feedback;
    s->input = fresh.input;
  }
}

void v2Process(TorsaCore_Block_Ctx* ctx) {
  const Bank& b = activeBank(spb::coefOf<V2Coef>(ctx));
  V2State* s = spb::stateOf<V2State>(ctx);
  constexpr float kKeep = 0.98347f, kPull = 0.016529977f;
  const float d = s->dry = s->dry * kKeep + b.dry * kPull;
  const float g = s->feedback = s->feedback * kKeep + b.feedback * kPull;
  const float gi = s->input = s->input * kKeep + b.input * kPull;
  float y1 = s->y1, y2 = s->y2, f1 = s->f1, f2 = s->f2, e = s->fedBack;
  const int32_t n = spb::blockLength(ctx);
  const float* in = ctx->input;
  float* out = ctx->output;
  for (int32_t i = 0; i < n; ++i) {
    const float x = in[i];
    const float f = gi * x + e;
    const float y = b.b0 * f + b.b1 * f1 + b.b2 * f2 - b.a1 * y1 - b.a2 * y2;
    const float o = d * x + y;
    y2 = y1;
    y1 = y;
    f2 = f1;
    f1 = f;
    e = o * g;
    out[i] = o;
  }
  s->y1 = y1;
  s->y2 = y2;
  s->f1 = f1;
  s->f2 = f2;
  s->fedBack = e;
}

}  // namespace

TorsaCore_Block_Desc* spb_get2ndOrd_IIR_V2(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 284, "QvSPB_2ndOrd_IIR_V2", "Biquad V2", 1, 1, 88, 32, 0, 0, 0);
  desc.init = v2Init;
  desc.reset = v2Reset;
  desc.setParam = v2SetParam;
  desc.process = v2Process;
  return &desc;
}
