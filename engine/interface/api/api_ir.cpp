// The impulse-response entries: loading and unloading the instance's user
// IRs, the IR numbering map, and the small kind tests on blocks and models.
#include "engine/interface/api/api_held.h"
#include "engine/interface/flow/flow_ir_records.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/notify.h"

namespace {

enum {
  IR_LAST = 127,
  IR_SHORT_SAMPLES = 1024,
  IR_LONG_SAMPLES = 2048,
  IR_KIND_UNLOAD = 0,
  IR_KIND_MONO_SHORT = 19,
  IR_KIND_MONO_LONG = 20,
  IR_KIND_STEREO = 21,
  BLOCK_KIND_CABINET = 15,
  BLOCK_KIND_AMPLIFIER = 17,
};

// -> the IR block kind the type and sample count make, 0 for an unload, or
// -3 for any other combination.
int32_t irKindOf(uint8_t type, int32_t samples, const void* data, size_t bytes) {
  int32_t kind;
  size_t expected;
  if (type == 1 && samples == IR_SHORT_SAMPLES) {
    kind = IR_KIND_MONO_SHORT;
    expected = 4096;
  } else if (type == 1 && samples == IR_LONG_SAMPLES) {
    kind = IR_KIND_MONO_LONG;
    expected = 8192;
  } else if (type == 2 && samples == IR_SHORT_SAMPLES) {
    kind = IR_KIND_STEREO;
    expected = 8192;
  } else if (type == 0 && samples == 0 && !data && bytes == 0) {
    return IR_KIND_UNLOAD;
  } else {
    return TORSACORE_E_BAD_ARG;
  }
  if (!data || bytes != expected) return TORSACORE_E_BAD_ARG;
  return kind;
}

// The unguarded queries hold the instance only so that it is not freed under
// them; any allocated instance answers.
struct Peek {
  TorsaCore_Instance* instance = nullptr;
  int32_t index;
  explicit Peek(int32_t i) : index(i) {
    if (api_enter(i, API_GUARD_NONE, &instance) < 0) instance = nullptr;
  }
  ~Peek() {
    if (instance) api_leave(index);
  }
};

bool validMapEntry(int32_t n) { return n >= 0 && n < TORSACORE_IR_MAP_ENTRIES; }

bool catalogKindIs(uint32_t catalogIndex, int32_t blockKind) {
  if (catalogIndex >= TORSACORE_CATALOG_INDICES) return false;
  const TorsaCore_Group_Row* row = catalog_groupRowOfIndex(static_cast<int32_t>(catalogIndex));
  return row && row->blockKind == blockKind;
}

}  // namespace

extern "C" {

TorsaCore_Result yq_loadIR(int32_t index, uint8_t irIndex, uint8_t type, int32_t samples, const void* data,
                           size_t bytes) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  int32_t kind = irKindOf(type, samples, data, bytes);
  if (irIndex > IR_LAST || kind < 0) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  r = flow_loadIR(held.instance, irIndex, kind, static_cast<const float*>(data));
  if (r < 0) return api_leaveLocked(&held, r);
  r = data && bytes ? notify_irLoaded(held.instance, irIndex) : notify_irUnloaded(held.instance, irIndex);
  return api_leaveLocked(&held, r);
}

TorsaCore_Result yq_unloadIR(int32_t index, uint8_t irIndex) { return yq_loadIR(index, irIndex, 0, 0, nullptr, 0); }

bool yq_hasIR(int32_t index, int32_t dsp) {
  Peek peek(index);
  if (!peek.instance || dsp < 0 || dsp > 2) return false;
  return ir_anyInDsp(peek.instance, dsp);
}

bool yq_yqgpIsIR(int32_t index, TorsaCore_Flow_Pos position) {
  Peek peek(index);
  if (!peek.instance) return false;
  return flow_slotHoldsIrBlock(peek.instance, position);
}

int32_t yq_resetIRMap(int32_t index) {
  Peek peek(index);
  if (!peek.instance) return TORSACORE_E_NOT_CREATED;
  ir_mapInit(peek.instance);
  return TORSACORE_IR_MAP_ENTRIES;
}

int32_t yq_resolveMatchingIR(int32_t index, int32_t n) {
  Peek peek(index);
  if (!peek.instance) return TORSACORE_E_NOT_CREATED;
  if (!validMapEntry(n)) return TORSACORE_E_BAD_ARG;
  return ir_mapGet(peek.instance, n);
}

int32_t yq_DIRTtoPIRT(int32_t index, int32_t n) {
  Peek peek(index);
  if (!peek.instance) return TORSACORE_E_NOT_CREATED;
  if (!validMapEntry(n)) return TORSACORE_E_BAD_ARG;
  return ir_mapFind(peek.instance, n);
}

bool yq_isCab(uint32_t catalogIndex) { return catalogKindIs(catalogIndex, BLOCK_KIND_CABINET); }

bool yq_isAmp(uint32_t catalogIndex) { return catalogKindIs(catalogIndex, BLOCK_KIND_AMPLIFIER); }

TorsaCore_Result yq_updateIRBlockInfoUID(int32_t index, TorsaCore_Flow_Pos position, int32_t uid) {
  if (uid < 0) return TORSACORE_OK;
  TorsaCore_Instance* instance = nullptr;
  TorsaCore_Result r = api_enter(index, API_GUARD_STANDARD, &instance);
  if (r < 0) return r;
  // Nothing is kept of the id; the lock only orders the call after any
  // edit in progress.
  if (flow_isPosition(position)) {
    os_mutexLock(&instance->lock);
    os_mutexUnlock(&instance->lock);
  }
  api_leave(index);
  return TORSACORE_OK;
}

// Impulse-response blocks take their responses as they are loaded; the lock orders the call after an edit.
TorsaCore_Result yq_syncAllIRBlocks(int32_t index) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  return api_leaveLocked(&held, TORSACORE_OK);
}

}  // extern "C"
