// The set-up a bound control and its field get by display type: ranges,
// drag resolution, curves, texts and the discrete steps.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "gui/widgets/zq_knob_widget.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
#include "gui/widgets/zq_slider_widget.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "ui/views/param/k47_control_setup.h"

namespace {

// Checks how K47SetUpContinuous and K47SetUpDiscrete prepare a control and its optional value
// field for a display type. The tests build bare widgets, run the set-up, then read back ranges
// and divisors, or set a value and compare the formatted text. Continuous set-ups take the ends of
// the engine range as floats, discrete ones the first and last step, and both accept a null field.
const ZqRect kRect(0, 0, 48, 48);

std::string Text(ZqWidget* w, bool units = true) {
  char text[kZqValueTextSize];
  w->FormatValue(text, units);
  return text;
}

// The caller owns the new field; the tests hold it in a unique_ptr.
ZqNumberTextEditWidget* NewField() {
  return new ZqNumberTextEditWidget(2, ZqRect(0, 0, 60, 18), ZqFont("Liberation Sans"), 12, ZqColor(255, 255, 255),
                                    ZqColor());
}

TEST(ControlSetup, MillisecondsOfATwoSecondRange) {
  ZqKnobWidget knob(1, kRect);
  std::unique_ptr<ZqNumberTextEditWidget> field(NewField());
  K47SetUpContinuous(&knob, field.get(), 9, 0.0f, 2.0f);
  EXPECT_EQ(knob.GetMinimum(), 0);
  EXPECT_EQ(knob.GetMaximum(), 2000);
  EXPECT_EQ(field->GetMaximum(), 2000);
  // NormalizedToValue takes the engine value here: 1.5 in a range of 0 to 2 lands on 1500 of 2000,
  // one step a millisecond.
  knob.SetValue(knob.NormalizedToValue(1.5f), 0, false);
  EXPECT_EQ(Text(&knob), "1500 ms");
  // 200 pixels of drag over the whole range, the type's fine divisor.
  EXPECT_EQ(knob.GetDragDivisor(), 100);
  EXPECT_EQ(knob.GetWheelDivisor(), 1000);
  EXPECT_FALSE(knob.GetDoubleClickReset());
}

TEST(ControlSetup, TheFrequencyFieldTakesOffAndTheFineDivisorFollowsTheMaximum) {
  ZqKnobWidget wide(1, kRect);
  std::unique_ptr<ZqNumberTextEditWidget> field(NewField());
  K47SetUpContinuous(&wide, field.get(), 8, 19.9f, 20100.0f);
  EXPECT_EQ(wide.GetWheelDivisor(), 10);
  field->SetValue(field->NormalizedToValue(500.0f), 0, false);
  field->CommitText("off");
  EXPECT_FLOAT_EQ(field->GetDisplayValue(), 19.9f);
  // From 20000 up the same word means the upper end, so the field is moved there before "off" is
  // typed again.
  field->SetValue(field->NormalizedToValue(20000.0f), 0, false);
  field->CommitText("off");
  EXPECT_FLOAT_EQ(field->GetDisplayValue(), 20100.0f);
  // A text that is not a number as a whole is refused, and the field stays at the 20100 of the
  // edit before.
  field->CommitText("12abc");
  EXPECT_FLOAT_EQ(field->GetDisplayValue(), 20100.0f);
  ZqKnobWidget narrow(1, kRect);
  K47SetUpContinuous(&narrow, nullptr, 8, 19.9f, 1000.0f);
  EXPECT_EQ(narrow.GetWheelDivisor(), 100);
}

// A dB fader runs over its pixel length and holds at 0 dB.
TEST(ControlSetup, ADecibelSliderRunsOverItsLengthWithADetentAtZero) {
  ZqSliderWidget slider(1, ZqRect(0, 0, 140, 20), ZqPoint(6, 10), ZqPoint(6, 10), 128);
  K47SetUpContinuous(&slider, nullptr, 3, -60.0f, 6.0f);
  EXPECT_EQ(slider.GetMinimum(), 0);
  // Ten steps for each of the 128 pixels given to the slider's constructor.
  EXPECT_EQ(slider.GetMaximum(), 1280);
  EXPECT_EQ(slider.GetWheelDivisor(), 200);
  slider.SetValue(slider.NormalizedToValue(0.0f), 0, false);
  EXPECT_EQ(Text(&slider), "0 dB");
  // A double click returns to the detent.
  slider.SetValue(0, 0, false);
  slider.OnDoubleClick(ZqPoint(10, 10), kZqButtonLeft, 0);
  EXPECT_EQ(slider.GetValue(), slider.NormalizedToValue(0.0f));
}

// The io bar's levels run 0..10000 on any control.
TEST(ControlSetup, TheOctaveTypeAlwaysRunsToTenThousand) {
  ZqKnobWidget knob(1, kRect);
  K47SetUpContinuous(&knob, nullptr, 7, -60.0f, 18.0f);
  EXPECT_EQ(knob.GetMinimum(), 0);
  EXPECT_EQ(knob.GetMaximum(), 10000);
  // The 200 pixels of drag now cover 10000 steps. In thousandths of a pixel that is 200000 / 10000
  // = 20 a step, just as 2000 steps gave 100 for the milliseconds type.
  EXPECT_EQ(knob.GetDragDivisor(), 20);
}

// One step a side: no division by the empty range.
TEST(ControlSetup, DiscreteStepsAreTenPixelsEvenForASingleValue) {
  ZqKnobWidget knob(1, kRect);
  K47SetUpDiscrete(&knob, nullptr, 26, 0, 0);
  // Ten pixels a step, in thousandths of a pixel.
  EXPECT_EQ(knob.GetDragDivisor(), 10000);
  EXPECT_EQ(knob.GetWheelDivisor(), 1000);
  EXPECT_EQ(Text(&knob), "1:1");
  // The same knob is set up a second time, now with steps 0 to 21, and must take the new range.
  K47SetUpDiscrete(&knob, nullptr, 26, 0, 21);
  knob.SetValue(21, 0, false);
  EXPECT_EQ(Text(&knob), "inf:1");
}

TEST(ControlSetup, TypeNineteenShowsOneMore) {
  ZqKnobWidget knob(1, kRect);
  K47SetUpDiscrete(&knob, nullptr, 19, 0, 9);
  EXPECT_EQ(Text(&knob), "1");
  knob.SetValue(9, 0, false);
  EXPECT_EQ(Text(&knob), "10");
}

TEST(ControlSetup, TypeThirtyTwoTurnsTheFieldBrownGrey) {
  ZqKnobWidget knob(1, kRect);
  std::unique_ptr<ZqNumberTextEditWidget> field(NewField());
  K47SetUpDiscrete(&knob, field.get(), 32, 0, 2);
  EXPECT_EQ(field->TextItem().GetColor(), ZqColor(141, 118, 107, 255));
}

// A switch's field with no label type reads its step, not the float.
TEST(ControlSetup, ADiscreteTypeWithoutTextShowsWholeSteps) {
  ZqToggleWidget toggle(1, kRect, nullptr);
  std::unique_ptr<ZqNumberTextEditWidget> field(NewField());
  K47SetUpDiscrete(&toggle, field.get(), 0, 0, 2);
  toggle.SetValue(2, 0, false);
  // Control and field hold different steps, so each text has to come from the widget's own value.
  field->SetValue(1, 0, false);
  EXPECT_EQ(Text(&toggle), "2");
  EXPECT_EQ(Text(field.get()), "1");
}

TEST(ControlSetup, TypeZeroKeepsTheWidgetsOwnFormatter) {
  ZqKnobWidget knob(1, kRect);
  K47SetUpContinuous(&knob, nullptr, 0, 0.0f, 1.0f);
  EXPECT_EQ(knob.GetMaximum(), 1);
  knob.SetValue(1, 0, false);
  // Type 0 has no formatter of its own, so the toolkit's six decimals remain.
  EXPECT_EQ(Text(&knob), "1.000000");
}

}  // namespace
