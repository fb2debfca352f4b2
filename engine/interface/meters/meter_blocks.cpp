// Block watches: the readings of metered blocks, from a pool of 10 records.
#include <cstring>

#include "engine/interface/api/instance.h"
#include "engine/interface/api/lifecycle.h"
#include "engine/interface/meters/meter.h"
#include "engine/interface/meters/meter_bytes.h"
#include "engine/interface/meters/meter_watch.h"

namespace {

// The lists store the address of the record's link member, so this cast holds only while link is
// the first member of TorsaCore_Block_Watch.
TorsaCore_Block_Watch* watchOfLink(TorsaCore_List_Node* node) { return reinterpret_cast<TorsaCore_Block_Watch*>(node); }

// Clears what a record watches. Its list links stay, and so does what a
// callback reads before it takes the meter lock (the record's instance,
// each reading's watch and slot, the delivered value): none of it changes
// after meter_init but the value, which the message thread writes.
void clearPayload(TorsaCore_Block_Watch* w) {
  // The caller holds the meter lock. Any running listener must be stopped beforehand, because the
  // listener objects and the node needed to stop them are wiped here.
  w->setUp = 0;
  w->position = TORSACORE_NO_POSITION;
  w->node = nullptr;
  w->record = nullptr;
  for (TorsaCore_Meter_Reading& r : w->readings) {
    r.listener = TorsaCore_Value_Listener{};
    r.entry = TorsaCore_Output_Entry{};
    r.listening = 0;
    r.last = 0.0f;
  }
}

bool blockKind(int32_t kind) {
  return kind == TORSACORE_LOC_INPUT || kind == TORSACORE_LOC_INPUT_B || kind == TORSACORE_LOC_SLOT;
}

// The count comes from the meter record, so it is right only after meter_setupBlock has filled
// that record. Without one it falls back to 1.
int32_t readingCount(const TorsaCore_Block_Watch* w) { return w->record && w->record[METER_BLOCK_THREE] ? 3 : 1; }

TorsaCore_Instance* instanceOf(int32_t index) { return inst_at(index); }

}  // namespace

// The record moves from free to active under one hold of the pool lock, so two callers cannot get
// the same one. It carries no position until meter_setupBlock succeeds, so meter_findBlock cannot
// find it by position yet. An empty free list gives NO_SUBSCRIPTION.
TorsaCore_Result meter_takeFree(TorsaCore_Instance* instance, TorsaCore_Block_Watch** out) {
  TorsaCore_Meter_Pool* pool = &instance->meters.pool;
  os_mutexLock(&pool->lock);
  TorsaCore_List_Node* node = util_listPopFront(&pool->free);
  if (node) util_listAppend(&pool->active, node);
  os_mutexUnlock(&pool->lock);
  if (!node) return TORSACORE_E_NO_SUBSCRIPTION;
  *out = watchOfLink(node);
  return TORSACORE_OK;
}

bool meter_findBlock(TorsaCore_Instance* instance, int32_t position, TorsaCore_Block_Watch** out) {
  TorsaCore_Meter_Pool* pool = &instance->meters.pool;
  os_mutexLock(&pool->lock);
  TorsaCore_Block_Watch* found = nullptr;
  // The list is circular with its head as sentinel, so the walk ends on returning to the head, and
  // an empty list ends at once.
  for (TorsaCore_List_Node* n = pool->active.next; n != &pool->active; n = n->next) {
    if (watchOfLink(n)->position == position) {
      found = watchOfLink(n);
      break;
    }
  }
  os_mutexUnlock(&pool->lock);
  // The output is optional: meter_moveBlockOf passes null just to learn whether a watch exists.
  // Otherwise it is set to null when nothing matches.
  if (out) *out = found;
  return found != nullptr;
}

void meter_releaseBlock(TorsaCore_Instance* instance, TorsaCore_Block_Watch* w) {
  TorsaCore_Meters* m = &instance->meters;
  // Stopping comes first, since it needs the node and listeners that clearPayload wipes. It covers
  // all three readings, whether or not the block uses them.
  meter_stopReadings(w->node, w->readings, 3);
  // The pool lock is taken before the meter lock. Code that needs both must keep this order, or
  // two threads could each hold one and wait for the other.
  os_mutexLock(&m->pool.lock);
  // Under the meter lock: a callback already under way reads the payload
  // under it, and finds it either whole or cleared.
  os_mutexLock(&m->lock);
  // The record is found through the position, so this must precede clearPayload. A watch that was
  // never set up has no valid position and gets null here.
  uint8_t* record = meter_recordOf(instance, w->position);
  // Zeroing also clears the watching byte, so meter_readArea skips this record from now on.
  if (record) std::memset(record, 0, TORSACORE_METER_RECORD_BYTES);
  clearPayload(w);
  os_mutexUnlock(&m->lock);
  util_listUnlink(&w->link);
  util_listAppend(&m->pool.free, &w->link);
  os_mutexUnlock(&m->pool.lock);
}

// Every step that can fail comes before the lock and before the first write to the watch, so an
// error leaves the watch as it was.
TorsaCore_Result meter_setupBlock(TorsaCore_Instance* instance, int32_t position, TorsaCore_Block_Watch* w) {
  if (position < 0 || position >= TORSACORE_FLOW_POSITIONS) return TORSACORE_E_BAD_POSITION;
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  if (!blockKind(location.kind)) return TORSACORE_E_BAD_POSITION;
  TorsaCore_Program_Record* node = nullptr;
  TorsaCore_Result r = meter_blockNode(instance, &location, &node);
  if (r < 0) return r;
  if (!node) return TORSACORE_E_BAD_POSITION;
  int32_t kind = 0;
  r = meter_nodeReadingKind(instance->dsp, node, &kind);
  if (r < 0) return r;
  if (kind == 0) return TORSACORE_E_BAD_POSITION;
  // Kind 1 gives one reading, kinds 2 and 3 give three.
  bool three = kind > 1;
  TorsaCore_Output_Entry entries[3];
  r = meter_findReadings(instance, node, three, entries);
  if (r < 0) return r;
  TorsaCore_Meters* m = &instance->meters;
  os_mutexLock(&m->lock);
  clearPayload(w);
  w->position = position;
  w->node = node;
  for (int32_t k = 0; k < (three ? 3 : 1); ++k) meter_aimReading(&w->readings[k], w, k + 1, node, &entries[k]);
  w->record = meter_recordOf(instance, position);
  // The watching byte starts at 0, and meter_listenBlock sets it later. The limits of the first
  // entry serve all the readings of the block.
  meter_fillBlockRecord(w->record, 0, three ? 1 : 0, meter_entryFloat(entries[0].minimum),
                        meter_entryFloat(entries[0].maximum));
  w->setUp = 1;
  os_mutexUnlock(&m->lock);
  return TORSACORE_OK;
}

TorsaCore_Result meter_listenBlock(TorsaCore_Instance* instance, int32_t position, TorsaCore_Block_Watch* w) {
  // A watch that already listens is left alone and reported as success, so subscribing twice does
  // not register its listeners twice.
  if (!w->setUp || w->position != position || w->readings[0].listening) return TORSACORE_OK;
  TorsaCore_Result r = meter_listenReadings(instance, w->readings, readingCount(w), meter_onBlockReading);
  if (r < 0) return r;
  TorsaCore_Meters* m = &instance->meters;
  os_mutexLock(&m->lock);
  // Set only after the listeners are registered. Until then meter_blockReading drops incoming
  // values, and a failed registration leaves the record unwatched.
  w->record[METER_WATCHING] = 1;
  os_mutexUnlock(&m->lock);
  return TORSACORE_OK;
}

// One position uses one record. A second call for the same position finds the first record, skips
// setup and listening, and returns OK without drawing on the pool.
TorsaCore_Result meter_subscribeBlockOf(TorsaCore_Instance* instance, int32_t position) {
  if (position < 0 || position >= TORSACORE_FLOW_POSITIONS) return TORSACORE_E_BAD_POSITION;
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  if (!blockKind(location.kind)) return TORSACORE_E_BAD_POSITION;
  TorsaCore_Block_Watch* w = nullptr;
  // Tells a record taken by this call from one that was already active. On failure just the former
  // is released, so an earlier watch is not torn down by a later call.
  bool taken = false;
  if (!meter_findBlock(instance, position, &w)) {
    TorsaCore_Result r = meter_takeFree(instance, &w);
    if (r < 0) return r;
    taken = true;
  }
  TorsaCore_Result r = TORSACORE_OK;
  if (!w->setUp) r = meter_setupBlock(instance, position, w);
  // A record that watches nothing goes back at once: left on the active
  // list it would be lost to the pool, which never grows.
  if (r < 0) {
    if (taken) meter_releaseBlock(instance, w);
    return r;
  }
  r = meter_listenBlock(instance, position, w);
  if (r < 0 && taken) meter_releaseBlock(instance, w);
  return r;
}

TorsaCore_Result meter_subscribeBlock(int32_t index, int32_t position) {
  TorsaCore_Instance* instance = instanceOf(index);
  if (!instance) return TORSACORE_E_NOT_CREATED;
  return meter_subscribeBlockOf(instance, position);
}

TorsaCore_Result meter_unsubscribeBlockOf(TorsaCore_Instance* instance, int32_t position) {
  if (position < 0 || position >= TORSACORE_FLOW_POSITIONS) return TORSACORE_E_BAD_POSITION;
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  // Only slot positions are accepted here, although subscribing also takes the two input kinds.
  if (location.kind != TORSACORE_LOC_SLOT) return TORSACORE_E_BAD_POSITION;
  // The loop below ends because each release clears the position and takes the record off the
  // active list, so the next search cannot return it again.
  TorsaCore_Block_Watch* w = nullptr;
  while (meter_findBlock(instance, position, &w)) meter_releaseBlock(instance, w);
  return TORSACORE_OK;
}

TorsaCore_Result meter_unsubscribeBlock(int32_t index, int32_t position) {
  TorsaCore_Instance* instance = instanceOf(index);
  if (!instance) return TORSACORE_E_NOT_CREATED;
  return meter_unsubscribeBlockOf(instance, position);
}

// Without a watch at the old position there is nothing to move, and the call succeeds. The old
// record is released before the new subscription, so a move works even when the pool was full. If
// the new position is refused, the old watch is already gone.
TorsaCore_Result meter_moveBlockOf(TorsaCore_Instance* instance, int32_t from, int32_t to) {
  if (!meter_findBlock(instance, from, nullptr)) return TORSACORE_OK;
  TorsaCore_Result r = meter_unsubscribeBlockOf(instance, from);
  if (r < 0) return r;
  return meter_subscribeBlockOf(instance, to);
}

TorsaCore_Result meter_moveBlock(int32_t index, int32_t from, int32_t to) {
  TorsaCore_Instance* instance = instanceOf(index);
  if (!instance) return TORSACORE_E_NOT_CREATED;
  return meter_moveBlockOf(instance, from, to);
}

void meter_blockReading(TorsaCore_Meter_Reading* reading, int32_t slot, float value) {
  if (!reading) return;
  int32_t k;
  // Slots 1 and 4 both feed the first reading; slots 2 and 3 feed the second and third.
  if (slot == 1 || slot == 4) {
    k = 0;
  } else if (slot == 2 || slot == 3) {
    k = slot - 1;
  } else {
    return;
  }
  TorsaCore_Block_Watch* w = static_cast<TorsaCore_Block_Watch*>(reading->watch);
  if (!w || !w->instance) return;
  TorsaCore_Meters* m = &w->instance->meters;
  // Under the meter lock, so that a read never sees half an update.
  os_mutexLock(&m->lock);
  // Checked under the lock, because a release on another thread may have cleared the watch since
  // the callback began. The value is then dropped.
  uint8_t* r = w->setUp ? w->record : nullptr;
  if (r && r[METER_WATCHING]) {
    int32_t at = k * METER_BLOCK_READING_BYTES;
    // The first reading is flagged when it falls below the low limit, the others when they rise
    // above the high one. The flag is ORed in, so one crossing stays visible until meter_readArea
    // restarts the record.
    if (k == 0) {
      r[METER_BLOCK_FLAG_A] |= value < meter_loadFloat(r + METER_BLOCK_LOW) ? 1 : 0;
    } else {
      r[METER_BLOCK_FLAG_A + at] |= value > meter_loadFloat(r + METER_BLOCK_HIGH) ? 1 : 0;
    }
    float sum = meter_loadFloat(r + METER_BLOCK_SUM_A + at) + value;
    uint32_t count = util_loadU32(r + METER_BLOCK_COUNT_A + at) + 1;
    // The sum never covers more than 10 values.
    if (count >= 10) {
      sum /= 10.0f;
      count = 1;
    }
    meter_storeFloat(r + METER_BLOCK_SUM_A + at, sum);
    util_storeU32(r + METER_BLOCK_COUNT_A + at, count);
  }
  os_mutexUnlock(&m->lock);
}

void meter_onBlockReading(TorsaCore_Subscribed_Value* value, void* reading) {
  if (!value || !reading) return;
  TorsaCore_Meter_Reading* r = static_cast<TorsaCore_Meter_Reading*>(reading);
  meter_blockReading(r, r->slot, value->value.f);
}
