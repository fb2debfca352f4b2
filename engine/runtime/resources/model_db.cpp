/*
 * Opens a model database and reads its records on demand, caching none of them. Opening checks the
 * magic, the header and the two top-level tables, then keeps their offsets and counts. Later calls
 * check an entry number against its table's count, read that entry and decode it. A model or node
 * record obtained this way carries the offsets of its own tables, which are range-checked only
 * when they are read. Such a record must therefore be used with the database it came from.
 */
#include "engine/runtime/resources/model_db.h"

#include <cstring>

#include "engine/runtime/resources/le_bytes.h"
#include "engine/runtime/resources/resource_stream.h"

namespace {

// Attributes per read, which bounds the stack buffers below. A record with 40 attributes is read
// in runs of 16, 16 and 8.
constexpr uint32_t kAttributeChunk = 16;

// The product is taken in 64 bits, so a large count cannot wrap to a small size and pass.
bool tableFits(const TorsaCore_Model_Db* db, uint32_t table, uint32_t count, uint64_t entryBytes) {
  return res_rangeFits(db->length, table, static_cast<uint64_t>(count) * entryBytes);
}

// Shared by the single-record readers. The count check matters because bytes after a table are
// often still inside the stream and would decode as a plausible record.
TorsaCore_Result readEntry(TorsaCore_Model_Db* db, uint32_t table, uint32_t count, uint32_t n, uint64_t entryBytes,
                           uint8_t* bytes) {
  if (n >= count) return TORSACORE_E_BAD_ARG;
  return res_readEntryRun(db->stream, db->length, table, n, 1, entryBytes, bytes);
}

}  // namespace

TorsaCore_Result res_openModelDatabase(TorsaCore_Model_Db* db, TorsaCore_Stream* stream) {
  if (db == nullptr || stream == nullptr) return TORSACORE_E_BAD_ARG;
  // Every failure below leaves the counts at 0, so the model and node readers then refuse any
  // index.
  std::memset(db, 0, sizeof *db);
  db->stream = stream;
  uint64_t length = 0;
  TorsaCore_Result r = res_streamLength(stream, &length);
  if (r < 0) return r;
  // Zeroed because the magic is decoded with the full header layout after only four bytes are
  // read.
  uint8_t bytes[TORSACORE_MODEL_DB_HEADER_BYTES] = {};
  r = res_readRecordAt(stream, length, 0, bytes, 4);
  if (r < 0) return r;
  TorsaCore_Model_Db_Header h;
  res_decodeModelDbHeader(bytes, &h);
  if (h.magic != TORSACORE_MODEL_DB_MAGIC) return TORSACORE_E_BAD_MAGIC;
  r = res_readRecordAt(stream, length, 0, bytes, sizeof bytes);
  if (r < 0) return r;
  res_decodeModelDbHeader(bytes, &h);
  // Must be set before the table checks, which compare against db->length.
  db->length = length;
  if (!tableFits(db, h.modelTable, h.modelCount, TORSACORE_MODEL_RECORD_BYTES) ||
      !tableFits(db, h.nodeTable, h.nodeCount, TORSACORE_NODE_RECORD_BYTES)) {
    // Back to 0, the value every earlier failure leaves.
    db->length = 0;
    return TORSACORE_E_SHORT_READ;
  }
  db->base = 0;
  db->modelTable = h.modelTable;
  db->modelCount = h.modelCount;
  db->headerPairOffset = h.headerPairOffset;
  db->word5 = h.word5;
  db->entryIndexOffset = h.entryIndexOffset;
  db->nodeTable = h.nodeTable;
  db->nodeCount = h.nodeCount;
  return TORSACORE_OK;
}

TorsaCore_Result res_readModelRecord(TorsaCore_Model_Db* db, int32_t index, TorsaCore_Model_Db_Record* out) {
  // Negative indices are refused before the cast, which would turn -1 into 4294967295.
  if (db == nullptr || out == nullptr || index < 0) return TORSACORE_E_BAD_ARG;
  uint8_t bytes[TORSACORE_MODEL_RECORD_BYTES];
  TorsaCore_Result r = readEntry(db, db->modelTable, db->modelCount, static_cast<uint32_t>(index),
                                 TORSACORE_MODEL_RECORD_BYTES, bytes);
  if (r < 0) return r;
  res_decodeModelRecord(bytes, out);
  return TORSACORE_OK;
}

// Linear search with one stream read per record, so keep the result rather than calling this
// repeatedly. A read error ends the search, and out is written only on a match.
TorsaCore_Result res_findModelRecord(TorsaCore_Model_Db* db, int32_t modelId, TorsaCore_Model_Db_Record* out) {
  if (db == nullptr || out == nullptr) return TORSACORE_E_BAD_ARG;
  for (uint32_t i = 0; i < db->modelCount; ++i) {
    TorsaCore_Model_Db_Record m;
    TorsaCore_Result r = res_readModelRecord(db, static_cast<int32_t>(i), &m);
    if (r < 0) return r;
    if (m.modelId == modelId) {
      *out = m;
      return TORSACORE_OK;
    }
  }
  return TORSACORE_E_NOT_FOUND;
}

TorsaCore_Result res_readNodeRecordAt(TorsaCore_Model_Db* db, int32_t index, TorsaCore_Node_Record* out) {
  if (db == nullptr || out == nullptr || index < 0) return TORSACORE_E_BAD_ARG;
  uint8_t bytes[TORSACORE_NODE_RECORD_BYTES];
  TorsaCore_Result r = readEntry(db, db->nodeTable, db->nodeCount, static_cast<uint32_t>(index),
                                 TORSACORE_NODE_RECORD_BYTES, bytes);
  if (r < 0) return r;
  res_decodeNodeRecord(bytes, out);
  return TORSACORE_OK;
}

// n counts within this model's own child table; res_readNodeRecordAt takes a number in the
// database-wide node table instead.
TorsaCore_Result res_readChildNode(TorsaCore_Model_Db* db, const TorsaCore_Model_Db_Record* model, uint32_t n,
                                   TorsaCore_Node_Record* out) {
  if (db == nullptr || model == nullptr || out == nullptr) return TORSACORE_E_BAD_ARG;
  uint8_t bytes[TORSACORE_NODE_RECORD_BYTES];
  TorsaCore_Result r = readEntry(db, model->childTable, model->childCount, n, TORSACORE_NODE_RECORD_BYTES, bytes);
  if (r < 0) return r;
  res_decodeNodeRecord(bytes, out);
  return TORSACORE_OK;
}

TorsaCore_Result res_readModelParameter(TorsaCore_Model_Db* db, const TorsaCore_Model_Db_Record* model, uint32_t n,
                                        TorsaCore_Param_Entry* out) {
  if (db == nullptr || model == nullptr || out == nullptr) return TORSACORE_E_BAD_ARG;
  uint8_t bytes[TORSACORE_PARAM_ENTRY_BYTES];
  // Offset and count come from the model record itself and were not checked when the database was
  // opened.
  TorsaCore_Result r = readEntry(db, model->paramTable, model->paramCount, n, TORSACORE_PARAM_ENTRY_BYTES, bytes);
  if (r < 0) return r;
  res_decodeParamEntry(bytes, out);
  return TORSACORE_OK;
}

TorsaCore_Result res_readModelOutput(TorsaCore_Model_Db* db, const TorsaCore_Model_Db_Record* model, uint32_t n,
                                     TorsaCore_Output_Entry* out) {
  if (db == nullptr || model == nullptr || out == nullptr) return TORSACORE_E_BAD_ARG;
  uint8_t bytes[TORSACORE_OUTPUT_ENTRY_BYTES];
  TorsaCore_Result r =
      readEntry(db, model->outputTable, model->outputCount, n, TORSACORE_OUTPUT_ENTRY_BYTES, bytes);
  if (r < 0) return r;
  res_decodeOutputEntry(bytes, out);
  return TORSACORE_OK;
}

// The list is a bare array of 32-bit words. The value is not compared with the model count here;
// res_readModelRecord does that when it is used.
TorsaCore_Result res_readChoiceIndex(TorsaCore_Model_Db* db, const TorsaCore_Node_Record* node, uint32_t n,
                                     uint32_t* out) {
  if (db == nullptr || node == nullptr || out == nullptr) return TORSACORE_E_BAD_ARG;
  uint8_t bytes[TORSACORE_CHOICE_BYTES];
  TorsaCore_Result r = readEntry(db, node->choiceList, node->choiceCount, n, TORSACORE_CHOICE_BYTES, bytes);
  if (r < 0) return r;
  *out = util_loadU32(bytes);
  return TORSACORE_OK;
}

// Serves as a pager: with 20 attributes, first 16 and max 16 it returns 4, and first 20 returns 0.
// On an error, runs already decoded remain in out.
TorsaCore_Result res_readAttributes(TorsaCore_Model_Db* db, const TorsaCore_Attribute_Ref* record, uint32_t first,
                                    TorsaCore_Attribute* out, uint32_t max) {
  if (db == nullptr || record == nullptr || (out == nullptr && max != 0)) return TORSACORE_E_BAD_ARG;
  // Also keeps the unsigned subtraction in the next line from wrapping.
  if (first >= record->count) return 0;
  uint32_t n = record->count - first < max ? record->count - first : max;
  uint8_t bytes[kAttributeChunk * TORSACORE_ATTRIBUTE_BYTES];
  uint32_t done = 0;
  while (done < n) {
    uint32_t step = n - done < kAttributeChunk ? n - done : kAttributeChunk;
    TorsaCore_Result r = res_readEntryRun(db->stream, db->length, record->table, first + done, step,
                                          TORSACORE_ATTRIBUTE_BYTES, bytes);
    if (r < 0) return r;
    for (uint32_t k = 0; k < step; ++k) res_decodeAttribute(bytes + k * TORSACORE_ATTRIBUTE_BYTES, &out[done + k]);
    done += step;
  }
  return static_cast<TorsaCore_Result>(n);
}

// Pages through the attributes and stops at the first match. Id and kind must both match, so an
// attribute with the right id but another kind is passed over. When nothing matches, out is left
// unchanged.
TorsaCore_Result res_findBinding(TorsaCore_Model_Db* db, const TorsaCore_Attribute_Ref* record, int32_t id,
                                 TorsaCore_Value* out) {
  if (db == nullptr || record == nullptr || out == nullptr) return TORSACORE_E_BAD_ARG;
  TorsaCore_Attribute chunk[kAttributeChunk];
  for (uint32_t first = 0; first < record->count; first += kAttributeChunk) {
    TorsaCore_Result n = res_readAttributes(db, record, first, chunk, kAttributeChunk);
    if (n < 0) return n;
    // Bounded by the number actually read, since the last run may be shorter than the chunk.
    for (TorsaCore_Result k = 0; k < n; ++k) {
      if (chunk[k].id == id && chunk[k].kind == TORSACORE_VALUE_KIND_BINDING) {
        out->kind = TORSACORE_VALUE_KIND_BINDING;
        out->word = chunk[k].value;
        return 1;
      }
    }
  }
  return 0;
}

// Has the same limits as res_findBinding: an attribute of any other kind counts as not found.
TorsaCore_Result res_findAttribute(TorsaCore_Model_Db* db, const TorsaCore_Attribute_Ref* record, int32_t id,
                                   TorsaCore_Value* out) {
  return res_findBinding(db, record, id, out);
}

TorsaCore_Result res_findFlagAttribute(TorsaCore_Model_Db* db, const TorsaCore_Attribute_Ref* record,
                                       TorsaCore_Value* out) {
  return res_findBinding(db, record, TORSACORE_ATTR_FLAG, out);
}

TorsaCore_Result res_readHeaderPair(TorsaCore_Model_Db* db, TorsaCore_Stream* stream, uint32_t out[2]) {
  if (db == nullptr || stream == nullptr || out == nullptr) return TORSACORE_E_BAD_ARG;
  // The stored length holds only for the database's own stream; another stream is measured so that
  // the range check uses its real end.
  uint64_t length = db->length;
  if (stream != db->stream) {
    TorsaCore_Result r = res_streamLength(stream, &length);
    if (r < 0) return r;
  }
  uint8_t bytes[TORSACORE_HEADER_PAIR_BYTES];
  // Opening does not check this offset, so a bad one is first noticed here.
  TorsaCore_Result r = res_readRecordAt(stream, length, db->headerPairOffset, bytes, sizeof bytes);
  if (r < 0) return r;
  out[0] = util_loadU32(bytes);
  out[1] = util_loadU32(bytes + 4);
  return TORSACORE_OK;
}
