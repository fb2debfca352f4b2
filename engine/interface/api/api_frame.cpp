// The engine's frame entries: start and shutdown, status, version, instance
// creation and release, the audio entry and the small entries that touch
// only the frame.
#include <cstring>
#include <mutex>

#include "engine/interface/cabinet/cab_package.h"
#include "engine/interface/api/lifecycle.h"
#include "engine/catalog/model_catalog.h"
#include "engine/interface/api/notify.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/flow/flow_edits.h"
#include "engine/runtime/nodes/node.h"
#include "engine/runtime/memory/pool.h"

namespace {

const int32_t kApplyOrder[TORSACORE_APPLY_ORDER] = {0, 9, 11, 12, 13, 14, 15, 16, 17, 18,
                                                    10, 19, 1, 2, 3, 4, 5, 6, 7, 8};

// Start and shutdown count their callers; two hosts starting the engine on
// two threads at once must not both build it.
std::mutex g_startStop;

// The engine lock lives as long as the process: an entry that waits for it
// while the last yq_exit runs must never find it closed under it.
TorsaCore_Result ensureEngineLock() {
  if (g_engine.lockMade) return TORSACORE_OK;
  if (os_mutexInit(&g_engine.lock) < 0) return TORSACORE_E_SYSTEM;
  g_engine.lockMade = 1;
  return TORSACORE_OK;
}

void freeRegistries() {
  spb_freeRegistry(&g_engine.blocks);
  node_freeRegistry(&g_engine.nodes);
}

TorsaCore_Result buildEngine(const char* firstPath, const char* secondPath) {
  TorsaCore_Result r = inst_initGlobals(firstPath, secondPath);
  if (r < 0) return r;
  r = catalog_buildIdMap();
  if (r < 0) return r;
  r = catalog_buildIndexMap();
  if (r < 0) return r;
  std::memcpy(g_engine.applyOrder, kApplyOrder, sizeof kApplyOrder);
  r = spb_buildRegistry(&g_engine.blocks);
  if (r < 0) return r;
  return node_buildRegistry(&g_engine.nodes);
}

bool engineReady() { return g_engine.status.load() == TORSACORE_STATUS_READY; }

}  // namespace

TorsaCore_Result api_renderEntry(TorsaCore_Instance* instance, const float* const* inputs, float* const* outputs,
                                 int32_t frames, uint8_t runControl) {
  return yq_render(instance->index, inputs, outputs, frames, runControl);
}

extern "C" {

TorsaCore_Result yq_init(const char* firstPath, const char* secondPath) {
  std::lock_guard<std::mutex> serial(g_startStop);
  if (g_engine.startCount.load() != 0) {
    g_engine.startCount.fetch_add(1);
    return TORSACORE_OK;
  }
  int32_t remembered = g_engine.status.exchange(TORSACORE_STATUS_STARTING);
  if (remembered != TORSACORE_STATUS_STOPPED) {
    g_engine.status.store(remembered);
    g_engine.startCount.fetch_add(1);
    return TORSACORE_OK;
  }
  TorsaCore_Result r = ensureEngineLock();
  if (r < 0) {
    g_engine.status.store(TORSACORE_STATUS_STOPPED);
    return r;
  }
  os_mutexLock(&g_engine.lock);
  r = buildEngine(firstPath, secondPath);
  if (r < 0) {
    // A failed start leaves nothing behind, so a later yq_init starts afresh.
    freeRegistries();
    util_poolsDestroy();
    g_engine.status.store(TORSACORE_STATUS_STOPPED);
  } else {
    // The cabinet grids that instances load stay while the engine runs.
    cabpkg_retainGrids();
    g_engine.status.store(TORSACORE_STATUS_READY);
    g_engine.startCount.store(1);
  }
  os_mutexUnlock(&g_engine.lock);
  return r;
}

TorsaCore_Result yq_exit(uint8_t force) {
  std::lock_guard<std::mutex> serial(g_startStop);
  if (!engineReady()) return TORSACORE_E_NOT_CREATED;
  if (g_engine.startCount.load() == 0) return TORSACORE_OK;
  int32_t left = force ? 0 : g_engine.startCount.load() - 1;
  g_engine.startCount.store(left);
  if (left > 0) return TORSACORE_OK;
  g_engine.status.store(TORSACORE_STATUS_STOPPING);
  os_mutexLock(&g_engine.lock);
  TorsaCore_Result r = inst_destroyAll();
  freeRegistries();
  cabpkg_releaseGrids();
  g_engine.status.store(TORSACORE_STATUS_STOPPED);
  os_mutexUnlock(&g_engine.lock);
  return r;
}

int32_t yq_getStatus(void) { return g_engine.status.load(); }

void yq_setStatus(int32_t status) { g_engine.status.store(status); }

bool yq_isReady(void) { return engineReady(); }

// The engine is always linked into its host here: there is no separately
// loaded engine module whose version resource could be read.
int32_t yq_getVersion(char* buffer, size_t capacity) {
  if (buffer && capacity > 0) buffer[0] = 0;
  return 0;
}

// Hosts bracket instance work with this pair; the engine keeps no capture state to take or give back.
TorsaCore_Result yq_captureInstance(void) { return TORSACORE_OK; }

TorsaCore_Result yq_releaseInstanceCapture(void) { return TORSACORE_OK; }

TorsaCore_Result yq_create(const TorsaCore_Resource_Source* source, int32_t* outIndex) {
  if (!outIndex) return TORSACORE_E_BAD_ARG;
  if (!engineReady()) return TORSACORE_E_NOT_CREATED;
  // The open builds the DSP instance from the engine's pools, which only the
  // engine lock guards, so the engine lock stays held through the open (the
  // instance lock is taken inside it, in the usual order).
  os_mutexLock(&g_engine.lock);
  if (!engineReady()) {
    os_mutexUnlock(&g_engine.lock);
    return TORSACORE_E_NOT_CREATED;
  }
  int32_t index = -1;
  TorsaCore_Result r = inst_allocate(&index);
  *outIndex = index;
  if (r < 0) {
    os_mutexUnlock(&g_engine.lock);
    return r;
  }
  TorsaCore_Instance* instance = inst_at(index);
  os_mutexLock(&instance->lock);
  TorsaCore_Render_Binding& b = instance->binding;
  b.inputChannels = 2;
  b.outputChannels = 2;
  b.maxFrames = 128;
  b.sampleRate = 48000;
  b.render = api_renderEntry;
  b.context = instance;
  r = inst_open(instance, source);
  if (r >= 0) instance->state.store(TORSACORE_STATE_CREATED);
  os_mutexUnlock(&instance->lock);
  if (r < 0) {
    // An instance that cannot open is of no use to anyone: free its entry now.
    inst_destroy(index);
    *outIndex = -1;
  }
  os_mutexUnlock(&g_engine.lock);
  return r;
}

TorsaCore_Result yq_release(int32_t index) {
  TorsaCore_Instance* instance = nullptr;
  TorsaCore_Result r = api_enter(index, API_GUARD_STANDARD, &instance);
  if (r < 0) return r;
  // From inside one of this instance's own entries (a listener callback) the
  // instance cannot go: that entry still runs in it, and it holds the
  // instance lock, under which the engine lock is never taken.
  bool inside = os_mutexHeldCount(&instance->lock) > 0;
  api_leave(index);
  if (inside) return TORSACORE_E_BUSY;
  // While the engine lock is held no record is freed, so the guard runs
  // again under it; a shutdown meanwhile finds nothing left to release.
  os_mutexLock(&g_engine.lock);
  r = api_enter(index, API_GUARD_STANDARD, &instance);
  if (r < 0) {
    os_mutexUnlock(&g_engine.lock);
    return r;
  }
  TorsaCore_Change_Callback released = instance->listener.callbacks[0];
  api_leave(index);
  r = inst_destroy(index);
  os_mutexUnlock(&g_engine.lock);
  if (r < 0) return r;
  return notify_released(index, released);
}

TorsaCore_Result yq_render(int32_t index, const float* const* inputs, float* const* outputs, int32_t frames,
                           uint8_t runControl) {
  TorsaCore_Instance* instance = nullptr;
  TorsaCore_Result r = api_enter(index, API_GUARD_BUSY_OK, &instance);
  if (r < 0) return r;
  TorsaCore_Dsp_Instance* dsp = instance->dsp;
  if (dsp->engineCount == 0 || !dsp->engines) {
    r = TORSACORE_E_BAD_ARG;
  } else if (!inputs || !outputs || frames < 0) {
    r = TORSACORE_E_BAD_ARG;
  } else {
    TorsaCore_Dsp_Engine* engine = &dsp->engines[0];
    r = dsp_render(engine, inputs, static_cast<uint32_t>(instance->binding.inputChannels), outputs,
                   static_cast<uint32_t>(instance->binding.outputChannels), static_cast<uint32_t>(frames));
    if (r >= 0) flow_fadeMutedOutput(instance, outputs, frames);
    if (r >= 0 && runControl) {
      dsp_runControl(engine, 0);
      r = TORSACORE_OK;
    }
  }
  api_leave(index);
  return r;
}

TorsaCore_Result yq_getLatency(int32_t index, int32_t* out) {
  TorsaCore_Instance* instance = nullptr;
  TorsaCore_Result r = api_enter(index, API_GUARD_BUSY_OK, &instance);
  if (r < 0) return r;
  TorsaCore_Dsp_Instance* dsp = instance->dsp;
  if (!out || dsp->engineCount == 0 || !dsp->engines) {
    r = TORSACORE_E_BAD_ARG;
  } else {
    uint32_t length = 0;
    r = dsp_getBlockLength(&dsp->engines[0], &length);
    if (r >= 0) {
      *out = static_cast<int32_t>(length);
      r = TORSACORE_OK;
    }
  }
  api_leave(index);
  return r;
}

// Only the guard's answer: the flow resets (yq_resetSignalFlows) are what clear an instance's state.
TorsaCore_Result yq_reset(int32_t index) {
  TorsaCore_Instance* instance = nullptr;
  TorsaCore_Result r = api_enter(index, API_GUARD_STANDARD, &instance);
  if (r < 0) return r;
  api_leave(index);
  return TORSACORE_OK;
}

TorsaCore_Result yq_setChangeListener(int32_t index, const TorsaCore_Change_Listener* listener) {
  TorsaCore_Instance* instance = nullptr;
  TorsaCore_Result r = api_enter(index, API_GUARD_STANDARD, &instance);
  if (r < 0) return r;
  os_mutexLock(&instance->lock);
  r = listener_install(instance, listener);
  os_mutexUnlock(&instance->lock);
  api_leave(index);
  return r;
}

TorsaCore_Result yq_mute(int32_t index, uint8_t mute) {
  TorsaCore_Instance* instance = nullptr;
  TorsaCore_Result r = api_enter(index, API_GUARD_STANDARD, &instance);
  if (r < 0) return r;
  // Called from a listener callback the instance lock is already held, and
  // the engine lock is never taken under it; the entry that runs keeps the
  // instance alive meanwhile.
  if (os_mutexHeldCount(&instance->lock) > 0) {
    r = dspflow_muteAll(&instance->flow, mute != 0);
    api_leave(index);
    return r;
  }
  api_leave(index);
  os_mutexLock(&g_engine.lock);
  r = api_enter(index, API_GUARD_STANDARD, &instance);
  if (r >= 0) {
    os_mutexLock(&instance->lock);
    r = dspflow_muteAll(&instance->flow, mute != 0);
    os_mutexUnlock(&instance->lock);
    api_leave(index);
  }
  os_mutexUnlock(&g_engine.lock);
  return r;
}

TorsaCore_Result yq_disableDspLimits(int32_t index, uint8_t disable) {
  TorsaCore_Instance* instance = nullptr;
  TorsaCore_Result r = api_enter(index, API_GUARD_STANDARD, &instance);
  if (r < 0) return r;
  os_mutexLock(&instance->lock);
  instance->flow.data->limitsOff = disable != 0;
  os_mutexUnlock(&instance->lock);
  api_leave(index);
  return TORSACORE_OK;
}

void yq_resetStats(int32_t index) {
  TorsaCore_Instance* instance = nullptr;
  if (api_enter(index, API_GUARD_NONE, &instance) < 0) return;
  os_mutexLock(&instance->lock);
  std::memset(instance->stats, 0, sizeof instance->stats);
  os_mutexUnlock(&instance->lock);
  api_leave(index);
}

// Models are looked up as they are needed, so nothing is cached; the lock orders the call after an edit.
TorsaCore_Result yq_cacheModelIdx(int32_t index) {
  TorsaCore_Instance* instance = nullptr;
  TorsaCore_Result r = api_enter(index, API_GUARD_NONE, &instance);
  if (r < 0) return r;
  os_mutexLock(&instance->lock);
  os_mutexUnlock(&instance->lock);
  api_leave(index);
  return TORSACORE_OK;
}

// As yq_cacheModelIdx: nothing to cache, the lock only orders the call after an edit in progress.
void yq_cacheModels(int32_t index) {
  TorsaCore_Instance* instance = nullptr;
  if (api_enter(index, API_GUARD_NONE, &instance) < 0) return;
  os_mutexLock(&instance->lock);
  os_mutexUnlock(&instance->lock);
  api_leave(index);
}

}  // extern "C"
