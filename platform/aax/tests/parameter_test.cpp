// A parameter on its tapers, and which of its value sets the host hears of.
#include "platform/aax/aax_parameter_manager.h"

#include <gtest/gtest.h>

namespace {

TEST(Parameter, StateTaperCountsWholeSteps) {
  // The default of 9 lies outside the taper's 0 to 4 and is brought down to 4, which is also why
  // the normalized default reads 4 / 4 = 1.0.
  AAX_CParameter<int32_t> p("3", AAX_CString("Mode"), 9, AAX_CStateTaperDelegate<int32_t>(0, 4),
                            AAX_CNumberDisplayDelegate<int32_t, 0, 0>());
  int32_t v = -1;
  ASSERT_TRUE(p.GetValueAsInt32(&v));
  EXPECT_EQ(v, 4);  // the default is kept in range
  float f = 0.0f;
  // An int32 parameter refuses float access both ways instead of converting.
  EXPECT_FALSE(p.GetValueAsFloat(&f));
  EXPECT_FALSE(p.SetValueWithFloat(1.0f));
  // Four steps span the range: 0.6 * 4 = 2.4 becomes step 2, and the normalized value reads back
  // as 2 / 4 = 0.5, not the 0.6 that was set.
  p.SetNormalizedValue(0.6);
  ASSERT_TRUE(p.GetValueAsInt32(&v));
  EXPECT_EQ(v, 2);
  EXPECT_DOUBLE_EQ(p.GetNormalizedValue(), 0.5);
  EXPECT_DOUBLE_EQ(p.GetNormalizedDefaultValue(), 1.0);
}

TEST(Parameter, LinearTaperKeepsRealValuesUnrounded) {
  AAX_CParameter<float> p("0", AAX_CString("Gain"), 0.0f, AAX_CLinearTaperDelegate<float, 0>(-12.0f, 12.0f),
                          AAX_CNumberDisplayDelegate<float, 2, 0>());
  p.SetNormalizedValue(0.123456);
  float v = 0.0f;
  ASSERT_TRUE(p.GetValueAsFloat(&v));
  // The range is 24 wide, so the value is -12 + 0.123456 * 24 = -9.037056, kept with its fraction.
  EXPECT_NEAR(v, -12.0f + 0.123456f * 24.0f, 1e-5);
  // A value out of range is accepted and limited to 12, not refused.
  ASSERT_TRUE(p.SetValueWithFloat(99.0f));
  ASSERT_TRUE(p.GetValueAsFloat(&v));
  EXPECT_FLOAT_EQ(v, 12.0f);
  double n = 0.0;
  EXPECT_TRUE(p.GetNormalizedValueFromString(AAX_CString("0"), &n));
  // 0 lies 12 above the minimum in a range of 24, so 12 / 24 = 0.5.
  EXPECT_DOUBLE_EQ(n, 0.5);
}

TEST(ParameterManager, PlugInSetsArePostedHostSetsAreNot) {
  auto manager = std::make_unique<AAX_CParameterManager>();
  ASSERT_TRUE(manager->AddParameter(new AAX_CParameter<float>("0", AAX_CString("A"), 0.0f,
                                                              AAX_CLinearTaperDelegate<float, 0>(0.0f, 1.0f),
                                                              AAX_CNumberDisplayDelegate<float, 2, 0>())));
  ASSERT_TRUE(manager->AddParameter(new AAX_CParameter<float>("1", AAX_CString("B"), 0.0f,
                                                              AAX_CLinearTaperDelegate<float, 0>(0.0f, 2.0f),
                                                              AAX_CNumberDisplayDelegate<float, 2, 0>())));
  // The id "1" is already taken, so the add fails and the parameter named "B" stays in place.
  EXPECT_FALSE(manager->AddParameter(new AAX_CParameter<float>("1", AAX_CString("again"), 0.0f,
                                                               AAX_CLinearTaperDelegate<float, 0>(0.0f, 1.0f),
                                                               AAX_CNumberDisplayDelegate<float, 2, 0>())));
  EXPECT_FALSE(manager->AddParameter(nullptr));
  ASSERT_EQ(manager->NumParameters(), 2);
  EXPECT_STREQ(manager->GetParameterByID("1")->Name().Get(), "B");
  EXPECT_EQ(manager->GetParameterByID("2"), nullptr);
  EXPECT_EQ(manager->GetParameter(2), nullptr);

  // SetNormalizedValue stands for the host's own set and posts nothing; SetValueWithFloat is the
  // plug-in's and posts index 1 with 1.5 / 2 = 0.75. The change count covers both, hence 2 with a
  // single notice.
  manager->GetParameterByID("0")->SetNormalizedValue(0.25);
  manager->GetParameterByID("1")->SetValueWithFloat(1.5f);
  AAX_CParameterNotices::Notice n{};
  ASSERT_TRUE(manager->Notices().Take(&n));
  EXPECT_EQ(n.index, 1u);
  EXPECT_DOUBLE_EQ(n.normalizedValue, 0.75);
  EXPECT_FALSE(manager->Notices().Take(&n));
  EXPECT_EQ(manager->Notices().GetChangeCount(), 2);
  manager->RemoveAllParameters();
  EXPECT_EQ(manager->NumParameters(), 0);
}

}  // namespace
