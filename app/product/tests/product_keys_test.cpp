/*
 * Checks two naming rules that depend on their arguments alone, so no app is started. One decides
 * whether a preference key stays shared or gets the variant's name and a dot in front; the other
 * reads a picture's scale from its base name.
 */
#include "app/product/qv_product_keys.h"

#include <gtest/gtest.h>

#include "app/product/qv_varnholt_app.h"

namespace {

TEST(ProductKeys, SharedKeysStandUnderTheirOwnNames) {
  for (const char* key : {"FactoryPresetCreation", "UserIRPath", "UpdateCheckInterval", "NextUpdateCheckTime",
                          "NextUpdateReminderTime", "UpdateReminderInterval", "TunerType", "TunerMute",
                          "TunerReferenceFreq", "UtilityDrawerOpen"}) {
    EXPECT_STREQ(QvProductPreferenceKey("Vorn", key).CStr(), key);
  }
}

TEST(ProductKeys, OtherKeysBelongToTheVariant) {
  EXPECT_STREQ(QvProductPreferenceKey("Vorn", "LastFileDir").CStr(), "Vorn.LastFileDir");
  // Names are compared exactly.
  EXPECT_STREQ(QvProductPreferenceKey("Kesh", "userirpath").CStr(), "Kesh.userirpath");
}

struct ScaleCase {
  const char* base;
  int32_t scale;
};

class PictureScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(PictureScale, IsTheNumberAfterTheLastPercent) {
  EXPECT_EQ(QvPictureScaleFromName(GetParam().base), GetParam().scale);
}

// A scale of 1 is the answer for whatever does not fit: no percent sign, nothing before or after
// it, a zero, a trailing letter or a number too large. In "a%5%3" the last sign decides, giving 3.
INSTANTIATE_TEST_SUITE_P(Names, PictureScale,
                         ::testing::Values(ScaleCase{"knob%2", 2}, ScaleCase{"knob", 1},
                                           ScaleCase{"knob%0", 1}, ScaleCase{"knob%2a", 1},
                                           ScaleCase{"%2", 1}, ScaleCase{"knob%", 1}, ScaleCase{"a%5%3", 3},
                                           ScaleCase{"a%99999999999", 1}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) {
                           // Test names may not contain a percent sign, so the index stands in for
                           // the base.
                           return "Case" + std::to_string(info.index);
                         });

}  // namespace
