// Delay lines and the bucket-brigade delay.
//
// A line lives in memory the program binds to its blocks: host data 0 holds
// the write position (one int32), host data 2 the N samples. One write block
// fills it and any number of read blocks bound to the same areas take
// delayed copies: fixed, gliding (interpolated) and, for both, half-rate
// forms that work on the even samples of a block only. The simple delay
// keeps a line of its own with feedback. The bucket-brigade pair shares the
// write block's areas through a link record in host data 0.
//
// Every index is reduced into the buffer, so no parameter value and no value
// found in the shared areas can reach outside them. A block whose areas are
// missing (or whose buffer is empty) writes nothing and reads silence.
#include <cmath>
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"

namespace {

constexpr int32_t kInitialReadDelay = 16;
constexpr float kInitialGlideSeconds = 0.02f;
constexpr float kMinGlideStep = 0.000001f;
constexpr int32_t kSettleBlocks = 150;

int32_t wordsAsInt(uint32_t words) { return words > INT32_MAX ? INT32_MAX : static_cast<int32_t>(words); }

// Any index into 0 .. n - 1 (n > 0).
int32_t reduce(int64_t i, int32_t n) {
  if (i >= 0 && i < n) return static_cast<int32_t>(i);
  i %= n;
  if (i < 0) i += n;
  return static_cast<int32_t>(i);
}

int32_t next(int32_t i, int32_t n) { return i + 1 < n ? i + 1 : 0; }

// The line's samples and their count; null when the program bound none.
float* lineBuffer(const TorsaCore_Block_Ctx* ctx, int32_t* n) {
  *n = ctx->resource[2] != nullptr ? wordsAsInt(ctx->resourceWords[2]) : 0;
  return *n > 0 ? static_cast<float*>(ctx->resource[2]) : nullptr;
}

int32_t* linePosition(const TorsaCore_Block_Ctx* ctx) {
  return ctx->resourceWords[0] >= 1 ? static_cast<int32_t*>(ctx->resource[0]) : nullptr;
}

// Full-rate blocks touch every sample; half-rate ones every second.
struct Rate {
  int32_t count;  // samples per engine block
  int32_t step;   // 1 or 2
};

Rate fullRate(const TorsaCore_Block_Ctx* ctx) { return Rate{spb::blockLength(ctx), 1}; }
Rate halfRate(const TorsaCore_Block_Ctx* ctx) { return Rate{spb::blockLength(ctx) / 2, 2}; }

void silence(const TorsaCore_Block_Ctx* ctx, Rate rate) {
  for (int32_t j = 0; j < rate.count; ++j) ctx->output[j * rate.step] = 0.0f;
}

// Seconds to samples of the block's rate.
float samplesOf(const TorsaCore_Block_Ctx* ctx, float seconds, bool half) {
  const float fs = spb::sampleRate(ctx);
  return half ? 0.5f * fs * seconds : fs * seconds;
}

// ---- Line write -----------------------------------------------------------

struct WriteCoef {
  int32_t* position;
  float* buffer;
  int32_t n;
};

static_assert(sizeof(WriteCoef) <= 24);

void writeInit(TorsaCore_Block_Ctx* ctx) {
  WriteCoef* coef = spb::coefOf<WriteCoef>(ctx);
  coef->position = linePosition(ctx);
  coef->buffer = lineBuffer(ctx, &coef->n);
  if (coef->position == nullptr || coef->buffer == nullptr) return;
  *coef->position = 0;
  std::memset(coef->buffer, 0, static_cast<size_t>(coef->n) * sizeof(float));
}

void writeLine(TorsaCore_Block_Ctx* ctx, Rate rate) {
  const WriteCoef* coef = spb::coefOf<WriteCoef>(ctx);
  if (coef->position == nullptr || coef->buffer == nullptr) return;
  const int32_t n = coef->n;
  int32_t pos = reduce(*coef->position, n);
  for (int32_t j = 0; j < rate.count; ++j) {
    coef->buffer[pos] = ctx->input[j * rate.step];
    pos = next(pos, n);
  }
  *coef->position = pos;
}

void writeProcess(TorsaCore_Block_Ctx* ctx) { writeLine(ctx, fullRate(ctx)); }
void writeHalfProcess(TorsaCore_Block_Ctx* ctx) { writeLine(ctx, halfRate(ctx)); }

// ---- Fixed read -------------------------------------------------------------

struct ReadCoef {
  float* buffer;
  int32_t n;
  int32_t delay;
};

struct ReadState {
  const int32_t* position;
  int32_t fill;  // samples written since the last reset, at most n
};

static_assert(sizeof(ReadCoef) <= 16 && sizeof(ReadState) <= 16);

void readInit(TorsaCore_Block_Ctx* ctx) {
  ReadCoef* coef = spb::coefOf<ReadCoef>(ctx);
  ReadState* state = spb::stateOf<ReadState>(ctx);
  coef->buffer = lineBuffer(ctx, &coef->n);
  coef->delay = kInitialReadDelay;
  state->position = linePosition(ctx);
  state->fill = 0;
}

// 1: delay in seconds, to the nearest sample, at most n - 1.
void setReadDelay(TorsaCore_Block_Ctx* ctx, bool half) {
  if (ctx->paramIndex != 1) return;
  ReadCoef* coef = spb::coefOf<ReadCoef>(ctx);
  int32_t d = spb::saturatingInt(samplesOf(ctx, spb::paramFloat(ctx), half) + 0.5f);
  if (d >= coef->n) d = coef->n - 1;
  if (d < 0) d = 0;  // the line cannot give what has not been written yet
  coef->delay = d;
}

void readSetParam(TorsaCore_Block_Ctx* ctx) { setReadDelay(ctx, false); }
void readHalfSetParam(TorsaCore_Block_Ctx* ctx) { setReadDelay(ctx, true); }

void readLine(TorsaCore_Block_Ctx* ctx, Rate rate) {
  const ReadCoef* coef = spb::coefOf<ReadCoef>(ctx);
  ReadState* state = spb::stateOf<ReadState>(ctx);
  if (coef->buffer == nullptr || state->position == nullptr) {
    silence(ctx, rate);
    return;
  }
  const int32_t n = coef->n;
  if (state->fill < coef->delay) {
    silence(ctx, rate);
  } else {
    int32_t at = reduce(static_cast<int64_t>(reduce(*state->position, n)) - coef->delay, n);
    for (int32_t j = 0; j < rate.count; ++j) {
      ctx->output[j * rate.step] = coef->buffer[at];
      at = next(at, n);
    }
  }
  const int64_t fill = static_cast<int64_t>(state->fill) + rate.count;
  state->fill = fill < n ? static_cast<int32_t>(fill) : n;
}

void readProcess(TorsaCore_Block_Ctx* ctx) { readLine(ctx, fullRate(ctx)); }
void readHalfProcess(TorsaCore_Block_Ctx* ctx) { readLine(ctx, halfRate(ctx)); }

void readReset(TorsaCore_Block_Ctx* ctx) { spb::stateOf<ReadState>(ctx)->fill = 0; }

// ---- Gliding read -----------------------------------------------------------

struct VReadCoef {
  float* buffer;
  int32_t n;
  float target;  // samples
  float step;    // samples per sample
  float glide;   // samples a whole move takes
};

struct VReadState {
  const int32_t* position;
  float current;   // samples
  int32_t settle;  // blocks since the last move
  int32_t fill;
};

static_assert(sizeof(VReadCoef) <= 24 && sizeof(VReadState) <= 24);

void vreadInit(TorsaCore_Block_Ctx* ctx) {
  VReadCoef* coef = spb::coefOf<VReadCoef>(ctx);
  VReadState* state = spb::stateOf<VReadState>(ctx);
  coef->buffer = lineBuffer(ctx, &coef->n);
  coef->target = static_cast<float>(coef->n - 1);
  coef->step = 0.0f;
  coef->glide = kInitialGlideSeconds * spb::sampleRate(ctx);  // the same count at half rate
  state->position = linePosition(ctx);
  state->current = coef->target;
  state->settle = 0;
  state->fill = 0;
}

void startGlide(TorsaCore_Block_Ctx* ctx) {
  VReadCoef* coef = spb::coefOf<VReadCoef>(ctx);
  VReadState* state = spb::stateOf<VReadState>(ctx);
  if (spb::immediate(ctx)) {
    state->current = coef->target;
    coef->step = 0.0f;
    return;
  }
  const float distance = coef->target - state->current;
  float step = coef->glide == 0.0f ? distance : distance / coef->glide;
  // A glide shorter than one sample would overshoot (without bound as it
  // nears zero) before the step is cut back: it moves in one sample instead.
  if (!(std::fabs(step) <= std::fabs(distance))) step = distance;
  if (!(std::fabs(step) >= kMinGlideStep)) step = 0.0f;
  coef->step = step;
}

// 1 delay in seconds, kept within one block .. n samples; 2 glide time in
// seconds. A glide that cannot run forward moves in one sample.
void setVRead(TorsaCore_Block_Ctx* ctx, bool half) {
  VReadCoef* coef = spb::coefOf<VReadCoef>(ctx);
  const float samples = samplesOf(ctx, spb::paramFloat(ctx), half);
  switch (ctx->paramIndex) {
    case 1: {
      // NaN lands on n, as an over-long delay does.
      const float lowest = static_cast<float>(spb::blockLength(ctx));
      const float limited = std::fmin(static_cast<float>(coef->n), samples == samples ? samples : INFINITY);
      coef->target = std::fmax(lowest, limited);
      break;
    }
    case 2: coef->glide = samples > 0.0f ? samples : 0.0f; break;  // negative or NaN: no glide
    default: return;
  }
  startGlide(ctx);
}

void vreadSetParam(TorsaCore_Block_Ctx* ctx) { setVRead(ctx, false); }
void vreadHalfSetParam(TorsaCore_Block_Ctx* ctx) { setVRead(ctx, true); }

void vreadLine(TorsaCore_Block_Ctx* ctx, Rate rate) {
  VReadCoef* coef = spb::coefOf<VReadCoef>(ctx);
  VReadState* state = spb::stateOf<VReadState>(ctx);
  if (coef->buffer == nullptr || state->position == nullptr) {
    silence(ctx, rate);
    return;
  }
  const int32_t n = coef->n;
  const float* buffer = coef->buffer;
  int32_t pos = reduce(*state->position, n);
  float c = state->current;
  float step = coef->step;
  const float target = coef->target;
  int32_t fill = state->fill;
  bool starved = false;
  if (step != 0.0f) state->settle = 0;
  for (int32_t j = 0; j < rate.count; ++j) {
    c += step;
    const int32_t whole = spb::saturatingInt(c);
    const int32_t i0 = reduce(static_cast<int64_t>(pos) - whole, n);
    const int32_t i1 = i0 > 0 ? i0 - 1 : n - 1;
    pos = next(pos, n);
    float y;
    if (c <= static_cast<float>(fill)) {
      const float f = c - static_cast<float>(whole);
      y = (1.0f - f) * buffer[i0] + f * buffer[i1];
    } else {
      y = 0.0f;
      c = target;
      step = 0.0f;
      starved = true;
    }
    if (fill < n) ++fill;
    // Never step past the target.
    const float left = target - c;
    if ((step > 0.0f && step >= left) || (step <= 0.0f && step < left)) step = left;
    ctx->output[j * rate.step] = y;
  }
  coef->step = step;
  state->fill = fill;
  if (++state->settle >= kSettleBlocks) {
    state->settle = kSettleBlocks;
    coef->target = std::trunc(coef->target + 0.5f);  // a whole number of samples once settled
  }
  state->current = starved ? coef->target : c;
}

void vreadProcess(TorsaCore_Block_Ctx* ctx) { vreadLine(ctx, fullRate(ctx)); }
void vreadHalfProcess(TorsaCore_Block_Ctx* ctx) { vreadLine(ctx, halfRate(ctx)); }

void vreadReset(TorsaCore_Block_Ctx* ctx) { spb::stateOf<VReadState>(ctx)->fill = 0; }

// ---- Simple delay with feedback ---------------------------------------------

struct SimpleCoef {
  float* buffer;
  int32_t n;
  int32_t target;  // samples
  float feedback;  // linear gain
};

struct SimpleState {
  int32_t write;
  int32_t current;  // samples
  int32_t fill;
};

static_assert(sizeof(SimpleCoef) <= 24 && sizeof(SimpleState) <= 16);

void simpleInit(TorsaCore_Block_Ctx* ctx) {
  SimpleCoef* coef = spb::coefOf<SimpleCoef>(ctx);
  SimpleState* state = spb::stateOf<SimpleState>(ctx);
  coef->buffer = lineBuffer(ctx, &coef->n);
  coef->target = spb::blockLength(ctx);
  coef->feedback = 0.0f;
  state->write = 0;
  state->current = coef->target;
  state->fill = 0;
  if (coef->buffer != nullptr) std::memset(coef->buffer, 0, static_cast<size_t>(coef->n) * sizeof(float));
}

// 1 delay in seconds (to the nearest sample); 2 feedback in dB.
void simpleSetParam(TorsaCore_Block_Ctx* ctx) {
  SimpleCoef* coef = spb::coefOf<SimpleCoef>(ctx);
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 1: {
      const int32_t d = spb::saturatingInt(std::round(spb::sampleRate(ctx) * v));
      coef->target = d < 0 ? 0 : d;
      break;
    }
    case 2: coef->feedback = spb::lin(v); break;
    default: break;
  }
}

void simpleProcess(TorsaCore_Block_Ctx* ctx) {
  const SimpleCoef* coef = spb::coefOf<SimpleCoef>(ctx);
  SimpleState* state = spb::stateOf<SimpleState>(ctx);
  const int32_t b = spb::blockLength(ctx);
  const Rate rate = fullRate(ctx);
  if (coef->buffer == nullptr) {
    silence(ctx, rate);
    return;
  }
  const int32_t n = coef->n;
  float* buffer = coef->buffer;
  const float* x = ctx->input;
  float* y = ctx->output;
  int32_t w = reduce(state->write, n);
  const int32_t a = state->current;
  if (a >= state->fill) {
    for (int32_t i = 0; i < b; ++i) {
      buffer[w] = x[i];
      w = next(w, n);
      y[i] = 0.0f;
    }
  } else {
    int32_t r = reduce(static_cast<int64_t>(w) - a, n);
    // A change of delay replays samples (growing) or skips them (shrinking)
    // for whole blocks; the rest lands as a jump at the next block.
    int32_t first = 1, second = 1;
    const int64_t towards = static_cast<int64_t>(coef->target) - a;
    const int32_t grow = b - b / 2;
    if (towards > 0) {
      if (towards > grow) {
        second = 0;
        state->current = a + grow;
      } else {
        state->current = coef->target;
      }
    } else if (towards < 0) {
      if (-towards > b) {
        first = second = 2;
        state->current = a - b;
      } else {
        state->current = coef->target;
      }
    }
    const float g = coef->feedback;
    for (int32_t i = 0; i + 1 < b; i += 2) {
      const float y0 = buffer[r];
      buffer[w] = y0 * g + x[i];
      w = next(w, n);
      r = reduce(static_cast<int64_t>(r) + first, n);
      const float y1 = buffer[r];
      buffer[w] = y1 * g + x[i + 1];
      w = next(w, n);
      r = reduce(static_cast<int64_t>(r) + second, n);
      y[i] = y0;
      y[i + 1] = y1;
    }
  }
  state->write = w;
  const int64_t fill = static_cast<int64_t>(state->fill) + b;
  state->fill = fill < n ? static_cast<int32_t>(fill) : n;
}

void simpleReset(TorsaCore_Block_Ctx* ctx) { spb::stateOf<SimpleState>(ctx)->fill = 0; }

// ---- Bucket brigade -----------------------------------------------------------

// The clock period is kept between these bounds whatever the parameters say:
// the write loop runs once per bucket, so a vanishing period would stall the
// render thread.
constexpr float kMinBucketPeriod = 1.0f / 256.0f;
constexpr float kMaxBucketPeriod = 16777216.0f;
constexpr float kInitialBbdDelay = 0.1f;
constexpr int32_t kInitialStages = 128;
constexpr float kMinStages = 64.0f;

struct BbdCoef {
  float gain;
  int32_t noiseOn;
  float noiseLevel;
  float period;     // P: samples per bucket the parameters ask for
  float smoothing;  // per block, 0 follows P at once
  int32_t n;
  int32_t stages;   // S
};

struct BbdState {
  float previous;
  uint32_t noise;
  float period;     // p: the smoothed clock period
  float inverse;    // 1 / p
  float phase;      // samples to the next clock tick
  int32_t buckets;  // written since the last reset, at most n
  float fade;
  float fadeRate;   // per block; negative while fading out for a change
  int32_t writeIndex;
};

// What the write block leaves in host data 0 for its reads.
struct BbdLink {
  BbdCoef* coef;
  BbdState* state;
};

static_assert(sizeof(BbdCoef) <= 32 && sizeof(BbdState) <= 40 && sizeof(BbdLink) == 16);

float boundedPeriod(float p) {
  if (!(p >= kMinBucketPeriod)) return kMinBucketPeriod;
  return p > kMaxBucketPeriod ? kMaxBucketPeriod : p;
}

void setClock(BbdState* state, float p) {
  state->period = boundedPeriod(p);
  state->inverse = 1.0f / state->period;
}

// After a change of delay or stage count: fade out and in when the engine
// asks for it; in the immediate state jump to the new clock and start empty.
void bbdChanged(TorsaCore_Block_Ctx* ctx) {
  const BbdCoef* coef = spb::coefOf<BbdCoef>(ctx);
  BbdState* state = spb::stateOf<BbdState>(ctx);
  if (ctx->audio->engineValue16 != 0) state->fadeRate = -std::fabs(state->fadeRate);
  if (spb::immediate(ctx)) {
    setClock(state, coef->period);
    state->buckets = 0;
  }
}

void setBbdDelay(TorsaCore_Block_Ctx* ctx, float seconds) {
  BbdCoef* coef = spb::coefOf<BbdCoef>(ctx);
  const float fs = spb::sampleRate(ctx);
  const float shortest = static_cast<float>(spb::blockLength(ctx)) / fs;
  coef->period = coef->stages == 0 ? 0.0f : std::fmax(seconds, shortest) * fs / static_cast<float>(coef->stages);
  bbdChanged(ctx);
}

void bbdWriteInit(TorsaCore_Block_Ctx* ctx) {
  BbdCoef* coef = spb::coefOf<BbdCoef>(ctx);
  BbdState* state = spb::stateOf<BbdState>(ctx);
  *coef = BbdCoef{1.0f, 0, 0.0f, 0.0f, 0.0f, 0, kInitialStages};
  lineBuffer(ctx, &coef->n);
  *state = BbdState{};
  state->fadeRate = 100.0f * static_cast<float>(spb::blockLength(ctx)) / spb::sampleRate(ctx);
  if (ctx->resource[0] != nullptr && ctx->resourceWords[0] >= sizeof(BbdLink) / 4) {
    const BbdLink link{coef, state};
    std::memcpy(ctx->resource[0], &link, sizeof link);
  }
  setBbdDelay(ctx, kInitialBbdDelay);
  setClock(state, coef->period);
  state->phase = state->period;
}

// 1 delay (s), 2 stage count, 3 input gain, 4 noise level (dB), 5 noise
// switch (integer), 6 clock smoothing (Hz).
void bbdWriteSetParam(TorsaCore_Block_Ctx* ctx) {
  BbdCoef* coef = spb::coefOf<BbdCoef>(ctx);
  const float v = spb::paramFloat(ctx);
  switch (ctx->paramIndex) {
    case 1: setBbdDelay(ctx, v); break;
    case 2: {
      const float s = std::fmax(kMinStages, v);  // NaN gives the minimum
      coef->period = coef->period * std::fmax(kMinStages, static_cast<float>(coef->stages)) / s;
      coef->stages = spb::saturatingInt(s);
      spb::stateOf<BbdState>(ctx)->writeIndex = 0;
      bbdChanged(ctx);
      break;
    }
    case 3: coef->gain = v; break;
    case 4: coef->noiseLevel = spb::lin(v); break;
    case 5: coef->noiseOn = spb::paramInt(ctx) != 0 ? 1 : 0; break;
    case 6: {
      const float fs = spb::sampleRate(ctx);
      float c = std::fabs(fs) <= 0.00001f
                    ? 0.0f
                    : std::exp(-spb::kTwoPi * static_cast<float>(spb::blockLength(ctx)) * v / fs);
      // A negative corner would make the clock run away; it holds still instead.
      if (c != c) c = 0.0f;
      if (c > 1.0f) c = 1.0f;
      coef->smoothing = c;
      break;
    }
    default: break;
  }
}

void bbdWriteProcess(TorsaCore_Block_Ctx* ctx) {
  const BbdCoef* coef = spb::coefOf<BbdCoef>(ctx);
  BbdState* state = spb::stateOf<BbdState>(ctx);
  int32_t n;
  float* buffer = lineBuffer(ctx, &n);
  if (buffer == nullptr || n != coef->n) return;

  if (state->buckets < coef->stages) {
    state->fade = 0.0f;
  } else {
    state->fade += state->fadeRate;
    if (state->fade < 0.0f) {
      state->fade = 0.0f;
      state->fadeRate = std::fabs(state->fadeRate);
    }
    if (state->fade > 1.0f) state->fade = 1.0f;
  }
  const float cs = coef->smoothing;
  setClock(state, (1.0f - cs) * coef->period + cs * state->period);
  const float p = state->period;
  const float amplitude = coef->noiseOn == 1 ? coef->noiseLevel : 0.0f;

  float previous = state->previous;
  float phase = state->phase;
  uint32_t noise = state->noise;
  int32_t wi = reduce(state->writeIndex, n);
  int32_t buckets = state->buckets;
  const int32_t b = spb::blockLength(ctx);
  for (int32_t i = 0; i < b; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const float v = ctx->input[i] * coef->gain + static_cast<float>(noise) * 2.3283064e-10f * amplitude;
    while (phase <= 1.0f) {
      buffer[wi] = (1.0f - phase) * previous + phase * v;
      phase += p;
      wi = next(wi, n);
      if (buckets < n) ++buckets;
    }
    previous = v;
    phase -= 1.0f;
  }
  state->previous = previous;
  state->phase = phase;
  state->noise = noise;
  state->writeIndex = wi;
  state->buckets = buckets;
}

void bbdWriteReset(TorsaCore_Block_Ctx* ctx) {
  BbdState* state = spb::stateOf<BbdState>(ctx);
  state->buckets = 0;
  state->fade = 0.0f;
  state->fadeRate = std::fabs(state->fadeRate);
}

void bbdReadInit(TorsaCore_Block_Ctx*) {}

void bbdReadProcess(TorsaCore_Block_Ctx* ctx) {
  const Rate rate = fullRate(ctx);
  BbdLink link{};
  if (ctx->resource[0] != nullptr && ctx->resourceWords[0] >= sizeof link / 4)
    std::memcpy(&link, ctx->resource[0], sizeof link);
  int32_t n;
  const float* buffer = lineBuffer(ctx, &n);
  if (link.coef == nullptr || link.state == nullptr || buffer == nullptr || n != link.coef->n) {
    silence(ctx, rate);
    return;
  }
  const BbdState* state = link.state;
  const float p = state->period;
  const float inverse = state->inverse;
  const float fade = state->fade;
  int32_t c = reduce(static_cast<int64_t>(state->writeIndex) - (static_cast<int64_t>(link.coef->stages) - 1), n);
  float e = state->phase;
  for (int32_t i = 0; i < rate.count; ++i) {
    const int32_t g = next(c, n);
    const float w = inverse * e;
    float y = (1.0f - w) * buffer[g] + w * buffer[c];
    y = std::isfinite(y) ? y * fade : 0.0f;
    const int32_t l = spb::saturatingInt(std::ceil((1.0f - e) * inverse));
    c = reduce(static_cast<int64_t>(c) + l, n);
    e = static_cast<float>(l) * p + e - 1.0f;
    ctx->output[i] = y;
  }
}

}  // namespace

using spb::describe;

TorsaCore_Block_Desc* spb_getKfDlyRead(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9109, "QvSPB_KfDlyRead", "Kf Delay Read", 0, 1, 16, 16, 0, 0, 0);
  desc.init = readInit;
  desc.reset = readReset;
  desc.setParam = readSetParam;
  desc.process = readProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getKfDlyReadHalfRate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9127, "QvSPB_KfDlyReadHalfRate", "Kf Delay Read (Half Rate)", 0, 1, 16, 16, 0, 0, 0);
  desc.init = readInit;
  desc.reset = readReset;
  desc.setParam = readHalfSetParam;
  desc.process = readHalfProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getKfDlyVRead(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9111, "QvSPB_KfDlyVRead", "Kf Delay VarRead", 0, 1, 24, 24, 0, 0, 0);
  desc.init = vreadInit;
  desc.reset = vreadReset;
  desc.setParam = vreadSetParam;
  desc.process = vreadProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getKfDlyVReadHalfRate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9128, "QvSPB_KfDlyVReadHalfRate", "Kf Delay VarRead (Half Rate)", 0, 1, 24, 24, 0, 0, 0);
  desc.init = vreadInit;
  desc.reset = vreadReset;
  desc.setParam = vreadHalfSetParam;
  desc.process = vreadHalfProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getKfDlyWrite(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9108, "QvSPB_KfDlyWrite", "Kf Delay Write", 1, 0, 24, 0, 0, 0, 0);
  desc.init = writeInit;
  desc.process = writeProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getKfDlyWriteHalfRate(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9126, "QvSPB_KfDlyWriteHalfRate", "Kf Delay Write (Half Rate)", 1, 0, 24, 0, 0, 0, 0);
  desc.init = writeInit;
  desc.process = writeHalfProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getKfSimpleDly(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 9110, "QvSPB_KfSimpleDly", "Kf Simple Delay", 1, 1, 24, 16, 0, 0, 0);
  desc.init = simpleInit;
  desc.reset = simpleReset;
  desc.setParam = simpleSetParam;
  desc.process = simpleProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getBucketBrigadeRead(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1114, "QvSPB_BucketBrigadeRead", "Bucket Brigade Read", 0, 1, 0, 0, 0, 0, 0);
  desc.init = bbdReadInit;
  desc.process = bbdReadProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getBucketBrigadeWrite(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 1113, "QvSPB_BucketBrigadeWrite", "Bucket Brigade Write", 1, 0, 32, 40, 0, 0, 0);
  desc.init = bbdWriteInit;
  desc.reset = bbdWriteReset;
  desc.setParam = bbdWriteSetParam;
  desc.process = bbdWriteProcess;
  return &desc;
}
