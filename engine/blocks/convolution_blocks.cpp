// The convolution blocks: a 2048-tap FIR with no added latency. The first
// 256 taps run directly for every sample; taps 256..2047 run once per hop of
// 256 samples as one forward and one backward real FFT over the 2048 samples
// before the hop, which yields exactly their contribution to the whole hop.
//
// QvSPB_Convolution plays a slot of the engine's impulse-response store and
// switches at once; QvSPB_ConvolutionCabinetIr takes its response as a
// parameter record and cross-fades to it over 15 hops.
//
// Every impulse response arrives time-reversed: in a buffer of m floats,
// float m - 1 - k holds tap k.
#include <atomic>
#include <cstring>

#include "engine/blocks/conventions.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/real_fft.h"

namespace {

constexpr int32_t kTaps = TORSACORE_IR_TAPS;  // 2048, also the transform size
constexpr int32_t kHop = 256;                 // direct taps, and samples per hop
constexpr int32_t kTailStart = kTaps - kHop;  // 1792: first transform output of the hop
constexpr float kTransformScale = 1.0f / static_cast<float>(kTaps);
constexpr float kFadeStep = 0.8f;
constexpr float kFadeDone = 0.05f;
constexpr int32_t kNoSlot = -1;
// The history runs forward through a buffer this much longer than the 2048
// samples the transform needs, so that it moves back only now and then.
constexpr int32_t kHistoryRoom = kTaps;

struct ConvCoef {
  int32_t slot;    // QvSPB_Convolution: 0..127, or -1 for none
  int32_t length;  // taps of the current response, 0 for none
  TorsaCore_Conv_Shared* store;
  float* currentTime;      // reversed response the cabinet block plays
  float* newTime;          // reversed response of the last load
  float* currentSpectrum;  // spectrum of taps 256..2047 the cabinet block plays
  float* newSpectrum;      // that spectrum for the last load
  float* irWork;           // the tail response of a load, before its transform
  RealFft_Setup* fft;
};

struct ConvState {
  float fade;       // cabinet cross-fade: 1 after a load, 0 when settled
  int32_t counter;  // blocks of the current hop already played
  float* history;   // from historyAt: the last 2048 input samples, then room for one block
  float* spectrumWork;
  float* transformOut;  // the backward transform's output
  float tail[kHop];     // taps 256..2047 applied to the samples of this hop
  int32_t blockLen;     // the block length the history was sized for; 0 = not running
  int32_t historyAt;    // where the history starts in its buffer
};

static_assert(sizeof(ConvCoef) <= 8256 && sizeof(ConvState) <= 1064);

void freeBuffers(ConvCoef* coef, ConvState* state) {
  float** buffers[] = {&coef->currentTime,   &coef->newTime,  &coef->currentSpectrum, &coef->newSpectrum,
                       &coef->irWork,        &state->history, &state->spectrumWork,   &state->transformOut};
  for (float** b : buffers) {
    rfft_freeFloats(*b);
    *b = nullptr;
  }
  rfft_free(coef->fft);
  coef->fft = nullptr;
  state->blockLen = 0;
}

bool running(const ConvState* state) { return state->blockLen > 0; }

int32_t historyFloats(int32_t blockLen) { return kTaps + kHistoryRoom + blockLen; }

void convInit(TorsaCore_Block_Ctx* ctx) {
  ConvCoef* coef = spb::coefOf<ConvCoef>(ctx);
  ConvState* state = spb::stateOf<ConvState>(ctx);
  coef->slot = kNoSlot;
  coef->length = 0;
  coef->store = static_cast<TorsaCore_Conv_Shared*>(ctx->shared);
  // The hop must be a whole number of blocks; any other block length leaves
  // the block passing its input through.
  const int32_t b = spb::blockLength(ctx);
  if (b <= 0 || b > kHop || kHop % b != 0) return;
  coef->fft = rfft_create(kTaps);
  coef->currentTime = rfft_allocFloats(kTaps);
  coef->newTime = rfft_allocFloats(kTaps);
  coef->currentSpectrum = rfft_allocFloats(kTaps);
  coef->newSpectrum = rfft_allocFloats(kTaps);
  coef->irWork = rfft_allocFloats(kTaps);
  state->history = rfft_allocFloats(historyFloats(b));
  state->spectrumWork = rfft_allocFloats(kTaps);
  state->transformOut = rfft_allocFloats(kTaps);
  state->blockLen = b;
  const void* all[] = {coef->fft,    coef->currentTime,   coef->newTime,        coef->currentSpectrum,
                       coef->newSpectrum, coef->irWork, state->history, state->spectrumWork,
                       state->transformOut};
  for (const void* p : all) {
    if (p == nullptr) {
      freeBuffers(coef, state);
      return;
    }
  }
}

void convRelease(TorsaCore_Block_Ctx* ctx) { freeBuffers(spb::coefOf<ConvCoef>(ctx), spb::stateOf<ConvState>(ctx)); }

void convReset(TorsaCore_Block_Ctx* ctx) {
  ConvState* state = spb::stateOf<ConvState>(ctx);
  if (!running(state)) return;
  std::memset(state->history, 0, static_cast<size_t>(historyFloats(state->blockLen)) * sizeof(float));
  state->historyAt = 0;
  std::memset(state->spectrumWork, 0, kTaps * sizeof(float));
  std::memset(state->transformOut, 0, kTaps * sizeof(float));
}

void convSharedInit(TorsaCore_Block_Ctx* ctx) { std::memset(ctx->shared, 0, sizeof(TorsaCore_Conv_Shared)); }

// Takes n reversed taps (tap n - 1 first); the sender keeps its buffer. A
// count above 2048 changes nothing.
void loadResponse(TorsaCore_Block_Ctx* ctx, const void* reversedTaps, uint32_t n) {
  ConvCoef* coef = spb::coefOf<ConvCoef>(ctx);
  ConvState* state = spb::stateOf<ConvState>(ctx);
  if (n > static_cast<uint32_t>(kTaps) || !running(state)) return;
  float* time = coef->newTime;
  std::memset(time, 0, static_cast<size_t>(kTaps - n) * sizeof(float));
  if (n > 0) std::memcpy(time + (kTaps - n), reversedTaps, n * sizeof(float));
  // Taps 256.. in forward order from the front, zero from float 1792 on, so
  // that the hop's transform never wraps around.
  float* tail = coef->irWork;
  for (int32_t j = 0; j < kTailStart; ++j) tail[j] = time[kTailStart - 1 - j];
  std::memset(tail + kTailStart, 0, kHop * sizeof(float));
  rfft_forward(coef->fft, tail, coef->newSpectrum);
  coef->length = static_cast<int32_t>(n);
  state->fade = 1.0f;
  const int32_t loaded = 1;
  graph_postBlockValue(ctx, &loaded);
}

typedef float Lanes4 __attribute__((vector_size(16)));

Lanes4 load4(const float* p) {
  Lanes4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Taps 0..255 for outputs i0 .. i0 + 7: for each output, four lanes of 64
// products each (lane l takes the taps m with m % 4 == l), the lanes added
// last. The eight outputs run side by side.
void directEight(const float* taps, const float* x, const float* tail, float* out) {
  Lanes4 lo[4] = {}, hi[4] = {};
  for (int32_t m = 0; m < kHop; m += 4) {
    for (int32_t l = 0; l < 4; ++l) {
      const float t = taps[m + l];
      const Lanes4 tt = {t, t, t, t};
      lo[l] += tt * load4(x + m + l);
      hi[l] += tt * load4(x + m + l + 4);
    }
  }
  const Lanes4 a = (lo[0] + lo[1]) + (lo[2] + lo[3]) + load4(tail);
  const Lanes4 b = (hi[0] + hi[1]) + (hi[2] + hi[3]) + load4(tail + 4);
  std::memcpy(out, &a, sizeof a);
  std::memcpy(out + 4, &b, sizeof b);
}

// The same sums for one output.
float directOne(const float* taps, const float* x, float tail) {
  float lane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int32_t m = 0; m < kHop; m += 4) {
    for (int32_t l = 0; l < 4; ++l) lane[l] += taps[m + l] * x[m + l];
  }
  return (lane[0] + lane[1]) + (lane[2] + lane[3]) + tail;
}

// The direct taps and the hop's tail for one block of b samples.
void convolve(TorsaCore_Block_Ctx* ctx, const float* time, const float* spectrum) {
  ConvCoef* coef = spb::coefOf<ConvCoef>(ctx);
  ConvState* state = spb::stateOf<ConvState>(ctx);
  const int32_t b = state->blockLen;
  float* x = state->history + state->historyAt;
  std::memcpy(x + kTaps, ctx->input, static_cast<size_t>(b) * sizeof(float));
  if (state->counter >= kHop / b) {
    state->counter = 0;
    rfft_forward(coef->fft, x, state->spectrumWork);
    rfft_multiply(state->spectrumWork, spectrum, state->spectrumWork, kTaps, kTransformScale);
    rfft_backward(coef->fft, state->spectrumWork, state->transformOut);
    std::memcpy(state->tail, state->transformOut + kTailStart, kHop * sizeof(float));
  }
  // Output i takes tap 255 .. tap 0 against sample i - 255 .. sample i.
  const float* taps = time + kTailStart;
  const float* window = x + kTailStart + 1;
  const float* tail = state->tail + b * state->counter;
  float* out = ctx->output;
  int32_t i = 0;
  for (; i + 8 <= b; i += 8) directEight(taps, window + i, tail + i, out + i);
  for (; i < b; ++i) out[i] = directOne(taps, window + i, tail[i]);
  ++state->counter;
  state->historyAt += b;
  if (state->historyAt > kHistoryRoom) {
    std::memmove(state->history, state->history + state->historyAt, kTaps * sizeof(float));
    state->historyAt = 0;
  }
}

void passThrough(TorsaCore_Block_Ctx* ctx) {
  if (ctx->output != ctx->input)
    std::memcpy(ctx->output, ctx->input, static_cast<size_t>(spb::blockLength(ctx)) * sizeof(float));
}

// The store as the engine published it, or null while it has not.
const TorsaCore_Conv_Shared* boundStore(const ConvCoef* coef) {
  const TorsaCore_Conv_Shared* store = coef->store;
  if (store == nullptr || store->loadedFlags == nullptr || store->store == nullptr) return nullptr;
  return store;
}

bool slotUsable(const TorsaCore_Conv_Shared* store, int32_t slot) {
  return slot >= 0 && slot < TORSACORE_IR_SLOTS && slot < store->slotCount;
}

// The last `length` floats of the slot: its taps length - 1 down to 0.
void loadFromSlot(TorsaCore_Block_Ctx* ctx, int32_t slot, uint32_t length) {
  const TorsaCore_Conv_Shared* store = boundStore(spb::coefOf<ConvCoef>(ctx));
  if (store == nullptr || !slotUsable(store, slot) || length > static_cast<uint32_t>(kTaps)) return;
  const float* end = store->store + static_cast<size_t>(slot + 1) * kTaps;
  loadResponse(ctx, end - length, length);
}

// 1 slot (-1 for none, 0..127; anything else is ignored), 2 response length
// in taps (up to 2048, only while a slot is set). Both are integers.
void slotSetParam(TorsaCore_Block_Ctx* ctx) {
  ConvCoef* coef = spb::coefOf<ConvCoef>(ctx);
  const int32_t v = spb::paramInt(ctx);
  switch (ctx->paramIndex) {
    case 1:
      if (v < kNoSlot || v >= TORSACORE_IR_SLOTS) return;
      coef->slot = v;
      if (v != kNoSlot && coef->length >= 1) loadFromSlot(ctx, v, static_cast<uint32_t>(coef->length));
      break;
    case 2:
      if (static_cast<uint32_t>(v) > static_cast<uint32_t>(kTaps) || coef->slot == kNoSlot) return;
      loadFromSlot(ctx, coef->slot, static_cast<uint32_t>(v));
      break;
    default: break;
  }
}

void slotProcess(TorsaCore_Block_Ctx* ctx) {
  const ConvCoef* coef = spb::coefOf<ConvCoef>(ctx);
  const TorsaCore_Conv_Shared* store = boundStore(coef);
  bool play = running(spb::stateOf<ConvState>(ctx)) && coef->length > 0 && store != nullptr &&
              slotUsable(store, coef->slot);
  // The engine rewrites and clears slots from another thread while blocks run.
  if (play) play = std::atomic_ref<int32_t>(store->loadedFlags[coef->slot]).load(std::memory_order_acquire) != 0;
  if (play)
    convolve(ctx, coef->newTime, coef->newSpectrum);
  else
    passThrough(ctx);
}

// 1: the address of a record {int32 count; float taps[count]}, taps reversed.
void cabinetSetParam(TorsaCore_Block_Ctx* ctx) {
  if (ctx->paramIndex != 1 || ctx->value == nullptr) return;
  const unsigned char* record = static_cast<const unsigned char*>(ctx->value);
  int32_t count;
  std::memcpy(&count, record, sizeof count);
  loadResponse(ctx, record + sizeof count, static_cast<uint32_t>(count));
}

void mixInto(float* current, const float* target, float keep) {
  const float take = 1.0f - keep;
  for (int32_t i = 0; i < kTaps; ++i) current[i] = take * target[i] + keep * current[i];
}

void cabinetProcess(TorsaCore_Block_Ctx* ctx) {
  ConvCoef* coef = spb::coefOf<ConvCoef>(ctx);
  ConvState* state = spb::stateOf<ConvState>(ctx);
  if (coef->length <= 0 || !running(state)) {
    passThrough(ctx);
    return;
  }
  // One fade step per hop, halfway through it.
  if (state->counter == kHop / state->blockLen / 2 && state->fade > 0.0f) {
    float keep = kFadeStep;
    if (state->fade < kFadeDone) {
      state->fade = 0.0f;
      keep = 0.0f;
    }
    mixInto(coef->currentTime, coef->newTime, keep);
    mixInto(coef->currentSpectrum, coef->newSpectrum, keep);
    state->fade *= keep;
  }
  convolve(ctx, coef->currentTime, coef->currentSpectrum);
}

}  // namespace

using spb::describe;

TorsaCore_Block_Desc* spb_getConvolution(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10012, "QvSPB_Convolution", "Convolution", 1, 1, 8256, 1064, 0, 24, 0);
  desc.init = convInit;
  desc.initShared = convSharedInit;
  desc.release = convRelease;
  desc.reset = convReset;
  desc.setParam = slotSetParam;
  desc.process = slotProcess;
  return &desc;
}

TorsaCore_Block_Desc* spb_getConvolutionCabinetIr(void) {
  static TorsaCore_Block_Desc desc;
  describe(&desc, 10025, "QvSPB_ConvolutionCabinetIr", "Conv Cabinet IR", 1, 1, 8256, 1064, 0, 0, 0);
  desc.init = convInit;
  desc.release = convRelease;
  desc.reset = convReset;
  desc.setParam = cabinetSetParam;
  desc.process = cabinetProcess;
  return &desc;
}
