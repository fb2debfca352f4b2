// The byte layouts of the engine's three resource streams: the image pack
// (kind 0: graph and program images), the model database (kind 1: models,
// their nodes, parameters and outputs) and the named-entry index (kind 2:
// program names). The engine's readers and the bundle builder both go
// through the encoders and decoders here, so each layout is written down
// once. All numbers are little-endian 32-bit words; every offset is a byte
// offset from the start of its stream unless its name says words.
#pragma once

#include <cstdint>

constexpr uint32_t TORSACORE_PACK_MAGIC = 0x28267e5e;
constexpr uint32_t TORSACORE_MODEL_DB_MAGIC = 0x4023245e;

constexpr uint32_t TORSACORE_PACK_HEADER_BYTES = 24;
constexpr uint32_t TORSACORE_PACK_ENTRY_BYTES = 8;
constexpr uint32_t TORSACORE_MODEL_DB_HEADER_BYTES = 40;
constexpr uint32_t TORSACORE_MODEL_RECORD_BYTES = 56;
constexpr uint32_t TORSACORE_NODE_RECORD_BYTES = 32;
constexpr uint32_t TORSACORE_PARAM_ENTRY_BYTES = 32;
constexpr uint32_t TORSACORE_OUTPUT_ENTRY_BYTES = 28;
constexpr uint32_t TORSACORE_ATTRIBUTE_BYTES = 12;
constexpr uint32_t TORSACORE_CHOICE_BYTES = 4;
constexpr uint32_t TORSACORE_HEADER_PAIR_BYTES = 8;
constexpr uint32_t TORSACORE_INDEX_HEADER_BYTES = 8;
constexpr uint32_t TORSACORE_INDEX_ENTRY_BYTES = 12;
// A name with its terminator must fit this buffer: names of up to 95 bytes.
constexpr uint32_t TORSACORE_INDEX_NAME_BUFFER = 96;

// The attribute id of a parameter's bypass binding.
constexpr int32_t TORSACORE_ATTR_FLAG = -61432;

// Image pack header, 24 bytes: 0 magic; 4 not read; 8 entry count; 12 index
// offset in words; 16 kept, not used; 20 not read. Index entry n (8 bytes)
// lies at byte (index offset + 2n) x 4: size in words, data offset in words.
struct TorsaCore_Pack_Header {
  uint32_t magic;
  uint32_t word1;
  uint32_t entryCount;
  uint32_t indexWords;
  uint32_t word4;
  uint32_t word5;
};

struct TorsaCore_Pack_Entry {
  uint32_t sizeWords;
  uint32_t offsetWords;
};

// Model database header, 40 bytes: 0 magic; 4, 8 not read; 12 offset of the
// named-entry index in the kind-2 stream; 16 offset of an 8-byte record
// handed out uninterpreted; 20 kept, not used; 24, 28 model record table and
// count; 32, 36 node record table and count.
struct TorsaCore_Model_Db_Header {
  uint32_t magic;
  uint32_t word1;
  uint32_t word2;
  uint32_t entryIndexOffset;
  uint32_t headerPairOffset;
  uint32_t word5;
  uint32_t modelTable;
  uint32_t modelCount;
  uint32_t nodeTable;
  uint32_t nodeCount;
};

// Every record that carries attributes begins with these two words: the
// attribute count and the offset of its table of 12-byte entries.
struct TorsaCore_Attribute_Ref {
  uint32_t count;
  uint32_t table;
};

// Attribute entry, 12 bytes: 0 id; 4 value kind; 8 the 32-bit value.
struct TorsaCore_Attribute {
  int32_t id;
  uint32_t kind;
  uint32_t value;
};

// Model record, 56 bytes: 0, 4 attributes; 8 model id; 12 the record's own
// index; 16 not-loadable flag; 20 child node count; 24 not read; 28 parameter
// count; 32 output count; 36 child node table (32-byte node records); 40 not
// read; 44 parameter table (32-byte entries); 48 output table (28-byte
// entries); 52 image pack entry of the model's program image.
struct TorsaCore_Model_Db_Record {
  TorsaCore_Attribute_Ref attributes;
  int32_t modelId;
  uint32_t index;
  uint32_t notLoadable;
  uint32_t childCount;
  uint32_t word6;
  uint32_t paramCount;
  uint32_t outputCount;
  uint32_t childTable;
  uint32_t word10;
  uint32_t paramTable;
  uint32_t outputTable;
  uint32_t image;
};

// Node record, 32 bytes, in the node record table and in every model's
// child node table: 0, 4 attributes; 8 node type id; 12 index in the node
// record table; 16 port number within the parent's graph port; 20 model
// choice count; 24 choice list (u32 model record indexes); 28 the model
// record index used when there is exactly one choice (-1 none).
struct TorsaCore_Node_Record {
  TorsaCore_Attribute_Ref attributes;
  int32_t typeId;
  int32_t index;
  uint32_t port;
  uint32_t choiceCount;
  uint32_t choiceList;
  int32_t singleModel;
};

// Parameter entry, 32 bytes: 0, 4 attributes; 8 parameter id; 12 value kind;
// 16 inlet id; 20 minimum; 24 maximum; 28 default. Minimum, maximum and
// default are 32-bit words read as int32 or float32 by the value kind. The
// engine's readers skip the minimum and maximum; the tuner and the meters
// take them.
struct TorsaCore_Param_Entry {
  TorsaCore_Attribute_Ref attributes;
  int32_t id;
  int32_t kind;
  int32_t inletId;
  uint32_t minimum;
  uint32_t maximum;
  uint32_t defaultValue;
};

// Output entry, 28 bytes: 0, 4 attributes; 8 output id; 12 value kind; 16
// value index (the event code a listener subscribes to); 20 minimum; 24
// maximum. The engine's readers use the id and the value index; the meters
// take minimum and maximum as their bounds.
struct TorsaCore_Output_Entry {
  TorsaCore_Attribute_Ref attributes;
  int32_t id;
  int32_t kind;
  int32_t valueIndex;
  uint32_t minimum;
  uint32_t maximum;
};

// Named-entry index: 8-byte header {entry count, kept word}, then 12-byte
// entries {name offset, CRC-32 of the name, name length without terminator},
// then the names. Name n starts at index start + 8 + 12 x count + its name
// offset and ends with a 0 byte.
struct TorsaCore_Index_Header {
  uint32_t entryCount;
  uint32_t word1;
};

struct TorsaCore_Index_Entry {
  uint32_t nameOffset;
  uint32_t crc;
  uint32_t nameLength;
};

void res_decodePackHeader(const uint8_t* bytes, TorsaCore_Pack_Header* out);
void res_encodePackHeader(const TorsaCore_Pack_Header* in, uint8_t* bytes);
void res_decodePackEntry(const uint8_t* bytes, TorsaCore_Pack_Entry* out);
void res_encodePackEntry(const TorsaCore_Pack_Entry* in, uint8_t* bytes);
void res_decodeModelDbHeader(const uint8_t* bytes, TorsaCore_Model_Db_Header* out);
void res_encodeModelDbHeader(const TorsaCore_Model_Db_Header* in, uint8_t* bytes);
void res_decodeAttribute(const uint8_t* bytes, TorsaCore_Attribute* out);
void res_encodeAttribute(const TorsaCore_Attribute* in, uint8_t* bytes);
void res_decodeModelRecord(const uint8_t* bytes, TorsaCore_Model_Db_Record* out);
void res_encodeModelRecord(const TorsaCore_Model_Db_Record* in, uint8_t* bytes);
void res_decodeNodeRecord(const uint8_t* bytes, TorsaCore_Node_Record* out);
void res_encodeNodeRecord(const TorsaCore_Node_Record* in, uint8_t* bytes);
void res_decodeParamEntry(const uint8_t* bytes, TorsaCore_Param_Entry* out);
void res_encodeParamEntry(const TorsaCore_Param_Entry* in, uint8_t* bytes);
void res_decodeOutputEntry(const uint8_t* bytes, TorsaCore_Output_Entry* out);
void res_encodeOutputEntry(const TorsaCore_Output_Entry* in, uint8_t* bytes);
void res_decodeIndexHeader(const uint8_t* bytes, TorsaCore_Index_Header* out);
void res_encodeIndexHeader(const TorsaCore_Index_Header* in, uint8_t* bytes);
void res_decodeIndexEntry(const uint8_t* bytes, TorsaCore_Index_Entry* out);
void res_encodeIndexEntry(const TorsaCore_Index_Entry* in, uint8_t* bytes);
