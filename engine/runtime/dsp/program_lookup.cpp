// Model database lookups for a program record: its model's parameter and
// output entries, its node record and its node's model choices.
#include "engine/runtime/dsp/dsp_instance.h"

namespace {

// A program must carry both flags before its model can be looked up; a loaded but unbound one
// still gives access to its node record. Lookups that go through modelOf need both flags, those
// that go through nodeOf only the loaded one.
constexpr uint32_t kLoadedAndBound = TORSACORE_PROGRAM_LOADED | TORSACORE_PROGRAM_BOUND;

// Shared first step of the model lookups. A missing instance or an unbound record gives NOT_READY,
// and a negative modelIndex gives BAD_ARG before the database is touched.
TorsaCore_Result modelOf(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                         TorsaCore_Model_Db_Record* out) {
  if (instance == nullptr || !res_isBound(record)) return TORSACORE_E_NOT_READY;
  if (record->modelIndex < 0) return TORSACORE_E_BAD_ARG;
  return res_readModelRecord(&instance->modelDb, record->modelIndex, out);
}

// Shared first step of the node and choice lookups. It tests the loaded flag alone, so a node's
// choices can be read before a model is bound to the program.
TorsaCore_Result nodeOf(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                        TorsaCore_Node_Record* out) {
  if (instance == nullptr || record == nullptr || (record->flags & TORSACORE_PROGRAM_LOADED) == 0) {
    return TORSACORE_E_NOT_READY;
  }
  if (out == nullptr || record->nodeIndex < 0) return TORSACORE_E_BAD_ARG;
  return res_readNodeRecordAt(&instance->modelDb, record->nodeIndex, out);
}

}  // namespace

bool res_isBound(const TorsaCore_Program_Record* record) {
  // Comparing with the whole mask matters: a plain non-zero test would accept a record with just
  // one of the two flags.
  return record != nullptr && (record->flags & kLoadedAndBound) == kLoadedAndBound;
}

uint32_t res_getNodeEntryCount(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record) {
  TorsaCore_Model_Db_Record m;
  // Any failure reads as 0, so a caller's loop simply does not run; the count alone cannot tell an
  // unbound program from a model without parameters.
  return modelOf(instance, record, &m) == TORSACORE_OK ? m.paramCount : 0;
}

TorsaCore_Result res_readNodeEntry(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                   TorsaCore_Param_Entry* out, uint32_t n) {
  if (out == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Model_Db_Record m;
  TorsaCore_Result r = modelOf(instance, record, &m);
  if (r < 0) return r;
  return res_readModelParameter(&instance->modelDb, &m, n, out);
}

// Finds a parameter by id with a linear scan. The model record is read once and kept for the loop,
// where res_readNodeEntry would read it again for every entry.
TorsaCore_Result res_findNodeEntry(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                   int32_t parameterId, uint32_t* outIndex) {
  // Tested here as well as in modelOf, because the next step turns a modelOf failure into
  // NOT_FOUND and callers still need to see NOT_READY for an unbound program.
  if (instance == nullptr || !res_isBound(record)) return TORSACORE_E_NOT_READY;
  TorsaCore_Model_Db_Record m;
  if (modelOf(instance, record, &m) < 0) return TORSACORE_E_NOT_FOUND;
  for (uint32_t n = 0; n < m.paramCount; ++n) {
    TorsaCore_Param_Entry e;
    TorsaCore_Result r = res_readModelParameter(&instance->modelDb, &m, n, &e);
    if (r < 0) return r;
    // The first match wins if an id occurs twice. outIndex may be null when the caller only asks
    // whether the parameter exists.
    if (e.id == parameterId) {
      if (outIndex != nullptr) *outIndex = n;
      return TORSACORE_OK;
    }
  }
  return TORSACORE_E_NOT_FOUND;
}

// Goes from parameter id to entry index, then reads that entry for its inlet id. outInletId may be
// null, and it is left untouched on failure.
TorsaCore_Result res_getInletId(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                int32_t parameterId, int32_t* outInletId) {
  uint32_t n = 0;
  TorsaCore_Result r = res_findNodeEntry(instance, record, parameterId, &n);
  if (r < 0) return r;
  TorsaCore_Param_Entry e;
  r = res_readNodeEntry(instance, record, &e, n);
  if (r < 0) return r;
  if (outInletId != nullptr) *outInletId = e.inletId;
  return TORSACORE_OK;
}

uint32_t res_getOutputCount(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record) {
  TorsaCore_Model_Db_Record m;
  return modelOf(instance, record, &m) == TORSACORE_OK ? m.outputCount : 0;
}

TorsaCore_Result res_readOutputEntry(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                     uint32_t n, TorsaCore_Output_Entry* out) {
  if (out == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Model_Db_Record m;
  TorsaCore_Result r = modelOf(instance, record, &m);
  if (r < 0) return r;
  return res_readModelOutput(&instance->modelDb, &m, n, out);
}

TorsaCore_Result res_getModelId(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                int32_t* out) {
  if (out == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Model_Db_Record m;
  TorsaCore_Result r = modelOf(instance, record, &m);
  if (r < 0) return r;
  *out = m.modelId;
  return TORSACORE_OK;
}

TorsaCore_Result res_readNodeRecord(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                    TorsaCore_Node_Record* out) {
  return nodeOf(instance, record, out);
}

uint32_t res_getChoiceCount(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record) {
  TorsaCore_Node_Record n;
  return nodeOf(instance, record, &n) == TORSACORE_OK ? n.choiceCount : 0;
}

// Follows two links: the node's choice n gives a model index, and that index gives the model
// record.
TorsaCore_Result res_readChoiceModel(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                     uint32_t n, TorsaCore_Model_Db_Record* out) {
  if (out == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Node_Record node;
  TorsaCore_Result r = nodeOf(instance, record, &node);
  if (r < 0) return r;
  uint32_t index = 0;
  r = res_readChoiceIndex(&instance->modelDb, &node, n, &index);
  if (r < 0) return r;
  // The index is unsigned but the record reader takes an int32_t; a value above INT32_MAX would
  // turn negative in the cast.
  if (index > static_cast<uint32_t>(INT32_MAX)) return TORSACORE_E_BAD_ARG;
  return res_readModelRecord(&instance->modelDb, static_cast<int32_t>(index), out);
}

// The reverse of res_readChoiceModel: it returns the position in the node's choice list, not the
// model index. If the choices hold model ids 40, 12 and 7, looking for 12 gives 1.
TorsaCore_Result res_findChoice(TorsaCore_Dsp_Instance* instance, const TorsaCore_Program_Record* record,
                                int32_t modelId, uint32_t* outChoice) {
  TorsaCore_Node_Record node;
  TorsaCore_Result r = nodeOf(instance, record, &node);
  if (r == TORSACORE_E_NOT_READY) return r;
  // Only NOT_READY is passed on from the node lookup; other failures mean that there is no such
  // choice.
  if (r < 0) return TORSACORE_E_NOT_FOUND;
  for (uint32_t n = 0; n < node.choiceCount; ++n) {
    uint32_t index = 0;
    r = res_readChoiceIndex(&instance->modelDb, &node, n, &index);
    if (r < 0) return r;
    TorsaCore_Model_Db_Record m;
    // One choice whose model cannot be read is passed over so that later choices can still match,
    // whereas a failure to read the choice list itself ends the search.
    if (index > static_cast<uint32_t>(INT32_MAX) ||
        res_readModelRecord(&instance->modelDb, static_cast<int32_t>(index), &m) < 0) {
      continue;
    }
    if (m.modelId == modelId) {
      if (outChoice != nullptr) *outChoice = n;
      return TORSACORE_OK;
    }
  }
  return TORSACORE_E_NOT_FOUND;
}
