#include "platform/vst3/sdk/parameter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

ParameterInfo Info(int32 steps, ParamValue defaultNormalized = 0.0) {
  ParameterInfo info{};
  info.id = 7;
  info.stepCount = steps;
  info.defaultNormalizedValue = defaultNormalized;
  info.flags = ParameterInfo::kCanAutomate;
  return info;
}

std::u16string Text(const Parameter& p, ParamValue v) {
  String128 out;
  p.toString(v, out);
  return out;
}

struct RangeCase {
  const char* name;
  int32 steps;
  double min;
  double max;
  double normalized;
  double plain;
};

class RangeConversion : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeConversion, GivesThePlainValue) {
  const RangeCase& c = GetParam();
  RangeParameter p(Info(c.steps), c.min, c.max);
  EXPECT_DOUBLE_EQ(p.toPlain(c.normalized), c.plain);
}

// With steps, each plain step takes an equal share and 1.0 stays on the
// last; without, the range is linear.
INSTANTIATE_TEST_SUITE_P(
    All, RangeConversion,
    ::testing::Values(RangeCase{"ContinuousMiddle", 0, -60.0, 12.0, 0.5, -24.0},
                      RangeCase{"ToggleIsLinear", 1, 0.0, 1.0, 0.25, 0.25},
                      RangeCase{"StepsFirstShare", 127, 0.0, 1.0, 0.0078125, 1.0},
                      RangeCase{"StepsJustBelowShare", 127, 0.0, 1.0, 0.0078124, 0.0},
                      RangeCase{"StepsTopStaysLast", 127, 0.0, 1.0, 1.0, 127.0},
                      RangeCase{"StepsFromMin", 4, 10.0, 14.0, 0.5, 12.0}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return info.param.name; });

TEST(RangeParameter, EmptyRangeNormalisesToZeroNotNaN) {
  RangeParameter p(Info(0), 3.0, 3.0);
  EXPECT_EQ(p.toNormalized(3.0), 0.0);
  EXPECT_EQ(p.toNormalized(5.0), 0.0);
  EXPECT_EQ(p.toPlain(0.7), 3.0);
}

TEST(RangeParameter, NormalisesBackIntoZeroToOne) {
  RangeParameter steps(Info(4), 10.0, 14.0);
  EXPECT_DOUBLE_EQ(steps.toNormalized(13.0), 0.75);
  RangeParameter range(Info(0), -60.0, 12.0);
  EXPECT_DOUBLE_EQ(range.toNormalized(-24.0), 0.5);
  EXPECT_EQ(range.toNormalized(100.0), 1.0);
  EXPECT_EQ(range.toNormalized(-100.0), 0.0);
}

TEST(RangeParameter, ReadsAPlainNumberBack) {
  RangeParameter p(Info(0), -60.0, 12.0);
  ParamValue v = -1.0;
  EXPECT_TRUE(p.fromString(u"-24", v));
  EXPECT_DOUBLE_EQ(v, 0.5);
  EXPECT_FALSE(p.fromString(u"loud", v));
  EXPECT_FALSE(p.fromString(u"", v));
}

TEST(Parameter, ClampsItsValueAndStartsAtItsDefault) {
  Parameter p(Info(0, 0.25));
  EXPECT_EQ(p.getNormalized(), 0.25);
  EXPECT_TRUE(p.setNormalized(1.5));
  EXPECT_EQ(p.getNormalized(), 1.0);
  EXPECT_FALSE(p.setNormalized(1.0));
  p.setNormalized(-2.0);
  EXPECT_EQ(p.getNormalized(), 0.0);
  EXPECT_FALSE(p.setNormalized(std::nan("")));
  EXPECT_EQ(p.getNormalized(), 0.0);
}

TEST(StringListParameter, StepsFollowTheEntriesAndLabelsNameThem) {
  StringListParameter p(Info(0));
  for (const char16_t* label : {u"Clean", u"Crunch", u"Lead"}) p.appendString(label);
  EXPECT_EQ(p.getInfo().stepCount, 2);
  EXPECT_TRUE(p.getInfo().flags & ParameterInfo::kIsList);
  EXPECT_EQ(Text(p, 0.0), u"Clean");
  EXPECT_EQ(Text(p, 0.5), u"Crunch");
  EXPECT_EQ(Text(p, 1.0), u"Lead");
  EXPECT_DOUBLE_EQ(p.toPlain(0.66), 1.0);
  ParamValue v = 0.0;
  EXPECT_TRUE(p.fromString(u"Lead", v));
  EXPECT_EQ(v, 1.0);
  EXPECT_FALSE(p.fromString(u"Fuzz", v));
}

TEST(StringListParameter, OneEntryHasOneValue) {
  StringListParameter p(Info(0));
  p.appendString(u"Only");
  EXPECT_EQ(p.getInfo().stepCount, 0);
  EXPECT_EQ(p.toNormalized(0.0), 0.0);
  EXPECT_EQ(Text(p, 1.0), u"Only");
}

}  // namespace
