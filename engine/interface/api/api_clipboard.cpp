// The model clipboard: one position record per instance that a block, path
// end, split or join is copied into and pasted from.
#include <cstring>

#include "engine/interface/api/api_held.h"
#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/flow/flow_preset_records.h"
#include "engine/interface/api/notify.h"
#include "engine/runtime/resources/le_bytes.h"

namespace {

// The PART values are what callers pass as part. HALF_NONE is not one of them: it goes to
// notify_modelSet after a paste.
enum { PART_WHOLE = 0, PART_FIRST = 1, PART_SECOND = 2, HALF_NONE = 255 };

// The kind is the first four bytes of the stored record, so it can be read without decoding the
// rest.
int32_t clipboardKind(const TorsaCore_Instance* instance) { return util_loadI32(instance->clipboard.bytes); }

// The part a path B end takes: part 1 only its split (join), part 2 only
// its own input (output); any other part both.
bool partAccepts(int32_t recordKind, int32_t locationKind, uint8_t part) {
  // These two refusals ignore the part, so a join goes nowhere but output B and a split nowhere
  // but input B. The part then narrows the choice: at output B a join passes with part 0 or 1 and
  // fails with part 2.
  if (recordKind == IMAGE_KIND_JOIN && locationKind != TORSACORE_LOC_OUTPUT_B) return false;
  if (recordKind == IMAGE_KIND_SPLIT && locationKind != TORSACORE_LOC_INPUT_B) return false;
  if (locationKind == TORSACORE_LOC_OUTPUT_B) {
    if (part == PART_FIRST) return recordKind == IMAGE_KIND_JOIN;
    if (part == PART_SECOND) return recordKind != IMAGE_KIND_JOIN;
  }
  if (locationKind == TORSACORE_LOC_INPUT_B) {
    if (part == PART_FIRST) return recordKind == IMAGE_KIND_SPLIT;
    if (part == PART_SECOND) return recordKind != IMAGE_KIND_SPLIT;
  }
  return true;
}

// The checks a paste and the can-paste test share, under the lock: the
// record decoded, its kind against the place, loadability and the looper.
TorsaCore_Result checkClipboard(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                TorsaCore_Image_Record* record) {
  int32_t kind = clipboardKind(instance);
  // Empty counts as success and sets nothing in the record but its kind, so a caller must test the
  // kind before it reads any other field.
  if (kind == IMAGE_KIND_EMPTY) {
    record->kind = IMAGE_KIND_EMPTY;
    return TORSACORE_OK;
  }
  // Tested on the raw kind before decoding, so a record for another sort of place is reported as
  // the wrong kind even if its contents would not decode.
  if (!image_kindFitsLocation(location->kind, kind)) return TORSACORE_E_WRONG_KIND;
  // What a host put there is read as strictly as any image.
  TorsaCore_Result r = image_readRecord(instance->clipboard.bytes, TORSACORE_MODEL_PARAMS_BYTES, record);
  if (r < 0) return r;
  int32_t code = 0;
  if (!flow_checkPaste(instance, location, record, &code)) return code;
  return TORSACORE_OK;
}

}  // namespace

extern "C" {

// False also covers an instance that could not be entered, so it does not prove that there is
// something to paste.
bool yq_isClipboardEmpty(int32_t index) {
  Api_Held held;
  if (api_enterLocked(index, API_GUARD_STANDARD, &held) < 0) return false;
  bool empty = clipboardKind(held.instance) == IMAGE_KIND_EMPTY;
  api_leaveLocked(&held, TORSACORE_OK);
  return empty;
}

TorsaCore_Result yq_putModelAndParametersOnClipboard(int32_t index, const TorsaCore_Model_Params* record, size_t size) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  // Nothing is held when entering fails, so this returns directly; the exits after it go through
  // api_leaveLocked.
  if (r < 0) return r;
  if (!record || size == 0) return api_leaveLocked(&held, TORSACORE_NOTHING_DONE);
  // The copy takes a fixed number of bytes, so a smaller record would be read past its end. Bytes
  // beyond that number are ignored. The contents are not examined until checkClipboard decodes
  // them.
  if (size < TORSACORE_MODEL_PARAMS_BYTES) return api_leaveLocked(&held, TORSACORE_E_TOO_LONG);
  std::memcpy(held.instance->clipboard.bytes, record->bytes, TORSACORE_MODEL_PARAMS_BYTES);
  return api_leaveLocked(&held, TORSACORE_OK);
}

TorsaCore_Result yq_getClipboardModelAndParameters(int32_t index, TorsaCore_Model_Params* out, size_t size) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  // A missing buffer is an error here, whereas the put call answers a missing record with
  // TORSACORE_NOTHING_DONE.
  if (!out) return api_leaveLocked(&held, TORSACORE_E_BAD_ARG);
  if (size < TORSACORE_MODEL_PARAMS_BYTES) return api_leaveLocked(&held, TORSACORE_E_TOO_LONG);
  std::memcpy(out->bytes, held.instance->clipboard.bytes, TORSACORE_MODEL_PARAMS_BYTES);
  return api_leaveLocked(&held, TORSACORE_OK);
}

TorsaCore_Result yq_clearModelClipboard(int32_t index) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  std::memset(held.instance->clipboard.bytes, 0, TORSACORE_MODEL_PARAMS_BYTES);
  // Stored explicitly after the zeroing, so the record reads as empty whatever value that kind
  // has.
  util_storeI32(held.instance->clipboard.bytes, IMAGE_KIND_EMPTY);
  return api_leaveLocked(&held, TORSACORE_OK);
}

TorsaCore_Result yq_copyModelSlotToClipboard(int32_t index, TorsaCore_Flow_Pos position, uint8_t part) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!flow_isPosition(position)) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  TorsaCore_Model_Params& clipboard = held.instance->clipboard;
  // From here on the old contents are gone, even if the read below fails; only an earlier exit,
  // such as a bad position, keeps them.
  std::memset(clipboard.bytes, 0, TORSACORE_MODEL_PARAMS_BYTES);
  TorsaCore_Image_Record record;
  std::memset(&record, 0, sizeof record);
  r = flow_readModelParams(held.instance, &location, part, &record);
  if (r >= 0) r = image_writeRecord(&record, clipboard.bytes, TORSACORE_MODEL_PARAMS_BYTES);
  // Positive results from the read or the write are folded into TORSACORE_OK.
  return api_leaveLocked(&held, r < 0 ? r : TORSACORE_OK);
}

TorsaCore_Result yq_copyModelToClipboard(int32_t index, TorsaCore_Flow_Pos position) {
  return yq_copyModelSlotToClipboard(index, position, PART_WHOLE);
}

// Runs the checks of a paste without changing the flow, and adds the part test, which the paste
// itself does not make. An empty clipboard is refused here, although pasting it is allowed and
// clears the place.
TorsaCore_Result yq_canPasteModelSlotFromClipboard(int32_t index, TorsaCore_Flow_Pos position, uint8_t part) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!flow_isPosition(position)) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  TorsaCore_Image_Record record;
  r = checkClipboard(held.instance, &location, &record);
  if (r < 0) return api_leaveLocked(&held, r);
  if (record.kind == IMAGE_KIND_EMPTY) return api_leaveLocked(&held, TORSACORE_E_WRONG_KIND);
  bool accepted = partAccepts(record.kind, location.kind, part);
  return api_leaveLocked(&held, accepted ? TORSACORE_OK : TORSACORE_E_WRONG_KIND);
}

TorsaCore_Result yq_canPasteModelFromClipboard(int32_t index, TorsaCore_Flow_Pos position) {
  return yq_canPasteModelSlotFromClipboard(index, position, PART_WHOLE);
}

TorsaCore_Result yq_pasteModelFromClipboard(int32_t index, TorsaCore_Flow_Pos position) {
  Api_Held held;
  TorsaCore_Result r = api_enterLocked(index, API_GUARD_STANDARD, &held);
  if (r < 0) return r;
  if (!flow_isPosition(position)) return api_leaveLocked(&held, TORSACORE_E_BAD_POSITION);
  TorsaCore_Instance* instance = held.instance;
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  TorsaCore_Image_Record record;
  r = checkClipboard(instance, &location, &record);
  if (r < 0) return api_leaveLocked(&held, r);
  if (record.kind == IMAGE_KIND_EMPTY) {
    // Pasting nothing clears the place.
    const int32_t dsp = position / TORSACORE_POSITIONS_PER_DSP;
    // The notification names the model that was removed, so its catalogue index has to be read
    // before flow_clearSlot. Places 10 and 19 within a DSP are its split and join, which are read
    // from their own arrays; other places go through the normalised location. If that read fails,
    // the index stays -1 and the clearing still goes ahead.
    int32_t catalogIndex = -1;
    if (position % TORSACORE_POSITIONS_PER_DSP == 10) {
      catalogIndex = instance->splits[dsp].model.primaryIndex;
    } else if (position % TORSACORE_POSITIONS_PER_DSP == 19) {
      catalogIndex = instance->joins[dsp].model.primaryIndex;
    } else {
      TorsaCore_Location normalised;
      flow_addressPosition(instance, position, &normalised);
      TorsaCore_Model_Record model;
      if (flow_readModelRecord(instance, &normalised, &model) >= 0) catalogIndex = model.primaryIndex;
    }
    r = flow_clearSlot(instance, &location);
    if (r < 0) return api_leaveLocked(&held, r);
    return api_leaveLocked(&held, notify_slotCleared(instance, position, catalogIndex));
  }
  r = flow_applyRecord(instance, &location, &record);
  if (r < 0) return api_leaveLocked(&held, r);
  // Sent only after the record has been applied, and its result becomes the result of the paste.
  return api_leaveLocked(&held, notify_modelSet(instance, position, HALF_NONE));
}

}  // extern "C"
