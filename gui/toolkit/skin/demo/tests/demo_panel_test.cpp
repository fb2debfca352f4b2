// The demo editor panel loaded into a headless window and driven through
// the window system's events: every element builds, and knobs, sliders,
// number fields and the focus order answer as a user expects.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/testing/test_fonts.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/toolkit/skin/testing/test_xml_engine.h"
#include "gui/toolkit/skin/zq_skin_load.h"
#include "gui/widgets/zq_grid_widget.h"
#include "gui/widgets/zq_knob_widget.h"
#include "gui/widgets/zq_list_box_widget.h"
#include "gui/widgets/zq_number_text_edit_widget.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_slider_widget.h"
#include "gui/widgets/zq_table_header_widget.h"
#include "gui/widgets/zq_table_widget.h"
#include "gui/widgets/zq_tree_widget.h"

namespace {

// A file that cannot be opened gives an empty string and no error here.
std::string ReadSource(const std::string& name) {
  std::ifstream in(std::string(IW_SKIN_DEMO_SOURCE) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each test gets its own toolkit, window and freshly loaded panel, so values set in one test do
// not reach the next. Input goes in through the port as injected events, and Step lets the port
// handle them before anything is checked.
class DemoPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    ZqUseTestFonts();
    ZqToolkitInit(0);
    ZqScrollContainerWidget::Register();
    // The headless clock starts at a fixed value, and no test here sets it again.
    ZqHeadlessSetClock(1000);
    port_ = ZqWindowPortHeadless::Create(1000, 600);
    ASSERT_TRUE(port_);
    Root().SetVisible(true, false);
    ZqImageDB::Instance()->AddBundle(IW_SKIN_DEMO_BUNDLE);
    // Stops the set-up at once if the bundle did not supply its images, before the skin is loaded.
    ASSERT_NE(ZqImageDB::Instance()->GetImage(2000), nullptr);
    // Both documents are held in memory under the paths by which they are asked for. The engine
    // looks there before it tries the disk, so no file has to exist at /demo.
    engine_.AddDocument("/demo/editor_demo.xml", ReadSource("editor_demo.xml"));
    engine_.AddDocument("/demo/footer.xml", ReadSource("footer.xml"));
    ZqS_SetBaseFolder("");
    ASSERT_EQ(ZqS_LoadSkin(&engine_, "/demo/editor_demo.xml", nullptr, &Root(), true, &panel_), 0);
    ASSERT_NE(panel_, nullptr);
    // Work left over from loading is done here, so the tests start from a settled panel.
    Step();
  }
  void TearDown() override {
    // The port goes first, with its widgets, while the image database and the toolkit are still
    // there. The scroll container creator is process-wide and is cleared so that it does not
    // outlast the test.
    port_.reset();
    ZqSetScrollContainerCreator(nullptr);
    ZqImageDB::Shutdown();
    ZqToolkitShutdown();
  }

  ZqRootWidget& Root() { return *port_->GetRootWidget(); }
  void Step() { port_->RunPending(); }
  // The parameter takes only literals of four characters, the fifth being the terminating zero.
  // The result is null both for a missing id and for a widget of another type, so the tests assert
  // it before use.
  template <class T>
  T* Find(const char (&id)[5]) {
    return dynamic_cast<T*>(panel_->FindWidgetById(ZqFourCC(id)));
  }
  // The centre in the coordinates used for injected events: edges at 10 and 50 give 30.
  static ZqPoint Middle(const ZqWidget* w) {
    const ZqRect r = w->GetRectRelativeTo(nullptr);
    return ZqPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  void Move(ZqPoint at) {
    port_->InjectMotion(at);
    Step();
  }
  void Button(bool press, uint32_t button, ZqPoint at) {
    port_->InjectButton(press, button, at);
    Step();
  }
  // The pointer is moved there first, as a real mouse would be, so that the press does not come
  // from a place the window has not heard of.
  void Click(ZqPoint at) {
    Move(at);
    Button(true, 1, at);
    Button(false, 1, at);
  }
  void Tab() {
    port_->InjectKey(true, 0xff09, 0);
    port_->InjectKey(false, 0xff09, 0);
    Step();
  }

  std::unique_ptr<ZqWindowPortHeadless> port_;
  ZqTestXmlEngine engine_;
  ZqWidget* panel_ = nullptr;
};

TEST_F(DemoPanel, EveryPartIsBuilt) {
  EXPECT_EQ(panel_->GetBounds(), ZqRect(0, 0, 1000, 600));
  int32_t knobs = 0;
  // Only direct children are counted; each comparison adds 1 or 0.
  for (int32_t i = 0; i < panel_->GetChildCount(); ++i)
    knobs += panel_->GetChild(i)->GetType() == kZqTypeKnob;
  EXPECT_EQ(knobs, 16);
  auto* list = Find<ZqListBoxWidget>("prst");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetItemCount(), 5);
  auto* tree = Find<ZqTreeWidget>("tree");
  ASSERT_NE(tree, nullptr);
  // Two items at the top level and five in all leave three nested below them.
  EXPECT_EQ(tree->GetTopLevelCount(), 2);
  EXPECT_EQ(tree->GetItemCount(), 5);
  auto* grid = Find<ZqGridWidget>("grid");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetItemCount(), 4);
  auto* table = Find<ZqTableWidget>("tabl");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->GetHeader()->GetColumnCount(), 2);
  // The footer comes from the included file, placed where the script said.
  ZqWidget* footer = panel_->FindWidgetById(ZqFourCC("foot"));
  ASSERT_NE(footer, nullptr);
  // The footer is a strip 60 pixels high across the full width, ending at the panel's lower edge.
  // The lookup that follows starts from the footer itself, which shows that its content was loaded
  // with it.
  EXPECT_EQ(footer->GetBounds(), ZqRect(0, 540, 1000, 600));
  EXPECT_NE(footer->FindWidgetById(ZqFourCC("fnam")), nullptr);
}

TEST_F(DemoPanel, DraggingAKnobUpTurnsItUp) {
  auto* knob = Find<ZqKnobWidget>("k001");
  ASSERT_NE(knob, nullptr);
  const ZqPoint at = Middle(knob);
  Move(at);
  Button(true, 1, at);
  // Eight moves of 5 pixels each, 40 in all, with the button held. Screen y grows downwards, so
  // subtracting moves the pointer up. Only the direction of the change is checked, which leaves
  // the knob's sensitivity free to change.
  for (int32_t dy = 5; dy <= 40; dy += 5) Move(ZqPoint(at.x, at.y - dy));
  Button(false, 1, ZqPoint(at.x, at.y - 40));
  EXPECT_GT(knob->GetValue(), 0);
}

TEST_F(DemoPanel, DoubleClickResetsTheKnobWithADefault) {
  auto* knob = Find<ZqKnobWidget>("k000");
  ASSERT_NE(knob, nullptr);
  // Starts away from the default of 50, so that finding 50 at the end can only come from the
  // reset.
  knob->SetValue(80, kZqNotifyProgramValueChange, false);
  Click(Middle(knob));
  Click(Middle(knob));
  EXPECT_EQ(knob->GetValue(), 50);
}

TEST_F(DemoPanel, TheWheelStepsASlider) {
  auto* slider = Find<ZqSliderWidget>("sld1");
  ASSERT_NE(slider, nullptr);
  slider->SetValue(50, kZqNotifyProgramValueChange, false);
  const ZqPoint at = Middle(slider);
  Move(at);
  // The wheel arrives as a button, as on X11, where 4 is one step up. The slider starts at 50 and
  // the test asks only that it moved, not how far or which way.
  Button(true, 4, at);
  Button(false, 4, at);
  EXPECT_NE(slider->GetValue(), 50);
}

TEST_F(DemoPanel, ANumberFieldRefusesLettersAndTakesDigits) {
  auto* number = Find<ZqNumberTextEditWidget>("num1");
  ASSERT_NE(number, nullptr);
  number->SetValue(3, kZqNotifyProgramValueChange, false);
  // The field holds 3 beforehand, so a refused text can be told from one that was read as 0.
  number->CommitText("abc");
  EXPECT_EQ(number->GetValue(), 3);
  number->CommitText("7");
  EXPECT_EQ(number->GetValue(), 7);
}

// Every widget that can take the focus, in tree (here document) order.
void CollectFocusable(ZqWidget* widget, std::vector<ZqWidget*>& out) {
  for (int32_t i = 0; i < widget->GetChildCount(); ++i) {
    ZqWidget* child = widget->GetChild(i);
    // A widget is listed before its descendants, and those before its next sibling. The widget
    // passed in at the top is not listed itself.
    if (child->CanTakeFocus()) out.push_back(child);
    CollectFocusable(child, out);
  }
}

TEST_F(DemoPanel, TabVisitsTheFocusableWidgetsInDocumentOrder) {
  std::vector<ZqWidget*> expected;
  CollectFocusable(panel_, expected);
  // An assertion and not an expectation, because front() below needs a list that is not empty.
  ASSERT_GE(expected.size(), 16u);
  // Tab moves on from the focused widget; a click would put it on the first.
  expected.front()->SetFocus(true, false);
  std::vector<ZqWidget*> visited{Root().GetFocusedWidget()};
  // The first widget is focused already, so n widgets take n - 1 tabs: 16 need 15. What Tab does
  // after the last one is not covered.
  for (size_t i = 1; i < expected.size(); ++i) {
    Tab();
    visited.push_back(Root().GetFocusedWidget());
  }
  EXPECT_EQ(visited, expected);
}

}  // namespace
