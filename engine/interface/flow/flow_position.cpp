/*
 * Translates between the ways of naming a place in the flow: a flat position number, a location of
 * kind and index, the position record behind it, and a segment with an offset inside a DSP's
 * chain. Positions are decoded to locations, path B ends are normalised against the current split
 * and join, and the records are then reached through one shared lookup. The instance holds the
 * shared state: the position tables, the looper's slot, and a slot and a location for each split
 * and join. Those last two must change together, because presence is read from the location while
 * segments are computed from the slot. The end of the code stores two engine paths in global
 * buffers.
 */
#include "engine/interface/flow/flow_position.h"

#include <cstring>

#include "engine/interface/api/instance.h"
#include "engine/runtime/resources/le_bytes.h"

// Each path takes ten positions: digit 0 is its input, 1 to 8 are its slots and 9 is its output.
// Position 10 is the input of path 1, and so of kind INPUT_B. The range is not checked here;
// flow_addressPosition does that.
TorsaCore_Result flow_decodePosition(int32_t position, TorsaCore_Location* out) {
  int32_t path = position / 10;
  switch (position % 10) {
    case 0:
      *out = {(path & 1) ? TORSACORE_LOC_INPUT_B : TORSACORE_LOC_INPUT, path};
      break;
    case 9:
      *out = {(path & 1) ? TORSACORE_LOC_OUTPUT_B : TORSACORE_LOC_OUTPUT, path};
      break;
    // Takes off the two end positions of each earlier path and this path's input: position 13
    // gives slot 10, and position 25 gives slot 20.
    default:
      *out = {TORSACORE_LOC_SLOT, position - 2 * path - 1};
      break;
  }
  return TORSACORE_OK;
}

// What is checked is the output pointer, not the range of the position.
TorsaCore_Result flow_decodePositionChecked(int32_t position, TorsaCore_Location* out) {
  if (!out) return TORSACORE_E_BAD_ARG;
  return flow_decodePosition(position, out);
}

// The inverse of flow_decodePosition. An index outside its table gives TORSACORE_NO_POSITION.
int32_t flow_encodePosition(const TorsaCore_Location* location) {
  int32_t i = location->index;
  switch (location->kind) {
    case TORSACORE_LOC_INPUT:
    case TORSACORE_LOC_INPUT_B:
      return i >= 0 && i < TORSACORE_FLOW_PATH_COUNT ? 10 * i : TORSACORE_NO_POSITION;
    case TORSACORE_LOC_OUTPUT:
    case TORSACORE_LOC_OUTPUT_B:
      return i >= 0 && i < TORSACORE_FLOW_PATH_COUNT ? 10 * i + 9 : TORSACORE_NO_POSITION;
    case TORSACORE_LOC_SPLIT:
      // A split shares the position of its DSP's path B input, and a join that of the path B
      // output, so decoding 10 or 19 gives the input or output and not the branch point.
      return i == 0 ? 10 : 30;
    case TORSACORE_LOC_JOIN:
      return i == 0 ? 19 : 39;
    case TORSACORE_LOC_SLOT:
    case TORSACORE_LOC_LOOPER:
      // Adds back the ends that decoding removed: slot 20 lies on path 2, so it becomes 20 + 4 + 1
      // = 25.
      return i >= 0 && i < TORSACORE_FLOW_SLOT_COUNT ? i + 2 * (i / 8) + 1 : TORSACORE_NO_POSITION;
    default:
      return TORSACORE_NO_POSITION;
  }
}

// Path B has an odd index, so even ones return at once. While a split is present it takes the
// place of the path B input; without one that input is an ordinary input. Slots keep their
// location.
void flow_normaliseLocation(const TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Location* location) {
  if ((location->index & 1) == 0) return;
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return;
  int32_t kind = location->kind;
  if (kind == TORSACORE_LOC_INPUT || kind == TORSACORE_LOC_INPUT_B) {
    // Halving the path index gives the DSP: path 1 belongs to split 0 and path 3 to split 1.
    if (flow_splitPresent(instance, dsp)) {
      *location = {TORSACORE_LOC_SPLIT, location->index >> 1};
    } else if (kind == TORSACORE_LOC_INPUT_B) {
      location->kind = TORSACORE_LOC_INPUT;
    }
  } else if (kind == TORSACORE_LOC_OUTPUT || kind == TORSACORE_LOC_OUTPUT_B) {
    // Unlike the input side, an output is left as it is while a join is present.
    if (!flow_joinPresent(instance, dsp) && kind == TORSACORE_LOC_OUTPUT_B) location->kind = TORSACORE_LOC_OUTPUT;
  }
}

// The range is checked first because the decoder accepts any number. The output is untouched when
// the position is refused.
TorsaCore_Result flow_addressPosition(const TorsaCore_Instance* instance, int32_t position, TorsaCore_Location* out) {
  if (position < 0 || position >= TORSACORE_FLOW_POSITIONS) return TORSACORE_E_BAD_POSITION;
  flow_decodePosition(position, out);
  flow_normaliseLocation(instance, position / TORSACORE_POSITIONS_PER_DSP, out);
  return TORSACORE_OK;
}

int32_t flow_positionInDsp(int32_t position) { return position % TORSACORE_POSITIONS_PER_DSP; }

int32_t location_index(const TorsaCore_Location* location) { return location->index; }

// A null on either side makes the result false, even when both are null.
bool flow_locationEquals(const TorsaCore_Location* a, const TorsaCore_Location* b) {
  return a && b && a->kind == b->kind && a->index == b->index;
}

// Paths 0 and 1 and slots 0 to 15 belong to DSP 0, the ones above them to DSP 1. Kinds with no DSP
// give 2, which callers must test for before using it as an index.
int32_t flow_locationDsp(const TorsaCore_Location* location) {
  switch (location->kind) {
    case TORSACORE_LOC_INPUT:
    case TORSACORE_LOC_OUTPUT:
    case TORSACORE_LOC_INPUT_B:
    case TORSACORE_LOC_OUTPUT_B:
      return location->index >= 2 ? 1 : 0;
    case TORSACORE_LOC_SPLIT:
    case TORSACORE_LOC_JOIN:
      return location->index != 0 ? 1 : 0;
    case TORSACORE_LOC_SLOT:
    case TORSACORE_LOC_LOOPER:
      return location->index >= 16 ? 1 : 0;
    default:
      return 2;
  }
}

namespace {

// The record of a location, or null when its index lies outside its table.
// Kinds above 8 fall through to the inputs, as every caller has refused them.
TorsaCore_Position_Record* recordOf(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  // A negative index becomes a large unsigned number, so the single comparison in each case covers
  // both ends.
  uint32_t i = static_cast<uint32_t>(location->index);
  switch (location->kind) {
    case TORSACORE_LOC_OUTPUT:
    case TORSACORE_LOC_OUTPUT_B:
      return i < TORSACORE_FLOW_PATH_COUNT ? &instance->outputs[i] : nullptr;
    case TORSACORE_LOC_SPLIT:
      return i < TORSACORE_FLOW_DSP_COUNT ? &instance->splits[i] : nullptr;
    case TORSACORE_LOC_JOIN:
      return i < TORSACORE_FLOW_DSP_COUNT ? &instance->joins[i] : nullptr;
    case TORSACORE_LOC_SLOT:
    case TORSACORE_LOC_LOOPER:
      return i < TORSACORE_FLOW_SLOT_COUNT ? &instance->slots[i] : nullptr;
    case TORSACORE_LOC_NONE:
      return nullptr;
    default:
      return i < TORSACORE_FLOW_PATH_COUNT ? &instance->inputs[i] : nullptr;
  }
}

}  // namespace

// Leaves the output pointer unwritten when the location has no record.
TorsaCore_Result flow_positionRecord(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                     TorsaCore_Position_Record** out) {
  TorsaCore_Position_Record* record = recordOf(instance, location);
  if (!record) return TORSACORE_E_BAD_POSITION;
  *out = record;
  return TORSACORE_OK;
}

// Gives three kinds of answer: an error code for an unknown kind, -1 for an empty place, and the
// block index otherwise. An index outside its table also reads as -1, so it looks like an empty
// place.
int32_t flow_getBlockIndex(const TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  if (location->kind > TORSACORE_LOC_LAST || location->kind < 0) return TORSACORE_E_BAD_KIND;
  const TorsaCore_Position_Record* record = recordOf(const_cast<TorsaCore_Instance*>(instance), location);
  return record ? record->blockIndex : -1;
}

// Stricter than the getter: an index outside its table is an error here, while kind NONE is
// accepted and stores nothing.
TorsaCore_Result flow_setBlockIndex(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t block) {
  if (location->kind > TORSACORE_LOC_LAST || location->kind < 0) return TORSACORE_E_BAD_KIND;
  if (location->kind == TORSACORE_LOC_NONE) return TORSACORE_OK;
  TorsaCore_Position_Record* record = recordOf(instance, location);
  if (!record) return TORSACORE_E_BAD_POSITION;
  record->blockIndex = block;
  // Clearing a looper location also forgets the looper's slot. For a plain slot this is left to
  // flow_trackLooper.
  if (location->kind == TORSACORE_LOC_LOOPER) instance->looperSlot = block == -1 ? -1 : location->index;
  return TORSACORE_OK;
}

// Segment 0 runs up to the split, 1 is path A between split and join, 2 is path B, and 3 follows
// the join. With the split at slot 2 and the join at 6, slot 1 is segment 0 offset 1, slot 4 is
// segment 1 offset 2, and slot 7 is segment 3 offset 1.
TorsaCore_Result flow_slotSegment(const TorsaCore_Instance* instance, const TorsaCore_Location* slot, int32_t* dsp,
                                  int32_t* segment, int32_t* offset) {
  if (slot->kind != TORSACORE_LOC_SLOT && slot->kind != TORSACORE_LOC_LOOPER) return TORSACORE_E_BAD_POSITION;
  int32_t s = slot->index;
  int32_t d = flow_locationDsp(slot);
  *dsp = d;
  *segment = (s & 8) ? 2 : 1;
  *offset = s & 7;
  // Path B offsets count from the start of the path, so slot 11 is offset 3 wherever the split
  // stands.
  if (*segment == 2) return TORSACORE_OK;
  bool hasSplit = flow_splitPresent(instance, d);
  bool hasJoin = flow_joinPresent(instance, d);
  if (hasSplit && s < instance->splitSlot[d]) {
    *segment = 0;
  } else if (hasJoin && s >= instance->joinSlot[d]) {
    *segment = 3;
    *offset -= instance->joinSlot[d] % 8;
  } else if (hasSplit) {
    *segment = 1;
    *offset -= instance->splitSlot[d] % 8;
  } else {
    *segment = 1;
  }
  return TORSACORE_OK;
}

// Brings the branch records in line with a topology: 0 has neither branch point, 1 has both, 2 the
// split alone and 3 the join alone. c0 is the number of slots before the split, c3 the number
// after the join.
TorsaCore_Result flow_applyBranchState(TorsaCore_Instance* instance, int32_t d, uint32_t topology, int32_t c0,
                                       int32_t c3) {
  if (d < 0 || d >= TORSACORE_FLOW_DSP_COUNT) return TORSACORE_E_BAD_ARG;
  TorsaCore_Location& splitLoc = instance->inputLocation[2 * d + 1];
  TorsaCore_Location& joinLoc = instance->outputLocation[2 * d + 1];
  // The location is reset only if it still names the split, so one of another kind is kept.
  // dropJoin does the same for the join.
  auto dropSplit = [&] {
    instance->splitSlot[d] = -1;
    if (splitLoc.kind == TORSACORE_LOC_SPLIT) splitLoc = {TORSACORE_LOC_INPUT, 2 * d + 1};
  };
  auto dropJoin = [&] {
    instance->joinSlot[d] = -1;
    if (joinLoc.kind == TORSACORE_LOC_JOIN) joinLoc = {TORSACORE_LOC_OUTPUT, 2 * d + 1};
  };
  auto setSplit = [&] {
    // On DSP 1 with c0 = 2 and c3 = 3, the split goes to slot 18 and the join to 16 + 8 - 3 = 21.
    instance->splitSlot[d] = 16 * d + c0;
    splitLoc = {TORSACORE_LOC_SPLIT, d};
  };
  auto setJoin = [&] {
    instance->joinSlot[d] = 16 * d + 8 - c3;
    joinLoc = {TORSACORE_LOC_JOIN, d};
  };
  switch (topology) {
    case 0:
      dropSplit();
      dropJoin();
      return TORSACORE_OK;
    case 1:
      setSplit();
      setJoin();
      return TORSACORE_OK;
    case 2:
      setSplit();
      dropJoin();
      return TORSACORE_OK;
    case 3:
      dropSplit();
      setJoin();
      return TORSACORE_OK;
    // Topology 4 is accepted but leaves slots and locations as they were.
    case 4:
      return TORSACORE_OK;
    default:
      return TORSACORE_E_BAD_KIND;
  }
}

TorsaCore_Result flow_updateBranchState(TorsaCore_Instance* instance, const TorsaCore_Dsp_Flow* flow) {
  return flow_applyBranchState(instance, flow->dsp, flow->topology, flow->length0, flow->length3);
}

// Must run after the slot's model has been stored, since it goes by the block kind in that record.
// The looper's slot is forgotten only when this very slot held it, so changing another slot does
// not lose it.
TorsaCore_Result flow_trackLooper(TorsaCore_Instance* instance, const TorsaCore_Location* location) {
  if (location->kind != TORSACORE_LOC_SLOT && location->kind != TORSACORE_LOC_LOOPER) return TORSACORE_OK;
  uint32_t s = static_cast<uint32_t>(location->index);
  if (s >= TORSACORE_FLOW_SLOT_COUNT) return TORSACORE_OK;
  if (instance->slots[s].model.resolved.key.blockKind == TORSACORE_CATALOG_KIND_LOOPER) {
    instance->looperSlot = static_cast<int32_t>(s);
  } else if (instance->looperSlot == static_cast<int32_t>(s)) {
    instance->looperSlot = -1;
  }
  return TORSACORE_OK;
}

// The code pointer may be null when the yes or no is enough, as in flow_checkCompatible.
bool flow_kindFitsLocation(const TorsaCore_Location* location, int32_t catalogKind, int32_t* code) {
  int32_t k = location->kind;
  bool fits;
  switch (catalogKind) {
    case 0: fits = k == TORSACORE_LOC_INPUT; break;
    case 1: fits = k == TORSACORE_LOC_OUTPUT; break;
    case 2: fits = k == TORSACORE_LOC_SPLIT; break;
    case 3: fits = k == TORSACORE_LOC_JOIN; break;
    case 19: fits = false; break;
    case 21: fits = k == TORSACORE_LOC_OUTPUT || k == TORSACORE_LOC_OUTPUT_B || k == TORSACORE_LOC_SLOT; break;
    case TORSACORE_CATALOG_KIND_LOOPER:
      fits = k == TORSACORE_LOC_INPUT || k == TORSACORE_LOC_INPUT_B || k == TORSACORE_LOC_SLOT;
      break;
    default:
      // The remaining kinds from 4 to 24 go in slots; numbers outside that range fit nowhere.
      fits = catalogKind >= 4 && catalogKind <= 24 && (k == TORSACORE_LOC_SLOT || k == TORSACORE_LOC_LOOPER);
      break;
  }
  if (code) *code = fits ? TORSACORE_OK : TORSACORE_E_WRONG_KIND;
  return fits;
}

// Goes by the kind of the path B location, not by splitSlot. A DSP number out of range counts as
// having no split.
bool flow_splitPresent(const TorsaCore_Instance* instance, int32_t dsp) {
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return false;
  return instance->inputLocation[2 * dsp + 1].kind == TORSACORE_LOC_SPLIT;
}

bool flow_joinPresent(const TorsaCore_Instance* instance, int32_t dsp) {
  if (dsp < 0 || dsp >= TORSACORE_FLOW_DSP_COUNT) return false;
  return instance->outputLocation[2 * dsp + 1].kind == TORSACORE_LOC_JOIN;
}

TorsaCore_Result flow_outputSide(const TorsaCore_Location* location, int32_t* out) {
  if (location->kind != TORSACORE_LOC_OUTPUT && location->kind != TORSACORE_LOC_OUTPUT_B) {
    return TORSACORE_E_BAD_POSITION;
  }
  *out = location->index & 1;
  return TORSACORE_OK;
}

// Only INPUT_B succeeds, and the result is then the value the caller passed in. A plain input is
// reported as a bad kind, while other valid kinds are bad positions.
TorsaCore_Result flow_inputSide(const TorsaCore_Location* location, int32_t* out, int32_t passthrough) {
  int32_t k = location->kind;
  if (k == TORSACORE_LOC_INPUT_B) {
    *out = location->index & 1;
    return passthrough;
  }
  if (k == TORSACORE_LOC_INPUT || k > TORSACORE_LOC_LAST || k < 0) return TORSACORE_E_BAD_KIND;
  return TORSACORE_E_BAD_POSITION;
}

bool flow_slotHoldsIrBlock(const TorsaCore_Instance* instance, int32_t position) {
  if (position < 0 || position >= TORSACORE_FLOW_POSITIONS) return false;
  TorsaCore_Location location;
  flow_decodePosition(position, &location);
  if (location.kind != TORSACORE_LOC_SLOT) return false;
  const TorsaCore_Position_Record& record = instance->slots[location.index];
  int32_t kind = record.model.resolved.key.blockKind;
  // The model kind alone is not enough: the slot must also have a block. The kinds match the range
  // flow_loadIR revisits.
  return record.blockIndex != -1 && kind >= 19 && kind <= 21;
}

// Walks the records of one DSP, which start four bytes into the image, and compares the number at
// the head of each with the looper location kind. The first match wins, and -1 is stored when
// there is none.
bool flow_looperRecordIndex(const TorsaCore_Dsp_Image* image, int32_t* out) {
  for (int32_t i = 0; i < TORSACORE_POSITIONS_PER_DSP; ++i) {
    const uint8_t* record = image->bytes + 4 + i * TORSACORE_MODEL_PARAMS_BYTES;
    if (util_loadI32(record) == TORSACORE_LOC_LOOPER) {
      *out = i;
      return true;
    }
  }
  *out = -1;
  return false;
}

void flow_emptyModelRecord(TorsaCore_Model_Record* out) { model_clearRecord(out); }

void flow_emptyPositionRecord(TorsaCore_Position_Record* out) {
  // Empty has to be -1, because 0 is a valid block index.
  out->blockIndex = -1;
  model_clearRecord(&out->model);
}

namespace {

// Refusing a length equal to the buffer size leaves at least one zero after the text, so the
// stored path is always terminated. Both checks come before the clearing, so a refused call keeps
// the old path. A null text of length 0 empties it.
TorsaCore_Result storePath(char* buffer, const char* text, size_t length) {
  if (length >= TORSACORE_PATH_BYTES) return TORSACORE_E_TOO_LONG;
  if (!text && length) return TORSACORE_E_BAD_ARG;
  std::memset(buffer, 0, TORSACORE_PATH_BYTES);
  if (length) std::memcpy(buffer, text, length);
  return TORSACORE_OK;
}

}  // namespace

TorsaCore_Result engine_setDatabasePath(const char* text, size_t length) {
  return storePath(g_engine.firstPath, text, length);
}

TorsaCore_Result engine_setImagePath(const char* text, size_t length) {
  return storePath(g_engine.secondPath, text, length);
}
