// The convolution blocks: a 2048-tap FIR with no added latency, its taps in
// partitions that grow with their distance from the present sample:
//
//   taps    0..63    directly, for every sample;
//   taps   64..255   three partitions of 64, one 128-point transform pair
//                    per 64 samples (the "head");
//   taps  256..511   four partitions of 64 (the "near tail");
//   taps  512..2047  six partitions of 256, one 512-point transform pair per
//                    hop of 256 samples (the "far tail").
//
// Every 64-sample segment's input is transformed once and serves head and
// near tail alike: their products are summed in one spectrum per segment,
// which one backward transform turns into both. Taps from 256 on reach each
// hop with the response and the history as they stood when the hop began,
// as when one 2048-point transform per hop served them: the near tail's
// partition spectra are kept as the hop began (the cross-fade steps the
// response mid-hop), its segments' spectra were all made before it began.
// The far tail's work runs in the hop before: the far tail's
// input transform over the hop's first blocks, its products after the
// cross-fade's mid-hop step, its backward transform over the last blocks,
// each 512-point transform in steps of a few passes, so that no block
// carries a whole large transform. Only when the response changes after the
// mid-hop point (a slot load) is the next hop's tail made again at its start.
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
#include "engine/blocks/cpu_features.h"
#include "engine/blocks/convolution_kernels.h"
#include "engine/blocks/getters.h"
#include "engine/blocks/real_fft.h"

namespace {

constexpr int32_t kTaps = TORSACORE_IR_TAPS;  // 2048
constexpr int32_t kHop = 256;                 // samples per hop of the tail
constexpr int32_t kDirect = 64;               // taps run directly
constexpr int32_t kSeg = 64;                  // head and near-tail partitions
constexpr int32_t kSegFft = 2 * kSeg;         // 128
constexpr int32_t kFar = 256;                 // far-tail partitions
constexpr int32_t kFarFft = 2 * kFar;         // 512
constexpr int32_t kHeadParts = 3;             // taps 64..255
constexpr int32_t kNearParts = 4;             // taps 256..511
constexpr int32_t kFarParts = 6;              // taps 512..2047
constexpr int32_t kSegRing = 8;               // segment spectra kept
constexpr int32_t kFarRing = kFarParts;       // hop spectra kept
constexpr int32_t kSlotLen = 16;              // the hop's work is laid out in 16 slots of 16 samples
constexpr int32_t kSlots = kHop / kSlotLen;
constexpr int32_t kFadeSlot = kSlots / 2;     // the cross-fade steps at the start of this slot
constexpr int32_t kForwardSlots = 5;          // slots 0..4: the far input's transform
constexpr int32_t kBackwardFirst = 10;        // slots 10..14: the far tail's backward transform
constexpr int32_t kBackwardSlots = 5;
constexpr float kFadeStep = 0.8f;
constexpr float kFadeDone = 0.05f;
constexpr int32_t kNoSlot = -1;
// The history runs forward through a buffer this much longer than the 2048
// samples it keeps, so that it moves back only now and then.
constexpr int32_t kHistoryRoom = kTaps;

// One response as the blocks play it: the reversed taps, then the spectra of
// its partitions, each scaled by the inverse of its transform's size.
constexpr int32_t kHeadAt = kTaps;
constexpr int32_t kNearAt = kHeadAt + kHeadParts * kSegFft;
constexpr int32_t kFarAt = kNearAt + kNearParts * kSegFft;
constexpr int32_t kSetFloats = kFarAt + kFarParts * kFarFft;

// The state's one area, in floats.
constexpr int32_t kSegRingAt = 0;
constexpr int32_t kFarRingAt = kSegRingAt + kSegRing * kSegFft;
constexpr int32_t kHeadOutAt = kFarRingAt + kFarRing * kFarFft;  // the head for this hop's samples
// Two tails, taps 512.. for this hop and the same for the next, being made;
// they change places at each hop's start.
constexpr int32_t kTailsAt = kHeadOutAt + kHop;
constexpr int32_t kFarAccAt = kTailsAt + 2 * kHop;
constexpr int32_t kFarOutAt = kFarAccAt + kFarFft;
constexpr int32_t kWorkAt = kFarOutAt + kFarFft;  // a 512-float spectrum
constexpr int32_t kWork2At = kWorkAt + kFarFft;   // a 512-float signal
constexpr int32_t kNearKeptAt = kWork2At + kFarFft;  // the near tail's partition spectra as the hop began
constexpr int32_t kAreaFloats = kNearKeptAt + kNearParts * kSegFft;

struct ConvCoef {
  int32_t slot;    // QvSPB_Convolution: 0..127, or -1 for none
  int32_t length;  // taps of the current response, 0 for none
  TorsaCore_Conv_Shared* store;
  float* current;  // the response the cabinet block plays
  float* fresh;    // the response of the last load
  float* irWork;   // one partition of a load, before its transform
  RealFft_Setup* segFft;
  RealFft_Setup* farFft;
  uint32_t currentVersion;  // counts changes of current
  uint32_t freshVersion;    // counts loads
};

struct ConvState {
  float fade;       // cabinet cross-fade: 1 after a load, 0 when settled
  int32_t counter;  // blocks of the current hop already played
  // From historyAt: 2048 samples, then room for one block. Only the last 512
  // are ever read, and only they move when the history moves back.
  float* history;
  float* area;
  RealFft_Setup* segFft;
  RealFft_Setup* forwardFft;   // the far input's transform, in steps
  RealFft_Setup* backwardFft;  // the far tail's backward transform, in steps
  int32_t blockLen;            // the block length the history was sized for; 0 = not running
  int32_t historyAt;           // where the history starts in its buffer
  int32_t segCount;            // segment spectra made so far
  int32_t farCount;            // hop spectra made so far
  uint32_t headVersion;        // the response the head output was made with
  uint32_t tailVersion;        // the response the next hop's tail is being made with
  int32_t tailStale;           // the response changed while the next hop's tail was made
  int32_t forwardDropped;      // a reset came while the far input's transform ran
  int32_t backwardDropped;     // a reset came while the far tail's backward transform ran
  uint32_t nearVersion;        // the response whose near spectra are kept
  int32_t nearInTail;          // a reset put the rest of this hop's near tail in its tail
  int32_t tailsSwapped;        // this hop's tail is the second of the two
};

static_assert(sizeof(ConvCoef) <= 8256 && sizeof(ConvState) <= 1064);

void freeBuffers(ConvCoef* coef, ConvState* state) {
  float** buffers[] = {&coef->current, &coef->fresh, &coef->irWork, &state->history, &state->area};
  for (float** b : buffers) {
    rfft_freeFloats(*b);
    *b = nullptr;
  }
  RealFft_Setup** setups[] = {&coef->segFft, &coef->farFft, &state->segFft, &state->forwardFft,
                              &state->backwardFft};
  for (RealFft_Setup** f : setups) {
    rfft_free(*f);
    *f = nullptr;
  }
  state->blockLen = 0;
}

bool running(const ConvState* state) { return state->blockLen > 0; }

float* tailNow(ConvState* state) { return state->area + kTailsAt + (state->tailsSwapped ? kHop : 0); }
float* tailNext(ConvState* state) { return state->area + kTailsAt + (state->tailsSwapped ? 0 : kHop); }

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
  coef->segFft = rfft_createGrid(kSegFft);
  coef->farFft = rfft_createQuartered(kFarFft);
  coef->current = rfft_allocFloats(kSetFloats);
  coef->fresh = rfft_allocFloats(kSetFloats);
  coef->irWork = rfft_allocFloats(kFarFft);
  state->segFft = rfft_createGrid(kSegFft);
  state->forwardFft = rfft_createQuartered(kFarFft);
  state->backwardFft = rfft_createQuartered(kFarFft);
  state->history = rfft_allocFloats(historyFloats(b));
  state->area = rfft_allocFloats(kAreaFloats);
  state->blockLen = b;
  const void* all[] = {coef->segFft,      coef->farFft,        coef->current,        coef->fresh,
                       coef->irWork,      state->segFft,       state->forwardFft,    state->backwardFft,
                       state->history,    state->area};
  for (const void* p : all) {
    if (p == nullptr) {
      freeBuffers(coef, state);
      return;
    }
  }
}

void convRelease(TorsaCore_Block_Ctx* ctx) { freeBuffers(spb::coefOf<ConvCoef>(ctx), spb::stateOf<ConvState>(ctx)); }

void keepNearTail(ConvState* state);

// The history and all that was made from it go; the tail of the hop under
// way was made when it began, and plays out.
void convReset(TorsaCore_Block_Ctx* ctx) {
  ConvState* state = spb::stateOf<ConvState>(ctx);
  if (!running(state)) return;
  keepNearTail(state);
  std::memset(state->history, 0, static_cast<size_t>(historyFloats(state->blockLen)) * sizeof(float));
  state->historyAt = 0;
  float* area = state->area;
  std::memset(area + kSegRingAt, 0, static_cast<size_t>(kTailsAt - kSegRingAt) * sizeof(float));
  std::memset(tailNext(state), 0, kHop * sizeof(float));
  // The near tail's kept partition spectra are the response's, not the
  // history's: they stay.
  std::memset(area + kFarAccAt, 0, static_cast<size_t>(kNearKeptAt - kFarAccAt) * sizeof(float));
  state->forwardDropped = 1;
  state->backwardDropped = 1;
}

void convSharedInit(TorsaCore_Block_Ctx* ctx) { std::memset(ctx->shared, 0, sizeof(TorsaCore_Conv_Shared)); }

// The spectrum of taps [first, first + len) of a reversed response of 2048,
// zero-padded to a transform of 2 len, scaled by 1 / (2 len).
void partitionSpectrum(ConvCoef* coef, const float* time, int32_t first, int32_t len, float* out) {
  RealFft_Setup* fft = len == kSeg ? coef->segFft : coef->farFft;
  float* f = coef->irWork;
  for (int32_t t = 0; t < len; ++t) f[t] = time[kTaps - 1 - (first + t)];
  std::memset(f + len, 0, static_cast<size_t>(len) * sizeof(float));
  rfft_forward(fft, f, out);
  const float scale = 1.0f / static_cast<float>(2 * len);
  for (int32_t i = 0; i < 2 * len; ++i) out[i] *= scale;
}

// Takes n reversed taps (tap n - 1 first); the sender keeps its buffer. A
// count above 2048 changes nothing.
void loadResponse(TorsaCore_Block_Ctx* ctx, const void* reversedTaps, uint32_t n) {
  ConvCoef* coef = spb::coefOf<ConvCoef>(ctx);
  ConvState* state = spb::stateOf<ConvState>(ctx);
  if (n > static_cast<uint32_t>(kTaps) || !running(state)) return;
  float* set = coef->fresh;
  std::memset(set, 0, static_cast<size_t>(kTaps - n) * sizeof(float));
  if (n > 0) std::memcpy(set + (kTaps - n), reversedTaps, n * sizeof(float));
  for (int32_t r = 0; r < kHeadParts; ++r) partitionSpectrum(coef, set, kSeg * (r + 1), kSeg, set + kHeadAt + r * kSegFft);
  for (int32_t r = 0; r < kNearParts; ++r)
    partitionSpectrum(coef, set, kSeg * (r + 4), kSeg, set + kNearAt + r * kSegFft);
  for (int32_t p = 0; p < kFarParts; ++p)
    partitionSpectrum(coef, set, kFar * (p + 2), kFar, set + kFarAt + p * kFarFft);
  ++coef->freshVersion;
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

// Taps 0..63 for outputs i0 .. i0 + 7: for each output, four lanes of 16
// products each (lane l takes the taps m with m % 4 == l), the lanes added
// last. The eight outputs run side by side.
void directEight(const float* taps, const float* x, const float* more, float* out) {
  Lanes4 lo[4] = {}, hi[4] = {};
  for (int32_t m = 0; m < kDirect; m += 4) {
    for (int32_t l = 0; l < 4; ++l) {
      const float t = taps[m + l];
      const Lanes4 tt = {t, t, t, t};
      lo[l] += tt * load4(x + m + l);
      hi[l] += tt * load4(x + m + l + 4);
    }
  }
  const Lanes4 a = (lo[0] + lo[1]) + (lo[2] + lo[3]) + load4(more);
  const Lanes4 b = (hi[0] + hi[1]) + (hi[2] + hi[3]) + load4(more + 4);
  std::memcpy(out, &a, sizeof a);
  std::memcpy(out + 4, &b, sizeof b);
}

#ifdef SPB_HAVE_WIDE_BUILDS
#define CONV_HAVE_WIDE 1
// directEight in one register of eight lanes where the machine has them:
// lane for lane the same products and sums as the two registers of four,
// and no fused multiply-adds, so every output is the same to the bit.
__attribute__((target("avx"))) void directEightWide(const float* taps, const float* x, const float* more,
                                                    float* out) {
  typedef float Lanes8 __attribute__((vector_size(32)));
  Lanes8 acc[4] = {};
  for (int32_t m = 0; m < kDirect; m += 4) {
    for (int32_t l = 0; l < 4; ++l) {
      const float t = taps[m + l];
      const Lanes8 tt = {t, t, t, t, t, t, t, t};
      Lanes8 v;
      std::memcpy(&v, x + m + l, sizeof v);
      acc[l] += tt * v;
    }
  }
  Lanes8 extra;
  std::memcpy(&extra, more, sizeof extra);
  const Lanes8 a = (acc[0] + acc[1]) + (acc[2] + acc[3]) + extra;
  std::memcpy(out, &a, sizeof a);
}

// Sixteen outputs, the same products and sums for each as directEightWide.
// A window of the history serves the first half of the block at one tap
// and the second half at the tap eight before, so it is loaded once for
// both. The eight sums (four lanes, two halves) advance together, tap
// group by tap group, so that their adds overlap. Sixteen registers hold
// the sums and the windows of three lanes; the fourth lane loads its
// windows again.
__attribute__((target("avx"))) void directSixteenWide(const float* taps, const float* x, const float* more,
                                                      float* out) {
  typedef float Lanes8 __attribute__((vector_size(32)));
  constexpr int32_t kKept = 3;
  Lanes8 lo[4] = {}, hi[4] = {}, now[kKept], next[kKept];
#pragma GCC unroll 3
  for (int32_t l = 0; l < kKept; ++l) {
    std::memcpy(&now[l], x + l, sizeof now[l]);
    std::memcpy(&next[l], x + l + 4, sizeof next[l]);
  }
#pragma GCC unroll 16
  for (int32_t m = 0; m < kDirect; m += 4) {
#pragma GCC unroll 4
    for (int32_t l = 0; l < 4; ++l) {
      const float t = taps[m + l];
      const Lanes8 tt = {t, t, t, t, t, t, t, t};
      Lanes8 ahead;
      std::memcpy(&ahead, x + m + l + 8, sizeof ahead);
      if (l < kKept) {
        // Kept in a register: loaded again, it would cost a load.
        __asm__("" : "+x"(ahead));
        lo[l] += tt * now[l];
        now[l] = next[l];
        next[l] = ahead;
      } else {
        Lanes8 w;
        std::memcpy(&w, x + m + l, sizeof w);
        lo[l] += tt * w;
      }
      hi[l] += tt * ahead;
    }
    // Each step's sums are made here. Left to itself, GCC builds each sum
    // as one expression at its last use, after every load, and spills what
    // it loaded.
    __asm__(""
            : "+x"(lo[0]), "+x"(lo[1]), "+x"(lo[2]), "+x"(lo[3]), "+x"(hi[0]), "+x"(hi[1]), "+x"(hi[2]),
              "+x"(hi[3]));
  }
  Lanes8 extra[2];
  std::memcpy(extra, more, sizeof extra);
  const Lanes8 a = (lo[0] + lo[1]) + (lo[2] + lo[3]) + extra[0];
  const Lanes8 b = (hi[0] + hi[1]) + (hi[2] + hi[3]) + extra[1];
  std::memcpy(out, &a, sizeof a);
  std::memcpy(out + 8, &b, sizeof b);
}
#endif

void directSixteen(const float* taps, const float* x, const float* more, float* out) {
  directEight(taps, x, more, out);
  directEight(taps, x + 8, more + 8, out + 8);
}

typedef void (*DirectEight)(const float*, const float*, const float*, float*);

struct DirectKernels {
  DirectEight eight;
  DirectEight sixteen;
};

std::atomic<bool> g_directBaseline{false};

// The machine's best, chosen once, the first time it is asked for, unless a
// test asks for the baseline.
DirectKernels directKernels() {
  static const DirectKernels baseline = {&directEight, &directSixteen};
  static const DirectKernels chosen = [] {
#ifdef CONV_HAVE_WIDE
    if (spb_cpuHasAvx()) return DirectKernels{&directEightWide, &directSixteenWide};
#endif
    return baseline;
  }();
  return g_directBaseline.load(std::memory_order_relaxed) ? baseline : chosen;
}

// The same sums for one output.
float directOne(const float* taps, const float* x, float more) {
  float lane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int32_t m = 0; m < kDirect; m += 4) {
    for (int32_t l = 0; l < 4; ++l) lane[l] += taps[m + l] * x[m + l];
  }
  return (lane[0] + lane[1]) + (lane[2] + lane[3]) + more;
}

float* segSpectrum(ConvState* state, int32_t index) {
  return state->area + kSegRingAt + ((index % kSegRing) + kSegRing) % kSegRing * kSegFft;
}

float* farSpectrum(ConvState* state, int32_t index) {
  return state->area + kFarRingAt + ((index % kFarRing) + kFarRing) % kFarRing * kFarFft;
}

// acc += partitions (`count` of them, spectra from `parts`) against segment
// spectra newest, newest - 1, ...
void segmentProducts(ConvState* state, const float* parts, int32_t count, int32_t newest, float* acc) {
  const float* a[kNearParts];
  const float* b[kNearParts];
  static_assert(kHeadParts <= kNearParts);
  for (int32_t r = 0; r < count; ++r) {
    a[r] = parts + r * kSegFft;
    b[r] = segSpectrum(state, newest - r);
  }
  rfft_multiplyAddSplitParts(a, b, count, acc, kSegFft);
}

// The second half of acc's backward transform into out (64 samples): added
// when add, else stored.
void segmentOut(ConvState* state, const float* acc, float* out, bool add) {
  if (!add) {
    rfft_backwardSecondHalf(state->segFft, acc, out);
    return;
  }
  float* signal = state->area + kWork2At;
  rfft_backwardSecondHalf(state->segFft, acc, signal);
  for (int32_t i = 0; i < kSeg; ++i) out[i] += signal[i];
}

// Taps 64..511 for the segment whose newest spectrum is `newest`, into out:
// the head with the response `set`, the near tail with the spectra kept as
// the hop began, unless a reset left the near tail in the hop's tail. The
// head's and the near tail's products are summed in one sweep, in the order
// the head's first.
void segmentSum(ConvState* state, const float* set, int32_t newest, float* out) {
  float* acc = state->area + kWorkAt;
  const float* a[kHeadParts + kNearParts];
  const float* b[kHeadParts + kNearParts];
  const int32_t count = state->nearInTail ? kHeadParts : kHeadParts + kNearParts;
  for (int32_t r = 0; r < count; ++r) {
    a[r] = r < kHeadParts ? set + kHeadAt + r * kSegFft : state->area + kNearKeptAt + (r - kHeadParts) * kSegFft;
    b[r] = segSpectrum(state, newest - r);
  }
  rfft_multiplySplitParts(a, b, count, acc, kSegFft);
  segmentOut(state, acc, out, false);
}

// What is left of the hop's near tail added into its tail, from the segment
// spectra as they are: a reset is about to clear them, and the hop plays its
// near tail out as it does its far tail.
void keepNearTail(ConvState* state) {
  const int32_t o = state->counter * state->blockLen;
  if (o <= 0 || o >= kHop) return;
  // The newest spectrum is the last segment begun's.
  const int32_t begun = (o + kSeg - 1) / kSeg - 1;
  float* acc = state->area + kWorkAt;
  for (int32_t c = o / kSeg; c < kHop / kSeg; ++c) {
    std::memset(acc, 0, kSegFft * sizeof(float));
    const int32_t newest = state->segCount - 1 + (c - begun);
    segmentProducts(state, state->area + kNearKeptAt, kNearParts, newest - kHeadParts, acc);
    segmentOut(state, acc, tailNow(state) + c * kSeg, true);
  }
  state->nearInTail = 1;
}

// The far tail's products for a hop whose partition 2's hop spectrum is
// `newest`: parts [first, first + count).
void farProducts(ConvState* state, const float* set, int32_t newest, int32_t first, int32_t count) {
  float* acc = state->area + kFarAccAt;
  const float* a[kFarParts];
  const float* b[kFarParts];
  for (int32_t p = 0; p < count; ++p) {
    a[p] = set + kFarAt + (first + p) * kFarFft;
    b[p] = farSpectrum(state, newest - first - p);
  }
  // The first parts start the sum, the others add to it.
  (first == 0 ? rfft_multiplySplitParts : rfft_multiplyAddSplitParts)(a, b, count, acc, kFarFft);
}

// The far tail of the hop now beginning made again from the kept spectra,
// for a response that changed after its work began. The newest hop spectrum
// ends at the last hop's start.
void remakeTail(ConvState* state, const float* set) {
  float* now = tailNow(state);
  std::memset(now, 0, kHop * sizeof(float));
  farProducts(state, set, state->farCount - 1, 0, kFarParts);
  float* signal = state->area + kFarOutAt;
  rfft_backward(state->backwardFft, state->area + kFarAccAt, signal);
  for (int32_t i = 0; i < kHop; ++i) now[i] += signal[kFar + i];
}

// Steps [first, last) of `steps`, when `slot` of `slots` is to run them.
void stepRange(int32_t steps, int32_t slot, int32_t slots, int32_t* first, int32_t* last) {
  *first = steps * slot / slots;
  *last = steps * (slot + 1) / slots;
}

// The hop's work that falls at slot j; in points at the slot's first sample
// in the history.
void runSlot(ConvState* state, const float* set, uint32_t version, int32_t j, const float* in) {
  float* area = state->area;
  if (j % (kSeg / kSlotLen) == 0) {
    const int32_t s = j * kSlotLen;
    rfft_forward(state->segFft, in - kSegFft, segSpectrum(state, state->segCount));
    ++state->segCount;
    const int32_t newest = state->segCount - 1;
    if (j == 0) {
      state->tailsSwapped ^= 1;
      if (state->tailStale || state->tailVersion != version) remakeTail(state, set);
      state->tailStale = 0;
      state->tailVersion = version;
      state->nearInTail = 0;
      if (state->nearVersion != version) {
        std::memcpy(area + kNearKeptAt, set + kNearAt, kNearParts * kSegFft * sizeof(float));
        state->nearVersion = version;
      }
    }
    segmentSum(state, set, newest, area + kHeadOutAt + s);
    state->headVersion = version;
    if (j == kFadeSlot) {
      state->tailVersion = version;
    } else if (j == kFadeSlot + 4) {
      if (version != state->tailVersion) state->tailStale = 1;
    }
  }
  if (j < kForwardSlots) {
    const int32_t steps = rfft_stepCount(state->forwardFft);
    int32_t first, last;
    stepRange(steps, j, kForwardSlots, &first, &last);
    float* out = farSpectrum(state, state->farCount);
    if (j == 0) state->forwardDropped = 0;
    for (int32_t step = first; step < last; ++step) rfft_forwardStep(state->forwardFft, in - kFarFft, out, step);
    if (j == kForwardSlots - 1) {
      if (state->forwardDropped) std::memset(out, 0, kFarFft * sizeof(float));
      ++state->farCount;
    }
  }
  if (j == kFadeSlot || j == kFadeSlot + 1) {
    if (version != state->tailVersion) state->tailStale = 1;
    farProducts(state, set, state->farCount - 1, j == kFadeSlot ? 0 : kFarParts / 2, kFarParts / 2);
  }
  if (j >= kBackwardFirst && j < kBackwardFirst + kBackwardSlots) {
    const int32_t steps = rfft_stepCount(state->backwardFft);
    int32_t first, last;
    stepRange(steps, j - kBackwardFirst, kBackwardSlots, &first, &last);
    float* signal = area + kFarOutAt;
    if (j == kBackwardFirst) state->backwardDropped = 0;
    for (int32_t step = first; step < last; ++step)
      rfft_backwardStep(state->backwardFft, area + kFarAccAt, signal, step);
    // The next tail still holds a hop gone by, or the zeros of a reset
    // that dropped this transform. Added to +0.0 as the tail once was, so
    // that a -0.0 comes out as +0.0 still.
    if (j == kBackwardFirst + kBackwardSlots - 1 && !state->backwardDropped) {
      float* next = tailNext(state);
      for (int32_t i = 0; i < kHop; ++i) next[i] = 0.0f + signal[kFar + i];
    }
  }
}

// One block of b samples through the response `set`, whose changes `version`
// counts.
void convolve(TorsaCore_Block_Ctx* ctx, const float* set, uint32_t version) {
  ConvState* state = spb::stateOf<ConvState>(ctx);
  const int32_t b = state->blockLen;
  float* x = state->history + state->historyAt;
  float* now = x + kTaps;  // this block's first sample
  std::memcpy(now, ctx->input, static_cast<size_t>(b) * sizeof(float));
  if (state->counter >= kHop / b) state->counter = 0;
  const int32_t o = state->counter * b;
  // The slots that begin inside this block, in order.
  for (int32_t j = (o + kSlotLen - 1) / kSlotLen; j * kSlotLen < o + b; ++j)
    runSlot(state, set, version, j, now + (j * kSlotLen - o));
  if (state->headVersion != version) {
    // The response changed inside a segment: its head again, from the
    // segment spectra as they were at the segment's start.
    const int32_t s = o / kSeg * kSeg;
    segmentSum(state, set, state->segCount - 1, state->area + kHeadOutAt + s);
    state->headVersion = version;
  }
  // Output i takes tap 63 .. tap 0 against sample i - 63 .. sample i.
  float* more = state->area + kWork2At;
  const float* head = state->area + kHeadOutAt + o;
  const float* tail = tailNow(state) + o;
  for (int32_t i = 0; i < b; ++i) more[i] = head[i] + tail[i];
  const float* taps = set + kTaps - kDirect;
  const float* window = now - (kDirect - 1);
  float* out = ctx->output;
  int32_t i = 0;
  const DirectKernels direct = directKernels();
  for (; i + 16 <= b; i += 16) direct.sixteen(taps, window + i, more + i, out + i);
  for (; i + 8 <= b; i += 8) direct.eight(taps, window + i, more + i, out + i);
  for (; i < b; ++i) out[i] = directOne(taps, window + i, more[i]);
  ++state->counter;
  state->historyAt += b;
  if (state->historyAt > kHistoryRoom) {
    // Nothing reads further back than the far tail's input transform.
    constexpr int32_t kRead = kFarFft;
    std::memmove(state->history + kTaps - kRead, state->history + state->historyAt + kTaps - kRead,
                 kRead * sizeof(float));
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
    convolve(ctx, coef->fresh, coef->freshVersion);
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
  for (int32_t i = 0; i < kSetFloats; ++i) current[i] = take * target[i] + keep * current[i];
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
    mixInto(coef->current, coef->fresh, keep);
    ++coef->currentVersion;
    state->fade *= keep;
  }
  convolve(ctx, coef->current, coef->currentVersion);
}

}  // namespace

void spb_convolutionSelectBaseline(bool baseline) {
  g_directBaseline.store(baseline, std::memory_order_relaxed);
}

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
  // The block takes its input into its own history before it works, so the
  // list may hand it a copy's source in place.
  desc.readsInputOnly = true;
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
  desc.readsInputOnly = true;  // as the slot's convolution
  return &desc;
}
