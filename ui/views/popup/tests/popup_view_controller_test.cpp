// The popup base on the view rig: the frame fitted to the picker's panel,
// one popup on the stack at a time, and what dismisses it.
#include <gtest/gtest.h>

#include <string>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/widgets/zq_grid_widget.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/popup/k47_popup_view_controller.h"
#include "ui/widgets/k47_popup_panel_widget.h"

namespace {

// The frame of the skin: 400 x 300 around a 384 x 256 placeholder.
constexpr int32_t kFrameW = 400, kFrameH = 300, kPlaceW = 384, kPlaceH = 256;

// The panel holds a button that is not the close button and a two-item grid, so one file serves
// the tests of what dismisses the popup and what does not. Only the outer size varies; the
// children stay where they are.
std::string PickerPanel(int32_t w, int32_t h) {
  return "<zq><panel_widget id=\"pick\" left=\"0\" top=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) +
         "\">"
         "<pushbutton_widget id=\"okok\" left=\"4\" top=\"4\" width=\"60\" height=\"20\"/>"
         "<grid_widget id=\"grid\" left=\"4\" top=\"30\" width=\"200\" height=\"80\">"
         "<item_size width=\"60\" height=\"60\"/>"
         "<grid_item id=\"0\"><label>A</label></grid_item><grid_item id=\"1\"><label>B</label></grid_item>"
         "</grid_widget></panel_widget></zq>";
}

// Records what the base tells its subclasses.
class Probe : public K47PopupViewController {
 public:
  using K47PopupViewController::K47PopupViewController;
  // The counters only go up, so a probe shown twice counts both times.
  void ViewWillAppear() override { ++willAppear; }
  void ViewDidAppear() override { ++didAppear; }
  void ViewDidDisappear() override { ++didDisappear; }
  int willAppear = 0, didAppear = 0, didDisappear = 0;
};

// A Probe made as a local of a test is destroyed before the fixture's rig, whose app and root it
// still uses in its destructor.
class Popup : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running against a rig that did not come up.
    ASSERT_TRUE(rig.IsReady());
    rig.WritePanel("rig-pick.xml", PickerPanel(500, 300));
  }
  // The size comes from the frame as already fitted to its content, so Show moves it without
  // resizing it. With the 500 x 300 panel the frame is 516 x 344, and At(100, 50, p) ends at 616,
  // 394.
  ZqRect At(int32_t left, int32_t top, const Probe& p) {
    const ZqRect b = p.GetWidget()->GetBounds();
    return ZqRect(left, top, left + b.Width(), top + b.Height());
  }
  K47ViewRig rig;
};

struct SizeCase {
  int32_t w, h;
};

class PopupSize : public Popup, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PopupSize, TheFrameChangesByExactlyTheContentsDifference) {
  const SizeCase c = GetParam();
  // The file has to be written before the Probe is built, because the constructor loads it.
  rig.WritePanel("rig-sized.xml", PickerPanel(c.w, c.h));
  Probe p(&rig.App(), "rig-sized.xml");
  ASSERT_NE(p.GetFrame(), nullptr);
  ASSERT_NE(p.GetContent(), nullptr);
  EXPECT_EQ(p.GetFrame()->GetContent(), p.GetContent());
  EXPECT_EQ(p.GetContent()->GetDirectParent(), p.GetFrame());
  EXPECT_EQ(rig.Find("cont"), nullptr);
  const ZqRect frame = p.GetFrame()->GetBounds();
  // For 500 x 300 this is 400 + 500 - 384 = 516 wide and 300 + 300 - 256 = 344 high; for 200 x 100
  // the frame shrinks to 216 x 144.
  EXPECT_EQ(frame.Width(), kFrameW + c.w - kPlaceW);
  EXPECT_EQ(frame.Height(), kFrameH + c.h - kPlaceH);
  EXPECT_EQ(frame.left, 0);
  EXPECT_EQ(frame.top, 0);
  // At the placeholder's place, in its own size.
  const ZqRect content = p.GetContent()->GetBounds();
  // The placeholder starts at 8, 36, which leaves 400 - 8 - 384 = 8 on the right and 300 - 36 -
  // 256 = 8 at the bottom.
  EXPECT_EQ(content.left, 8);
  EXPECT_EQ(content.top, 36);
  EXPECT_EQ(content.Width(), c.w);
  EXPECT_EQ(content.Height(), c.h);
}

// One panel larger than the placeholder, one smaller and one equal to it, where the frame must
// keep its 400 x 300.
INSTANTIATE_TEST_SUITE_P(Sizes, PopupSize,
                         ::testing::Values(SizeCase{500, 300}, SizeCase{200, 100},
                                           SizeCase{kPlaceW, kPlaceH}));

TEST_F(Popup, ShowPutsTheFrameOnANonModalLayerAtTheRectangle) {
  Probe p(&rig.App(), "rig-pick.xml");
  ASSERT_FALSE(p.IsShowing());
  p.Show(At(100, 50, p));
  rig.Step();
  ASSERT_TRUE(p.IsShowing());
  ZqUILayerRootWidget* layer = rig.Root()->GetTopLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(rig.Root()->Layers().size(), 1u);
  EXPECT_EQ(p.GetWidget()->GetDirectParent(), layer);
  EXPECT_EQ(p.GetWidget()->GetBounds(), At(100, 50, p));
  EXPECT_EQ(p.willAppear, 1);
  EXPECT_EQ(p.didAppear, 1);
  // Input reaches it there.
  EXPECT_EQ(rig.Find("okok"), p.GetWidget()->FindWidgetById(static_cast<int32_t>(ZqFourCC("okok"))));
}

// Show pops whatever layer is on top, so the second popup needs no knowledge of the first.
TEST_F(Popup, ASecondPopupClosesTheFirst) {
  Probe first(&rig.App(), "rig-pick.xml");
  Probe second(&rig.App(), "rig-pick.xml");
  first.Show(At(10, 10, first));
  rig.Step();
  second.Show(At(300, 10, second));
  // The second popup's Show detaches only its own widget. The first frame still hangs on the
  // popped layer until that layer is deleted, so the step has to come before the parent check.
  rig.Step();
  EXPECT_FALSE(first.IsShowing());
  EXPECT_TRUE(second.IsShowing());
  EXPECT_EQ(rig.Root()->Layers().size(), 1u);
  EXPECT_EQ(first.didDisappear, 1);
  EXPECT_EQ(first.GetWidget()->GetDirectParent(), nullptr);
  // The first comes back as often as asked.
  first.Show(At(10, 10, first));
  rig.Step();
  EXPECT_TRUE(first.IsShowing());
  EXPECT_FALSE(second.IsShowing());
}

// Both buttons send the same pressed code; only the id tells them apart.
TEST_F(Popup, OnlyTheCloseButtonOfTheButtonsDismisses) {
  Probe p(&rig.App(), "rig-pick.xml");
  p.Show(At(100, 50, p));
  rig.Step();
  rig.Click("okok");
  EXPECT_TRUE(p.IsShowing());
  EXPECT_EQ(p.didDisappear, 0);
  rig.Click("clos");
  rig.Step();
  EXPECT_FALSE(p.IsShowing());
  EXPECT_TRUE(rig.Root()->Layers().empty());
  EXPECT_EQ(p.didDisappear, 1);
  EXPECT_EQ(p.GetWidget()->GetDirectParent(), nullptr);
}

// The base looks at the sender's type, not its id, so a grid of any id in a picker behaves this
// way.
TEST_F(Popup, AnActivatedGridItemDismisses) {
  Probe p(&rig.App(), "rig-pick.xml");
  p.Show(At(100, 50, p));
  rig.Step();
  auto* grid = dynamic_cast<ZqGridWidget*>(rig.Find("grid"));
  ASSERT_NE(grid, nullptr);
  // A selection leaves it open; a double click on an item activates it.
  grid->SelectItem(0, 0, true);
  rig.Step();
  EXPECT_TRUE(p.IsShowing());
  rig.DoubleClick("grid");
  rig.Step();
  EXPECT_FALSE(p.IsShowing());
}

// With another layer on top IsShowing is false, so Dismiss returns before PopLayer; otherwise it
// would take off the other layer and leave one.
TEST_F(Popup, DismissLeavesALayerThatIsNotItsOwn) {
  Probe p(&rig.App(), "rig-pick.xml");
  p.Show(At(100, 50, p));
  rig.Step();
  rig.Root()->PushNonModalLayer(ZqColor(0, 0, 0, 0));
  p.Dismiss();
  EXPECT_EQ(rig.Root()->Layers().size(), 2u);
}

// With no content the merge is skipped, so the frame keeps the placeholder's width of 400.
TEST_F(Popup, AMissingPickerPanelStillShowsTheFrame) {
  Probe p(&rig.App(), "no-such-panel.xml");
  ASSERT_NE(p.GetFrame(), nullptr);
  EXPECT_EQ(p.GetContent(), nullptr);
  EXPECT_EQ(p.GetFrame()->GetBounds().Width(), kFrameW);
  p.Show(At(0, 0, p));
  rig.Step();
  EXPECT_TRUE(p.IsShowing());
}

// The probe is on the heap so that its destructor runs while the layer is still on the stack. The
// destructor takes off the frame but leaves the layer, which the test then pops itself.
TEST_F(Popup, DestroyedWhileShownTakesItsFrameOffTheLayer) {
  auto* p = new Probe(&rig.App(), "rig-pick.xml");
  p->Show(At(100, 50, *p));
  rig.Step();
  ZqUILayerRootWidget* layer = rig.Root()->GetTopLayer();
  delete p;
  EXPECT_EQ(layer->GetChildCount(), 0);
  rig.Root()->PopLayer();
  rig.Step();
}

}  // namespace
