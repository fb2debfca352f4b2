// Model database lookups through program records, on a bundle written by
// the bundle builder, without engines behind the records.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/runtime/dsp/dsp_instance.h"
#include "engine/runtime/testing/memory_stream.h"
#include "engine/runtime/testing/test_blocks.h"
#include "tools/bundle/bundle.h"

namespace {

// Builds a small model database in memory and opens it into an instance, so that lookups can run
// from hand-made program records. The database is written first, then wrapped in a stream, then
// opened through that stream, which the rig keeps alive for the lookups. The tests vary a record's
// flags, node index and model index, and compare the result codes of the read, find and count
// calls.
struct Rig {
  iw::bundle::Files files;
  std::unique_ptr<MemoryStream> stream;
  std::unique_ptr<TorsaCore_Dsp_Instance> instance = std::make_unique<TorsaCore_Dsp_Instance>();

  Rig() {
    iw::bundle::Description d;
    d.images.emplace_back(std::vector<uint32_t>{3});
    iw::bundle::Model tuner;
    tuner.id = 875;
    // Entries 0 and 2 share id 865 but lead to inlets 21 and 23, so a search that picked the wrong
    // one would show.
    tuner.parameters = {{865, 3, 21, 0, 0, 0, {}}, {866, 3, 22, 0, 0, 0, {}}, {865, 2, 23, 0, 0, 0, {}}};
    tuner.outputs = {{868, 3, 12, 0, 0, {}}};
    iw::bundle::Model bypass;
    bypass.id = 400;
    bypass.children = {0};
    d.models = {tuner, bypass, tuner};
    // Only the id sets model 2 apart from model 0, which lets a choice be recognised by the model
    // id it yields.
    d.models[2].id = 876;
    iw::bundle::Node node;
    node.type = 875;
    node.port = 2;
    // Choices are model indexes, deliberately not in table order: choice 1 is model 2 and choice 2
    // is model 0.
    node.choices = {1, 2, 0};
    d.nodes = {node};
    std::string error;
    EXPECT_TRUE(iw::bundle::build(d, testBlockSizes, files, error)) << error;
    stream = std::make_unique<MemoryStream>(files.modelDatabase);
    EXPECT_EQ(res_openModelDatabase(&instance->modelDb, stream->get()), TORSACORE_OK);
  }

  // The braces zero the whole record, so fields not set here start from a known value.
  static TorsaCore_Program_Record record(uint32_t flags, int32_t node, int32_t model) {
    TorsaCore_Program_Record r{};
    r.flags = flags;
    r.nodeIndex = node;
    r.modelIndex = model;
    return r;
  }
};

constexpr uint32_t kBound = TORSACORE_PROGRAM_LOADED | TORSACORE_PROGRAM_BOUND;

TEST(ProgramLookup, ParametersAndOutputsOfTheRecordsModel) {
  Rig rig;
  TorsaCore_Dsp_Instance* in = rig.instance.get();
  TorsaCore_Program_Record r = Rig::record(kBound, 0, 0);
  EXPECT_EQ(res_getNodeEntryCount(in, &r), 3u);
  TorsaCore_Param_Entry e;
  ASSERT_EQ(res_readNodeEntry(in, &r, &e, 1), TORSACORE_OK);
  EXPECT_EQ(e.id, 866);
  // The model has entries 0 to 2, so 3 is the first index refused.
  EXPECT_EQ(res_readNodeEntry(in, &r, &e, 3), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(res_readNodeEntry(in, &r, nullptr, 0), TORSACORE_E_BAD_ARG);
  uint32_t index = 99;
  // Two entries carry 865: the first in entry order counts.
  ASSERT_EQ(res_findNodeEntry(in, &r, 865, &index), TORSACORE_OK);
  EXPECT_EQ(index, 0u);
  int32_t inlet = 0;
  ASSERT_EQ(res_getInletId(in, &r, 866, &inlet), TORSACORE_OK);
  EXPECT_EQ(inlet, 22);
  EXPECT_EQ(res_getInletId(in, &r, 1, &inlet), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(res_getOutputCount(in, &r), 1u);
  TorsaCore_Output_Entry o;
  ASSERT_EQ(res_readOutputEntry(in, &r, 0, &o), TORSACORE_OK);
  EXPECT_EQ(o.valueIndex, 12);
  EXPECT_EQ(res_readOutputEntry(in, &r, 1, &o), TORSACORE_E_BAD_ARG);
  int32_t id = 0;
  ASSERT_EQ(res_getModelId(in, &r, &id), TORSACORE_OK);
  EXPECT_EQ(id, 875);
}

TEST(ProgramLookup, RecordsThatAreNotLoadedAndBound) {
  Rig rig;
  TorsaCore_Dsp_Instance* in = rig.instance.get();
  struct Case {
    uint32_t flags;
    int32_t model;
    TorsaCore_Result read;  // res_readNodeEntry, res_getModelId
    TorsaCore_Result find;  // res_findNodeEntry
  };
  // A missing flag gives NOT_READY before the model index matters. With both flags set, an index
  // outside 0 to 2 makes reads fail with BAD_ARG, while searches report NOT_FOUND.
  const Case cases[] = {
      {0, 0, TORSACORE_E_NOT_READY, TORSACORE_E_NOT_READY},
      {TORSACORE_PROGRAM_LOADED, 0, TORSACORE_E_NOT_READY, TORSACORE_E_NOT_READY},
      {TORSACORE_PROGRAM_BOUND, 0, TORSACORE_E_NOT_READY, TORSACORE_E_NOT_READY},
      {kBound, -1, TORSACORE_E_BAD_ARG, TORSACORE_E_NOT_FOUND},
      {kBound, 3, TORSACORE_E_BAD_ARG, TORSACORE_E_NOT_FOUND},
  };
  for (const Case& c : cases) {
    TorsaCore_Program_Record r = Rig::record(c.flags, 0, c.model);
    TorsaCore_Param_Entry e;
    int32_t id;
    uint32_t index;
    // The count calls have no result code, so every unusable record counts as 0.
    EXPECT_EQ(res_getNodeEntryCount(in, &r), 0u) << c.flags << " " << c.model;
    EXPECT_EQ(res_getOutputCount(in, &r), 0u);
    EXPECT_EQ(res_readNodeEntry(in, &r, &e, 0), c.read);
    EXPECT_EQ(res_getModelId(in, &r, &id), c.read);
    EXPECT_EQ(res_findNodeEntry(in, &r, 865, &index), c.find);
    EXPECT_EQ(res_getInletId(in, &r, 865, &id), c.find);
  }
  EXPECT_EQ(res_getNodeEntryCount(in, nullptr), 0u);
}

TEST(ProgramLookup, NodeRecordAndChoices) {
  Rig rig;
  TorsaCore_Dsp_Instance* in = rig.instance.get();
  // The node record and its choices need only the loaded bit.
  TorsaCore_Program_Record r = Rig::record(TORSACORE_PROGRAM_LOADED, 0, -1);
  TorsaCore_Node_Record n;
  ASSERT_EQ(res_readNodeRecord(in, &r, &n), TORSACORE_OK);
  EXPECT_EQ(n.typeId, 875);
  EXPECT_EQ(res_readNodeRecord(in, &r, nullptr), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(res_getChoiceCount(in, &r), 3u);
  TorsaCore_Model_Db_Record m;
  ASSERT_EQ(res_readChoiceModel(in, &r, 1, &m), TORSACORE_OK);
  // Choice 1 holds model index 2, whose id is 876.
  EXPECT_EQ(m.modelId, 876);
  EXPECT_EQ(res_readChoiceModel(in, &r, 3, &m), TORSACORE_E_BAD_ARG);
  uint32_t choice = 99;
  ASSERT_EQ(res_findChoice(in, &r, 875, &choice), TORSACORE_OK);
  // The search goes by model id and returns the position in the choice list: 875 is model 0, held
  // at position 2.
  EXPECT_EQ(choice, 2u);
  EXPECT_EQ(res_findChoice(in, &r, 12, &choice), TORSACORE_E_NOT_FOUND);

  // The bound bit alone is not enough here, just as the loaded bit alone is not enough for the
  // model lookups.
  TorsaCore_Program_Record unloaded = Rig::record(TORSACORE_PROGRAM_BOUND, 0, -1);
  EXPECT_EQ(res_readNodeRecord(in, &unloaded, &n), TORSACORE_E_NOT_READY);
  EXPECT_EQ(res_getChoiceCount(in, &unloaded), 0u);
  EXPECT_EQ(res_readChoiceModel(in, &unloaded, 0, &m), TORSACORE_E_NOT_READY);
  EXPECT_EQ(res_findChoice(in, &unloaded, 875, &choice), TORSACORE_E_NOT_READY);
  TorsaCore_Program_Record noNode = Rig::record(TORSACORE_PROGRAM_LOADED, -1, -1);
  EXPECT_EQ(res_readNodeRecord(in, &noNode, &n), TORSACORE_E_BAD_ARG);
  // As with a bad model index, the search says NOT_FOUND where the read says BAD_ARG.
  EXPECT_EQ(res_findChoice(in, &noNode, 875, &choice), TORSACORE_E_NOT_FOUND);
  // The node table has one record, so index 1 is just past it.
  TorsaCore_Program_Record pastTable = Rig::record(TORSACORE_PROGRAM_LOADED, 1, -1);
  EXPECT_EQ(res_readNodeRecord(in, &pastTable, &n), TORSACORE_E_BAD_ARG);
}

}  // namespace
