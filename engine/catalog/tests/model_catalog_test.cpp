/*
 * Checks the model catalogue from its raw tables up to whole model records: id and index maps,
 * costs, model details, reference parsing, group positions, record comparison and text lookup. The
 * fixture builds the two maps before each test body, since the lookups take no table argument and
 * read shared state. Most tests walk an array of cases that pairs an input with a result code and
 * the expected outputs. Outputs are usually preset to an odd value such as 7, 99 or -9, so a case
 * can also tell whether a failing call wrote to them or left them alone.
 */
#include "engine/catalog/model_catalog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class EngineCatalog : public ::testing::Test {
 protected:
  // The id map is built first, then the index map. ASSERT makes a failed build skip the test body
  // instead of producing a string of misleading lookup failures. As this runs once per test in the
  // same process, both builds must also succeed over tables that are already built.
  void SetUp() override {
    ASSERT_EQ(catalog_buildIdMap(), 0);
    ASSERT_EQ(catalog_buildIndexMap(), 0);
  }
};

// A type's size is a multiple of its alignment, so 9 bytes means the reference is aligned to one
// byte and its indices may sit at odd addresses. That is why the tests below copy them with
// int32_t(...) before streaming or comparing them.
TEST_F(EngineCatalog, RecordsHaveTheirStoredSizes) {
  EXPECT_EQ(sizeof(TorsaCore_Model_Ref), 9u);
  EXPECT_EQ(sizeof(TorsaCore_Catalogue_Row), 52u);
  EXPECT_EQ(sizeof(TorsaCore_Group_Row), 48u);
  EXPECT_EQ(sizeof(TorsaCore_Model_Info), 32u);
}

// An index without a row is still a success: 0, 1, 10 and 11 return 0 and write -1. An index
// outside 0 to 72 returns -3 and leaves the output as it was, here 7.
TEST_F(EngineCatalog, IdMapLeavesTheIndicesWithoutRowsAtMinusOne) {
  struct Case {
    int32_t index;
    TorsaCore_Result rc;
    int32_t id;
  } cases[] = {
      {0, 0, -1},   {1, 0, -1},   {10, 0, -1},  {11, 0, -1},  {2, 0, 629},  {3, 0, 657},
      {6, 0, 685},  {8, 0, 610},  {9, 0, 660},  {12, 0, 561}, {24, 0, 366}, {38, 0, 1},
      {72, 0, 606}, {73, -3, 7},  {-1, -3, 7},
  };
  for (const Case& c : cases) {
    int32_t id = 7;
    EXPECT_EQ(catalog_idOfIndex(c.index, &id), c.rc) << c.index;
    EXPECT_EQ(id, c.id) << c.index;
  }
  int32_t unmapped = 0;
  for (int32_t i = 0; i < TORSACORE_CATALOG_INDICES; ++i) {
    // Starts at 0, not -1, so that an index is counted only when the call really wrote -1.
    int32_t id = 0;
    catalog_idOfIndex(i, &id);
    if (id == -1) ++unmapped;
  }
  EXPECT_EQ(unmapped, 4);
}

// Of the 73 indices 4 have no id, which leaves 69; the second row for id 610 brings the table to
// 70. Both 610 rows carry index 8, so a search may land on either of them.
TEST_F(EngineCatalog, ModelTableIsSortedWithTheInputRowKeptTwice) {
  int32_t count = 0;
  const TorsaCore_Model_Row* rows = catalog_modelRows(&count);
  ASSERT_EQ(count, 70);
  int32_t inputRows = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) {
      // Less-or-equal, because the two rows with id 610 stand side by side.
      EXPECT_LE(rows[i - 1].modelId, rows[i].modelId) << i;
    }
    EXPECT_EQ(rows[i].cost, 0);
    if (rows[i].modelId == 610) {
      ++inputRows;
      EXPECT_EQ(rows[i].catalogIndex, 8);
    }
  }
  EXPECT_EQ(inputRows, 2);
  // A second build finds the table sorted and keeps it as it is.
  ASSERT_EQ(catalog_buildIdMap(), 0);
  EXPECT_EQ(catalog_modelRows(&count)[0].modelId, 1);
  EXPECT_EQ(catalog_modelRows(&count)[69].modelId, 695);
}

// The two lookups treat a miss differently. catalog_findIndex returns -21 and writes -1, while
// catalog_findCost returns -21 and leaves its output untouched, so cost stays 99.
TEST_F(EngineCatalog, LookupsById) {
  struct Case {
    int32_t id;
    TorsaCore_Result rc;
    int32_t index;
  } cases[] = {
      {610, 0, 8}, {361, -21, -1}, {1, 0, 38}, {695, 0, 7}, {604, 0, 71}, {841, -21, -1}, {0, -21, -1},
  };
  for (const Case& c : cases) {
    int32_t index = 99;
    EXPECT_EQ(catalog_findIndex(c.id, &index), c.rc) << c.id;
    EXPECT_EQ(index, c.index) << c.id;
    int32_t cost = 99;
    EXPECT_EQ(catalog_findCost(c.id, &cost), c.rc) << c.id;
    EXPECT_EQ(cost, c.rc == 0 ? 0 : 99) << c.id;
  }
}

// The block kind decides which ids are priced. Kind 0 ignores both, so the unknown 12345 costs 0.
// Kind 17 reads only modelId, so 361, which has no row, does no harm as the second id. Kind 16
// needs both, so {16, 413, 999} gives -21. Kind 30 is accepted and 31 is refused with -3. On
// failure the cost keeps its preset -9.
TEST_F(EngineCatalog, ModelCostByBlockKind) {
  struct Case {
    TorsaCore_Model_Key key;
    TorsaCore_Result rc;
    int32_t cost;
  } cases[] = {
      {{0, 12345, 999}, 0, 0},    // no model costs nothing
      {{1, 413, -1}, 0, 0},       {{17, 604, 361}, 0, 0},
      {{16, 413, 405}, 0, 0},     // both halves, two zero costs
      {{18, 604, 606}, 0, 0},     {{16, 413, 999}, -21, -9},
      {{1, 999, -1}, -21, -9},    {{31, 413, -1}, -3, -9},
      {{30, 413, -1}, 0, 0},
  };
  for (const Case& c : cases) {
    int32_t cost = -9;
    EXPECT_EQ(catalog_getModelCost(&c.key, &cost), c.rc) << c.key.blockKind << " " << c.key.modelId;
    EXPECT_EQ(cost, c.cost) << c.key.blockKind << " " << c.key.modelId;
  }
  // The limit is inclusive: 9000 still passes and 9001 does not.
  EXPECT_TRUE(catalog_isBelowBudget(9000));
  EXPECT_FALSE(catalog_isBelowBudget(9001));
}

// countA and paramCount are separate values and neither can stand in for the other: id 146 has 10
// and 20, id 385 has 3 and 5, and id 545 has 15 and 14.
TEST_F(EngineCatalog, ModelInfoFromTheCatalogue) {
  struct Case {
    int32_t id;
    TorsaCore_Result rc;
    int32_t kind, subKind, countA, stereo, params, meter;
  } cases[] = {
      {493, 0, 20, 5, 5, 0, 5, 0},  {1, 0, 9, 1, 12, 1, 12, 0},   {65, 0, 8, 1, 19, 1, 19, 0},
      {146, 0, 8, 1, 10, 1, 20, 0}, {366, 0, 5, 0, 8, 0, 8, 1},   {385, 0, 7, 0, 3, 0, 5, 0},
      {545, 0, 16, 2, 15, 0, 14, 0}, {610, 0, 0, 7, 3, 0, 3, 0},  {676, 0, 2, 9, 2, 0, 3, 0},
      {859, 0, 6, 1, 5, 0, 5, 0},   {361, -21, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TorsaCore_Model_Info info = {};
    EXPECT_EQ(catalog_getModelInfo(c.id, &info), c.rc) << c.id;
    if (c.rc < 0) {
      // An id that gives -21 must have no catalogue row either; its details are not compared.
      EXPECT_EQ(catalog_rowOfId(c.id), nullptr);
      continue;
    }
    EXPECT_EQ(info.modelId, c.id);
    EXPECT_EQ(info.kind, c.kind) << c.id;
    EXPECT_EQ(info.subKind, c.subKind) << c.id;
    EXPECT_EQ(info.countA, c.countA) << c.id;
    EXPECT_EQ(info.stereo, c.stereo) << c.id;
    EXPECT_EQ(info.paramCount, c.params) << c.id;
    EXPECT_EQ(info.meterFlag, c.meter) << c.id;
    EXPECT_EQ(info.flag1, 0) << c.id;
  }
}

// The class rule on the primary index, and the block kind the resolution
// gives, through the parse a host's reference takes.
TEST_F(EngineCatalog, ReferencesParseToClassAndBlockKind) {
  // Each reference reads dual, primary, secondary. The dual flag changes the kind: index 71 alone
  // gives 17, and {1, 71, 72} gives 18 with ids 604 and 606. A secondary of -1 is allowed and
  // leaves the second id at -1. Primaries -1 and -2 parse to class 0, but -5 is refused with -302.
  // So are 0 and 8, although 8 has an id in the map.
  struct Case {
    TorsaCore_Model_Ref ref;
    TorsaCore_Result rc;
    int32_t modelClass, kind, id, second;
  } cases[] = {
      {{0, 28, 0}, 0, 1, 1, 413, -1},     {{0, 34, 0}, 0, 1, 8, 65, -1},
      {{0, 38, 0}, 0, 1, 8, 1, -1},       {{0, 71, 0}, 0, 1, 17, 604, -1},
      {{0, 40, 0}, 0, 1, 20, 493, -1},    {{1, 71, 72}, 0, 1, 18, 604, 606},
      {{1, 28, 27}, 0, 1, 16, 413, 405},  {{1, 28, -1}, 0, 1, 16, 413, -1},
      {{0, 4, 0}, 0, 2, 1, 665, -1},      {{0, 5, 0}, 0, 2, 2, 676, -1},
      {{0, 7, 0}, 0, 2, 3, 695, -1},      {{0, 6, 0}, 0, 2, 0, 685, -1},
      {{0, 2, 0}, 0, 3, 0, 629, -1},      {{0, 3, 0}, 0, 3, 0, 657, -1},
      {{0, 10, 0}, 0, 4, 0, -1, -1},      {{0, 11, 0}, 0, 5, 0, -1, -1},
      {{0, -1, 0}, 0, 0, 0, -1, -1},      {{0, -2, 0}, 0, 0, 0, -1, -1},
      {{0, 73, 0}, -302, 0, 0, 0, 0},     {{0, 0, 0}, -302, 0, 0, 0, 0},
      {{0, 8, 0}, -302, 0, 0, 0, 0},      {{1, 28, 73}, -302, 0, 0, 0, 0},
      {{0, -5, 0}, -302, 0, 0, 0, 0},     {{1, 28, -7}, -302, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    TorsaCore_Model_Record record;
    // The non-zero fill makes a field that parsing forgets to write show up as a wrong value.
    std::memset(&record, 0x5A, sizeof record);
    SCOPED_TRACE(testing::Message() << "ref " << int(c.ref.dual) << "/" << int32_t(c.ref.primary) << "/"
                                    << int32_t(c.ref.secondary));
    ASSERT_EQ(flow_parseModelRef(&c.ref, &record), c.rc);
    // These three are checked before the failure exit because a refused reference must still leave
    // its dual flag, primary index and a favourite of -1 in the record.
    EXPECT_EQ(record.dual, uint8_t(c.ref.dual));
    EXPECT_EQ(record.primaryIndex, int32_t(c.ref.primary));
    EXPECT_EQ(record.favourite, -1);
    if (c.rc < 0) continue;
    int32_t modelClass = -1;
    // The class is worked out a second time from the primary index alone and must agree with the
    // one parsing stored.
    model_classOfIndex(&record, &modelClass);
    EXPECT_EQ(modelClass, c.modelClass);
    EXPECT_EQ(record.resolved.modelClass, c.modelClass);
    EXPECT_EQ(record.resolved.key.blockKind, c.kind);
    EXPECT_EQ(record.resolved.key.modelId, c.id);
    EXPECT_EQ(record.resolved.key.secondId, c.second);
    EXPECT_EQ(record.primaryId, c.id);
  }
}

// The class rule looks at the range only, not at whether the index can be used: 0, 1, 8 and 9 get
// class 1 although parsing refuses 0 and 8. An index outside 0 to 72 is no error but gives class
// 0, so the loop runs from -2 to 80 to cross both ends.
TEST_F(EngineCatalog, ClassRuleCoversEveryIndex) {
  TorsaCore_Model_Record record;
  model_clearRecord(&record);
  for (int32_t index = -2; index <= 80; ++index) {
    record.primaryIndex = index;
    int32_t expected = 1;
    if (index < 0 || index > 72) expected = 0;
    else if (index == 2 || index == 3) expected = 3;
    else if (index >= 4 && index <= 7) expected = 2;
    else if (index == 10) expected = 4;
    else if (index == 11) expected = 5;
    int32_t modelClass = -1;
    ASSERT_EQ(model_classOfIndex(&record, &modelClass), 0);
    EXPECT_EQ(modelClass, expected) << index;
  }
}

TEST_F(EngineCatalog, EveryBlockIndexButTheEmptyOnesHasAGroupRow) {
  for (int32_t index = 0; index < TORSACORE_CATALOG_INDICES; ++index) {
    const TorsaCore_Group_Row* row = catalog_groupRowOfIndex(index);
    // Indices below 12 have no group row, even those with an id, such as 2 or 8.
    bool expected = index >= 12;
    EXPECT_EQ(row != nullptr, expected) << index;
    if (!row) continue;
    EXPECT_EQ(row->catalogIndex, index);
    int32_t id = 0;
    catalog_idOfIndex(index, &id);
    EXPECT_EQ(row->modelId, id);
    EXPECT_EQ(row->secondId, -1);
    EXPECT_EQ(row->flags, 0x10000u);
    // Ties the tables together: the id in a group row must also have a catalogue row.
    EXPECT_NE(catalog_rowOfId(row->modelId), nullptr) << row->modelId;
  }
  EXPECT_EQ(catalog_groupRowOfIndex(73), nullptr);
  EXPECT_EQ(catalog_groupRowOfIndex(-1), nullptr);
}

// Unlike catalog_idOfIndex, a failing call here does write its output, so 99 becomes 0. Index 8
// and the empty -1 give -21, while 80 lies outside the table and gives -3.
TEST_F(EngineCatalog, KindOfReference) {
  struct Case {
    TorsaCore_Model_Ref ref;
    TorsaCore_Result rc;
    int32_t kind;
  } cases[] = {
      {{0, 28, 0}, 0, 1},    {{0, 71, 0}, 0, 17},  {{1, 71, 72}, 0, 18}, {{1, 28, 27}, 0, 16},
      {{0, 40, 0}, 0, 20},   {{0, 8, 0}, -21, 0},  {{1, 8, 8}, -21, 0},  {{0, -1, 0}, -21, 0},
      {{0, 80, 0}, -3, 0},
  };
  for (const Case& c : cases) {
    int32_t kind = 99;
    EXPECT_EQ(model_kindOfRef(&c.ref, &kind), c.rc) << int32_t(c.ref.primary);
    EXPECT_EQ(kind, c.kind) << int32_t(c.ref.primary);
  }
}

TEST_F(EngineCatalog, GroupLookups) {
  int32_t ordinal = -9, column = -9, row = -9;
  TorsaCore_Model_Key compressor = {1, 366, -1};
  EXPECT_TRUE(catalog_findInGroup(&compressor, true, 3, &ordinal, &column, &row));
  // In column 0 the ordinal is one more than the row: 1 for row 0 here, 14 for row 13 in group 15.
  EXPECT_EQ(ordinal, 1);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 0);

  // Group 15 holds twelve kind-1 rows before its kind-8 rows.
  TorsaCore_Model_Key stereo = {8, 351, -1};
  EXPECT_TRUE(catalog_findInGroup(&stereo, true, 15, &ordinal, &column, &row));
  EXPECT_EQ(ordinal, 14);
  EXPECT_EQ(row, 13);
  // The id is in the group, but under kind 8, so asking for kind 1 finds nothing.
  TorsaCore_Model_Key wrongKind = {1, 351, -1};
  EXPECT_FALSE(catalog_findInGroup(&wrongKind, true, 15, &ordinal, &column, &row));
  // With false the search takes the id from secondId and ignores the kind: {0, 0, 351} lands on
  // the same row 13. The rows' own secondId is -1, so the match is against their modelId.
  TorsaCore_Model_Key bySecond = {0, 0, 351};
  EXPECT_TRUE(catalog_findInGroup(&bySecond, false, 15, &ordinal, &column, &row));
  EXPECT_EQ(row, 13);
  EXPECT_FALSE(catalog_findInGroup(&stereo, true, 20, &ordinal, &column, &row));

  int32_t group = -9;
  TorsaCore_Model_Key cab = {17, 532, -1};
  ASSERT_EQ(catalog_findInGroups(&cab, true, &group, &column, &row), 0);
  EXPECT_EQ(group, 12);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 18);
  // The result is 0 even when nothing is found, so a caller must preset group and check it
  // afterwards. A miss writes column 0 and leaves group and row alone.
  group = row = column = -9;
  TorsaCore_Model_Key missing = {17, 413, -1};
  ASSERT_EQ(catalog_findInGroups(&missing, true, &group, &column, &row), 0);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(group, -9);
  EXPECT_EQ(row, -9);

  const TorsaCore_Group_Row* first = nullptr;
  ASSERT_EQ(catalog_groupRow(2, 0, 0, &first), 0);
  TorsaCore_Model_Key pedal = {1, 447, -1};
  EXPECT_TRUE(catalog_findInRows(&pedal, true, first, 7, &ordinal));
  EXPECT_EQ(ordinal, 4);
  EXPECT_FALSE(catalog_findInRows(&cab, true, first, 7, &ordinal));
  // On a miss the ordinal equals the number of rows searched, here the 7 passed in.
  EXPECT_EQ(ordinal, 7);

  // The cells probe the table's edges: row 18 is the last in group 12 and 19 gives -3. Group 0 has
  // no rows, which lets a position with group 0 mean that the model has no place.
  struct Cell {
    int32_t group, column, row;
    TorsaCore_Result rc;
    int32_t id;
  } cells[] = {
      {12, 0, 18, 0, 532}, {15, 0, 23, 0, 345}, {16, 0, 0, 0, 493}, {12, 1, 0, -3, 0},
      {12, 0, 19, -3, 0},  {0, 0, 0, -3, 0},    {20, 0, 0, -3, 0},  {2, 3, 0, -3, 0},
      {2, 0, -1, -3, 0},
  };
  for (const Cell& c : cells) {
    const TorsaCore_Group_Row* found = nullptr;
    EXPECT_EQ(catalog_groupRow(c.group, c.column, c.row, &found), c.rc) << c.group << "/" << c.row;
    if (c.rc == 0) {
      EXPECT_EQ(found->modelId, c.id);
    }
  }
}

TEST_F(EngineCatalog, LocatingPlacesBothHalvesInTheGroupTable) {
  TorsaCore_Model_Record record;
  TorsaCore_Model_Ref amp = {0, 34, 0};
  ASSERT_EQ(flow_parseModelRef(&amp, &record), 0);
  EXPECT_EQ(record.primaryPos.group, 6);
  EXPECT_EQ(record.primaryPos.row, 3);

  // A dual cabinet: the primary half's kind is 18, which no row carries; the
  // second half is found by its id alone.
  TorsaCore_Model_Ref dual = {1, 71, 72};
  ASSERT_EQ(flow_parseModelRef(&dual, &record), 0);
  EXPECT_EQ(record.primaryPos.group, 0);
  EXPECT_EQ(record.secondaryPos.group, 12);
  EXPECT_EQ(record.secondaryPos.row, 1);

  // Index 3 is class 3, not a block, so parsing succeeds and its position stays at group 0, row 0.
  TorsaCore_Model_Ref join = {0, 3, 0};
  ASSERT_EQ(flow_parseModelRef(&join, &record), 0);
  EXPECT_EQ(record.primaryPos.group, 0);
  EXPECT_EQ(record.primaryPos.row, 0);

  // Class 6 is outside the 0 to 5 that the class rule gives, so it has to be forced into the
  // record to reach the -4 result.
  record.resolved.modelClass = 6;
  EXPECT_EQ(model_locateInGroups(&record), -4);
}

// Goes the opposite way to parsing, from a resolved class and key back to indices and positions.
// {1, {18, 604, 606}} becomes a dual record with indices 71 and 72, while the single block {1, {1,
// 455, 361}} drops its second id to -1. An unknown id gives -21 but stays in the record; class 6
// gives -47 and leaves both ids at -1.
TEST_F(EngineCatalog, RecordOfAPlacedModel) {
  struct Case {
    TorsaCore_Model_Class resolved;
    TorsaCore_Result rc;
    uint8_t dual;
    int32_t id, second, index, secondIndex, group, row;
  } cases[] = {
      {{1, {17, 604, -1}}, 0, 0, 604, -1, 71, -1, 12, 0},
      {{1, {18, 604, 606}}, 0, 1, 604, 606, 71, 72, 0, 0},
      {{1, {1, 455, 361}}, 0, 0, 455, -1, 31, -1, 2, 5},
      {{2, {1, 665, -1}}, 0, 0, 665, -1, 4, -1, 0, 0},
      {{4, {0, 610, -1}}, 0, 0, 610, -1, 8, -1, 0, 0},
      {{0, {0, 413, 405}}, 0, 0, -1, -1, -1, -1, 0, 0},
      {{1, {1, 999, -1}}, -21, 0, 999, -1, -1, -1, 0, 0},
      {{6, {1, 413, -1}}, -47, 0, -1, -1, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    // Left uninitialised, so the checks below need the call to fill these fields even when it
    // fails.
    TorsaCore_Model_Record record;
    SCOPED_TRACE(testing::Message() << "class " << c.resolved.modelClass << " id " << c.resolved.key.modelId);
    EXPECT_EQ(model_recordOfClass(&c.resolved, &record), c.rc);
    EXPECT_EQ(record.dual, c.dual);
    EXPECT_EQ(record.primaryId, c.id);
    EXPECT_EQ(record.secondaryId, c.second);
    EXPECT_EQ(record.primaryIndex, c.index);
    EXPECT_EQ(record.secondaryIndex, c.secondIndex);
    EXPECT_EQ(record.primaryPos.group, c.group);
    EXPECT_EQ(record.primaryPos.row, c.row);
  }
}

// A cleared record holds id 361, which has no row, in both halves and -1 in both indices. This
// differs from the -1 ids that parsing gives for an empty reference.
TEST_F(EngineCatalog, EmptyRecordAndComparison) {
  TorsaCore_Model_Record empty;
  std::memset(&empty, 0x5A, sizeof empty);
  ASSERT_EQ(model_clearRecord(&empty), 0);
  EXPECT_EQ(empty.dual, 0);
  EXPECT_EQ(empty.primaryId, 361);
  EXPECT_EQ(empty.secondaryId, 361);
  EXPECT_EQ(empty.primaryIndex, -1);
  EXPECT_EQ(empty.secondaryIndex, -1);
  EXPECT_EQ(empty.primaryPos.group, 0);
  EXPECT_EQ(empty.secondaryPos.row, 0);
  EXPECT_EQ(empty.resolved.modelClass, 0);
  EXPECT_EQ(empty.resolved.key.modelId, 0);
  EXPECT_EQ(empty.favourite, -1);

  // Starts from a cleared record, so two records differ only in their resolved part.
  auto record = [](int32_t modelClass, int32_t kind, int32_t id, int32_t second) {
    TorsaCore_Model_Record r;
    model_clearRecord(&r);
    r.resolved = {modelClass, {kind, id, second}};
    return r;
  };
  struct Case {
    TorsaCore_Model_Record a, b;
    // Holds three outcomes: 1 for equal, 0 for different and a negative code for a class that
    // cannot be compared. A first record of class 0 gives 1 whatever the second holds. The second
    // id counts for kinds 16 and 18 only, so 413/405 and 413/409 differ under kind 16.
    TorsaCore_Result equal;
  } cases[] = {
      {record(0, 0, 1, 2), record(1, 4, 5, 6), 1},
      {record(1, 1, 413, -1), record(1, 1, 413, 999), 1},   // a single block ignores the second id
      {record(1, 1, 413, -1), record(1, 1, 405, -1), 0},
      {record(1, 8, 413, -1), record(1, 1, 413, -1), 0},
      {record(1, 16, 413, 405), record(1, 16, 413, 405), 1},
      {record(1, 16, 413, 405), record(1, 16, 413, 409), 0},
      {record(1, 18, 604, 606), record(1, 18, 604, 604), 0},
      {record(2, 1, 665, -1), record(2, 1, 665, -1), 1},
      {record(3, 0, 629, -1), record(3, 0, 657, -1), 0},
      {record(6, 0, 629, -1), record(6, 0, 629, -1), -47},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(model_equals(&c.a, &c.b), c.equal)
        << c.a.resolved.modelClass << " " << c.a.resolved.key.modelId << " " << c.b.resolved.key.modelId;
  }
}

TEST_F(EngineCatalog, TextLookup) {
  // The entry with a null key ends the table, and its text is the default. With a null text there,
  // an unknown key gives -21.
  const TorsaCore_Text_Entry plain[] = {{"amp", "Amplifier"}, {"cab", "Cabinet"}, {nullptr, nullptr}};
  const TorsaCore_Text_Entry withDefault[] = {{"amp", "Amplifier"}, {nullptr, "Unknown"}};
  char buffer[16];

  std::memset(buffer, '#', sizeof buffer);
  // The result is the length without the terminator, but the terminator needs room too: "Cabinet"
  // has 7 characters and just fits in 8 bytes. With 7 the call gives -42 and writes nothing, as
  // the '#' shows.
  EXPECT_EQ(catalog_lookupText(plain, "cab", buffer, 8), 7);
  EXPECT_STREQ(buffer, "Cabinet");

  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(catalog_lookupText(plain, "cab", buffer, 7), -42);
  EXPECT_EQ(buffer[0], '#');

  EXPECT_EQ(catalog_lookupText(plain, "fx", buffer, 16), -21);
  EXPECT_EQ(catalog_lookupText(withDefault, "fx", buffer, 16), 7);
  EXPECT_STREQ(buffer, "Unknown");
  EXPECT_EQ(catalog_lookupText(withDefault, "amp", buffer, 0), -42);
}

}  // namespace
