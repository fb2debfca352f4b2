// The generated descriptor tables against the model records of the built
// model database: the tables the core maps host parameters with must name
// the engine parameters the engine loads, with their kinds, ranges and
// defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "engine/catalog/model_catalog.h"
#include "engine/runtime/resources/resource_format.h"
#include "plugin/core/params/model_tables.h"

namespace {

// One model as the database has it, with its parameters in engine order: the place in params is
// the engine index used by the tables.
struct Record {
  int32_t id;
  std::vector<TorsaCore_Param_Entry> params;
};

// The model records of the built database, by model id.
std::map<int32_t, Record> readRecords() {
  std::ifstream in(std::string(IW_BUNDLE_DIR) + "/model_database.bin", std::ios::binary);
  std::vector<uint8_t> db((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::map<int32_t, Record> out;
  // A missing or cut-off file ends as an empty map instead of a read past the buffer, and the test
  // then stops at its check for an empty map.
  if (db.size() < TORSACORE_MODEL_DB_HEADER_BYTES) return out;
  TorsaCore_Model_Db_Header h;
  res_decodeModelDbHeader(db.data(), &h);
  for (uint32_t m = 0; m < h.modelCount; ++m) {
    TorsaCore_Model_Db_Record r;
    // The table offsets count bytes from the start of the file, and the records have a fixed size,
    // so record m lies m record sizes after modelTable. The parameter entries below are reached
    // the same way.
    res_decodeModelRecord(db.data() + h.modelTable + m * TORSACORE_MODEL_RECORD_BYTES, &r);
    Record rec{r.modelId, {}};
    for (uint32_t p = 0; p < r.paramCount; ++p) {
      TorsaCore_Param_Entry e;
      res_decodeParamEntry(db.data() + r.paramTable + p * TORSACORE_PARAM_ENTRY_BYTES, &e);
      rec.params.push_back(e);
    }
    // emplace keeps the first record should an id occur twice.
    out.emplace(rec.id, rec);
  }
  return out;
}

uint32_t word(const TorsaCore_Param_Value& v) {
  uint32_t w = 0;
  // A bool fills only one byte of the value, so copying four could bring in bytes that mean
  // nothing. Other kinds are compared bit for bit with the database word: a float 1.0 becomes
  // 0x3f800000.
  if (v.type == 1) return v.value.b;
  std::memcpy(&w, &v.value, 4);
  return w;
}

// The models a table serves: its own, or every model of the catalogue
// group that shares it.
std::vector<int32_t> modelsOf(const QvModelTable& t, size_t n) {
  // The header holds the catalogue index of the model while the records are keyed by model id,
  // hence the translation. A shared table has -1 here and goes on to the search below.
  if (t.header.model >= 0) {
    int32_t id = -1;
    catalog_idOfIndex(t.header.model, &id);
    return {id};
  }
  // The shared tables come last: cabinets (kind 19), then rooms (the kind-9
  // rows of the cabinet group).
  const bool cabinets = n + 2 == kQvModelTableCount;
  std::vector<int32_t> ids;
  int32_t count = 0;
  const TorsaCore_Catalogue_Row* rows = catalog_catalogueRows(&count);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t kind = rows[i].kind;
    // Kind 9 alone does not single out the rooms of the cabinet group, so the model id must also
    // lie in 326 to 355.
    if (cabinets ? kind == 19 : (kind == 9 && rows[i].modelId >= 326 && rows[i].modelId <= 355)) {
      ids.push_back(rows[i].modelId);
    }
  }
  return ids;
}

TEST(ModelTables, OneForEachModelWithATableAndTheTwoSharedOnes) {
  std::set<int32_t> models;
  // The set folds the two -1 entries into one: 43 different values come from 44 tables, which is
  // why the count is checked separately.
  for (size_t n = 0; n < kQvModelTableCount; ++n) models.insert(kQvModelTables[n].header.model);
  std::set<int32_t> want = {-1, 2, 3, 4, 8, 9, 39, 40};
  for (int32_t m = 12; m <= 38; ++m) want.insert(m);
  for (int32_t m : {41, 42, 43, 44, 53, 54, 71, 72}) want.insert(m);
  EXPECT_EQ(models, want);
  EXPECT_EQ(kQvModelTableCount, 44u);
  const QvModelTable& cabinet = kQvModelTables[kQvModelTableCount - 2];
  const QvModelTable& room = kQvModelTables[kQvModelTableCount - 1];
  // There are more rows than engine parameters, because rows that exist only for the host have no
  // engine index.
  EXPECT_EQ(cabinet.header.rowCount, 17u);
  EXPECT_EQ(cabinet.header.engineParams, 7);
  EXPECT_EQ(room.header.rowCount, 8u);
  EXPECT_EQ(room.header.engineParams, 8);
}

TEST(ModelTables, RowsMatchTheModelRecords) {
  // Has to run before modelsOf, which turns catalogue indices into ids.
  catalog_buildIdMap();
  const std::map<int32_t, Record> records = readRecords();
  ASSERT_FALSE(records.empty());
  for (size_t n = 0; n < kQvModelTableCount; ++n) {
    const QvModelTable& t = kQvModelTables[n];
    // A shared table is held against every model it serves, so one cabinet with a different
    // parameter list is enough to fail.
    for (int32_t id : modelsOf(t, n)) {
      SCOPED_TRACE("model " + std::to_string(id));
      auto it = records.find(id);
      ASSERT_NE(it, records.end());
      const Record& r = it->second;
      // Starting at -1 makes a table without any engine row come out as 0 parameters.
      int32_t highest = -1;
      for (uint32_t k = 0; k < t.header.rowCount; ++k) {
        const QvParamDescriptor& row = t.rows[k];
        // A row that links to another must have no engine index itself, and its target must be in
        // the same table and have one. A link therefore ends after one step.
        if (row.linkId != -1) {
          bool linked = false;
          for (uint32_t j = 0; j < t.header.rowCount; ++j) {
            linked = linked || (t.rows[j].paramId == row.linkId && t.rows[j].engineIndex >= 0);
          }
          EXPECT_TRUE(linked) << "row " << k << " links to no engine row";
          EXPECT_EQ(row.engineIndex, -1);
        }
        if (row.engineIndex < 0) continue;
        highest = std::max(highest, row.engineIndex);
        // Fatal on purpose: the next line indexes with this value.
        ASSERT_LT(static_cast<size_t>(row.engineIndex), r.params.size()) << "row " << k;
        const TorsaCore_Param_Entry& e = r.params[static_cast<size_t>(row.engineIndex)];
        EXPECT_EQ(row.min.type, e.kind) << "row " << k;
        // For kind 6 only the kind is compared, not the range or the default.
        if (e.kind == 6) continue;
        EXPECT_EQ(word(row.min), e.minimum) << "row " << k;
        EXPECT_EQ(word(row.max), e.maximum) << "row " << k;
        EXPECT_EQ(word(row.defaultValue), e.defaultValue) << "row " << k;
      }
      // The count follows from the highest index used: 7 parameters mean the rows reach up to
      // index 6.
      EXPECT_EQ(t.header.engineParams, highest + 1);
    }
  }
}

}  // namespace
