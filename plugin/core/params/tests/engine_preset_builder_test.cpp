/*
 * Checks that a dictionary of host parameters turns into the engine preset image the plugin wants.
 * The fixture starts from the default dictionary, lets a test change entries, builds the image and
 * decodes it again, so the checks read decoded records and not raw bytes. The dictionary lives for
 * the whole test: a later build sees every change made before it. Positions 0 to 19 are places in
 * the flow of one DSP, and the host values found there have already been clamped, converted or
 * overridden.
 */
#include "plugin/core/params/engine_preset_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/interface/images/preset_image.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/params/param_values.h"

namespace {

// Builds and decodes images of dictionaries made from the defaults.
class EnginePresetBuilder : public ::testing::Test {
 protected:
  QvParamDictionary dictionary_ = QvDefaultParamDictionary();
  std::unique_ptr<TorsaCore_Preset_Image> image_ = std::make_unique<TorsaCore_Preset_Image>();
  std::unique_ptr<TorsaCore_Image_Preset> preset_ = std::make_unique<TorsaCore_Image_Preset>();

  // The second argument only serves FindOrAdd for a missing id; the assignment after it is what
  // replaces an entry that already exists.
  void Set(uint32_t id, const TorsaCore_Param_Value& v) { dictionary_.FindOrAdd(id, v) = v; }

  // Returns false when the builder refuses the dictionary, and then preset_ still holds what the
  // last good build decoded. Tests that expect a refusal therefore look only at the result and
  // read no record afterwards.
  bool Build(bool mono = false, bool userIr1 = false, bool userIr2 = false) {
    if (!BuildEnginePreset(dictionary_, mono, userIr1, userIr2, image_.get())) return false;
    EXPECT_EQ(image_readPreset(image_->bytes, sizeof image_->bytes, preset_.get()), TORSACORE_OK);
    return true;
  }

  // Reads DSP 0 only; checks on the second DSP go through preset_->dsps[1] directly.
  const TorsaCore_Image_Record& Record(int32_t position) const { return preset_->dsps[0].records[position]; }

  // The value the record at position holds for a host id of model.
  TorsaCore_Param_Value ValueOf(int32_t position, int32_t model, int32_t id) const {
    const struct QvModelTable* table = QvModelTable(model);
    EXPECT_NE(table, nullptr);
    const QvParamDescriptor* row = QvFindTableRow(*table, id);
    EXPECT_NE(row, nullptr) << id;
    // A linked row has no engine index of its own, so the value sits at the row it links to. Host
    // id 0x601, a switch, is read this way as the frequency it sets.
    if (row->linkId != -1) row = QvFindTableRow(*table, row->linkId);
    const TorsaCore_Image_Record& r = Record(position);
    // The mixer at position 19 keeps its parameters in the branch part of the record; the other
    // positions use their first list.
    const TorsaCore_Image_List& list = position == 19 ? r.branch.list : r.lists[0];
    EXPECT_LT(row->engineIndex, list.count);
    TorsaCore_Param_Value v{};
    v.type = list.entries[row->engineIndex].type;
    // The entry stores four raw bytes, and the type copied above tells which member of the value
    // they stand for. Callers must read the matching member, such as f for a float.
    std::memcpy(v.value.bytes, &list.entries[row->engineIndex].bits, 4);
    return v;
  }
};

TEST_F(EnginePresetBuilder, DefaultDictionaryLaysOutTheVornFlow) {
  ASSERT_TRUE(Build());
  // Indexed by position. A number from 0 up is the model expected in a slot, -1 is an empty slot,
  // and -2 marks the path ends, which the loop passes over and the checks after it handle one by
  // one.
  const int32_t models[20] = {-2, 33, 29, 30, 31, 32, 39, 34, 35, -2, -2, 42, 69, 69, 70, -1, -1, -1, -1, -2};
  const int32_t categories[20] = {0, 1, 1, 1, 1, 1, 1, 8, 8, 0, 0, 17, 1, 1, 1, 0, 0, 0, 0, 0};
  for (int32_t p = 0; p < 20; ++p) {
    const TorsaCore_Image_Record& r = Record(p);
    if (models[p] >= 0) {
      EXPECT_EQ(r.kind, IMAGE_KIND_SLOT) << p;
      EXPECT_EQ(r.primaryIndex, models[p]) << p;
      EXPECT_EQ(r.catalogKind, categories[p]) << p;
      EXPECT_EQ(r.favourite, -1) << p;
    } else if (models[p] == -1) {
      EXPECT_EQ(r.kind, IMAGE_KIND_EMPTY) << p;
    }
  }
  EXPECT_EQ(Record(0).kind, IMAGE_KIND_INPUT);
  EXPECT_EQ(Record(0).io, 1);
  EXPECT_EQ(Record(0).lists[0].count, 3);
  EXPECT_EQ(Record(9).kind, IMAGE_KIND_OUTPUT);
  EXPECT_EQ(Record(9).lists[0].count, 2);
  EXPECT_EQ(Record(10).kind, IMAGE_KIND_INPUT_B);
  EXPECT_EQ(Record(10).branch.catalogIndex, 4);
  EXPECT_EQ(Record(10).branch.position, 5);
  EXPECT_EQ(Record(10).branchPresent, 1);
  EXPECT_EQ(Record(19).kind, IMAGE_KIND_OUTPUT_B);
  EXPECT_EQ(Record(19).branch.catalogIndex, 2);
  EXPECT_EQ(Record(19).branch.list.count, QvModelTable(2)->header.engineParams);
  EXPECT_EQ(Record(19).branchPresent, 1);
  // The second DSP has no branch: its record 10 says branchPresent 0 and the slots sampled are
  // empty. Its record 19 still names mixer 2.
  const TorsaCore_Image_Dsp& second = preset_->dsps[1];
  for (int32_t p : {1, 6, 11, 18}) EXPECT_EQ(second.records[p].kind, IMAGE_KIND_EMPTY) << p;
  EXPECT_EQ(second.records[10].branchPresent, 0);
  EXPECT_EQ(second.records[19].branch.catalogIndex, 2);
  EXPECT_FLOAT_EQ(preset_->tempo, 120.0f);
  // Post effects carry one more bool, on while the post effects are not bypassed.
  EXPECT_EQ(Record(7).lists[0].count, QvModelTable(34)->header.engineParams + 1);
  EXPECT_EQ(Record(7).lists[0].entries[Record(7).lists[0].count - 1].type, kQvValueBool);
  EXPECT_EQ(Record(7).lists[0].entries[Record(7).lists[0].count - 1].bits, 1u);
}

TEST_F(EnginePresetBuilder, DefaultValuesAndEnabledBytes) {
  ASSERT_TRUE(Build());
  // Off: capo, the four pedals, both post effects. On: the EQ, the
  // amplifier, the cabinets and the room.
  for (int32_t p : {1, 2, 3, 4, 5, 7, 8}) EXPECT_EQ(Record(p).enabled, 0) << p;
  for (int32_t p : {6, 11, 12, 13, 14}) EXPECT_EQ(Record(p).enabled, 1) << p;
  EXPECT_FLOAT_EQ(ValueOf(6, 39, 0xa03).value.f, 5300.0f);
  EXPECT_FLOAT_EQ(ValueOf(6, 39, 0xa0d).value.f, 54.9f);
  EXPECT_FLOAT_EQ(ValueOf(11, 42, 0x1).value.f, -48.0f);
  // Id 0x0 switches the noise reduction. It is written twice, here in the amplifier's list and
  // below as the first entry of the input, and the two have to agree.
  EXPECT_EQ(ValueOf(11, 42, 0x0).value.b, 1);
  EXPECT_EQ(Record(0).lists[0].entries[0].type, kQvValueBool);
  EXPECT_EQ(Record(0).lists[0].entries[0].bits, 1u);  // noise reduction also at the input
  EXPECT_FLOAT_EQ(ValueOf(19, 2, 0x80b).value.f, -12.0f);
  EXPECT_EQ(ValueOf(12, 69, 0x401).value.i, 9);  // microphone
  EXPECT_EQ(ValueOf(13, 69, 0x501).value.i, 2);
  EXPECT_FLOAT_EQ(ValueOf(12, 69, 0x404).value.f, 0.0f);  // angle
  EXPECT_EQ(ValueOf(1, 33, 0x102).value.i, 1);            // tracking "Fast"
  // Entry 7 of the room holds an engine value, not the host's mode: mode 0 is stored as 4, and
  // mode 1, tested further down, as 9.
  EXPECT_EQ(Record(14).lists[0].entries[7].bits, 4u);     // room mode 0
}

TEST_F(EnginePresetBuilder, DelayNotesFollowTheirSync) {
  // The note goes through the sync of its own side before it is stored. On the left 1/8 (3) as a
  // plain note gives 9; on the right the default 1/16 as a triplet gives 13.
  Set(0x3105, QvIntValue(3));  // 1/8 with sync L "Note"
  Set(0x3107, QvIntValue(2));  // sync R "Triplet", note R 1/16
  ASSERT_TRUE(Build());
  EXPECT_EQ(ValueOf(8, 35, 0x3105).value.i, 9);
  EXPECT_EQ(ValueOf(8, 35, 0x3108).value.i, 13);
  // With 0x3104, the left sync, at 3 (dotted) and the note at 6 (whole), the engine note becomes
  // 2.
  Set(0x3104, QvIntValue(3));
  Set(0x3105, QvIntValue(6));
  ASSERT_TRUE(Build());
  EXPECT_EQ(ValueOf(8, 35, 0x3105).value.i, 2);
}

TEST_F(EnginePresetBuilder, ValuesAreClampedAndMustKeepTheirKind) {
  // Values outside a row's range are pulled to the nearest end: 40 becomes the maximum 15, and -5
  // for 0x3103 becomes the minimum 1.
  Set(0xa04, QvFloatValue(40.0f));
  Set(0x3103, QvFloatValue(-5.0f));
  ASSERT_TRUE(Build());
  EXPECT_FLOAT_EQ(ValueOf(6, 39, 0xa04).value.f, 15.0f);
  EXPECT_FLOAT_EQ(ValueOf(8, 35, 0x3103).value.f, 1.0f);
  // A wrong kind is not converted: an int stored where the row wants a float makes the whole build
  // fail, even though 3 would lie in the range.
  Set(0xa04, QvIntValue(3));
  EXPECT_FALSE(BuildEnginePreset(dictionary_, false, false, false, image_.get()));
}

TEST_F(EnginePresetBuilder, AmplifierTypeZeroIsNotBuilt) {
  Set(0xb00, QvIntValue(0));
  EXPECT_FALSE(BuildEnginePreset(dictionary_, false, false, false, image_.get()));
  // Type 12 is refused like type 0, although the descriptor of 0xb00 gives 12 as its maximum.
  // Being in the host range is thus not enough for a type to be built.
  Set(0xb00, QvIntValue(12));
  EXPECT_FALSE(BuildEnginePreset(dictionary_, false, false, false, image_.get()));
}

TEST_F(EnginePresetBuilder, OtherDrivenAmplifierWritesItsGroup) {
  // The amplifier type picks both the model and the id group that is written: type 9 gives model
  // 21 with the ids 0x21xx, type 10 gives model 22.
  Set(0xb00, QvIntValue(9));
  Set(0x2104, QvFloatValue(0.9f));
  Set(0x2204, QvFloatValue(0.1f));  // another amplifier's, not written
  ASSERT_TRUE(Build());
  EXPECT_EQ(Record(11).primaryIndex, 21);
  EXPECT_FLOAT_EQ(ValueOf(11, 21, 0x2104).value.f, 0.9f);
  // The noise reduction belongs to no single amplifier, so its threshold of -48 is found in the
  // list of model 21 as it was in that of the default, 42.
  EXPECT_FLOAT_EQ(ValueOf(11, 21, 0x1).value.f, -48.0f);
  Set(0xb00, QvIntValue(10));
  ASSERT_TRUE(Build());
  EXPECT_EQ(Record(11).primaryIndex, 22);
}

TEST_F(EnginePresetBuilder, MonoOutputCentresThePans) {
  Set(0x800, QvFloatValue(0.1f));
  Set(0x805, QvFloatValue(0.9f));
  Set(0x80a, QvFloatValue(0.0f));
  Set(0x3007, QvFloatValue(0.2f));
  Set(0x3008, QvFloatValue(1.0f));
  Set(0x3101, QvIntValue(2));
  Set(0x310a, QvFloatValue(30.0f));
  ASSERT_TRUE(Build(true));
  // Mono swaps the mixer of DSP 0 from model 2 to model 3; the mixer record of DSP 1 keeps 2.
  EXPECT_EQ(Record(19).branch.catalogIndex, 3);
  EXPECT_EQ(preset_->dsps[1].records[19].branch.catalogIndex, 2);
  // The three mixer pans are asked from QvPresetValueFor directly, with the stored value as input.
  // Whatever was stored, here 0.1, 0.9 and 0.0, the mono answer is the centre, 0.5.
  for (uint32_t pan : {0x800u, 0x805u, 0x80au}) {
    const TorsaCore_Param_Value built = QvPresetValueFor(pan, QvDictionaryValue(dictionary_, pan), true);
    EXPECT_EQ(built.type, kQvValueFloat);
    EXPECT_FLOAT_EQ(built.value.f, 0.5f) << pan;
  }
  EXPECT_FLOAT_EQ(ValueOf(7, 34, 0x3007).value.f, 0.5f);
  EXPECT_FLOAT_EQ(ValueOf(7, 34, 0x3008).value.f, 0.5f);
  EXPECT_EQ(ValueOf(8, 35, 0x3101).value.i, 0);
  EXPECT_FLOAT_EQ(ValueOf(8, 35, 0x310a).value.f, 0.0f);
  // Going back to stereo brings the stored 0.1 and 0.2 back, which shows that the mono values
  // replace only what goes into the image and never the dictionary.
  ASSERT_TRUE(Build(false));
  EXPECT_FLOAT_EQ(ValueOf(19, 2, 0x800).value.f, 0.1f);
  EXPECT_FLOAT_EQ(ValueOf(7, 34, 0x3007).value.f, 0.2f);
  // A stored value of another kind than the mono value is kept.
  EXPECT_EQ(QvPresetValueFor(0x3101, QvFloatValue(2.0f), true).type, kQvValueFloat);
}

TEST_F(EnginePresetBuilder, SolosMuteTheOtherChannels) {
  // The ids of the mixer channels lie five apart, so the mutes are 0x802, 0x807 and 0x80c. Soloing
  // the first channel leaves its own mute off and turns the other two on, without any mute being
  // set in the dictionary.
  Set(0x803, QvBoolValue(true));
  ASSERT_TRUE(Build());
  EXPECT_EQ(ValueOf(19, 2, 0x802).value.b, 0);
  EXPECT_EQ(ValueOf(19, 2, 0x807).value.b, 1);
  EXPECT_EQ(ValueOf(19, 2, 0x80c).value.b, 1);
}

TEST_F(EnginePresetBuilder, UserImpulseResponsesPlayTheirSlots) {
  // 0x400 and 0x500 put model 40 in place of the first and the second cabinet. 0x601 turns on the
  // filter switch of the first only, so the second keeps its default.
  Set(0x400, QvBoolValue(true));
  Set(0x500, QvBoolValue(true));
  Set(0x601, QvBoolValue(true));
  ASSERT_TRUE(Build(false, true, true));
  EXPECT_EQ(Record(12).primaryIndex, 40);
  EXPECT_EQ(Record(12).catalogKind, 20);
  EXPECT_EQ(Record(13).primaryIndex, 40);
  // Entry 0 selects the response to play: 2 for the first channel and 3 for the second while a
  // user response is there, and 1 for both when Build is told there is none.
  EXPECT_EQ(Record(12).lists[0].entries[0].bits, 2u);
  EXPECT_EQ(Record(13).lists[0].entries[0].bits, 3u);
  // The filter switch is stored as a frequency: on gives 80, off gives 19.9.
  EXPECT_FLOAT_EQ(ValueOf(12, 40, 0x601).value.f, 80.0f);
  EXPECT_FLOAT_EQ(ValueOf(13, 40, 0x701).value.f, 19.9f);
  ASSERT_TRUE(Build(false, false, false));
  EXPECT_EQ(Record(12).lists[0].entries[0].bits, 1u);
  EXPECT_EQ(Record(13).lists[0].entries[0].bits, 1u);
  EXPECT_EQ(Record(14).primaryIndex, 70);  // the room stays with the cabinet type
}

TEST_F(EnginePresetBuilder, RoomModeSetsTheReflections) {
  Set(0x900, QvIntValue(1));
  ASSERT_TRUE(Build());
  EXPECT_EQ(Record(14).lists[0].entries[7].type, kQvValueInt);
  EXPECT_EQ(Record(14).lists[0].entries[7].bits, 9u);
}

TEST_F(EnginePresetBuilder, GroupBypassesSwitchTheirModels) {
  // Both models are first switched on by their own ids, so that the zeros after the second build
  // can only come from the group bypasses.
  Set(0x1000, QvBoolValue(true));
  Set(0x3100, QvBoolValue(true));
  ASSERT_TRUE(Build());
  EXPECT_EQ(Record(2).enabled, 1);
  EXPECT_EQ(Record(8).enabled, 1);
  Set(0xc00, QvBoolValue(true));
  Set(0xc03, QvBoolValue(true));
  Set(0xc01, QvBoolValue(true));
  ASSERT_TRUE(Build());
  EXPECT_EQ(Record(2).enabled, 0);
  EXPECT_EQ(Record(8).enabled, 0);
  EXPECT_EQ(Record(11).enabled, 0);
  // The last entry of this list is the extra bool that follows the group bypass, and it now reads
  // 0.
  const TorsaCore_Image_List& adt = Record(7).lists[0];
  EXPECT_EQ(adt.entries[adt.count - 1].bits, 0u);
}

TEST_F(EnginePresetBuilder, CabinetAndMixerBypassFixesTheMixer) {
  Set(0x805, QvFloatValue(0.1f));
  Set(0x806, QvFloatValue(6.0f));
  Set(0x802, QvBoolValue(true));
  // The stored mute shows up as long as the bypass is off, which proves that the bypass further
  // down overrides it.
  ASSERT_TRUE(Build());
  EXPECT_EQ(ValueOf(19, 2, 0x802).value.b, 1);
  Set(0xc02, QvBoolValue(true));
  ASSERT_TRUE(Build());
  for (int32_t p : {6, 12, 13, 14}) EXPECT_EQ(Record(p).enabled, 0) << p;
  // Bypassing fixes the mixer to pass the first channel alone: its level is 0 and it is unmuted,
  // while the other two go to -60. The stored 6.0, 0.1 and the mute no longer count.
  EXPECT_FLOAT_EQ(ValueOf(19, 2, 0x805).value.f, 0.5f);
  EXPECT_FLOAT_EQ(ValueOf(19, 2, 0x806).value.f, -60.0f);
  EXPECT_FLOAT_EQ(ValueOf(19, 2, 0x80b).value.f, -60.0f);
  EXPECT_FLOAT_EQ(ValueOf(19, 2, 0x801).value.f, 0.0f);
  EXPECT_EQ(ValueOf(19, 2, 0x802).value.b, 0);
  // 0xa00 is the equalizer's own switch. With the group bypass off again it stops position 6 only,
  // and the cabinet at 12 is back on.
  Set(0xc02, QvBoolValue(false));
  Set(0xa00, QvBoolValue(false));
  ASSERT_TRUE(Build());
  EXPECT_EQ(Record(6).enabled, 0);
  EXPECT_EQ(Record(12).enabled, 1);
}

TEST_F(EnginePresetBuilder, AmplifierBypassMustBeABool) {
  dictionary_.Remove(0xc01);
  EXPECT_FALSE(BuildEnginePreset(dictionary_, false, false, false, image_.get()));
  // An int 0 is refused just like a missing entry; it is not read as false.
  Set(0xc01, QvIntValue(0));
  EXPECT_FALSE(BuildEnginePreset(dictionary_, false, false, false, image_.get()));
  EXPECT_FALSE(BuildEnginePreset(dictionary_, false, false, false, nullptr));
}

TEST_F(EnginePresetBuilder, PresetTempoOnlyFromAFloat) {
  Set(0xd00, QvFloatValue(90.5f));
  ASSERT_TRUE(Build());
  EXPECT_FLOAT_EQ(preset_->tempo, 90.5f);
  // Unlike a model parameter, a tempo of the wrong kind does not fail the build: it is passed over
  // and 120 is used.
  Set(0xd00, QvIntValue(90));
  ASSERT_TRUE(Build());
  EXPECT_FLOAT_EQ(preset_->tempo, 120.0f);
}

TEST_F(EnginePresetBuilder, AnEmptyDictionaryStopsAtTheMissingAmplifierBypass) {
  dictionary_ = QvParamDictionary();
  // Type 8 is set first so that the amplifier type is valid and the missing bypass is what stops
  // the build.
  Set(0xb00, QvIntValue(8));
  EXPECT_FALSE(BuildEnginePreset(dictionary_, false, false, false, image_.get()));
  Set(0xc01, QvBoolValue(false));
  Set(0xc02, QvBoolValue(false));
  ASSERT_TRUE(Build());
  // Once the two bypasses are there, the remaining ids may be missing. A missing cabinet type
  // counts as 0 and gives model 48, not the 69 of the default dictionary.
  EXPECT_EQ(Record(12).primaryIndex, 48);  // cabinet type 0
}

}  // namespace
