/*
 * Checks nodes and arguments for callers of the DSP layer, then passes the work on to the resource
 * functions. Signed indexes are refused when negative before they become unsigned, and failures
 * come back as negative codes, with results going through out pointers. Some calls do more: they
 * chain lookups to load a model by id, search a node's outputs, or drop a node's listeners and
 * tell the command server. The one piece of state kept here is the table of special models, which
 * must be loaded before it can answer lookups and forgotten before it can be loaded again.
 */
#include "engine/runtime/dsp/dsp_access.h"

#include "engine/runtime/dsp/command_server.h"
#include "engine/runtime/flow/flow_host.h"

namespace {

// Starts zeroed as a static object, so before the first load the count is 0 and no model counts as
// special.
TorsaCore_Special_Models g_special;

// The order matters: the link is followed only once the node is bound, and its server is read only
// once the link is known to exist.
bool usable(const TorsaCore_Program_Record* node) {
  return res_isBound(node) && node->link != nullptr && node->link->server != nullptr;
}

}  // namespace

TorsaCore_Result dspctx_setNodeValue(TorsaCore_Program_Record* node, int32_t inletId, const TorsaCore_Value* value) {
  if (!usable(node)) return TORSACORE_E_NOT_READY;
  return res_setValue(node, inletId, value);
}

TorsaCore_Result dspctx_sendBatch(const TorsaCore_Value_Entry* entries, int32_t count) {
  if (count <= 0) return TORSACORE_OK;
  // Every entry is checked before anything is sent, so one unusable node at the end of a batch of
  // ten stops all ten. An empty or negative count succeeds without looking at the entries.
  for (int32_t i = 0; i < count; ++i) {
    if (!usable(entries[i].record)) return TORSACORE_E_NOT_READY;
  }
  return res_setValues(entries, static_cast<uint32_t>(count));
}

TorsaCore_Result dspctx_setEngineValue(TorsaCore_Dsp_Instance* instance, int32_t engineIndex, int32_t code,
                                       const TorsaCore_Value* value) {
  // With two engines, indexes 0 and 1 pass while -1 and 2 are refused.
  if (instance == nullptr || engineIndex < 0 || static_cast<uint32_t>(engineIndex) >= instance->engineCount) {
    return TORSACORE_E_NOT_READY;
  }
  return res_setEngineValue(instance->links, instance->engineCount, static_cast<uint32_t>(engineIndex), code, value);
}

TorsaCore_Result dspctx_requestNodeValues(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                          int32_t inletId, TorsaCore_Value* target) {
  if (!res_isBound(node)) return TORSACORE_E_NOT_READY;
  return res_queryValues(instance, node, inletId, target);
}

// A null link gives a null node, so a caller can pass on a link it has not checked.
TorsaCore_Program_Record* dspctx_rootNode(TorsaCore_Engine_Link* link) { return link ? link->root : nullptr; }

TorsaCore_Result dspctx_findNodeByType(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* parent,
                                       int32_t nodeType, TorsaCore_Program_Record** out) {
  if (parent == nullptr) return TORSACORE_E_BAD_ARG;
  return res_findChildByType(instance, parent, nodeType, out);
}

TorsaCore_Result dspctx_connectNodes(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* a,
                                     TorsaCore_Program_Record* b) {
  return res_connectPrograms(instance, a, b);
}

TorsaCore_Result dspctx_loadPrograms(TorsaCore_Dsp_Instance* instance) { return res_loadAllPrograms(instance); }

// Turns a model id into its position among the node's choices, the number dspctx_loadModelChoice
// takes. The node must already be loaded, and outChoice is written only on success.
TorsaCore_Result dspctx_findModelChoice(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                        int32_t modelId, int32_t* outChoice) {
  if (node == nullptr || (node->flags & TORSACORE_PROGRAM_LOADED) == 0) return TORSACORE_E_NOT_READY;
  uint32_t choice = 0;
  TorsaCore_Result rc = res_findChoice(instance, node, modelId, &choice);
  if (rc < 0) return rc;
  *outChoice = static_cast<int32_t>(choice);
  return TORSACORE_OK;
}

TorsaCore_Result dspctx_loadModelChoice(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                        int32_t choice) {
  // Without this test -1 would turn into 4294967295 in the cast below.
  if (choice < 0) return TORSACORE_E_BAD_ARG;
  return res_selectChoice(instance, node, static_cast<uint32_t>(choice));
}

TorsaCore_Result dspctx_loadModelById(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                      int32_t modelId) {
  return res_loadModelById(instance, node, modelId);
}

TorsaCore_Result dspctx_getNodeModelId(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                       int32_t* out) {
  return res_getModelId(instance, node, out);
}

// The default is the choice at position 0, whatever model that is; the node must be loaded, as for
// dspctx_findModelChoice.
TorsaCore_Result dspctx_loadDefaultModel(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node) {
  if (node == nullptr || (node->flags & TORSACORE_PROGRAM_LOADED) == 0) return TORSACORE_E_NOT_READY;
  return res_selectChoice(instance, node, 0);
}

// Goes from id to choice position, from there to the model record, and loads that record. A null
// or unloaded node is caught in the first step, and any failing step ends the call before the
// load. The record lives on this function's stack and is gone when it returns.
TorsaCore_Result dspctx_loadNodeModel(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                      int32_t modelId) {
  int32_t choice = 0;
  TorsaCore_Result rc = dspctx_findModelChoice(instance, node, modelId, &choice);
  if (rc < 0) return rc;
  TorsaCore_Model_Db_Record model;
  rc = res_readChoiceModel(instance, node, static_cast<uint32_t>(choice), &model);
  if (rc < 0) return rc;
  return res_loadModel(instance, node, &model);
}

TorsaCore_Result dspctx_findNodeEntry(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                      int32_t parameterId, int32_t* outInletId) {
  return res_getInletId(instance, node, parameterId, outInletId);
}

// Gives the parameter's index, where dspctx_findNodeEntry gives its inlet id; the two numbers are
// not interchangeable. outIndex keeps its old value on failure.
TorsaCore_Result dspctx_findParamIndex(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                       int32_t parameterId, int32_t* outIndex) {
  uint32_t index = 0;
  TorsaCore_Result rc = res_findNodeEntry(instance, node, parameterId, &index);
  if (rc < 0) return rc;
  *outIndex = static_cast<int32_t>(index);
  return TORSACORE_OK;
}

uint32_t dspctx_getParamCount(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node) {
  return res_getNodeEntryCount(instance, node);
}

TorsaCore_Result dspctx_readParamEntry(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                       TorsaCore_Param_Entry* out, int32_t n) {
  if (n < 0) return TORSACORE_E_BAD_ARG;
  return res_readNodeEntry(instance, node, out, static_cast<uint32_t>(n));
}

uint32_t dspctx_getOutputCount(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node) {
  return res_getOutputCount(instance, node);
}

TorsaCore_Result dspctx_readOutputEntry(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                        int32_t n, TorsaCore_Output_Entry* out) {
  // An unbound node succeeds with out left as it was, so success alone does not show that an entry
  // was read. A caller that goes on to use out must test the binding itself, as
  // dspflow_findNodeParam does.
  if (!res_isBound(node)) return TORSACORE_OK;
  if (out == nullptr || n < 0) return TORSACORE_E_BAD_ARG;
  return res_readOutputEntry(instance, node, static_cast<uint32_t>(n), out);
}

TorsaCore_Result dspflow_findNodeParam(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                       int32_t outputId, TorsaCore_Output_Entry* out) {
  // The binding test has to come before the loop: for an unbound node dspctx_readOutputEntry
  // reports success without writing, and the id comparison would then read whatever out held.
  if (!res_isBound(node) || node->modelIndex < 0) return TORSACORE_E_NOT_FOUND;
  TorsaCore_Model_Db_Record model;
  // A model record that cannot be read is reported as not found, while an error from reading an
  // output entry below is passed on unchanged.
  if (res_readModelRecord(&instance->modelDb, node->modelIndex, &model) < 0) return TORSACORE_E_NOT_FOUND;
  for (uint32_t n = 0; n < model.outputCount; ++n) {
    TorsaCore_Result rc = dspctx_readOutputEntry(instance, node, static_cast<int32_t>(n), out);
    if (rc < 0) return rc;
    // Each entry is read straight into out, so after a search without a match it holds the last
    // output read, not its former content.
    if (out->id == outputId) return TORSACORE_OK;
  }
  return TORSACORE_E_NOT_FOUND;
}

TorsaCore_Result dspctx_findBinding(TorsaCore_Dsp_Instance* instance, const TorsaCore_Attribute_Ref* entry,
                                    int32_t id, TorsaCore_Value* out) {
  return res_findBinding(&instance->modelDb, entry, id, out);
}

TorsaCore_Result dspctx_findBypassBinding(TorsaCore_Dsp_Instance* instance, const TorsaCore_Attribute_Ref* entry,
                                          TorsaCore_Value* out) {
  return res_findFlagAttribute(&instance->modelDb, entry, out);
}

TorsaCore_Result dspctx_addValueListener(TorsaCore_Dsp_Instance* instance, TorsaCore_Value_Listener* listener,
                                         TorsaCore_Subscribed_Value* value, TorsaCore_Value_Callback callback,
                                         void* data) {
  return res_addValueListener(instance, listener, value, callback, data);
}

void dspctx_removeValueListener(TorsaCore_Value_Listener* listener) { res_removeValueListener(listener); }

void dspctx_dropListeners(TorsaCore_Program_Record* node) {
  if (node == nullptr || node->link == nullptr || node->link->server == nullptr) return;
  TorsaCore_Engine_Link* link = node->link;
  // Test and clear happen under one hold of the lock, so if two threads drop the same node's
  // listeners only one sees them and sends the unsubscribe command. The listeners are only let go
  // here, not freed.
  os_mutexLock(&link->lock);
  const bool had = node->firstListener != nullptr;
  node->firstListener = nullptr;
  os_mutexUnlock(&link->lock);
  // Outside the link lock: the command may wait for room in the reply ring,
  // which the message thread makes only with that lock.
  if (had) link->server->client->unsubscribe(link->server, node->handle);
}

TorsaCore_Result dspctx_findModelRecord(TorsaCore_Model_Db* reader, int32_t modelId, TorsaCore_Model_Db_Record* out) {
  return res_findModelRecord(reader, modelId, out);
}

TorsaCore_Result dspctx_readModelRecord(TorsaCore_Model_Db* reader, int32_t index, TorsaCore_Model_Db_Record* out) {
  if (out == nullptr) return TORSACORE_E_BAD_ARG;
  return res_readModelRecord(reader, index, out);
}

TorsaCore_Result dspctx_readChildNode(TorsaCore_Model_Db* reader, const TorsaCore_Model_Db_Record* model, int32_t n,
                                      TorsaCore_Node_Record* out) {
  if (model == nullptr || n < 0) return TORSACORE_E_BAD_ARG;
  return res_readChildNode(reader, model, static_cast<uint32_t>(n), out);
}

TorsaCore_Result dspctx_readChoiceIndex(TorsaCore_Model_Db* reader, const TorsaCore_Node_Record* node, int32_t n,
                                        uint32_t* out) {
  if (n < 0) return TORSACORE_E_BAD_ARG;
  return res_readChoiceIndex(reader, node, static_cast<uint32_t>(n), out);
}

TorsaCore_Result dspctx_getModelInfo(int32_t modelId, TorsaCore_Model_Info* out) {
  return catalog_getModelInfo(modelId, out);
}

// Looks up the special container model, finds its child of the half type and stores the index and
// model id of each of that child's choices. Once loaded, further calls return at once without
// looking at the host they are given.
TorsaCore_Result dspctx_loadSpecialModels(TorsaCore_Flow_Host* host) {
  if (g_special.loaded) return TORSACORE_OK;
  TorsaCore_Model_Db* db = &host->dsp->modelDb;
  TorsaCore_Model_Db_Record container;
  TorsaCore_Result rc = res_findModelRecord(db, TORSACORE_MODEL_SPECIAL, &container);
  if (rc < 0) return rc;
  TorsaCore_Node_Record half;
  bool found = false;
  // The found test is part of the loop condition so that half still holds the matching child
  // afterwards. If several children match, the first one wins.
  for (uint32_t n = 0; n < container.childCount && !found; ++n) {
    rc = res_readChildNode(db, &container, n, &half);
    if (rc < 0) return rc;
    found = half.typeId == TORSACORE_NODE_HALF;
  }
  if (!found) return TORSACORE_E_NOT_FOUND;
  // Checked before anything is stored, because the loop below writes one table entry per choice. A
  // count equal to the maximum still fits.
  if (half.choiceCount > TORSACORE_SPECIAL_MODELS_MAX) return TORSACORE_E_NO_ROOM;
  for (uint32_t j = 0; j < half.choiceCount; ++j) {
    uint32_t index = 0;
    rc = res_readChoiceIndex(db, &half, j, &index);
    if (rc < 0) return rc;
    // For a database of 10 models index 9 passes and 10 is refused. One bad index fails the whole
    // load.
    if (index == 0xFFFFFFFFu || index >= db->modelCount) return TORSACORE_E_BAD_ARG;
    TorsaCore_Model_Db_Record model;
    rc = res_readModelRecord(db, static_cast<int32_t>(index), &model);
    if (rc < 0) return rc;
    // Entries are filled while count is still 0 and loaded unset, so a failure halfway leaves no
    // partial table visible and the next call starts again from the first choice.
    g_special.entries[j] = {static_cast<int32_t>(index), model.modelId};
  }
  g_special.count = static_cast<int32_t>(half.choiceCount);
  // Set last, after every entry and the count are in place, since this flag makes later calls skip
  // the work.
  g_special.loaded = 1;
  return TORSACORE_OK;
}

// Searches only the first count entries, so it answers false for every id until the table is
// loaded.
bool dspctx_isSpecialModel(int32_t modelId) {
  for (int32_t i = 0; i < g_special.count; ++i) {
    if (g_special.entries[i].modelId == modelId) return true;
  }
  return false;
}

// Hands out the table itself, not a copy, so what the caller sees changes when the models are
// forgotten or loaded again.
const TorsaCore_Special_Models* dspctx_specialModels(void) { return &g_special; }

// The old entries stay in memory but a count of 0 hides them, and the next load overwrites them
// from the start. Without this call a load for a different model database would keep the earlier
// one's indexes.
void dspctx_forgetSpecialModels(void) {
  g_special.count = 0;
  g_special.loaded = 0;
}
