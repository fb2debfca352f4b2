// The flow host: each engine instance's model of the signal flow of its two
// DSPs, kept in step with the DSP program that runs in the DSP instance.
// For every DSP it holds the program's fixed routing nodes (four chains of
// eight block slots, the path inputs and outputs, the split and the join),
// the processing blocks placed in those slots with the current value of
// every parameter, and the DSP's cost and per-kind model counts. Every
// placed thing has an entry in one table of 76, and the flow layer names
// placed things by their index there.
//
// Everything runs on host threads under the instance lock; parameter,
// routing and removal writes also take the edit side of the flow host's own
// writer/reader protocol, reads that need a consistent flow its read side.
#pragma once

#include <cstdint>

#include "engine/catalog/model_catalog.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/dsp/dsp_instance.h"
#include "engine/runtime/dsp/dsp_value.h"
#include "engine/runtime/os/os_cond.h"
#include "engine/runtime/os/os_mutex.h"
#include "engine/runtime/resources/resource_format.h"

enum {
  TORSACORE_FLOW_DSPS = 2,
  TORSACORE_FLOW_TABLE = 76,     // placed-block table entries
  TORSACORE_FLOW_CHAINS = 4,
  TORSACORE_FLOW_SLOTS = 8,      // entries per chain
  TORSACORE_FLOW_ORDINARY = 13,  // ordinary block records per DSP
  TORSACORE_FLOW_SPARES = 3,     // spare block records per DSP
  TORSACORE_FLOW_RECORDS = TORSACORE_FLOW_ORDINARY + TORSACORE_FLOW_SPARES,
  TORSACORE_FLOW_PARAMS = 26,    // value entries per half or fixed thing
  TORSACORE_FLOW_BATCH = 27,     // values one parameter batch may carry
  TORSACORE_FLOW_BASE_COST = 1500,
};

// Placed kinds.
enum {
  TORSACORE_PLACED_BLOCK = 1,
  TORSACORE_PLACED_SPLIT = 2,
  TORSACORE_PLACED_JOIN = 3,
  TORSACORE_PLACED_INPUT = 4,
  TORSACORE_PLACED_OUTPUT = 5,
};

// Fixed node types and parameter ids of the DSP program.
enum {
  TORSACORE_NODE_DSP0 = 870,
  TORSACORE_NODE_BLOCK0 = 735,   // ordinary block records 735..747
  TORSACORE_NODE_SPARE0 = 748,   // spare block records 748..750
  TORSACORE_NODE_HALF = 357,
  TORSACORE_NODE_SPLIT = 674,
  TORSACORE_NODE_JOIN = 655,
  TORSACORE_MODEL_CONTAINER = 506,
  TORSACORE_MODEL_SPECIAL = 356,
  TORSACORE_MODEL_CABINET_CONTAINER = 607,
  TORSACORE_MODEL_INPUT = 610,
  TORSACORE_MODEL_OUTPUT = 660,
  TORSACORE_MODEL_SPLIT_Y = 685,
  TORSACORE_MODEL_JOIN_MIX = 629,
  TORSACORE_PARAM_BYPASS = 360,
  TORSACORE_PARAM_SPLIT_BYPASS = 609,  // also the bypass of kind-17 containers
};

// The DSP node's parameters, in the order their inlet ids are kept.
enum {
  TORSACORE_DSP_MUTE = 0,         // 659
  TORSACORE_DSP_OUTPUT_MUTE,      // 838
  TORSACORE_DSP_833,              // 833, bound; nothing writes it
  TORSACORE_DSP_INPUT_A,          // 829
  TORSACORE_DSP_INPUT_B,          // 830
  TORSACORE_DSP_OUTPUT_A,         // 832
  TORSACORE_DSP_OUTPUT_B,         // 831
  TORSACORE_DSP_SPLIT_ACTIVE,     // 828
  TORSACORE_DSP_JOIN_ACTIVE,      // 840
  TORSACORE_DSP_PARAMS,
};

// Chain entry flags.
enum : uint32_t {
  TORSACORE_ENTRY_TAKEN = 1u << 0,
  TORSACORE_ENTRY_ON = 1u << 1,
  TORSACORE_ENTRY_LINKED = 1u << 2,
};

// Block record flags.
enum : uint32_t {
  TORSACORE_RECORD_IN_USE = 1u << 0,
  TORSACORE_RECORD_LINKED = 1u << 1,
  TORSACORE_RECORD_SPECIAL = 1u << 2,  // the container holds model 356
};

struct TorsaCore_Dsp_Flow;
struct TorsaCore_Flow_Chain;
struct TorsaCore_Block_Record;

// The current value of one parameter of a placed thing, with the model's
// entry for it. Text and array values live in storage.
struct TorsaCore_Flow_Param {
  int32_t id;
  TorsaCore_Value value;
  TorsaCore_Param_Entry entry;  // inlet id, value kind, default
  uint32_t storage;
};

// The common head of every placed thing.
struct TorsaCore_Placed_Block {
  int32_t index;     // in the placed-block table
  int32_t dsp;
  int32_t kind;      // TORSACORE_PLACED_*
  uint32_t enabled;  // bit 0: not bypassed
  TorsaCore_Program_Record* node;
};

// A path input (placed kind 4) or output (5).
struct TorsaCore_Flow_Port {
  TorsaCore_Placed_Block head;
  int32_t path;   // 0 A, 1 B
  int32_t route;  // source 0..16 (inputs) or sink 0..12 (outputs)
  TorsaCore_Model_Info info;
  uint32_t paramCount;
  TorsaCore_Flow_Param params[TORSACORE_FLOW_PARAMS];
};

struct TorsaCore_Flow_Split {
  TorsaCore_Placed_Block head;
  int32_t type;     // 0..3
  int32_t modelId;  // 685, 665, 676 or 695
  int32_t bypassInlet;
  uint8_t hasBypass;
  TorsaCore_Model_Info info;
  uint32_t paramCount;
  TorsaCore_Flow_Param params[TORSACORE_FLOW_PARAMS];
};

struct TorsaCore_Flow_Join {
  TorsaCore_Placed_Block head;
  int32_t type;     // 0
  int32_t modelId;  // 629 or 657
  TorsaCore_Model_Info info;
  uint32_t paramCount;
  TorsaCore_Flow_Param params[TORSACORE_FLOW_PARAMS];
};

// What some block kinds keep beside their parameters, per half.
struct TorsaCore_Block_Settings {
  int32_t key[2];
  TorsaCore_Value values[4];
};

struct TorsaCore_Chain_Entry {
  TorsaCore_Program_Record* slotNode;
  TorsaCore_Block_Record* block;
  TorsaCore_Flow_Chain* chain;
  int32_t inlet;   // the DSP node parameter that switches the slot
  uint32_t flags;  // TORSACORE_ENTRY_*
};

struct TorsaCore_Flow_Chain {
  TorsaCore_Dsp_Flow* dsp;
  TorsaCore_Chain_Entry entries[TORSACORE_FLOW_SLOTS];
};

// A processing block (placed kind 1): a container node (the block node)
// holding the model's program in its half node.
struct TorsaCore_Block_Record {
  TorsaCore_Placed_Block head;  // head.node: the block node
  uint32_t flags;               // TORSACORE_RECORD_*
  int32_t blockKind;
  int32_t container;            // 506, 356, 607, or 361 before the first load
  TorsaCore_Program_Record* half[2];
  int32_t cost;
  int32_t bypassInlet;          // of parameter 360, or 609 for kind 17
  int32_t bypassValue;          // the value last written (0 enabled)
  TorsaCore_Model_Info info[2]; // model id -1 when the half has none; stereo = settings count
  uint32_t paramCount[2];
  TorsaCore_Flow_Param params[2][TORSACORE_FLOW_PARAMS];
  TorsaCore_Block_Settings settings[2];
  int8_t switchFlag[2];
  struct {
    TorsaCore_Value switchValue;
    TorsaCore_Value settingValue;
  } mirrored[2];
  TorsaCore_Chain_Entry* link;
};

struct TorsaCore_Dsp_Flow {
  int32_t dsp;
  uint32_t topology;  // 0 single path .. 4 (see the routing)
  TorsaCore_Flow_Port input[2];
  TorsaCore_Flow_Port output[2];
  TorsaCore_Flow_Split split;
  uint8_t splitActive;
  TorsaCore_Flow_Join join;
  uint8_t joinActive;
  TorsaCore_Flow_Chain chains[TORSACORE_FLOW_CHAINS];
  uint32_t usedCost;
  uint32_t muteCount;
  // 1 while the output mute last written is on; the audio thread reads it
  // (atomically) to fade the instance's output.
  uint8_t outputMuted;
  int32_t count19to21;   // kind 19 counts 1, kinds 20 and 21 count 2
  int32_t count15to18;   // kinds 15 and 18 count 1, kind 16 counts 2
  int32_t count17and18;
  int32_t loopers;
  uint32_t returnBits2to7;
  uint32_t inputBits;    // bit (source - 7) for path inputs on sources 7..12
  uint32_t returnBits9to14;
  int32_t length0;
  int32_t length3;
  int32_t length1;
  uint8_t ordinaryCount;
  TorsaCore_Program_Record* node;
  int32_t inlets[TORSACORE_DSP_PARAMS];
  TorsaCore_Block_Record records[TORSACORE_FLOW_RECORDS];
};

struct TorsaCore_Flow_Data {
  TorsaCore_Dsp_Flow dsps[TORSACORE_FLOW_DSPS];
  uint8_t dspCount;
  uint8_t allBypass;   // bypass changes are stored, not sent
  uint8_t editFlags[TORSACORE_FLOW_DSPS];
  uint8_t limitsOff;
};

struct TorsaCore_Flow_Edit_State {
  TorsaCore_Mutex lock;
  TorsaCore_Cond cond;
  uint8_t busy;
  int32_t readers;
  TorsaCore_Placed_Block* table[TORSACORE_FLOW_TABLE];
  int32_t nextFree;
};

struct TorsaCore_Flow_Batch {
  TorsaCore_Value_Entry sends[TORSACORE_FLOW_BATCH];
  TorsaCore_Flow_Param* entries[TORSACORE_FLOW_BATCH];
};

struct TorsaCore_Flow_Host {
  TorsaCore_Flow_Data* data;
  TorsaCore_Flow_Edit_State* edit;
  TorsaCore_Flow_Batch* batch;
  TorsaCore_Dsp_Instance* dsp;
};

// One value for a parameter batch or a settings write.
struct TorsaCore_Flow_Item {
  int32_t half;
  int32_t index;  // parameter index, or settings record
  TorsaCore_Value value;
};

// Where a placed thing stands: a slot {DSP, chain, entry}, or a DSP's path
// {DSP, path, 0}.
struct TorsaCore_Slot_Location {
  int32_t dsp;
  int32_t chain;
  int32_t entry;
};

// A placed thing's model as the flow layer reads it.
struct TorsaCore_Flow_Model {
  int32_t type;     // split type; 0 for joins, inputs and outputs
  int32_t modelId;
};

// What the flow layer asks the flow host to put somewhere: a block into a
// slot, a model into a DSP's split or join, or a route for a path input or
// output, with the parameter values and settings to give it there.
enum {
  // Both halves' values and a setting per half, with room to spare.
  TORSACORE_PLACEMENT_ENTRIES = 2 * TORSACORE_FLOW_PARAMS + 4,
};

struct TorsaCore_Placement_Entry {
  int32_t half;
  int32_t index;  // parameter index, or settings record
  TorsaCore_Param_Value value;
};

struct TorsaCore_Placement {
  int32_t blockIndex;  // -1 for a new placement; the placed thing's index after it
  int32_t modelClass;  // 1 block, 2 split, 3 join, 4 path input, 5 path output
  int32_t dsp;
  // Class 1: the chain; classes 2 and 3: first byte 1 when the DSP's split
  // (join) is present; classes 4 and 5: the path.
  int32_t segment;
  int32_t offset;      // class 1: the entry within the chain
  int32_t enabled;
  int32_t blockKind;   // class 2: split type; classes 4 and 5: source or sink
  int32_t modelId;
  int32_t secondId;
  int32_t valueCount;    // value entries first,
  int32_t settingCount;  // setting entries after them
  TorsaCore_Placement_Entry entries[TORSACORE_PLACEMENT_ENTRIES];
};

// --- Record areas -----------------------------------------------------------------
// Takes the three areas from the engine pools. -> 0 or -9.
TorsaCore_Result dspflow_createHost(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Instance* dsp);
// Destroys the edit state's lock and condition and gives the areas back.
void dspflow_destroyHost(TorsaCore_Flow_Host* host);

// --- Start-up (flow_host_init.cpp) ------------------------------------------------
TorsaCore_Result dspflow_init(TorsaCore_Flow_Host* host);
TorsaCore_Result dspflow_initDsp(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t dsp,
                                 TorsaCore_Program_Record* dspNode);
TorsaCore_Result dspflow_rebindDsp(TorsaCore_Flow_Host* host, int32_t dsp);
void dspflow_setCurrentHost(TorsaCore_Flow_Host* host);
TorsaCore_Flow_Host* dspflow_getCurrentHost(void);

// --- Placed-block table (flow_table.cpp) -------------------------------------------
TorsaCore_Result dspflow_registerBlock(TorsaCore_Flow_Host* host, TorsaCore_Placed_Block* block);
TorsaCore_Result dspflow_putBlock(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Placed_Block* block);
TorsaCore_Result dspflow_unregisterBlock(TorsaCore_Flow_Host* host, TorsaCore_Placed_Block* block);
TorsaCore_Result dspflow_getPlacedBlock(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Placed_Block** out);
TorsaCore_Result dspflow_getBlock(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Block_Record** out);
TorsaCore_Result dspflow_getSplit(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Split** out);
TorsaCore_Result dspflow_getJoin(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Join** out);
TorsaCore_Result dspflow_getInput(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Port** out);
TorsaCore_Result dspflow_getOutput(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Port** out);
TorsaCore_Result dspflow_getDsp(TorsaCore_Flow_Host* host, int32_t dsp, TorsaCore_Dsp_Flow** out);
TorsaCore_Result dspflow_dspIndexOf(TorsaCore_Flow_Host* host, const TorsaCore_Dsp_Flow* flow, int32_t* out);
// -> the used cost, or -3.
int64_t dspflow_getUsedCost(TorsaCore_Flow_Host* host, int32_t dsp);
// -> the path's input source or output sink; -3 for a path other than 0, 1.
TorsaCore_Result dspflow_getInputSource(const TorsaCore_Dsp_Flow* flow, int32_t path);
TorsaCore_Result dspflow_getOutputSink(const TorsaCore_Dsp_Flow* flow, int32_t path);

// --- Records and counts (flow_records.cpp) ----------------------------------------
TorsaCore_Result dspflow_recountDsp(TorsaCore_Dsp_Flow* flow);
TorsaCore_Block_Record* dspflow_allocBlockRecord(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                                 int32_t blockKind);
// pool 1: the ordinary records; any other value: the spares.
TorsaCore_Block_Record* dspflow_allocFromPool(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t pool);
bool dspflow_migrateSpare(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow);
// The DSP of the chain that holds the block, or of its DSP index when unlinked.
TorsaCore_Dsp_Flow* dspflow_blockDsp(TorsaCore_Flow_Host* host, const TorsaCore_Block_Record* block);

// --- Edit protocol and muting (flow_edit.cpp) --------------------------------------
TorsaCore_Result dspflow_beginEdit(TorsaCore_Flow_Host* host);
void dspflow_endEdit(TorsaCore_Flow_Host* host);
TorsaCore_Result dspflow_beginRead(TorsaCore_Flow_Host* host);
void dspflow_endRead(TorsaCore_Flow_Host* host);
TorsaCore_Result dspflow_setDspMuted(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, bool mute);
// As dspflow_setDspMuted, then 11 ms of settling after a first mute.
TorsaCore_Result dspflow_muteDsp(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, bool mute);
// The engine's immediate-parameter flag (engine value 15), counted per DSP.
TorsaCore_Result dspflow_setEditFlag(TorsaCore_Flow_Host* host, int32_t dsp, bool raise);

// --- Slots and routing (flow_slots.cpp) --------------------------------------------
TorsaCore_Result dspflow_switchSlot(TorsaCore_Flow_Host* host, TorsaCore_Chain_Entry* entry, bool on);
TorsaCore_Result dspflow_linkBlock(TorsaCore_Flow_Host* host, TorsaCore_Chain_Entry* entry,
                                   TorsaCore_Block_Record* block);
void dspflow_unlinkEntry(TorsaCore_Chain_Entry* entry);
TorsaCore_Result dspflow_setInputSource(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t path,
                                        int32_t source);
TorsaCore_Result dspflow_setOutputSink(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t path,
                                       int32_t sink);
// Places a new block of the model into an empty entry. -> 0 with the block's
// table index, or negative (the record is released again).
TorsaCore_Result dspflow_linkNewBlock(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t chain,
                                      int32_t entry, const TorsaCore_Model_Key* model, TorsaCore_Block_Record** out);
// Switches the slot off, unlinks the block, resets it and frees the record.
TorsaCore_Result dspflow_releaseBlock(TorsaCore_Flow_Host* host, TorsaCore_Block_Record* block);
// A new model for a placed block, between a mute and an unmute.
TorsaCore_Result dspflow_changeBlockModel(TorsaCore_Flow_Host* host, int32_t index, const TorsaCore_Model_Key* model,
                                          bool load);

// --- Models (flow_models.cpp) ------------------------------------------------------
TorsaCore_Result dspflow_loadBlockModel(TorsaCore_Flow_Host* host, TorsaCore_Block_Record* block,
                                        const TorsaCore_Model_Key* model);
TorsaCore_Result dspflow_loadHalf(TorsaCore_Flow_Host* host, TorsaCore_Block_Record* block, int32_t half,
                                  int32_t halfType, int32_t modelId, bool findNode);
TorsaCore_Result dspflow_loadInputModel(TorsaCore_Flow_Host* host, TorsaCore_Flow_Port* input, bool send);
TorsaCore_Result dspflow_loadOutputModel(TorsaCore_Flow_Host* host, TorsaCore_Flow_Port* output, bool send);
TorsaCore_Result dspflow_loadSplitModel(TorsaCore_Flow_Host* host, TorsaCore_Flow_Split* split, int32_t modelId,
                                        bool send);
TorsaCore_Result dspflow_loadJoinModel(TorsaCore_Flow_Host* host, TorsaCore_Flow_Join* join, int32_t modelId,
                                       bool send);
TorsaCore_Result dspflow_setSplitModel(TorsaCore_Flow_Host* host, int32_t index, const TorsaCore_Flow_Model* model);
TorsaCore_Result dspflow_setJoinModel(TorsaCore_Flow_Host* host, int32_t index, const TorsaCore_Flow_Model* model);
// model: {block kind (or split type), id, second id}.
TorsaCore_Result dspflow_setBlockModel(TorsaCore_Flow_Host* host, int32_t index, const TorsaCore_Model_Key* model,
                                       bool load);
TorsaCore_Result dspflow_resetPlacedDefaults(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow);
TorsaCore_Result dspflow_resendBlockParams(TorsaCore_Flow_Host* host, TorsaCore_Block_Record* block);

// --- Parameters and settings (flow_params.cpp) -------------------------------------
TorsaCore_Result dspflow_setBlockParams(TorsaCore_Flow_Host* host, int32_t index, const TorsaCore_Flow_Item* items,
                                        int32_t count);
TorsaCore_Result dspflow_setBlockSettings(TorsaCore_Flow_Host* host, int32_t index, const TorsaCore_Flow_Item* items,
                                          int32_t count);
TorsaCore_Result dspflow_writeOneParam(TorsaCore_Flow_Host* host, int32_t index, int32_t half, int32_t param,
                                       bool isParam, const TorsaCore_Value* value);
TorsaCore_Result dspflow_writeOneParamLocked(TorsaCore_Flow_Host* host, int32_t index, int32_t half, int32_t param,
                                             bool isParam, const TorsaCore_Value* value);
TorsaCore_Result dspflow_storeSwitch(TorsaCore_Flow_Host* host, int32_t index, int32_t c, const TorsaCore_Value* value);
TorsaCore_Result dspflow_storeSetting(TorsaCore_Flow_Host* host, int32_t index, int32_t c,
                                      const TorsaCore_Value* value);
TorsaCore_Result dspflow_storeStereoSetting(TorsaCore_Flow_Host* host, TorsaCore_Block_Record* block, int32_t half,
                                            bool unchanged, const TorsaCore_Value* value);
TorsaCore_Result dspflow_sendStereoMode(TorsaCore_Flow_Host* host, TorsaCore_Block_Record* block, bool flag);
void dspflow_resetSwitchRecords(TorsaCore_Block_Record* block);
void dspflow_makeIntValue(TorsaCore_Value* out, int32_t v);
void dspflow_makeBoolValue(TorsaCore_Value* out, bool b);
// Copies source into a value record by the record's own kind.
void dspflow_storeValue(TorsaCore_Value* record, const TorsaCore_Value* source);
// Copies value entries, keeping each copy's text or array in its own storage.
void dspflow_copyParams(TorsaCore_Flow_Param* to, const TorsaCore_Flow_Param* from, uint32_t count);

// --- Bypass (flow_bypass.cpp) --------------------------------------------------------
TorsaCore_Result dspflow_setBlockBypass(TorsaCore_Flow_Host* host, int32_t index, bool enabled);
TorsaCore_Result dspflow_sendBlockBypass(TorsaCore_Flow_Host* host, int32_t index, bool enabled);
TorsaCore_Result dspflow_setSubBypass(TorsaCore_Flow_Host* host, TorsaCore_Program_Record* halfNode, bool enabled);

// --- Reads (flow_reads.cpp) ----------------------------------------------------------
TorsaCore_Result dspflow_getBlockParam(TorsaCore_Flow_Host* host, int32_t index, int32_t half, int32_t param,
                                       bool live, TorsaCore_Value* out);
TorsaCore_Result dspflow_findHalfParamIndex(TorsaCore_Flow_Host* host, int32_t index, int32_t half,
                                            int32_t parameterId, int32_t* out);
TorsaCore_Result dspflow_findHalfParamIndexNoLock(TorsaCore_Flow_Host* host, int32_t index, int32_t half,
                                                  int32_t parameterId, int32_t* out);
TorsaCore_Result dspflow_getBlockModel(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Model_Class* out);
TorsaCore_Result dspflow_getBlockModelRecord(const TorsaCore_Block_Record* block, TorsaCore_Model_Key* out);
TorsaCore_Result dspflow_getSplitModel(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Model* out);
TorsaCore_Result dspflow_getJoinModel(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Model* out);
TorsaCore_Result dspflow_getInputModel(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Model* out);
TorsaCore_Result dspflow_getOutputModel(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Flow_Model* out);
TorsaCore_Result dspflow_getBlockInfo(TorsaCore_Flow_Host* host, int32_t index, int32_t half,
                                      TorsaCore_Model_Info* out);
TorsaCore_Result dspflow_getBlockEnabled(TorsaCore_Flow_Host* host, int32_t index, bool* out);
void dspflow_getFirstSetting(const TorsaCore_Block_Record* block, TorsaCore_Value* out);
// -> 1 with the block's table index when the entry holds a block, else 0
// and -1 (also for a chain or entry out of range); -3 for a DSP out of range.
TorsaCore_Result dspflow_blockAtSlot(TorsaCore_Flow_Host* host, const TorsaCore_Slot_Location* at, int32_t* out);
// The table index of the placed thing of that kind at the location: a
// block's slot, or the DSP's split, join, or path input or output.
TorsaCore_Result dspflow_blockIndexAt(TorsaCore_Flow_Host* host, int32_t placedKind, const TorsaCore_Slot_Location* at,
                                      int32_t* out);

// --- Placement (flow_apply_placement.cpp) ------------------------------------------
// Puts the placement's model where it names, by its class (0: nothing),
// and with sendParams gives it the placement's values and settings.
// Writes the placed thing's table index into the placement. -> 0 or
// negative; -47 for a class above 5.
TorsaCore_Result dspflow_applyPlacement(TorsaCore_Flow_Host* host, TorsaCore_Placement* placement, bool sendParams);
TorsaCore_Result dspflow_applyBlockPlacement(TorsaCore_Flow_Host* host, TorsaCore_Placement* placement,
                                             bool sendParams);

// The model record of a placed block (index -1: the empty record).
TorsaCore_Result model_recordOfBlock(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Model_Record* out);
