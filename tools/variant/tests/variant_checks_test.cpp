#include "tools/variant/variant_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tools/variant/variant_reader.h"
#include "tools/variant/variant_writer.h"

namespace {

using iw::variant::VariantSource;

VariantSource vorn() {
  VariantSource source;
  std::string error;
  EXPECT_TRUE(iw::variant::readVariant(std::string(IW_VARIANTS_DIR) + "/vorn", source, error)) << error;
  return source;
}

iw::variant::Row* row(VariantSource& s, uint32_t id) {
  for (auto& r : s.rows) {
    if (r.id == id) return &r;
  }
  ADD_FAILURE() << "no row " << id;
  return &s.rows[0];
}

iw::variant::Entry* entry(std::vector<iw::variant::Entry>& entries, uint32_t id) {
  for (auto& e : entries) {
    if (e.id == id) return &e;
  }
  ADD_FAILURE() << "no entry " << id;
  return &entries[0];
}

TEST(VariantChecks, TheVornDescriptionPassesAndNamesItsModelRows) {
  VariantSource s = vorn();
  std::string error;
  ASSERT_TRUE(iw::variant::checkVariant(s, error)) << error;
  EXPECT_EQ(s.rows.size(), 118u);
  EXPECT_EQ(s.defaults.size(), 142u);
  EXPECT_EQ(row(s, 0x3000)->name, "ADT");
  EXPECT_EQ(row(s, 0x3001)->name, "ADT - Deck 1 Delay");
  EXPECT_EQ(row(s, 0x1000)->name, "Woolgather Fuzz");
  const std::string text = iw::variant::variantSource(s, "vorn");
  EXPECT_NE(text.find("\"Time\\nNote\\nTriplet\\nDotted\\n\""), std::string::npos);
  EXPECT_NE(text.find("QvFormatFrequencyOrOff"), std::string::npos);
}

struct BrokenCase {
  const char* name;
  std::function<void(VariantSource&)> breakIt;
  const char* message;
};

class VariantChecksRefuse : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(VariantChecksRefuse, NamesTheFault) {
  VariantSource s = vorn();
  GetParam().breakIt(s);
  std::string error;
  EXPECT_FALSE(iw::variant::checkVariant(s, error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, VariantChecksRefuse,
    ::testing::Values(
        BrokenCase{"RowWithoutDescriptor", [](VariantSource& s) { row(s, 0x1302)->id = 0x1309; },
                   "0x1309 has no engine descriptor"},
        BrokenCase{"IntRowShortOfLabels", [](VariantSource& s) { row(s, 0x101)->options.pop_back(); },
                   "0x101 takes 11 values but has 10 labels"},
        BrokenCase{"SyncListWithoutItsModes",
                   [](VariantSource& s) { row(s, 0x3104)->options = {"Time", "Note", "Triplet", ""}; },
                   "0x3104 takes 4 values but has 3 labels"},
        BrokenCase{"BoolRowWithOneLabel", [](VariantSource& s) { row(s, 0x0)->options = {"On"}; },
                   "0x0 is a bool and needs two labels"},
        BrokenCase{"IdTwice", [](VariantSource& s) { row(s, 0x201)->id = 0x200; }, "0x200 stands twice"},
        BrokenCase{"ControlOfAnUnnamedModel",
                   [](VariantSource& s) { s.modelNames.erase(s.modelNames.begin() + 1); },
                   "has no name in variant.json's modelNames"},
        BrokenCase{"DefaultOfAnotherKind",
                   [](VariantSource& s) { entry(s.defaults, 0x801)->value = TorsaCore_Param_Value{2, {.i = 0}}; },
                   "0x801 takes float values, not int"},
        BrokenCase{"DefaultOutOfRange",
                   [](VariantSource& s) { entry(s.neutral, 0xa03)->value.value.f = 99999.0f; },
                   "the value of 0xa03 lies outside its range"},
        BrokenCase{"NeutralIdsOutOfStep",
                   [](VariantSource& s) { std::swap(s.neutral[0], s.neutral[1]); }, "where defaults.json has"},
        BrokenCase{"ProcessorIdDefault", [](VariantSource& s) { s.defaults.back().id = 0x1f000; },
                   "0x1f000 is a processor id"},
        BrokenCase{"AmplifierWithoutTable", [](VariantSource& s) { s.ampGroups[0].model = 45; },
                   "model 45 is no amplifier with a table"},
        BrokenCase{"PedalGroupOfPostEffects", [](VariantSource& s) { s.pedalGroups.push_back(0x3000); },
                   "0x3000 is no on/off id of its kind"},
        BrokenCase{"PlacedModelWithoutTable", [](VariantSource& s) { s.fixedModels[0].model = 7; },
                   "model 7 has no descriptor table"},
        BrokenCase{"SplitOutsidePathA", [](VariantSource& s) { s.splitPosition = 12; },
                   "splitPosition: must be a position of path A"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(VariantReader, RefusesUnknownKeysAndBadIds) {
  VariantSource s;
  std::string error;
  EXPECT_FALSE(iw::variant::readVariantTexts(R"([{"id": "0x200", "name": "In", "colour": 1}])", "[]", "[]", "{}", s,
                                             error));
  EXPECT_EQ(error, "parameters.json: [0].colour: unknown key");
  EXPECT_FALSE(iw::variant::readVariantTexts(R"([{"id": "200", "name": "In"}])", "[]", "[]", "{}", s, error));
  EXPECT_EQ(error, "parameters.json: [0].id: must be an id such as \"0x2105\"");
  EXPECT_FALSE(iw::variant::readVariantTexts("[]", R"([{"id": "0x1", "int": 1, "float": 2.0}])", "[]", "{}", s, error));
  EXPECT_EQ(error, "defaults.json: [0]: needs exactly one of \"bool\", \"int\" and \"float\"");
}

}  // namespace
