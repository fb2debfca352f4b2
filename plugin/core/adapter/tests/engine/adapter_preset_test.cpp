/*
 * Loads presets through the adapter and checks that the engine's models, the adapter's own record
 * of them and the input gain agree afterwards. The fixture makes the preset image with a separate
 * engine instance and hands it over through the mapping, while the input level comes from the
 * dictionary. A preset loaded before an instance exists is kept and sent once HandleYkCreate makes
 * one, whereas Start drops it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "adapter_fixture.h"
#include "plugin/core/testing/image_slot_models.h"

namespace {

using testmapping::Bool;
using testmapping::Float;
using Calls = std::vector<std::string>;

// An engine preset image with models in slots, made by an instance of its
// own: pedals at 2..5, the EQ at 6 and the room of the package's cabinet at 14.
TorsaCore_Preset_Image PlacedImage(std::vector<int32_t>& models) {
  // Declared first so that it outlives the instance, which is released before this function
  // returns.
  adapterworld::MemorySource source;
  int32_t h = -1;
  EXPECT_EQ(yq_create(source.Get(), &h), 0);
  // Pairs of position and catalog index.
  const int32_t placed[][2] = {{2, 29}, {3, 30}, {4, 31}, {5, 32}, {6, 39}, {14, 63}};
  for (const auto& p : placed) {
    TorsaCore_Model_Ref ref = {0, p[1], -1};
    const int32_t r = yq_setModel(h, p[0], &ref);
    // A room is placed even when the package lacks its cabinet's grid.
    EXPECT_TRUE(r == 0 || r == TORSACORE_E_UNSUPPORTED) << p[0] << ": " << r;
  }
  TorsaCore_Preset_Image image{};
  // The image and the model list are both taken from this instance before its release, so the list
  // says what a later load of the image has to restore.
  EXPECT_EQ(yq_writePreset(h, &image, sizeof image), 0);
  models.assign(TORSACORE_FLOW_POSITIONS, -9);
  for (int32_t p = 0; p < TORSACORE_FLOW_POSITIONS; ++p) EXPECT_EQ(yq_getModelID(h, p, 1, &models[p]), 0);
  EXPECT_EQ(yq_release(h), 0);
  return image;
}

struct PresetFixture : AdapterFixture {
  void SetUp() override {
    mapping.image = PlacedImage(imageModels);
    mapping.models[0] = -1;
    // Entries 1 to 3 come back from the adapter for position codes 12, 13 and 14.
    mapping.models[1] = 45;
    mapping.models[2] = 40;
    mapping.models[3] = 63;
    // -12 dB is a gain of 10^(-12/20), about 0.2512, which shows that a load also applies the
    // input level.
    dictionary.Set(0x200, Float(-12.0f));
  }
  std::vector<int32_t> imageModels;
};

TEST_F(PresetFixture, APresetLoadsAndItsModelsStand) {
  StartQuietly();
  EXPECT_EQ(adapter->LoadPreset(dictionary.Get(), false, false), 0);
  EXPECT_EQ(enginelog::Calls(), (Calls{"loadPreset(18332,1)"}));
  for (int32_t p = 0; p < TORSACORE_FLOW_POSITIONS; ++p) {
    // Positions that are not slots have no model in the image to compare with.
    if (!imageslots::IsSlot(p)) continue;
    int32_t model = -9;
    ASSERT_EQ(yq_getModelID(adapter->GetHandle(), p, 1, &model), 0);
    EXPECT_EQ(model, imageslots::ImageSlotModel(mapping.image, p)) << "position " << p;
    EXPECT_EQ(model, imageModels[p]) << "position " << p;
  }
  // Known numbers check the image reader itself, which the loop above only compares with other
  // readings.
  EXPECT_EQ(imageslots::ImageSlotModel(mapping.image, 14), 63);
  EXPECT_EQ(imageslots::ImageSlotModel(mapping.image, 2), 29);
  EXPECT_EQ(adapter->GetModelForPositionCode(12), 45);
  EXPECT_EQ(adapter->GetModelForPositionCode(13), 40);
  EXPECT_EQ(adapter->GetModelForPositionCode(14), 63);
  EXPECT_EQ(adapter->GetModelForPositionCode(2), 29);  // the variant's fixed model
  EXPECT_EQ(adapter->GetModelForPositionCode(10), -1);
  EXPECT_NEAR(adapter->GetInputGain(), 0.2512f, 1e-4f);
  EXPECT_TRUE(adapter->HasKeptPreset());
}

TEST_F(PresetFixture, TheModelAtAPositionNarrowsItsDescriptors) {
  StartQuietly();
  ASSERT_EQ(adapter->LoadPreset(dictionary.Get(), false, false), 0);
  // The write is made only for its descriptor lookup, so its result is not checked. What counts is
  // that the mapping was asked with 63, the model the preset put at position 14.
  adapter->SetParameter(0x900, testmapping::Int(1), dictionary.Get());
  EXPECT_EQ(mapping.lastPositionModel, 63);
}

TEST_F(PresetFixture, AnUnbuildablePresetIsRefusedAndNotKept) {
  StartQuietly();
  mapping.buildable = false;
  EXPECT_EQ(adapter->LoadPreset(dictionary.Get(), false, false), -4);
  EXPECT_FALSE(adapter->HasKeptPreset());
  EXPECT_TRUE(enginelog::Calls().empty());
}

TEST_F(PresetFixture, APresetKeptWithoutAnInstanceIsLoadedWhenOneIsMade) {
  // The code reports the missing instance, but the preset is kept all the same. Its models do not
  // count until it is really loaded, hence the -1 for position 14.
  EXPECT_EQ(adapter->LoadPreset(dictionary.Get(), false, false), -1000007);
  EXPECT_TRUE(adapter->HasKeptPreset());
  EXPECT_EQ(adapter->GetModelForPositionCode(14), -1);
  ASSERT_EQ(adapter->HandleYkCreate(), 0);
  const Calls& calls = enginelog::Calls();
  // Guards the index below: with fewer than two entries the unsigned size() - 2 would wrap around.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[calls.size() - 2], "setGlobalParameter(14,b1)");
  // The preset has to come last, after the instance's own setup calls.
  EXPECT_EQ(calls.back(), "loadPreset(18332,1)");
  EXPECT_EQ(adapter->GetModelForPositionCode(14), 63);
  EXPECT_NEAR(adapter->GetInputGain(), 0.2512f, 1e-4f);
  int32_t model = -9;
  ASSERT_EQ(yq_getModelID(adapter->GetHandle(), 14, 1, &model), 0);
  EXPECT_EQ(model, 63);
}

TEST_F(PresetFixture, AStartForgetsTheKeptPreset) {
  EXPECT_EQ(adapter->LoadPreset(dictionary.Get(), false, false), -1000007);
  ASSERT_EQ(adapter->Start(), 0);
  EXPECT_FALSE(adapter->HasKeptPreset());
  EXPECT_TRUE(enginelog::CallsOf("loadPreset").empty());
  // Unity rather than 0.2512: the level of the forgotten preset is not applied either.
  EXPECT_FLOAT_EQ(adapter->GetInputGain(), 1.0f);
}

}  // namespace
