// Path watches: the level meters of each path's input and output node.
#include <cstring>

#include "engine/interface/api/instance.h"
#include "engine/interface/api/lifecycle.h"
#include "engine/interface/meters/meter.h"
#include "engine/interface/meters/meter_bytes.h"
#include "engine/interface/meters/meter_watch.h"
#include "engine/interface/api/notify.h"
#include "engine/runtime/dsp/dsp_access.h"

namespace {

// The input/output split must match the side asked for: watchOf uses these two tests to refuse a
// location of the other side, and meter_subscribePath uses them to pick one.
bool isInputKind(int32_t kind) { return kind == TORSACORE_LOC_INPUT || kind == TORSACORE_LOC_INPUT_B; }
bool isOutputKind(int32_t kind) { return kind == TORSACORE_LOC_OUTPUT || kind == TORSACORE_LOC_OUTPUT_B; }

// Returns null for a missing location, an index outside 0..TORSACORE_METER_PATHS-1, or a kind that
// belongs to the other side. The callers turn that null into TORSACORE_E_BAD_POSITION or false, so
// no array is indexed before these checks.
TorsaCore_Path_Watch* watchOf(TorsaCore_Instance* instance, const TorsaCore_Location* location, bool input) {
  if (!location || location->index < 0 || location->index >= TORSACORE_METER_PATHS) return nullptr;
  if (input ? !isInputKind(location->kind) : !isOutputKind(location->kind)) return nullptr;
  return input ? &instance->meters.inputs[location->index] : &instance->meters.outputs[location->index];
}

int32_t channelCount(const TorsaCore_Path_Watch* w) { return w->twoChannels ? 2 : 1; }

// Kind 1 or 2, watching copied from the watch, bounds, flags 0, sums at
// the low bound, counts 1.
void fillPathRecord(TorsaCore_Instance* instance, const TorsaCore_Path_Watch* w, int32_t kind) {
  TorsaCore_Meters* m = &instance->meters;
  os_mutexLock(&m->lock);
  uint8_t* r = meter_recordOf(instance, w->position);
  std::memset(r, 0, TORSACORE_METER_RECORD_BYTES);
  util_storeI32(r + METER_KIND, kind);
  r[METER_WATCHING] = w->watching;
  meter_storeFloat(r + METER_PATH_LOW, w->low);
  meter_storeFloat(r + METER_PATH_HIGH, w->high);
  // With the sum at the low bound and the count at 1, sum divided by count is defined before a
  // value arrives. With a low bound of -60, a first reading of -20 gives -80 over 2, a mean of
  // -40.
  meter_storeFloat(r + METER_PATH_SUM0, w->low);
  util_storeU32(r + METER_PATH_COUNT0, 1);
  meter_storeFloat(r + METER_PATH_SUM1, w->low);
  util_storeU32(r + METER_PATH_COUNT1, 1);
  os_mutexUnlock(&m->lock);
}

// Rebuilds the watch from zero, so it must not be listening at that moment: the clearing also
// wipes the listener records and the watching flag. When a meter output is not found, the channels
// keep slot 0, which subscribePath later reads as a watch it cannot start.
TorsaCore_Result setupPath(TorsaCore_Instance* instance, const TorsaCore_Location* location, bool input) {
  TorsaCore_Path_Watch* w = watchOf(instance, location, input);
  if (!w) return TORSACORE_E_BAD_POSITION;
  int32_t path = location->index;
  std::memset(w, 0, sizeof *w);
  w->instance = instance;
  // Each path spans ten positions, with its input first and its output last. Path 3 has its input
  // at 30 and its output at 39, and its nodes come from DSP 1 (3 / 2), element 1 (3 % 2).
  w->position = input ? 10 * path : 10 * path + 9;
  TorsaCore_Dsp_Flow* flow = &instance->flow.data->dsps[path / 2];
  w->node = input ? flow->input[path % 2].head.node : flow->output[path % 2].head.node;
  // Inputs are metered as one channel whatever the binding; an output gets a left and a right
  // reading just when the binding has two output channels.
  w->twoChannels = !input && instance->binding.outputChannels == 2;
  TorsaCore_Output_Entry entries[2];
  TorsaCore_Result r;
  if (w->twoChannels) {
    r = dspflow_findNodeParam(instance->dsp, w->node, TORSACORE_METER_OUT_LEFT, &entries[0]);
    if (r >= 0) r = dspflow_findNodeParam(instance->dsp, w->node, TORSACORE_METER_OUT_RIGHT, &entries[1]);
  } else {
    r = dspflow_findNodeParam(instance->dsp, w->node, TORSACORE_METER_OUT_LEVEL, &entries[0]);
  }
  if (r < 0) return r;
  // The first entry's bounds serve both channels. The entry holds them as raw words, hence the
  // conversion.
  w->low = meter_entryFloat(entries[0].minimum);
  w->high = meter_entryFloat(entries[0].maximum);
  // Slots are numbered from 1, so channel 0 gets slot 1 and channel 1 gets slot 2. Slot 0 stays
  // free to mean a reading that was never aimed.
  for (int32_t c = 0; c < channelCount(w); ++c) meter_aimReading(&w->channels[c], w, c + 1, w->node, &entries[c]);
  fillPathRecord(instance, w, input ? TORSACORE_METER_INPUT : TORSACORE_METER_OUTPUT);
  return TORSACORE_OK;
}

void setRecordWatching(TorsaCore_Instance* instance, int32_t position, uint8_t watching) {
  TorsaCore_Meters* m = &instance->meters;
  os_mutexLock(&m->lock);
  meter_recordOf(instance, position)[METER_WATCHING] = watching;
  os_mutexUnlock(&m->lock);
}

// Needs a successful setupPath first. A second call on a watching path returns OK without touching
// the listeners, and the watching flags in the watch and the record are raised only once all its
// channels are registered.
TorsaCore_Result subscribePath(TorsaCore_Instance* instance, const TorsaCore_Location* location, bool input) {
  TorsaCore_Path_Watch* w = watchOf(instance, location, input);
  if (!w) return TORSACORE_E_BAD_POSITION;
  if (w->watching) return TORSACORE_OK;
  // A watch whose node has no meter output was never aimed.
  if (!w->instance || w->channels[0].slot == 0) return TORSACORE_E_NOT_FOUND;
  TorsaCore_Result r = meter_listenReadings(instance, w->channels, channelCount(w), meter_onPathValue);
  if (r < 0) return r;
  w->watching = 1;
  setRecordWatching(instance, w->position, 1);
  return TORSACORE_OK;
}

TorsaCore_Result unsubscribePath(TorsaCore_Instance* instance, const TorsaCore_Location* location, bool input) {
  TorsaCore_Path_Watch* w = watchOf(instance, location, input);
  if (!w) return TORSACORE_E_BAD_POSITION;
  // Both channels are passed even for a one-channel watch, because meter_stopReadings skips a
  // reading that is not listening. That also makes a repeated unsubscribe harmless.
  meter_stopReadings(w->node, w->channels, 2);
  w->watching = 0;
  // A zeroed watch has position 0, which is the input of path 0; without this test, unsubscribing
  // it would clear the watching byte in that path's record.
  if (w->instance) setRecordWatching(instance, w->position, 0);
  return TORSACORE_OK;
}

}  // namespace

TorsaCore_Result meter_setupInputPath(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  return setupPath(instance, location, true);
}

TorsaCore_Result meter_setupOutputPath(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  return setupPath(instance, location, false);
}

TorsaCore_Result meter_subscribeInputPath(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  return subscribePath(instance, location, true);
}

TorsaCore_Result meter_subscribeOutputPath(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  return subscribePath(instance, location, false);
}

// Picks the side from the location's kind. A null location gives TORSACORE_E_BAD_ARG here, whereas
// the one-sided entries answer TORSACORE_E_BAD_POSITION for it.
TorsaCore_Result meter_subscribePath(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  if (!location) return TORSACORE_E_BAD_ARG;
  if (isInputKind(location->kind)) return subscribePath(instance, location, true);
  if (isOutputKind(location->kind)) return subscribePath(instance, location, false);
  return TORSACORE_E_BAD_POSITION;
}

TorsaCore_Result meter_unsubscribeInputPath(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  return unsubscribePath(instance, location, true);
}

TorsaCore_Result meter_unsubscribeOutputPath(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  return unsubscribePath(instance, location, false);
}

// A location that watchOf refuses reads as not watching, so the caller cannot tell it from an idle
// path.
bool meter_inputPathWatching(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  TorsaCore_Path_Watch* w = watchOf(instance, location, true);
  return w && w->watching;
}

bool meter_outputPathWatching(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  TorsaCore_Path_Watch* w = watchOf(instance, location, false);
  return w && w->watching;
}

// A failure returns at once and leaves the earlier paths subscribed. Calling again is fine, as
// those answer OK without registering twice.
TorsaCore_Result meter_subscribeDspPaths(TorsaCore_Instance* instance, int32_t dsp) {
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  // By the numbering in setupPath, 0 is the first path's input, 9 its output and 19 the second
  // path's output. The second path's input, at 10, is not subscribed here.
  const int32_t offsets[] = {0, 9, 19};
  for (int32_t offset : offsets) {
    TorsaCore_Location location;
    flow_decodePosition(dsp * TORSACORE_POSITIONS_PER_DSP + offset, &location);
    TorsaCore_Result r = meter_subscribePath(instance, &location);
    if (r < 0) return r;
  }
  return TORSACORE_OK;
}

namespace {

// Paths 0 and 1: DSP 0's path A and path B.
TorsaCore_Result releaseDsp0Paths(TorsaCore_Instance* instance) {
  const TorsaCore_Location inputs[] = {{TORSACORE_LOC_INPUT, 0}, {TORSACORE_LOC_INPUT_B, 1}};
  const TorsaCore_Location outputs[] = {{TORSACORE_LOC_OUTPUT, 0}, {TORSACORE_LOC_OUTPUT_B, 1}};
  for (const TorsaCore_Location& l : inputs) {
    TorsaCore_Result r = meter_unsubscribeInputPath(instance, &l);
    if (r < 0) return r;
  }
  for (const TorsaCore_Location& l : outputs) {
    TorsaCore_Result r = meter_unsubscribeOutputPath(instance, &l);
    if (r < 0) return r;
  }
  return TORSACORE_OK;
}

}  // namespace

// The focus watch is released only after the paths were released without an error;
// meter_releaseAll goes the other way round, focus first.
TorsaCore_Result meter_releasePaths(TorsaCore_Instance* instance) {
  TorsaCore_Result r = releaseDsp0Paths(instance);
  if (r < 0) return r;
  return meter_focusRelease(instance);
}

TorsaCore_Result meter_releaseAll(TorsaCore_Instance* instance, bool keepPaths) {
  TorsaCore_Result r = meter_focusRelease(instance);
  if (r < 0 || keepPaths) return r;
  return releaseDsp0Paths(instance);
}

// For callers that do not hold the instance lock; meter_releaseAll itself takes no instance lock.
TorsaCore_Result meter_releaseAllLocked(int32_t index) {
  TorsaCore_Instance* instance = inst_at(index);
  if (!instance) return TORSACORE_E_NOT_CREATED;
  os_mutexLock(&instance->lock);
  TorsaCore_Result r = meter_releaseAll(instance, false);
  os_mutexUnlock(&instance->lock);
  return r;
}

// Adds one value to the path's record under the meter lock, then reports it under the instance
// lock. A value that fails the change test is neither summed nor reported.
void meter_pathValue(TorsaCore_Meter_Reading* reading, int32_t slot, float value) {
  TorsaCore_Meters* m = nullptr;
  TorsaCore_Path_Watch* w = nullptr;
  TorsaCore_Instance* instance = nullptr;
  if (!reading || !(w = static_cast<TorsaCore_Path_Watch*>(reading->watch)) || !(instance = w->instance)) return;
  if (slot < 1 || slot > 3) return;
  TorsaCore_Location location;
  flow_decodePosition(w->position, &location);
  // This range test relies on the four path kinds being consecutive, from TORSACORE_LOC_INPUT to
  // TORSACORE_LOC_OUTPUT_B.
  if (location.kind < TORSACORE_LOC_INPUT || location.kind > TORSACORE_LOC_OUTPUT_B) return;
  int32_t channel = slot == 2 ? 1 : 0;
  m = &instance->meters;
  os_mutexLock(&m->lock);
  // Slots 1 and 2 are the watch's own channels and are filtered against their last accepted value.
  // Slot 3 adds to channel 0 without the filter and leaves its last value alone.
  if (slot != 3) {
    TorsaCore_Meter_Reading* c = &w->channels[channel];
    if (!meter_changed(c->last, value)) {
      os_mutexUnlock(&m->lock);
      return;
    }
    c->last = value;
  }
  uint8_t* r = meter_recordOf(instance, w->position);
  int32_t flag = channel ? METER_PATH_FLAG1 : METER_PATH_FLAG0;
  int32_t sum = channel ? METER_PATH_SUM1 : METER_PATH_SUM0;
  int32_t count = channel ? METER_PATH_COUNT1 : METER_PATH_COUNT0;
  // The flag is sticky: once a value has exceeded the high bound, later lower values do not clear
  // it here. A value equal to the bound does not set it.
  r[flag] |= value > w->high ? 1 : 0;
  meter_storeFloat(r + sum, meter_loadFloat(r + sum) + value);
  util_storeU32(r + count, util_loadU32(r + count) + 1);
  // The report is filled while the lock is held, so it can be passed on after the release without
  // reading the watch again.
  TorsaCore_Meter_Report report{};
  report.position = w->position;
  report.locationKind = location.kind;
  report.reading = value;
  report.low = w->low;
  report.high = w->high;
  report.slot = slot;
  bool input = isInputKind(location.kind);
  // Inputs are reported as above from a fixed -1.0, outputs from the watch's high bound. With a
  // high bound of 0, an input value of -0.5 is reported as above while the record's flag stays as
  // it was.
  report.above = input ? value > -1.0f : value > w->high;
  os_mutexUnlock(&m->lock);
  // The meter lock is let go before the instance lock is taken: entries
  // hold the instance lock while they take the meter lock.
  if (!meter_enterInstance(instance)) return;
  if (input) {
    notify_inputMeter(instance, &report);
  } else {
    notify_outputMeter(instance, &report);
  }
  meter_leaveInstance(instance);
}

// The listener callback given to meter_listenReadings; the reading carries its own slot, so one
// callback serves both channels.
void meter_onPathValue(TorsaCore_Subscribed_Value* value, void* reading) {
  if (!value || !reading) return;
  TorsaCore_Meter_Reading* r = static_cast<TorsaCore_Meter_Reading*>(reading);
  meter_pathValue(r, r->slot, value->value.f);
}
