// The focus watch: one extra watch on a position the host chooses, and the
// meter-value callback that no watch registers.
#include <cstring>

#include "engine/interface/api/instance.h"
#include "engine/interface/api/lifecycle.h"
#include "engine/interface/meters/meter.h"
#include "engine/interface/meters/meter_bytes.h"
#include "engine/interface/meters/meter_watch.h"
#include "engine/interface/api/notify.h"

namespace {

bool focusKind(int32_t kind) {
  return kind == TORSACORE_LOC_INPUT || kind == TORSACORE_LOC_INPUT_B || kind == TORSACORE_LOC_SLOT;
}

int32_t readingCount(const TorsaCore_Focus_Watch* f) { return f->threeReadings ? 3 : 1; }

// Clears the record but for what never changes after the instance opened.
void clearFocus(TorsaCore_Focus_Watch* f) {
  f->position = TORSACORE_NO_POSITION;
  f->listening = 0;
  f->valid = 0;
  f->threeReadings = 0;
  f->low = 0.0f;
  f->high = 0.0f;
  // The node is needed to stop the listeners, so meter_focusRelease stops them before it clears.
  f->node = nullptr;
  for (TorsaCore_Meter_Reading& r : f->readings) {
    r.listener = TorsaCore_Value_Listener{};
    r.listening = 0;
    r.last = 0.0f;
  }
}

// Fills the focus step by step, so an error may leave it half set. The caller must clear it then,
// as meter_focusSelect does.
TorsaCore_Result selectNode(TorsaCore_Instance* instance, TorsaCore_Focus_Watch* f,
                            const TorsaCore_Location* location) {
  if (!focusKind(location->kind)) return TORSACORE_E_BAD_POSITION;
  TorsaCore_Program_Record* node = nullptr;
  TorsaCore_Result r = meter_blockNode(instance, location, &node);
  if (r < 0) return r;
  if (!node) return TORSACORE_E_BAD_POSITION;
  int32_t kind = 0;
  r = meter_nodeReadingKind(instance->dsp, node, &kind);
  if (r < 0) return r;
  if (kind == 0) return TORSACORE_E_BAD_POSITION;
  // Must be set before the loop below, because readingCount takes its answer from this field.
  f->threeReadings = kind > 1;
  TorsaCore_Output_Entry entries[3];
  r = meter_findReadings(instance, node, f->threeReadings, entries);
  if (r < 0) return r;
  f->node = node;
  for (int32_t k = 0; k < readingCount(f); ++k) meter_aimReading(&f->readings[k], f, k + 1, node, &entries[k]);
  // The first entry supplies the limits for every reading, as in a block watch.
  f->low = meter_entryFloat(entries[0].minimum);
  f->high = meter_entryFloat(entries[0].maximum);
  // The stored position is encoded back from the location. meter_focusSetOf later compares it with
  // the position the host asked for.
  f->position = flow_encodePosition(location);
  TorsaCore_Meters* m = &instance->meters;
  // The record lies in the shared area that meter_readArea copies, so it is filled under the meter
  // lock. A position out of range yields no record, and the fill is skipped.
  os_mutexLock(&m->lock);
  uint8_t* record = meter_recordOf(instance, f->position);
  if (record) meter_fillBlockRecord(record, f->listening, f->threeReadings, f->low, f->high);
  os_mutexUnlock(&m->lock);
  return TORSACORE_OK;
}

}  // namespace

// OK does not prove that the focus is on this location: while a focus is valid, the call returns
// at once and keeps the old one. Callers that care must compare the position, as meter_focusSetOf
// does.
TorsaCore_Result meter_focusSelect(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  if (!location) return TORSACORE_E_BAD_ARG;
  TorsaCore_Focus_Watch* f = &instance->meters.focus;
  // The host releases the old focus before it chooses another.
  if (f->valid && f->instance == instance) return TORSACORE_OK;
  clearFocus(f);
  f->valid = 1;
  TorsaCore_Result r = selectNode(instance, f, location);
  // A focus that could not be set up is no focus: left valid it would keep
  // every later choice out until a release.
  if (r < 0) clearFocus(f);
  return r;
}

// Stops all three readings, then wipes the focus, in that order because stopping uses the node.
// Afterwards the focus is no longer valid, and another can be chosen.
TorsaCore_Result meter_focusRelease(TorsaCore_Instance* instance) {
  TorsaCore_Focus_Watch* f = &instance->meters.focus;
  meter_stopReadings(f->node, f->readings, 3);
  clearFocus(f);
  return TORSACORE_OK;
}

TorsaCore_Result meter_focusReleaseIfValid(TorsaCore_Instance* instance) {
  if (!instance->meters.focus.valid) return TORSACORE_OK;
  return meter_focusRelease(instance);
}

// Switching off drops the whole focus, not just its listeners, so switching on again needs a new
// meter_focusSelect first.
TorsaCore_Result meter_focusListen(TorsaCore_Instance* instance, bool on) {
  TorsaCore_Focus_Watch* f = &instance->meters.focus;
  // No change of state means no work. In particular, switching off a focus that was selected but
  // never listened leaves it selected.
  if ((f->listening != 0) == on) return TORSACORE_OK;
  if (!on) return meter_focusRelease(instance);
  // Listening needs a focus that was set up, since the readings are aimed at its node.
  if (!f->valid || !f->node) return TORSACORE_E_BAD_POSITION;
  TorsaCore_Result r = meter_listenReadings(instance, f->readings, readingCount(f), meter_onFocusValue);
  if (r < 0) return r;
  // Set only after registration succeeded; meter_focusValue ignores values while it is 0.
  f->listening = 1;
  return TORSACORE_OK;
}

TorsaCore_Result meter_focusListenOn(TorsaCore_Instance* instance) { return meter_focusListen(instance, true); }

bool meter_focusListening(TorsaCore_Instance* instance) { return instance->meters.focus.listening != 0; }

TorsaCore_Result meter_focusSetOf(TorsaCore_Instance* instance, int32_t position, bool on) {
  if (position < 0 || position >= TORSACORE_FLOW_POSITIONS) return TORSACORE_E_BAD_POSITION;
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  if (!focusKind(location.kind)) return TORSACORE_E_BAD_POSITION;
  // One hold of the instance lock spans selecting and listening, so another call to this function
  // cannot change the focus between the two steps. The position was checked before, so those early
  // returns need no unlock.
  os_mutexLock(&instance->lock);
  TorsaCore_Result r = TORSACORE_OK;
  TorsaCore_Focus_Watch* f = &instance->meters.focus;
  if (on) {
    r = meter_focusSelect(instance, &location);
    // Listening follows only a focus on this very position.
    if (r >= 0 && f->valid && f->position == position) r = meter_focusListen(instance, true);
  } else if (f->valid && f->position == position) {
    r = meter_focusListen(instance, false);
  }
  os_mutexUnlock(&instance->lock);
  return r;
}

TorsaCore_Result meter_focusSet(int32_t index, int32_t position, bool on) {
  TorsaCore_Instance* instance = inst_at(index);
  if (!instance) return TORSACORE_E_NOT_CREATED;
  return meter_focusSetOf(instance, position, on);
}

void meter_focusValue(TorsaCore_Meter_Reading* reading, int32_t slot, float value) {
  if (!reading) return;
  TorsaCore_Focus_Watch* f = static_cast<TorsaCore_Focus_Watch*>(reading->watch);
  if (!f) return;
  int32_t k;
  // Slot 4 shares the first reading with slot 1, but the report below carries the original slot,
  // so the host can still tell them apart.
  if (slot == 1 || slot == 4) {
    k = 0;
  } else if (slot == 2 || slot == 3) {
    k = slot - 1;
  } else {
    return;
  }
  // The changing fields of the focus are read only between entering and leaving the instance. If
  // entry is refused, the value is dropped. Code added below must not return early, or the
  // matching leave would be skipped.
  TorsaCore_Instance* instance = meter_enterInstance(f->instance);
  if (!instance) return;
  TorsaCore_Location location;
  // Checked after entry, because the focus may have been released since the value was sent. A
  // cleared focus fails here, and the value goes nowhere.
  if (f->valid && f->listening && f->position < TORSACORE_FLOW_POSITIONS) {
    flow_decodePosition(f->position, &location);
    TorsaCore_Meter_Reading* r = &f->readings[k];
    // Just a change from the last reported value is passed on. The comparison uses the focus's own
    // reading k, so slots 1 and 4 are judged against the same last value, which clearFocus resets
    // to 0.
    if (focusKind(location.kind) && r->listening && meter_changed(r->last, value)) {
      r->last = value;
      TorsaCore_Meter_Report report{};
      report.position = f->position;
      report.reading = value;
      report.low = f->low;
      report.high = f->high;
      report.slot = slot;
      notify_blockMeter(instance, &report, f->threeReadings != 0);
    }
  }
  meter_leaveInstance(instance);
}

void meter_onFocusValue(TorsaCore_Subscribed_Value* value, void* reading) {
  if (!value || !reading) return;
  TorsaCore_Meter_Reading* r = static_cast<TorsaCore_Meter_Reading*>(reading);
  meter_focusValue(r, r->slot, value->value.f);
}

// A block watch's reading reported as a meter value (14/42).
void meter_onBlockValue(TorsaCore_Subscribed_Value* value, void* reading) {
  if (!value || !reading) return;
  TorsaCore_Meter_Reading* r = static_cast<TorsaCore_Meter_Reading*>(reading);
  TorsaCore_Block_Watch* w = static_cast<TorsaCore_Block_Watch*>(r->watch);
  if (!w) return;
  // As in meter_focusValue, the watch is examined after entry, and every path from here on must
  // reach the leave at the end.
  TorsaCore_Instance* instance = meter_enterInstance(w->instance);
  if (!instance) return;
  float v = value->value.f;
  // A released watch has setUp 0 and no record, so this test also guards the record reads below.
  if (w->setUp && w->record && meter_changed(r->last, v)) {
    r->last = v;
    TorsaCore_Meter_Report report{};
    // The limits and the flag are copied under the meter lock, so they belong together. The lock
    // is dropped before notify_meterValue, so the notification does not hold up readers of the
    // area.
    os_mutexLock(&instance->meters.lock);
    report.low = meter_loadFloat(w->record + METER_BLOCK_LOW);
    report.high = meter_loadFloat(w->record + METER_BLOCK_HIGH);
    // One stride past the first flag lies the flag of the second reading.
    report.secondFlag = w->record[METER_BLOCK_FLAG_A + METER_BLOCK_READING_BYTES];
    os_mutexUnlock(&instance->meters.lock);
    report.reading = v;
    report.slot = r->slot;
    // Strictly above: with a high limit of 0.5, a value of 0.6 sets it and 0.5 does not.
    report.above = v > report.high;
    report.position = w->position;
    notify_meterValue(instance, &report);
  }
  meter_leaveInstance(instance);
}
