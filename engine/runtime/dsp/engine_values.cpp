/*
 * Keeps an engine's coded values: two plain integers, a tempo and a bank of impulse responses.
 * Creation allocates the bank and hands its arrays to the graph's shared convolution record, so
 * later loads and clears write straight into memory the graph run reads. Those writes take the
 * graph's run lock, tempo changes take the program lock, and the two integers go through relaxed
 * atomics with no lock. Callers pass a code and untyped data, and the code alone decides how many
 * bytes are read.
 */
#include "engine/runtime/dsp/engine_values.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

// The initialisers are positional, so their order must match the members of the ops struct.
const TorsaCore_Engine_Value_Ops dspval_ops = {dspval_create, dspval_free, dspval_setByCode, dspval_getByCode};

TorsaCore_Result dspval_init(TorsaCore_Engine_Values* v, TorsaCore_Dsp_Engine* engine) {
  // Zeroing first leaves both array pointers null until they are allocated.
  std::memset(v, 0, sizeof *v);
  void* shared = nullptr;
  if (graph_getConvolutionShared(&engine->graph, &shared) != TORSACORE_OK || shared == nullptr) {
    return TORSACORE_E_NOT_FOUND;
  }
  v->loaded = static_cast<int32_t*>(std::calloc(TORSACORE_IR_SLOTS, sizeof(int32_t)));
  v->store = static_cast<float*>(std::calloc(uint64_t{TORSACORE_IR_SLOTS} * TORSACORE_IR_TAPS, sizeof(float)));
  if (v->loaded == nullptr || v->store == nullptr) {
    // Either allocation may have succeeded; release frees that one, and freeing null does nothing.
    dspval_release(v);
    return TORSACORE_E_SYSTEM;
  }
  v->engine = engine;
  // Publishing comes last, so no failure path above leaves the shared record pointing at freed
  // arrays.
  auto* conv = static_cast<TorsaCore_Conv_Shared*>(shared);
  os_mutexLock(&engine->graph.runLock);
  conv->loadedFlags = v->loaded;
  conv->store = v->store;
  conv->slotCount = TORSACORE_IR_SLOTS;
  os_mutexUnlock(&engine->graph.runLock);
  return TORSACORE_OK;
}

// Frees only the arrays; the record itself belongs to whoever allocated it. Nulling the pointers
// makes a second call harmless.
void dspval_release(TorsaCore_Engine_Values* v) {
  std::free(v->loaded);
  std::free(v->store);
  v->loaded = nullptr;
  v->store = nullptr;
}

// On success the caller owns the context and gives it back through dspval_free; on failure out
// holds null.
TorsaCore_Result dspval_create(TorsaCore_Dsp_Engine* engine, void** out) {
  *out = nullptr;
  auto* v = static_cast<TorsaCore_Engine_Values*>(std::calloc(1, sizeof(TorsaCore_Engine_Values)));
  if (v == nullptr) return TORSACORE_E_SYSTEM;
  const TorsaCore_Result rc = dspval_init(v, engine);
  if (rc != TORSACORE_OK) {
    std::free(v);
    return rc;
  }
  *out = v;
  return TORSACORE_OK;
}

void dspval_free(void* context) {
  auto* v = static_cast<TorsaCore_Engine_Values*>(context);
  if (v == nullptr) return;
  dspval_release(v);
  std::free(v);
}

// The audio thread convolves from the store inside the graph run; a slot is
// rewritten under the run lock, so a run sees either the old response or
// the new one, never a mix.
TorsaCore_Result dspval_loadImpulse(TorsaCore_Engine_Values* v, uint32_t slot, const float* taps, uint32_t count) {
  // With count no larger than a slot, the subtractions below cannot wrap.
  if (slot >= TORSACORE_IR_SLOTS || count > TORSACORE_IR_TAPS) return TORSACORE_E_RANGE;
  if (count > 0 && taps == nullptr) return TORSACORE_E_BAD_ARG;
  float* s = v->store + uint64_t{slot} * TORSACORE_IR_TAPS;
  TorsaCore_Mutex* lock = &v->engine->graph.runLock;
  os_mutexLock(lock);
  // Taps are stored reversed and flush with the slot's end, zeros in front. For three taps,
  // taps[0] lands in the last element, taps[1] just before it and taps[2] before that. A count of
  // 0 gives a silent slot that is still marked loaded.
  std::memset(s, 0, (TORSACORE_IR_TAPS - count) * sizeof(float));
  for (uint32_t i = 0; i < count; ++i) s[TORSACORE_IR_TAPS - 1 - i] = taps[i];
  v->loaded[slot] = 1;
  os_mutexUnlock(lock);
  return TORSACORE_OK;
}

TorsaCore_Result dspval_clearImpulse(TorsaCore_Engine_Values* v, uint32_t slot) {
  if (slot >= TORSACORE_IR_SLOTS) return TORSACORE_E_RANGE;
  TorsaCore_Mutex* lock = &v->engine->graph.runLock;
  os_mutexLock(lock);
  std::memset(v->store + uint64_t{slot} * TORSACORE_IR_TAPS, 0, TORSACORE_IR_TAPS * sizeof(float));
  v->loaded[slot] = 0;
  os_mutexUnlock(lock);
  return TORSACORE_OK;
}

// Copies the bytes, so data need not be aligned.
static uint32_t word(const void* data, uint32_t index) {
  uint32_t w = 0;
  std::memcpy(&w, static_cast<const uint8_t*>(data) + 4 * uint64_t{index}, sizeof w);
  return w;
}

static TorsaCore_Result loadRecord(TorsaCore_Engine_Values* v, const void* data) {
  // The header is four words, with samples from byte 16. A count of 100 with 2 channels needs a
  // first word of at least 200; the 64-bit product cannot wrap.
  const uint32_t words = word(data, 0);
  const uint32_t slot = word(data, 1);
  const uint32_t count = word(data, 2);
  const uint32_t channels = word(data, 3);
  if (slot >= TORSACORE_IR_SLOTS || count > TORSACORE_IR_TAPS) return TORSACORE_E_RANGE;
  // The record must carry the samples it announces.
  if (count > 0 && (channels == 0 || uint64_t{count} * channels > words)) return TORSACORE_E_RANGE;
  // The taps follow the header unaligned for floats in general; copy out.
  float taps[TORSACORE_IR_TAPS];
  std::memcpy(taps, static_cast<const uint8_t*>(data) + 16, uint64_t{count} * sizeof(float));
  return dspval_loadImpulse(v, slot, taps, count);
}

TorsaCore_Result dspval_setByCode(void* context, int32_t code, const void* data) {
  auto* v = static_cast<TorsaCore_Engine_Values*>(context);
  if (v == nullptr || data == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Dsp_Engine* e = v->engine;
  switch (code) {
    case TORSACORE_VALUE_IMMEDIATE:
    case TORSACORE_VALUE_16: {
      int32_t value = 0;
      std::memcpy(&value, data, sizeof value);
      int32_t& field = code == TORSACORE_VALUE_IMMEDIATE ? e->audio.immediateParams : e->audio.engineValue16;
      // Blocks read these on the audio thread.
      std::atomic_ref<int32_t>(field).store(value, std::memory_order_relaxed);
      return TORSACORE_OK;
    }
    case TORSACORE_VALUE_TEMPO: {
      TorsaCore_Graph_Event ev;
      ev.target = nullptr;
      ev.code = TORSACORE_EVENT_CODE_TEMPO;
      ev.kind = TORSACORE_EVENT_KIND_TEMPO;
      std::memcpy(&ev.value.f, data, sizeof ev.value.f);
      ev.flags = 0;
      // Held across both the store and the push, so concurrent setters queue their events in the
      // order they set the tempo.
      os_mutexLock(&e->program.lock);
      e->program.tempo = ev.value.f;
      const TorsaCore_Result rc = graph_pushEvent(&e->graph, &ev);
      os_mutexUnlock(&e->program.lock);
      return rc;
    }
    case TORSACORE_VALUE_IR_LOAD:
      return loadRecord(v, data);
    case TORSACORE_VALUE_IR_CLEAR:
      return dspval_clearImpulse(v, word(data, 0));
    default:
      return TORSACORE_E_BAD_ARG;
  }
}

// Only the two integer codes can be read back. Success returns 4, the bytes written to out, not
// TORSACORE_OK.
TorsaCore_Result dspval_getByCode(void* context, int32_t code, void* out) {
  auto* v = static_cast<TorsaCore_Engine_Values*>(context);
  if (v == nullptr || out == nullptr) return TORSACORE_E_BAD_ARG;
  if (code != TORSACORE_VALUE_IMMEDIATE && code != TORSACORE_VALUE_16) return TORSACORE_E_BAD_ARG;
  int32_t& field = code == TORSACORE_VALUE_IMMEDIATE ? v->engine->audio.immediateParams : v->engine->audio.engineValue16;
  const int32_t value = std::atomic_ref<int32_t>(field).load(std::memory_order_relaxed);
  std::memcpy(out, &value, sizeof value);
  return 4;
}
