/*
 * Checks how a host parameter id finds its descriptor row. The lookup takes the id, a mono flag,
 * the model standing at the position, the amplifier model, and optionally a value with an
 * override. Given a value, it goes on from a host row to the engine row behind it and converts the
 * value on the way; without one it answers with the host row. Ids that do not belong to the given
 * model yield null. The tables and converters behind the lookup are tested directly at the end.
 */
#include "plugin/core/params/param_descriptors.h"

#include <gtest/gtest.h>

#include "plugin/core/params/param_models.h"
#include "plugin/core/params/param_values.h"

namespace {

// The host's angle is a switch with steps, but the engine wants degrees. Passing a value makes the
// lookup follow the link and convert step 1 to 45.
TEST(ParamDescriptors, AngleSwitchReachesTheCabinetsAngleRow) {
  TorsaCore_Param_Value v = QvIntValue(1);
  const QvParamDescriptor* d = QvFindParamDescriptor(0x404, false, 69, -1, &v, nullptr);
  ASSERT_NE(d, nullptr);
  // The row found is not the one for 0x404: the upper half of its id marks it as a row the host
  // never sees. The cast keeps the mask working on an id that is stored signed.
  EXPECT_EQ(static_cast<uint32_t>(d->paramId) & 0xffff0000u, kQvEngineOnlyRow);
  EXPECT_GE(d->engineIndex, 0);
  EXPECT_EQ(v.type, kQvValueFloat);
  EXPECT_FLOAT_EQ(v.value.f, 45.0f);
  // The range is that of the engine row, so the converted value can be clamped against it
  // directly.
  EXPECT_EQ(d->max.type, kQvValueFloat);
  EXPECT_FLOAT_EQ(d->max.value.f, 45.0f);
}

TEST(ParamDescriptors, IrFilterSwitchReachesTheHighPass) {
  TorsaCore_Param_Value v = QvBoolValue(true);
  const QvParamDescriptor* d = QvFindParamDescriptor(0x601, false, 40, -1, &v, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_GE(d->engineIndex, 0);
  EXPECT_EQ(v.type, kQvValueFloat);
  EXPECT_FLOAT_EQ(v.value.f, 80.0f);
  // The minimum equals the value the switch gives when off, so turning the filter off stays within
  // the range.
  EXPECT_FLOAT_EQ(d->min.value.f, 19.9f);
}

// With no value to convert, the link is not followed: the row is the host's own, and its engine
// index is -1. A caller that needs the engine index must pass a value or follow the link itself.
TEST(ParamDescriptors, WithoutAValueTheHostRowItselfAnswers) {
  const QvParamDescriptor* d = QvFindParamDescriptor(0x102, false, -1, -1, nullptr, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->paramId, 0x102);
  EXPECT_EQ(d->engineIndex, -1);
  EXPECT_EQ(d->converter, QvParamConverter::TrackingMode);
}

// The sync is passed as the override, since the note alone cannot tell the engine number: 1/8 is 8
// when dotted but 9 as a plain note.
TEST(ParamDescriptors, NoteOfADelayTakesItsSyncAsOverride) {
  TorsaCore_Param_Value v = QvIntValue(3);  // 1/8
  const TorsaCore_Param_Value dotted = QvIntValue(3);
  const QvParamDescriptor* d = QvFindParamDescriptor(0x3105, false, 35, -1, &v, &dotted);
  ASSERT_NE(d, nullptr);
  EXPECT_GE(d->engineIndex, 0);
  EXPECT_EQ(v.value.i, 8);
}

TEST(ParamDescriptors, ModelThatIsNotAtThePositionHasNone) {
  // Id 0x1001 belongs to model 29, so asking for it while model 30 stands at the position finds
  // nothing.
  TorsaCore_Param_Value v = QvFloatValue(0.3f);
  EXPECT_EQ(QvFindParamDescriptor(0x1001, false, 30, -1, &v, nullptr), nullptr);
  EXPECT_NE(QvFindParamDescriptor(0x1001, false, 29, -1, &v, nullptr), nullptr);
  // The shared cabinet table belongs to every cabinet but not to a user
  // impulse response standing in the channel.
  EXPECT_NE(QvFindParamDescriptor(0x402, false, 45, -1, &v, nullptr), nullptr);
  EXPECT_EQ(QvFindParamDescriptor(0x402, false, 40, -1, &v, nullptr), nullptr);
  // Neither the lookups that failed nor those that found a row without a converter changed the
  // value.
  EXPECT_FLOAT_EQ(v.value.f, 0.3f);
}

TEST(ParamDescriptors, AmpModelStandsInForNoiseReductionAndSubModels) {
  // The fourth argument names the current amplifier. The noise reduction row is found only when it
  // is given; with -1 the same id and model find nothing.
  const QvParamDescriptor* nr = QvFindParamDescriptor(0x1, false, 42, 42, nullptr, nullptr);
  ASSERT_NE(nr, nullptr);
  EXPECT_EQ(QvFindParamDescriptor(0x1, false, 42, -1, nullptr, nullptr), nullptr);  // 41's table
  // The 0x20xx and 0x21xx groups belong to different amplifiers, so an id is answered only while
  // its own amplifier is the current one.
  EXPECT_NE(QvFindParamDescriptor(0x2003, false, 44, 44, nullptr, nullptr), nullptr);
  EXPECT_EQ(QvFindParamDescriptor(0x2103, false, 42, 42, nullptr, nullptr), nullptr);
}

TEST(ParamDescriptors, FixedRowsProcessorIdsAndPathEnds) {
  // This row has a range but no engine index, so it describes the host parameter without leading
  // to an engine one.
  const QvParamDescriptor* in = QvFindParamDescriptor(0x200, false, 11, 42, nullptr, nullptr);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(in->engineIndex, -1);
  EXPECT_FLOAT_EQ(in->min.value.f, -120.0f);
  const QvParamDescriptor* amp = QvFindParamDescriptor(0xb00, false, -1, -1, nullptr, nullptr);
  ASSERT_NE(amp, nullptr);
  // The type range of the amplifier reaches 12, and the default is 1. Not every number in that
  // range can be built into a preset.
  EXPECT_EQ(amp->max.value.i, 12);
  EXPECT_EQ(amp->defaultValue.value.i, 1);
  EXPECT_EQ(QvFindParamDescriptor(0xb01, false, -1, -1, nullptr, nullptr)->defaultValue.value.i, 8);
  EXPECT_EQ(QvFindParamDescriptor(0xc03, false, -1, -1, nullptr, nullptr)->defaultValue.type, kQvValueBool);
  // Ids that no table knows give null, so callers have to check before they use the row.
  EXPECT_EQ(QvFindParamDescriptor(0x1f000, false, -1, -1, nullptr, nullptr), nullptr);
  EXPECT_EQ(QvFindParamDescriptor(0xffff0000u, false, -1, -1, nullptr, nullptr), nullptr);
  // The ids from 0x200 on depend on the path end in place: 0x201 is entry 1 of the output, model
  // 9, and 0x202 is entry 1 of the input, model 8.
  const QvParamDescriptor* out = QvFindParamDescriptor(0x201, false, 9, -1, nullptr, nullptr);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->engineIndex, 1);
  const QvParamDescriptor* filter = QvFindParamDescriptor(0x202, false, 8, -1, nullptr, nullptr);
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->engineIndex, 1);
  EXPECT_FLOAT_EQ(filter->defaultValue.value.f, 0.1f);
}

TEST(ParamDescriptors, MonoMixerAnswersForTheMixerGroup) {
  const struct QvModelTable* stereo = QvModelTable(2);
  const struct QvModelTable* mono = QvModelTable(3);
  ASSERT_NE(stereo, nullptr);
  ASSERT_NE(mono, nullptr);
  // Compares pointers: the lookup hands out the table's own row, not a copy. With the model given
  // as -1, the mono flag alone chooses between the tables of models 3 and 2.
  EXPECT_EQ(QvFindParamDescriptor(0x801, true, -1, -1, nullptr, nullptr), QvFindTableRow(*mono, 0x801));
  EXPECT_EQ(QvFindParamDescriptor(0x801, false, -1, -1, nullptr, nullptr), QvFindTableRow(*stereo, 0x801));
}

TEST(ParamDescriptors, ModelTablesByModel) {
  ASSERT_NE(QvModelTable(45), nullptr);
  // All cabinets share one table, and so do the rooms, so the same pointer comes back for
  // different models. The shared header therefore names no model and holds -1.
  EXPECT_EQ(QvModelTable(45), QvModelTable(69));
  EXPECT_EQ(QvModelTable(45)->header.model, -1);
  EXPECT_EQ(QvModelTable(45)->header.rowCount, 17u);
  EXPECT_EQ(QvModelTable(45)->header.engineParams, 7u);
  EXPECT_EQ(QvModelTable(70), QvModelTable(49));
  EXPECT_NE(QvModelTable(70), QvModelTable(69));
  EXPECT_EQ(QvModelTable(70)->header.rowCount, 8u);
  EXPECT_EQ(QvModelTable(40)->header.model, 40);
  EXPECT_EQ(QvModelTable(40)->header.engineParams, 5u);
  EXPECT_EQ(QvModelTable(8)->header.rowCount, 3u);
  EXPECT_EQ(QvModelTable(9)->header.rowCount, 2u);
  EXPECT_EQ(QvModelTable(7), nullptr);
  // The -1 in the header of a shared table is only a mark; looking up -1 finds neither of them.
  EXPECT_EQ(QvModelTable(-1), nullptr);
}

TEST(ParamDescriptors, ConvertersByTableName) {
  // Null means that the value is taken as it is, so a caller must test the pointer before calling.
  // A number outside the enum gives null too.
  EXPECT_EQ(QvConverterFunction(QvParamConverter::None), nullptr);
  EXPECT_EQ(QvConverterFunction(QvParamConverter::StepToFloat), &QvConvertStepToFloat);
  EXPECT_EQ(QvConverterFunction(QvParamConverter::NoteValue), &QvConvertNoteValue);
  EXPECT_EQ(QvConverterFunction(QvParamConverter::ToBool), &QvConvertToBool);
  EXPECT_EQ(QvConverterFunction(QvParamConverter::TrackingMode), &QvConvertTrackingMode);
  EXPECT_EQ(QvConverterFunction(QvParamConverter::FilterSwitch), &QvConvertFilterSwitch);
  EXPECT_EQ(QvConverterFunction(QvParamConverter::Angle), &QvConvertAngle);
  EXPECT_EQ(QvConverterFunction(static_cast<QvParamConverter>(99)), nullptr);
}

}  // namespace
