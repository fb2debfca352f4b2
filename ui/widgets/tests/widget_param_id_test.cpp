/*
 * Stores a "pid_" property of one value type on a panel widget and checks what K47GetWidgetParamId
 * reads back. Signed and unsigned 32-bit integers come back unchanged, the other listed types give
 * 0, and a missing property or a null widget gives -1.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_variant.h"
#include "ui/widgets/k47_widget_param_id.h"

namespace {

struct ParamIdCase {
  const char* name;
  ZqVariant (*property)();
  int32_t expected;
};

// 0xB00 is 2816, so the String case holds the same number as text and still gives 0.
const ParamIdCase kCases[] = {
    {"Absent", [] { return ZqVariant(); }, -1},
    {"Int32", [] { return ZqVariant::FromInt32(0xB00); }, 0xB00},
    {"NegativeInt32", [] { return ZqVariant::FromInt32(-1); }, -1},
    {"UInt32", [] { return ZqVariant::FromUInt32(0x1F000); }, 0x1F000},
    {"Float", [] { return ZqVariant::FromFloat(12.0f); }, 0},
    {"Int64", [] { return ZqVariant::FromInt64(0xB00); }, 0},
    {"String", [] { return ZqVariant::FromString("2816"); }, 0},
};

class WidgetParamIdTest : public ::testing::TestWithParam<ParamIdCase> {};

TEST_P(WidgetParamIdTest, ReadsThePropertyOnlyWhenItIsA32BitInteger) {
  ZqPanelWidget widget(1);
  const ZqVariant property = GetParam().property();
  // The Absent case leaves the property unset rather than storing an empty value.
  if (!property.IsEmpty()) widget.SetProperty(ZqFourCC("pid_"), property);
  EXPECT_EQ(K47GetWidgetParamId(&widget), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Properties, WidgetParamIdTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ParamIdCase>& info) { return info.param.name; });

TEST(WidgetParamId, NoWidgetHasNoId) {
  EXPECT_EQ(K47GetWidgetParamId(nullptr), -1);
}

}  // namespace
