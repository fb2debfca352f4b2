// The engine's model catalog: the static model, catalogue and group tables,
// the catalog-index-to-model-id map, and the model records that name a model
// by catalog index and by model id together.
//
// Hosts name models by catalog index (0..72); the flow host and the model
// database name them by model id. catalog_buildIdMap and
// catalog_buildIndexMap run once at engine start, before any lookup; after
// that the tables are only read.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"

extern "C" {

enum {
  TORSACORE_CATALOG_INDICES = 73,   // catalog indices 0..72
  TORSACORE_MODEL_NONE = 361,       // the model id of "no model"
  TORSACORE_CATALOG_GROUPS = 20,
  TORSACORE_CATALOG_COLUMNS = 3,
  TORSACORE_COST_BUDGET = 9000,     // a DSP's cost units may reach this, not pass it
};

// Model classes, by primary catalog index.
enum {
  TORSACORE_CLASS_NONE = 0,
  TORSACORE_CLASS_BLOCK = 1,
  TORSACORE_CLASS_SPLIT = 2,
  TORSACORE_CLASS_JOIN = 3,
  TORSACORE_CLASS_4 = 4,
  TORSACORE_CLASS_5 = 5,
};

// TorsaCore_Model_Ref, the model as hosts pass it, is in the public header.

// One row of the model table: model id -> catalog index and cost.
struct TorsaCore_Model_Row {
  int32_t modelId;
  int32_t catalogIndex;
  int32_t cost;
};

// One row of the catalogue (52 bytes).
struct TorsaCore_Catalogue_Row {
  int32_t modelId;
  char name[20];
  int32_t kind;
  int32_t subKind;
  int32_t countA;
  int32_t paramCount;
  int32_t countC;
  int32_t flag1;
  int32_t meterFlag;
};

// One row of the group table (48 bytes).
struct TorsaCore_Group_Row {
  int32_t blockKind;
  int32_t modelId;
  int32_t secondId;  // -1
  int32_t catalogIndex;
  char name[24];
  uint32_t flags;    // 0x10000
  uint32_t reserved;
};

struct TorsaCore_Group_Cell {
  int32_t rowCount;
  const TorsaCore_Group_Row* rows;
};

// What the flow host keeps of a catalogue row for every loaded model.
struct TorsaCore_Model_Info {
  int32_t modelId;
  int32_t kind;
  int32_t subKind;
  int32_t countA;
  int32_t stereo;      // 1 for catalogue kinds 8, 9, 18 and 23
  int32_t paramCount;
  uint8_t flag1;
  int32_t meterFlag;
};

// A model as the flow host loads it: block kind and the ids of both halves.
struct TorsaCore_Model_Key {
  int32_t blockKind;
  int32_t modelId;
  int32_t secondId;
};

// The resolved class record of a model record.
struct TorsaCore_Model_Class {
  int32_t modelClass;  // 0..5
  TorsaCore_Model_Key key;
};

// Where one half of a model stands in the group table.
struct TorsaCore_Group_Pos {
  int32_t group;
  int32_t column;
  int32_t row;
  int32_t reserved[2];  // kept zero
};

// The flow layer's record of a model: what every position record, preset
// image and clipboard record carries. (The model database's own 56-byte
// record is TorsaCore_Model_Db_Record.)
struct TorsaCore_Model_Record {
  uint8_t dual;
  int32_t primaryId;     // TORSACORE_MODEL_NONE when empty
  int32_t secondaryId;
  int32_t primaryIndex;  // -1 none
  int32_t secondaryIndex;
  TorsaCore_Group_Pos primaryPos;
  TorsaCore_Group_Pos secondaryPos;
  TorsaCore_Model_Class resolved;
  int32_t favourite;     // -1 none
};

// A {key, text} pair of a text table. A table ends with a null key; that
// entry's text, when not null, is the default.
struct TorsaCore_Text_Entry {
  const char* key;
  const char* text;
};

// Building (engine start).
// Fills the index-to-id map from the model table in stored order, then sorts
// the model table by model id. -> 0. Running it again changes nothing.
TorsaCore_Result catalog_buildIdMap(void);
// The map catalog index -> group row, from the group table's single-model
// rows (a later row of the same index replaces an earlier one).
// -> 0, a catalog_findIndex error, or -302 for an index above 72.
TorsaCore_Result catalog_buildIndexMap(void);

// Model table.
TorsaCore_Result catalog_findIndex(int32_t modelId, int32_t* outIndex);
TorsaCore_Result catalog_findCost(int32_t modelId, int32_t* outCost);
// -> 0, -3 for a block kind above 30, or -21 for an id not in the table.
TorsaCore_Result catalog_getModelCost(const TorsaCore_Model_Key* key, int32_t* outCost);
bool catalog_isBelowBudget(int32_t units);
// -> 0, or -3 for an index outside 0..72.
TorsaCore_Result catalog_idOfIndex(int32_t index, int32_t* outId);
// The stored model table (sorted once catalog_buildIdMap has run).
const TorsaCore_Model_Row* catalog_modelRows(int32_t* outCount);

// Catalogue.
const TorsaCore_Catalogue_Row* catalog_rowOfId(int32_t modelId);
// All catalogue rows, in their stored order.
const TorsaCore_Catalogue_Row* catalog_catalogueRows(int32_t* outCount);
TorsaCore_Result catalog_getModelInfo(int32_t modelId, TorsaCore_Model_Info* outInfo);

// Group table. A row matches a key with matchKind when its block kind and id
// equal the key's kind and id, without matchKind when its id equals the
// key's second id.
bool catalog_findInGroup(const TorsaCore_Model_Key* key, bool matchKind, int32_t group,
                         int32_t* outOrdinal, int32_t* outColumn, int32_t* outRow);
// The first match over groups 2..19. -> 0; with no match only *outColumn is
// written (0).
TorsaCore_Result catalog_findInGroups(const TorsaCore_Model_Key* key, bool matchKind, int32_t* outGroup,
                                      int32_t* outColumn, int32_t* outRow);
// -> true with the 1-based ordinal of the first match; false with count.
bool catalog_findInRows(const TorsaCore_Model_Key* key, bool matchKind, const TorsaCore_Group_Row* rows,
                        int32_t count, int32_t* outOrdinal);
// -> 0, or -3 when the cell holds no such row.
TorsaCore_Result catalog_groupRow(int32_t group, int32_t column, int32_t row,
                                  const TorsaCore_Group_Row** outRow);
// The group row of a catalog index, or null.
const TorsaCore_Group_Row* catalog_groupRowOfIndex(int32_t index);

// -> the text's length, copied with its terminator; -21 when no key matches
// and there is no default; -42, copying nothing, when capacity is not larger
// than the length.
TorsaCore_Result catalog_lookupText(const TorsaCore_Text_Entry* table, const char* key, char* buffer,
                                    int32_t capacity);

// Model records.
TorsaCore_Result model_classOfIndex(const TorsaCore_Model_Record* record, int32_t* outClass);
// -> 0, -21 (a block index without group row), -3 or -47.
TorsaCore_Result model_resolveClass(const TorsaCore_Model_Record* record, TorsaCore_Model_Class* outClass);
// Writes the group positions of both halves from the resolved class record.
TorsaCore_Result model_locateInGroups(TorsaCore_Model_Record* record);
TorsaCore_Result model_kindOfRef(const TorsaCore_Model_Ref* ref, int32_t* outKind);
// -> 0, or -302 when the reference names no model the catalog knows.
TorsaCore_Result flow_parseModelRef(const TorsaCore_Model_Ref* ref, TorsaCore_Model_Record* outRecord);
TorsaCore_Result model_clearRecord(TorsaCore_Model_Record* record);
// Fills the model record of a placed block from the flow host's class record
// of it (the model the block has loaded). -> 0, -47 for a class above 5, or a
// catalog_findIndex error.
TorsaCore_Result model_recordOfClass(const TorsaCore_Model_Class* resolved, TorsaCore_Model_Record* outRecord);
// -> 1 equal, 0 different, -47 for a class above 5 in a.
TorsaCore_Result model_equals(const TorsaCore_Model_Record* a, const TorsaCore_Model_Record* b);

}  // extern "C"
