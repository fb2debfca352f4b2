// Loading skin panels: which widgets a document builds, where they go, and
// what the common properties do to them.
#include <gtest/gtest.h>

#include <string>

#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/testing/bundle_builder.h"
#include "gui/toolkit/draw/testing/png_encode.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/skin/tests/skin_fixture.h"
#include "gui/toolkit/skin/zq_skin_build.h"
#include "gui/widgets/zq_radio_widget.h"
#include "gui/widgets/zq_scrollable_panel_widget.h"
#include "gui/widgets/zq_toggle_widget.h"

namespace {

// Supplies the single root element an XML document needs. The root itself builds nothing, so the
// top-level elements of the body become the widgets under test.
std::string Zq(const std::string& body) {
  return "<zq>" + body + "</zq>";
}

TEST_F(SkinTest, TopLevelWidgetsJoinTheParentInOrderAndTheFirstIsHandedOut) {
  ASSERT_EQ(LoadText(Zq("<panel_widget id='aaaa'/><panel_widget id='bbbb'/>")), 0);
  ASSERT_EQ(parent->GetChildCount(), 2);
  EXPECT_EQ(parent->GetChild(0)->GetId(), ZqFourCC("aaaa"));
  EXPECT_EQ(parent->GetChild(1)->GetId(), ZqFourCC("bbbb"));
  EXPECT_EQ(first, parent->GetChild(0));
}

// The misspelt element panel_widgets is skipped together with the panel inside it, so only bbbb is
// built. The out pointer belongs to the first element of the document, not to the first widget
// that gets built, which is why it stays null although the load returns 0.
TEST_F(SkinTest, AnUnknownFirstElementLeavesTheOutPointerNullButTheRestIsBuilt) {
  ASSERT_EQ(LoadText(Zq("<panel_widgets id='aaaa'><panel_widget/></panel_widgets><panel_widget id='bbbb'/>")),
            0);
  EXPECT_EQ(first, nullptr);
  ASSERT_EQ(parent->GetChildCount(), 1);
  EXPECT_EQ(parent->GetChild(0)->GetId(), ZqFourCC("bbbb"));
}

TEST_F(SkinTest, AWidgetElementAsTheRootIsReadButOnlyItsChildrenAreBuilt) {
  ASSERT_EQ(
      LoadText(
          "<panel_widget id='root'><bg_color>FF000000</bg_color><image_widget id='imag'/></panel_widget>"),
      0);
  // The root's id and bg_color leave no widget behind. The image inside it joins the parent
  // directly and is also the widget handed out.
  ASSERT_EQ(parent->GetChildCount(), 1);
  EXPECT_EQ(parent->GetChild(0)->GetType(), kZqTypeImage);
  EXPECT_EQ(first, parent->GetChild(0));
  // A root name the loader does not know is no error either. The result is 0, yet the panel inside
  // it is not handed out.
  EXPECT_EQ(LoadText("<skin><panel_widget/></skin>"), 0);
  EXPECT_EQ(first, nullptr);
}

struct SizeCase {
  const char* name;
  const char* element;
  const char* attributes;
  // Edges in the order left, top, right, bottom, not a position with a size: left 3 with a width
  // of 75 is written as 3 and 78.
  ZqRect bounds;
};

// SkinTest is already a gtest fixture, so the parameter comes in through WithParamInterface.
// TestWithParam would add a second Test base.
class SkinSize : public SkinTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SkinSize, BoundsFromTheAttributesTheElementDefaultOrTheImageFrame) {
  // Image 7: 40 x 12 pixels in 4 columns, frames of 10 x 12.
  ZqTempFolder folder;
  const std::string bundle = folder.File("art.imb");
  ASSERT_TRUE(ZqWriteFile(
      bundle, ZqBuildBundle({{7, ZqEncodePng(std::vector<uint32_t>(40 * 12, 0xFF00FF00u), 40, 12), 1, 4}})));
  // The bundle has to be in the image database before the load, because a size of 0 is filled in
  // from the frame of image 7 while the skin is being built.
  ZqImageDB::Instance()->AddBundle(bundle.c_str());
  // Each case loads the same image and varies just the element and its attributes, so a difference
  // in bounds comes from those two alone.
  const SizeCase& c = GetParam();
  ASSERT_EQ(LoadText(Zq(std::string("<") + c.element + " " + c.attributes + "><image>7</image></" +
                        c.element + ">")),
            0);
  ASSERT_NE(Only(), nullptr);
  EXPECT_EQ(Only()->GetBounds(), c.bounds);
}

// The push button gives no size and gets its default of 75 x 25, not the 10 x 12 frame, so the
// image counts only where a size is 0. A width of -1 and a height of 70000 both end at the limit
// of 32767. In the last case 2147483000 + 32767 would pass the largest int32, so the right edge
// stops at 2147483647 and the widget is just 647 wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinSize,
    ::testing::Values(
        SizeCase{"DefaultNotImage", "pushbutton_widget", "left='3' top='4'", ZqRect(3, 4, 78, 29)},
        SizeCase{"ZeroTakesTheFrame", "panel_widget", "width='0' height='0'", ZqRect(0, 0, 10, 12)},
        SizeCase{"Given", "panel_widget", "left='-5' width='20' height='30'", ZqRect(-5, 0, 15, 30)},
        SizeCase{"MinusOneClamps", "panel_widget", "width='-1' height='70000'", ZqRect(0, 0, 32767, 32767)},
        SizeCase{"FarEdgeHeld", "panel_widget", "left='2147483000' width='32767' height='1'",
                 ZqRect(2147483000, 0, 2147483647, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SkinTest, ZeroSizeWithoutAnImageIsOnePixel) {
  // Image 99 is in no bundle added here, so there is no frame to take a size from. Each side then
  // becomes 1: left 2 gives right 3, and bottom is 1.
  ASSERT_EQ(LoadText(Zq("<panel_widget left='2' width='0' height='0'><image>99</image></panel_widget>")), 0);
  ASSERT_NE(Only(), nullptr);
  EXPECT_EQ(Only()->GetBounds(), ZqRect(2, 0, 3, 1));
  EXPECT_EQ(Only()->GetImage(), nullptr);
}

TEST_F(SkinTest, RadioButtonsJoinOnlyARadioGroupAndTakeItsIds) {
  ASSERT_EQ(LoadText(Zq("<panel_widget><radio_button_widget id='rb01'/></panel_widget>"
                        "<radio_widget><radio_button_widget id='rb02'/><radio_button_widget id='rb03'/>"
                        "</radio_widget>")),
            0);
  ASSERT_EQ(parent->GetChildCount(), 2);
  // The button inside the plain panel is dropped without failing the load; the panel itself stays.
  EXPECT_EQ(parent->GetChild(0)->GetChildCount(), 0);
  auto* group = dynamic_cast<ZqRadioWidget*>(parent->GetChild(1));
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetButtonCount(), 2);
  // The ids rb02 and rb03 from the skin are replaced. The group numbers its buttons upwards from
  // -65536 in document order, so code looking for a button by its skin id would not find it.
  EXPECT_EQ(group->GetButton(0)->GetId(), -65536);
  EXPECT_EQ(group->GetButton(1)->GetId(), -65535);
}

TEST_F(SkinTest, AScrollablePanelTakesItsLastPanelAsContentAndOtherChildrenBeside) {
  ASSERT_EQ(LoadText(Zq("<scrollable_panel_widget><panel_widget id='pan1'/><panel_widget id='pan2'/>"
                        "<image_widget id='imag'/></scrollable_panel_widget>")),
            0);
  auto* scroller = dynamic_cast<ZqScrollablePanelWidget*>(Only());
  ASSERT_NE(scroller, nullptr);
  ASSERT_NE(scroller->GetContent(), nullptr);
  // There is room for one content panel. The later pan2 takes the place of pan1, and the search
  // below shows that pan1 is no longer anywhere in the tree.
  EXPECT_EQ(scroller->GetContent()->GetId(), ZqFourCC("pan2"));
  EXPECT_EQ(scroller->FindWidgetById(ZqFourCC("pan1")), nullptr);
  ZqWidget* image = scroller->FindWidgetById(ZqFourCC("imag"));
  ASSERT_NE(image, nullptr);
  // The image hangs on the scroller itself and not on the content panel, although it comes after
  // the panels in the skin.
  EXPECT_EQ(image->GetParent(), scroller);
}

struct FlagCase {
  const char* text;
  bool visible;
};

class SkinVisible : public SkinTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(SkinVisible, OnlyYesKeepsTheWidgetShown) {
  // The same text goes into both elements, so one expected value covers the visible flag and the
  // enabled flag.
  ASSERT_EQ(LoadText(Zq(std::string("<panel_widget><visible>") + GetParam().text + "</visible><enabled>" +
                        GetParam().text + "</enabled></panel_widget>")),
            0);
  ASSERT_NE(Only(), nullptr);
  EXPECT_EQ(Only()->IsVisibleInTree(false), GetParam().visible) << GetParam().text;
  EXPECT_EQ(Only()->IsEnabledInTree(false), GetParam().visible) << GetParam().text;
}

// Empty text counts as nothing given and leaves the widget shown and enabled. Any text that is
// there must be a spelling of yes: "true" hides the widget just as "no" does.
INSTANTIATE_TEST_SUITE_P(Texts, SkinVisible,
                         ::testing::Values(FlagCase{"yes", true}, FlagCase{"YES", true}, FlagCase{"", true},
                                           FlagCase{"no", false}, FlagCase{"No", false},
                                           FlagCase{"true", false}));

TEST_F(SkinTest, CommonAppearanceAndLayoutReachTheWidget) {
  ASSERT_EQ(LoadText(Zq("<panel_widget left='1' top='2' width='30' height='40'>"
                        "<anchor_pos left='5' right='6'/><relative_pos x='150' y='20' y_align='bottom'/>"
                        "<bg_color>0x80FF0000</bg_color><bg_fill gradient='0xFF000000,0xFFFFFFFF'/>"
                        "<border_color>ff00ff00</border_color><border_thickness>3</border_thickness>"
                        "<corner_radius tl='no' br='Yes'>4</corner_radius><scale_mode>Stretch</scale_mode>"
                        "</panel_widget>")),
            0);
  ZqWidget* w = Only();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetLayoutValue(ZqLayout::kLeftMargin), 5);
  EXPECT_EQ(w->GetLayoutValue(ZqLayout::kRightMargin), 6);
  // The skin gives no top margin, and a margin that was not given reads -1, which keeps it apart
  // from a margin of 0.
  EXPECT_EQ(w->GetLayoutValue(ZqLayout::kTopMargin), -1);
  // The skin asks for 150; the percentage is held at 100.
  EXPECT_EQ(w->GetLayoutValue(ZqLayout::kXPercent), 100);
  // No x_align is given, so this 1 is the default for the horizontal anchor, while the 2 below
  // comes from y_align='bottom'.
  EXPECT_EQ(w->GetLayoutValue(ZqLayout::kXAnchor), 1);
  EXPECT_EQ(w->GetLayoutValue(ZqLayout::kYAnchor), 2);
  EXPECT_EQ(w->GetFill().kind, kZqFillSolid);  // bg_color wins over bg_fill
  // The text is alpha first, the constructor alpha last: 0x80 becomes the fourth argument, 128.
  EXPECT_EQ(w->GetFill().colors[0], ZqColor(255, 0, 0, 128));
  EXPECT_EQ(w->GetBorderColor(), ZqColor(0, 255, 0, 255));
  EXPECT_EQ(w->GetBorderWidth(), 3);
  EXPECT_EQ(w->GetCornerRadius(), 4);
  // One bit per corner. Corners that are not mentioned stay rounded, so tl='no' clears just the
  // lowest bit of 15 and leaves 14.
  EXPECT_EQ(w->GetCornerMask(), 14);
  EXPECT_EQ(w->GetImageScaleMode(), 1);
}

TEST_F(SkinTest, GradientStopsFromTheListsAndAnImageFillFromItsId) {
  ASSERT_EQ(LoadText(Zq("<panel_widget id='grad'><bg_fill gradient='0xFFFF0000,4278255360,0xFF0000FF' "
                        "position='0,40' angle='90'/></panel_widget>"
                        "<panel_widget id='none'><bg_fill gradient='FF000000'/></panel_widget>")),
            0);
  ASSERT_EQ(parent->GetChildCount(), 2);
  const ZqFill& grad = parent->GetChild(0)->GetFill();
  EXPECT_EQ(grad.kind, kZqFillGradient);
  ASSERT_EQ(grad.colorCount, 3);
  // 4278255360 is 0xFF00FF00 in decimal, so both notations can stand in one list.
  EXPECT_EQ(grad.colors[1], ZqColor(0, 255, 0, 255));
  EXPECT_FLOAT_EQ(grad.stops[0], 0.0f);
  // Positions are percentages in the skin and fractions in the fill: 40 becomes 0.4.
  EXPECT_FLOAT_EQ(grad.stops[1], 0.4f);
  EXPECT_FLOAT_EQ(grad.stops[2], 0.0f);  // no third position: its default
  EXPECT_EQ(grad.angle, 90);
  // A hex number without its 0x prefix is not read from a list. The fill still turns into a
  // gradient, but one with no colours.
  EXPECT_EQ(parent->GetChild(1)->GetFill().kind, kZqFillGradient);
  EXPECT_EQ(parent->GetChild(1)->GetFill().colorCount, 0);
}

TEST_F(SkinTest, ElementsWithoutIdGetOneAndTheDelegateIsAskedWithTheParentsId) {
  RecordingDelegate delegate;
  ASSERT_EQ(LoadText(Zq("<panel_widget><knob_widget id='knob'/><text_widget id='1234'/></panel_widget>"),
                     &delegate),
            0);
  ASSERT_EQ(delegate.calls.size(), 3u);
  // Each record holds the kind, the widget's id and the parent's id, both ids in hex. The panel
  // has no id in the skin and is given 1, which its two children then report as their parent.
  EXPECT_EQ(delegate.calls[0], "panl 1 50415254");
  EXPECT_EQ(delegate.calls[1], "knob 6b6e6f62 1");
  // An id made of four digits is read as a number and not as a character code: 1234 is 0x4d2.
  EXPECT_EQ(delegate.calls[2], "text 4d2 1");
  ASSERT_NE(Only(), nullptr);
  EXPECT_EQ(Only()->GetId(), 1);
  // This delegate supplies no widgets, so the toolkit builds its own. Being asked does not stop
  // the normal construction.
  EXPECT_EQ(Only()->GetChildCount(), 2);
}

TEST_F(SkinTest, ACustomWidgetExistsOnlyThroughTheDelegate) {
  RecordingDelegate delegate;
  ASSERT_EQ(LoadText(Zq("<custom_widget id='cust'><panel_widget id='kid1'/></custom_widget>"), &delegate), 0);
  EXPECT_EQ(parent->GetChildCount(), 0);
  // One call means that kid1 was never offered to the delegate: without the custom widget, its
  // whole subtree is passed over.
  ASSERT_EQ(delegate.calls.size(), 1u);  // its children are not built either

  // Returning null for other kinds leaves kid1 to the toolkit, so the custom widget can hold
  // ordinary children.
  delegate.make = [](const std::string& kind, int32_t id, int32_t) -> ZqWidget* {
    return kind == "cust" ? new ZqPanelWidget(id) : nullptr;
  };
  ASSERT_EQ(
      LoadText(Zq("<custom_widget id='cust' width='9'><panel_widget id='kid1'/></custom_widget>"), &delegate),
      0);
  ASSERT_NE(Only(), nullptr);
  // The delegate passes on just the id. The width of 9 is applied by the loader afterwards, so a
  // delegate need not read the attributes.
  EXPECT_EQ(Only()->GetBounds().Width(), 9);
  EXPECT_NE(Only()->FindWidgetById(ZqFourCC("kid1")), nullptr);
}

// A product class the delegate substitutes for the toolkit's panel.
class ProductPanel : public ZqPanelWidget {
 public:
  // Takes the id alone, so bounds, colours and flags seen on this panel later must have been set
  // by the loader.
  explicit ProductPanel(int32_t id) : ZqPanelWidget(id) {}
};

TEST_F(SkinTest, TheDelegatesDerivedPanelIsConfiguredLikeTheEnginesOwn) {
  const std::string panel =
      Zq("<panel_widget id='pane' left='4' top='5' width='60' height='70'><bg_color>FF102030</bg_color>"
         "<border_color>FF405060</border_color><enabled>no</enabled><image_widget/></panel_widget>");
  ASSERT_EQ(LoadText(panel), 0);
  ZqWidget* own = Only();
  ASSERT_NE(own, nullptr);
  // Detached without being deleted. The unique_ptr below takes over ownership, so the first panel
  // can still be compared after the second load.
  parent->RemoveChild(own, false);
  const std::unique_ptr<ZqWidget> keep(own);

  RecordingDelegate delegate;
  delegate.make = [](const std::string& kind, int32_t id, int32_t) -> ZqWidget* {
    return kind == "panl" ? new ProductPanel(id) : nullptr;
  };
  ASSERT_EQ(LoadText(panel, &delegate), 0);
  auto* product = dynamic_cast<ProductPanel*>(Only());
  ASSERT_NE(product, nullptr);
  // The toolkit's own panel serves as the reference, so the test holds whatever values the loader
  // derives, as long as both panels get the same ones.
  EXPECT_EQ(product->GetBounds(), own->GetBounds());
  EXPECT_EQ(product->GetFill().colors[0], own->GetFill().colors[0]);
  EXPECT_EQ(product->GetBorderColor(), own->GetBorderColor());
  EXPECT_EQ(product->IsEnabledInTree(false), own->IsEnabledInTree(false));
  EXPECT_EQ(product->GetChildCount(), own->GetChildCount());
  EXPECT_EQ(product->GetId(), ZqFourCC("pane"));
}

TEST_F(SkinTest, NoWidgetKeepsItsNodeAfterTheLoad) {
  ASSERT_EQ(LoadText(Zq("<panel_widget><panel_widget><knob_widget/></panel_widget></panel_widget>")), 0);
  ASSERT_NE(Only(), nullptr);
  // Checked at three depths, since a clean-up that reached only the top-level widgets would leave
  // the property on the nested ones.
  EXPECT_TRUE(Only()->GetProperty(kZqSkinNodeProperty).IsEmpty());
  EXPECT_TRUE(Only()->GetChild(0)->GetProperty(kZqSkinNodeProperty).IsEmpty());
  EXPECT_TRUE(Only()->GetChild(0)->GetChild(0)->GetProperty(kZqSkinNodeProperty).IsEmpty());
}

// Writes down the window events it hears.
class EventPanel : public ZqPanelWidget {
 public:
  explicit EventPanel(int32_t id, std::vector<uint32_t>* heard) : ZqPanelWidget(id), heard_(heard) {}
  void OnWindowEvent(uint32_t code) override { heard_->push_back(code); }

 private:
  // Borrowed from the test. All panels of a load write into the same vector, so it gathers the
  // events of the whole tree.
  std::vector<uint32_t>* heard_;
};

TEST_F(SkinTest, EveryNewWidgetHearsThatItCameFromASkin) {
  std::vector<uint32_t> heard;
  RecordingDelegate delegate;
  delegate.make = [&heard](const std::string& kind, int32_t id, int32_t) -> ZqWidget* {
    return kind == "panl" ? new EventPanel(id, &heard) : nullptr;
  };
  ASSERT_EQ(LoadText(Zq("<panel_widget><panel_widget/></panel_widget><panel_widget/>"), &delegate), 0);
  // Three panels, nested or not, give exactly three entries with the same code: each hears the
  // event once and hears no other window event during the load.
  EXPECT_EQ(heard, std::vector<uint32_t>(3, 0x80000001u));
}

TEST_F(SkinTest, WithoutAParentOnlyTheFirstWidgetIsKept) {
  Add("two.xml", Zq("<panel_widget id='aaaa'><knob_widget/></panel_widget><panel_widget id='bbbb'/>"));
  ASSERT_EQ(Load("two.xml", nullptr, false), 0);
  // With no parent to own it, the widget belongs to the caller. It is wrapped before the
  // assertions so that a failing one still frees it.
  const std::unique_ptr<ZqWidget> owned(first);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetId(), ZqFourCC("aaaa"));
  // The knob shows that the kept widget comes with its children; bbbb is not handed out anywhere.
  EXPECT_EQ(first->GetChildCount(), 1);
}

TEST_F(SkinTest, ThreeHundredChildrenAreAllBuilt) {
  std::string children;
  // The ids run from 1, so the child at index 299 has id 300, which checks the order as well as
  // the count. A count held in one byte would stop short of 300.
  for (int i = 0; i < 300; ++i) children += "<image_widget id='" + std::to_string(i + 1) + "'/>";
  ASSERT_EQ(LoadText(Zq("<panel_widget>" + children + "</panel_widget>")), 0);
  ASSERT_NE(Only(), nullptr);
  ASSERT_EQ(Only()->GetChildCount(), 300);
  EXPECT_EQ(Only()->GetChild(299)->GetId(), 300);
}

}  // namespace
