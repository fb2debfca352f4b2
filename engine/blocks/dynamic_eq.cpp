// The dynamic equaliser: one peaking or shelving band whose gain follows the
// level of a detector input between two thresholds, gliding at separate
// rise and fall rates, and reported to the engine on a fixed schedule.
//
// The band gain A is kept in the shelf-filter form, 10^(dB/40); the value
// posted is A squared, the linear gain.
#include <cmath>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/second_order.h"

namespace {

using spb::inv;

struct DynEqCoef {
  float alpha;       // sin(w0) / (2Q)
  float cosTerm;     // 2 cos(w0) for the peaking band, cos(w0) for the shelves
  float targetGain;  // shelf form
  float increment;   // per sample
  float upperClamp;
  float lowerClamp;
  float w0;
  float q;
  float targetDb;
  float threshold1;
  float threshold2;
  float gainA;
  float gainB;
  float slope;  // 1 / (|threshold 2 - threshold 1| + 0.001)
  float range;  // gain B - gain A
  float riseCoef;
  float fallCoef;
  int32_t type;    // 0 peaking, 1 low shelf, 2 high shelf
  int32_t period;  // blocks between posts, less one
  TorsaCore_Graph_Port* node;
};

struct DynEqState {
  float gain;  // current A, shelf form
  float s1, s2;
  float power;
  int32_t counter;
};

static_assert(sizeof(DynEqCoef) <= 88 && sizeof(DynEqState) <= 24);

constexpr int32_t kShortestPeriod = 15, kLongestPeriod = 1500;

// Blocks between posts for an interval in ms; intervals shorter than 16
// blocks post every 16.
int32_t postPeriod(float ms, const TorsaCore_Block_Ctx* ctx) {
  const float blocksPerSecond = spb::sampleRate(ctx) / static_cast<float>(spb::blockLength(ctx));
  const int32_t p = spb::saturatingInt(blocksPerSecond * ms * 0.001f);
  if (p < 16) return kShortestPeriod;
  return p > kLongestPeriod ? kLongestPeriod : p;
}

float timeCoef(float ms, float fs) { return inv(fs / 1000.0f * ms); }

void designBand(DynEqCoef* c) {
  c->alpha = std::sin(c->w0) * (1.0f / (2.0f * c->q));
  c->cosTerm = c->type == 0 ? 2.0f * std::cos(c->w0) : std::cos(c->w0);
}

void setTargetDb(DynEqCoef* c, float current, float db) {
  const float half = db * 0.5f;
  const float at = half <= -119.0f ? 0.0f : std::pow(10.0f, half * 0.05f);
  const float diff = at - current;
  const bool upward = c->gainB >= c->gainA;
  float coef;
  if (diff >= 0.0f) {
    c->upperClamp = at;
    coef = upward ? c->riseCoef : c->fallCoef;
  } else {
    c->lowerClamp = at;
    coef = upward ? c->fallCoef : c->riseCoef;
  }
  c->targetDb = db;
  c->targetGain = at;
  c->increment = diff * coef;
}

// The band gain in dB for a detector level: gain A below both thresholds,
// gain B above both (swapped when threshold 1 lies above threshold 2).
float targetForLevel(const DynEqCoef* c, float level) {
  const float low = c->threshold1 < c->threshold2 ? c->threshold1 : c->threshold2;
  float x = level - low;
  if (!(x > 0.0f)) x = 0.0f;
  x *= c->slope;
  if (x > 1.0f) x = 1.0f;
  return c->threshold1 > c->threshold2 ? c->gainB - x * c->range : c->gainA + x * c->range;
}

void dynEqInit(TorsaCore_Block_Ctx* ctx) {
  DynEqCoef* c = spb::coefOf<DynEqCoef>(ctx);
  DynEqState* s = spb::stateOf<DynEqState>(ctx);
  const float fs = spb::sampleRate(ctx);
  *c = DynEqCoef{};
  *s = DynEqState{};
  c->node = ctx->self;
  s->gain = 0.03162f;
  c->upperClamp = 31.62f;
  c->lowerClamp = 0.03162f;
  c->riseCoef = timeCoef(20.0f, fs);
  c->fallCoef = timeCoef(5.0f, fs);
  setTargetDb(c, s->gain, 0.0f);
  c->w0 = spb::kTwoPi * 1000.0f / fs;
  c->q = 1.000001f;
  c->threshold1 = -90.0f;
  c->threshold2 = -2.0f;
  c->slope = 1.0f / (88.0f + 0.001f);
  c->gainA = 0.0f;
  c->gainB = 6.0f;
  c->range = 6.0f;
  c->type = 0;
  designBand(c);
  c->period = postPeriod(50.0f, ctx);
}

void dynEqSetParam(TorsaCore_Block_Ctx* ctx) {
  DynEqCoef* c = spb::coefOf<DynEqCoef>(ctx);
  const float current = spb::stateOf<DynEqState>(ctx)->gain;
  const float fs = spb::sampleRate(ctx);
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 1: c->w0 = spb::kTwoPi * v / fs; break;
    case 2: c->q = v + 0.000001f; break;
    case 3: c->type = spb::paramInt(ctx); break;
    case 4: c->threshold1 = v; break;
    case 5: c->threshold2 = v; break;
    case 6: c->gainA = v; break;
    case 7: c->gainB = v; break;
    case 8: c->riseCoef = timeCoef(v, fs); break;
    case 9: c->fallCoef = timeCoef(v, fs); break;
    case 10: setTargetDb(c, current, targetForLevel(c, v)); return;
    case 11: setTargetDb(c, current, v); return;
    case 12:
      spb::stateOf<DynEqState>(ctx)->counter = 0;
      c->period = postPeriod(v, ctx);
      return;
    default: return;
  }
  c->slope = 1.0f / (std::fabs(c->threshold2 - c->threshold1) + 0.001f);
  c->range = c->gainB - c->gainA;
  designBand(c);
}

// The detector's level in whole dB. Silence has no level: it gives the
// lowest integer, far below any threshold, instead of converting -infinity.
int32_t detectorLevel(float power) {
  if (!(power > 0.0f)) return INT32_MIN;
  return spb::saturatingInt(3.0102997f * std::log2(power));
}

struct Biquad {
  float b0, b1, b2, a1, a2;  // already divided by a0
};

inline Biquad bandAt(int32_t type, float a, float alpha, float k) {
  float b0, b1, b2, a0, a1, a2;
  if (type == 0) {
    const float ia = inv(a);
    a0 = 1.0f + alpha * ia;
    b0 = 1.0f + alpha * a;
    b1 = -k;
    b2 = 1.0f - alpha * a;
    a1 = -k;
    a2 = 1.0f - alpha * ia;
  } else {
    const float sh = 2.0f * std::sqrt(a) * alpha;
    const float p = a + 1.0f, m = a - 1.0f;
    if (type == 1) {
      a0 = p + m * k + sh;
      b0 = a * (p - m * k + sh);
      b1 = 2.0f * a * (m - p * k);
      b2 = a * (p - m * k - sh);
      a1 = -2.0f * (m + p * k);
      a2 = p + m * k - sh;
    } else {
      a0 = p - m * k + sh;
      b0 = a * (p + m * k + sh);
      b1 = -2.0f * a * (m + p * k);
      b2 = a * (p + m * k - sh);
      a1 = 2.0f * (m - p * k);
      a2 = p - m * k - sh;
    }
  }
  const float n = inv(a0);
  return Biquad{b0 * n, b1 * n, b2 * n, a1 * n, a2 * n};
}

void dynEqProcess(TorsaCore_Block_Ctx* ctx) {
  DynEqCoef* c = spb::coefOf<DynEqCoef>(ctx);
  DynEqState* s = spb::stateOf<DynEqState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* in = ctx->input;
  const float* detector = ctx->input + spb::channelStride(ctx);
  float* out = ctx->output;

  float sum = 0.0f;
  for (int32_t i = 0; i < n; ++i) sum += detector[i] * detector[i];
  s->power = s->power * 0.9f + sum / static_cast<float>(n) * 0.100000024f;
  setTargetDb(c, s->gain, targetForLevel(c, static_cast<float>(detectorLevel(s->power))));

  if (++s->counter > c->period) {
    const float linear = s->gain * s->gain;
    graph_postBlockValue(ctx, &linear);
    s->counter = 0;
  }

  if (c->type < 0 || c->type > 2) {
    // No such band: the signal passes untouched (the buffer may hold
    // another block's samples otherwise).
    for (int32_t i = 0; i < n; ++i) out[i] = in[i];
    return;
  }
  float a = s->gain, s1 = s->s1, s2 = s->s2;
  const float inc = c->increment, lo = c->lowerClamp, hi = c->upperClamp;
  for (int32_t i = 0; i < n; ++i) {
    const Biquad f = bandAt(c->type, a, c->alpha, c->cosTerm);
    const float x = in[i];
    const float y = f.b0 * x + s1;
    s1 = f.b1 * x - f.a1 * y + s2;
    s2 = f.b2 * x - f.a2 * y;
    out[i] = y;
    a += inc;
    if (a < lo) a = lo;
    if (a > hi) a = hi;
  }
  s->gain = a;
  s->s1 = s1;
  s->s2 = s2;
}

}  // namespace

TorsaCore_Block_Desc* spb_getDynamicEQFilter(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 9203, "QvSPB_DynamicEQFilter", "Dynamic EQ Filter", 2, 1, 88, 24, 0, 0, 0);
  desc.init = dynEqInit;
  desc.setParam = dynEqSetParam;
  desc.process = dynEqProcess;
  return &desc;
}
