/*
 * Ties meter readings to value listeners on DSP nodes and supplies the helpers that the watches
 * build on. A reading is first aimed at an output entry, then registered, and later stopped; its
 * listening flag records whether a listener is in place and makes repeated calls skip it.
 * Callbacks use the change test to drop small movements and enter the instance, under its lock,
 * before they report. The remaining helpers lay out block records and look up output entries.
 */
#include "engine/interface/meters/meter_watch.h"

#include <cmath>
#include <cstring>

#include "engine/interface/api/instance.h"
#include "engine/interface/meters/meter_bytes.h"
#include "engine/runtime/dsp/command_server.h"
#include "engine/runtime/dsp/dsp_access.h"

// Resets the listener and the listening flag without removing a registration, so a listening
// reading must be stopped before it is aimed again.
void meter_aimReading(TorsaCore_Meter_Reading* reading, void* watch, int32_t slot, TorsaCore_Program_Record* node,
                      const TorsaCore_Output_Entry* entry) {
  // What a callback reads before it takes any lock (the watch, the slot)
  // never changes once set, and the delivered value belongs to the message
  // thread: neither is written here unless it differs.
  reading->listener = TorsaCore_Value_Listener{};
  reading->listening = 0;
  reading->last = 0.0f;
  if (reading->watch != watch) reading->watch = watch;
  if (reading->slot != slot) reading->slot = slot;
  reading->entry = *entry;
  reading->value.record = node;
  reading->value.valueIndex = entry->valueIndex;
  if (reading->value.value.kind != TORSACORE_VALUE_KIND_FLOAT) reading->value.value.kind = TORSACORE_VALUE_KIND_FLOAT;
}

TorsaCore_Result meter_listenReadings(TorsaCore_Instance* instance, TorsaCore_Meter_Reading* readings, int32_t count,
                                      TorsaCore_Value_Callback callback) {
  for (int32_t k = 0; k < count; ++k) {
    TorsaCore_Meter_Reading* r = &readings[k];
    if (r->listening) continue;
    TorsaCore_Result result = res_addValueListener(instance->dsp, &r->listener, &r->value, callback, r);
    if (result < 0) {
      // Stops all readings before the failing one, including any that were already listening
      // before this call. If reading 1 fails, reading 0 is removed.
      meter_stopReadings(r->value.record, readings, k);
      return result;
    }
    r->listening = 1;
  }
  return TORSACORE_OK;
}

void meter_stopReadings(TorsaCore_Program_Record* node, TorsaCore_Meter_Reading* readings, int32_t count) {
  bool removed = false;
  for (int32_t k = 0; k < count; ++k) {
    if (!readings[k].listening) continue;
    res_removeValueListener(&readings[k].listener);
    readings[k].listening = 0;
    removed = true;
  }
  // If this call removed nothing, no command is sent, so stopping twice does not unsubscribe the
  // node twice.
  if (!removed || !node || !node->link || !node->link->server) return;
  TorsaCore_Engine_Link* link = node->link;
  os_mutexLock(&link->lock);
  // Read after the removals above, so the list shows only other listeners of the node; the link
  // lock guards the list.
  bool unwatched = node->firstListener == nullptr;
  os_mutexUnlock(&link->lock);
  // Outside the link lock: the command may wait for room in the reply ring.
  if (unwatched) link->server->client->unsubscribe(link->server, node->handle);
}

// The last value moves only when a value is accepted, so a slow drift adds up until it passes.
// Readings start from 0, so a first value closer to 0 than the threshold is dropped; a NaN
// compares false and is dropped too.
bool meter_changed(float last, float value) {
  return std::fabs(static_cast<double>(value) - static_cast<double>(last)) >= kMeterThreshold;
}

TorsaCore_Instance* meter_enterInstance(TorsaCore_Instance* instance) {
  if (!instance) return nullptr;
  os_mutexLock(&instance->lock);
  // The state is tested under the lock. The null return has already unlocked, so
  // meter_leaveInstance may follow only a non-null result.
  if (instance->state.load() != TORSACORE_STATE_CREATED) {
    os_mutexUnlock(&instance->lock);
    return nullptr;
  }
  return instance;
}

void meter_leaveInstance(TorsaCore_Instance* instance) { os_mutexUnlock(&instance->lock); }

void meter_fillBlockRecord(uint8_t* record, uint8_t watching, uint8_t three, float low, float high) {
  std::memset(record, 0, TORSACORE_METER_RECORD_BYTES);
  util_storeI32(record + METER_KIND, TORSACORE_METER_BLOCK);
  record[METER_WATCHING] = watching;
  record[METER_BLOCK_THREE] = three;
  meter_storeFloat(record + METER_BLOCK_LOW, low);
  meter_storeFloat(record + METER_BLOCK_HIGH, high);
  // All three counts start at 1, even when the record has a single reading.
  for (int32_t k = 0; k < 3; ++k) util_storeU32(record + METER_BLOCK_COUNT_A + k * METER_BLOCK_READING_BYTES, 1);
}

// Reinterprets the bits rather than converting the number: 0x3F800000 gives 1.0.
float meter_entryFloat(uint32_t word) {
  float v;
  std::memcpy(&v, &word, sizeof v);
  return v;
}

// Uses the first entry with the reading id. out[0] doubles as the scratch entry of the search, so
// its content means nothing after a failure.
TorsaCore_Result meter_findReadings(TorsaCore_Instance* instance, TorsaCore_Program_Record* node, bool three,
                                    TorsaCore_Output_Entry out[3]) {
  TorsaCore_Dsp_Instance* dsp = instance->dsp;
  uint32_t count = dspctx_getOutputCount(dsp, node);
  for (uint32_t n = 0; n < count; ++n) {
    TorsaCore_Result r = dspctx_readOutputEntry(dsp, node, static_cast<int32_t>(n), &out[0]);
    if (r < 0) return r;
    if (out[0].id != TORSACORE_METER_OUT_READING) continue;
    if (!three) return TORSACORE_OK;
    // Two more entries must follow the match. With 5 entries, a match at 2 uses 3 and 4, while a
    // match at 3 would need entry 5 and is refused.
    if (n + 2 >= count) return TORSACORE_E_NOT_FOUND;
    r = dspctx_readOutputEntry(dsp, node, static_cast<int32_t>(n + 1), &out[1]);
    if (r < 0) return r;
    return dspctx_readOutputEntry(dsp, node, static_cast<int32_t>(n + 2), &out[2]);
  }
  return TORSACORE_E_NOT_FOUND;
}
