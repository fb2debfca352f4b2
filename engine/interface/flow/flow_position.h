// Places in the signal flow. Hosts name a place by its flow position 0..39;
// inside the engine a position decodes into a location {kind, index}, and
// every place has a position record in the instance: the index of the
// block placed there and the model that stands there.
//
// Each DSP has a path A and a path B of eight slots: 32 slots in all, path
// = slot / 8, DSP = slot / 16. While a DSP has a split, its path B input is
// the split; while it has a join, its path B output stays the path B output
// record but keeps the path B kind (3).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/catalog/model_catalog.h"
#include "engine/interface/torsacore.h"

struct TorsaCore_Instance;
struct TorsaCore_Dsp_Flow;

enum {
  TORSACORE_LOC_INPUT = 0,     // index: path 0..3
  TORSACORE_LOC_OUTPUT = 1,    // index: path 0..3
  TORSACORE_LOC_INPUT_B = 2,   // a path B input before normalisation
  TORSACORE_LOC_OUTPUT_B = 3,
  TORSACORE_LOC_SPLIT = 4,     // index: DSP 0..1
  TORSACORE_LOC_JOIN = 5,
  TORSACORE_LOC_SLOT = 6,      // index: slot 0..31
  TORSACORE_LOC_LOOPER = 7,    // the slot that holds the looper
  TORSACORE_LOC_NONE = 8,      // nothing there
  TORSACORE_LOC_LAST = 8,      // kinds above this are invalid everywhere

  TORSACORE_FLOW_SLOT_COUNT = 32,
  TORSACORE_FLOW_PATH_COUNT = 4,
  TORSACORE_FLOW_DSP_COUNT = 2,
  TORSACORE_POSITIONS_PER_DSP = 20,
  TORSACORE_CATALOG_KIND_LOOPER = 22,
};

struct TorsaCore_Location {
  int32_t kind;
  int32_t index;
};

struct TorsaCore_Position_Record {
  int32_t blockIndex;  // in the flow host's placed-block table; -1 none
  TorsaCore_Model_Record model;
};

// --- Decoding and encoding -------------------------------------------------------
// No range check: callers refuse positions above 39 first (-301).
// The forty host positions, 0..39.
inline bool flow_isPosition(int32_t position) { return position >= 0 && position < TORSACORE_FLOW_POSITIONS; }

TorsaCore_Result flow_decodePosition(int32_t position, TorsaCore_Location* out);
// -> -3 for a null out, else as flow_decodePosition.
TorsaCore_Result flow_decodePositionChecked(int32_t position, TorsaCore_Location* out);
// The position of a location: 40 for nothing or an invalid location.
int32_t flow_encodePosition(const TorsaCore_Location* location);
// Re-aims a path B input at the DSP's split while it has one; turns the path
// B kinds into plain ones while the DSP has no split (no join).
void flow_normaliseLocation(const TorsaCore_Instance* instance, int32_t dsp, TorsaCore_Location* location);
// Decode and normalise; -301 above 39.
TorsaCore_Result flow_addressPosition(const TorsaCore_Instance* instance, int32_t position, TorsaCore_Location* out);
int32_t flow_positionInDsp(int32_t position);
int32_t location_index(const TorsaCore_Location* location);
bool flow_locationEquals(const TorsaCore_Location* a, const TorsaCore_Location* b);

// --- Queries -------------------------------------------------------------------
// 0 or 1; 2 for a kind that names no DSP.
int32_t flow_locationDsp(const TorsaCore_Location* location);
// -> 0, or -301 for nothing there or an index outside its table.
TorsaCore_Result flow_positionRecord(TorsaCore_Instance* instance, const TorsaCore_Location* location,
                                     TorsaCore_Position_Record** out);
// -> the block index, -1 for none (or an index out of range), -47 for a
// kind above 8.
int32_t flow_getBlockIndex(const TorsaCore_Instance* instance, const TorsaCore_Location* location);
// -> 0, or -47 for a kind above 8 (or -301 for an index out of range).
TorsaCore_Result flow_setBlockIndex(TorsaCore_Instance* instance, const TorsaCore_Location* location, int32_t block);
// Which chain of its DSP a slot is in: 0 before the split, 1 path A between
// split and join, 2 path B, 3 after the join; offset within that chain.
TorsaCore_Result flow_slotSegment(const TorsaCore_Instance* instance, const TorsaCore_Location* slot, int32_t* dsp,
                                  int32_t* segment, int32_t* offset);
// The split and join state of a DSP after its topology changed: c0 and c3
// are the lengths of its before-split and after-join chains. -> 0 or -47.
TorsaCore_Result flow_applyBranchState(TorsaCore_Instance* instance, int32_t dsp, uint32_t topology, int32_t c0,
                                       int32_t c3);
// The same from the flow host's record of the DSP, after every change of its
// topology.
TorsaCore_Result flow_updateBranchState(TorsaCore_Instance* instance, const TorsaCore_Dsp_Flow* flow);
TorsaCore_Result flow_trackLooper(TorsaCore_Instance* instance, const TorsaCore_Location* location);
bool flow_kindFitsLocation(const TorsaCore_Location* location, int32_t catalogKind, int32_t* code);
bool flow_splitPresent(const TorsaCore_Instance* instance, int32_t dsp);
bool flow_joinPresent(const TorsaCore_Instance* instance, int32_t dsp);
TorsaCore_Result flow_outputSide(const TorsaCore_Location* location, int32_t* out);
TorsaCore_Result flow_inputSide(const TorsaCore_Location* location, int32_t* out, int32_t passthrough);
bool flow_slotHoldsIrBlock(const TorsaCore_Instance* instance, int32_t position);
// The first of a DSP image's 20 records that holds the looper; -1 and false
// when none does.
bool flow_looperRecordIndex(const TorsaCore_Dsp_Image* image, int32_t* out);

// The empty model record: ids 361 and 361, indices -1 and -1, favourite -1.
void flow_emptyModelRecord(TorsaCore_Model_Record* out);
// An empty position record: block -1 and the empty model.
void flow_emptyPositionRecord(TorsaCore_Position_Record* out);

// --- Resource paths ---------------------------------------------------------------
// -> 0, or -42 for a length above 255 (the stored path is left as it was).
TorsaCore_Result engine_setDatabasePath(const char* text, size_t length);
TorsaCore_Result engine_setImagePath(const char* text, size_t length);
