/*
 * Runs the variant reader, checks and writer on the shipped descriptions and on damaged ones.
 * Intact variants must pass checkVariant with fixed counts and names, and the C++ text made from
 * them is searched for telling fragments. The refusal cases load vorn, damage the loaded structure
 * and expect one message, while the reader cases feed JSON text to readVariantTexts and compare
 * the whole error.
 */
#include "tools/variant/variant_checks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "tools/variant/variant_reader.h"
#include "tools/variant/variant_writer.h"

namespace {

using iw::variant::VariantSource;

// A failed read is recorded without ending the test, so the caller still receives whatever was
// read up to the fault.
VariantSource variant(const char* name) {
  VariantSource source;
  std::string error;
  EXPECT_TRUE(iw::variant::readVariant(std::string(IW_VARIANTS_DIR) + "/" + name, source, error)) << error;
  return source;
}

VariantSource vorn() { return variant("vorn"); }

// A missing id marks the test as failed and hands back the first row, so callers can dereference
// the result without a null test. The table must therefore hold at least one row, and the pointer
// is good until s.rows changes size.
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
  // checkVariant must run before the names are compared, since it composes them: 0x3001 gets its
  // model's name ADT, then " - " and its control text Deck 1 Delay.
  ASSERT_TRUE(iw::variant::checkVariant(s, error)) << error;
  EXPECT_EQ(s.rows.size(), 118u);
  EXPECT_EQ(s.defaults.size(), 142u);
  EXPECT_EQ(row(s, 0x3000)->name, "ADT");
  EXPECT_EQ(row(s, 0x3001)->name, "ADT - Deck 1 Delay");
  EXPECT_EQ(row(s, 0x1000)->name, "Woolgather Fuzz");
  const std::string text = iw::variant::variantSource(s, "vorn");
  // The search text holds a backslash and an n, not real line feeds, because it looks at C++
  // source. The one after Dotted stands for the empty label that closes a sync list.
  EXPECT_NE(text.find("\"Time\\nNote\\nTriplet\\nDotted\\n\""), std::string::npos);
  EXPECT_NE(text.find("QvFormatFrequencyOrOff"), std::string::npos);
}

// The counts are exact, so adding or dropping a row or a default in a shipped description needs
// the matching number changed here.
struct ShippedCase {
  const char* name;
  size_t rows;
  size_t defaults;
  uint32_t decibelRow;  // a row that names a formatter every variant has
};

class ShippedVariant : public ::testing::TestWithParam<ShippedCase> {};

TEST_P(ShippedVariant, PassesWithItsCounts) {
  VariantSource s = variant(GetParam().name);
  std::string error;
  ASSERT_TRUE(iw::variant::checkVariant(s, error)) << error;
  EXPECT_EQ(s.rows.size(), GetParam().rows);
  EXPECT_EQ(s.defaults.size(), GetParam().defaults);
  EXPECT_EQ(row(s, GetParam().decibelRow)->formatter, "decibel");
}

INSTANTIATE_TEST_SUITE_P(Variants, ShippedVariant,
                         ::testing::Values(ShippedCase{"vorn", 118, 142, 0x201}, ShippedCase{"kesh", 122, 146, 0x201},
                                           ShippedCase{"ulvo", 115, 140, 0x1601}),
                         [](const ::testing::TestParamInfo<ShippedCase>& info) { return std::string(info.param.name); });

TEST(VariantChecks, OnlyUlvoNamesTheTimeFormatterAndIncludesIt) {
  VariantSource ulvo = variant("ulvo");
  std::string error;
  ASSERT_TRUE(iw::variant::checkVariant(ulvo, error)) << error;
  EXPECT_EQ(row(ulvo, 0x3301)->name, "Hall of Glass - Decay");
  const std::string text = iw::variant::variantSource(ulvo, "ulvo");
  EXPECT_NE(text.find("{0x3301u, \"Hall of Glass - Decay\", \"s\""), std::string::npos);
  EXPECT_NE(text.find("QvFormatTimeValue}"), std::string::npos);
  EXPECT_NE(text.find("#include \"plugin/ulvo_time/time_value_format.h\""), std::string::npos);
  VariantSource kesh = variant("kesh");
  ASSERT_TRUE(iw::variant::checkVariant(kesh, error)) << error;
  EXPECT_EQ(iw::variant::variantSource(kesh, "kesh").find("time_value_format"), std::string::npos);
}

struct BrokenCase {
  const char* name;
  std::function<void(VariantSource&)> breakIt;
  const char* message;
};

class VariantChecksRefuse : public ::testing::TestWithParam<BrokenCase> {};

// The fault is put in after reading, so it meets checkVariant and not the reader. Only a part of
// the message is compared, which leaves out the file name in front of it.
TEST_P(VariantChecksRefuse, NamesTheFault) {
  VariantSource s = vorn();
  GetParam().breakIt(s);
  std::string error;
  EXPECT_FALSE(iw::variant::checkVariant(s, error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// checkVariant stops at the first fault, so each damage has to get through the checks that run
// before the one it aims at. SyncListWithoutItsModes shows the label count: four options with an
// empty last one count as three labels, against four values.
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
                   "splitPosition: must be a position of path A"},
        BrokenCase{"PanelIdWithoutDefault",
                   [](VariantSource& s) {
                     // The id leaves both tables, as removing it from the defaults alone would be
                     // reported by the earlier comparison of the two tables' sizes.
                     const auto link = [](const iw::variant::Entry& e) { return e.id == 0x3109; };
                     std::erase_if(s.defaults, link);
                     std::erase_if(s.neutral, link);
                   },
                   "panelIds[5].ids[16]: 0x3109 is bound by the panel pfx2 but has no entry in defaults.json"},
        BrokenCase{"AmpTypeOtherThanTheDefaults", [](VariantSource& s) { s.defaultAmpType = 9; },
                   "defaultAmpType: is 9 but defaults.json holds another 0xb00"},
        BrokenCase{"DefaultAmpNotDriven",
                   [](VariantSource& s) {
                     // Both places change together; otherwise the disagreement between
                     // variant.json and the default of 0xb00 would be reported before the missing
                     // amplifier group.
                     s.defaultAmpType = 2;
                     entry(s.defaults, 0xb00)->value.value.i = 2;
                   },
                   "type 2 plays model 15, which ampGroups does not drive"},
        BrokenCase{"CabinetTypeOfNoCabinet",
                   [](VariantSource& s) {
                     // The same pairing for the cabinet: 12 has to agree in both places before the
                     // check of the type itself is reached.
                     s.defaultCabinetType = 12;
                     entry(s.defaults, 0xb01)->value.value.i = 12;
                   },
                   "defaultCabinetType: 12 is no cabinet type"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

TEST(VariantReader, RefusesUnknownKeysAndBadIds) {
  VariantSource s;
  std::string error;
  // The other texts can stay bare: parameters.json is read first, and its fault ends the reading
  // before the empty object would be refused for its required keys.
  EXPECT_FALSE(iw::variant::readVariantTexts(R"([{"id": "0x200", "name": "In", "colour": 1}])", "[]", "[]", "{}", s,
                                             error));
  EXPECT_EQ(error, "parameters.json: [0].colour: unknown key");
  EXPECT_FALSE(iw::variant::readVariantTexts(R"([{"id": "200", "name": "In"}])", "[]", "[]", "{}", s, error));
  EXPECT_EQ(error, "parameters.json: [0].id: must be an id such as \"0x2105\"");
  // Two value keys in one entry count as two kinds; an entry with none gets the same message.
  EXPECT_FALSE(iw::variant::readVariantTexts("[]", R"([{"id": "0x1", "int": 1, "float": 2.0}])", "[]", "{}", s, error));
  EXPECT_EQ(error, "defaults.json: [0]: needs exactly one of \"bool\", \"int\" and \"float\"");
}

std::string vornText(const char* file) {
  std::ifstream in(std::string(IW_VARIANTS_DIR) + "/vorn/" + file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(VariantReader, PanelsNeedIdsAndTheDefaultTypesAreRequired) {
  // variant.json is read last, so the three texts before it must be valid for its faults to show.
  const std::string parameters = vornText("parameters.json"), defaults = vornText("defaults.json"),
                    neutral = vornText("neutral.json"), variant = vornText("variant.json");
  VariantSource s;
  std::string error;
  std::string empty = variant;
  const std::string ids = R"("ids": ["0x1000", "0x1003", "0x1002", "0x1001"])";
  // The replaced text must match the shipped file down to its spaces. Without this stop, replace
  // would get npos as its position and throw.
  ASSERT_NE(empty.find(ids), std::string::npos);
  empty.replace(empty.find(ids), ids.size(), R"("ids": [])");
  EXPECT_FALSE(iw::variant::readVariantTexts(parameters, defaults, neutral, empty, s, error));
  EXPECT_EQ(error, "variant.json: panelIds[0].ids: must be a list of ids");
  std::string untyped = variant;
  // The comma is cut with the key, which leaves the rest valid JSON, so the error is the missing
  // key and not a syntax error.
  const std::string amp = R"("defaultAmpType": 8,)";
  ASSERT_NE(untyped.find(amp), std::string::npos);
  untyped.erase(untyped.find(amp), amp.size());
  EXPECT_FALSE(iw::variant::readVariantTexts(parameters, defaults, neutral, untyped, s, error));
  EXPECT_EQ(error, "variant.json: defaultAmpType: is required");
}

}  // namespace
