// The flow layer's operations under the yq_ entries: model records by
// place, routing, enabled flags, parameters of blocks, splits, joins and
// branch sides, and the placement of a DSP's split and join. Every one runs
// with the instance lock held by its caller.
#pragma once

#include <cstdint>

#include "engine/interface/flow/flow_position.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"

enum {
  TORSACORE_BLOCK_LAST = 75,          // the highest placed-block table index
  TORSACORE_ROUTE_SOURCE_LAST = 16,
  TORSACORE_ROUTE_SINK_LAST = 12,
  TORSACORE_ENGINE_VALUE_IR_LOAD = 240,
  TORSACORE_ENGINE_VALUE_IR_UNLOAD = 241,
  TORSACORE_CATALOG_GROUP_CABINETS = 15,
  TORSACORE_CATALOG_GROUP_IRS = 16,
};

// --- Records and positions ---------------------------------------------------------
// Clears out first. -> 0, -47 (kind above 8) or the record lookup's code.
TorsaCore_Result flow_readModelRecord(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                      TorsaCore_Model_Record* out);
int32_t flow_positionDsp(int32_t position);
// The position record of a placed block: its index and its model record
// (block -1: the empty record). -> 0, -47 or a catalog code.
TorsaCore_Result model_readFromBlock(TorsaCore_Instance* instance, int32_t block, TorsaCore_Position_Record* out);
// -> 0, -1 without a record, -47 for a kind above 8.
TorsaCore_Result flow_readCatalogIndex(TorsaCore_Instance* instance, const TorsaCore_Location* location, bool primary,
                                       int32_t* out);
int32_t flow_splitPosition(const TorsaCore_Instance* instance, int32_t dsp);
int32_t flow_joinPosition(const TorsaCore_Instance* instance, int32_t dsp);
int32_t flow_dspTopology(TorsaCore_Instance* instance, int32_t dsp);

// --- Routing -------------------------------------------------------------------------
TorsaCore_Result flow_readInputSource(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t* out);
TorsaCore_Result flow_readOutputSink(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t* out);
// Setting a path B source (sink) may take the DSP's split (join) away first.
TorsaCore_Result flow_setInputSource(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t source);
TorsaCore_Result flow_setOutputSink(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t sink);

// --- Enabled flags -------------------------------------------------------------------
// -> 1 when the block's state changed, 0 when it already was so or nothing
// stands there, -3 above block 75, -21 without record, or the host's code.
TorsaCore_Result flow_setEnabledAt(TorsaCore_Instance* instance, const TorsaCore_Location* location, bool bypass);
TorsaCore_Result flow_setSplitBypass(TorsaCore_Instance* instance, int32_t dsp, bool bypass);
TorsaCore_Result flow_setJoinBypass(TorsaCore_Instance* instance, int32_t dsp, bool bypass);
// out = not enabled. No block (-1): 0 and out untouched.
TorsaCore_Result flow_blockBypassed(TorsaCore_Instance* instance, uint8_t* out, int32_t block);
TorsaCore_Result flow_setAllBypass(TorsaCore_Instance* instance, bool on);

// --- Parameters ----------------------------------------------------------------------
bool flow_paramValuesEqual(const TorsaCore_Param_Value* a, const TorsaCore_Param_Value* b);
// The parameter of a placed block by table index and half.
TorsaCore_Result flow_readBlockParam(TorsaCore_Instance* instance, int32_t block, int32_t half,
                                     const TorsaCore_Param_Id* id, TorsaCore_Param_Value* out);
TorsaCore_Result flow_writeBlockParam(TorsaCore_Instance* instance, int32_t block, int32_t half,
                                      const TorsaCore_Param_Id* id, const TorsaCore_Param_Value* value);
TorsaCore_Result flow_readParameter(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                    const TorsaCore_Param_Id* id, TorsaCore_Param_Value* out);
TorsaCore_Result flow_writeParameter(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                     const TorsaCore_Param_Id* id, const TorsaCore_Param_Value* value);
TorsaCore_Result flow_readSplitParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                     TorsaCore_Param_Value* out);
TorsaCore_Result flow_readJoinParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                    TorsaCore_Param_Value* out);
TorsaCore_Result flow_writeSplitParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                      const TorsaCore_Param_Value* value);
TorsaCore_Result flow_writeJoinParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                     const TorsaCore_Param_Value* value);
// Reads on a DSP's path B input side (output side): the selector picks the
// split (join) or the path's own block; -302 when it names neither.
TorsaCore_Result flow_readBranchInputParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                           TorsaCore_Param_Value* out);
TorsaCore_Result flow_readBranchOutputParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                            TorsaCore_Param_Value* out);

// --- Impulse responses ---------------------------------------------------------------
// kind 19, 20, 21: load samples into IR slot n; kind 0: unload it.
TorsaCore_Result flow_loadIR(TorsaCore_Instance* instance, int32_t slot, int32_t kind, const float* samples);
void ir_mapInit(TorsaCore_Instance* instance);
int32_t ir_mapGet(const TorsaCore_Instance* instance, int32_t n);
int32_t ir_mapFind(const TorsaCore_Instance* instance, int32_t n);

// --- Placement checks, split and join -------------------------------------------------
bool flow_checkLoadable(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                        const TorsaCore_Model_Record* model, int32_t* code);
bool flow_checkCompatible(const TorsaCore_Location* location, const TorsaCore_Model_Record* model, int32_t* code);
TorsaCore_Result flow_placeSplit(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Location* place,
                                 const TorsaCore_Model_Record* model);
TorsaCore_Result flow_placeJoin(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Location* place,
                                const TorsaCore_Model_Record* model);
TorsaCore_Result flow_setSplitModel(TorsaCore_Instance* instance, int32_t dsp, int32_t catalogIndex);
TorsaCore_Result flow_setJoinModel(TorsaCore_Instance* instance, int32_t dsp, int32_t catalogIndex);

// --- Small accessors -------------------------------------------------------------------
// -> -301 above 39, -3 for a null output, else the decoded place and model.
TorsaCore_Result flow_decodeModelRef(int32_t position, const TorsaCore_Model_Ref* ref, TorsaCore_Location* outLocation,
                                     TorsaCore_Model_Record* outModel);
void flow_modelRefFromRecord(const TorsaCore_Model_Record* model, TorsaCore_Model_Ref* out);
// -> 1 with {7, looper slot}; 0 with the kind 8 and the index untouched.
int32_t flow_looperLocation(const TorsaCore_Instance* instance, TorsaCore_Location* out);
TorsaCore_Result flow_readLooper(TorsaCore_Instance* instance, TorsaCore_Location* outLocation,
                                 TorsaCore_Model_Record* outModel);
TorsaCore_Result flow_readSplit(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Location* outLocation,
                                TorsaCore_Model_Record* outModel);
TorsaCore_Result flow_readJoin(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Location* outLocation,
                               TorsaCore_Model_Record* outModel);
TorsaCore_Result flow_branchInputModels(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Model_Record* split,
                                        TorsaCore_Model_Record* input);
TorsaCore_Result flow_branchOutputModels(TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Model_Record* join,
                                         TorsaCore_Model_Record* output);
TorsaCore_Result flow_joinCatalogIndex(const TorsaCore_Instance* instance, int32_t dsp, int32_t* out);
TorsaCore_Result flow_joinBypassed(TorsaCore_Instance* instance, int32_t dsp, uint8_t* out);
TorsaCore_Result flow_copyGlobalTempo(TorsaCore_Instance* instance);
const TorsaCore_Param_Value* flow_activeTempo(const TorsaCore_Instance* instance);
const TorsaCore_Param_Value* flow_presetTempo(const TorsaCore_Instance* instance);
// Audio thread, no lock.
TorsaCore_Result flow_render(TorsaCore_Instance* instance, const float* const* inputs, float* const* outputs,
                             int32_t frames, uint8_t runControl);
TorsaCore_Result flow_muteAll(TorsaCore_Instance* instance, bool mute);
// Audio thread, no lock: fades the rendered output towards silence while
// the flow's output is muted, and back up once it is not, over 10 ms.
void flow_fadeMutedOutput(TorsaCore_Instance* instance, float* const* outputs, int32_t frames);
TorsaCore_Result flow_engineBlockLength(TorsaCore_Instance* instance, int32_t* out);
// -> the DSP's used cost with out 0; for a DSP beyond the count or a
// negative cost, 0 with out -3 or that value.
int32_t flow_dspCost(TorsaCore_Instance* instance, int32_t dsp, int32_t* out);
bool inst_isBusy(int32_t index);
bool inst_isCreated(int32_t index);

// --- Placement records ------------------------------------------------------------------
// A placement for the model at the location, from the model's class record.
// -> 0, or -301 for a block model off the block slots (or a split, join or
// path model at a location that names no DSP).
TorsaCore_Result flow_buildPlacement(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                     const TorsaCore_Model_Record* model, TorsaCore_Placement* out);
// Where: index -1, class, DSP, segment and offset (and empty parameter lists).
TorsaCore_Result flow_placementTarget(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                      const TorsaCore_Model_Record* model, TorsaCore_Placement* out);
// What: enabled, block kind and model ids.
void flow_placementModel(const TorsaCore_Model_Record* model, TorsaCore_Placement* out);
// Applies the placement through the flow host and keeps the location's
// position record (block index and model) and the looper slot in step.
// -> 0, the flow host's error, or -47 for a location kind above 8.
TorsaCore_Result flow_placeAt(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                              const TorsaCore_Model_Record* model, TorsaCore_Placement* placement, bool withParams);

// --- Parameters of placed blocks as placement lists -------------------------------------
// Where a placed thing's parameters are: its record, its model, its number
// of halves (0 for block kind 0, 2 for kinds 16 and 18, else 1) and per half
// the value table and its length.
struct TorsaCore_Block_Param_Info {
  TorsaCore_Placed_Block* block;
  TorsaCore_Model_Class model;
  int32_t halfCount;
  const TorsaCore_Flow_Param* params[2];
  int32_t paramCount[2];
};

// -> 0, -3 (index above 75), -21 (empty), -45 (a placed kind with no parameters).
TorsaCore_Result flow_readBlockParamInfo(TorsaCore_Instance* instance, int32_t block, TorsaCore_Block_Param_Info* out);
// Appends the half's live values to the placement's value list; a half the
// block does not have appends nothing. -> 0, -19 when the list is full, or
// the read's code.
TorsaCore_Result flow_collectLiveParams(TorsaCore_Instance* instance, TorsaCore_Placed_Block* block, int32_t half,
                                        TorsaCore_Placement* placement);
// Appends the half's stored settings (processing blocks only).
TorsaCore_Result flow_appendHalfSettings(TorsaCore_Instance* instance, TorsaCore_Placed_Block* block, int32_t half,
                                         TorsaCore_Placement* placement);
// Both of the above for the block at the location. -> 0, -3 (block index
// above 75), -21 (no block, or not a processing block) or a read's code.
TorsaCore_Result flow_collectHalfParams(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t half,
                                        TorsaCore_Placement* placement);
// Which half of a dual block a new dual model takes over from the placed
// one: 2 half 0 (same primary model), 1 half 1 (same secondary model), 0 none.
int32_t flow_dualCarryOver(const TorsaCore_Model_Class* placed, const TorsaCore_Model_Record* model);
// While set, parameter writes leave cabinet responses alone.
void flow_suppressCabRefresh(TorsaCore_Instance* instance, bool on);

// --- Edit primitives -------------------------------------------------------------------
TorsaCore_Result flow_modelOfLocation(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                      TorsaCore_Model_Class* out);
TorsaCore_Result flow_readLocation(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                   TorsaCore_Model_Record* outModel, int32_t* outBlock);
// Places a block model at a block slot, or gives the slot's block the new
// model. A dual block replaced by one that shares a model keeps that half's
// values. -> 0, 1 (half 1 kept) or 2 (half 0 kept, with the block's
// bypass); -303 for a model that is not a block; -301 off the slots.
TorsaCore_Result flow_setModelAt(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                 const TorsaCore_Model_Record* model, bool allowReload);
TorsaCore_Result flow_setModelAtReload(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                       const TorsaCore_Model_Record* model);
TorsaCore_Result flow_removeAt(TorsaCore_Instance* instance, const TorsaCore_Location* location);
TorsaCore_Result flow_bypassOf(TorsaCore_Instance* instance, const TorsaCore_Location* location, uint8_t* out);
int32_t flow_blockCatalogKind(TorsaCore_Instance* instance, int32_t block);
TorsaCore_Result flow_joinParam(TorsaCore_Instance* instance, int32_t dsp, const TorsaCore_Param_Id* id,
                                TorsaCore_Param_Value* out);
void flow_setFavourite(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t value);
TorsaCore_Result flow_setLimitsDisabled(TorsaCore_Instance* instance, bool off);
TorsaCore_Result flow_muteDsp(TorsaCore_Instance* instance, bool mute, TorsaCore_Dsp_Flow* flow);
// side 2: path B input, 3: path B output.
TorsaCore_Result flow_branchParamLocation(TorsaCore_Instance* instance, int32_t side, int32_t dsp, int32_t selector,
                                          TorsaCore_Location* out);
int32_t flow_pathBOccupied(const TorsaCore_Instance* instance, int32_t dsp);
TorsaCore_Result flow_restartLooper(TorsaCore_Instance* instance);
TorsaCore_Result inst_findFree(int32_t* outIndex);
int32_t inst_state(int32_t index);
int32_t model_halfCount(int32_t blockKind);
// Steps a block to another slot of its DSP, across paths when needed, and
// moves its position record along. -> 0 or a negative code.
TorsaCore_Result flow_moveWithinDsp(TorsaCore_Instance* instance, const TorsaCore_Location* from,
                                    const TorsaCore_Location* to);
// Only a plain block is removed; the slot's record becomes empty.
TorsaCore_Result flow_clearSlot(TorsaCore_Instance* instance, const TorsaCore_Location* location);
bool flow_checkMove(TorsaCore_Instance* instance, const TorsaCore_Location* from, const TorsaCore_Location* to,
                    int32_t* code);

// --- The looper from images --------------------------------------------------------------
struct TorsaCore_Image_Record;
// Places (or, for a record without a looper model, removes) the looper that
// row `row` of a DSP's 20 image records names, at the DSP's position of that
// row. -> flow_placeLooper's result; -3 for a DSP, row or records out of range.
TorsaCore_Result flow_placeLooperFromImage(TorsaCore_Instance* instance, int32_t dsp,
                                           const TorsaCore_Image_Record* records, int32_t row);
// Takes the looper out through flow_placeLooper with an empty model.
TorsaCore_Result flow_clearLooperByPlace(TorsaCore_Instance* instance);
// Whether image record `index` names the model of the placed looper (false
// with no looper or an index outside 0..19).
bool flow_looperRowMatches(const TorsaCore_Instance* instance, const TorsaCore_Image_Record* records, int32_t index);

// --- Flow host block records ---------------------------------------------------------------
// The DSP whose chain holds the block; null while it is unlinked.
TorsaCore_Dsp_Flow* block_dspRecord(const TorsaCore_Block_Record* block);
int32_t block_kind(const TorsaCore_Block_Record* block);

// --- Moves and the looper ----------------------------------------------------------------
// One step between two slots of a path. -> 0, or -35 when nothing moved to
// the target (the split or join may have moved past the block instead).
TorsaCore_Result flow_moveStep(TorsaCore_Instance* instance, const TorsaCore_Location* from,
                               const TorsaCore_Location* to);
// A block to any other slot: rebuilt there with its model, parameters and
// enabled state (a model at the target is replaced), or stepped along a path
// B it holds alone. -> 0, -35 or a code.
TorsaCore_Result flow_moveAcross(TorsaCore_Instance* instance, const TorsaCore_Location* from,
                                 const TorsaCore_Location* to);
// The block at a slot to the same slot of the DSP's other path; the DSP's
// slot records follow where the flow host put every block, and map[j] names
// the position that now holds what stood at position j. -> 0, -35 or a code.
TorsaCore_Result flow_movePaths(TorsaCore_Instance* instance, const TorsaCore_Location* from,
                                const TorsaCore_Location* to, int32_t map[TORSACORE_FLOW_POSITIONS]);
TorsaCore_Result flow_setModel(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                               const TorsaCore_Model_Record* model);
TorsaCore_Result flow_placeLooper(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                  const TorsaCore_Model_Record* model);
TorsaCore_Result flow_removeLooper(TorsaCore_Instance* instance);
// Every IR record follows its block through a map of moved positions.
void ir_followMap(TorsaCore_Instance* instance, const int32_t map[TORSACORE_FLOW_POSITIONS]);
