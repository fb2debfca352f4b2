/*
 * Drives widgets through value changes and reads back two things: the stored value and the
 * notification codes that went out. A NotifyRecorder attached to a widget holds what its listeners
 * heard, while CountingWidget logs the SetValue calls that reach it, so the link tests can tell a
 * call that arrived from a notification that was sent. The mapping tests work through a widget's
 * mappers and also call ZqLinearValueMapper directly for inputs such as NaN and empty ranges.
 * Floats are compared exactly, so a change in clamping order, truncation or rounding shows up as a
 * failure.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "gui/toolkit/core/tests/notify_recorder.h"
#include "gui/toolkit/core/tests/test_widgets.h"
#include "gui/toolkit/core/zq_linear_value_mapper.h"
#include "gui/toolkit/core/zq_notify_codes.h"

namespace {

typedef std::vector<std::string> Codes;

// Counts the SetValue calls it receives, with their codes.
class CountingWidget : public TestWidget {
 public:
  explicit CountingWidget(int32_t id) : TestWidget(id) {}
  void SetValue(int32_t value, ZqNotifyCode code, bool redraw) override {
    // Logged before the base class runs, so a call that changes nothing and notifies nobody is
    // still counted.
    calls.push_back(CodeText(code));
    TestWidget::SetValue(value, code, redraw);
  }
  Codes calls;
};

class ValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heard.Attach(&widget);
    widget.SetRange(0, 100, false);
    // SetRange can itself send a notification, as the clamping test below shows. Dropping it here
    // lets the tests count from an empty record.
    heard.heard.clear();
  }
  TestWidget widget{1};
  NotifyRecorder heard;
};

TEST_F(ValueTest, AboveTheMaximumStoresTheMaximumAndNotifiesOnce) {
  widget.SetValue(150, kZqNotifyUserValueChange, false);
  EXPECT_EQ(widget.GetValue(), 100);
  EXPECT_EQ(heard.Codes(), Codes{"!avc"});
  widget.SetValue(-5, kZqNotifyUserValueChange, false);
  EXPECT_EQ(widget.GetValue(), 0);
}

TEST_F(ValueTest, TheSameValueNotifiesOnlyWhileValueDirty) {
  widget.SetValue(40, kZqNotifyProgramValueChange, false);
  // The value is already 40 and no longer dirty, so this call adds nothing to the record.
  widget.SetValue(40, kZqNotifyProgramValueChange, false);
  EXPECT_EQ(heard.Codes(), Codes{"!pvc"});
  EXPECT_FALSE(widget.IsValueDirty());
  widget.InvalidateValue();
  EXPECT_TRUE(widget.IsValueDirty());
  widget.SetValue(40, kZqNotifyProgramValueChange, false);
  EXPECT_EQ(heard.Codes(), (Codes{"!pvc", "!pvc"}));
}

TEST_F(ValueTest, ANewWidgetAnnouncesItsFirstValueEvenWhenItStays) {
  // The fixture's widget has already been through SetRange, which may have used up the first
  // announcement, so this test needs an untouched one.
  TestWidget fresh(2);
  NotifyRecorder freshHeard;
  freshHeard.Attach(&fresh);
  fresh.SetValue(0, kZqNotifyProgramValueChange, false);
  EXPECT_EQ(freshHeard.Codes(), Codes{"!pvc"});
}

TEST_F(ValueTest, CodeZeroChangesSilently) {
  // Code 0 stores the value without telling listeners. Other tests use it to set up a value
  // without disturbing their records.
  widget.SetValue(7, 0, false);
  EXPECT_EQ(widget.GetValue(), 7);
  EXPECT_TRUE(heard.heard.empty());
}

TEST_F(ValueTest, ReversedRangeLetsTheMaximumWin) {
  // The minimum is applied first and the maximum last: 0 is raised to 50, then cut to 10. The
  // opposite order would end at 50, and so would the 30 set below.
  widget.SetRange(50, 10, false);
  EXPECT_EQ(widget.GetValue(), 10);
  widget.SetValue(30, 0, false);
  EXPECT_EQ(widget.GetValue(), 10);
}

TEST_F(ValueTest, SetRangeClampsTheValueAndReportsItAsTheProgramsChange) {
  widget.SetValue(80, 0, false);
  // The caller passes no code here, yet the cut from 80 to 50 is announced as a program change.
  widget.SetRange(0, 50, false);
  EXPECT_EQ(widget.GetMinimum(), 0);
  EXPECT_EQ(widget.GetMaximum(), 50);
  EXPECT_EQ(widget.GetValue(), 50);
  EXPECT_EQ(heard.Codes(), Codes{"!pvc"});
}

TEST_F(ValueTest, ChangeValueAndNormalizedSettersNameTheirSource) {
  // The last argument picks the code: true gives !avc, false gives !pvc. The four calls store 10,
  // 11, 12 and 0, each different from the value before, so none is dropped as unchanged.
  widget.ChangeValue(10, false, true);
  widget.ChangeValue(11, false, false);
  widget.SetValueFromNormalized(12.9f, false, true);
  widget.SetValueFromNormalized(-3.9f, false, false);
  EXPECT_EQ(heard.Codes(), (Codes{"!avc", "!pvc", "!avc", "!pvc"}));
  EXPECT_EQ(widget.GetValue(), 0);  // -3.9 truncates to -3, clamped to 0
}

TEST(ZqWidgetValueLink, LinkedValueIsSentAsTheProgramsAndNeverPassedOn) {
  CountingWidget a(1), b(2);
  a.SetValueLink(&b);
  NotifyRecorder aHeard;
  aHeard.Attach(&a);
  // A linked change is not forwarded. Without that rule two partners would keep setting each
  // other.
  a.SetValue(5, kZqNotifyLinkedValueChange, false);
  EXPECT_EQ(aHeard.Codes(), Codes{"!pvc"});
  EXPECT_TRUE(b.calls.empty());
}

TEST(ZqWidgetValueLink, APartnerFollowsAndNotifiesOnlyWhenItsValueChanges) {
  CountingWidget a(1), b(2);
  a.SetValueLink(&b);
  EXPECT_EQ(b.GetValueLink(), &a);
  NotifyRecorder aHeard, bHeard;
  aHeard.Attach(&a);
  bHeard.Attach(&b);
  a.SetValue(9, kZqNotifyUserValueChange, false);
  EXPECT_EQ(aHeard.Codes(), Codes{"!avc"});
  EXPECT_EQ(b.GetValue(), 9);
  EXPECT_EQ(bHeard.Codes(), Codes{"!pvc"});
  EXPECT_EQ(a.calls, Codes{"!avc"});  // b never calls back
  // The partner is called with the linked code, but its own listeners hear !pvc, because the code
  // is translated before it is announced.
  EXPECT_EQ(b.calls, Codes{"!bvc"});

  // The same value again: a stays silent, b is called and stays silent.
  a.SetValue(9, kZqNotifyUserValueChange, false);
  EXPECT_EQ(aHeard.Codes(), Codes{"!avc"});
  EXPECT_EQ(bHeard.Codes(), Codes{"!pvc"});
  EXPECT_EQ(b.calls, (Codes{"!bvc", "!bvc"}));

  // A silent change stays with a: b is not called, so the partners now hold 3 and 9 until a change
  // with a code brings them together.
  a.SetValue(3, 0, false);
  EXPECT_EQ(a.GetValue(), 3);
  EXPECT_EQ(b.GetValue(), 9);
  EXPECT_EQ(b.calls.size(), 2u);
}

TEST(ZqWidgetValueLink, RelinkingUnlinksTheFormerPartnersBothWays) {
  TestWidget a(1), b(2), c(3), d(4);
  a.SetValueLink(&b);
  c.SetValueLink(&d);
  // Both a and c already have partners. Linking them has to clear b and d as well, or those two
  // would still point at widgets that no longer point back.
  a.SetValueLink(&c);
  EXPECT_EQ(a.GetValueLink(), &c);
  EXPECT_EQ(c.GetValueLink(), &a);
  EXPECT_EQ(b.GetValueLink(), nullptr);
  EXPECT_EQ(d.GetValueLink(), nullptr);
  c.SetValueLink(nullptr);
  EXPECT_EQ(a.GetValueLink(), nullptr);
  EXPECT_EQ(c.GetValueLink(), nullptr);
}

TEST(ZqWidgetValueLink, DeletingAWidgetUnlinksItsPartner) {
  TestWidget a(1);
  auto b = std::make_unique<TestWidget>(2);
  a.SetValueLink(b.get());
  // The destructor of b has to clear the pointer held by a, since a does not own its partner.
  b.reset();
  EXPECT_EQ(a.GetValueLink(), nullptr);
  a.SetValue(4, kZqNotifyUserValueChange, false);  // would reach the dead widget
  EXPECT_EQ(a.GetValue(), 4);
}

TEST(ZqWidgetValueFraction, EmptyRangeGivesZeroAndResultsStayInZeroToOne) {
  TestWidget w(1);
  // With minimum equal to maximum the fraction would be 0 divided by 0, so the empty range is
  // answered with 0 instead of NaN.
  w.SetRange(20, 20, false);
  EXPECT_EQ(w.GetValueFraction(), 0.0f);
  EXPECT_EQ(w.ValueToFraction(20), 0.0f);
  w.SetRange(-100, 100, false);
  EXPECT_EQ(w.ValueToFraction(0), 0.5f);
  EXPECT_EQ(w.ValueToFraction(1000), 1.0f);
  EXPECT_EQ(w.ValueToFraction(-1000), 0.0f);
  // The span here is 4294967295, which does not fit in an int32_t.
  w.SetRange(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), false);
  w.SetValue(std::numeric_limits<int32_t>::max(), 0, false);
  EXPECT_EQ(w.GetValueFraction(), 1.0f);  // the difference does not overflow
}

TEST(ZqWidgetValueMapping, WithoutMappersValuesMapToThemselvesAndBackByTruncation) {
  TestWidget w(1);
  EXPECT_EQ(w.ValueToNormalized(-7), -7.0f);
  EXPECT_EQ(w.NormalizedToValue(2.9f), 2);
  EXPECT_EQ(w.NormalizedToValue(-2.9f), -2);
  // Converting a float outside the int32_t range is undefined in C++, so the limits are returned
  // for huge inputs and 0 for NaN.
  EXPECT_EQ(w.DisplayToValue(1e20f), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(w.DisplayToValue(-1e20f), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(w.DisplayToValue(std::nanf("")), 0);
}

TEST(ZqWidgetValueMapping, LinearMapperBothWays) {
  TestWidget w(1);
  w.SetRange(0, 200, false);
  w.SetNormalizedMapper(ZqLinearValueMapper, 0.0f, 1.0f);
  w.SetDisplayMapper(ZqLinearValueMapper, -10.0f, 10.0f);
  // 50 is a quarter of 0 to 200, so the normalized value is 0.25 and the display value is -10 +
  // 0.25 * 20 = -5.
  w.SetValue(50, 0, false);
  EXPECT_EQ(w.GetNormalizedValue(), 0.25f);
  EXPECT_EQ(w.GetDisplayValue(), -5.0f);
  EXPECT_EQ(w.NormalizedToValue(0.5f), 100);
  EXPECT_EQ(w.DisplayToValue(10.0f), 200);
}

TEST(ZqWidgetValueMapping, LinearMapperRoundsHalfAwayFromZero) {
  TestWidget w(1);
  w.SetRange(0, 4, false);
  w.SetNormalizedMapper(ZqLinearValueMapper, 0.0f, 1.0f);
  // Rounding half to even would give 0 here, and rounding half up would give 0 for the negative
  // case below.
  EXPECT_EQ(w.NormalizedToValue(0.125f), 1);    // x = 0.5
  EXPECT_EQ(w.NormalizedToValue(-0.125f), -1);  // x = -0.5: the mapper does not clamp
  EXPECT_EQ(w.NormalizedToValue(0.12f), 0);
  EXPECT_EQ(w.NormalizedToValue(0.375f), 2);  // x = 1.5
}

TEST(ZqWidgetValueMapping, LinearMapperOverEmptyRangesGivesTheirStartNeverNaN) {
  int32_t value = 5;
  float result = 0;
  // The first argument picks the direction: true reads value and writes result, false reads result
  // and writes value. The float range comes before the integer range.
  ZqLinearValueMapper(true, &value, &result, 0.0f, 1.0f, 5, 5, nullptr, nullptr);
  EXPECT_EQ(result, 0.0f);
  result = 0.7f;
  ZqLinearValueMapper(false, &value, &result, 0.5f, 0.5f, 10, 20, nullptr, nullptr);
  EXPECT_EQ(value, 10);
  result = std::nanf("");
  ZqLinearValueMapper(false, &value, &result, 0.0f, 1.0f, 10, 20, nullptr, nullptr);
  EXPECT_EQ(value, 10);
  // The result is limited to what an int32_t can hold, not to the range end of 20.
  result = 1e30f;
  ZqLinearValueMapper(false, &value, &result, 0.0f, 1.0f, 10, 20, nullptr, nullptr);
  EXPECT_EQ(value, std::numeric_limits<int32_t>::max());
}

TEST(ZqWidgetFormatValue, PrintsTheDisplayValueWithSixDecimals) {
  TestWidget w(1);
  w.SetValue(7, 0, false);
  char text[kZqValueTextSize];
  EXPECT_EQ(w.FormatValue(text, false), 8);
  EXPECT_STREQ(text, "7.000000");
}

// Gives a display value wider than the buffer.
void HugeDisplay(bool toFloat, int32_t*, float* result, float, float, int32_t, int32_t, ZqWidget*, void*) {
  // Printed with six decimals this takes 47 characters: a sign, 39 digits, the point and the
  // decimals. The way back is left unhandled because FormatValue needs the float direction.
  if (toFloat) *result = -3e38f;
}

TEST(ZqWidgetFormatValue, AWideNumberIsCutToTheBuffer) {
  TestWidget w(1);
  w.SetDisplayMapper(HugeDisplay, 0, 1);
  std::array<char, kZqValueTextSize> text;
  // The return value counts the characters stored, not the length the full text would have had.
  EXPECT_EQ(w.FormatValue(text.data(), false), kZqValueTextSize - 1);
  EXPECT_EQ(std::strlen(text.data()), static_cast<size_t>(kZqValueTextSize - 1));
  EXPECT_EQ(text[0], '-');
}

TEST(ZqWidgetFormatValue, TheFormatterGetsTheDisplayValueAndTheFlag) {
  TestWidget w(1);
  w.SetRange(0, 10, false);
  w.SetDisplayMapper(ZqLinearValueMapper, 0.0f, 100.0f);
  w.SetValue(3, 0, false);
  // The value 3 of 0 to 10 maps to 30 of 0 to 100. The formatter's own return value, 4 for "30 %",
  // becomes the result of FormatValue.
  w.SetValueFormatter([](float display, bool flag, char* text, ZqWidget*, void* user) -> int32_t {
    EXPECT_EQ(user, nullptr);
    return std::snprintf(text, kZqValueTextSize, "%d%s", static_cast<int>(display), flag ? " %" : "");
  });
  char text[kZqValueTextSize];
  EXPECT_EQ(w.FormatValue(text, true), 4);
  EXPECT_STREQ(text, "30 %");
}

}  // namespace
