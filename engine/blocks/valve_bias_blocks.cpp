// The multi-input valve stages (Pentode, TubeJawn), whose control input
// divides the signal before a square-law curve and multiplies it after, and
// the grid-current bias-shift blocks.
#include <emmintrin.h>

#include <cmath>
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/oversampling.h"
#include "engine/blocks/valve_math.h"

using spb::describe;
using spb::valve::inv;
using spb::valve::pole;
using spb::valve::pole2pi;

namespace {

// Square-law curve with gain A (negated) and curvature X: below the vertex
// P it holds the vertex value Q.
struct SquareLaw {
  float ax;
  float x;
  float p;
  float q;
};

// Needs x set beforehand. The vertex works out to P = -1/(2X) and its value to Q = -A/(4X): with A
// = -1 and X = 0.5, P is -1 and Q is 0.5. Both the gain and the curvature enter, so a change of
// either calls for this again.
void squareLaw(SquareLaw* s, float a) {
  s->ax = a * s->x;
  s->p = -inv(2.0f * a * s->x) * a;
  s->q = s->ax * s->p * s->p + a * s->p;
}

inline float squareOf(const SquareLaw& s, float a, float v) {
  // The slope is zero at the vertex, so holding Q below it joins smoothly, and the parabola's
  // other branch is never reached. With A = -1 and X = 0.5, v = 0.5 gives -0.625 and v = -2 gives
  // 0.5.
  return v >= s.p ? (s.ax * v + a) * v : s.q;
}

struct KneeSide {
  float ratio;
  float k2;
  float c;
  // Limit and threshold are kept as positive magnitudes on both sides; kneesDown negates them for
  // its vector part.
  float limit;
  float thresh;
};

// Places the threshold a fraction of the limit below it: a limit of 2 with a ratio of 0.25 gives
// 1.5. Ratio and limit must both be set before the call.
void kneeRelative(KneeSide* k) {
  k->thresh = k->limit - k->limit * k->ratio;
  const spb::valve::Knee q = spb::valve::knee(k->thresh, k->limit);
  k->k2 = q.k2;
  k->c = q.c;
}

// Takes the threshold as it stands, for callers such as pentodeUp that place it by a rule of their
// own.
void kneeConstants(KneeSide* k) {
  const spb::valve::Knee q = spb::valve::knee(k->thresh, k->limit);
  k->k2 = q.k2;
  k->c = q.c;
}

// Lane by lane choice and guarded reciprocal: the knees below run four
// samples to an SSE register, each lane dividing and then choosing (the
// compiler would keep the division behind a branch); the values are those
// of the one-sample forms that finish each run.
inline __m128 chooseLanes(__m128 mask, __m128 a, __m128 b) {
  return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
}

inline __m128 invLanes(__m128 z) {
  // Lanes with a zero divisor give 0 in place of infinity, as inv does in the one-sample forms.
  return _mm_andnot_ps(_mm_cmpeq_ps(z, _mm_setzero_ps()), _mm_div_ps(_mm_set1_ps(1.0f), z));
}

// Interpolated control offset plus the square law, per running-rate sample;
// shared by both valve stages. The offset moves linearly from the previous
// base-rate sample's value to this one's across its m running samples.
void offsetSquareLaw(const float* x2, int32_t factor, float invFactor, float p0, float p1, const SquareLaw& s,
                     float a, float* cPrevInOut, const float* src, float* dst, int32_t count) {
  // The curve first, four samples to an SSE register; the offsets are added
  // after, in the same order of operations as in one expression.
  const __m128 p = _mm_set1_ps(s.p), q = _mm_set1_ps(s.q), ax = _mm_set1_ps(s.ax), va = _mm_set1_ps(a);
  int32_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m128 v = _mm_loadu_ps(src + k);
    const __m128 curve = _mm_mul_ps(_mm_add_ps(_mm_mul_ps(ax, v), va), v);
    _mm_storeu_ps(dst + k, chooseLanes(_mm_cmpge_ps(v, p), curve, q));
  }
  for (; k < count; ++k) dst[k] = squareOf(s, a, src[k]);
  float cPrev = *cPrevInOut;
  // The control input is at the base rate, one value for each group of factor samples, so count
  // should be a multiple of factor; samples past the last whole group would get no offset. x2 is
  // read from its start on every call, so a call has to begin at the start of the block.
  const int32_t baseCount = count / factor;
  for (int32_t n = 0; n < baseCount; ++n) {
    // A straight blend by the control input: 0 selects p0, 1 selects p1, and values outside that
    // range extrapolate.
    const float c = (1.0f - x2[n]) * p0 + x2[n] * p1;
    float t = 0.0f;
    for (int32_t j = 0; j < factor; ++j) {
      // The step comes before its use, so the last sample of the group lands on c, up to rounding.
      // With factor 2, a previous offset of 0 and a new one of 1, the two samples get 0.5 and 1.
      t += invFactor;
      float& y = dst[n * factor + j];
      y = (1.0f - t) * cPrev + t * c + y;
    }
    // The end of this ramp is the start of the next. Storing it in the caller's state after the
    // loop carries the ramp across blocks without a step.
    cPrev = c;
  }
  *cPrevInOut = cPrev;
}

void kneesUp(float* d, int32_t n, const KneeSide& k) {
  const __m128 t = _mm_set1_ps(k.thresh), l = _mm_set1_ps(k.limit), k2 = _mm_set1_ps(k.k2), c = _mm_set1_ps(k.c);
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128 v = _mm_loadu_ps(d + i);
    const __m128 knee = _mm_sub_ps(l, invLanes(_mm_add_ps(_mm_mul_ps(k2, v), c)));
    // The knee is computed for every lane, but values at or below the threshold come through
    // unchanged.
    _mm_storeu_ps(d + i, chooseLanes(_mm_cmpgt_ps(v, t), knee, v));
  }
  for (; i < n; ++i) d[i] = spb::valve::kneeUp(d[i], k.thresh, k.limit, k.k2, k.c);
}

void kneesDown(float* d, int32_t n, const KneeSide& k) {
  const __m128 t = _mm_set1_ps(-k.thresh), l = _mm_set1_ps(-k.limit), k2 = _mm_set1_ps(k.k2),
               c = _mm_set1_ps(k.c);
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128 v = _mm_loadu_ps(d + i);
    // Mirror image of kneesUp: for negative v the divisor k2 * v - c takes c with the opposite
    // sign, and the subtracted reciprocal pulls the result back above -limit. With k2 = 4, c = 0
    // and a limit of 1, v = -1 gives -0.75.
    const __m128 knee = _mm_sub_ps(l, invLanes(_mm_sub_ps(_mm_mul_ps(k2, v), c)));
    _mm_storeu_ps(d + i, chooseLanes(_mm_cmplt_ps(v, t), knee, v));
  }
  for (; i < n; ++i) d[i] = spb::valve::kneeDown(d[i], k.thresh, k.limit, k.k2, k.c);
}

// w = x1 / (1 - D x2) into the scratch area; a zero divisor gives 0.
float* divideByControl(TorsaCore_Block_Ctx* ctx, float d) {
  const int32_t n = spb::blockLength(ctx);
  const float* x1 = ctx->input;
  const float* x2 = ctx->input + spb::channelStride(ctx);
  // The result lives in the shared scratch1 buffer, so it has to be used up before anything else
  // writes there.
  float* w = ctx->audio->scratch1;
  for (int32_t i = 0; i < n; ++i) w[i] = x1[i] * inv(1.0f - d * x2[i]);
  return w;
}

// Undoes the scaling of divideByControl after the curve. With D = 0.5 and a control of 1, the
// input is doubled going in and the output halved coming out, so the control changes how hard the
// curve is driven more than the level. A zero divisor gives silence on both sides.
void multiplyByControl(TorsaCore_Block_Ctx* ctx, float d) {
  const int32_t n = spb::blockLength(ctx);
  // The control is read after the oversampler has filled the output, so the output buffer must not
  // overlap this input channel.
  const float* x2 = ctx->input + spb::channelStride(ctx);
  float* out = ctx->output;
  for (int32_t i = 0; i < n; ++i) out[i] = out[i] * (1.0f - d * x2[i]);
}

// ---- Pentode ----------------------------------------------------------------

struct PentodeCoef {
  int32_t factor;   // M
  float invFactor;  // 1/M
  float a;          // A = -lin(gain)
  float p0;         // offset at zero control
  KneeSide up;
  KneeSide down;
  int32_t modulation;  // third-input switch
  float v0;
  float v1;
  float stageSlope;  // S
  SquareLaw law;
  float d;   // control division factor
  float p1;  // offset at full control
};

struct PentodeState {
  float cPrev;
  float os[SPB_OVERSAMPLER_STATE_WORDS];
};

static_assert(sizeof(PentodeCoef) <= 112 && sizeof(PentodeState) <= 136);

// The positive knee's threshold sits r+ below the limit, not a fraction of
// it: programs are voiced against that.
void pentodeUp(PentodeCoef* c) {
  // With a ratio of 0.25, a limit of 2 gives a threshold of 1.75, where kneeRelative would give
  // 1.5.
  c->up.thresh = c->up.limit - c->up.ratio;
  kneeConstants(&c->up);
}

// Maps the output range from -down.limit to up.limit onto v0 to v1. Limits of 1 with v0 = 0.2 and
// v1 = 0.6 give S = 0.2, so an output of 0 sits at 0.4. It reads both limits and both end values,
// and a change to any of the four has to call it.
void pentodeSlope(PentodeCoef* c) {
  c->stageSlope = (c->v1 - c->v0) * inv(c->down.limit + c->up.limit);
}

void pentodeInit(TorsaCore_Block_Ctx* ctx) {
  spb_oversampleSetUp();
  PentodeCoef* c = spb::coefOf<PentodeCoef>(ctx);
  c->factor = 1;
  c->invFactor = 1.0f;
  c->up.limit = c->down.limit = 1.0f;
  c->a = -1.0f;
  c->law.x = 0.001f;
  // The curvature and gain are stored just above because squareLaw reads them.
  squareLaw(&c->law, c->a);
  c->up.ratio = spb::lin(-0.0f);
  pentodeUp(c);
  c->down.ratio = 1.0f;
  kneeRelative(&c->down);
  pentodeSlope(c);
}

void pentodeSetParam(TorsaCore_Block_Ctx* ctx) {
  PentodeCoef* c = spb::coefOf<PentodeCoef>(ctx);
  const float v = spb::paramFloat(ctx);
  const int32_t iv = spb::paramInt(ctx);
  switch (ctx->paramIndex) {
    case 1:
      c->a = -spb::lin(v);
      // The gain enters both the leading coefficient and the vertex value, so the whole curve is
      // rebuilt.
      squareLaw(&c->law, c->a);
      break;
    case 2:
      c->up.ratio = spb::lin(-v);
      pentodeUp(c);
      break;
    case 3:
      c->up.limit = spb::lin(v);
      pentodeUp(c);
      // The limit also sets the span that the third input's slope is spread over.
      pentodeSlope(c);
      break;
    case 4:
      c->down.ratio = spb::lin(v);
      kneeRelative(&c->down);
      break;
    case 5:
      c->down.limit = spb::lin(v);
      kneeRelative(&c->down);
      pentodeSlope(c);
      break;
    case 6:
      // Every accepted request runs at 6x, whatever factor it names.
      if (iv > 6) break;
      c->factor = 6;
      // Kept in step with factor: offsetSquareLaw adds this once per running sample and relies on
      // factor of them making 1.
      c->invFactor = 1.0f / 6.0f;
      std::memset(spb::stateOf<PentodeState>(ctx)->os, 0, sizeof(spb::stateOf<PentodeState>(ctx)->os));
      break;
    case 11:
      c->p0 = v;
      break;
    case 12:
      // The floor keeps the divisor 2 * A * X away from zero. At 0.001 the vertex lies at -500, so
      // the curve is close to a straight line at ordinary levels.
      c->law.x = v > 0.001f ? v : 0.001f;
      squareLaw(&c->law, c->a);
      break;
    case 14:
      c->p1 = v;
      break;
    case 15:
      c->d = v;
      break;
    case 16:
      c->modulation = iv;
      break;
    case 17:
      c->v0 = v;
      pentodeSlope(c);
      break;
    case 18:
      c->v1 = v;
      pentodeSlope(c);
      break;
    default:
      break;
  }
}

// Runs at the oversampled rate: offset and square law first, then the two knees, so the limits act
// on the signal with its offset included.
void pentodeKernel(TorsaCore_Block_Ctx* ctx, const float* src, float* dst, int32_t count) {
  const PentodeCoef* c = spb::coefOf<PentodeCoef>(ctx);
  PentodeState* st = spb::stateOf<PentodeState>(ctx);
  const float* x2 = ctx->input + spb::channelStride(ctx);
  offsetSquareLaw(x2, c->factor, c->invFactor, c->p0, c->p1, c->law, c->a, &st->cPrev, src, dst, count);
  kneesUp(dst, count, c->up);
  kneesDown(dst, count, c->down);
}

void pentodeProcess(TorsaCore_Block_Ctx* ctx) {
  const PentodeCoef* c = spb::coefOf<PentodeCoef>(ctx);
  PentodeState* st = spb::stateOf<PentodeState>(ctx);
  float* w = divideByControl(ctx, c->d);
  // The kernel reads the control input straight from ctx->input. Only the divided signal passes
  // through the oversampler.
  spb_oversampleBy(c->factor, w, ctx->output, st->os, ctx->audio->blockLength, pentodeKernel, ctx);
  multiplyByControl(ctx, c->d);
  if (c->modulation == 0) return;
  const int32_t n = spb::blockLength(ctx);
  const float* x3 = ctx->input + 2 * spb::channelStride(ctx);
  float* out = ctx->output;
  for (int32_t i = 0; i < n; ++i) {
    const float y = out[i];
    // The third input is scaled by a factor that follows the output, from v0 at -down.limit to v1
    // at up.limit. With A = -1, x3 = 1, y = 0 and a factor of 0.4, it adds -0.1. This runs at the
    // base rate, on the output after multiplyByControl.
    out[i] = y + c->a * (0.25f * x3[i]) * ((y + c->down.limit) * c->stageSlope + c->v0);
  }
}

// Clears the oversampler and the stored offset but no coefficients, so the next block ramps its
// offset up from 0.
void pentodeReset(TorsaCore_Block_Ctx* ctx) {
  *spb::stateOf<PentodeState>(ctx) = PentodeState{};
}

// ---- TubeJawn ---------------------------------------------------------------

// A soft knee that bends the slope from 1 at start K to a over an input
// width of 0.5 - 1/(2a), value and slope continuous.
struct KneeStage {
  float start;   // K
  float slope;   // a
  float vertex;  // V
  float value;   // C
  float end;     // E
  float endY;    // Y
};

// Puts a parabola between K and E whose slope is 1 at K and a at E. For K = 0.5 and a = 2, V is
// 0.25, E is 0.75, C is 0.375 and Y is 0.875. All derived fields depend on both inputs, so it runs
// after a change to either.
void kneeStage(KneeStage* k) {
  const float h = inv(2.0f * k->slope);
  k->vertex = k->start - h;
  k->end = k->vertex + 0.5f;
  k->value = k->start - inv(4.0f * k->slope);
  const float e = k->end - k->vertex;
  k->endY = e * e * k->slope + k->value;
}

// With K = 0.5 and a = 2, an input of 0.3 passes unchanged, 0.6 gives 0.62 on the parabola, and 1
// gives 1.375 on the straight line beyond it.
inline float kneeStageOf(const KneeStage& k, float v) {
  if (v >= k.end) return (v - k.end) * k.slope + k.endY;
  if (v >= k.start) {
    const float d = v - k.vertex;
    return k.slope * d * d + k.value;
  }
  return v;
}

struct JawnCoef {
  KneeSide up;
  KneeSide down;
  int32_t highPass;
  float highPole;
  int32_t lowPass;
  float lowPole;
  SquareLaw law;
  float d;
  float p1;
  int32_t kneeStageOn;
  KneeStage stageUp;
  KneeStage stageDown;
  int32_t positiveOnly;  // kernel choice
  int32_t factor;
  float invFactor;
  float a;
  float p0;
};

struct JawnState {
  float cPrev;
  float highState;
  float lowState;
  float os[SPB_OVERSAMPLER_STATE_WORDS];
};

static_assert(sizeof(JawnCoef) <= 168 && sizeof(JawnState) <= 144);

void jawnInit(TorsaCore_Block_Ctx* ctx) {
  spb_oversampleSetUp();
  JawnCoef* c = spb::coefOf<JawnCoef>(ctx);
  const float rate = spb::sampleRate(ctx);
  c->up.limit = c->down.limit = 1.0f;
  c->law.x = 0.001f;
  c->a = -1.0f;
  squareLaw(&c->law, c->a);
  c->highPole = pole2pi(125.66371f, rate);
  c->lowPole = pole2pi(62831.855f, rate);
  c->up.ratio = c->down.ratio = 1.0f;
  kneeRelative(&c->up);
  kneeRelative(&c->down);
  c->stageUp.start = c->stageDown.start = 0.5f;
  c->stageUp.slope = c->stageDown.slope = 2.0f;
  kneeStage(&c->stageUp);
  kneeStage(&c->stageDown);
  // Factor and reciprocal are set as a pair. This stage starts at 2x, where the pentode starts at
  // 1x.
  c->factor = 2;
  c->invFactor = 0.5f;
}

void jawnSetParam(TorsaCore_Block_Ctx* ctx) {
  JawnCoef* c = spb::coefOf<JawnCoef>(ctx);
  const float rate = spb::sampleRate(ctx);
  const float v = spb::paramFloat(ctx);
  const int32_t iv = spb::paramInt(ctx);
  switch (ctx->paramIndex) {
    case 1:
      c->a = -spb::lin(v);
      squareLaw(&c->law, c->a);
      break;
    case 2:
      c->up.ratio = spb::lin(v);
      kneeRelative(&c->up);
      break;
    case 3:
      c->up.limit = spb::lin(v);
      kneeRelative(&c->up);
      break;
    case 4:
      c->down.ratio = spb::lin(v);
      kneeRelative(&c->down);
      break;
    case 5:
      c->down.limit = spb::lin(v);
      kneeRelative(&c->down);
      break;
    case 6:
      // Every accepted request runs at 6x, whatever factor it names.
      if (iv > 6) break;
      c->factor = 6;
      c->invFactor = 1.0f / 6.0f;
      // Drops the samples held from the old factor. The stored control offset and the two output
      // filters run at the base rate and keep their state.
      std::memset(spb::stateOf<JawnState>(ctx)->os, 0, sizeof(spb::stateOf<JawnState>(ctx)->os));
      break;
    case 7:
      c->highPole = pole(v, rate);
      break;
    case 8:
      c->lowPole = pole(v, rate);
      break;
    case 9:
      c->highPass = iv;
      break;
    case 10:
      c->lowPass = iv;
      break;
    case 11:
      c->p0 = v;
      break;
    case 12:
      c->law.x = v > 0.001f ? v : 0.001f;
      squareLaw(&c->law, c->a);
      break;
    case 14:
      c->p1 = v;
      break;
    case 15:
      c->d = v;
      break;
    case 16:
      // Stored as 0 or 1, so any nonzero request picks the positive-only kernel.
      c->positiveOnly = iv != 0 ? 1 : 0;
      break;
    case 17:
      c->kneeStageOn = iv;
      break;
    case 18:
      c->stageUp.start = spb::lin(v);
      kneeStage(&c->stageUp);
      break;
    case 19:
      c->stageUp.slope = spb::lin(v);
      kneeStage(&c->stageUp);
      break;
    case 20:
      c->stageDown.start = spb::lin(v);
      kneeStage(&c->stageDown);
      break;
    case 21:
      c->stageDown.slope = spb::lin(v);
      kneeStage(&c->stageDown);
      break;
    default:
      break;
  }
}

void jawnLaw(TorsaCore_Block_Ctx* ctx, const float* src, float* dst, int32_t count) {
  const JawnCoef* c = spb::coefOf<JawnCoef>(ctx);
  JawnState* st = spb::stateOf<JawnState>(ctx);
  const float* x2 = ctx->input + spb::channelStride(ctx);
  offsetSquareLaw(x2, c->factor, c->invFactor, c->p0, c->p1, c->law, c->a, &st->cPrev, src, dst, count);
}

void jawnFullKernel(TorsaCore_Block_Ctx* ctx, const float* src, float* dst, int32_t count) {
  const JawnCoef* c = spb::coefOf<JawnCoef>(ctx);
  jawnLaw(ctx, src, dst, count);
  if (c->kneeStageOn != 0) {
    for (int32_t i = 0; i < count; ++i) dst[i] = kneeStageOf(c->stageUp, dst[i]);
    // Negating before and after turns the upward stage into its mirror image for the negative
    // side, so both sides share kneeStageOf and stageDown keeps a positive start.
    for (int32_t i = 0; i < count; ++i) dst[i] = -kneeStageOf(c->stageDown, -dst[i]);
  }
  // The limiting knees come after the optional stages, which can raise the level, so the limits
  // have the last word.
  kneesUp(dst, count, c->up);
  kneesDown(dst, count, c->down);
}

// Leaves out the knee stages and the lower knee, so large negative values come out as the square
// law makes them.
void jawnPositiveKernel(TorsaCore_Block_Ctx* ctx, const float* src, float* dst, int32_t count) {
  jawnLaw(ctx, src, dst, count);
  kneesUp(dst, count, spb::coefOf<JawnCoef>(ctx)->up);
}

void jawnProcess(TorsaCore_Block_Ctx* ctx) {
  const JawnCoef* c = spb::coefOf<JawnCoef>(ctx);
  JawnState* st = spb::stateOf<JawnState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  float* w = divideByControl(ctx, c->d);
  spb_oversampleBy(c->factor, w, ctx->output, st->os, ctx->audio->blockLength,
                   c->positiveOnly != 0 ? jawnPositiveKernel : jawnFullKernel, ctx);
  multiplyByControl(ctx, c->d);
  // Both filters follow the multiplication and run at the base rate, which is the rate
  // jawnSetParam uses for their poles.
  if (c->highPass != 0) spb::valve::dcBlock(ctx->output, n, c->highPole, &st->highState);
  if (c->lowPass != 0) spb::valve::lowPass(ctx->output, n, c->lowPole, &st->lowState);
}

void jawnReset(TorsaCore_Block_Ctx* ctx) {
  *spb::stateOf<JawnState>(ctx) = JawnState{};
}

// ---- Grid-bias excursion ---------------------------------------------------

struct GridAbsCoef {
  float t1;
  float k1;
  float attack;   // c_a
  float release;  // c_r
};

struct GridRelCoef {
  float t1;
  float k1;
  float t2;
  float k2;
  float attack;
  float release;
};

struct GridState {
  float excursion;
};

static_assert(sizeof(GridAbsCoef) <= 16 && sizeof(GridRelCoef) <= 24 && sizeof(GridState) <= 8);

// The time in seconds as a one-pole coefficient exp(-1/(tau rate)); a time
// of 0 gives 1, which holds the excursion where it is, and so does a
// negative time.
float gridTime(const TorsaCore_Block_Ctx* ctx, float tau) {
  // Dividing by 2 pi turns the time into the corner frequency that pole expects. A time of 0.01 s
  // at 48000 Hz gives exp(-1/480), about 0.998.
  return pole(inv(spb::kTwoPi * tau), spb::sampleRate(ctx));
}

template <typename Coef>
void gridInit(TorsaCore_Block_Ctx* ctx) {
  Coef* c = spb::coefOf<Coef>(ctx);
  c->attack = c->release = 0.974f;
  spb::stateOf<GridState>(ctx)->excursion = 0.0f;
}

template <typename Coef>
void gridSetParam(TorsaCore_Block_Ctx* ctx) {
  // The variant is told by struct size, which works while the two coefficient types differ in
  // size. Giving GridAbsCoef as many bytes as GridRelCoef would make it compile the relative
  // branches.
  constexpr bool kRelative = sizeof(Coef) == sizeof(GridRelCoef);
  Coef* c = spb::coefOf<Coef>(ctx);
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 1:
      c->k1 = v;
      break;
    case 2:
      c->attack = gridTime(ctx, v);
      break;
    case 3:
      c->release = gridTime(ctx, v);
      break;
    case 4:
      c->t1 = spb::lin(v);
      break;
    case 5:
      // The absolute block has no second slope, so parameters 5 and 6 do nothing there.
      if constexpr (kRelative) c->k2 = v;
      break;
    case 6:
      if constexpr (kRelative) c->t2 = spb::lin(v);
      break;
    default:
      break;
  }
}

template <typename Coef>
void gridProcess(TorsaCore_Block_Ctx* ctx) {
  constexpr bool kRelative = sizeof(Coef) == sizeof(GridRelCoef);
  const Coef* c = spb::coefOf<Coef>(ctx);
  GridState* st = spb::stateOf<GridState>(ctx);
  const int32_t n = spb::blockLength(ctx);
  const float* x1 = ctx->input;
  const float* u = ctx->input + spb::channelStride(ctx);
  float* out = ctx->output;
  float exc = st->excursion;
  for (int32_t i = 0; i < n; ++i) {
    // At or below the first threshold the target is 0 and the excursion decays at the release
    // rate.
    float e = 0.0f, k = c->release;
    if (u[i] > c->t1) {
      e = (u[i] - c->t1) * c->k1;
      k = c->attack;
    }
    // The second slope is measured from the first threshold, not the second.
    if constexpr (kRelative) {
      // Replaces the first slope's target rather than adding to it. With t1 = 0.5, k1 = 0.2, t2 =
      // 0.8 and k2 = 0.4, a control of 0.7 aims at 0.04 and one of 0.9 at 0.16. The attack or
      // release choice still rests on t1.
      if (u[i] > c->t2) e = (u[i] - c->t1) * c->k2;
    }
    // Moves the fraction 1 - k towards the target. From 0 with k = 0.974 and a target of 0.16, the
    // first step is 0.00416, and it is subtracted from this same sample.
    exc = (1.0f - k) * e + k * exc;
    out[i] = x1[i] - exc;
  }
  st->excursion = exc;
}

void gridReset(TorsaCore_Block_Ctx* ctx) {
  spb::stateOf<GridState>(ctx)->excursion = 0.0f;
}

}  // namespace

TorsaCore_Block_Desc* spb_getGridBiasExcursion(void) {
  static TorsaCore_Block_Desc desc;
  // Two inputs, the signal and the control that gridProcess reads one channel stride further on.
  // The sizes 16 and 8 match the bounds asserted for GridAbsCoef and GridState.
  describe(&desc, 2062, "QvSPB_GridBiasExcursion", "GridBiasExcursion", 2, 1, 16, 8, 0, 0, 0);
  desc.init = gridInit<GridAbsCoef>;
  desc.setParam = gridSetParam<GridAbsCoef>;
  desc.process = gridProcess<GridAbsCoef>;
  desc.reset = gridReset;
  return &desc;
}

TorsaCore_Block_Desc* spb_getGridBiasExcursionRel(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2096, "QvSPB_GridBiasExcursionRel", "GridBiasExcursionRel", 2, 1, 24, 8, 0, 0, 0);
  desc.init = gridInit<GridRelCoef>;
  desc.setParam = gridSetParam<GridRelCoef>;
  desc.process = gridProcess<GridRelCoef>;
  desc.reset = gridReset;
  return &desc;
}

TorsaCore_Block_Desc* spb_getPentode(void) {
  static TorsaCore_Block_Desc desc;
  // Three inputs: signal, control and the modulation input. The third is read only when parameter
  // 16 is nonzero.
  describe(&desc, 2049, "QvSPB_Pentode", "Pentode", 3, 1, 112, 136, 0, 0, 0);
  desc.init = pentodeInit;
  desc.setParam = pentodeSetParam;
  desc.process = pentodeProcess;
  desc.reset = pentodeReset;
  return &desc;
}

TorsaCore_Block_Desc* spb_getTubeJawn(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 2048, "QvSPB_TubeJawn", "TubeJawn", 2, 1, 168, 144, 0, 0, 0);
  desc.init = jawnInit;
  desc.setParam = jawnSetParam;
  desc.process = jawnProcess;
  desc.reset = jawnReset;
  return &desc;
}
