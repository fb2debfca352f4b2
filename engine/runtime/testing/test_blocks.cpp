/*
 * Supplies the small processing blocks that runtime tests build graphs from, each a set of
 * callbacks tied together by a static descriptor. Parameter callbacks store a value in the block's
 * coefficient or state memory, the process callback reads it back for each run of 16 samples, and
 * the quiet, passes and shut predicates answer from the same memory. Most callbacks also count
 * their calls in one global log, which tests clear and then inspect. Descriptors are reached
 * through a table of getters, which serves both the size lookup and the registry setup.
 */
#include "engine/runtime/testing/test_blocks.h"

#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "engine/runtime/graph/graph.h"

TestBlockLog g_testBlockLog;

// Clears the onRelease hook along with the counters, so a test must install its hook after this
// call.
void testBlocksResetLog() { std::memset(&g_testBlockLog, 0, sizeof g_testBlockLog); }

namespace {

// Samples per port in one run. Ports lie end to end in a block's buffers, so sample i of port p is
// at p x 16 + i.
constexpr int kN = 16;

// Reads the SSE control word of the calling thread; other targets get 0, so a test can't expect
// mode bits there.
uint32_t mxcsr() {
#if defined(__x86_64__) || defined(__SSE__)
  return _mm_getcsr();
#else
  return 0;
#endif
}

void countInit(TorsaCore_Block_Ctx*) { ++g_testBlockLog.inits; }
void countReset(TorsaCore_Block_Ctx* ctx) {
  ++g_testBlockLog.resets;
  // Clears just the first four bytes, which is where the gain blocks keep the run counter that
  // testGainBlocks reads.
  if (ctx->state != nullptr) std::memset(ctx->state, 0, sizeof(uint32_t));
}
void countRelease(TorsaCore_Block_Ctx* ctx) {
  // Counted before the hook runs, so a hook reading the log already sees its own release. The
  // gains and the delay all use this callback.
  ++g_testBlockLog.releases;
  if (g_testBlockLog.onRelease != nullptr) g_testBlockLog.onRelease(ctx);
}
void recordParam(TorsaCore_Block_Ctx* ctx) {
  ++g_testBlockLog.setParams;
  g_testBlockLog.lastParamIndex = ctx->paramIndex;
  // Copies the raw four bytes, so one field serves both float and int parameters: a gain of 1.0 is
  // logged as 0x3f800000, a channel of 3 as 3.
  std::memcpy(&g_testBlockLog.lastParamWord, ctx->value, 4);
}

// Starts at unity, so a gain block copies its input until a parameter arrives.
void gainInit(TorsaCore_Block_Ctx* ctx) {
  countInit(ctx);
  const float one = 1.0f;
  std::memcpy(ctx->coef, &one, sizeof one);
}
void gainParam(TorsaCore_Block_Ctx* ctx) {
  recordParam(ctx);
  // Other parameter indexes are still logged by recordParam but leave the gain as it was.
  if (ctx->paramIndex == 0) std::memcpy(ctx->coef, ctx->value, sizeof(float));
}
void gainProcess(TorsaCore_Block_Ctx* ctx) {
  ++g_testBlockLog.processes;
  // Taken inside the run, so the log shows the floating-point mode in force while blocks process.
  // The other process callbacks leave this field alone.
  g_testBlockLog.lastMxcsr = mxcsr();
  float g = 0;
  std::memcpy(&g, ctx->coef, sizeof g);
  for (int i = 0; i < kN; ++i) ctx->output[i] = ctx->input[i] * g;
  *static_cast<uint32_t*>(ctx->state) += 1;
}

void sumProcess(TorsaCore_Block_Ctx* ctx) {
  ++g_testBlockLog.processes;
  // The second input port follows the first in the same buffer: output[3] is input[3] + input[19].
  for (int i = 0; i < kN; ++i) ctx->output[i] = ctx->input[i] + ctx->input[kN + i];
}

void zeroProcess(TorsaCore_Block_Ctx* ctx) {
  ++g_testBlockLog.processes;
  std::memset(ctx->output, 0, kN * sizeof(float));
}

// The channel is kept as an int32 in the coefficient memory, where channelSet puts it; memcpy
// reads it without assuming a type for that memory.
int32_t channelParam(const TorsaCore_Block_Ctx* ctx) {
  int32_t ch = 0;
  std::memcpy(&ch, ctx->coef, sizeof ch);
  return ch;
}
void channelSet(TorsaCore_Block_Ctx* ctx) {
  recordParam(ctx);
  if (ctx->paramIndex == 0) std::memcpy(ctx->coef, ctx->value, sizeof(int32_t));
}
void inputProcess(TorsaCore_Block_Ctx* ctx) {
  ++g_testBlockLog.processes;
  std::memcpy(ctx->output, ctx->audio->inputs[channelParam(ctx)], kN * sizeof(float));
}
void outputProcess(TorsaCore_Block_Ctx* ctx) {
  ++g_testBlockLog.processes;
  std::memcpy(ctx->audio->outputs[channelParam(ctx)], ctx->input, kN * sizeof(float));
}

void posterProcess(TorsaCore_Block_Ctx* ctx) {
  ++g_testBlockLog.processes;
  graph_postBlockValue(ctx, &ctx->input[0]);
}

void busInitShared(TorsaCore_Block_Ctx* ctx) {
  // Clears the 64 bytes that g_busGet declares as its shared area; g_busPut declares none and
  // names the get type instead.
  ++g_testBlockLog.sharedInits;
  std::memset(ctx->shared, 0, 64);
}
// The area isn't cleared after reading, so a get that runs before the put sees what the last put
// left, or zeros if there was none. Neither bus callback adds to the process count.
void busGetProcess(TorsaCore_Block_Ctx* ctx) { std::memcpy(ctx->output, ctx->shared, kN * sizeof(float)); }
void busPutProcess(TorsaCore_Block_Ctx* ctx) { std::memcpy(ctx->shared, ctx->input, kN * sizeof(float)); }

void convInitShared(TorsaCore_Block_Ctx* ctx) {
  ++g_testBlockLog.sharedInits;
  // The shared size declared in g_conv, 24 bytes, has to cover this struct.
  std::memset(ctx->shared, 0, sizeof(TorsaCore_Conv_Shared));
}
void convProcess(TorsaCore_Block_Ctx* ctx) {
  ++g_testBlockLog.processes;
  const auto* s = static_cast<const TorsaCore_Conv_Shared*>(ctx->shared);
  // The gain is the last tap of slot 0. Without a store, or with slot 0 not loaded, the block
  // passes its input at 1.0.
  const float g = s->store != nullptr && s->loadedFlags[0] != 0 ? s->store[TORSACORE_IR_TAPS - 1] : 1.0f;
  // Tests load slot 0 with responses of one repeated tap; a run must see
  // one response whole.
  if (s->store != nullptr && s->loadedFlags[0] != 0) {
    for (int i = 0; i < TORSACORE_IR_TAPS; ++i) {
      if (s->store[i] != g) {
        // Counts once per run however many taps differ. If a load from 0.5 to 0.25 is half done,
        // the last tap is still 0.5 and tap 0 already 0.25, so the run counts as torn.
        ++g_testBlockLog.tornReads;
        break;
      }
    }
  }
  for (int i = 0; i < kN; ++i) ctx->output[i] = ctx->input[i] * g;
}

TorsaCore_Block_Desc g_gain = {TEST_BLOCK_GAIN, gainInit, nullptr, countRelease, countReset, gainParam, gainProcess,
                               8, 8, 0, 0, 0, 0, 1, 1, "QvSPB_TestGain", "Test Gain", nullptr, nullptr, false, false, nullptr, TORSACORE_BLOCK_WORK_OWN, nullptr};
TorsaCore_Block_Desc g_sum = {TEST_BLOCK_SUM, nullptr, nullptr, nullptr, nullptr, nullptr, sumProcess,
                              0, 0, 0, 0, 0, 0, 2, 1, "QvSPB_TestSum", "Test Sum", nullptr, nullptr, false, false, nullptr, TORSACORE_BLOCK_WORK_OWN, nullptr};
TorsaCore_Block_Desc g_zero = {TEST_BLOCK_ZERO, nullptr, nullptr, nullptr, nullptr, nullptr, zeroProcess,
                               0, 0, 0, 0, 0, 0, 0, 1, "QvSPB_TestZero", "Test Zero", nullptr, nullptr, false, false, nullptr, TORSACORE_BLOCK_WORK_OWN, nullptr};
TorsaCore_Block_Desc g_input = {TEST_BLOCK_INPUT, countInit, nullptr, nullptr, nullptr, channelSet, inputProcess,
                                8, 0, 0, 0, 0, 0, 0, 1, "QvSPB_TestInput", "Test Input", nullptr, nullptr, false, false, nullptr, TORSACORE_BLOCK_WORK_OWN, nullptr};
TorsaCore_Block_Desc g_output = {TEST_BLOCK_OUTPUT, countInit, nullptr, nullptr, nullptr, channelSet, outputProcess,
                                 8, 0, 0, 0, 0, 0, 1, 0, "QvSPB_TestOutput", "Test Output", nullptr, nullptr, false, false, nullptr, TORSACORE_BLOCK_WORK_OWN, nullptr};
TorsaCore_Block_Desc g_poster = {TEST_BLOCK_POSTER, nullptr, nullptr, nullptr, nullptr, nullptr, posterProcess,
                                 0, 0, 0, 0, 0, 0, 1, 0, "QvSPB_TestPoster", "Test Poster", nullptr, nullptr, false, false, nullptr, TORSACORE_BLOCK_WORK_OWN, nullptr};
// Has no process callback, yet asks for 16 bytes each of coefficient, state and large memory; it
// is the one type here with large bytes.
TorsaCore_Block_Desc g_silent = {TEST_BLOCK_SILENT, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 16, 16, 16, 0, 0, 0, 1, 1, "QvSPB_TestSilent", "Test Silent", nullptr, nullptr, false, false, nullptr, TORSACORE_BLOCK_WORK_OWN, nullptr};
TorsaCore_Block_Desc g_busGet = {TEST_BLOCK_BUS_GET, nullptr, busInitShared, nullptr, nullptr, nullptr, busGetProcess,
                                 0, 0, 0, 64, 0, 0, 0, 1, "QvSPB_TestGetBus", "Test GetBus", nullptr, nullptr, false, false, nullptr, TORSACORE_BLOCK_WORK_OWN, nullptr};
TorsaCore_Block_Desc g_busPut = {TEST_BLOCK_BUS_PUT, nullptr, nullptr, nullptr, nullptr, nullptr, busPutProcess,
                                 0, 0, 0, 0, 0, TEST_BLOCK_BUS_GET, 1, 0, "QvSPB_TestPutBus", "Test PutBus", nullptr, nullptr, false, false, nullptr, TORSACORE_BLOCK_WORK_OWN, nullptr};
TorsaCore_Block_Desc g_conv = {TEST_BLOCK_CONVOLUTION, countInit, convInitShared, nullptr, nullptr, nullptr,
                               convProcess, 8, 8, 0, 24, 0, 0, 1, 1, "QvSPB_Convolution", "Convolution", nullptr, nullptr, false, false, nullptr, TORSACORE_BLOCK_WORK_OWN, nullptr};

// Shares its callbacks with g_gain, so its runs are counted in state too; only the id, the names
// and the read-only flag differ.
TorsaCore_Block_Desc g_readerGain = {TEST_BLOCK_READER_GAIN, gainInit, nullptr, countRelease, countReset, gainParam,
                                     gainProcess, 8, 8, 0, 0, 0, 0, 1, 1, "QvSPB_TestReaderGain", "Test Reader Gain",
                                     nullptr, nullptr, false, true, nullptr, TORSACORE_BLOCK_WORK_OWN, nullptr};
bool gainPasses(const TorsaCore_Block_Ctx* ctx) {
  float g = 0;
  std::memcpy(&g, ctx->coef, sizeof g);
  return g == 1.0f;
}
// Keeps no run counter in state, unlike gainProcess, so a run that is left out loses nothing but
// the log's count.
void passingGainProcess(TorsaCore_Block_Ctx* ctx) {
  ++g_testBlockLog.processes;
  float g = 0;
  std::memcpy(&g, ctx->coef, sizeof g);
  for (int i = 0; i < kN; ++i) ctx->output[i] = ctx->input[i] * g;
}
TorsaCore_Block_Desc g_passingGain = {TEST_BLOCK_PASSING_GAIN, gainInit, nullptr, countRelease, nullptr, gainParam,
                                      passingGainProcess, 8, 8, 0, 0, 0, 0, 1, 1, "QvSPB_TestPassingGain",
                                      "Test Passing Gain", nullptr, nullptr, false, true, gainPasses, TORSACORE_BLOCK_WORK_OWN, nullptr};
bool gainQuiet(const TorsaCore_Block_Ctx* ctx) {
  float g = 0;
  std::memcpy(&g, ctx->coef, sizeof g);
  // Both tests matter: -0.0 compares as >= 0, but would turn +0.0 input into -0.0, while a NaN
  // gain fails the comparison.
  return g >= 0.0f && !std::signbit(g);
}
TorsaCore_Block_Desc g_quietGain = {TEST_BLOCK_QUIET_GAIN, gainInit, nullptr, countRelease, nullptr, gainParam,
                                    passingGainProcess, 8, 8, 0, 0, 0, 0, 1, 1, "QvSPB_TestQuietGain",
                                    "Test Quiet Gain", gainQuiet, nullptr, true, false, nullptr, TORSACORE_BLOCK_WORK_OWN, nullptr};
struct Glide {
  float gain;
  float target;
  int32_t steps;  // blocks left until it reaches the target
};
Glide* glideOf(const TorsaCore_Block_Ctx* ctx) { return static_cast<Glide*>(ctx->state); }
void glideInit(TorsaCore_Block_Ctx* ctx) {
  countInit(ctx);
  *glideOf(ctx) = Glide{0.0f, 0.0f, 0};
}
void glideParam(TorsaCore_Block_Ctx* ctx) {
  recordParam(ctx);
  if (ctx->paramIndex != 0) return;
  Glide* s = glideOf(ctx);
  std::memcpy(&s->target, ctx->value, sizeof s->target);
  // A new target restarts the two-block glide from the current gain, even in mid-glide. A target
  // equal to the current gain needs no glide and leaves the block settled.
  s->steps = s->target == s->gain ? 0 : 2;
}
void glideProcess(TorsaCore_Block_Ctx* ctx) {
  ++g_testBlockLog.processes;
  Glide* s = glideOf(ctx);
  // Once shut it writes a literal +0.0, since multiplying negative samples by 0 would give -0.0.
  for (int i = 0; i < kN; ++i) ctx->output[i] = s->steps == 0 && s->gain == 0.0f ? 0.0f : ctx->input[i] * s->gain;
  if (s->steps == 0) return;
  --s->steps;
  // The new gain takes effect in the next run. Going from 0 to 1, the first run uses 0, the second
  // 0.5 and the third 1.
  s->gain = s->steps == 0 ? s->target : 0.5f * (s->gain + s->target);
  // Called after the final gain is stored, so the predicates already give their settled answers at
  // this point.
  if (s->steps == 0) graph_blockSettled(ctx);
}
// Says no during a glide, because the glide advances only when glideProcess runs.
bool glideQuiet(const TorsaCore_Block_Ctx* ctx) {
  const Glide* s = glideOf(ctx);
  return s->steps == 0 && !std::signbit(s->gain);
}
bool glidePasses(const TorsaCore_Block_Ctx* ctx) { return glideOf(ctx)->steps == 0 && glideOf(ctx)->gain == 1.0f; }
bool glideShut(const TorsaCore_Block_Ctx* ctx) { return glideOf(ctx)->steps == 0 && glideOf(ctx)->gain == 0.0f; }
TorsaCore_Block_Desc g_glideGain = {TEST_BLOCK_GLIDE_GAIN, glideInit, nullptr, countRelease, nullptr, glideParam,
                                    glideProcess, 0, 16, 0, 0, 0, 0, 1, 1, "QvSPB_TestGlideGain",
                                    "Test Glide Gain", glideQuiet, nullptr, true, true, glidePasses,
                                    TORSACORE_BLOCK_WORK_OWN, glideShut};
void delayProcess(TorsaCore_Block_Ctx* ctx) {
  ++g_testBlockLog.processes;
  float* held = static_cast<float*>(ctx->state);
  // Saved before any output is written, and the loop runs downwards, so the result is also right
  // if input and output are the same buffer. With 0.5 held and input 1 to 16, the output is 0.5, 1
  // to 15, and 16 is held.
  const float last = ctx->input[kN - 1];
  for (int i = kN - 1; i > 0; --i) ctx->output[i] = ctx->input[i - 1];
  ctx->output[0] = *held;
  *held = last;
}
bool delayQuiet(const TorsaCore_Block_Ctx* ctx) {
  uint32_t bits = 0;
  std::memcpy(&bits, ctx->state, sizeof bits);
  // Compares bits rather than values, because a held -0.0 equals zero but would still come out as
  // -0.0.
  return bits == 0;
}
TorsaCore_Block_Desc g_delay = {TEST_BLOCK_DELAY, countInit, nullptr, countRelease, nullptr, nullptr,
                                delayProcess, 0, 8, 0, 0, 0, 0, 1, 1, "QvSPB_TestDelay",
                                "Test Delay", delayQuiet, nullptr, false, false, nullptr,
                                TORSACORE_BLOCK_WORK_OWN, nullptr};
// Same callback as g_sum, but declared as a plain sum, so sumProcess must do nothing to the signal
// beyond adding its inputs.
TorsaCore_Block_Desc g_plainSum = {TEST_BLOCK_PLAIN_SUM, nullptr, nullptr, nullptr, nullptr, nullptr, sumProcess,
                                   0, 0, 0, 0, 0, 0, 2, 1, "QvSPB_TestPlainSum", "Test Plain Sum", nullptr, nullptr,
                                   false, false, nullptr, TORSACORE_BLOCK_SUMS, nullptr};
TorsaCore_Block_Desc g_readerSum = {TEST_BLOCK_READER_SUM, nullptr, nullptr, nullptr, nullptr, nullptr, sumProcess,
                                    0, 0, 0, 0, 0, 0, 2, 1, "QvSPB_TestReaderSum", "Test Reader Sum", nullptr, nullptr,
                                    false, true, nullptr, TORSACORE_BLOCK_WORK_OWN, nullptr};

// A new block needs a getter here and an entry in kGetters; without the entry neither
// testBlockSizes nor the registry finds it.
TorsaCore_Block_Desc* getGain() { return &g_gain; }
TorsaCore_Block_Desc* getSum() { return &g_sum; }
TorsaCore_Block_Desc* getZero() { return &g_zero; }
TorsaCore_Block_Desc* getInput() { return &g_input; }
TorsaCore_Block_Desc* getOutput() { return &g_output; }
TorsaCore_Block_Desc* getPoster() { return &g_poster; }
TorsaCore_Block_Desc* getSilent() { return &g_silent; }
TorsaCore_Block_Desc* getBusGet() { return &g_busGet; }
TorsaCore_Block_Desc* getBusPut() { return &g_busPut; }
TorsaCore_Block_Desc* getConv() { return &g_conv; }
TorsaCore_Block_Desc* getReaderGain() { return &g_readerGain; }
TorsaCore_Block_Desc* getReaderSum() { return &g_readerSum; }
TorsaCore_Block_Desc* getPassingGain() { return &g_passingGain; }
TorsaCore_Block_Desc* getPlainSum() { return &g_plainSum; }
TorsaCore_Block_Desc* getQuietGain() { return &g_quietGain; }
TorsaCore_Block_Desc* getGlideGain() { return &g_glideGain; }
TorsaCore_Block_Desc* getDelay() { return &g_delay; }

// The convolution type first, so its shared area sits at offset 0.
const TorsaCore_Block_Getter kGetters[] = {getConv,   getGain,   getSum,    getZero,   getInput,     getOutput,
                                           getPoster, getSilent, getBusGet, getBusPut, getReaderGain, getReaderSum,
                                           getPassingGain, getPlainSum, getQuietGain, getGlideGain, getDelay};

}  // namespace

// Returns false for an unknown type and leaves out untouched. The order is coefficient, state,
// large: the plain gain gives {8, 8, 0}.
bool testBlockSizes(uint32_t type, std::array<uint64_t, 3>& out) {
  for (TorsaCore_Block_Getter get : kGetters) {
    const TorsaCore_Block_Desc* d = get();
    if (static_cast<uint32_t>(d->typeId) == type) {
      out = {d->coefBytes, d->stateBytes, d->largeBytes};
      return true;
    }
  }
  return false;
}

void testRegistryInit(TestRegistry* r, bool withConvolution) {
  util_mapInit(&r->map, r->arena, sizeof r->arena);
  // Leaves out the first getter, so the convolution type must stay at the head of kGetters; 16 of
  // the 17 types are then registered.
  const uint32_t skip = withConvolution ? 0 : 1;
  graph_registerBlockTypes(&r->map, kGetters + skip, static_cast<uint32_t>(std::size(kGetters)) - skip,
                           &r->sharedBytes);
}

// Meaningful only for the two types run by gainProcess; the passing and quiet gains never advance
// this word, and the glide and delay keep other data there.
uint32_t testGainBlocks(const TorsaCore_Block_Ctx* ctx) { return *static_cast<const uint32_t*>(ctx->state); }
