/*
 * Turns each change in an instance into one event record and hands it to the callback listening
 * for that kind of change. An emitter builds an Event, whose constructor fills the header, writes
 * its fields at fixed payload offsets and passes the record to notify_send, which picks the
 * callback by category and returns its result. Emitters for changes that disturb meters first
 * bring the watches in line with the flow, provided the meter pool is initialised, so the callback
 * runs after the watches have been dealt with. Results of that meter work are discarded and do not
 * stop the event.
 */
#include "engine/interface/api/notify.h"

#include <cstring>

#include "engine/interface/flow/flow_ir_records.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/flow/flow_position.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/meters/meter.h"
#include "engine/runtime/resources/le_bytes.h"

namespace {

// Payload writers: every field lands at its byte offset, little-endian.
struct Payload {
  // Start of the payload, not of the record: the offsets passed to the writers count from here. It
  // is not owned, and the writers check no bounds, so a new field must be fitted to the payload's
  // size by hand.
  uint8_t* at;
  void i32(int32_t offset, int32_t v) { util_storeI32(at + offset, v); }
  void u8(int32_t offset, uint8_t v) { at[offset] = v; }
  // The float's bit pattern is copied out and stored as an integer, which gives it the same byte
  // order as the other fields: 1.0f has the bits 0x3F800000 and lands as 00 00 80 3F.
  void f32(int32_t offset, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    util_storeU32(at + offset, bits);
  }
  // Takes eight bytes whatever the host's pointer size, low half first; with 32-bit pointers the
  // upper four are zero. The address travels, not the data behind it, so the object must stay
  // alive while the callback runs.
  void ptr(int32_t offset, const void* p) {
    uint64_t v = reinterpret_cast<uintptr_t>(p);
    util_storeU32(at + offset, static_cast<uint32_t>(v));
    util_storeU32(at + offset + 4, static_cast<uint32_t>(v >> 32));
  }
  // Nine bytes with no padding: model at +0, index at +4, table at +8. What follows an id
  // therefore starts at an odd distance, and the integer stores must work at unaligned offsets.
  void id(int32_t offset, const TorsaCore_Param_Id* id) {
    i32(offset, id->model);
    i32(offset + 4, id->index);
    u8(offset + 8, id->table);
  }
  // Eight bytes: the type, then the value's four raw bytes exactly as held, with no conversion by
  // type. The receiver needs the type word to know how to read them.
  void value(int32_t offset, const TorsaCore_Param_Value* value) {
    i32(offset, value->type);
    std::memcpy(at + offset + 4, value->value.bytes, 4);
  }
};

// A built event, ready for its payload.
struct Event {
  TorsaCore_Change_Event record;
  Payload payload;
  // Since notify_begin zeroes the whole record, payload bytes an emitter leaves unwritten reach
  // the callback as zero. The payload pointer aims into this very object, so a copied Event would
  // still write into the record of its source; pass it by reference.
  Event(const TorsaCore_Instance* instance, int32_t category, int32_t code) {
    notify_begin(&record, instance->index, category, code);
    payload.at = record.payload;
  }
};

// A category without a slot and a slot without a callback both give null, which notify_send takes
// as nobody listening.
TorsaCore_Change_Callback callbackFor(const TorsaCore_Instance* instance, int32_t category) {
  int32_t slot = notify_slotOfCategory(category);
  return slot < 0 ? nullptr : instance->listener.callbacks[slot];
}

TorsaCore_Result send(TorsaCore_Instance* instance, Event& event) { return notify_send(instance, &event.record); }

// Layout: position in bytes 0..3, flag in byte 4. Events that have no flag to report pass 0.
TorsaCore_Result emitPositionFlag(TorsaCore_Instance* instance, int32_t category, int32_t code, int32_t position,
                                  uint8_t flag) {
  Event e(instance, category, code);
  e.payload.i32(0, position);
  e.payload.u8(4, flag);
  return send(instance, e);
}

TorsaCore_Result emitTwo(TorsaCore_Instance* instance, int32_t category, int32_t code, int32_t a, int32_t b) {
  Event e(instance, category, code);
  e.payload.i32(0, a);
  e.payload.i32(4, b);
  return send(instance, e);
}

TorsaCore_Result emitOne(TorsaCore_Instance* instance, int32_t category, int32_t code, int32_t a) {
  Event e(instance, category, code);
  e.payload.i32(0, a);
  return send(instance, e);
}

TorsaCore_Result emitByte(TorsaCore_Instance* instance, int32_t category, int32_t code, uint8_t a) {
  Event e(instance, category, code);
  e.payload.u8(0, a);
  return send(instance, e);
}

// The DSP index fills bytes 0..3 and the bypass byte sits at 8, not at 4 as in emitPositionFlag;
// bytes 4..7 stay zero.
TorsaCore_Result emitBranchBypass(TorsaCore_Instance* instance, int32_t code, int32_t dsp, uint8_t bypass) {
  Event e(instance, 5, code);
  e.payload.i32(0, dsp);
  e.payload.u8(8, bypass);
  return send(instance, e);
}

// Layout: DSP index in bytes 0..3, zeros in 4..8, the id in 9..17 and the value in 18..25. Slot
// parameters use other offsets, so a reader has to look at the code before it decodes the payload.
TorsaCore_Result emitBranchParameter(TorsaCore_Instance* instance, int32_t code, int32_t dsp,
                                     const TorsaCore_Param_Id* id, const TorsaCore_Param_Value* value) {
  Event e(instance, 6, code);
  e.payload.i32(0, dsp);
  e.payload.id(9, id);
  e.payload.value(18, value);
  return send(instance, e);
}

}  // namespace

namespace {

// The catalog index of the model at a position, -1 for none or a place
// that cannot be read.
int32_t catalogIndexAt(TorsaCore_Instance* instance, int32_t position) {
  if (position < 0 || position >= TORSACORE_FLOW_POSITIONS) return -1;
  int32_t dsp = position / TORSACORE_POSITIONS_PER_DSP;
  int32_t inDsp = flow_positionInDsp(position);
  // Places 10 and 19 of a DSP stand for its split and join, whose models are kept in the
  // instance's own arrays and not in a position record. When the split or join is absent, the
  // place goes through the ordinary lookup below.
  if (inDsp == 10 && flow_splitPresent(instance, dsp)) return instance->splits[dsp].model.primaryIndex;
  if (inDsp == 19 && flow_joinPresent(instance, dsp)) return instance->joins[dsp].model.primaryIndex;
  TorsaCore_Location location;
  // The location is used only after a non-negative result, and the record only when it is also
  // non-null; either failure counts as no model.
  if (flow_addressPosition(instance, position, &location) < 0) return -1;
  TorsaCore_Position_Record* record = nullptr;
  if (flow_positionRecord(instance, &location, &record) < 0 || !record) return -1;
  return record->model.primaryIndex;
}

// An empty or unreadable position is looked up as catalog index -1, so meter_catalogHasMeter has
// to accept that value.
bool meteredAt(TorsaCore_Instance* instance, int32_t position) {
  return meter_catalogHasMeter(catalogIndexAt(instance, position));
}

// DSP 0's path inputs and outputs, then the focus; the first failure stops.
TorsaCore_Result dropDsp0PathsAndFocus(TorsaCore_Instance* instance, bool focusFirst) {
  TorsaCore_Result r = TORSACORE_OK;
  if (focusFirst) {
    // With the focus first, a failed release returns before any path is touched.
    r = meter_focusRelease(instance);
    if (r < 0) return r;
  }
  const TorsaCore_Location in0 = {TORSACORE_LOC_INPUT, 0}, in1 = {TORSACORE_LOC_INPUT_B, 1};
  const TorsaCore_Location out0 = {TORSACORE_LOC_OUTPUT, 0}, out1 = {TORSACORE_LOC_OUTPUT_B, 1};
  // Negative results alone count as failures. A failure here leaves the later paths subscribed,
  // and with focusFirst false it leaves the focus unreleased too.
  if ((r = meter_unsubscribeInputPath(instance, &in0)) < 0) return r;
  if ((r = meter_unsubscribeInputPath(instance, &in1)) < 0) return r;
  if ((r = meter_unsubscribeOutputPath(instance, &out0)) < 0) return r;
  if ((r = meter_unsubscribeOutputPath(instance, &out1)) < 0) return r;
  if (!focusFirst) r = meter_focusRelease(instance);
  return r;
}

// Gate for the meter work in the emitters: until the pool is initialised they skip it and still
// send their event.
bool metersReady(const TorsaCore_Instance* instance) { return instance->meters.pool.initialised != 0; }

// After a move between two slots, each one's block watch must be on the
// node that stands there now. A watch follows its node, fixed at set-up:
// moving one record from `from` to `to` is right only when `to` was empty,
// so both places are dropped and set up again from what they hold (an
// exchange of two metered blocks keeps both meters; a move over a metered
// block does not leave its watch behind). The focus on either place is
// switched off, then on at the metered place, the target first.
void followMovedMeters(TorsaCore_Instance* instance, int32_t from, int32_t to) {
  // Both places are judged by what they hold now, after the move, and before any watch is dropped.
  const bool meteredTo = meteredAt(instance, to);
  const bool meteredFrom = meteredAt(instance, from);
  const TorsaCore_Focus_Watch& focus = instance->meters.focus;
  // Worked out up front because `focus` refers to the live watch, which the calls below may
  // change.
  const bool focused = focus.valid && (focus.position == from || focus.position == to);
  // Two unmetered places may still carry a focus or a block watch from what stood there before, so
  // the early way out also requires that neither is left.
  if (!meteredTo && !meteredFrom && !focused && !meter_findBlock(instance, from, nullptr) &&
      !meter_findBlock(instance, to, nullptr)) {
    return;
  }
  (void)meter_focusSetOf(instance, from, false);
  (void)meter_focusSetOf(instance, to, false);
  (void)meter_unsubscribeBlockOf(instance, from);
  (void)meter_unsubscribeBlockOf(instance, to);
  // Example: if metered blocks at 3 and 7 change places, both watches are dropped above and both
  // set up again here. If only 7 is metered afterwards, 3 is left without one.
  if (meteredTo) {
    (void)meter_focusSetOf(instance, to, true);
    (void)meter_subscribeBlockOf(instance, to);
  }
  if (meteredFrom) {
    (void)meter_focusSetOf(instance, from, true);
    (void)meter_subscribeBlockOf(instance, from);
  }
}

}  // namespace

int32_t notify_slotOfCategory(int32_t category) {
  if (category < 0 || category > 14) return -1;
  // Categories 10 and 11 share slot 10, and later ones move down by one: 11 gives 10, 12 gives 11,
  // 14 gives 13. That is how 15 categories fit 14 callbacks.
  if (category <= 10) return category;
  return category - 1;
}

TorsaCore_Result listener_install(TorsaCore_Instance* instance, const TorsaCore_Change_Listener* listener) {
  if (listener) {
    // The struct is copied, so the caller's own listener object need not outlive this call.
    instance->listener = *listener;
  } else {
    std::memset(&instance->listener, 0, sizeof instance->listener);
  }
  return TORSACORE_OK;
}

void notify_begin(TorsaCore_Change_Event* event, int32_t instanceIndex, int32_t category, int32_t code) {
  // Clearing comes first, as it covers the header too; done after the stores below it would wipe
  // them.
  std::memset(event, 0, sizeof *event);
  uint8_t* bytes = reinterpret_cast<uint8_t*>(event);
  util_storeI32(bytes + 0, instanceIndex);
  util_storeI32(bytes + 4, category);
  util_storeI32(bytes + 8, code);
  // The comparisons bind tighter than the conditional, so either bypass code gives 10 and any
  // other code gives 0.
  util_storeI32(bytes + 12, code == TORSACORE_EV_BYPASS || code == TORSACORE_EV_SPLIT_BYPASS ? 10 : 0);
}

// The category is read back from the record's bytes, so the header must have been written by
// notify_begin. The callback runs before this returns, and the emitters here build their events on
// the stack: a listener that needs the data later must copy it.
TorsaCore_Result notify_send(TorsaCore_Instance* instance, const TorsaCore_Change_Event* event) {
  int32_t category = util_loadI32(reinterpret_cast<const uint8_t*>(event) + 4);
  TorsaCore_Change_Callback callback = callbackFor(instance, category);
  return callback ? callback(event) : TORSACORE_OK;
}

// The callback comes as an argument because there is no instance left whose listener could be
// asked. The event goes out under category 0, the same as I/O mode changes.
TorsaCore_Result notify_released(int32_t instanceIndex, TorsaCore_Change_Callback callback) {
  if (!callback) return TORSACORE_OK;
  TorsaCore_Change_Event event;
  notify_begin(&event, instanceIndex, 0, TORSACORE_EV_RELEASED);
  return callback(&event);
}

TorsaCore_Result notify_ioMode(TorsaCore_Instance* instance, int32_t mode) {
  return emitOne(instance, 0, TORSACORE_EV_IO_MODE, mode);
}

TorsaCore_Result notify_presetLoaded(TorsaCore_Instance* instance, const TorsaCore_Preset_Image* image) {
  if (metersReady(instance)) (void)meter_subscribeDspPaths(instance, 0);
  Event e(instance, 1, TORSACORE_EV_PRESET_LOADED);
  e.payload.ptr(0, image);
  return send(instance, e);
}

// The old DSP 0 path watches and the focus go before the paths of both DSPs are subscribed again.
// The event itself has an empty payload.
TorsaCore_Result notify_flowReset(TorsaCore_Instance* instance) {
  if (metersReady(instance)) {
    os_mutexLock(&instance->lock);
    (void)dropDsp0PathsAndFocus(instance, false);
    os_mutexUnlock(&instance->lock);
    (void)meter_subscribeDspPaths(instance, 0);
    (void)meter_subscribeDspPaths(instance, 1);
  }
  Event e(instance, 1, TORSACORE_EV_FLOW_RESET);
  return send(instance, e);
}

TorsaCore_Result notify_dspFlowLoaded(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Dsp_Image* image) {
  if (metersReady(instance)) (void)meter_subscribeDspPaths(instance, dsp);
  Event e(instance, 2, TORSACORE_EV_DSP_FLOW_LOADED);
  e.payload.i32(0, dsp);
  // The pointer starts at byte 8, leaving bytes 4..7 after the DSP index zero.
  e.payload.ptr(8, image);
  return send(instance, e);
}

TorsaCore_Result notify_irLoaded(TorsaCore_Instance* instance, uint8_t ir) {
  return emitByte(instance, 3, TORSACORE_EV_IR_LOADED, ir);
}

TorsaCore_Result notify_irUnloaded(TorsaCore_Instance* instance, uint8_t ir) {
  return emitByte(instance, 3, TORSACORE_EV_IR_UNLOADED, ir);
}

TorsaCore_Result notify_splitMoved(TorsaCore_Instance* instance, int32_t position) {
  return emitPositionFlag(instance, 4, TORSACORE_EV_SPLIT_MOVED, position, 0);
}

TorsaCore_Result notify_joinMoved(TorsaCore_Instance* instance, int32_t position) {
  return emitPositionFlag(instance, 4, TORSACORE_EV_JOIN_MOVED, position, 0);
}

TorsaCore_Result notify_topologyChanged(TorsaCore_Instance* instance, int32_t dsp) {
  if (metersReady(instance)) {
    // DSP 0 loses its focus and its four path watches before the new subscription; for another DSP
    // just the focus is released here.
    if (dsp == 0) {
      (void)dropDsp0PathsAndFocus(instance, true);
    } else {
      (void)meter_focusRelease(instance);
    }
    (void)meter_subscribeDspPaths(instance, dsp);
  }
  return emitOne(instance, 4, TORSACORE_EV_TOPOLOGY, dsp);
}

TorsaCore_Result notify_modelSet(TorsaCore_Instance* instance, int32_t position, uint8_t changedHalf) {
  // The state, range and location checks come before any meter work, so a refused call changes no
  // watch and sends nothing.
  int32_t state = instance->state.load();
  if (state == TORSACORE_STATE_BUSY) return TORSACORE_E_BUSY;
  if (state != TORSACORE_STATE_CREATED) return TORSACORE_E_NOT_CREATED;
  if (position < 0 || position >= TORSACORE_FLOW_POSITIONS) return TORSACORE_E_BAD_POSITION;
  int32_t inDsp = flow_positionInDsp(position);
  // The split and join places skip the location check, since their models do not live in an
  // ordinary position record.
  if (inDsp != 10 && inDsp != 19) {
    TorsaCore_Location location;
    flow_addressPosition(instance, position, &location);
    if (location.kind == TORSACORE_LOC_NONE) return TORSACORE_E_BAD_POSITION;
  }
  if (metersReady(instance)) {
    const TorsaCore_Focus_Watch& focus = instance->meters.focus;
    // A watch follows the node it was set up on, so a metered position is switched off and
    // unsubscribed before it is set up again on the node the new model brought. Subscribing
    // without the drop would not replace the old watch first.
    if (meteredAt(instance, position)) {
      (void)meter_focusSetOf(instance, position, false);
      (void)meter_unsubscribeBlockOf(instance, position);
      (void)meter_focusSetOf(instance, position, true);
      (void)meter_subscribeBlockOf(instance, position);
    } else if (focus.valid && focus.position == position) {
      (void)meter_focusSetOf(instance, position, false);
      (void)meter_unsubscribeBlockOf(instance, position);
    }
  }
  return emitPositionFlag(instance, 5, TORSACORE_EV_MODEL_SET, position, changedHalf);
}

TorsaCore_Result notify_splitType(TorsaCore_Instance* instance, int32_t dsp, int32_t type) {
  return emitTwo(instance, 5, TORSACORE_EV_SPLIT_TYPE, dsp, type);
}

TorsaCore_Result notify_joinType(TorsaCore_Instance* instance, int32_t dsp, int32_t type) {
  return emitTwo(instance, 5, TORSACORE_EV_JOIN_TYPE, dsp, type);
}

TorsaCore_Result notify_modelMoved(TorsaCore_Instance* instance, int32_t from, int32_t to) {
  // The impulse response records follow the move whether or not meters are ready. A move onto the
  // same position skips the meter work but is still reported.
  ir_followMove(instance, from, to);
  if (metersReady(instance) && from != to) followMovedMeters(instance, from, to);
  return emitTwo(instance, 5, TORSACORE_EV_MODEL_MOVED, from, to);
}

TorsaCore_Result notify_slotCleared(TorsaCore_Instance* instance, int32_t position, int32_t catalogIndex) {
  // Whether a meter was there is judged by the index handed in, not by reading the position, so
  // this works even after the slot's record has been emptied.
  if (metersReady(instance) && meter_catalogHasMeter(catalogIndex)) {
    (void)meter_focusSetOf(instance, position, false);
    (void)meter_unsubscribeBlockOf(instance, position);
  }
  Event e(instance, 5, TORSACORE_EV_SLOT_CLEARED);
  e.payload.i32(0, position);
  e.payload.i32(8, catalogIndex);
  return send(instance, e);
}

TorsaCore_Result notify_looperPlaced(TorsaCore_Instance* instance, int32_t position) {
  return emitPositionFlag(instance, 5, TORSACORE_EV_LOOPER_PLACED, position, 0);
}

TorsaCore_Result notify_looperRemoved(TorsaCore_Instance* instance) {
  Event e(instance, 5, TORSACORE_EV_LOOPER_REMOVED);
  return send(instance, e);
}

TorsaCore_Result notify_bypass(TorsaCore_Instance* instance, int32_t position, uint8_t bypass) {
  return emitPositionFlag(instance, 5, TORSACORE_EV_BYPASS, position, bypass);
}

TorsaCore_Result notify_splitBypass(TorsaCore_Instance* instance, int32_t dsp, uint8_t bypass) {
  return emitBranchBypass(instance, TORSACORE_EV_SPLIT_BYPASS, dsp, bypass);
}

TorsaCore_Result notify_joinBypass(TorsaCore_Instance* instance, int32_t dsp, uint8_t bypass) {
  return emitBranchBypass(instance, TORSACORE_EV_JOIN_BYPASS, dsp, bypass);
}

TorsaCore_Result notify_modelsMoved(TorsaCore_Instance* instance, const int32_t map[TORSACORE_FLOW_POSITIONS]) {
  if (metersReady(instance)) {
    for (int32_t i = 0; i < TORSACORE_FLOW_POSITIONS; ++i) {
      // Entries equal to their own index did not move and keep their focus. An entry out of range
      // is harmless to the lookup, which gives -1 for it.
      if (map[i] != i && meteredAt(instance, map[i])) (void)meter_focusSetOf(instance, map[i], false);
    }
    // Block watches are on nodes, not places: every place the exchange
    // touched is set up again from what stands there now.
    bool touched[TORSACORE_FLOW_POSITIONS] = {};
    for (int32_t i = 0; i < TORSACORE_FLOW_POSITIONS; ++i) {
      // The range test must come before the marking, as map[i] is used as an index into `touched`.
      // With map[3] = 7 and map[7] = 3, both places are marked, and marking them twice has no
      // further effect.
      if (map[i] == i || map[i] < 0 || map[i] >= TORSACORE_FLOW_POSITIONS) continue;
      touched[i] = true;
      touched[map[i]] = true;
    }
    // All drops are finished before the first new subscription. In a single pass, a later place's
    // drop could meet a watch just set up for an earlier one.
    for (int32_t p = 0; p < TORSACORE_FLOW_POSITIONS; ++p) {
      if (touched[p]) (void)meter_unsubscribeBlockOf(instance, p);
    }
    for (int32_t p = 0; p < TORSACORE_FLOW_POSITIONS; ++p) {
      if (touched[p] && meteredAt(instance, p)) (void)meter_subscribeBlockOf(instance, p);
    }
  }
  Event e(instance, 5, TORSACORE_EV_MODELS_MOVED);
  // The whole map is sent, unmoved entries included, with entry i at byte 4 * i: entry 7 starts at
  // 28. The payload must hold four bytes for every flow position.
  for (int32_t i = 0; i < TORSACORE_FLOW_POSITIONS; ++i) e.payload.i32(4 * i, map[i]);
  return send(instance, e);
}

TorsaCore_Result notify_modelRequested(TorsaCore_Instance* instance, int32_t position, const TorsaCore_Model_Ref* ref) {
  Event e(instance, 5, TORSACORE_EV_MODEL_REQUESTED);
  e.payload.i32(0, position);
  // The dual flag takes byte 4 alone; bytes 5..7 stay zero so that the two model numbers start at
  // 8 and 12.
  e.payload.u8(4, ref->dual);
  e.payload.i32(8, ref->primary);
  e.payload.i32(12, ref->secondary);
  return send(instance, e);
}

TorsaCore_Result notify_slotParameter(TorsaCore_Instance* instance, int32_t position, const TorsaCore_Param_Id* id,
                                      const TorsaCore_Param_Value* value) {
  // Layout: position in 0..3, id in 4..12, value in 13..20. The value directly follows the
  // nine-byte id and so starts unaligned.
  Event e(instance, 6, TORSACORE_EV_SLOT_PARAMETER);
  e.payload.i32(0, position);
  e.payload.id(4, id);
  e.payload.value(13, value);
  return send(instance, e);
}

TorsaCore_Result notify_splitParameter(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                       const TorsaCore_Param_Value* value) {
  return emitBranchParameter(instance, TORSACORE_EV_SPLIT_PARAMETER, dsp, id, value);
}

TorsaCore_Result notify_joinParameter(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                      const TorsaCore_Param_Value* value) {
  return emitBranchParameter(instance, TORSACORE_EV_JOIN_PARAMETER, dsp, id, value);
}

TorsaCore_Result notify_inputSource(TorsaCore_Instance* instance, int32_t position, int32_t source) {
  return emitTwo(instance, 7, TORSACORE_EV_INPUT_SOURCE, position, source);
}

TorsaCore_Result notify_outputSink(TorsaCore_Instance* instance, int32_t position, int32_t sink) {
  return emitTwo(instance, 8, TORSACORE_EV_OUTPUT_SINK, position, sink);
}

TorsaCore_Result notify_globalParameter(TorsaCore_Instance* instance, int32_t id, const TorsaCore_Param_Value* value) {
  // The id here is a single integer, not a model, index and table triple, so the value follows at
  // byte 4 and ends at byte 11.
  Event e(instance, 9, TORSACORE_EV_GLOBAL_PARAMETER);
  e.payload.i32(0, id);
  e.payload.value(4, value);
  return send(instance, e);
}

// Categories 10 and 11 reach the same callback, so a tuner listener has to tell these events apart
// by category and code.
TorsaCore_Result notify_tunerSwitched(TorsaCore_Instance* instance, uint8_t on) {
  return emitByte(instance, 10, TORSACORE_EV_TUNER_SWITCHED, on);
}

TorsaCore_Result notify_tunerNote(TorsaCore_Instance* instance, int32_t note, int32_t cents) {
  return emitTwo(instance, 10, TORSACORE_EV_TUNER_NOTE, note, cents);
}

TorsaCore_Result notify_referenceSet(TorsaCore_Instance* instance, float hz) {
  Event e(instance, 11, TORSACORE_EV_REFERENCE_SET);
  e.payload.f32(0, hz);
  return send(instance, e);
}

TorsaCore_Result notify_referenceReset(TorsaCore_Instance* instance, float hzAfterReset) {
  Event e(instance, 11, TORSACORE_EV_REFERENCE_RESET);
  e.payload.f32(0, hzAfterReset);
  return send(instance, e);
}

TorsaCore_Result notify_tunerOffset(TorsaCore_Instance* instance, uint8_t offset) {
  return emitByte(instance, 11, TORSACORE_EV_TUNER_OFFSET, offset);
}

TorsaCore_Result notify_stringOffset(TorsaCore_Instance* instance, int32_t string, int32_t cents) {
  return emitTwo(instance, 11, TORSACORE_EV_STRING_OFFSET, string, cents);
}

TorsaCore_Result notify_stringOffsetReset(TorsaCore_Instance* instance, int32_t string, int32_t offsetAfterReset) {
  return emitTwo(instance, 11, TORSACORE_EV_STRING_OFFSET_RESET, string, offsetAfterReset);
}

namespace {

// Inputs and outputs share this layout and differ by code. Byte 24 stays zero, and `above` sits at
// 25, not directly after the slot.
TorsaCore_Result emitPathMeter(TorsaCore_Instance* instance, int32_t code, const TorsaCore_Meter_Report* r) {
  Event e(instance, 12, code);
  e.payload.i32(0, r->position);
  e.payload.i32(4, r->locationKind);
  e.payload.f32(8, r->reading);
  e.payload.f32(12, r->low);
  e.payload.f32(16, r->high);
  e.payload.i32(20, r->slot);
  e.payload.u8(25, r->above);
  return send(instance, e);
}

}  // namespace

TorsaCore_Result notify_inputMeter(TorsaCore_Instance* instance, const TorsaCore_Meter_Report* report) {
  return emitPathMeter(instance, TORSACORE_EV_INPUT_METER, report);
}

TorsaCore_Result notify_outputMeter(TorsaCore_Instance* instance, const TorsaCore_Meter_Report* report) {
  return emitPathMeter(instance, TORSACORE_EV_OUTPUT_METER, report);
}

TorsaCore_Result notify_blockMeter(TorsaCore_Instance* instance, const TorsaCore_Meter_Report* report,
                                   bool threeReadings) {
  // The flag changes the code alone: low and high are written in both cases, so the code tells the
  // receiver whether to expect three readings.
  Event e(instance, 13, threeReadings ? TORSACORE_EV_FOCUS_METER_3 : TORSACORE_EV_FOCUS_METER);
  e.payload.i32(0, report->position);
  e.payload.f32(4, report->reading);
  e.payload.f32(8, report->low);
  e.payload.f32(12, report->high);
  e.payload.i32(16, report->slot);
  return send(instance, e);
}

TorsaCore_Result notify_meterValue(TorsaCore_Instance* instance, const TorsaCore_Meter_Report* report) {
  Event e(instance, 14, TORSACORE_EV_METER_VALUE);
  e.payload.f32(0, report->reading);
  e.payload.f32(4, report->low);
  e.payload.f32(8, report->high);
  e.payload.i32(12, report->slot);
  e.payload.u8(16, report->above);
  e.payload.u8(17, report->secondFlag);
  // The position comes last here, not at 0 as in the other meter events; bytes 18 and 19 after the
  // two flags stay zero.
  e.payload.i32(20, report->position);
  return send(instance, e);
}
