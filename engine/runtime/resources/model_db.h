// The model database reader (resource stream kind 1) and its lookups:
// models by id or index, their child nodes, parameters, outputs and
// attributes, and the node record table. Readers keep no position between
// calls; readers of one stream must not run concurrently.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "engine/runtime/dsp/dsp_value.h"
#include "engine/runtime/resources/resource_format.h"

struct TorsaCore_Model_Db {
  TorsaCore_Stream* stream;
  uint32_t base;              // 0: table offsets count from the stream's start
  uint32_t modelTable;
  uint32_t modelCount;
  uint32_t headerPairOffset;  // header word 4
  uint32_t word5;             // header word 5, kept
  uint32_t entryIndexOffset;  // where the named-entry index lies in the kind-2 stream
  uint32_t nodeTable;
  uint32_t nodeCount;
  uint64_t length;            // the stream's length, measured when opened
};

// -> 0, -3 (no stream), -14 (wrong magic), -41 (the header or a record table
// does not fit the stream) or the stream's error.
TorsaCore_Result res_openModelDatabase(TorsaCore_Model_Db* db, TorsaCore_Stream* stream);

// The first record in table order with that model id. -> 0, -21 or a stream error.
TorsaCore_Result res_findModelRecord(TorsaCore_Model_Db* db, int32_t modelId, TorsaCore_Model_Db_Record* out);
// -> 0, -3 (index -1 or at or beyond the count, or no output) or a stream error.
TorsaCore_Result res_readModelRecord(TorsaCore_Model_Db* db, int32_t index, TorsaCore_Model_Db_Record* out);
TorsaCore_Result res_readNodeRecordAt(TorsaCore_Model_Db* db, int32_t index, TorsaCore_Node_Record* out);

// Entry n of a model's tables. -> 0, -3 (n at or beyond the model's count,
// or no output), -41 (the table reaches past the stream) or a stream error.
TorsaCore_Result res_readChildNode(TorsaCore_Model_Db* db, const TorsaCore_Model_Db_Record* model, uint32_t n,
                                   TorsaCore_Node_Record* out);
TorsaCore_Result res_readModelParameter(TorsaCore_Model_Db* db, const TorsaCore_Model_Db_Record* model, uint32_t n,
                                        TorsaCore_Param_Entry* out);
TorsaCore_Result res_readModelOutput(TorsaCore_Model_Db* db, const TorsaCore_Model_Db_Record* model, uint32_t n,
                                     TorsaCore_Output_Entry* out);
// The model record index of a node's n-th model choice. -> 0, -3 or a stream error.
TorsaCore_Result res_readChoiceIndex(TorsaCore_Model_Db* db, const TorsaCore_Node_Record* node, uint32_t n,
                                     uint32_t* out);

// The first attribute of record with that id and value kind 7, as {7, value}.
// -> 1 found, 0 not found, or a stream error.
TorsaCore_Result res_findBinding(TorsaCore_Model_Db* db, const TorsaCore_Attribute_Ref* record, int32_t id,
                                 TorsaCore_Value* out);
TorsaCore_Result res_findAttribute(TorsaCore_Model_Db* db, const TorsaCore_Attribute_Ref* record, int32_t id,
                                   TorsaCore_Value* out);
// The bypass binding (id -61432).
TorsaCore_Result res_findFlagAttribute(TorsaCore_Model_Db* db, const TorsaCore_Attribute_Ref* record,
                                       TorsaCore_Value* out);
// Up to max attributes from number first on. -> entries read or an error.
TorsaCore_Result res_readAttributes(TorsaCore_Model_Db* db, const TorsaCore_Attribute_Ref* record, uint32_t first,
                                    TorsaCore_Attribute* out, uint32_t max);

// The 8-byte record at header word 4, uninterpreted, read from stream (the
// database's own or another holding the same layout). -> 0, -3, -41 or a
// stream error.
TorsaCore_Result res_readHeaderPair(TorsaCore_Model_Db* db, TorsaCore_Stream* stream, uint32_t out[2]);
