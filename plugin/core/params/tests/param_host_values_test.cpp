/*
 * Checks the conversion between stored parameter values and the plain floats a host works with,
 * together with the comparisons of two values. Row builds a table row, whose min type selects the
 * conversion, and the tests send values through it in both directions. Integers are shown to the
 * host as steps above the minimum, floats as value * scale + offset.
 */
#include "plugin/core/params/param_host_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plugin/core/params/param_values.h"

namespace {

// The default is set to min, so a row built from QvNoValue has no typed value anywhere.
QvParamDef Row(TorsaCore_Param_Value min, TorsaCore_Param_Value max, float scale = 1.0f, float offset = 0.0f,
               const char* options = "") {
  QvParamDef row{};
  row.min = min;
  row.max = max;
  row.defaultValue = min;
  row.displayScale = scale;
  row.displayOffset = offset;
  row.options = options;
  return row;
}

// The outputs start at -1, which none of the expected results equals, so an output left unwritten
// would show up.
TEST(QvParamHostValues, DisplayRangesByKind) {
  float lo = -1.0f;
  float hi = -1.0f;
  int32_t kind = -1;
  // Option text turns a bool from a toggle into a list.
  EXPECT_TRUE(
      QvGetParamDisplayRange(Row(QvBoolValue(false), QvBoolValue(true), 1, 0, "Off\nOn"), &lo, &hi, &kind));
  EXPECT_EQ(kind, kQvDisplayList);
  EXPECT_TRUE(QvGetParamDisplayRange(Row(QvBoolValue(false), QvBoolValue(true)), &lo, &hi, &kind));
  EXPECT_EQ(kind, kQvDisplayToggle);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 1.0f);
  // An integer range is moved to start at zero: -5 to 5 becomes 0 to 10, that is max - min.
  EXPECT_TRUE(QvGetParamDisplayRange(Row(QvIntValue(-5), QvIntValue(5)), &lo, &hi, &kind));
  EXPECT_EQ(kind, kQvDisplayList);
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 10.0f);
  // A pan shown from -100 to 100.
  EXPECT_TRUE(
      QvGetParamDisplayRange(Row(QvFloatValue(0.0f), QvFloatValue(1.0f), 200.0f, -100.0f), &lo, &hi, &kind));
  EXPECT_EQ(kind, kQvDisplayContinuous);
  EXPECT_EQ(lo, -100.0f);
  EXPECT_EQ(hi, 100.0f);
  // A row without a type returns false but still fills in a usable range of 0 to 1.
  QvParamDef none = Row(QvNoValue(), QvNoValue());
  EXPECT_FALSE(QvGetParamDisplayRange(none, &lo, &hi, &kind));
  EXPECT_EQ(lo, 0.0f);
  EXPECT_EQ(hi, 1.0f);
  EXPECT_EQ(kind, kQvDisplayContinuous);
}

// The scale is applied on the way out and divided out on the way back: 1.5 * 1000 = 1500, and 1500
// / 1000 = 1.5.
TEST(QvParamHostValues, SecondsShownInMillisecondsGoBothWays) {
  const QvParamDef row = Row(QvFloatValue(0.0f), QvFloatValue(2.0f), 1000.0f);
  EXPECT_FLOAT_EQ(QvParamValueToHostValue(row, QvFloatValue(1.5f)), 1500.0f);
  TorsaCore_Param_Value v{};
  ASSERT_TRUE(QvHostValueToParamValue(row, 1500.0f, &v));
  EXPECT_EQ(v.type, kQvValueFloat);
  EXPECT_FLOAT_EQ(v.value.f, 1.5f);
}

// A small amount is added before truncation, so a float just below a whole number is not lost:
// 2.995 gives 3, while 2.98 gives 2.
TEST(QvParamHostValues, IntegersTruncateJustAboveTheHostsValue) {
  const QvParamDef row = Row(QvIntValue(0), QvIntValue(10));
  TorsaCore_Param_Value v{};
  ASSERT_TRUE(QvHostValueToParamValue(row, 2.995f, &v));
  EXPECT_EQ(v.type, kQvValueInt);
  EXPECT_EQ(v.value.i, 3);
  ASSERT_TRUE(QvHostValueToParamValue(row, 2.98f, &v));
  EXPECT_EQ(v.value.i, 2);
  // Truncation has to come before the minimum is added: 4 - 5 = -1, whereas cutting a sum slightly
  // above -1 toward zero would give 0.
  const QvParamDef offset = Row(QvIntValue(-5), QvIntValue(5));
  ASSERT_TRUE(QvHostValueToParamValue(offset, 4.0f, &v));
  EXPECT_EQ(v.value.i, -1);
  EXPECT_EQ(QvParamValueToHostValue(offset, QvIntValue(-1)), 4.0f);
  // Beyond what an int holds, and no number at all, stay within an int.
  ASSERT_TRUE(QvHostValueToParamValue(row, 1e12f, &v));
  // The limit is that of the type, not the row's maximum of 10.
  EXPECT_EQ(v.value.i, INT32_MAX);
  ASSERT_TRUE(QvHostValueToParamValue(row, std::numeric_limits<float>::quiet_NaN(), &v));
  EXPECT_EQ(v.value.i, INT32_MIN);
}

TEST(QvParamHostValues, BoolsAndUnknownKinds) {
  const QvParamDef row = Row(QvBoolValue(false), QvBoolValue(true));
  TorsaCore_Param_Value v{};
  ASSERT_TRUE(QvHostValueToParamValue(row, 0.5f, &v));
  EXPECT_EQ(v.value.b, 1);
  ASSERT_TRUE(QvHostValueToParamValue(row, 0.49f, &v));
  EXPECT_EQ(v.value.b, 0);
  EXPECT_EQ(QvParamValueToHostValue(row, QvBoolValue(true)), 1.0f);
  QvParamDef none = Row(QvNoValue(), QvNoValue());
  // The 7 is a marker: a failed conversion must leave the output as it was.
  v = QvIntValue(7);
  EXPECT_FALSE(QvHostValueToParamValue(none, 1.0f, &v));
  EXPECT_EQ(v.value.i, 7);
  EXPECT_EQ(QvParamValueToHostValue(row, QvNoValue()), 0.0f);
  // A float row whose range is one point.
  const QvParamDef point = Row(QvFloatValue(3.0f), QvFloatValue(3.0f), 10.0f);
  EXPECT_EQ(QvParamValueToHostValue(point, QvFloatValue(3.0f)), 30.0f);
  // 99 / 10 = 9.9 lies outside the range, and the only value the row allows comes back.
  ASSERT_TRUE(QvHostValueToParamValue(point, 99.0f, &v));
  EXPECT_EQ(v.value.f, 3.0f);
}

// Closeness allows floats a difference of 0.00005 but not 0.0002, and needs matching types.
// Equality allows no difference, so NaN is unequal even to itself.
TEST(QvParamHostValues, CloseAndEqual) {
  EXPECT_TRUE(QvParamValuesClose(QvFloatValue(1.0f), QvFloatValue(1.00005f)));
  EXPECT_FALSE(QvParamValuesClose(QvFloatValue(1.0f), QvFloatValue(1.0002f)));
  EXPECT_FALSE(QvParamValuesClose(QvFloatValue(1.0f), QvIntValue(1)));
  EXPECT_TRUE(QvParamValuesClose(QvBoolValue(true), QvBoolValue(true)));
  EXPECT_TRUE(QvParamValuesClose(QvIntValue(4), QvIntValue(4)));
  EXPECT_FALSE(QvParamValuesEqual(QvFloatValue(1.0f), QvFloatValue(1.00005f)));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(QvParamValuesEqual(QvFloatValue(nan), QvFloatValue(nan)));
  // By the first value's kind only.
  EXPECT_TRUE(QvParamValuesEqual(QvIntValue(1), QvBoolValue(true)));
  // Read as a bool, 0x101 counts only by its low byte, 1, and therefore equals true.
  EXPECT_TRUE(QvParamValuesEqual(QvBoolValue(true), QvIntValue(0x101)));
}

}  // namespace
