/*
 * Pins the data of the linked Vorn variant: its product record, the host rows, and the default and
 * neutral values. Rows are found by id through QvFindParamRow, values through two getters that
 * return 0 on success and -4 when the id has no entry. The expected numbers belong to this one
 * variant, so linking another would fail here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/params/param_formatters.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_table.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/params/variant_data.h"

namespace {

// There are more defaults than rows, 142 against 118, so at least 24 stored ids are not shown to
// the host.
TEST(VornVariant, RecordOfTheProduct) {
  const QvVariantData& v = QvVariantRecord();
  EXPECT_EQ(v.product, 3);
  EXPECT_STREQ(v.productName, "Vorn");
  ASSERT_EQ(v.presetExtensions.size(), 2u);
  EXPECT_STREQ(v.presetExtensions[0], "vorn");
  EXPECT_STREQ(v.presetExtensions[1], "iwv");
  EXPECT_EQ(v.rows.size(), 118u);
  EXPECT_EQ(v.defaults.size(), 142u);
  EXPECT_EQ(v.neutral.size(), 142u);
}

// Host order is not id order: 0x200 comes first and 0x100 fourth.
TEST(VornVariant, HostRowsInHostOrder) {
  const auto rows = QvVariantRecord().rows;
  EXPECT_EQ(rows[0].id, 0x200u);
  EXPECT_EQ(rows[3].id, 0x100u);
  EXPECT_EQ(rows[10].id, 0x1f000u);
  EXPECT_EQ(rows.back().id, 0x3110u);
  std::set<uint32_t> ids;
  for (const QvParamDef& row : rows) {
    // insert reports false in second when the id is already present, which catches duplicate rows.
    EXPECT_TRUE(ids.insert(row.id).second) << row.id;
    // Only the processor row carries its own range; the others leave min without a type.
    if (row.id == 0x1f000) continue;
    EXPECT_EQ(row.min.type, kQvValueNone) << row.id;
  }
  const QvParamDef* bypass = QvFindParamRow(0x1f000);
  ASSERT_NE(bypass, nullptr);
  EXPECT_EQ(bypass->defaultValue.type, kQvValueBool);
  EXPECT_EQ(bypass->max.value.b, 1);
}

TEST(VornVariant, RowsCarryNamesUnitsScalesAndFormatters) {
  EXPECT_STREQ(QvParamName(0x3005), "ADT - Deck 1 Volume");
  EXPECT_STREQ(QvParamName(0x3104), "Echo Spool - Sync L");
  EXPECT_STREQ(QvParamName(0x1100), "Thistle Fuzz");
  EXPECT_STREQ(QvParamName(0x80d), "Room - Solo");
  // An id without a row gives an empty name, not null, whether it is a real setting like 0x3109 or
  // unknown.
  EXPECT_STREQ(QvParamName(0x3109), "");
  EXPECT_STREQ(QvParamName(0x12345), "");
  const QvParamDef* pan = QvFindParamRow(0x805);
  ASSERT_NE(pan, nullptr);
  EXPECT_STREQ(pan->unit, "%");
  // A stored pan of 0.75 shows as 0.75 * 200 - 100 = 50.
  EXPECT_FLOAT_EQ(pan->displayScale, 200.0f);
  EXPECT_FLOAT_EQ(pan->displayOffset, -100.0f);
  EXPECT_EQ(pan->formatter, &QvFormatPan);
  const QvParamDef* decay = QvFindParamRow(0x2);
  EXPECT_FLOAT_EQ(decay->displayScale, 1000.0f);
  EXPECT_EQ(decay->formatter, &QvFormatInteger);
  EXPECT_FLOAT_EQ(QvFindParamRow(0x1003)->displayScale, 10.0f);
  // The closing line feed is part of the text and adds a fifth, empty label.
  EXPECT_STREQ(QvFindParamRow(0x3107)->options, "Time\nNote\nTriplet\nDotted\n");
  EXPECT_STREQ(QvFindParamRow(0x1206)->options, "Op Amp\nAsymmetrical\nSymmetrical");
  // A row may have no formatter; here the options supply the text.
  EXPECT_EQ(QvFindParamRow(0x1206)->formatter, nullptr);
  EXPECT_EQ(QvParamRowIndex(0x3110), 117);
}

// The table does not run in ascending id order: 0xd00 is last although 0x3104 also has an entry.
TEST(VornDefaults, InTheirOrderWithTheTellingValues) {
  const auto defaults = QvVariantRecord().defaults;
  EXPECT_EQ(defaults.front().id, 0x0u);
  EXPECT_EQ(defaults[3].id, 0x202u);
  EXPECT_EQ(defaults.back().id, 0xd00u);
  TorsaCore_Param_Value v;
  // v starts uninitialised, so the result is asserted before v is read.
  ASSERT_EQ(QvGetDefaultParamValue(0x0, &v), 0);
  EXPECT_EQ(v.type, kQvValueBool);
  EXPECT_EQ(v.value.b, 1);
  ASSERT_EQ(QvGetDefaultParamValue(0x1, &v), 0);
  EXPECT_FLOAT_EQ(v.value.f, -48.0f);
  ASSERT_EQ(QvGetDefaultParamValue(0x2, &v), 0);
  EXPECT_FLOAT_EQ(v.value.f, 0.08f);
  ASSERT_EQ(QvGetDefaultParamValue(0x80b, &v), 0);
  EXPECT_FLOAT_EQ(v.value.f, -12.0f);
  // Only the first entry spells out std::pair; the element type is deduced from it and the braces
  // that follow convert to it.
  for (const auto& [id, hz] : {std::pair{0xa03u, 5300.0f}, {0xa05u, 3040.0f}, {0xa07u, 250.0f}, {0xa09u, 110.0f},
                               {0xa0cu, 20100.0f}, {0xa0du, 54.9f}}) {
    ASSERT_EQ(QvGetDefaultParamValue(id, &v), 0);
    EXPECT_FLOAT_EQ(v.value.f, hz) << id;
  }
  // The defaults work together: type 8 with sub-model 2 at 0x2000 selects amplifier 42, and
  // cabinet type 10 selects model 69.
  ASSERT_EQ(QvGetDefaultParamValue(0xb00, &v), 0);
  EXPECT_EQ(v.value.i, 8);
  ASSERT_EQ(QvGetDefaultParamValue(0xb01, &v), 0);
  EXPECT_EQ(v.value.i, 10);
  ASSERT_EQ(QvGetDefaultParamValue(0x2000, &v), 0);
  EXPECT_EQ(v.value.i, 2);
  ASSERT_EQ(QvGetDefaultParamValue(0x3104, &v), 0);
  EXPECT_EQ(v.value.i, 1);
  ASSERT_EQ(QvGetDefaultParamValue(0x3105, &v), 0);
  EXPECT_EQ(v.value.i, 2);
  ASSERT_EQ(QvGetDefaultParamValue(0x3107, &v), 0);
  // Counted from zero, 3 is Dotted in the row's option text.
  EXPECT_EQ(v.value.i, 3);
  ASSERT_EQ(QvGetDefaultParamValue(0xd00, &v), 0);
  EXPECT_FLOAT_EQ(v.value.f, 120.0f);
  // The cabinet settings stand in both tables.
  for (auto get : {&QvGetDefaultParamValue, &QvGetNeutralParamValue}) {
    ASSERT_EQ(get(0x401, &v), 0);
    EXPECT_EQ(v.value.i, 9);
    ASSERT_EQ(get(0x501, &v), 0);
    EXPECT_EQ(v.value.i, 2);
    ASSERT_EQ(get(0x503, &v), 0);
    EXPECT_FLOAT_EQ(v.value.f, 1.0f);
  }
}

// Both tables must match index by index in id and type, so the loop relies on them being equally
// long, as the record test requires. Neutral does not mean zero: 0x80b goes from -12 to 0, but
// 0xa0c stays at 20100.
TEST(VornDefaults, NeutralTableOfTheSameIds) {
  const auto defaults = QvVariantRecord().defaults;
  const auto neutral = QvVariantRecord().neutral;
  for (size_t i = 0; i < defaults.size(); ++i) {
    EXPECT_EQ(defaults[i].id, neutral[i].id) << i;
    EXPECT_EQ(defaults[i].value.type, neutral[i].value.type) << defaults[i].id;
  }
  TorsaCore_Param_Value v;
  for (const auto& [id, value] : {std::pair{0xa03u, 10000.0f}, {0xa05u, 2200.0f}, {0xa07u, 110.0f},
                                  {0xa09u, 110.0f}, {0xa0cu, 20100.0f}, {0xa0du, 19.9f}, {0x80bu, 0.0f},
                                  {0xa04u, 0.0f}, {0x1002u, 0.5f}}) {
    ASSERT_EQ(QvGetNeutralParamValue(id, &v), 0);
    EXPECT_FLOAT_EQ(v.value.f, value) << id;
  }
  ASSERT_EQ(QvGetNeutralParamValue(0x900, &v), 0);
  EXPECT_EQ(v.value.i, 1);
}

// On failure the getter clears the output: the 5 put in beforehand is gone and the type is none. A
// known group start such as 0x600 can lack an entry too.
TEST(VornDefaults, ProcessorAndUnknownIdsHaveNone) {
  TorsaCore_Param_Value v = QvIntValue(5);
  EXPECT_EQ(QvGetDefaultParamValue(0x1f000, &v), -4);
  EXPECT_EQ(v.type, kQvValueNone);
  EXPECT_EQ(QvGetDefaultParamValue(0x20001, &v), -4);
  EXPECT_EQ(QvGetDefaultParamValue(0x600, &v), -4);
  EXPECT_EQ(QvGetNeutralParamValue(0x3111, &v), -4);
  const QvParamDictionary d = QvDefaultParamDictionary();
  // A count equal to the table's length shows that no id occurs twice in it.
  EXPECT_EQ(d.GetCount(), 142u);
  EXPECT_EQ(QvDictionaryValue(d, 0x600).type, kQvValueNone);
  EXPECT_EQ(QvDictionaryValue(d, 0xb01).value.i, 10);
}

}  // namespace
