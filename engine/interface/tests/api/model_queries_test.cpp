/*
 * Checks what the query entries answer for a position: the model or pair of models there, single
 * model IDs, the favourite and the packed position record. The tests place or move models through
 * the fixture, query them, and compare the answers with constants or with the instance's own
 * records. Output variables often start with marker values such as 9, 77 or 0xAB, so a call that
 * wrote nothing can be told from one that wrote an answer. Bad arguments, missing instances and
 * positions above 39 are covered beside the normal reads.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/interface/flow/flow_layer.h"
#include "model_rig.h"

namespace {

using namespace modelrig;

using ModelQueries = ModelFixture;

// Positions 10 and 19 answer with a pair: the split or join as primary and the path B input or
// output model as secondary. The test reads both ends first with no split, then again after a move
// has made one.
TEST_F(ModelQueries, PathBEndsReadAsTheBranchPointWithThePathModel) {
  TorsaCore_Model_Ref out{9, 9, 9};
  // The expected values come from the instance's own records, so the test doesn't depend on which
  // catalog models a new flow starts with.
  int32_t inputB = instance()->inputs[1].model.primaryIndex;
  int32_t outputB = instance()->outputs[1].model.primaryIndex;
  ASSERT_EQ(yq_getModel(index, 10, &out), TORSACORE_OK);
  EXPECT_EQ(+out.dual, 1);
  // Without a split the split half reads as no model, though the split
  // record keeps the type a split will take.
  EXPECT_EQ(+out.primary, -1);
  EXPECT_EQ(+out.secondary, inputB);
  ASSERT_EQ(yq_getModel(index, 19, &out), TORSACORE_OK);
  EXPECT_EQ(+out.dual, 1);
  EXPECT_EQ(+out.primary, -1);
  EXPECT_EQ(+out.secondary, outputB);
  TorsaCore_Model_Ref direct{};
  ASSERT_EQ(yq_getBranchInput(index, 1, &direct), TORSACORE_OK);
  ASSERT_EQ(yq_getModel(index, 30, &out), TORSACORE_OK);
  // Branch 1 and position 30 name the same place, so both calls must fill the same record. Branch
  // 2 is refused just below, as there are two branches, 0 and 1.
  EXPECT_EQ(std::memcmp(&direct, &out, sizeof out), 0);
  EXPECT_EQ(yq_getBranchOutput(index, 2, &out), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_getBranchInput(index, 0, nullptr), TORSACORE_E_BAD_ARG);

  int32_t id = 0;
  // With 1 as the third argument the call answers the primary half, here -1 as there is no split.
  // The same call at the end of the test gives the split's model.
  ASSERT_EQ(yq_getModelID(index, 10, 1, &id), TORSACORE_OK);
  EXPECT_EQ(id, -1);
  ASSERT_EQ(yq_getSecondaryModelID(index, 10, &id), TORSACORE_OK);
  EXPECT_EQ(id, inputB);
  ASSERT_EQ(yq_getSecondaryModelID(index, 19, &id), TORSACORE_OK);
  EXPECT_EQ(id, outputB);
  // With a split and a join both halves name their models.
  place(3, MODEL_A);
  // Position 13 lies on path B, so moving the block there gives the flow a split and a join.
  ASSERT_EQ(yq_moveModel(index, 3, 13), TORSACORE_OK);
  ASSERT_EQ(yq_getModel(index, 10, &out), TORSACORE_OK);
  EXPECT_EQ(+out.primary, instance()->splits[0].model.primaryIndex);
  // Without this check the comparison above would also pass if both sides were -1.
  EXPECT_NE(+out.primary, -1);
  ASSERT_EQ(yq_getModel(index, 19, &out), TORSACORE_OK);
  EXPECT_EQ(+out.primary, instance()->joins[0].model.primaryIndex);
  EXPECT_EQ(+out.secondary, outputB);
  ASSERT_EQ(yq_getModelID(index, 10, 1, &id), TORSACORE_OK);
  EXPECT_EQ(id, instance()->splits[0].model.primaryIndex);
}

TEST_F(ModelQueries, SlotsReadTheirModelOrTheEmptyModel) {
  place(3, MODEL_A);
  TorsaCore_Model_Ref out{9, 9, 9};
  ASSERT_EQ(yq_getModel(index, 3, &out), TORSACORE_OK);
  EXPECT_EQ(+out.dual, 0);
  EXPECT_EQ(+out.primary, MODEL_A);
  ASSERT_EQ(yq_getModel(index, 4, &out), TORSACORE_OK);
  EXPECT_EQ(+out.dual, 0);
  EXPECT_EQ(+out.primary, -1);
  EXPECT_EQ(+out.secondary, -1);
  // A position above 39 writes nothing and is no error.
  TorsaCore_Model_Ref untouched{7, 7, 7};
  ASSERT_EQ(yq_getModel(index, 45, &untouched), TORSACORE_OK);
  EXPECT_EQ(+untouched.primary, 7);
  // The marker 77 must survive the query at position 45, which answers OK but leaves the output
  // alone.
  int32_t id = 77;
  ASSERT_EQ(yq_getPrimaryModelID(index, 45, &id), TORSACORE_OK);
  EXPECT_EQ(id, 77);
  ASSERT_EQ(yq_getPrimaryModelID(index, 3, &id), TORSACORE_OK);
  EXPECT_EQ(id, MODEL_A);
  ASSERT_EQ(yq_getSecondaryModelID(index, 3, &id), TORSACORE_OK);
  EXPECT_EQ(id, -1);
  EXPECT_EQ(yq_getModel(index, 3, nullptr), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_getModelID(index, 3, 1, nullptr), TORSACORE_E_BAD_ARG);
  // The fixture creates one instance, so the next index has none behind it.
  EXPECT_EQ(yq_getModel(index + 1, 3, &out), TORSACORE_E_NOT_CREATED);
}

TEST_F(ModelQueries, FavouritesStayWithTheirSlot) {
  place(23, MODEL_B);
  ASSERT_EQ(yq_setModelFavoriteIdx(index, 23, 4), TORSACORE_OK);
  // Positions that are no slot take the call but keep no favourite.
  ASSERT_EQ(yq_setModelFavoriteIdx(index, 10, 4), TORSACORE_OK);
  // Starts at 0 so that the -1 expected for position 10 must have been written by the call.
  int32_t favourite = 0;
  ASSERT_EQ(yq_getModelFavoriteIdx(index, 10, &favourite), TORSACORE_OK);
  EXPECT_EQ(favourite, -1);
  ASSERT_EQ(yq_getModelFavoriteIdx(index, 23, &favourite), TORSACORE_OK);
  EXPECT_EQ(favourite, 4);
  // A general move carries the favourite with the model.
  ASSERT_EQ(yq_moveModel(index, 23, 3), TORSACORE_OK);
  ASSERT_EQ(yq_getModelFavoriteIdx(index, 3, &favourite), TORSACORE_OK);
  EXPECT_EQ(favourite, 4);
  EXPECT_EQ(yq_getModelFavoriteIdx(index + 5, 3, &favourite), TORSACORE_E_NOT_CREATED);
  EXPECT_EQ(yq_getModelFavoriteIdx(index, 3, nullptr), TORSACORE_E_BAD_ARG);
}

}  // namespace

namespace {

using namespace modelrig;

// Builds the word from single bytes, lowest first, because record fields such as those at offsets
// 9 and 13 are not aligned. Four bytes of 0xFF read as -1.
int32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24; }

using ModelRecords = ModelFixture;

// Reads the record by byte offset: location kind at 0, favourite at 4, the dual flag at 8, the two
// catalog indices at 9 and 13, the enabled flag at 21, the list count at 22 and the first entry
// from 24.
TEST_F(ModelRecords, ThePositionRecordOfASlot) {
  place(3, MODEL_A);
  ASSERT_EQ(yq_setModelFavoriteIdx(index, 3, 5), TORSACORE_OK);
  TorsaCore_Model_Params record;
  // The fill makes a write visible: byte 0 must still be 0xAB after the refused call and after the
  // one for position 45.
  std::memset(record.bytes, 0xAB, sizeof record.bytes);
  // Too small a buffer and positions above 39 write nothing.
  EXPECT_EQ(yq_getModelAndParameters(index, 3, &record, 457), TORSACORE_E_TOO_LONG);
  EXPECT_EQ(record.bytes[0], 0xAB);
  EXPECT_EQ(yq_getModelAndParameters(index, 45, &record, sizeof record), TORSACORE_OK);
  EXPECT_EQ(record.bytes[0], 0xAB);
  EXPECT_EQ(yq_getModelAndParameters(index, 3, nullptr, sizeof record), TORSACORE_E_BAD_ARG);
  ASSERT_EQ(yq_getModelAndParameters(index, 3, &record, sizeof record), TORSACORE_OK);
  EXPECT_EQ(le32(record.bytes), TORSACORE_LOC_SLOT);
  EXPECT_EQ(le32(record.bytes + 4), 5);         // favourite
  EXPECT_EQ(record.bytes[8], 0);                // single
  EXPECT_EQ(le32(record.bytes + 9), MODEL_A);   // primary catalog index
  EXPECT_EQ(le32(record.bytes + 13), -1);
  EXPECT_EQ(record.bytes[21], 1);               // enabled
  // The same parameter is fetched through the parameter entry, so the first list entry is checked
  // against the live value and not against a fixed number.
  TorsaCore_Param_Id id{0, 0, 0};
  TorsaCore_Param_Value v{};
  ASSERT_EQ(yq_getParameter(index, 3, &id, &v), TORSACORE_OK);
  EXPECT_GT(record.bytes[22], 0);               // parameter list count
  EXPECT_EQ(le32(record.bytes + 24), v.type);
  // Comparing the four raw bytes works for whatever type the parameter has.
  EXPECT_EQ(std::memcmp(record.bytes + 28, v.value.bytes, 4), 0);
  // An empty slot reads as nothing there.
  ASSERT_EQ(yq_getModelAndParameters(index, 4, &record, sizeof record), TORSACORE_OK);
  EXPECT_EQ(le32(record.bytes), 8);
}

}  // namespace
