// Parameter batches, block settings and the switch and setting values the
// flow host mirrors at block level. A value goes to the node and into the
// table together.
#include <cstring>

#include "engine/runtime/dsp/dsp_access.h"
#include "engine/runtime/flow/flow_host.h"

namespace {

// Writes parameter and settings values for placed things. A parameter batch is checked in full,
// sent to the nodes in one call and only then copied into the tables, and four parameter ids are
// also mirrored in the block record so that a later model load can restore them. Settings take a
// separate way: they are stored in the block, and for some kinds they change the value on its
// bypass inlet. The value helpers at the end are shared with model loading and hold the rules for
// copying text and array values.
int32_t halfCount(int32_t kind) { return kind == 0 ? 0 : (kind == 16 || kind == 18) ? 2 : 1; }

// The node to send to, and the table with its row count, in one form for every kind of placed
// thing, so the batch code needs no cases of its own.
struct Resolved {
  TorsaCore_Program_Record* node;
  TorsaCore_Flow_Param* table;
  uint32_t count;
};

// The casts depend on `kind` matching the real record type behind the common head. `half` counts
// only for blocks; the split, the join and the ports have one table and ignore it.
TorsaCore_Result resolveThing(TorsaCore_Placed_Block* placed, int32_t half, Resolved* out) {
  switch (placed->kind) {
    case TORSACORE_PLACED_BLOCK: {
      auto* block = reinterpret_cast<TorsaCore_Block_Record*>(placed);
      // Kinds 16 and 18 have halves 0 and 1, kind 0 has none, and the others have only half 0.
      if (half < 0 || half >= halfCount(block->blockKind)) return TORSACORE_E_BAD_ARG;
      *out = {block->half[half], block->params[half], block->paramCount[half]};
      return TORSACORE_OK;
    }
    case TORSACORE_PLACED_SPLIT: {
      auto* split = reinterpret_cast<TorsaCore_Flow_Split*>(placed);
      *out = {split->head.node, split->params, split->paramCount};
      return TORSACORE_OK;
    }
    case TORSACORE_PLACED_JOIN: {
      auto* join = reinterpret_cast<TorsaCore_Flow_Join*>(placed);
      *out = {join->head.node, join->params, join->paramCount};
      return TORSACORE_OK;
    }
    case TORSACORE_PLACED_INPUT:
    case TORSACORE_PLACED_OUTPUT: {
      auto* port = reinterpret_cast<TorsaCore_Flow_Port*>(placed);
      *out = {port->head.node, port->params, port->paramCount};
      return TORSACORE_OK;
    }
    default: return TORSACORE_E_BAD_ARG;
  }
}

// Compares the kind and the raw word. The contents of a text or an array are not looked at.
bool sameValue(const TorsaCore_Value& a, const TorsaCore_Value& b) { return a.kind == b.kind && a.word == b.word; }

// One settings item of a processing block.
TorsaCore_Result applySetting(TorsaCore_Flow_Host* host, TorsaCore_Block_Record* block, int32_t half, int32_t c,
                              const TorsaCore_Value* value) {
  if (half < 0 || half >= halfCount(block->blockKind) || c < 0 || c >= block->info[half].stereo) {
    return TORSACORE_E_BAD_ARG;
  }
  int32_t kind = block->blockKind;
  // Only item 0 of a half is stored by this function, whatever `c` is.
  TorsaCore_Value& stored = block->settings[half].values[0];
  if (kind == 15 || kind == 16 || kind == 18) {
    // An unchanged value returns OK, so the caller gets the unsupported result below only when
    // there is something new for the next load to pick up.
    if (c != 0 || sameValue(stored, *value)) return TORSACORE_OK;
    dspflow_storeValue(&stored, value);
    // Takes effect with the next model load.
    return TORSACORE_E_UNSUPPORTED;
  }
  if (kind >= 8 && kind <= 14 && half == 0 && c == 0) {
    dspflow_storeValue(&stored, value);
    // Only the low byte counts as the flag: a word of 1 is true, while 0x100 is false.
    return dspflow_sendStereoMode(host, block, (value->word & 0xFFu) != 0);
  }
  return TORSACORE_OK;
}

TorsaCore_Result storeMirrored(TorsaCore_Flow_Host* host, int32_t index, int32_t c, const TorsaCore_Value* value,
                               int32_t kind, bool isSwitch) {
  // The kind must match exactly, because dspflow_loadBlockModel later sends the mirrored value to
  // the node as it stands. `c` picks one of the two mirrored pairs.
  if (c < 0 || c > 1 || value->kind != kind || index < 0 || index >= TORSACORE_FLOW_TABLE) return TORSACORE_E_BAD_ARG;
  TorsaCore_Placed_Block* placed = nullptr;
  TorsaCore_Result rc = dspflow_getPlacedBlock(host, index, &placed);
  if (rc < 0) return rc;
  if (placed->kind != TORSACORE_PLACED_BLOCK) return TORSACORE_E_UNSUPPORTED;
  auto* block = reinterpret_cast<TorsaCore_Block_Record*>(placed);
  if (isSwitch) {
    block->mirrored[c].switchValue = *value;
    // The flag repeats the switch's low byte. dspflow_loadBlockModel tests it to decide whether
    // the mirrored switch is sent after a load.
    block->switchFlag[c] = static_cast<int8_t>(value->word & 0xFFu);
  } else {
    block->mirrored[c].settingValue = *value;
  }
  return TORSACORE_OK;
}

}  // namespace

TorsaCore_Result dspflow_setBlockParams(TorsaCore_Flow_Host* host, int32_t index, const TorsaCore_Flow_Item* items,
                                        int32_t count) {
  if (count < 0 || count > TORSACORE_FLOW_BATCH) return TORSACORE_E_BAD_ARG;
  TorsaCore_Placed_Block* placed = nullptr;
  if (index < 0 || index >= TORSACORE_FLOW_TABLE) return TORSACORE_E_BAD_ARG;
  TorsaCore_Result rc = dspflow_getPlacedBlock(host, index, &placed);
  if (rc < 0) return rc;
  // Scratch space shared by the whole host, so two batches on one host must not overlap. `count`
  // was checked against its size above.
  TorsaCore_Flow_Batch* batch = host->batch;
  for (int32_t i = 0; i < count; ++i) {
    Resolved thing;
    rc = resolveThing(placed, items[i].half, &thing);
    if (rc < 0) return rc;
    // With a count of 5, indexes 0 to 4 pass. The negative test must come first, since the cast
    // would turn -1 into a huge number.
    if (items[i].index < 0 || static_cast<uint32_t>(items[i].index) >= thing.count) return TORSACORE_E_BAD_ARG;
    TorsaCore_Flow_Param* param = &thing.table[items[i].index];
    // A value of another kind than its parameter is refused before anything
    // is sent, so the engine and the table never disagree.
    if (param->entry.kind != items[i].value.kind) return TORSACORE_E_BAD_ARG;
    // Holds a pointer into the caller's items, which therefore have to stay valid until the batch
    // has been sent.
    batch->sends[i] = {thing.node, param->entry.inletId, &items[i].value};
    batch->entries[i] = param;
  }
  rc = dspctx_sendBatch(batch->sends, count);
  // A failed send leaves every table row and mirrored value as it was.
  if (rc < 0) return rc;
  for (int32_t i = 0; i < count; ++i) {
    TorsaCore_Flow_Param* param = batch->entries[i];
    dspflow_storeValue(&param->value, &items[i].value);
    // These ids are the ones dspflow_loadBlockModel looks for when it restores mirrored values, so
    // the two lists have to change together. 209 and 161 go to switches 0 and 1, 171 and 214 to
    // settings 0 and 1.
    switch (param->id) {
      case 209: rc = dspflow_storeSwitch(host, index, 0, &items[i].value); break;
      case 161: rc = dspflow_storeSwitch(host, index, 1, &items[i].value); break;
      case 171: rc = dspflow_storeSetting(host, index, 0, &items[i].value); break;
      case 214: rc = dspflow_storeSetting(host, index, 1, &items[i].value); break;
      default: rc = TORSACORE_OK; break;
    }
    if (rc < 0) return rc;
  }
  return TORSACORE_OK;
}

TorsaCore_Result dspflow_setBlockSettings(TorsaCore_Flow_Host* host, int32_t index, const TorsaCore_Flow_Item* items,
                                          int32_t count) {
  if (index < 0 || index >= TORSACORE_FLOW_TABLE) return TORSACORE_E_BAD_ARG;
  TorsaCore_Placed_Block* placed = nullptr;
  TorsaCore_Result rc = dspflow_getPlacedBlock(host, index, &placed);
  if (rc < 0) return rc;
  TorsaCore_Result result = TORSACORE_OK;
  for (int32_t i = 0; i < count; ++i) {
    if (placed->kind != TORSACORE_PLACED_BLOCK) {
      result = TORSACORE_E_BAD_ARG;
      continue;
    }
    auto* block = reinterpret_cast<TorsaCore_Block_Record*>(placed);
    int32_t h = items[i].half;
    int32_t c = items[i].index;
    // `stereo` serves as the number of settings of a half: with 2, items 0 and 1 pass, and with 0
    // none does.
    if (h < 0 || h >= halfCount(block->blockKind) || c < 0 || c >= block->info[h].stereo) return TORSACORE_E_BAD_ARG;
    result = applySetting(host, block, h, c, &items[i].value);
  }
  return result;
}

TorsaCore_Result dspflow_writeOneParam(TorsaCore_Flow_Host* host, int32_t index, int32_t half, int32_t param,
                                       bool isParam, const TorsaCore_Value* value) {
  // Copies the value but not what it points to, so a text must outlive the call.
  TorsaCore_Flow_Item item = {half, param, *value};
  return isParam ? dspflow_setBlockParams(host, index, &item, 1) : dspflow_setBlockSettings(host, index, &item, 1);
}

TorsaCore_Result dspflow_writeOneParamLocked(TorsaCore_Flow_Host* host, int32_t index, int32_t half, int32_t param,
                                             bool isParam, const TorsaCore_Value* value) {
  TorsaCore_Result rc = dspflow_beginEdit(host);
  if (rc < 0) return rc;
  rc = dspflow_writeOneParam(host, index, half, param, isParam, value);
  // Runs whatever the write returned, so an edit that was begun is also ended. If beginning it
  // fails, nothing is written.
  dspflow_endEdit(host);
  return rc;
}

TorsaCore_Result dspflow_storeSwitch(TorsaCore_Flow_Host* host, int32_t index, int32_t c, const TorsaCore_Value* value) {
  return storeMirrored(host, index, c, value, TORSACORE_VALUE_KIND_BOOL, true);
}

TorsaCore_Result dspflow_storeSetting(TorsaCore_Flow_Host* host, int32_t index, int32_t c,
                                      const TorsaCore_Value* value) {
  return storeMirrored(host, index, c, value, TORSACORE_VALUE_KIND_INT, false);
}

TorsaCore_Result dspflow_storeStereoSetting(TorsaCore_Flow_Host* host, TorsaCore_Block_Record* block, int32_t half,
                                            bool unchanged, const TorsaCore_Value* value) {
  if (unchanged) return TORSACORE_OK;
  return applySetting(host, block, half, 0, value);
}

// Sends 1 for true and 3 for false on the block's bypass inlet. While bypassValue is 0 nothing is
// sent and the call still succeeds; the caller has already stored the setting.
TorsaCore_Result dspflow_sendStereoMode(TorsaCore_Flow_Host*, TorsaCore_Block_Record* block, bool flag) {
  if (block->bypassValue == 0) return TORSACORE_OK;
  TorsaCore_Value value;
  dspflow_makeIntValue(&value, flag ? 1 : 3);
  TorsaCore_Result rc = dspctx_setNodeValue(block->head.node, block->bypassInlet, &value);
  if (rc < 0) return rc;
  // Updated only after the node took the value, so the record doesn't run ahead of it.
  block->bypassValue = value.i;
  return rc;
}

// With the flags at 0, the next model load leaves the model's own switch defaults alone.
void dspflow_resetSwitchRecords(TorsaCore_Block_Record* block) {
  for (int32_t c = 0; c < 2; ++c) {
    dspflow_makeBoolValue(&block->mirrored[c].switchValue, false);
    dspflow_makeIntValue(&block->mirrored[c].settingValue, 6);
    block->switchFlag[c] = 0;
  }
}

void dspflow_makeIntValue(TorsaCore_Value* out, int32_t v) {
  out->kind = TORSACORE_VALUE_KIND_INT;
  out->word = 0;
  out->i = v;
}

void dspflow_makeBoolValue(TorsaCore_Value* out, bool b) {
  out->kind = TORSACORE_VALUE_KIND_BOOL;
  out->word = b ? 1u : 0u;
}

// The record's kind decides how to copy, and it is not changed. Text and array records ignore a
// source of another kind, scalar kinds take the raw word without checking, and a record of an
// unlisted kind, such as 0, stays as it is. The characters are copied instead of the pointer, so
// the record doesn't depend on the caller's memory.
void dspflow_storeValue(TorsaCore_Value* record, const TorsaCore_Value* source) {
  switch (record->kind) {
    case TORSACORE_VALUE_KIND_TEXT:
      if (record->text == nullptr || source->kind != TORSACORE_VALUE_KIND_TEXT || source->text == nullptr) return;
      // Four bytes at most, ended after three characters; a shorter text
      // keeps its own end.
      for (int32_t i = 0; i < 3; ++i) {
        record->text[i] = source->text[i];
        // The end mark has just been copied, so "ab" is complete here. "abcdef" runs through the
        // loop and is stored as "abc".
        if (source->text[i] == 0) return;
      }
      record->text[3] = 0;
      return;
    case TORSACORE_VALUE_KIND_ARRAY:
      if (record->array == nullptr || source->kind != TORSACORE_VALUE_KIND_ARRAY || source->array == nullptr) return;
      // Only the first element is kept, as a row has one word of storage.
      record->array[0] = source->array[0];
      return;
    case 1: case 2: case 3: case 5: case 7: case 8: case 9:
      record->word = source->word;
      return;
    default:
      return;
  }
}

void dspflow_copyParams(TorsaCore_Flow_Param* to, const TorsaCore_Flow_Param* from, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    to[i] = from[i];
    // The struct copy brought along a pointer into the source row. Without this line the copy
    // would change with the source, and dangle once the source is gone.
    if (to[i].value.kind == TORSACORE_VALUE_KIND_TEXT) to[i].value.text = reinterpret_cast<char*>(&to[i].storage);
    if (to[i].value.kind == TORSACORE_VALUE_KIND_ARRAY) to[i].value.array = &to[i].storage;
  }
}
