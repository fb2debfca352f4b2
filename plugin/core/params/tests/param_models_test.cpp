/*
 * Checks how parameter ids and stored selections lead to engine models and to the positions they
 * occupy. Amplifier, cabinet and room are worked out from a dictionary: the type at 0xb00 with its
 * sub-model selector, or the type at 0xb01 with the user IR flag. Groups, categories and fixed
 * positions are plain lookups. An unknown input answers -1 in the lookups that are tested with
 * one.
 */
#include "plugin/core/params/param_models.h"

#include <gtest/gtest.h>

#include <string>

#include "plugin/core/params/param_values.h"

namespace {

// A position of -1 marks an id that drives nothing at a single place in the chain.
struct PositionCase {
  uint32_t id;
  int32_t position;
};

class ParamPosition : public ::testing::TestWithParam<PositionCase> {};

// The position depends on the full id, not just its group: 0x201 gives 9, 0x202 gives 0 and 0x203
// none. Different groups may share one, as 0x404 and 0x601 share 12.
TEST_P(ParamPosition, OfEveryGroup) { EXPECT_EQ(QvParamPosition(GetParam().id), GetParam().position); }

INSTANTIATE_TEST_SUITE_P(
    Ids, ParamPosition,
    ::testing::Values(PositionCase{0x200, -1}, PositionCase{0x201, 9}, PositionCase{0x202, 0}, PositionCase{0x203, -1},
                      PositionCase{0x3, 11}, PositionCase{0x102, 1}, PositionCase{0x404, 12}, PositionCase{0x601, 12},
                      PositionCase{0x504, 13}, PositionCase{0x701, 13}, PositionCase{0x80e, 19},
                      PositionCase{0x902, 14}, PositionCase{0xa0d, 6}, PositionCase{0xb00, -1},
                      PositionCase{0xc01, 11}, PositionCase{0xc02, -1}, PositionCase{0xd00, -1},
                      PositionCase{0x1703, 2}, PositionCase{0x1503, 3}, PositionCase{0x1903, 4},
                      PositionCase{0x1302, 5}, PositionCase{0x2b08, 11}, PositionCase{0x2c00, -1},
                      PositionCase{0x3200, 7}, PositionCase{0x3410, 8}, PositionCase{0x3500, -1},
                      PositionCase{0x1f000, -1}),
    [](const ::testing::TestParamInfo<PositionCase>& info) {
      char name[24];
      std::snprintf(name, sizeof name, "Id%X", info.param.id);
      return std::string(name);
    });

// Stores plain integers only; bool settings such as 0x500 have to be added separately.
QvParamDictionary Dictionary(std::initializer_list<std::pair<uint32_t, int32_t>> ints) {
  QvParamDictionary d;
  for (const auto& [id, value] : ints) d.FindOrAdd(id, QvIntValue(value));
  return d;
}

// The selector is the id of the sub-model setting and selected is the value stored there.
struct AmpCase {
  const char* name;
  int32_t type;
  uint32_t selector;  // 0: none
  int32_t selected;
  int32_t model;
};

class AmpModel : public ::testing::TestWithParam<AmpCase> {};

TEST_P(AmpModel, FromTypeAndSubModel) {
  const AmpCase& c = GetParam();
  QvParamDictionary d = Dictionary({{0xb00, c.type}});
  // Leaving the selector out tests the fallback: type 3 without 0x2a00 gives 54, and with 1 stored
  // there 16. Type 8 has three outcomes, 43, 44 and 42 for 0, 1 and 2.
  if (c.selector != 0) d.FindOrAdd(c.selector, QvIntValue(c.selected));
  EXPECT_EQ(QvAmpModel(d), c.model);
}

INSTANTIATE_TEST_SUITE_P(
    Types, AmpModel,
    ::testing::Values(AmpCase{"Type0", 0, 0, 0, 12}, AmpCase{"Type1Sub", 1, 0x2800, 1, 13},
                      AmpCase{"Type1", 1, 0x2800, 0, 14}, AmpCase{"Type2", 2, 0, 0, 15},
                      AmpCase{"Type3Sub", 3, 0x2a00, 1, 16}, AmpCase{"Type3", 3, 0, 0, 54},
                      AmpCase{"Type4Sub", 4, 0x2500, 1, 18}, AmpCase{"Type4", 4, 0, 0, 17},
                      AmpCase{"Type5Sub", 5, 0x2600, 1, 53}, AmpCase{"Type5", 5, 0, 0, 19},
                      AmpCase{"Type6", 6, 0, 0, 20}, AmpCase{"Type7", 7, 0, 0, 41},
                      AmpCase{"Type8Sub1", 8, 0x2000, 1, 44}, AmpCase{"Type8Sub2", 8, 0x2000, 2, 42},
                      AmpCase{"Type8", 8, 0x2000, 0, 43}, AmpCase{"Type9", 9, 0, 0, 21},
                      AmpCase{"Type10", 10, 0, 0, 22}, AmpCase{"Type11Sub", 11, 0x2b00, 1, 72},
                      AmpCase{"Type11", 11, 0, 0, 71}, AmpCase{"Type12", 12, 0, 0, -1},
                      AmpCase{"Negative", -1, 0, 0, -1}),
    [](const ::testing::TestParamInfo<AmpCase>& info) { return std::string(info.param.name); });

// A missing 0xb00 reads as 0, so an empty dictionary still names an amplifier.
TEST(ParamModels, AbsentAmpTypeIsTypeZero) { EXPECT_EQ(QvAmpModel(QvParamDictionary()), 12); }

// The cabinet type is an index into twelve models, and the room follows from the cabinet: type 10
// gives cabinet 69, which gives room 70. A type outside 0 to 11 has neither.
TEST(ParamModels, CabinetsChannelsAndRooms) {
  const int32_t cabinets[12] = {48, 65, 57, 55, 47, 61, 62, 46, 45, 59, 69, 67};
  for (int32_t t = 0; t < 12; ++t) EXPECT_EQ(QvCabTypeToModelId(t), cabinets[t]) << t;
  EXPECT_EQ(QvCabTypeToModelId(12), -1);
  EXPECT_EQ(QvCabTypeToModelId(-1), -1);

  QvParamDictionary d = Dictionary({{0xb01, 10}});
  int32_t one = 0, two = 0;
  QvChannelModels(d, &one, &two);
  EXPECT_EQ(one, 69);
  EXPECT_EQ(two, 69);
  EXPECT_EQ(QvRoomModel(d), 70);
  // The flag at 0x500 concerns the second channel alone: it changes to model 40 while the first
  // keeps cabinet 69.
  d.FindOrAdd(0x500, QvBoolValue(true));
  QvChannelModels(d, &one, &two);
  EXPECT_EQ(one, 69);
  EXPECT_EQ(two, 40);
  EXPECT_EQ(QvRoomModel(Dictionary({{0xb01, 12}})), -1);
  EXPECT_EQ(QvRoomOfCabinet(61), 63);
  // 49 is itself a room, so it has no room of its own.
  EXPECT_EQ(QvRoomOfCabinet(49), -1);
  EXPECT_TRUE(QvIsRoomModel(49));
  EXPECT_FALSE(QvIsCabinetModel(49));
}

// The bool changes the mixer's model from 2 to 3. A group with sub-models answers with its base
// model: 0x2b00 gives 71, not 72. The selector group 0xb00 has no model.
TEST(ParamModels, GroupModelsAndCategories) {
  EXPECT_EQ(QvGroupModel(0x000, false), 41);
  EXPECT_EQ(QvGroupModel(0x800, false), 2);
  EXPECT_EQ(QvGroupModel(0x800, true), 3);
  EXPECT_EQ(QvGroupModel(0x600, false), 40);
  EXPECT_EQ(QvGroupModel(0x2b00, false), 71);
  EXPECT_EQ(QvGroupModel(0x3400, false), 37);
  EXPECT_EQ(QvGroupModel(0xb00, false), -1);
  EXPECT_EQ(QvModelCategory(42), 17);
  EXPECT_EQ(QvModelCategory(40), 20);
  EXPECT_EQ(QvModelCategory(36), 8);
  EXPECT_EQ(QvModelCategory(70), 1);
  EXPECT_EQ(QvModelCategory(33), 1);
}

// The index is the position. Model 8 stands at 0 and from 10 to 19, the rest have their own model.
// The list holds only for the Vorn record.
TEST(ParamModels, FixedPositionModelsOfVorn) {
  const int32_t expected[20] = {8, 33, 29, 30, 31, 32, 39, 34, 35, 9, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
  for (int32_t code = 0; code < 20; ++code) EXPECT_EQ(QvFixedPositionModel(code), expected[code]) << code;
}

}  // namespace
