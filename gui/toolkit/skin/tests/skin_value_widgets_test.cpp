// The knob, slider, XY pad and text elements: each property read back from
// the widget the skin built.
#include <gtest/gtest.h>

#include <string>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/skin/tests/skin_fixture.h"
#include "gui/widgets/zq_knob_widget.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
#include "gui/widgets/zq_popup_menu_widget.h"
#include "gui/widgets/zq_slider_widget.h"
#include "gui/widgets/zq_text_edit_widget.h"
#include "gui/widgets/zq_text_menu_widget.h"
#include "gui/widgets/zq_text_widget.h"
#include "gui/widgets/zq_up_down_widget.h"
#include "gui/widgets/zq_xy_widget.h"

namespace {

class SkinValueWidgets : public SkinTest {
 protected:
  // Loads one element and returns the widget handed out as the type the test expects. The result
  // is null if the load built nothing or built another type, so callers assert on it before use.
  template <class T>
  T* Build(const std::string& element) {
    // EXPECT and not ASSERT, because gtest's fatal assertions can be used only in functions that
    // return void.
    EXPECT_EQ(LoadText("<zq>" + element + "</zq>"), 0);
    return dynamic_cast<T*>(first);
  }
};

TEST_F(SkinValueWidgets, KnobTakesRangeResetAndSteps) {
  auto* knob = Build<ZqKnobWidget>(
      "<knob_widget><range min='-10' max='10'/><snap_default value='4'>yes</snap_default>"
      "<precision mouse='500' wheel='2000'/><stepping mouse='0' wheel='250' arrow='3' "
      "page='9'/></knob_widget>");
  ASSERT_NE(knob, nullptr);
  EXPECT_EQ(knob->GetMinimum(), -10);
  EXPECT_EQ(knob->GetMaximum(), 10);
  // The text of snap_default switches the reset on, while its value attribute sets what the knob
  // returns to.
  EXPECT_TRUE(knob->GetDoubleClickReset());
  EXPECT_EQ(knob->GetDefaultValue(), 4);
  // The precision element supplies the scales and the stepping element the divisors, with separate
  // numbers for dragging and for the wheel.
  EXPECT_EQ(knob->GetDragScale(), 500);
  EXPECT_EQ(knob->GetWheelScale(), 2000);
  // A mouse step of 0 would divide by zero: it steps as 1.
  EXPECT_EQ(knob->GetDragDivisor(), 1);
  EXPECT_EQ(knob->GetWheelDivisor(), 250);
}

TEST_F(SkinValueWidgets, KnobRangeReclampsTheValue) {
  auto* knob = Build<ZqKnobWidget>("<knob_widget><range min='20' max='30'/></knob_widget>");
  ASSERT_NE(knob, nullptr);
  // The skin gives no value, so the knob must not stay below its new range: it ends up at the
  // minimum.
  EXPECT_EQ(knob->GetValue(), 20);
  // Without a snap_default element the double-click reset is off, and without a smoothing element
  // so is smoothing.
  EXPECT_FALSE(knob->GetDoubleClickReset());
  EXPECT_FALSE(knob->IsSmoothing());
}

TEST_F(SkinValueWidgets, KnobSmoothingSwitchesOnInsideItsBand) {
  // The number counts thousandths: 500 is half and switches smoothing on, while 995 lies above the
  // band and leaves it off.
  auto* on = Build<ZqKnobWidget>("<knob_widget><smoothing>500</smoothing></knob_widget>");
  ASSERT_NE(on, nullptr);
  EXPECT_TRUE(on->IsSmoothing());
  auto* off = Build<ZqKnobWidget>("<knob_widget><smoothing>995</smoothing></knob_widget>");
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->IsSmoothing());
}

TEST_F(SkinValueWidgets, VerticalSliderTravelsFromItsOrigin) {
  auto* slider = Build<ZqSliderWidget>(
      "<slider_widget width='20' height='120'><pixel_range vert='yes' x='4' y='4'>100</pixel_range>"
      "</slider_widget>");
  ASSERT_NE(slider, nullptr);
  EXPECT_TRUE(slider->IsVertical());
  EXPECT_EQ(slider->GetTrackOrigin(), ZqPoint(4, 4));
  EXPECT_EQ(slider->GetPixelRange(), 100);
  // The travel from minimum to maximum equals the pixel range and is positive, so on this vertical
  // slider larger values have larger pixel positions.
  EXPECT_EQ(slider->ValueToPixel(slider->GetMaximum()) - slider->ValueToPixel(slider->GetMinimum()), 100);
}

TEST_F(SkinValueWidgets, SliderDefaultsGiveAHorizontalTrack) {
  auto* slider = Build<ZqSliderWidget>("<slider_widget/>");
  ASSERT_NE(slider, nullptr);
  // These are the values a skin author gets by leaving out pixel_range altogether.
  EXPECT_FALSE(slider->IsVertical());
  EXPECT_EQ(slider->GetTrackOrigin(), ZqPoint(8, 8));
  EXPECT_EQ(slider->GetPixelRange(), 84);
}

TEST_F(SkinValueWidgets, SliderTakesOnlyTheWheelPrecision) {
  auto* slider = Build<ZqSliderWidget>(
      "<slider_widget><precision mouse='7' wheel='3000'/><stepping wheel='0'/></slider_widget>");
  ASSERT_NE(slider, nullptr);
  // The mouse precision of 7 is given on purpose and has nothing to show for it on a slider.
  EXPECT_EQ(slider->GetWheelScale(), 3000);
  // A wheel step of 0 is raised to 1, since the step is used as a divisor.
  EXPECT_EQ(slider->GetWheelDivisor(), 1);
}

TEST_F(SkinValueWidgets, XYAltWheelUsesTheYStepping) {
  auto* pad = Build<ZqXYWidget>("<xy_widget><stepping_y wheel='500'/></xy_widget>");
  ASSERT_NE(pad, nullptr);
  // The skin sets the y stepping alone, so the plain wheel keeps its default of 1000 and just the
  // alternate wheel changes to 500.
  EXPECT_EQ(pad->GetWheelDivisor(), 1000);
  EXPECT_EQ(pad->GetAltWheelDivisor(), 500);
}

TEST_F(SkinValueWidgets, XYAxesClampSeparately) {
  auto* pad =
      Build<ZqXYWidget>("<xy_widget><range_x min='0' max='10'/><range_y min='0' max='20'/></xy_widget>");
  ASSERT_NE(pad, nullptr);
  // Both axes are given 15. The x range ends at 10 and cuts it; the y range reaches 20 and lets it
  // through, so neither axis uses the other's limits.
  pad->GetXValueWidget()->SetValue(15, kZqNotifyProgramValueChange, false);
  pad->GetYValueWidget()->SetValue(15, kZqNotifyProgramValueChange, false);
  EXPECT_EQ(pad->GetXValueWidget()->GetValue(), 10);
  EXPECT_EQ(pad->GetYValueWidget()->GetValue(), 15);
}

TEST_F(SkinValueWidgets, SecureEditMasksTheSkinsLabel) {
  // The label comes before the secure element here, so the masking also has to cover text that was
  // given earlier in the document.
  auto* edit = Build<ZqTextEditWidget>(
      "<text_edit_widget><text><label>hunter2</label></text>"
      "<secure>yes</secure></text_edit_widget>");
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->IsSecure());
  const char* shown = edit->TextItem().GetText();
  ASSERT_NE(shown, nullptr);
  // The masked text must not be empty: the field shows that something was entered, but without the
  // label in it.
  EXPECT_STRNE(shown, "");
  EXPECT_EQ(std::string(shown).find("hunter2"), std::string::npos);
}

TEST_F(SkinValueWidgets, EditFlagsReachTheWidget) {
  auto* edit = Build<ZqTextEditWidget>(
      "<text_edit_widget><activate_on_focus>yes</activate_on_focus>"
      "<wants_return>yes</wants_return></text_edit_widget>");
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->GetActivateOnFocus());
  EXPECT_TRUE(edit->GetWantsReturn());
  // No label is given, so the field shows its default text.
  EXPECT_STREQ(edit->GetText(), "Text");
}

TEST_F(SkinValueWidgets, NumberFieldUpDownFollowsTheArrowSize) {
  auto* bare = Build<ZqNumberTextEditWidget>("<number_text_edit_widget/>");
  ASSERT_NE(bare, nullptr);
  // The up-down widget exists even without an arrow_buttons element; it is just hidden. Giving a
  // size is what brings it into view.
  EXPECT_FALSE(bare->GetUpDown()->IsVisibleInTree(false));

  auto* arrows = Build<ZqNumberTextEditWidget>(
      "<number_text_edit_widget width='80'><arrow_buttons size='12' "
      "align='right'/></number_text_edit_widget>");
  ASSERT_NE(arrows, nullptr);
  EXPECT_TRUE(arrows->GetUpDown()->IsVisibleInTree(false));
  const ZqRect box = arrows->GetUpDown()->GetBounds();
  EXPECT_EQ(box.Width(), 12);
  // Right-aligned in a field 80 wide, the 12 pixel box runs from 68 to 80.
  EXPECT_EQ(box.right, 80);
}

TEST_F(SkinValueWidgets, NumberFieldTakesItsRange) {
  auto* number = Build<ZqNumberTextEditWidget>(
      "<number_text_edit_widget><range min='5' max='9'/>"
      "</number_text_edit_widget>");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->GetMinimum(), 5);
  EXPECT_EQ(number->GetMaximum(), 9);
  // The minimum lies above 0, so the field starts at 5 and not outside its range.
  EXPECT_EQ(number->GetValue(), 5);
}

struct LimitCase {
  const char* name;
  const char* limit;
  const char* label;
  const char* shown;
};

// Derives from SkinValueWidgets to have Build at hand and adds the parameter through the interface
// class, which brings no second Test base.
class SkinTextLimit : public SkinValueWidgets, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(SkinTextLimit, TheLabelIsCutOnCharacters) {
  const LimitCase& c = GetParam();
  // The limit stands before the label in the document and is applied to the label that follows it.
  auto* text = Build<ZqTextWidget>(std::string("<text_widget><text_limit>") + c.limit +
                                   "</text_limit><text><label>" + c.label + "</label></text></text_widget>");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->GetText(), c.shown);
}

// The limit counts characters, not bytes: each \xC3\xA9 pair is one character, so a limit of 3
// keeps six bytes. Cutting after three bytes would split the second character. A limit of 0 means
// no limit.
INSTANTIATE_TEST_SUITE_P(Cases, SkinTextLimit,
                         ::testing::Values(LimitCase{"Ascii", "5", "abcdefgh", "abcde"},
                                           LimitCase{"Unlimited", "0", "abcdefgh", "abcdefgh"},
                                           LimitCase{"TwoByteCharacters", "3",
                                                     "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
                                                     "\xC3\xA9\xC3\xA9\xC3\xA9"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinValueWidgets, TextWidgetDefaultsToItsOwnLabelAtTheTopLeft) {
  auto* text = Build<ZqTextWidget>("<text_widget/>");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text->GetText(), "Text Label");
  // The alignment byte is 0 when the skin names no alignment, which is left and top.
  EXPECT_EQ(text->TextItem().GetAlignment(), 0x00);
}

TEST_F(SkinValueWidgets, TextMenuBuildsItsMenuAndHidesTheUpDown) {
  auto* textMenu = Build<ZqTextMenuWidget>(
      "<text_menu_widget><menu><menu_item id='1'><label>One</label></menu_item>"
      "<menu_item id='2'><label>Two</label><menu_item id='3'><label>Deep</label></menu_item></menu_item>"
      "</menu></text_menu_widget>");
  ASSERT_NE(textMenu, nullptr);
  // Deep is nested inside Two, so it belongs to a submenu and does not count among the two
  // top-level items.
  EXPECT_EQ(textMenu->GetMenu().GetItemCount(), 2);
  EXPECT_FALSE(textMenu->GetUpDown()->IsVisibleInTree(false));
  // The widget shows its own default text, not the label of its first menu item.
  EXPECT_STREQ(textMenu->GetText(), "Text Menu");
}

}  // namespace
