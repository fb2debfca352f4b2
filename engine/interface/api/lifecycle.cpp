/*
 * Carries an engine instance from allocation to release and counts the entries working inside it.
 * inst_initGlobals has to run first, then inst_allocate puts a record in the table in the building
 * state, and inst_open binds its resources, builds the DSP and fills the flow records. Neither
 * moves the state on to created, and until that happens api_enter turns callers away. api_enter
 * and api_leave raise and lower a holder count per table index; inst_destroy empties the table
 * entry first and then waits for that count to reach zero before it takes the instance apart.
 */
#include "engine/interface/api/lifecycle.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/interface/cabinet/cab_package.h"
#include "engine/interface/api/notify.h"
#include "engine/runtime/flow/flow_edits.h"
#include "engine/runtime/os/os_sleep.h"
#include "engine/runtime/os/path.h"
#include "engine/runtime/memory/pool.h"

TorsaCore_Engine_Globals g_engine;

namespace {

// Waits until no entry holds the instance any more. Entries in flight never
// wait for the engine lock (the entries that take it check the table under
// it), so holding the engine lock here cannot keep them from leaving.
void waitForHolders(int32_t index) {
  // Polls every 200000 ns, that is 0.2 ms. The acquire load pairs with the decrement in api_leave,
  // so what the last holder wrote is visible before teardown begins.
  while (g_engine.holders[index].load(std::memory_order_acquire) != 0) {
    struct timespec pause = {0, 200000};
    nanosleep(&pause, nullptr);
  }
}

// Both records are calloc memory with objects constructed in place, so each needs an explicit
// destructor call and then free, not delete. The DSP goes first because its pointer lives in the
// instance. The instance lock must already be destroyed, or never have been made.
void freeRecord(TorsaCore_Instance* instance) {
  if (instance->dsp) {
    instance->dsp->~TorsaCore_Dsp_Instance();
    std::free(instance->dsp);
  }
  instance->~TorsaCore_Instance();
  std::free(instance);
}

}  // namespace

void inst_emptyFlowRecords(TorsaCore_Instance* instance) {
  for (TorsaCore_Position_Record& r : instance->slots) flow_emptyPositionRecord(&r);
  for (TorsaCore_Position_Record& r : instance->inputs) flow_emptyPositionRecord(&r);
  for (TorsaCore_Position_Record& r : instance->outputs) flow_emptyPositionRecord(&r);
  for (TorsaCore_Position_Record& r : instance->splits) flow_emptyPositionRecord(&r);
  for (TorsaCore_Position_Record& r : instance->joins) flow_emptyPositionRecord(&r);
  // -1 stands for none here and in the split and join slots, because 0 is a real slot index.
  instance->looperSlot = -1;
  for (int32_t d = 0; d < TORSACORE_FLOW_DSP_COUNT; ++d) {
    instance->splitSlot[d] = -1;
    instance->joinSlot[d] = -1;
  }
  for (int32_t p = 0; p < TORSACORE_FLOW_PATH_COUNT; ++p) {
    instance->inputLocation[p] = {TORSACORE_LOC_INPUT, p};
    instance->outputLocation[p] = {TORSACORE_LOC_OUTPUT, p};
  }
  for (TorsaCore_Ir_Record& r : instance->irRecords) {
    std::memset(&r, 0, sizeof r);
    // Zeroing alone would leave the record claiming slot 0, so the free mark has to follow the
    // memset.
    r.slot = -1;
  }
}

namespace {

// Clears the whole struct, then sets the type tags, so the four numbered values start at zero with
// a type already in place. Both tempos start at 120 as floats, and the global one is the one in
// use.
void writeGlobalDefaults(TorsaCore_Global_Values* v) {
  std::memset(v, 0, sizeof *v);
  v->useGlobalTempo = 1;
  v->globalTempo.type = 3;
  v->globalTempo.value.f = 120.0f;
  v->presetTempo.type = 3;
  v->presetTempo.value.f = 120.0f;
  v->value73.type = 2;
  v->value27.type = 1;
  v->value82.type = 1;
  v->value83.type = 1;
}

// Opens a resource file the engine reads itself.
TorsaCore_Result openFile(TorsaCore_Instance* instance, int32_t kind, const char* path) {
  char normalised[FIO_PATH_CAP];
  // Measured before normalising: a path of TORSACORE_PATH_BYTES - 1 characters is the longest that
  // passes.
  if (std::strlen(path) >= TORSACORE_PATH_BYTES) return TORSACORE_E_TOO_LONG;
  TorsaCore_Result r = fio_normalisePath(normalised, path);
  if (r < 0) return r;
  if (normalised[0] == 0) return TORSACORE_E_NOT_FOUND;
  r = fio_openStdio(&instance->files[kind], normalised);
  if (r < 0) return r;
  // The stream lies inside the instance's own files array, so the pointer is valid only as long as
  // the record and the open file are.
  instance->streams[kind] = &instance->files[kind].stream;
  return TORSACORE_OK;
}

// A missing stream does not stop the binding: the error is kept in missing and returned at the
// end, after the cabinet package has still been loaded. A source without getCabinetPackage ends
// the call at once.
TorsaCore_Result bindSource(TorsaCore_Instance* instance, const TorsaCore_Resource_Source* source) {
  instance->source = *source;
  instance->hasSource = 1;
  TorsaCore_Result missing = TORSACORE_OK;
  if (source->getStream) {
    for (int32_t kind = 0; kind < TORSACORE_RESOURCE_KINDS; ++kind) {
      instance->streams[kind] = source->getStream(source->context, kind);
      if (!instance->streams[kind]) missing = TORSACORE_E_NO_HANDLER;
    }
  } else {
    missing = TORSACORE_E_NO_HANDLER;
  }
  if (!source->getCabinetPackage) return TORSACORE_E_NO_HANDLER;
  // Preset to null and 0, so a callback that fills in neither passes an empty package on rather
  // than stray values.
  void* data = nullptr;
  int32_t size = 0;
  source->getCabinetPackage(source->context, &data, &size);
  cabpkg_loadQuietly(static_cast<const uint8_t*>(data), size);
  return missing;
}

TorsaCore_Result readRecord(TorsaCore_Instance* instance, TorsaCore_Position_Record* record, int32_t block) {
  record->blockIndex = block;
  return model_recordOfBlock(&instance->flow, block, &record->model);
}

// The path inputs and outputs, splits and joins: fixed things of the program
// that the flow host placed at start-up.
TorsaCore_Result readFixedRecords(TorsaCore_Instance* instance) {
  TorsaCore_Flow_Data* data = instance->flow.data;
  // Two paths share one DSP: path 2 is DSP 1 side 0 and path 3 is DSP 1 side 1. Split and join
  // exist once per DSP, so they are read on side 0 only.
  for (int32_t p = 0; p < TORSACORE_FLOW_PATH_COUNT; ++p) {
    int32_t d = p / 2;
    int32_t side = p % 2;
    TorsaCore_Dsp_Flow& flow = data->dsps[d];
    TorsaCore_Result r = readRecord(instance, &instance->inputs[p], flow.input[side].head.index);
    if (r < 0) return r;
    if (side == 0) {
      r = readRecord(instance, &instance->splits[d], flow.split.head.index);
      if (r < 0) return r;
      instance->splitSlot[d] = -1;
      r = readRecord(instance, &instance->joins[d], flow.join.head.index);
      if (r < 0) return r;
      instance->joinSlot[d] = -1;
    }
    r = readRecord(instance, &instance->outputs[p], flow.output[side].head.index);
    if (r < 0) return r;
    instance->inputLocation[p] = {TORSACORE_LOC_INPUT, p};
    instance->outputLocation[p] = {TORSACORE_LOC_OUTPUT, p};
  }
  return TORSACORE_OK;
}

}  // namespace

TorsaCore_Instance* inst_at(int32_t index) {
  // The cast turns a negative index into a huge one (-1 becomes 4294967295), so a single
  // comparison rejects both ends of the range.
  if (static_cast<uint32_t>(index) >= TORSACORE_MAX_INSTANCES) return nullptr;
  return g_engine.instances[index].load(std::memory_order_acquire);
}

TorsaCore_Result inst_initGlobals(const char* firstPath, const char* secondPath) {
  if (!firstPath || !secondPath) return TORSACORE_E_BAD_ARG;
  // strnlen stops at the buffer size, so an overlong path is reported as exactly
  // TORSACORE_PATH_BYTES and left to the setter to judge.
  size_t firstLength = strnlen(firstPath, TORSACORE_PATH_BYTES);
  size_t secondLength = strnlen(secondPath, TORSACORE_PATH_BYTES);
  TorsaCore_Result r = engine_setDatabasePath(firstPath, firstLength);
  if (r < 0) return r;
  r = engine_setImagePath(secondPath, secondLength);
  if (r < 0) return r;
  // The table is emptied without freeing anything, so no instance may be live when this runs.
  for (int32_t i = 0; i < TORSACORE_MAX_INSTANCES; ++i) {
    g_engine.instances[i].store(nullptr);
    g_engine.holders[i].store(0);
  }
  return util_poolsInit();
}

TorsaCore_Result inst_allocate(int32_t* outIndex) {
  int32_t index = -1;
  for (int32_t i = 0; i < TORSACORE_MAX_INSTANCES; ++i) {
    if (!g_engine.instances[i].load()) {
      index = i;
      break;
    }
  }
  *outIndex = index;
  if (index < 0) return TORSACORE_E_NO_ROOM;
  void* memory = std::calloc(1, sizeof(TorsaCore_Instance));
  void* dspMemory = std::calloc(1, sizeof(TorsaCore_Dsp_Instance));
  // Either allocation may have failed alone; free accepts null, so both are released without
  // asking which.
  if (!memory || !dspMemory) {
    std::free(memory);
    std::free(dspMemory);
    *outIndex = -1;
    return TORSACORE_E_NO_RECORD;
  }
  TorsaCore_Instance* instance = new (memory) TorsaCore_Instance();
  instance->dsp = new (dspMemory) TorsaCore_Dsp_Instance();
  if (os_mutexInit(&instance->lock) < 0) {
    freeRecord(instance);
    *outIndex = -1;
    return TORSACORE_E_SYSTEM;
  }
  instance->lockMade = 1;
  os_mutexLock(&instance->lock);
  instance->state.store(TORSACORE_STATE_BUILDING);
  instance->index = index;
  instance->globals = &g_engine;
  TorsaCore_Result r = dspflow_createHost(&instance->flow, instance->dsp);
  // Nothing has been published yet, so no holder can exist and the record is freed without
  // waiting. The lock is released before it is destroyed.
  if (r < 0) {
    os_mutexUnlock(&instance->lock);
    os_mutexDestroy(&instance->lock);
    freeRecord(instance);
    *outIndex = -1;
    return r;
  }
  inst_emptyFlowRecords(instance);
  writeGlobalDefaults(&instance->globalValues);
  os_mutexUnlock(&instance->lock);
  // Publishing comes last, with release order, so a thread that loads the pointer with acquire
  // sees a fully built record.
  g_engine.instances[index].store(instance, std::memory_order_release);
  return TORSACORE_OK;
}

// Each step relies on the one before: streams feed the DSP instance, which needs its programs
// before the flow host starts. A failure returns at once and undoes nothing here.
TorsaCore_Result inst_open(TorsaCore_Instance* instance, const TorsaCore_Resource_Source* source) {
  TorsaCore_Result r;
  if (source) {
    r = bindSource(instance, source);
    if (r < 0) return r;
  } else {
    r = openFile(instance, 0, g_engine.secondPath);
    if (r < 0) return r;
    // Kinds 1 and 2 open the same path separately, so each stream keeps its own read position.
    r = openFile(instance, 1, g_engine.firstPath);
    if (r < 0) return r;
    r = openFile(instance, 2, g_engine.firstPath);
    if (r < 0) return r;
  }
  dsp_defaultConfig(&instance->config);
  r = dsp_createInstance(instance->dsp, &instance->config, &g_engine.blocks.map, &g_engine.nodes, nullptr,
                         instance->streams[1], instance->streams[2], instance->streams[0]);
  if (r < 0) return r;
  r = res_loadAllPrograms(instance->dsp);
  if (r < 0) return r;
  r = dspflow_init(&instance->flow);
  if (r < 0) return r;
  r = tuner_init(instance->dsp, &instance->tuner, nullptr, instance);
  if (r < 0) return r;
  inst_emptyFlowRecords(instance);
  // Has to precede the resets: flow_resetDsp bypasses a split only if its record already names a
  // block.
  r = readFixedRecords(instance);
  if (r < 0) return r;
  // The meter pool is set up further down, so on a fresh instance these resets skip the release of
  // block watches.
  r = flow_resetDsp(instance, 0, 0);
  if (r < 0) return r;
  r = flow_resetDsp(instance, 1, 0);
  if (r < 0) return r;
  r = meter_init(instance, &instance->meters.pool);
  if (r < 0) return r;
  // A path node without level outputs has no meter; the instance works
  // without it.
  for (int32_t p = 0; p < TORSACORE_FLOW_PATH_COUNT; ++p) {
    TorsaCore_Location at = {TORSACORE_LOC_INPUT, p};
    (void)meter_setupInputPath(instance, &at);
  }
  for (int32_t p = 0; p < TORSACORE_FLOW_PATH_COUNT; ++p) {
    TorsaCore_Location at = {TORSACORE_LOC_OUTPUT, p};
    (void)meter_setupOutputPath(instance, &at);
  }
  meter_focusRelease(instance);
  std::memset(instance->stats, 0, sizeof instance->stats);
  return TORSACORE_OK;
}

// Releases the block watches, clears the DSP while muted, then rebuilds the records of its
// positions, split, join and IR blocks. With keepLooper set, the looper's slot record and
// looperSlot survive; the other slots are emptied.
TorsaCore_Result flow_resetDsp(TorsaCore_Instance* instance, int32_t dsp, uint8_t keepLooper) {
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  TorsaCore_Flow_Host* host = &instance->flow;
  TorsaCore_Dsp_Flow* flow = &host->data->dsps[dsp];
  // The block watches of the DSP's positions go with its blocks.
  if (instance->meters.pool.initialised) {
    for (int32_t p = dsp * TORSACORE_POSITIONS_PER_DSP; p < (dsp + 1) * TORSACORE_POSITIONS_PER_DSP; ++p) {
      // A position can have several watches, so the lookup repeats until it finds none. Each
      // release must remove its watch, or the loop would not end.
      TorsaCore_Block_Watch* watch = nullptr;
      while (meter_findBlock(instance, p, &watch)) meter_releaseBlock(instance, watch);
    }
  }
  // The DSP stays silent while its placed blocks go.
  TorsaCore_Result r = dspflow_muteDsp(host, flow, true);
  if (r < 0) return r;
  r = dspflow_clearDsp(host, flow, !keepLooper);
  // The mute is lifted before the result of the clear is checked, so a failed clear does not leave
  // the DSP silent.
  dspflow_muteDsp(host, flow, false);
  if (r < 0) return r;
  for (int32_t p = dsp * TORSACORE_POSITIONS_PER_DSP; p < (dsp + 1) * TORSACORE_POSITIONS_PER_DSP; ++p) {
    TorsaCore_Location location;
    flow_decodePosition(p, &location);
    switch (location.kind) {
      case TORSACORE_LOC_INPUT:
      case TORSACORE_LOC_INPUT_B:
        // The lowest bit of the path index is the side within the DSP: path 3 gives side 1.
        r = readRecord(instance, &instance->inputs[location.index], flow->input[location.index & 1].head.index);
        if (r < 0) return r;
        instance->inputLocation[location.index] = location;
        break;
      case TORSACORE_LOC_OUTPUT:
      case TORSACORE_LOC_OUTPUT_B:
        r = readRecord(instance, &instance->outputs[location.index], flow->output[location.index & 1].head.index);
        if (r < 0) return r;
        instance->outputLocation[location.index] = location;
        break;
      case TORSACORE_LOC_SLOT:
        if (keepLooper && location.index == instance->looperSlot) break;
        flow_emptyPositionRecord(&instance->slots[location.index]);
        if (!keepLooper && location.index == instance->looperSlot) instance->looperSlot = -1;
        break;
      default:
        return TORSACORE_E_BAD_KIND;
    }
  }
  // The old split block is bypassed through its recorded index, before the record is read afresh
  // below.
  if (instance->splits[dsp].blockIndex != -1) {
    r = dspflow_setBlockBypass(host, instance->splits[dsp].blockIndex, true);
    if (r < 0) return r;
  }
  r = readRecord(instance, &instance->splits[dsp], flow->split.head.index);
  if (r < 0) return r;
  instance->splitSlot[dsp] = -1;
  r = readRecord(instance, &instance->joins[dsp], flow->join.head.index);
  if (r < 0) return r;
  instance->joinSlot[dsp] = -1;
  // Each DSP owns 16 slots: DSP 0 has 0 to 15, DSP 1 has 16 to 31. A free record's -1 is below
  // both ranges and is passed over. Inside the loop r names the IR record, not the result code.
  int32_t first = 16 * dsp;
  for (TorsaCore_Ir_Record& r : instance->irRecords) {
    if (r.slot >= first && r.slot < first + 16) {
      std::memset(&r, 0, sizeof r);
      r.slot = -1;
    }
  }
  return TORSACORE_OK;
}

TorsaCore_Result inst_destroy(int32_t index) {
  if (static_cast<uint32_t>(index) >= TORSACORE_MAX_INSTANCES) return TORSACORE_OK;
  TorsaCore_Instance* instance = g_engine.instances[index].load();
  if (!instance) return TORSACORE_OK;
  // No new entry finds it from here on; those inside finish first.
  os_mutexLock(&instance->lock);
  // An entry that loaded the pointer just before the table was emptied is still refused by this
  // state when it checks.
  instance->state.store(TORSACORE_STATE_BUILDING);
  g_engine.instances[index].store(nullptr, std::memory_order_release);
  os_mutexUnlock(&instance->lock);
  // Waits with the instance lock released, because entries in flight may need that lock to finish.
  waitForHolders(index);
  // Listener and meter callbacks on the message thread take the instance
  // lock: end delivery and join that thread before the lock is held again.
  dsp_stopDelivery(instance->dsp);
  os_mutexLock(&instance->lock);
  // The tuner lets go of its pitch subscription while the links still stand.
  tuner_destroy(&instance->tuner);
  dsp_stopInstance(instance->dsp);
  meter_destroy(instance);
  dspflow_destroyHost(&instance->flow);
  // Only files opened by openFile have a handle here; streams supplied by a resource source are
  // not closed.
  for (TorsaCore_File_Stream& file : instance->files) {
    if (file.file) fio_close(&file);
  }
  os_mutexUnlock(&instance->lock);
  os_mutexDestroy(&instance->lock);
  freeRecord(instance);
  return TORSACORE_OK;
}

// Free entries count as success, so the loop can walk the whole table. The first failure stops it
// and leaves the pools standing, since they may go only once all instances are gone.
TorsaCore_Result inst_destroyAll(void) {
  for (int32_t i = 0; i < TORSACORE_MAX_INSTANCES; ++i) {
    TorsaCore_Result r = inst_destroy(i);
    if (r < 0) return r;
  }
  util_poolsDestroy();
  return TORSACORE_OK;
}

// Does nothing for an index without an instance. inst_unlock looks the index up again, so the
// entry must stay in the table between the two calls.
void inst_lock(int32_t index) {
  TorsaCore_Instance* instance = inst_at(index);
  if (instance) os_mutexLock(&instance->lock);
}

void inst_unlock(int32_t index) {
  TorsaCore_Instance* instance = inst_at(index);
  if (instance) os_mutexUnlock(&instance->lock);
}

TorsaCore_Result api_enter(int32_t index, int32_t guard, TorsaCore_Instance** out) {
  if (g_engine.status.load() != TORSACORE_STATUS_READY) return TORSACORE_E_NOT_CREATED;
  if (static_cast<uint32_t>(index) >= TORSACORE_MAX_INSTANCES) return TORSACORE_E_NOT_CREATED;
  // Hold first, then look: a destroy that emptied the entry before this
  // hold waits for nothing, one after it waits for this entry to leave.
  g_engine.holders[index].fetch_add(1, std::memory_order_acq_rel);
  TorsaCore_Instance* instance = g_engine.instances[index].load(std::memory_order_acquire);
  TorsaCore_Result r = TORSACORE_OK;
  if (!instance) {
    r = TORSACORE_E_NOT_CREATED;
  } else {
    int32_t state = instance->state.load();
    if (state == TORSACORE_STATE_BUSY) {
      if (guard == API_GUARD_STANDARD) r = TORSACORE_E_BUSY;
    } else if (state != TORSACORE_STATE_CREATED) {
      r = TORSACORE_E_NOT_CREATED;
    }
  }
  // A refused entry gives its hold back, otherwise waitForHolders would never see zero. The out
  // pointer is left untouched.
  if (r < 0) {
    g_engine.holders[index].fetch_sub(1, std::memory_order_acq_rel);
    return r;
  }
  *out = instance;
  return TORSACORE_OK;
}

// Call exactly once for each api_enter that returned 0. Afterwards the instance pointer must not
// be used, as inst_destroy may free the record at once.
void api_leave(int32_t index) { g_engine.holders[index].fetch_sub(1, std::memory_order_acq_rel); }
