// What the flow host, the meters and the tuner use to reach the DSP instance
// of their engine instance: node and engine value writes, the program tree,
// models in nodes, a node model's parameter and output entries, and the
// model database. Nodes are program records. Most operations are the DSP
// instance's own under the names the flow layer uses; the special-model
// list, the output-entry search and the guarded writes live here.
#pragma once

#include <cstdint>

#include "engine/catalog/model_catalog.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/dsp/dsp_instance.h"
#include "engine/runtime/dsp/dsp_value.h"
#include "engine/runtime/resources/model_db.h"
#include "engine/runtime/resources/resource_format.h"

struct TorsaCore_Flow_Host;

enum {
  TORSACORE_SPECIAL_MODELS_MAX = 250,
  TORSACORE_ENGINE_VALUE_EDIT = 15,  // the immediate-parameter flag
};

struct TorsaCore_Special_Model {
  int32_t modelIndex;  // model record index
  int32_t modelId;
};

// The model choices of the half node (357) of the special container (356),
// one list for all instances.
struct TorsaCore_Special_Models {
  TorsaCore_Special_Model entries[TORSACORE_SPECIAL_MODELS_MAX];
  int32_t count;
  uint8_t loaded;
};

// Node values and engine values.
// -> slot 6's result (commit follows unless the link's batch is open), or -4
// when the node is not loaded and bound or its link has no client.
TorsaCore_Result dspctx_setNodeValue(TorsaCore_Program_Record* node, int32_t inletId, const TorsaCore_Value* value);
TorsaCore_Result dspctx_sendBatch(const TorsaCore_Value_Entry* entries, int32_t count);
// -> -4 when engineIndex is not below the instance's engine count.
TorsaCore_Result dspctx_setEngineValue(TorsaCore_Dsp_Instance* instance, int32_t engineIndex, int32_t code,
                                       const TorsaCore_Value* value);
TorsaCore_Result dspctx_requestNodeValues(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                          int32_t inletId, TorsaCore_Value* target);

// Program tree.
TorsaCore_Program_Record* dspctx_rootNode(TorsaCore_Engine_Link* link);
TorsaCore_Result dspctx_findNodeByType(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* parent,
                                       int32_t nodeType, TorsaCore_Program_Record** out);
TorsaCore_Result dspctx_connectNodes(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* a,
                                     TorsaCore_Program_Record* b);
TorsaCore_Result dspctx_loadPrograms(TorsaCore_Dsp_Instance* instance);

// Models in nodes.
TorsaCore_Result dspctx_findModelChoice(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                        int32_t modelId, int32_t* outChoice);
TorsaCore_Result dspctx_loadModelChoice(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                        int32_t choice);
TorsaCore_Result dspctx_loadModelById(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                      int32_t modelId);
TorsaCore_Result dspctx_getNodeModelId(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                       int32_t* out);
// Loads the node's default model again: its first model choice.
TorsaCore_Result dspctx_loadDefaultModel(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node);
// The flow host's model load: the model's place among the node's choices,
// that choice's model record, then the load.
TorsaCore_Result dspctx_loadNodeModel(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                      int32_t modelId);

// Parameters and outputs of a node's model.
TorsaCore_Result dspctx_findNodeEntry(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                      int32_t parameterId, int32_t* outInletId);
TorsaCore_Result dspctx_findParamIndex(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                       int32_t parameterId, int32_t* outIndex);
uint32_t dspctx_getParamCount(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node);
TorsaCore_Result dspctx_readParamEntry(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                       TorsaCore_Param_Entry* out, int32_t n);
uint32_t dspctx_getOutputCount(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node);
// -> 0 without reading when the node is not loaded and bound.
TorsaCore_Result dspctx_readOutputEntry(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                        int32_t n, TorsaCore_Output_Entry* out);
// The output entry of the node's model with that output id. -> 0 or -21.
TorsaCore_Result dspflow_findNodeParam(TorsaCore_Dsp_Instance* instance, TorsaCore_Program_Record* node,
                                       int32_t outputId, TorsaCore_Output_Entry* out);
// -> 1 found, 0 not found, or an error.
TorsaCore_Result dspctx_findBinding(TorsaCore_Dsp_Instance* instance, const TorsaCore_Attribute_Ref* entry,
                                    int32_t id, TorsaCore_Value* out);
TorsaCore_Result dspctx_findBypassBinding(TorsaCore_Dsp_Instance* instance, const TorsaCore_Attribute_Ref* entry,
                                          TorsaCore_Value* out);
TorsaCore_Result dspctx_addValueListener(TorsaCore_Dsp_Instance* instance, TorsaCore_Value_Listener* listener,
                                         TorsaCore_Subscribed_Value* value, TorsaCore_Value_Callback callback,
                                         void* data);
void dspctx_removeValueListener(TorsaCore_Value_Listener* listener);
// When the node has value listeners: releases its handle's subscriptions and
// forgets the listeners.
void dspctx_dropListeners(TorsaCore_Program_Record* node);

// Model database records.
TorsaCore_Result dspctx_findModelRecord(TorsaCore_Model_Db* reader, int32_t modelId, TorsaCore_Model_Db_Record* out);
TorsaCore_Result dspctx_readModelRecord(TorsaCore_Model_Db* reader, int32_t index, TorsaCore_Model_Db_Record* out);
TorsaCore_Result dspctx_readChildNode(TorsaCore_Model_Db* reader, const TorsaCore_Model_Db_Record* model, int32_t n,
                                      TorsaCore_Node_Record* out);
TorsaCore_Result dspctx_readChoiceIndex(TorsaCore_Model_Db* reader, const TorsaCore_Node_Record* node, int32_t n,
                                        uint32_t* out);
TorsaCore_Result dspctx_getModelInfo(int32_t modelId, TorsaCore_Model_Info* out);

// Special models.
TorsaCore_Result dspctx_loadSpecialModels(TorsaCore_Flow_Host* host);
bool dspctx_isSpecialModel(int32_t modelId);
const TorsaCore_Special_Models* dspctx_specialModels(void);
// Forgets the list, so that the next start-up reads it again from its
// database (tests that start hosts on different databases).
void dspctx_forgetSpecialModels(void);
