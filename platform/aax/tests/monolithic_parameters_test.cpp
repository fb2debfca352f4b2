// The stand-in base: its describe and the synchronised values it hands to
// RenderAudio.
#include "platform/aax/aax_monolithic_parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/aax/mock_host/recorded_description.h"

namespace {

// Makes the protected hooks observable: each RenderAudio call adds one entry to calls, even when
// it brought no values. EffectInit answers -5 so that the test can tell its result from a plain
// success.
class Recording : public AAX_CMonolithicParameters {
 public:
  std::vector<std::vector<std::pair<std::string, float>>> calls;
  int inits = 0;

 protected:
  AAX_Result EffectInit() override {
    ++inits;
    return -5;
  }
  void RenderAudio(AAX_SInstrumentRenderInfo*, const TParamValPair* values[], int32_t count) override {
    // Ids and values are copied out here, so the checks made after the render do not depend on how
    // long the base keeps the pairs.
    std::vector<std::pair<std::string, float>> got;
    for (int32_t k = 0; k < count; ++k) {
      float v = 0.0f;
      values[k]->second->GetValueAsFloat(&v);
      got.emplace_back(values[k]->first, v);
    }
    calls.push_back(got);
  }
};

TEST(MonolithicParameters, InitializeAnswersEffectInit) {
  Recording r;
  EXPECT_EQ(r.Initialize(nullptr, nullptr), -5);
  EXPECT_EQ(r.inits, 1);
}

// The ids are set as "3" then "1", so an order sorted by id would fail. The second render gets
// nothing because a value is handed over once.
TEST(MonolithicParameters, ValuesReachTheNextRenderInTheirOrder) {
  Recording r;
  r.SetSynchronizedValue("3", AAX_StandInValue::Float(0.5f));
  r.SetSynchronizedValue("1", AAX_StandInValue::Float(0.25f));
  r.RenderEntry(nullptr);
  r.RenderEntry(nullptr);
  ASSERT_EQ(r.calls.size(), 2u);
  EXPECT_EQ(r.calls[0], (std::vector<std::pair<std::string, float>>{{"3", 0.5f}, {"1", 0.25f}}));
  EXPECT_TRUE(r.calls[1].empty());
}

TEST(MonolithicParameters, OneRenderTakesAtMostItsShareAndAFullQueueRefuses) {
  Recording r;
  uint32_t pushed = 0;
  while (r.SetSynchronizedValue(std::to_string(pushed).c_str(), AAX_StandInValue::Float(1.0f))) ++pushed;
  // The queue holds one value less than kCapacity; the push after that returns false and ends the
  // loop.
  EXPECT_EQ(pushed, AAX_SynchronizedValues::kCapacity - 1);
  r.RenderEntry(nullptr);
  ASSERT_EQ(r.calls[0].size(), AAX_SynchronizedValues::kPerRender);
  EXPECT_EQ(r.calls[0][0].first, "0");
  r.RenderEntry(nullptr);
  // Ids are the push numbers, so the first render took 0 to kPerRender - 1 and the second has to
  // begin at kPerRender, with none lost or repeated.
  EXPECT_EQ(r.calls[1][0].first, std::to_string(AAX_SynchronizedValues::kPerRender));
  // Uninitialize drops what is left.
  r.Uninitialize();
  r.RenderEntry(nullptr);
  EXPECT_TRUE(r.calls[2].empty());
}

TEST(MonolithicParameters, ALongIdIsCut) {
  Recording r;
  // The 100 characters must stay above kIdBytes - 1. With a larger kIdBytes, substr would return
  // the whole id and the test would no longer see a cut.
  const std::string id(100, '7');
  r.SetSynchronizedValue(id.c_str(), AAX_StandInValue::Float(1.0f));
  r.RenderEntry(nullptr);
  EXPECT_EQ(r.calls[0][0].first, id.substr(0, AAX_SynchronizedValues::kIdBytes - 1));
}

TEST(MonolithicParameters, ValuesGiveOnlyTheirOwnType) {
  int32_t i = 9;
  float f = 9.0f;
  bool b = false;
  EXPECT_FALSE(AAX_StandInValue::Float(1.0f).GetValueAsInt32(&i));
  EXPECT_FALSE(AAX_StandInValue::Int32(1).GetValueAsFloat(&f));
  EXPECT_FALSE(AAX_StandInValue::Bool(true).GetValueAsInt32(&i));
  EXPECT_TRUE(AAX_StandInValue::Bool(true).GetValueAsBool(&b));
  EXPECT_TRUE(b);
  // The 9s show that a refused read leaves its output as it was; a zero or a converted 1 would be
  // noticed.
  EXPECT_EQ(i, 9);
  EXPECT_EQ(f, 9.0f);
}

TEST(MonolithicParameters, DescribeAddsOneAlgorithmWithTheRecordsSettings) {
  aaxhost::RecordedDescriptor descriptor;
  AAX_SInstrumentSetupInfo setup;
  setup.mNeedsInputMIDI = true;
  setup.mInputMIDINodeName = "In";
  setup.mInputMIDIChannelMask = 3;
  setup.mInputStemFormat = AAX_eStemFormat_Stereo;
  setup.mPluginID = 42;
  ASSERT_EQ(AAX_CMonolithicParameters::StaticDescribe(&descriptor, setup), AAX_SUCCESS);
  ASSERT_EQ(descriptor.components.size(), 1u);
  const aaxhost::RecordedComponent* c = descriptor.components[0];
  ASSERT_EQ(c->algorithms.size(), 1u);
  EXPECT_EQ(c->algorithms[0]->properties.at(AAX_eProperty_InputStemFormat), AAX_eStemFormat_Stereo);
  // The setup names only an input format, so Mono here is the default of the record's output
  // format. The host GUI setting below is likewise left at its default.
  EXPECT_EQ(c->algorithms[0]->properties.at(AAX_eProperty_OutputStemFormat), AAX_eStemFormat_Mono);
  EXPECT_EQ(c->algorithms[0]->properties.at(AAX_eProperty_PlugInID_Native), 42);
  EXPECT_EQ(c->algorithms[0]->properties.at(AAX_eProperty_UseHostGeneratedGUI), 0);
  // The node exists because mNeedsInputMIDI was set, and it carries the name given in the setup.
  ASSERT_EQ(c->midiNodes.size(), 1u);
  EXPECT_EQ(c->midiNodes[0].name, "In");
  EXPECT_EQ(AAX_CMonolithicParameters::StaticDescribe(nullptr, setup), AAX_ERROR_NULL_OBJECT);
}

}  // namespace
