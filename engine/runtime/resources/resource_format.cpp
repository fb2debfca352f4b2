/*
 * Converts records between their structs and little-endian bytes. Each layout function lists a
 * record's fields with their byte offsets, and the macro at the end runs it once with a Decoder
 * and once with an Encoder. Neither direction checks lengths or values, so the caller must supply
 * a buffer as long as the record and judge the contents itself.
 */
#include "engine/runtime/resources/resource_format.h"

#include "engine/runtime/resources/le_bytes.h"

namespace {

// One walk over a record's fields per layout serves both directions, so a
// field's offset is written in one place only.
struct Decoder {
  const uint8_t* bytes;
  void u(uint32_t& field, uint32_t offset) const { field = util_loadU32(bytes + offset); }
  void i(int32_t& field, uint32_t offset) const { field = util_loadI32(bytes + offset); }
};

// Takes fields by const reference, because encoding runs the same layout over a const struct. A
// layout function may therefore only pass fields on, not assign them.
struct Encoder {
  uint8_t* bytes;
  void u(const uint32_t& field, uint32_t offset) const { util_storeU32(bytes + offset, field); }
  void i(const int32_t& field, uint32_t offset) const { util_storeI32(bytes + offset, field); }
};

template <class R, class C>
void packHeader(R& r, const C& c) {
  c.u(r.magic, 0);
  c.u(r.word1, 4);
  c.u(r.entryCount, 8);
  c.u(r.indexWords, 12);
  c.u(r.word4, 16);
  c.u(r.word5, 20);
}

template <class R, class C>
void packEntry(R& r, const C& c) {
  c.u(r.sizeWords, 0);
  c.u(r.offsetWords, 4);
}

template <class R, class C>
void modelDbHeader(R& r, const C& c) {
  c.u(r.magic, 0);
  c.u(r.word1, 4);
  c.u(r.word2, 8);
  c.u(r.entryIndexOffset, 12);
  c.u(r.headerPairOffset, 16);
  c.u(r.word5, 20);
  c.u(r.modelTable, 24);
  c.u(r.modelCount, 28);
  c.u(r.nodeTable, 32);
  c.u(r.nodeCount, 36);
}

// The eight-byte prefix shared by model, node, parameter and output records, whose own fields
// therefore start at offset 8.
template <class R, class C>
void attributes(R& r, const C& c) {
  c.u(r.count, 0);
  c.u(r.table, 4);
}

// The value is carried as a raw word whatever the kind; interpreting it is left to the reader.
template <class R, class C>
void attribute(R& r, const C& c) {
  c.i(r.id, 0);
  c.u(r.kind, 4);
  c.u(r.value, 8);
}

// Fields follow each other without gaps, the last one ending at byte 56. A signed field needs c.i,
// since the Decoder's references do not bind to the other type.
template <class R, class C>
void modelRecord(R& r, const C& c) {
  attributes(r.attributes, c);
  c.i(r.modelId, 8);
  c.u(r.index, 12);
  c.u(r.notLoadable, 16);
  c.u(r.childCount, 20);
  c.u(r.word6, 24);
  c.u(r.paramCount, 28);
  c.u(r.outputCount, 32);
  c.u(r.childTable, 36);
  c.u(r.word10, 40);
  c.u(r.paramTable, 44);
  c.u(r.outputTable, 48);
  c.u(r.image, 52);
}

template <class R, class C>
void nodeRecord(R& r, const C& c) {
  attributes(r.attributes, c);
  c.i(r.typeId, 8);
  c.i(r.index, 12);
  c.u(r.port, 16);
  c.u(r.choiceCount, 20);
  c.u(r.choiceList, 24);
  c.i(r.singleModel, 28);
}

// The limits and the default stay raw words here, even though kind is decoded beside them.
template <class R, class C>
void paramEntry(R& r, const C& c) {
  attributes(r.attributes, c);
  c.i(r.id, 8);
  c.i(r.kind, 12);
  c.i(r.inletId, 16);
  c.u(r.minimum, 20);
  c.u(r.maximum, 24);
  c.u(r.defaultValue, 28);
}

template <class R, class C>
void outputEntry(R& r, const C& c) {
  attributes(r.attributes, c);
  c.i(r.id, 8);
  c.i(r.kind, 12);
  c.i(r.valueIndex, 16);
  c.u(r.minimum, 20);
  c.u(r.maximum, 24);
}

template <class R, class C>
void indexHeader(R& r, const C& c) {
  c.u(r.entryCount, 0);
  c.u(r.word1, 4);
}

// Twelve bytes per entry, so entry 5 starts 60 bytes after entry 0.
template <class R, class C>
void indexEntry(R& r, const C& c) {
  c.u(r.nameOffset, 0);
  c.u(r.crc, 4);
  c.u(r.nameLength, 8);
}

}  // namespace

// Defines both directions from one layout, so they cannot disagree on an offset. A new record
// needs a layout function above and a line below.
#define IW_CODEC(Name, Type, walk)                                                          \
  void res_decode##Name(const uint8_t* bytes, Type* out) { walk(*out, Decoder{bytes}); }   \
  void res_encode##Name(const Type* in, uint8_t* bytes) { walk(*in, Encoder{bytes}); }

IW_CODEC(PackHeader, TorsaCore_Pack_Header, packHeader)
IW_CODEC(PackEntry, TorsaCore_Pack_Entry, packEntry)
IW_CODEC(ModelDbHeader, TorsaCore_Model_Db_Header, modelDbHeader)
IW_CODEC(Attribute, TorsaCore_Attribute, attribute)
IW_CODEC(ModelRecord, TorsaCore_Model_Db_Record, modelRecord)
IW_CODEC(NodeRecord, TorsaCore_Node_Record, nodeRecord)
IW_CODEC(ParamEntry, TorsaCore_Param_Entry, paramEntry)
IW_CODEC(OutputEntry, TorsaCore_Output_Entry, outputEntry)
IW_CODEC(IndexHeader, TorsaCore_Index_Header, indexHeader)
IW_CODEC(IndexEntry, TorsaCore_Index_Entry, indexEntry)

#undef IW_CODEC
