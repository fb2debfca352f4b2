// The meter area, its public read, and what every watch asks of a node.
#include <cstring>

#include "engine/interface/api/lifecycle.h"
#include "engine/interface/meters/meter.h"
#include "engine/interface/meters/meter_bytes.h"
#include "engine/catalog/model_catalog.h"
#include "engine/runtime/dsp/dsp_access.h"

// The initialised flag makes a second call a no-op. It is set last, after both locks and all
// records are in place, so a failed call leaves it 0 and a retry runs the whole setup again.
TorsaCore_Result meter_init(TorsaCore_Instance* instance, TorsaCore_Meter_Pool* pool) {
  if (pool->initialised) return TORSACORE_OK;
  TorsaCore_Meters* m = &instance->meters;
  if (os_mutexInit(&m->lock) < 0) return TORSACORE_E_SYSTEM;
  if (os_mutexInit(&pool->lock) < 0) {
    // The lock already made is undone here, so a retry can create it afresh.
    os_mutexDestroy(&m->lock);
    return TORSACORE_E_SYSTEM;
  }
  util_listInit(&pool->active);
  util_listInit(&pool->free);
  // The lists and the readings hold pointers into this pool, so the pool must stay at one address
  // from here on.
  for (TorsaCore_Block_Watch& w : pool->records) {
    std::memset(&w, 0, sizeof w);
    // Zero is a valid position, so the cleared field needs a value of its own. Otherwise an idle
    // record would look like a watch on position 0.
    w.position = TORSACORE_NO_POSITION;
    w.instance = instance;
    for (int32_t k = 0; k < 3; ++k) {
      // A callback receives only its reading. The back pointer leads it to the record, and the
      // slot (1, 2 or 3 for k = 0, 1, 2) tells it which reading changed.
      w.readings[k].watch = &w;
      w.readings[k].slot = k + 1;
    }
    util_listAppend(&pool->free, &w.link);
  }
  TorsaCore_Focus_Watch* f = &m->focus;
  std::memset(f, 0, sizeof *f);
  f->instance = instance;
  f->position = TORSACORE_NO_POSITION;
  for (int32_t k = 0; k < 3; ++k) {
    f->readings[k].watch = f;
    f->readings[k].slot = k + 1;
  }
  pool->initialised = 1;
  return TORSACORE_OK;
}

// An index without an instance counts as success, because there is nothing to set up.
TorsaCore_Result meter_initForIndex(int32_t index) {
  TorsaCore_Instance* instance = inst_at(index);
  if (!instance) return TORSACORE_OK;
  return meter_init(instance, &instance->meters.pool);
}

// The one flag guards both locks, since meter_init sets it only once both exist. Clearing it makes
// a second call return early and lets meter_init run again.
void meter_destroy(TorsaCore_Instance* instance) {
  TorsaCore_Meters* m = &instance->meters;
  if (!m->pool.initialised) return;
  os_mutexDestroy(&m->pool.lock);
  os_mutexDestroy(&m->lock);
  m->pool.initialised = 0;
}

// The area is laid out DSP by DSP. The position two past the first DSP's share lies one
// METER_DSP_BYTES plus two METER_RECORD_BYTES from the start. An unknown instance or a position
// out of range gives null, which callers must check before they write.
uint8_t* meter_recordOf(TorsaCore_Instance* instance, int32_t position) {
  if (!instance || position < 0 || position >= TORSACORE_FLOW_POSITIONS) return nullptr;
  return instance->meters.area + (position / TORSACORE_POSITIONS_PER_DSP) * TORSACORE_METER_DSP_BYTES +
         (position % TORSACORE_POSITIONS_PER_DSP) * TORSACORE_METER_RECORD_BYTES;
}

uint8_t* meter_record(int32_t index, int32_t position) { return meter_recordOf(inst_at(index), position); }

namespace {

// sum / count, count 1, flag 0: the next read reports what came since.
void restartAverage(uint8_t* record, int32_t flag, int32_t sum, int32_t count) {
  // A sum of 6.0 over 3 values becomes 2.0 with count 1, so the old average weighs as one value in
  // the next period: a following 4.0 gives 6.0 over 2, or 3.0. A count of 0 skips the division but
  // still becomes 1.
  uint32_t n = util_loadU32(record + count);
  float s = meter_loadFloat(record + sum);
  if (n != 0) s /= static_cast<float>(n);
  meter_storeFloat(record + sum, s);
  util_storeU32(record + count, 1);
  record[flag] = 0;
}

}  // namespace

TorsaCore_Result meter_readArea(TorsaCore_Instance* instance, void* buffer, size_t length) {
  if (!buffer) return TORSACORE_E_BAD_ARG;
  // A shorter length copies only the front of the area, yet the loop below restarts the averages
  // of every watched record.
  if (length > TORSACORE_METER_READINGS_BYTES) return TORSACORE_E_TOO_LONG;
  TorsaCore_Meters* m = &instance->meters;
  // Copy and restart share one hold of the lock. A value arriving between them would otherwise be
  // folded into the average, and its flag cleared, without the caller having seen it.
  os_mutexLock(&m->lock);
  std::memcpy(buffer, m->area, length);
  for (int32_t p = 0; p < TORSACORE_FLOW_POSITIONS; ++p) {
    uint8_t* r = meter_recordOf(instance, p);
    if (!r[METER_WATCHING]) continue;
    int32_t kind = util_loadI32(r + METER_KIND);
    if (kind == TORSACORE_METER_INPUT || kind == TORSACORE_METER_OUTPUT) {
      restartAverage(r, METER_PATH_FLAG0, METER_PATH_SUM0, METER_PATH_COUNT0);
      restartAverage(r, METER_PATH_FLAG1, METER_PATH_SUM1, METER_PATH_COUNT1);
    } else if (kind == TORSACORE_METER_BLOCK) {
      // The record itself says how many readings it holds. Reading k lies k strides of
      // METER_BLOCK_READING_BYTES after the first, so the third starts two strides on.
      int32_t readings = r[METER_BLOCK_THREE] ? 3 : 1;
      for (int32_t k = 0; k < readings; ++k) {
        int32_t at = k * METER_BLOCK_READING_BYTES;
        restartAverage(r, METER_BLOCK_FLAG_A + at, METER_BLOCK_SUM_A + at, METER_BLOCK_COUNT_A + at);
      }
    }
  }
  os_mutexUnlock(&m->lock);
  return TORSACORE_OK;
}

// Kind 0 means no meter. Kind 1 has a single reading, and the watches treat any higher kind as
// three readings.
int32_t meter_subTypeKind(int32_t subType) {
  switch (subType) {
    case 31:
      return 1;
    case 33:
      return 2;
    case 174:
      return 3;
    default:
      return 0;
  }
}

// A result of OK with kind 0 means that the node has no meter, which also covers a node without a
// model. Callers must test the kind as well as the result.
TorsaCore_Result meter_nodeReadingKind(TorsaCore_Dsp_Instance* dsp, TorsaCore_Program_Record* node, int32_t* outKind) {
  *outKind = 0;
  if (!node || !res_isBound(node)) return TORSACORE_E_NOT_READY;
  if (node->modelIndex < 0) return TORSACORE_OK;
  TorsaCore_Model_Db_Record model;
  TorsaCore_Result r = dspctx_readModelRecord(&dsp->modelDb, node->modelIndex, &model);
  if (r < 0) return r;
  // The model names its meter node type by an attribute whose value is the
  // reading sub-type.
  const int32_t types[] = {TORSACORE_METER_NODE_TYPE, TORSACORE_METER_NODE_TYPE_2};
  // The first type found decides, even if its value maps to kind 0; the second is tried only when
  // the first is absent. The lookup result is negative on failure, 0 when absent and positive when
  // found.
  for (int32_t type : types) {
    TorsaCore_Value v{};
    r = res_findAttribute(&dsp->modelDb, &model.attributes, type, &v);
    if (r < 0) return r;
    if (r > 0) {
      *outKind = meter_subTypeKind(v.i);
      return TORSACORE_OK;
    }
  }
  return TORSACORE_OK;
}

// OK with a null node is a valid outcome, so callers must check the node too.
TorsaCore_Result meter_blockNode(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                 TorsaCore_Program_Record** out) {
  *out = nullptr;
  TorsaCore_Flow_Data* data = instance->flow.data;
  if (!data) return TORSACORE_E_NOT_READY;
  switch (location->kind) {
    case TORSACORE_LOC_INPUT:
    case TORSACORE_LOC_INPUT_B: {
      // Two paths belong to each DSP: path 3 is dsps[1].input[1].
      int32_t path = location->index;
      if (path < 0 || path >= TORSACORE_FLOW_PATH_COUNT) return TORSACORE_E_BAD_ARG;
      *out = data->dsps[path / 2].input[path % 2].head.node;
      return TORSACORE_OK;
    }
    case TORSACORE_LOC_SLOT: {
      if (location->index < 0 || location->index >= TORSACORE_FLOW_SLOT_COUNT) return TORSACORE_E_BAD_ARG;
      int32_t block = instance->slots[location->index].blockIndex;
      if (block < 0) return TORSACORE_OK;  // an empty slot has no node
      // The index must be bounded before it reaches the table lookup below.
      if (block > 75 || block >= TORSACORE_FLOW_TABLE) return TORSACORE_E_BAD_ARG;
      // Without edit data the table counts as empty, and the call ends in NOT_FOUND.
      TorsaCore_Placed_Block* placed = instance->flow.edit ? instance->flow.edit->table[block] : nullptr;
      if (!placed) return TORSACORE_E_NOT_FOUND;
      if (placed->kind != TORSACORE_PLACED_BLOCK) return TORSACORE_E_BAD_KIND;
      *out = placed->node;
      return TORSACORE_OK;
    }
    default:
      return TORSACORE_E_BAD_POSITION;
  }
}

// A lookup that fails at either step reads as no meter, so callers cannot tell an unknown index
// from a block without one.
bool meter_catalogHasMeter(int32_t catalogIndex) {
  int32_t id = -1;
  if (catalog_idOfIndex(catalogIndex, &id) < 0) return false;
  const TorsaCore_Catalogue_Row* row = catalog_rowOfId(id);
  return row && row->kind == 5 && row->meterFlag > 0;
}

extern "C" {

// The meters are read without the instance lock: the host's UI timer may
// read them while an edit holds the instance.
TorsaCore_Result yq_getYQGPMeterReadings(int32_t index, void* buffer, size_t length) {
  TorsaCore_Instance* instance = nullptr;
  TorsaCore_Result r = api_enter(index, API_GUARD_STANDARD, &instance);
  if (r < 0) return r;
  r = meter_readArea(instance, buffer, length);
  // Every successful enter is paired with a leave, even when the read itself fails; a failed enter
  // returns above without one.
  api_leave(index);
  return r;
}

}  // extern "C"
