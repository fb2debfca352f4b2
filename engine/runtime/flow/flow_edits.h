// Editing a running signal flow: slot addressing, moving blocks between the
// chain entries, the four chain operations that move a block one step, the
// split and join moves, the topologies, routing with checks, the mute of
// whole flows, the count limits and the cost budget, and the placement and
// removal of blocks.
//
// Chains of a DSP: 0 path A before the split, 1 path A between split and
// join (all of path A while there is no split), 2 path B, 3 path A after
// the join. Lengths of chains 0, 1 and 3 always add up to 8; chain 2 is 8
// long. Every operation that re-wires slots runs between a mute and an
// unmute of its DSP; one that fails part-way keeps the steps it made and
// still unmutes.
#pragma once

#include <cstdint>

#include "engine/catalog/model_catalog.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/flow/flow_host.h"

enum {
  TORSACORE_FLOW_COST_BUDGET = 9000,
  TORSACORE_FLOW_SOURCES = 17,  // input sources 0..16
  TORSACORE_FLOW_SINKS = 13,    // output sinks 0..12
  TORSACORE_KIND_LOOPER = 22,
};

// Chain operations.
enum {
  TORSACORE_CHAIN_OP_LEFT = 0,    // one slot toward the input
  TORSACORE_CHAIN_OP_RIGHT = 1,   // one slot toward the output
  TORSACORE_CHAIN_OP_TO_A = 2,    // path B to path A at the same slot
  TORSACORE_CHAIN_OP_SPLIT = 3,   // path A to path B at the same slot
};

// Split and join moves.
enum {
  TORSACORE_BRANCH_TOWARD_INPUT = 0,
  TORSACORE_BRANCH_TOWARD_OUTPUT = 1,
  TORSACORE_BRANCH_ACTIVATE = 2,
  TORSACORE_BRANCH_DEACTIVATE = 3,
};

// --- Slot addressing and entry queries (flow_chain_entries.cpp) ------------------
// A location's path A slot number (chain 2: the entry).
int32_t dspflow_chainToSlot(const TorsaCore_Dsp_Flow* flow, const TorsaCore_Slot_Location* location);
// The chain and entry of a path A slot; at or beyond 8 only the DSP and
// chain 1 are written.
void dspflow_slotToChain(const TorsaCore_Dsp_Flow* flow, int32_t slot, TorsaCore_Slot_Location* out);
TorsaCore_Block_Record* dspflow_entryBlock(TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t entry);
bool dspflow_slotLinked(TorsaCore_Flow_Host* host, const TorsaCore_Slot_Location* location);
TorsaCore_Flow_Chain* dspflow_chainOf(TorsaCore_Dsp_Flow* flow, int32_t chain);
TorsaCore_Result dspflow_chainLength(const TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t* out);
TorsaCore_Result dspflow_setChainLength(TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t value);
int32_t dspflow_chainBlockCount(const TorsaCore_Flow_Chain* chain);
TorsaCore_Result dspflow_blockPosition(const TorsaCore_Dsp_Flow* flow, const TorsaCore_Block_Record* block,
                                       int32_t* outChain, int32_t* outEntry);
int32_t dspflow_firstFreeFrom(const TorsaCore_Flow_Chain* chain, int32_t start, int32_t end);
int32_t dspflow_lastFreeUpTo(const TorsaCore_Flow_Chain* chain, int32_t last);
// The free entry nearest a: after it first (within length), then before it.
int32_t dspflow_nearestFree(const TorsaCore_Flow_Chain* chain, int32_t a, int32_t length);

// --- Moves (flow_chain_entries.cpp) ----------------------------------------------
TorsaCore_Result dspflow_moveBlockToEntry(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                          TorsaCore_Block_Record* block, int32_t chain, int32_t entry);
TorsaCore_Result dspflow_swapBlocks(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, TorsaCore_Block_Record* a,
                                    TorsaCore_Block_Record* b);
TorsaCore_Result dspflow_moveRunAscending(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t sourceChain,
                                          int32_t targetChain, int32_t firstSource, int32_t firstTarget, int32_t n);
TorsaCore_Result dspflow_moveRunDescending(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t sourceChain,
                                           int32_t targetChain, int32_t lastSource, int32_t lastTarget, int32_t n);
TorsaCore_Result dspflow_shiftLeft(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t at,
                                   int32_t n);
TorsaCore_Result dspflow_shiftRight(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t chain, int32_t at,
                                    int32_t n);

// --- Chain operations (flow_chain_ops.cpp) ---------------------------------------
TorsaCore_Result dspflow_chainOpLeft(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                     TorsaCore_Block_Record* block);
TorsaCore_Result dspflow_chainOpRight(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                      TorsaCore_Block_Record* block);
TorsaCore_Result dspflow_chainOpToPathA(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                        TorsaCore_Block_Record* block);
TorsaCore_Result dspflow_chainOpSplit(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                      TorsaCore_Block_Record* block);
// One of the four operations between a mute and an unmute of the DSP.
TorsaCore_Result dspflow_applyChainOp(TorsaCore_Flow_Host* host, const TorsaCore_Slot_Location* location,
                                      TorsaCore_Dsp_Flow* flow, TorsaCore_Block_Record* block, int32_t op);

// --- Split, join and topology (flow_topology.cpp) --------------------------------
TorsaCore_Result dspflow_setSplitActive(TorsaCore_Dsp_Flow* flow, bool active);
TorsaCore_Result dspflow_setJoinActive(TorsaCore_Dsp_Flow* flow, bool active);
TorsaCore_Result dspflow_moveSplit(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t op);
TorsaCore_Result dspflow_moveJoin(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, int32_t op);
TorsaCore_Result dspflow_collapseToSinglePath(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow);
TorsaCore_Result dspflow_resetDsp0Outputs(TorsaCore_Flow_Host* host);

// --- Routing (flow_routing.cpp) --------------------------------------------------
TorsaCore_Result dspflow_setInputSourceChecked(TorsaCore_Flow_Host* host, int32_t path, int32_t dsp, int32_t source);
TorsaCore_Result dspflow_setOutputSinkChecked(TorsaCore_Flow_Host* host, int32_t path, int32_t dsp, int32_t sink);
TorsaCore_Result dspflow_setInputSourceLocked(TorsaCore_Flow_Host* host, int32_t path, int32_t dsp, int32_t source);
TorsaCore_Result dspflow_setOutputSinkLocked(TorsaCore_Flow_Host* host, int32_t path, int32_t dsp, int32_t sink);

// --- Muting (flow_mute.cpp) --------------------------------------------------------
// Mutes (or unmutes) both DSPs, with one settling wait after both.
TorsaCore_Result dspflow_muteAll(TorsaCore_Flow_Host* host, bool mute);
// Whether the looper is the last block of the DSP's signal path.
TorsaCore_Result dspflow_looperEndsPath(const TorsaCore_Dsp_Flow* flow, bool* out);
// Audio thread, no lock: whether every DSP has its output muted, so the
// instance's output is to be silent.
bool dspflow_outputMuted(const TorsaCore_Flow_Host* host);

// --- Limits (flow_limits.cpp) ----------------------------------------------------
int32_t dspflow_kindWeight15(int32_t kind);
bool dspflow_isKind17or18(int32_t kind);
int32_t dspflow_kindWeight19(int32_t kind);
bool dspflow_isLooperKind(int32_t kind);
bool dspflow_isReturnKind(int32_t kind);
bool dspflow_isIoKind(int32_t kind);
// -> 1 when the kind's return is free of the claimed bits, 0 when it
// conflicts; kinds that claim no return are always free.
int32_t dspflow_ioConflictFree(int32_t kind, uint32_t claimed, uint32_t claimed9to14);
void dspflow_clearReturnBit(uint32_t* bits2to7, uint32_t* inputBits, uint32_t* bits9to14, int32_t k);
bool dspflow_sameRecordClass(int32_t oldKind, int32_t newKind);
TorsaCore_Result dspflow_checkModelLimits(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                          const TorsaCore_Block_Record* old, const TorsaCore_Model_Key* model,
                                          bool* ok);
TorsaCore_Result dspflow_checkDspBudget(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                        const TorsaCore_Block_Record* old, const TorsaCore_Model_Key* model,
                                        bool* ok);
TorsaCore_Result dspflow_canPlace(TorsaCore_Flow_Host* host, int32_t dsp, int32_t oldIndex,
                                  const TorsaCore_Model_Key* model, bool* ok);

// --- Placement and removal (flow_place.cpp) ---------------------------------------
TorsaCore_Result dspflow_placeBlock(TorsaCore_Flow_Host* host, const TorsaCore_Slot_Location* location,
                                    const TorsaCore_Model_Key* model, int32_t* outIndex);
TorsaCore_Result dspflow_reallocRecord(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow,
                                       TorsaCore_Block_Record* block, int32_t kind);
TorsaCore_Result dspflow_removeBlock(TorsaCore_Flow_Host* host, int32_t index, bool keepLooper);
TorsaCore_Result dspflow_unplaceBlock(TorsaCore_Flow_Host* host, int32_t index, bool keepLooper,
                                      TorsaCore_Slot_Location* outLocation, bool* outCollapsed);
TorsaCore_Result dspflow_detachBlock(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, bool keepLooper,
                                     TorsaCore_Block_Record* block, bool* outCollapsed);
TorsaCore_Result dspflow_clearDsp(TorsaCore_Flow_Host* host, TorsaCore_Dsp_Flow* flow, bool keepLooper);
TorsaCore_Result dspflow_removeKindFromDsp(TorsaCore_Flow_Host* host, int32_t dsp, int32_t kind);

// --- Looper and path B queries (flow_place.cpp) -----------------------------------
bool dspflow_findLooper(TorsaCore_Dsp_Flow* flow, TorsaCore_Block_Record** out);
TorsaCore_Result dspflow_findLooperAnywhere(TorsaCore_Flow_Host* host, int32_t* outIndex, TorsaCore_Dsp_Flow** outDsp);
TorsaCore_Result dspflow_moveLooperTo(TorsaCore_Flow_Host* host, const TorsaCore_Slot_Location* location,
                                      int32_t* outIndex);
TorsaCore_Result dspflow_countPathBBlocks(TorsaCore_Flow_Host* host, int32_t dsp);
TorsaCore_Result dspflow_blockLocation(TorsaCore_Flow_Host* host, int32_t index, TorsaCore_Slot_Location* out);
