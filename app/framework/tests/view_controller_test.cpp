// View controllers: their widgets, pickers' answers, and tab pages.
#include <gtest/gtest.h>

#include "app/framework/qv_tab_view_controller.h"
#include "app/framework/testing/test_skin_loader.h"
#include "app/framework/tests/app_fixture.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"

namespace {

// Records the controllers' hooks as lines of text and compares whole logs, so a missing, extra or
// misplaced call fails the test. The tests run inside an initialised app and differ in who owns
// what: a widget may belong to its parent or to its controller, and a controller to the app, to
// another controller or to the test. TabsTest puts three pages and a selector on this base, and
// the selector's value decides which page is shown.
class ViewControllerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(app_.Init(Params(5)));
  }
  void TearDown() override {
    app_.Shutdown();
    AppTest::TearDown();
  }
  // Declared before app_ and so destroyed after it, which lets controllers that go with the app
  // still write here.
  std::vector<std::string> log_;
  TestApp app_;
};

TEST_F(ViewControllerTest, ACancelledPickerStillReachesFileDialogCompleted) {
  // The test does not delete this controller: as root view controller it is left to the app.
  auto* root = new LogController(&app_, nullptr, &log_, "root");
  app_.SetRootViewController(root);
  root->FileDlgCompleted(12, false, nullptr);
  Deliver(app_);
  // The answer travels as an event, which the root logs first. A cancelled picker arrives with a
  // null file list, not with an empty one.
  EXPECT_EQ(log_, (std::vector<std::string>{"root event 65538", "root files 12 0 null"}));
}

TEST_F(ViewControllerTest, NonStringFilesAreSkipped) {
  auto* root = new LogController(&app_, nullptr, &log_, "root");
  app_.SetRootViewController(root);
  QvUIEvent event;
  event.code = kQvUIEventFileDialogFinished;
  // Made with no files, then given an array by hand, because the test needs entries that are not
  // strings.
  event.payload = QvFileListCopy::MakePayload("vc", root, 3, true, nullptr);
  QvVariant& files = event.payload.Member("files");
  files.MakeArray();
  // The number is dropped, yet the path after it still arrives: a bad entry does not end the list.
  files.GetArray()->Append(QvVariant(5));
  files.GetArray()->Append(QvVariant::FromCString("/a.kesh"));
  // A folder that is not a string reads as empty, so the expected line ends right after "in ".
  event.payload.Member("dir") = QvVariant(1);
  app_.PostUIEvent(event);
  Deliver(app_);
  EXPECT_EQ(log_, (std::vector<std::string>{"root event 65538", "root files 3 1 list /a.kesh in "}));
}

TEST_F(ViewControllerTest, RootDetachedForgetsTheWidgetAndLayerEndedIsDisappear) {
  ZqPanelWidget widget(1);
  ZqPanelWidget inner(2);
  widget.AddChild(&inner, false);
  LogController controller(&app_, &widget, &log_, "vc");
  inner.OnWindowEvent(kZqWindowEventRootDetached);  // a child's notice is not its own
  // The end of a layer counts only as disappearing, and the controller keeps its widget. It is the
  // widget's own RootDetached, further down, that clears the pointer and drops the listener.
  widget.OnWindowEvent(kZqWindowEventLayerEnding);
  EXPECT_EQ(controller.GetWidget(), &widget);
  widget.OnWindowEvent(kZqWindowEventRootDetached);
  EXPECT_EQ(controller.GetWidget(), nullptr);
  EXPECT_EQ(log_, (std::vector<std::string>{"vc did-disappear", "vc widget-going"}));
  widget.SendNotification(kZqNotifyLeftPress, nullptr);  // no listener any more
  // Both panels are locals and inner is destroyed first, so it must leave its parent before that.
  widget.DetachChild(&inner);
}

TEST_F(ViewControllerTest, ADeletedControllersWidgetHangingInAParentLivesOn) {
  ZqPanelWidget parent(1);
  auto* widget = new ZqPanelWidget(2);
  parent.AddChild(widget, false);
  // The last argument gives the controller ownership of the widget. A parent comes before that:
  // deleting the widget here would leave the parent with a dangling child.
  auto* controller = new LogController(&app_, widget, &log_, "vc", true);
  delete controller;
  ASSERT_EQ(parent.GetChildCount(), 1);
  EXPECT_EQ(parent.GetChild(0), widget);
  widget->SendNotification(kZqNotifyLeftPress, nullptr);  // the listener is gone
  // A parentless owned widget goes with its controller (ASan sees a leak
  // or a double free otherwise).
  delete new LogController(&app_, new ZqPanelWidget(3), &log_, "owner", true);
}

// Layers only show their content: an owned widget on one, open or closed
// but not yet deleted, goes with its controller (ASan sees a leak
// otherwise) and the layer is left without it.
TEST_F(ViewControllerTest, AnOwnedWidgetOnALayerGoesWithItsController) {
  ZqRootWidget* root = app_.GetRootWidget();
  ASSERT_NE(root, nullptr);
  for (const bool closed : {false, true}) {
    auto* controller = new LogController(&app_, new ZqPanelWidget(7), &log_, "owner", true);
    ZqUILayerRootWidget* layer = root->CreateLayer();
    ASSERT_TRUE(layer->AddChild(controller->GetWidget(), false));
    if (closed) root->PopLayer();
    delete controller;
    EXPECT_EQ(layer->GetChildCount(), 0) << closed;
    // In the closed round the layer was popped before the delete, so only the open one still has
    // to go.
    if (!closed) root->PopLayer();
  }
}

TEST_F(ViewControllerTest, ChildrenAreAskedInOrderAndDeletedWithTheParent) {
  LogController parent(&app_, nullptr, &log_, "parent");
  auto* first = new LogController(&app_, nullptr, &log_, "first");
  auto* second = new LogController(&app_, nullptr, &log_, "second");
  // Only the second child has an answer to command 4, so the search has to go past the first.
  // Nobody answers command 5, and the query returns false.
  second->disableCommand = 4;
  parent.AddChild(first);
  parent.AddChild(second);
  EXPECT_EQ(first->GetParentController(), &parent);
  QvCommandState state;
  // The qualified call runs the base class's search through the children, whatever LogController
  // overrides.
  EXPECT_TRUE(parent.QvViewController::QueryCommandState(4, &state));
  EXPECT_FALSE(state.enabled);
  EXPECT_FALSE(parent.QvViewController::QueryCommandState(5, &state));
}

TEST_F(ViewControllerTest, APanelControllerLoadsThroughTheAppsFactory) {
  WriteFile("res/UI/page.xml", "<skin><panl id=\"page\"><knob id=\"gain\"/></panl></skin>");
  QvRecordingFactory factory((folder_ + "/res/UI").c_str());
  app_.SetWidgetFactory(&factory);
  {
    QvViewController controller(&app_, "page.xml");
    ASSERT_NE(controller.GetWidget(), nullptr);
    EXPECT_TRUE(controller.OwnsWidget());
    EXPECT_EQ(controller.GetWidget()->GetId(), QvTestFourCC("page"));
    EXPECT_FALSE(controller.IsVisible());  // in no tree with a root
  }
  QvViewController missing(&app_, "absent.xml");
  // A panel that cannot be loaded still leaves a usable controller, with a null widget that is
  // never visible.
  EXPECT_EQ(missing.GetWidget(), nullptr);
  EXPECT_FALSE(missing.IsVisible());
  // The factory is a local of this test, so the app must forget it before it goes.
  app_.SetWidgetFactory(nullptr);
}

TEST_F(ViewControllerTest, IsVisibleInAShownTreeWithARoot) {
  ZqRootWidget* root = app_.GetRootWidget();
  ASSERT_NE(root, nullptr);
  root->SetVisible(true, false);
  auto* widget = new ZqPanelWidget(5);
  root->AddChild(widget, false);
  LogController controller(&app_, widget, &log_, "vc");
  EXPECT_TRUE(controller.IsVisible());
  // Both conditions are tried alone: first the widget is hidden under a shown root, then the root
  // is hidden over a shown widget.
  widget->SetVisible(false, false);
  EXPECT_FALSE(controller.IsVisible());
  widget->SetVisible(true, false);
  root->SetVisible(false, false);
  EXPECT_FALSE(controller.IsVisible());
}

const char* const kPageNames[] = {"p0", "p1", "p2"};

class TabsTest : public ViewControllerTest {
 protected:
  // Builds one tree of the selector and three panels and a list of their controllers. The list
  // holds plain pointers; the pages stay the test's to delete.
  void SetUp() override {
    ViewControllerTest::SetUp();
    tabs_.AddChild(&selector_, false);
    for (int32_t i = 0; i < 3; ++i) {
      widgets_[i] = new ZqPanelWidget(10 + i);
      tabs_.AddChild(widgets_[i], false);
      pages_[i] = new LogController(&app_, widgets_[i], &log_, kPageNames[i]);
      list_.Append(pages_[i]);
    }
  }
  // The pages go while the app they were made with is still up. The selector is a member and not
  // on the heap, so it is taken out of tabs_ before either is destroyed.
  void TearDown() override {
    for (LogController* page : pages_) delete page;
    tabs_.DetachChild(&selector_);
    ViewControllerTest::TearDown();
  }
  bool Shown(int32_t i) const { return widgets_[i]->IsVisibleInTree(false); }

  ZqPanelWidget tabs_{1};
  ZqWidget selector_{2, ZqRect(0, 0, 10, 10), ZqColor{}, nullptr};
  ZqPanelWidget* widgets_[3] = {};
  LogController* pages_[3] = {};
  QvArray<QvViewController*> list_{8, 8};
};

TEST_F(TabsTest, ThreePagesWithMaximumTwoShowPageZero) {
  // The selector needs as many values as there are pages: 0 to 2 makes three.
  selector_.SetRange(0, 2, false);
  QvTabViewController tabs(&app_, &tabs_, &selector_);
  ASSERT_TRUE(tabs.SetPages(list_));
  EXPECT_EQ(tabs.GetCurrentPage(), pages_[0]);
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_FALSE(Shown(2));
  EXPECT_EQ(log_, (std::vector<std::string>{"p0 will-appear", "p0 did-appear"}));
}

TEST_F(TabsTest, AMismatchingSelectorFailsAndKeepsTheOldPages) {
  selector_.SetRange(0, 2, false);
  QvTabViewController tabs(&app_, &tabs_, &selector_);
  ASSERT_TRUE(tabs.SetPages(list_));
  log_.clear();
  // The range 0 to 3 has four values for three pages. SetPages refuses before it changes anything,
  // so the count, the current page and the log stay as they were.
  selector_.SetRange(0, 3, false);
  EXPECT_FALSE(tabs.SetPages(list_));
  EXPECT_EQ(tabs.GetPageCount(), 3u);
  EXPECT_EQ(tabs.GetCurrentPage(), pages_[0]);
  EXPECT_TRUE(log_.empty());
  QvTabViewController none(&app_, &tabs_, nullptr);
  EXPECT_FALSE(none.SetPages(list_));
  // Both controllers were built on tabs_, so its listener is cleared before they go out of scope.
  tabs_.SetListener(nullptr);
}

TEST_F(TabsTest, SwitchingRunsTheHooksInOrderAlsoForTheCurrentPage) {
  selector_.SetRange(0, 2, false);
  QvTabViewController tabs(&app_, &tabs_, &selector_);
  ASSERT_TRUE(tabs.SetPages(list_));
  log_.clear();
  selector_.ChangeValue(2, false, true);  // the user picks page 2
  EXPECT_EQ(log_, (std::vector<std::string>{"p0 will-disappear", "p0 did-disappear", "p2 will-appear",
                                            "p2 did-appear"}));
  EXPECT_FALSE(Shown(0));
  EXPECT_TRUE(Shown(2));
  EXPECT_EQ(tabs.GetCurrentPage(), pages_[2]);
  log_.clear();
  // Makes the selector treat the same value as new, so that setting 2 again still notifies. The
  // current page then goes through the full round of leaving and entering.
  selector_.InvalidateValue();
  selector_.SetValue(2, kZqNotifyProgramValueChange, false);
  EXPECT_EQ(log_, (std::vector<std::string>{"p2 will-disappear", "p2 did-disappear", "p2 will-appear",
                                            "p2 did-appear"}));
  EXPECT_TRUE(Shown(2));
}

TEST_F(TabsTest, CommandsGoToTheCurrentPage) {
  selector_.SetRange(0, 2, false);
  QvTabViewController tabs(&app_, &tabs_, &selector_);
  ASSERT_TRUE(tabs.SetPages(list_));
  pages_[1]->disableCommand = 6;
  QvCommandState state;
  // Page 1 would answer, but page 0 is current: unlike ordinary children, the other pages are not
  // asked.
  EXPECT_FALSE(tabs.QueryCommandState(6, &state));
  selector_.ChangeValue(1, false, true);
  EXPECT_TRUE(tabs.QueryCommandState(6, &state));
  EXPECT_FALSE(state.enabled);
}

}  // namespace
