// The pieces of the spring and room reverbs: the spring (a chain of
// second-order allpasses at a quarter of the engine rate between two
// elliptic low-passes), allpass diffusers with fixed or gliding delays, an
// eight-tap early-reflection block and a pre-delay with feedback. The
// delayed paths stay mute until the memory holds the longest delay, so
// nothing stale is heard after a reset.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/spring_lowpass.h"

const SpbSpringSection spb_springLowpass[SPB_SPRING_SECTIONS] = {
    {0.00619745255f, -0.422819495f, 0.0112646446f, 1.17973232f, 0.00619745255f},
    {1.0f, -0.621442437f, 0.972513556f, 0.809185386f, 1.0f},
    {1.0f, -0.807729185f, 0.391147733f, 0.466153473f, 1.0f},
    {1.0f, -0.916912496f, 0.128293842f, 0.277499288f, 1.0f},
    {1.0f, -0.97712642f, 0.0321245156f, 0.203101918f, 1.0f},
};

namespace {

// Index into a circular memory of `length` floats. Positions within one
// length of the memory, the usual case, avoid the division.
int32_t wrap(int64_t position, int32_t length) {
  if (position >= 0) {
    if (position < length) return static_cast<int32_t>(position);
    if (position < 2 * static_cast<int64_t>(length)) return static_cast<int32_t>(position - length);
  } else if (position >= -static_cast<int64_t>(length)) {
    return static_cast<int32_t>(position + length);
  }
  const int64_t r = position % length;
  return static_cast<int32_t>(r < 0 ? r + length : r);
}

// ---------------------------------------------------------------- spring

constexpr int32_t kSpringMaxStages = 100;
constexpr int32_t kLowpassSections = SPB_SPRING_SECTIONS;

struct SpringCoef {
  int32_t stages;
  float a;
  float b;
  float q;
  float fc;
  float s1[kSpringMaxStages];
  float s2[kSpringMaxStages];
};

// Memories of the two low-passes: decimation, then interpolation.
struct SpringState {
  float decimate[kLowpassSections][2];
  float interpolate[kLowpassSections][2];
};

static_assert(sizeof(SpringCoef) <= 824 && sizeof(SpringState) <= 96);

void runSection(const SpbSpringSection& c, float* m, float* samples, int32_t count) {
  float s1 = m[0], s2 = m[1];
  for (int32_t i = 0; i < count; ++i) {
    const float x = samples[i];
    const float y = c.b0 * x + s1;
    s1 = c.b1 * x + c.c1 * y + s2;
    s2 = c.b2 * x + c.c2 * y;
    samples[i] = y;
  }
  m[0] = s1;
  m[1] = s2;
}

void runLowpass(float memories[kLowpassSections][2], float* samples, int32_t count) {
  for (int32_t k = 0; k < kLowpassSections; ++k) runSection(spb_springLowpass[k], memories[k], samples, count);
}

// A zero Q would make a and b NaN and poison the stage memories for good;
// the stages keep their last design until Q is usable.
void springDesign(TorsaCore_Block_Ctx* ctx) {
  SpringCoef* c = spb::coefOf<SpringCoef>(ctx);
  if (c->q == 0.0f) return;
  const float k = std::tan(spb::kPi * c->fc / (spb::sampleRate(ctx) * 0.25f));
  const float kq = k / c->q;
  const float f = 1.0f / (kq + 1.0f + k * k);
  c->a = (1.0f - kq + k * k) * f;
  c->b = (2.0f * k * k - 2.0f) * f;
}

// One allpass stage of the chain on one sample.
inline float stage(SpringCoef* c, int32_t i, float a, float b, float x) {
  const float y = a * x + c->s1[i];
  c->s1[i] = (x - y) * b + c->s2[i];
  c->s2[i] = x - a * y;
  return y;
}

// Samples 0, 2, 4, ... of s through the allpass chain, the ones between
// cleared. With the engine's block of four quarter-rate samples, sample j
// meets stage i on diagonal i + j: the cells of a diagonal are independent,
// so the four go down the chain side by side. Each stage still sees its
// samples in order, so the result is that of running them one after another.
void runChain(SpringCoef* c, float* s, int32_t half) {
  const int32_t n = c->stages;
  const float a = c->a, b = c->b;
  if (half == 8 && n >= 4) {
    float x0 = s[0], x1 = s[2], x2 = s[4], x3 = s[6];
    x0 = stage(c, 0, a, b, x0);
    x0 = stage(c, 1, a, b, x0);
    x1 = stage(c, 0, a, b, x1);
    x0 = stage(c, 2, a, b, x0);
    x1 = stage(c, 1, a, b, x1);
    x2 = stage(c, 0, a, b, x2);
    for (int32_t d = 3; d < n; ++d) {
      x0 = stage(c, d, a, b, x0);
      x1 = stage(c, d - 1, a, b, x1);
      x2 = stage(c, d - 2, a, b, x2);
      x3 = stage(c, d - 3, a, b, x3);
    }
    x1 = stage(c, n - 1, a, b, x1);
    x2 = stage(c, n - 2, a, b, x2);
    x3 = stage(c, n - 3, a, b, x3);
    x2 = stage(c, n - 1, a, b, x2);
    x3 = stage(c, n - 2, a, b, x3);
    x3 = stage(c, n - 1, a, b, x3);
    s[0] = x0;
    s[2] = x1;
    s[4] = x2;
    s[6] = x3;
  } else {
    for (int32_t j = 0; j < half; j += 2) {
      float x = s[j];
      for (int32_t i = 0; i < n; ++i) x = stage(c, i, a, b, x);
      s[j] = x;
    }
  }
  for (int32_t j = 1; j < half; j += 2) s[j] = 0.0f;
}

void springInit(TorsaCore_Block_Ctx* ctx) {
  *spb::coefOf<SpringCoef>(ctx) = SpringCoef{};
  *spb::stateOf<SpringState>(ctx) = SpringState{};
  spb::coefOf<SpringCoef>(ctx)->stages = 80;
}

// 0 dispersion frequency (Hz), 1 Q, 2 stage count (a float, 1 to 100).
void springSetParam(TorsaCore_Block_Ctx* ctx) {
  SpringCoef* c = spb::coefOf<SpringCoef>(ctx);
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 0: c->fc = v; springDesign(ctx); break;
    case 1: c->q = v; springDesign(ctx); break;
    case 2: {
      const int32_t n = spb::saturatingInt(v);
      if (n >= 1 && n <= kSpringMaxStages) c->stages = n;
      break;
    }
    default: break;
  }
}

void springReset(TorsaCore_Block_Ctx* ctx) {
  SpringCoef* c = spb::coefOf<SpringCoef>(ctx);
  for (int32_t i = 0; i < kSpringMaxStages; ++i) c->s1[i] = c->s2[i] = 0.0f;
  *spb::stateOf<SpringState>(ctx) = SpringState{};
}

// Half-rate in and out. The chain runs on every second half-rate sample.
void springProcess(TorsaCore_Block_Ctx* ctx) {
  SpringCoef* c = spb::coefOf<SpringCoef>(ctx);
  SpringState* st = spb::stateOf<SpringState>(ctx);
  const int32_t half = spb::blockLength(ctx) / 2;
  float* s = ctx->audio->scratch1;
  const float* in = ctx->input;
  float* out = ctx->output;
  for (int32_t j = 0; j < half; ++j) s[j] = in[2 * j];
  runLowpass(st->decimate, s, half);
  runChain(c, s, half);
  runLowpass(st->interpolate, s, half);
  for (int32_t j = 0; j < half; ++j) out[2 * j] = 2.0f * s[j];
}

// ------------------------------------------------------------- diffusers

constexpr int32_t kDiffStages = 5;
constexpr int32_t kFullMemory = 25600;  // floats of the full-rate memory
constexpr int32_t kFullRegion = 5120;   // floats of one stage's region at full rate

struct DiffCoef {
  float g;
  int32_t offset[kDiffStages];  // negative sample offsets
  float* memory;
  int32_t stages;
};

struct DiffState {
  int32_t base;
  int32_t filled;
  float gate;
};

static_assert(sizeof(DiffCoef) <= 40 && sizeof(DiffState) <= 16);

template <int32_t Step>
void diffInit(TorsaCore_Block_Ctx* ctx) {
  DiffCoef* c = spb::coefOf<DiffCoef>(ctx);
  c->g = 0.98f;
  for (int32_t i = 0; i < kDiffStages; ++i) c->offset[i] = -5120;
  c->memory = static_cast<float*>(ctx->large);
  c->stages = kDiffStages;
  *spb::stateOf<DiffState>(ctx) = DiffState{};
}

// 1 allpass gain, 2..6 stage delays in seconds, 7 active stages (integer).
template <int32_t Step>
void diffSetParam(TorsaCore_Block_Ctx* ctx) {
  DiffCoef* c = spb::coefOf<DiffCoef>(ctx);
  const uint32_t index = ctx->paramIndex;
  if (index == 1) {
    c->g = spb::paramFloat(ctx);
  } else if (index >= 2 && index <= 6) {
    const float v = spb::paramFloat(ctx);
    const float rate = spb::sampleRate(ctx);
    if (Step == 1) {
      // Negated in 64 bits: the saturated INT32_MIN has no int32 negation.
      const int64_t offset = -static_cast<int64_t>(spb::saturatingInt(rate * v));
      c->offset[index - 2] = static_cast<int32_t>(offset > INT32_MAX ? INT32_MAX : offset);
    } else {
      c->offset[index - 2] = spb::saturatingInt(-0.5f * rate * v);
    }
  } else if (index == 7) {
    const int32_t n = spb::paramInt(ctx);
    if (n >= 1 && n <= kDiffStages) c->stages = n;
  }
}

// The most samples a half-rate block gathers for its stages.
constexpr int32_t kSpanMax = 64;

// Whether a stage's count reads from r and writes from w, in a memory of
// the given length, run without wrapping and without a read meeting a write
// of the same block, so the stage's samples do not depend on one another.
bool spanApart(int32_t w, int32_t r, int32_t count, int32_t length) {
  const int32_t behind = w >= r ? w - r : w - r + length;
  return w <= length - count && r <= length - count && behind >= count && behind <= length - count;
}

// One open stage over such a block; the same sums, sample by sample, as the
// general loop.
void diffSpan(const float* __restrict read, float* __restrict write, float* __restrict x, int32_t count,
              float g) {
  for (int32_t j = 0; j < count; ++j) {
    const float d = read[j];
    const float t = x[j] + g * d;
    write[j] = t;
    x[j] = d - g * t;
  }
}

// The counter only needs to pass the longest delay; it stops short of
// overflowing (after some 12 hours) instead of closing the gate again.
void diffAdvance(DiffState* st, int32_t count, int32_t length) {
  st->filled = st->filled > INT32_MAX - count ? INT32_MAX : st->filled + count;
  st->base = wrap(static_cast<int64_t>(st->base) + count, length);
}

typedef float Four __attribute__((vector_size(16)));

Four loadFour(const float* p) {
  Four v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The even places of the eight floats at p: four half-rate samples.
Four evenPlaces(const float* p) { return __builtin_shufflevector(loadFour(p), loadFour(p + 4), 0, 2, 4, 6); }

// Four values into the even places of the eight floats at p; the odd ones
// keep what they hold.
void evenFour(float* p, Four v) {
  Four a, b;
  std::memcpy(&a, p, sizeof a);
  std::memcpy(&b, p + 4, sizeof b);
  const Four odd = __builtin_shufflevector(a, b, 1, 3, 5, 7);
  const Four low = __builtin_shufflevector(v, odd, 0, 4, 1, 5);
  const Four high = __builtin_shufflevector(v, odd, 2, 6, 3, 7);
  std::memcpy(p, &low, sizeof low);
  std::memcpy(p + 4, &high, sizeof high);
}

// The usual half-rate block, eight samples, when every stage is open and
// apart: the eight samples go through the stages in registers, with the
// general loop's sums, rather than through memory between stages. -> false,
// with nothing done, when a stage is not apart.
bool diffHeld(const DiffCoef* c, const DiffState* st, int32_t length, int32_t region, const float* in,
              float* out) {
  int32_t w[kDiffStages], r[kDiffStages];
  for (int32_t i = 0; i < c->stages; ++i) {
    w[i] = wrap(static_cast<int64_t>(st->base) + static_cast<int64_t>(i) * region, length);
    r[i] = wrap(static_cast<int64_t>(w[i]) + c->offset[i], length);
    if (!spanApart(w[i], r[i], 8, length)) return false;
  }
  float* mem = c->memory;
  const Four g = Four{c->g, c->g, c->g, c->g};
  Four x[2] = {evenPlaces(in), evenPlaces(in + 8)};
  for (int32_t i = 0; i < c->stages; ++i) {
    for (int32_t h = 0; h < 2; ++h) {
      const Four d = loadFour(mem + r[i] + 4 * h);
      const Four t = x[h] + g * d;
      std::memcpy(mem + w[i] + 4 * h, &t, sizeof t);
      x[h] = d - g * t;
    }
  }
  evenFour(out, x[0]);
  evenFour(out + 8, x[1]);
  return true;
}

template <int32_t Step>
void diffProcess(TorsaCore_Block_Ctx* ctx) {
  constexpr int32_t length = kFullMemory / Step;
  constexpr int32_t region = kFullRegion / Step;
  DiffCoef* c = spb::coefOf<DiffCoef>(ctx);
  DiffState* st = spb::stateOf<DiffState>(ctx);
  const int32_t count = spb::blockLength(ctx) / Step;
  const int32_t n = c->stages;
  int32_t smallest = c->offset[0];
  for (int32_t i = 1; i < n; ++i) smallest = c->offset[i] < smallest ? c->offset[i] : smallest;
  st->gate = -static_cast<int64_t>(smallest) < st->filled ? 1.0f : 0.0f;
  const bool open = st->gate >= 0.5f;

  const float* in = ctx->input;
  float* out = ctx->output;
  if (Step == 2 && count == 8 && open && diffHeld(c, st, length, region, in, out)) {
    diffAdvance(st, count, length);
    return;
  }
  // The stages run on the block's samples side by side: the output itself
  // at full rate, the even samples gathered at half rate (the odd output
  // samples are left as they are).
  float gathered[kSpanMax];
  const bool gather = Step != 1 && count <= kSpanMax;
  float* x = gather ? gathered : out;
  const int32_t step = gather ? 1 : Step;
  for (int32_t j = 0; j < count; ++j) x[j * step] = in[j * Step];
  float* mem = c->memory;
  const float g = c->g;
  for (int32_t i = 0; i < n; ++i) {
    int32_t w = wrap(static_cast<int64_t>(st->base) + static_cast<int64_t>(i) * region, length);
    int32_t r = wrap(static_cast<int64_t>(w) + c->offset[i], length);
    if (open && step == 1 && spanApart(w, r, count, length)) {
      diffSpan(mem + r, mem + w, x, count, g);
      continue;
    }
    for (int32_t j = 0; j < count; ++j) {
      const float v = x[j * step];
      const float d = open ? mem[r] : 0.0f;
      const float t = v + g * d;
      mem[w] = t;
      x[j * step] = d - g * t;
      if (++w == length) w = 0;
      if (++r == length) r = 0;
    }
  }
  if (gather) {
    for (int32_t j = 0; j < count; ++j) out[j * Step] = gathered[j];
  }
  diffAdvance(st, count, length);
}

void diffReset(TorsaCore_Block_Ctx* ctx) {
  DiffState* st = spb::stateOf<DiffState>(ctx);
  st->filled = 0;
  st->gate = 0.0f;
}

// ---------------------------------------------- interpolating diffusers

constexpr float kFadeStep = 0.016666668f;  // 60 blocks

struct InterpCoef {
  float g;
  float target[kDiffStages];  // samples
  float* memory;
  int32_t stages;
};

struct InterpState {
  int32_t base;
  float current[kDiffStages];
  float smoothing;
  int32_t filled;
  float fade;
};

static_assert(sizeof(InterpCoef) <= 40 && sizeof(InterpState) <= 40);

template <int32_t Step>
void interpInit(TorsaCore_Block_Ctx* ctx) {
  InterpCoef* c = spb::coefOf<InterpCoef>(ctx);
  InterpState* st = spb::stateOf<InterpState>(ctx);
  *st = InterpState{};
  c->g = 0.98f;
  for (int32_t i = 0; i < kDiffStages; ++i) c->target[i] = st->current[i] = 2560.0f;
  c->memory = static_cast<float*>(ctx->large);
  c->stages = kDiffStages;
  st->smoothing = 0.0003f;
}

template <int32_t Step>
void interpSetParam(TorsaCore_Block_Ctx* ctx) {
  InterpCoef* c = spb::coefOf<InterpCoef>(ctx);
  const uint32_t index = ctx->paramIndex;
  if (index == 1) {
    c->g = spb::paramFloat(ctx);
  } else if (index >= 2 && index <= 6) {
    const float v = spb::paramFloat(ctx);
    // A delay that is not a number would stay in the glide for good.
    if (!std::isfinite(v)) return;
    const float rate = spb::sampleRate(ctx);
    const float target = Step == 1 ? rate * v : rate * v * 0.5f;
    c->target[index - 2] = target;
    if (ctx->audio->immediateParams != 0 || ctx->audio->engineValue16 != 0)
      spb::stateOf<InterpState>(ctx)->current[index - 2] = target;
  } else if (index == 7) {
    const int32_t n = spb::paramInt(ctx);
    if (n >= 1 && n <= kDiffStages) c->stages = n;
  }
}

template <int32_t Step>
void interpProcess(TorsaCore_Block_Ctx* ctx) {
  constexpr int32_t length = kFullMemory / Step;
  constexpr int32_t region = kFullRegion / Step;
  InterpCoef* c = spb::coefOf<InterpCoef>(ctx);
  InterpState* st = spb::stateOf<InterpState>(ctx);
  const int32_t count = spb::blockLength(ctx) / Step;
  const int32_t n = c->stages;

  int32_t longest = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t t = spb::saturatingInt(c->target[i]);
    const int32_t u = spb::saturatingInt(st->current[i]);
    longest = t > longest ? t : longest;
    longest = u > longest ? u : longest;
  }
  float o;
  if (st->filled < longest) {
    st->filled = st->filled > INT32_MAX - count ? INT32_MAX : st->filled + count;
    o = 0.0f;
  } else {
    o = std::fmin(1.0f, st->fade + kFadeStep);
    st->fade = o;
  }

  const float* in = ctx->input;
  float* out = ctx->output;
  for (int32_t j = 0; j < count; ++j) out[j * Step] = in[j * Step];
  float* mem = c->memory;
  const float g = c->g;
  const float k = st->smoothing;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t w = wrap(static_cast<int64_t>(st->base) + static_cast<int64_t>(i) * region, length);
    const float target = c->target[i];
    float m = o * st->current[i];
    for (int32_t j = 0; j < count; ++j) {
      m = m + (target - m) * k;
      const int32_t q = spb::saturatingInt(m);
      const float r = m - static_cast<float>(q);
      const int64_t at = static_cast<int64_t>(w) + j - q;
      const float e0 = mem[wrap(at, length)];
      const float e1 = mem[wrap(at - 1, length)];
      float d = o * (e0 + r * (e1 - e0));
      if (!std::isfinite(d)) d = 0.0f;
      const float x = out[j * Step];
      const float h = x + g * d;
      mem[wrap(static_cast<int64_t>(w) + j, length)] = h;
      out[j * Step] = d - g * h;
    }
    st->current[i] = m;
  }
  st->base = wrap(static_cast<int64_t>(st->base) + count, length);
}

// ------------------------------------------------------ early reflections

constexpr int32_t kTaps = 8;

struct EarlyCoef {
  int32_t tap[kTaps];  // half-rate samples
  float gain;
  int32_t length;      // L, floats of the shared memory
  const int32_t* halfFlag;
};

struct EarlyState {
  float* memory;
  int32_t write;   // within the memory in use
  int32_t filled;
};

static_assert(sizeof(EarlyCoef) <= 48 && sizeof(EarlyState) <= 24);

void earlyInit(TorsaCore_Block_Ctx* ctx) {
  EarlyCoef* c = spb::coefOf<EarlyCoef>(ctx);
  EarlyState* st = spb::stateOf<EarlyState>(ctx);
  c->length = ctx->resource[2] != nullptr ? static_cast<int32_t>(ctx->resourceWords[2] & 0x7fffffff) : 0;
  for (int32_t k = 0; k < kTaps; ++k) c->tap[k] = -(c->length / 2);
  c->gain = 0.0f;
  c->halfFlag = static_cast<const int32_t*>(ctx->resource[0]);
  *st = EarlyState{static_cast<float*>(ctx->resource[2]), 0, 0};
}

// 1..4 taps 0, 2, 4, 6 and 5..8 taps 1, 3, 5, 7 in seconds; 9 output gain.
void earlySetParam(TorsaCore_Block_Ctx* ctx) {
  EarlyCoef* c = spb::coefOf<EarlyCoef>(ctx);
  const uint32_t index = ctx->paramIndex;
  const float v = spb::paramFloat(ctx);
  if (index >= 1 && index <= 8) {
    const int32_t tap = index <= 4 ? 2 * static_cast<int32_t>(index - 1) : 2 * static_cast<int32_t>(index - 5) + 1;
    c->tap[tap] = spb::saturatingInt(spb::sampleRate(ctx) * 0.5f * v);
  } else if (index == 9) {
    c->gain = v;
  }
}

void earlyReset(TorsaCore_Block_Ctx* ctx) { spb::stateOf<EarlyState>(ctx)->filled = 0; }

void clearOutputs(TorsaCore_Block_Ctx* ctx, int32_t channels) {
  const int32_t n = spb::blockLength(ctx), stride = spb::channelStride(ctx);
  for (int32_t ch = 0; ch < channels; ++ch)
    for (int32_t i = 0; i < n; ++i) ctx->output[ch * stride + i] = 0.0f;
}


void earlyProcess(TorsaCore_Block_Ctx* ctx) {
  const EarlyCoef* c = spb::coefOf<EarlyCoef>(ctx);
  EarlyState* st = spb::stateOf<EarlyState>(ctx);
  const int32_t half = spb::blockLength(ctx) / 2;
  const int32_t stride = spb::channelStride(ctx);
  int32_t d = c->length;
  float* mem = st->memory;
  if (c->halfFlag != nullptr && *c->halfFlag != 0) {
    d = c->length / 2;
    mem += c->length / 2;
  }
  // Without bound memory there is nothing to reflect.
  if (st->memory == nullptr || d <= 0) {
    clearOutputs(ctx, 10);
    return;
  }
  const int32_t start = wrap(st->write, d);
  // Positions step by one and wrap at d: each is wrapped once, here, and
  // then moved on, rather than wrapped afresh for every tap of every sample.
  int32_t w = start;
  if (half == 8 && w <= d - half) {
    // The usual block, away from the end: its even samples four at a time.
    const float* in = ctx->input;
    for (int32_t q = 0; q < half; q += 4) {
      const Four x = evenPlaces(in + 2 * q);
      std::memcpy(mem + w + q, &x, sizeof x);
    }
    w = w + half == d ? 0 : w + half;
  } else {
    for (int32_t j = 0; j < half; ++j) {
      mem[w] = ctx->input[2 * j];
      if (++w == d) w = 0;
    }
  }
  st->write = w;

  int32_t longest = c->tap[0] < 1 ? 0 : c->tap[0];
  for (int32_t k = 1; k < kTaps; ++k) longest = c->tap[k] > longest ? c->tap[k] : longest;
  if (longest < st->filled) {
    float* out = ctx->output;
    int32_t read[kTaps];
    bool wraps = false;
    for (int32_t k = 0; k < kTaps; ++k) {
      read[k] = wrap(static_cast<int64_t>(start) - c->tap[k], d);
      wraps = wraps || read[k] + half > d;
    }
    if (!wraps && half == 8) {
      // No tap meets the end of the memory in this block: each reads on
      // from where it started, so each output is a run of one tap's
      // samples (or the same sums of them), made four at a time.
      Four t[kTaps][2];
      for (int32_t k = 0; k < kTaps; ++k) {
        t[k][0] = loadFour(mem + read[k]);
        t[k][1] = loadFour(mem + read[k] + 4);
      }
      const float gain = c->gain;
      for (int32_t h = 0; h < 2; ++h) {
        evenFour(out + 8 * h, gain * (t[0][h] + t[2][h] + t[4][h] + t[6][h]));
        evenFour(out + stride + 8 * h, gain * (t[1][h] + t[3][h] + t[5][h] + t[7][h]));
        for (int32_t k = 0; k < 4; ++k) {
          evenFour(out + (2 + k) * stride + 8 * h, t[2 * k][h]);
          evenFour(out + (6 + k) * stride + 8 * h, t[2 * k + 1][h]);
        }
      }
    } else {
      for (int32_t j = 0; j < half; ++j) {
        float t[kTaps];
        if (wraps) {
          for (int32_t k = 0; k < kTaps; ++k) {
            t[k] = mem[read[k]];
            read[k] = read[k] + 1 == d ? 0 : read[k] + 1;
          }
        } else {
          for (int32_t k = 0; k < kTaps; ++k) t[k] = mem[read[k] + j];
        }
        const int32_t p = 2 * j;
        out[p] = c->gain * (t[0] + t[2] + t[4] + t[6]);
        out[stride + p] = c->gain * (t[1] + t[3] + t[5] + t[7]);
        for (int32_t k = 0; k < 4; ++k) {
          out[(2 + k) * stride + p] = t[2 * k];
          out[(6 + k) * stride + p] = t[2 * k + 1];
        }
      }
    }
  } else {
    clearOutputs(ctx, 10);
  }
  st->filled = st->filled + half > c->length ? c->length : st->filled + half;
}

// -------------------------------------------------------------- pre-delay

struct PreCoef {
  float delay;       // D, half-rate samples
  float feedback;    // k
  float outScale;    // 1 / (k + 1)
  int32_t* halfFlag;
  float fraction;    // phi
  float smoothing;   // s
  int32_t length;    // L
};

struct PreState {
  float smoothed;
  float* memory;
  int32_t write;
  float fade;
  int32_t filled;
};

static_assert(sizeof(PreCoef) <= 40 && sizeof(PreState) <= 32);

bool halfMode(const PreCoef* c) { return c->halfFlag != nullptr && *c->halfFlag != 0; }

void preInit(TorsaCore_Block_Ctx* ctx) {
  PreCoef* c = spb::coefOf<PreCoef>(ctx);
  PreState* st = spb::stateOf<PreState>(ctx);
  *c = PreCoef{};
  *st = PreState{};
  c->length = ctx->resource[2] != nullptr ? static_cast<int32_t>(ctx->resourceWords[2] & 0x7fffffff) : 0;
  c->delay = static_cast<float>(c->length) * 0.5f - 1.0f;
  c->halfFlag = static_cast<int32_t*>(ctx->resource[0]);
  if (c->halfFlag != nullptr) *c->halfFlag = 0;
  st->smoothed = c->delay;
  st->memory = static_cast<float*>(ctx->resource[2]);
  st->fade = 1.0f;
}

// 1 delay (s), 2 feedback, 3 half-memory mode (switch), 4 fraction, 5 delay
// smoothing per sample.
void preSetParam(TorsaCore_Block_Ctx* ctx) {
  PreCoef* c = spb::coefOf<PreCoef>(ctx);
  switch (ctx->paramIndex) {
    case 1: {
      const float n = static_cast<float>(spb::blockLength(ctx));
      c->delay = std::fmax(n, spb::sampleRate(ctx) * spb::paramFloat(ctx)) * 0.5f;
      if (spb::immediate(ctx)) spb::stateOf<PreState>(ctx)->smoothed = c->delay;
      if (halfMode(c)) c->delay = std::trunc(c->delay) + c->fraction;
      break;
    }
    case 2:
      c->feedback = spb::paramFloat(ctx);
      c->outScale = 1.0f / (c->feedback + 1.0f);
      break;
    case 3:
      if (c->halfFlag != nullptr) *c->halfFlag = spb::paramInt(ctx) != 0 ? 1 : 0;
      break;
    case 4:
      c->fraction = spb::paramFloat(ctx);
      if (halfMode(c)) c->delay = std::trunc(c->delay) + c->fraction;
      break;
    case 5: c->smoothing = spb::paramFloat(ctx); break;
    default: break;
  }
}

void preReset(TorsaCore_Block_Ctx* ctx) { spb::stateOf<PreState>(ctx)->filled = 0; }

void preProcess(TorsaCore_Block_Ctx* ctx) {
  const PreCoef* c = spb::coefOf<PreCoef>(ctx);
  PreState* st = spb::stateOf<PreState>(ctx);
  const int32_t half = spb::blockLength(ctx) / 2;
  const bool halfMem = halfMode(c);
  const int32_t b = halfMem ? c->length / 2 : c->length;
  float* out = ctx->output;
  if (st->memory == nullptr || b <= 0) {
    for (int32_t i = 0; i < half; ++i) out[2 * i] = 0.0f;
    return;
  }
  float* mem = st->memory;
  int32_t w = wrap(st->write, b);
  const int32_t start = w;
  const bool open = static_cast<float>(st->filled) > std::fmax(c->delay, st->smoothed);
  const float s = c->smoothing, target = c->delay, k = c->feedback;
  float smoothed = st->smoothed;
  float fade = st->fade;
  const auto run = [&](auto settledTag) {
    for (int32_t i = 0; i < half; ++i) {
      if constexpr (!decltype(settledTag)::value) smoothed = (1.0f - s) * smoothed + s * target;
      const int32_t m = spb::saturatingInt(smoothed);
      const float r = smoothed - static_cast<float>(m);
      const int32_t h = wrap(static_cast<int64_t>(start) + i - m, b);
      const float e0 = mem[h];
      float e1;
      if (!halfMem) {
        e1 = mem[wrap(static_cast<int64_t>(h) - 1, b)];
      } else {
        const int32_t p = wrap(2 * static_cast<int64_t>(h) - 1, 2 * b);
        const bool nearEdge = 2 * b - p < 240 || b - p < 240 || wrap(static_cast<int64_t>(w) - p, b) < 120;
        fade = std::fmin(1.0f, std::fmax(0.0f, nearEdge ? fade - kFadeStep : fade + kFadeStep));
        e1 = fade * mem[p];
      }
      const float u = open ? (1.0f - r) * e0 + r * e1 : 0.0f;
      mem[w] = ctx->input[2 * i] + k * u;
      if (++w == b) w = 0;
      out[2 * i] = u * c->outScale;
    }
  };
  // A smoothing step that gives back the very bits it took gives them back
  // every sample after: the delay, its whole part and its fraction then
  // hold for the block, and the chain of steps need not run.
  if (std::bit_cast<uint32_t>((1.0f - s) * smoothed + s * target) == std::bit_cast<uint32_t>(smoothed)) {
    const int32_t m = spb::saturatingInt(smoothed);
    const float r = smoothed - static_cast<float>(m);
    const int32_t h = wrap(static_cast<int64_t>(start) - m, b);
    // Neither the reads nor the writes meet the end of the memory: the
    // same steps without a wrap at each.
    if (!halfMem && h >= 1 && h <= b - half && start <= b - half) {
      const float scale = c->outScale;
      const float* in = ctx->input;
      // The usual eight samples, four at a time, where the block reads
      // nothing it writes: the same sums, lane by lane.
      if (half == 8 && m >= half && m <= b - half) {
        const Four weight = Four{} + (1.0f - r), fraction = Four{} + r;
        for (int32_t q = 0; q < half; q += 4) {
          const Four u = open ? weight * loadFour(mem + h + q) + fraction * loadFour(mem + h + q - 1) : Four{};
          const Four written = evenPlaces(in + 2 * q) + k * u;
          std::memcpy(mem + start + q, &written, sizeof written);
          evenFour(out + 2 * q, u * scale);
        }
      } else {
        for (int32_t i = 0; i < half; ++i) {
          const float u = open ? (1.0f - r) * mem[h + i] + r * mem[h + i - 1] : 0.0f;
          mem[start + i] = in[2 * i] + k * u;
          out[2 * i] = u * scale;
        }
      }
      w = start + half == b ? 0 : start + half;
    } else {
      run(std::true_type{});
    }
  } else {
    run(std::false_type{});
  }
  st->smoothed = smoothed;
  st->fade = fade;
  st->write = w;
  st->filled = st->filled + half > c->length ? c->length : st->filled + half;
}

}  // namespace

TorsaCore_Block_Desc* spb_getReverbSpring(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 1145, "QvSPB_ReverbSpring", "Reverb Spring", 1, 1, 824, 96, 0, 0, 0);
  desc.init = springInit;
  desc.reset = springReset;
  desc.setParam = springSetParam;
  desc.process = springProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getDiffrax_DiffusorHalf(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 1084, "QvSPB_Diffrax_DiffusorHalf", "Dfrx Half Diff", 1, 1, 40, 16, 51200, 0, 0);
  desc.init = diffInit<2>;
  desc.reset = diffReset;
  desc.setParam = diffSetParam<2>;
  desc.process = diffProcess<2>;
  return &desc;
}

TorsaCore_Block_Desc* spb_getDiffrax_DiffusorFull(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 1083, "QvSPB_Diffrax_DiffusorFull", "Dfrx Full Diff", 1, 1, 40, 16, 102400, 0, 0);
  desc.init = diffInit<1>;
  desc.reset = diffReset;
  desc.setParam = diffSetParam<1>;
  desc.process = diffProcess<1>;
  return &desc;
}

TorsaCore_Block_Desc* spb_getDiffrax_DiffusorHalf_Interp(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 1142, "QvSPB_Diffrax_DiffusorHalf_Interp", "Reverb - Diffusor (Half Rate)", 1, 1, 40, 40, 51200,
                0, 0);
  desc.init = interpInit<2>;
  desc.setParam = interpSetParam<2>;
  desc.process = interpProcess<2>;
  return &desc;
}

TorsaCore_Block_Desc* spb_getDiffrax_DiffusorFull_Interp(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 1143, "QvSPB_Diffrax_DiffusorFull_Interp", "Reverb - Diffusor (Full Rate)", 1, 1, 40, 40,
                102400, 0, 0);
  desc.init = interpInit<1>;
  desc.setParam = interpSetParam<1>;
  desc.process = interpProcess<1>;
  return &desc;
}

TorsaCore_Block_Desc* spb_getDiffrax_EarlyRef(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 1086, "QvSPB_Diffrax_EarlyRef", "Dfrx Early Ref", 1, 10, 48, 24, 0, 0, 0);
  desc.init = earlyInit;
  desc.reset = earlyReset;
  desc.setParam = earlySetParam;
  desc.process = earlyProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getDiffrax_Predelay(void) {
  static TorsaCore_Block_Desc desc;
  spb::describe(&desc, 1085, "QvSPB_Diffrax_Predelay", "Dfrx Pre Delay", 1, 1, 40, 32, 0, 0, 0);
  desc.init = preInit;
  desc.reset = preReset;
  desc.setParam = preSetParam;
  desc.process = preProcess;
  return &desc;
}
