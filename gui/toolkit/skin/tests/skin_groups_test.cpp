// The property groups and the container, image and button elements: each
// value read back from the widget the skin built.
#include <gtest/gtest.h>

#include <string>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/skin/tests/skin_fixture.h"
#include "gui/widgets/zq_image_menu_widget.h"
#include "gui/widgets/zq_image_widget.h"
#include "gui/widgets/zq_popup_menu_widget.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_scroll_button.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_scroll_widget.h"
#include "gui/widgets/zq_scrollable_panel_widget.h"
#include "gui/widgets/zq_status_bar_widget.h"
#include "gui/widgets/zq_toggle_widget.h"
#include "gui/widgets/zq_up_down_widget.h"

namespace {

std::string Zq(const std::string& body) { return "<zq>" + body + "</zq>"; }

class SkinGroups : public SkinTest {
 protected:
  // The base goes first because it starts the graphics runtime, which has to be running before
  // pictures can be decoded.
  void SetUp() override {
    SkinTest::SetUp();
    ZqScrollContainerWidget::Register();
    // Picture 12: 40 x 12 in 4 frames of 10 x 12.
    const std::string bundle = folder_.File("art.imb");
    // One flat colour is enough, since the tests compare picture ids, frame numbers and
    // rectangles, not pixels. A fatal failure here makes gtest skip the test body.
    ASSERT_TRUE(ZqWriteFile(
        bundle, ZqBuildBundle({{12, ZqEncodePng(std::vector<uint32_t>(40 * 12, 0xFF00FF00u), 40, 12), 1, 4}})));
    ZqImageDB::Instance()->AddBundle(bundle.c_str());
  }
  void TearDown() override {
    // The base deletes the parent with its widgets while the creator is still set; clearing the
    // creator afterwards keeps it from reaching tests of other fixtures.
    SkinTest::TearDown();
    ZqSetScrollContainerCreator(nullptr);
  }

  // The widget of a one-element skin, of class T.
  template <class T>
  T* Build(const std::string& element) {
    // A fatal assertion needs a function that returns void, so a failed load is recorded here and
    // the function goes on. Load has set first to null beforehand, so no widget of an earlier load
    // is returned by mistake.
    EXPECT_EQ(LoadText(Zq(element)), 0);
    // The result is null for a widget of another class, so callers check it before use. With the
    // parent passed to the load, callers do not delete the widget, and a second Build in the same
    // test leaves the earlier one in place.
    return dynamic_cast<T*>(first);
  }

  // As a member it outlives TearDown, so the folder object is still there while the image database
  // shuts down.
  ZqTempFolder folder_;
};

// One background and what it should become. stops has room for three colours, which limits
// colorCount; stops left out of a row are 0.
struct FillCase {
  const char* name;
  const char* properties;
  int32_t kind;
  int32_t colorCount;
  ZqColor first;
  float stops[3];
};

class SkinFill : public SkinGroups, public ::testing::WithParamInterface<FillCase> {};

TEST_P(SkinFill, TheBackgroundTheGroupDescribes) {
  const FillCase& c = GetParam();
  ZqWidget* panel = Build<ZqWidget>(std::string("<panel_widget>") + c.properties + "</panel_widget>");
  ASSERT_NE(panel, nullptr);
  const ZqFill& fill = panel->GetFill();
  EXPECT_EQ(fill.kind, c.kind);
  // Compared for all kinds: where no colour is read, or a picture is used, the first colour has to
  // equal a default ZqColor.
  EXPECT_EQ(fill.colors[0], c.first);
  // The count and the stops matter for gradients alone, so the 1 in the solid and tiled rows is
  // not compared. The fatal check on the count comes before the loop reads the stops.
  if (c.kind == kZqFillGradient) {
    ASSERT_EQ(fill.colorCount, c.colorCount);
    for (int i = 0; i < c.colorCount; ++i) EXPECT_FLOAT_EQ(fill.stops[i], c.stops[i]) << i;
  }
  if (c.kind == kZqFillTiled) {
    ASSERT_NE(fill.Image(), nullptr);
    EXPECT_EQ(fill.Image()->Id(), 12u);
  }
}

// Colour text has alpha first and ZqColor has it last, so FFFF0000 becomes (255, 0, 0, 255). Three
// colours without positions expect stops 0, 1 and 0, not an even spread. The lambda names the
// cases, and gtest wants those names unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinFill,
    ::testing::Values(
        FillCase{"ColorWinsOverFill", "<bg_fill gradient='0xFF0000FF,0xFF00FF00'/><bg_color>FFFF0000</bg_color>",
                 kZqFillSolid, 1, ZqColor(255, 0, 0, 255), {}},
        FillCase{"ThreeColorsNoPosition", "<bg_fill gradient='0xFFFF0000,0xFF00FF00,0xFF0000FF'/>", kZqFillGradient,
                 3, ZqColor(255, 0, 0, 255), {0.0f, 1.0f, 0.0f}},
        FillCase{"NoColorRead", "<bg_fill gradient='x'/>", kZqFillGradient, 0, ZqColor(), {}},
        FillCase{"Image", "<bg_fill image='12'/>", kZqFillTiled, 1, ZqColor(), {}},
        FillCase{"ImageZeroKeepsTheColor", "<bg_fill image='0'/>", kZqFillSolid, 1, ZqColor(), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The text x yields no colour, as in the NoColorRead case. The inner panel then must not report
// itself opaque, or the red behind it could be left undrawn.
TEST_F(SkinGroups, AGradientWithoutColoursLetsTheParentShowThrough) {
  ASSERT_EQ(LoadText(Zq("<panel_widget width='50' height='50'><bg_color>FFFF0000</bg_color>"
                        "<panel_widget id='over' left='10' top='10' width='20' height='20'>"
                        "<bg_fill gradient='x'/></panel_widget></panel_widget>")),
            0);
  ZqWidget* red = Only();
  ZqWidget* over = red->FindWidgetById(ZqFourCC("over"));
  ASSERT_NE(over, nullptr);
  EXPECT_FALSE(over->IsOpaque());
  // Not opaque, so drawing it first draws the red parent under it.
  EXPECT_TRUE(red->IsOpaque());
}

// The last three fields are the numbers ZqFont stores for the words used in the skin.
struct FontCase {
  const char* name;
  const char* font;
  const char* face;
  int32_t weight;
  int32_t width;
  int32_t italic;
};

class SkinFont : public SkinGroups, public ::testing::WithParamInterface<FontCase> {};

TEST_P(SkinFont, ALabelledButtonTakesTheFont) {
  const FontCase& c = GetParam();
  // The label has to be there: without one the button keeps its own text item and the font would
  // not reach it.
  auto* button = Build<ZqPushButtonWidget>(std::string("<pushbutton_widget><text><label>Go</label>") + c.font +
                                           "</text></pushbutton_widget>");
  ASSERT_NE(button, nullptr);
  const ZqFont& font = button->Label().GetFont();
  EXPECT_EQ(font.FaceName(), c.face);
  EXPECT_EQ(font.weight, c.weight);
  EXPECT_EQ(font.width, c.width);
  EXPECT_EQ(font.italic, c.italic);
}

// With a style present, weight and width are left aside: bold with light and condensed still
// expects 4 and 2. Without a style, Light gives 1 and Expanded gives 3. Upper and lower case are
// both read, and a missing or empty name leaves Helvetica.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinFont,
    ::testing::Values(FontCase{"StyleBeatsWeight", "<font style='bold' weight='light' width='condensed'/>",
                               "Helvetica", 4, 2, 0},
                      FontCase{"BoldItalic", "<font style='BOLD,ITALIC'/>", "Helvetica", 4, 2, 1},
                      FontCase{"EmptyNameKeepsHelvetica", "<font name='' size='9'/>", "Helvetica", 2, 2, 0},
                      FontCase{"WithoutStyle", "<font name='DejaVu Sans' weight='Light' width='Expanded' italic='yes'/>",
                               "DejaVu Sans", 1, 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinGroups, AButtonWithoutALabelKeepsItsOwnTextItem) {
  auto* plain = Build<ZqPushButtonWidget>(
      "<pushbutton_widget><text><font name='DejaVu Sans' size='30'/><text_color>FFFF0000</text_color></text>"
      "</pushbutton_widget>");
  ASSERT_NE(plain, nullptr);
  // An untouched button supplies the expected values, so the test holds whatever the defaults are.
  // The skin's font, size and colour must all have been ignored.
  const ZqPushButtonWidget fresh(1);
  EXPECT_EQ(plain->Label().GetFont(), fresh.Label().GetFont());
  EXPECT_EQ(plain->Label().GetTextSize(), fresh.Label().GetTextSize());
  EXPECT_EQ(plain->Label().GetColor(), fresh.Label().GetColor());
}

// Each property is given a value of its own, so a mix-up between two of them shows. The colour
// 80102030 splits into alpha 0x80 and 0x10, 0x20, 0x30, and the opacity is 51 / 255 = 0.2.
TEST_F(SkinGroups, ALabelledButtonTakesTheWholeTextGroup) {
  auto* button = Build<ZqPushButtonWidget>(
      "<pushbutton_widget><text><label>Press</label><font name='DejaVu Sans' size='14'/>"
      "<align horz='right' vert='bottom'/><multiline>yes</multiline><offset x='3' y='-2'/>"
      "<text_color>80102030</text_color><disabled_opacity>51</disabled_opacity></text></pushbutton_widget>");
  ASSERT_NE(button, nullptr);
  const ZqTextItem& label = button->Label();
  EXPECT_STREQ(label.GetText(), "Press");
  EXPECT_EQ(label.GetFont().FaceName(), "DejaVu Sans");
  EXPECT_EQ(label.GetTextSize(), 14);
  EXPECT_EQ(label.GetAlignment(), 0xA2);
  EXPECT_EQ(label.GetOffsets(), ZqPoint(3, -2));
  EXPECT_EQ(label.GetColor(), ZqColor(0x10, 0x20, 0x30, 0x80));
  EXPECT_FLOAT_EQ(label.GetDisabledOpacity(), 0.2f);
}

TEST_F(SkinGroups, ButtonStatesIconAndRepeat) {
  auto* button = Build<ZqPushButtonWidget>(
      "<pushbutton_widget><disabled_opacity>255</disabled_opacity><focus_color>FF00FF00</focus_color>"
      "<icon index='2' left='1' top='2' width='8' height='6' scale_mode='stretch'>12</icon>"
      "<active_state><bg_color>FF112233</bg_color><fg_color>FFFFFFFF</fg_color><border_color>FF000000</border_color>"
      "<offset x='1' y='2'/></active_state>"
      "<hilite_state><bg_fill gradient='0xFF000000,0xFF444444'/></hilite_state>"
      "<button_repeat delay='300' delta='40'>yes</button_repeat></pushbutton_widget>");
  ASSERT_NE(button, nullptr);
  EXPECT_FLOAT_EQ(button->GetDisabledOpacity(), 1.0f);
  EXPECT_EQ(button->GetForegroundColor(), ZqColor(0, 255, 0, 255));
  ASSERT_NE(button->GetIcon(), nullptr);
  EXPECT_EQ(button->GetIcon()->Id(), 12u);
  // The skin gives a position and a size, the rectangle holds edges: 1 + 8 = 9 on the right and 2
  // + 6 = 8 at the bottom.
  EXPECT_EQ(button->GetIconRect(), ZqRect(1, 2, 9, 8));
  EXPECT_EQ(button->GetActiveState().fill.colors[0], ZqColor(0x11, 0x22, 0x33, 255));
  EXPECT_EQ(button->GetActiveState().textColor, ZqColor(255, 255, 255, 255));
  // The offset of the active state is read back from the button itself, not from the state record.
  EXPECT_EQ(button->GetPressedOffset(), ZqPoint(1, 2));
  EXPECT_EQ(button->GetHiliteState().fill.kind, kZqFillGradient);
  EXPECT_EQ(button->GetHiliteState().fill.colorCount, 2);
  EXPECT_TRUE(button->GetAutoRepeat());
}

TEST_F(SkinGroups, AToggleTakesItsRangeAndClampsItsValue) {
  auto* toggle = Build<ZqToggleWidget>("<toggle_widget><range min='0' max='2'/></toggle_widget>");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->GetMinimum(), 0);
  EXPECT_EQ(toggle->GetMaximum(), 2);
  // 5 lies above the maximum of 2, so the stored value has to stop at 2.
  toggle->SetValue(5, kZqNotifyProgramValueChange, false);
  EXPECT_EQ(toggle->GetValue(), 2);
  // A push button has no range of its own.
  auto* push = Build<ZqPushButtonWidget>("<pushbutton_widget><range min='3' max='9'/></pushbutton_widget>");
  ASSERT_NE(push, nullptr);
  // Checks just that the skin's 3 was not taken over, without fixing what the button's own minimum
  // is.
  EXPECT_NE(push->GetMinimum(), 3);
}

TEST_F(SkinGroups, APanelsDisabledColourDimsIt) {
  auto* panel = Build<ZqPanelWidget>("<panel_widget><disabled_color>0x80000000</disabled_color></panel_widget>");
  ASSERT_NE(panel, nullptr);
  // The leading 0x is accepted as well as bare digits. Alpha 0x80 is 128 and the colour is black.
  EXPECT_EQ(panel->disabledColor, ZqColor(0, 0, 0, 128));
  auto* plain = Build<ZqPanelWidget>("<panel_widget/>");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->disabledColor, ZqColor(0x80, 0x80, 0x80, 0x40));
}

// A scroll size of 0 by 0 stands for the inner size: 80 less two borders of 2 leaves 76. The
// container takes over the outer bounds of 100 by 80, and the panel becomes its content.
TEST_F(SkinGroups, ScrollingWrapsTheWidgetAtItsInnerSize) {
  auto* panel = Build<ZqPanelWidget>(
      "<panel_widget width='100' height='80'><border_color>FF000000</border_color>"
      "<border_thickness>2</border_thickness><scrolling animation_time='250'><enabled>yes</enabled>"
      "<scroll_size width='0' height='0'/><vscroll_step element='10' page='40' snap='element'/>"
      "<scrollbars><visibility h='none' v='always'/><width>9</width><thumb_color>FF00FF00</thumb_color>"
      "</scrollbars></scrolling></panel_widget>");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->IsScrollable());
  auto* container = dynamic_cast<ZqScrollContainerWidget*>(panel->GetScrollContainer());
  ASSERT_NE(container, nullptr);
  // The content is the bounds less twice the border high; its width follows
  // the view.
  EXPECT_EQ(panel->GetBounds().Height(), 76);
  // 100 less two borders of 2 is the upper limit; the vertical bar is set to show always and may
  // take some of that width.
  EXPECT_LE(panel->GetBounds().Width(), 96);
  EXPECT_EQ(container->GetBounds(), ZqRect(0, 0, 100, 80));
  EXPECT_EQ(panel->GetHScrollBarMode(), 0);
  EXPECT_EQ(panel->GetVScrollBarMode(), 1);
  EXPECT_EQ(panel->GetVLineStep(), 10);
  EXPECT_EQ(panel->GetScrollAnimationTime(), 250);
  ASSERT_NE(panel->GetVScrollBar(), nullptr);
}

TEST_F(SkinGroups, WithoutAParentALaterScrollableWidgetGoesWithItsContainer) {
  Add("two.xml", Zq("<panel_widget id='aaaa'/><panel_widget id='bbbb' width='50' height='50'>"
                    "<scrolling><enabled>yes</enabled><scroll_size height='200'/></scrolling></panel_widget>"));
  ASSERT_EQ(Load("two.xml", nullptr, false), 0);
  // No parent was passed to the load, so the test owns the first widget and frees it here, even
  // when a check below fails.
  const std::unique_ptr<ZqWidget> owned(first);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetId(), ZqFourCC("aaaa"));
}

TEST_F(SkinGroups, AScrollablePanelsStepsAndBars) {
  auto* panel = Build<ZqScrollablePanelWidget>(
      "<scrollable_panel_widget width='100' height='100'><vscroll_step line='0' page='30'/>"
      "<hscroll_step line='7'/><vscroll><auto_hide>no</auto_hide><thumb_color>FF00FF00</thumb_color></vscroll>"
      "<panel_widget width='50' height='50'/></scrollable_panel_widget>");
  ASSERT_NE(panel, nullptr);
  // The skin asks for a line step of 0 and 1 is expected, so a scroll step cannot be without
  // effect.
  EXPECT_EQ(panel->GetVStep(), 1);
  EXPECT_EQ(panel->GetVPage(), 30);
  EXPECT_EQ(panel->GetHStep(), 7);
  ZqScrollWidget* bar = panel->GetVBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_FALSE(bar->GetAutoHide());
  // The child is 50 high in a panel of 100, so there is nothing to scroll. With auto_hide off the
  // bar must stay visible and be disabled instead.
  EXPECT_TRUE(bar->IsVisibleInTree(false));
  EXPECT_FALSE(bar->IsEnabledInTree(false));  // nothing to scroll
}

TEST_F(SkinGroups, AnImageWidgetShowsItsIndexAtItsOpacity) {
  auto* image = Build<ZqImageWidget>(
      "<image_widget><image>12</image><index>3</index><opacity>128</opacity></image_widget>");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetValue(), 3);
  // Frames count from 0, so 3 is the last of the picture's four. The opacity below is 128 / 255,
  // about 0.502.
  EXPECT_EQ(image->GetDrawnFrame(), 3);
  EXPECT_NEAR(image->GetOpacity(), 0.502f, 0.001f);
}

TEST_F(SkinGroups, AStatusBarsFillArea) {
  auto* bar = Build<ZqStatusBarWidget>(
      "<statusbar_widget><fill_area left='2' top='3' width='40' height='10'/><fill_image tile='no'>12</fill_image>"
      "<fill_color>FF0000FF</fill_color><range min='0' max='10'/></statusbar_widget>");
  ASSERT_NE(bar, nullptr);
  // Edges again, not sizes: 2 + 40 = 42 and 3 + 10 = 13.
  EXPECT_EQ(bar->GetBarRect(), ZqRect(2, 3, 42, 13));
  ASSERT_NE(bar->GetBarImage(), nullptr);
  EXPECT_EQ(bar->GetMaximum(), 10);
}

TEST_F(SkinGroups, UpDownButtonsTakeTheArrowGroup) {
  auto* upDown = Build<ZqUpDownWidget>(
      "<updown_widget><arrow_buttons><fg_color>FF112233</fg_color><bg_color>FF445566</bg_color>"
      "<corner_radius>3</corner_radius><active_state><bg_color>FF778899</bg_color><fg_color>FFAABBCC</fg_color>"
      "</active_state></arrow_buttons></updown_widget>");
  ASSERT_NE(upDown, nullptr);
  // One arrow group has to reach both buttons. Auto-repeat is expected although the skin text does
  // not mention it.
  for (ZqScrollButton* button : {upDown->GetUpButton(), upDown->GetDownButton()}) {
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetArrowColor(), ZqColor(0x11, 0x22, 0x33, 255));
    EXPECT_EQ(button->GetFillColor(), ZqColor(0x44, 0x55, 0x66, 255));
    EXPECT_EQ(button->GetActiveState().fill.colors[0], ZqColor(0x77, 0x88, 0x99, 255));
    EXPECT_EQ(button->GetActiveState().textColor, ZqColor(0xAA, 0xBB, 0xCC, 255));
    EXPECT_EQ(button->GetCornerRadius(), 3);
    EXPECT_TRUE(button->GetAutoRepeat());
  }
}

TEST_F(SkinGroups, AnImageMenuFillsItsMenuInOrder) {
  auto* imageMenu = Build<ZqImageMenuWidget>(
      "<image_menu_widget><menu><item_height>18</item_height>"
      "<menu_item id='1'><label>One</label><index>4</index></menu_item>"
      "<menu_item id='2' separator='yes'><label>Two</label><menu_item id='21'><label>Inner</label></menu_item>"
      "</menu_item><menu_item id='3'><label>Three</label></menu_item></menu></image_menu_widget>");
  ASSERT_NE(imageMenu, nullptr);
  ZqPopupMenuWidget& menu = imageMenu->GetMenu();
  // Three, not four: Inner belongs to the submenu of Two and is not counted in the outer menu.
  ASSERT_EQ(menu.GetItemCount(), 3);
  EXPECT_EQ(menu.GetItemHeight(), 18);
  EXPECT_STREQ(menu.GetItem(0)->text, "One");
  EXPECT_EQ(menu.GetItem(0)->iconFrame, 4);
  EXPECT_EQ(menu.GetItem(2)->id, 3);
  // One item can carry the separator flag and a submenu together; neither may displace the other
  // or its neighbours.
  const ZqPopupMenuWidget::MENUITEM* separator = menu.GetItem(1);
  EXPECT_TRUE(separator->flags & ZqPopupMenuWidget::kItemSeparator);
  ASSERT_NE(separator->submenu, nullptr);
  ASSERT_EQ(separator->submenu->GetItemCount(), 1);
  EXPECT_STREQ(separator->submenu->GetItem(0)->text, "Inner");
  // The filled menu must leave the widget marked as changed.
  EXPECT_TRUE(imageMenu->IsValueDirty());
}

TEST_F(SkinGroups, MenuItemLabelsAreCutOnACharacterEdge) {
  std::string label;
  for (int i = 0; i < 200; ++i) label += "\xC3\xA9";  // 400 bytes of "é"
  auto* imageMenu = Build<ZqImageMenuWidget>("<image_menu_widget><menu><menu_item><label>" + label +
                                             "</label></menu_item></menu></image_menu_widget>");
  ASSERT_NE(imageMenu, nullptr);
  ASSERT_EQ(imageMenu->GetMenu().GetItemCount(), 1);
  // 254 bytes are 127 whole two-byte characters; a cut at 255 would leave the first half of the
  // 128th behind and make the text invalid UTF-8.
  EXPECT_EQ(std::string(imageMenu->GetMenu().GetItem(0)->text), label.substr(0, 254));
}

}  // namespace
