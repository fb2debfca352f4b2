// The routing of UI events and commands: the active dialog controller, the
// root controller, the auxiliary windows, and pickers' results.
#include <gtest/gtest.h>

#include "app/framework/tests/app_fixture.h"
#include "gui/toolkit/port/headless_windows.h"

namespace {

// Starts each test with an app running in mode 5 and a logging root controller. The controllers
// write into one log, so the order of its lines is the order of the calls across all of them.
class AppDispatchTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(app_.Init(Params(5)));
    root_ = new LogController(&app_, nullptr, &log_, "root");
    app_.SetRootViewController(root_);
  }
  void TearDown() override {
    // The app goes first, while the auxiliary windows it was given still exist.
    app_.Shutdown();
    activeWindow_.reset();
    if (inactiveWindow_) ZqHeadlessDestroyWindow(inactiveWindow_);
    AppTest::TearDown();
  }
  // Key 2: an active window (a shown port that takes input); key 1: a
  // window without a port, never active.
  void AddAuxWindows() {
    activeWindow_ = ZqWindowPortHeadless::Create(200, 100);
    ASSERT_TRUE(activeWindow_);
    inactiveWindow_ = ZqHeadlessCreateWindow(nullptr, ZqPoint(10, 10), true);
    active_ = new LogController(&app_, nullptr, &log_, "aux2");
    inactive_ = new LogController(&app_, nullptr, &log_, "aux1");
    // Key 2 is registered before key 1 on purpose: a log with aux1 ahead of aux2 then shows the
    // order of the keys, not of registration.
    app_.SetAuxWindow(2, activeWindow_->GetNativeWindow(), active_);
    app_.SetAuxWindow(1, inactiveWindow_, inactive_);
  }
  void Drain() {
    Deliver(app_);
  }

  // Declared before app_ and so destroyed after it; the controllers hold a pointer to this vector.
  std::vector<std::string> log_;
  TestApp app_;
  LogController* root_ = nullptr;
  LogController* active_ = nullptr;
  LogController* inactive_ = nullptr;
  std::unique_ptr<ZqWindowPortHeadless> activeWindow_;
  ZqNativeWindow inactiveWindow_ = nullptr;
};

// The command's id travels in the payload, so the log shows the same event code, 65536, for each
// command and the id only in the "query" lines.
QvUIEvent Command(uint32_t id) { return QvUIEvent(kQvUIEventCommand, QvVariant(static_cast<int32_t>(id))); }

TEST_F(AppDispatchTest, OtherCodesGoToTheRootThenAuxiliaryWindowsByKey) {
  AddAuxWindows();
  app_.PostUIEvent(QvUIEvent(13, QvVariant()));
  Drain();
  EXPECT_EQ(log_, (std::vector<std::string>{"root event 13", "aux1 event 13", "aux2 event 13"}));
}

TEST_F(AppDispatchTest, ACommandGoesToTheActiveAuxiliaryWindowWhenRoutingIsAsked) {
  AddAuxWindows();
  // Makes the root answer the query for 77 with routeToActiveWindow set. aux2 leaves the query
  // unanswered, which is why the root is asked at all.
  root_->routeCommand = 77;
  app_.PostUIEvent(Command(77));
  Drain();
  // aux2 is asked first (the only active one), then the root asks for routing.
  EXPECT_EQ(log_, (std::vector<std::string>{"aux2 query 77", "root query 77", "aux2 event 65536"}));
}

TEST_F(AppDispatchTest, ACommandWithoutRoutingGoesToTheRoot) {
  AddAuxWindows();
  app_.PostUIEvent(Command(78));
  Drain();
  EXPECT_EQ(log_, (std::vector<std::string>{"aux2 query 78", "root query 78", "root event 65536"}));
}

// No auxiliary window is added here, so the root's wish for routing finds no target.
TEST_F(AppDispatchTest, RoutingWithNoActiveWindowFallsBackToTheRoot) {
  root_->routeCommand = 77;
  app_.PostUIEvent(Command(77));
  Drain();
  EXPECT_EQ(log_, (std::vector<std::string>{"root query 77", "root event 65536"}));
}

TEST_F(AppDispatchTest, AnActiveDialogControllerAloneGetsCommandsAndFirstSeesTheRest) {
  LogController dialog(&app_, nullptr, &log_, "dialog");
  app_.SetActiveDialogController(&dialog);
  app_.PostUIEvent(Command(5));
  app_.PostUIEvent(QvUIEvent(31, QvVariant()));
  Drain();
  // There is no "query" line: with a dialog active, the command is delivered without asking for
  // its state. Code 31 is no command and goes on to the root.
  EXPECT_EQ(log_, (std::vector<std::string>{"dialog event 65536", "dialog event 31", "root event 31"}));
  // The dialog lives on this test's stack while the app runs on until TearDown, so the app must
  // let go of it here.
  app_.SetActiveDialogController(nullptr);
}

TEST_F(AppDispatchTest, ExecuteCommandPostsUnansweredAndDropsDisabled) {
  root_->disableCommand = 9;
  app_.ExecuteCommand(8);
  app_.ExecuteCommand(9);
  // Only command 8 is queued, because nobody answered its query; the root answered 9 with enabled
  // false.
  EXPECT_EQ(app_.GetQueue().GetCount(), 1);
  // Discards the lines logged while executing, so the last check shows delivery alone, in which
  // command 8 is queried before it is routed.
  log_.clear();
  Drain();
  EXPECT_EQ(app_.handled, (std::vector<uint32_t>{kQvUIEventCommand}));
  EXPECT_EQ(log_, (std::vector<std::string>{"root query 8", "root event 65536"}));
}

TEST_F(AppDispatchTest, APickerResultForTheAppIsDropped) {
  RwDialog::FileDlgResult result;
  result.paths = {"/a.vorn"};
  result.count = 1;
  result.folder = "/";
  app_.FileDlgCompleted(3, true, &result);
  app_.FileDlgCompleted(4, false, nullptr);  // a failed one is not even posted
  Drain();
  // One entry for two calls shows that the failed result was never queued. The empty log shows
  // that the app kept the other from the root.
  EXPECT_EQ(app_.handled, (std::vector<uint32_t>{kQvUIEventFileDialogFinished}));
  EXPECT_TRUE(log_.empty());
}

TEST_F(AppDispatchTest, APickerResultReachesOnlyTheGrandchildItNames) {
  auto* child = new LogController(&app_, nullptr, &log_, "child");
  auto* grandchild = new LogController(&app_, nullptr, &log_, "grandchild");
  auto* sibling = new LogController(&app_, nullptr, &log_, "sibling");
  root_->AddChild(child);
  root_->AddChild(sibling);
  child->AddChild(grandchild);
  RwDialog::FileDlgResult result;
  result.paths = {"/p/a.vorn", "/p/b.vorn"};
  result.count = 2;
  result.folder = "/p";
  grandchild->FileDlgCompleted(4, true, &result);
  Drain();
  // The event walks the tree depth first, each controller before its children, so the grandchild
  // precedes the sibling although it was attached later. All four see the event, but only the one
  // named in it gets the files.
  EXPECT_EQ(log_, (std::vector<std::string>{"root event 65538", "child event 65538",
                                            "grandchild event 65538",
                                            "grandchild files 4 2 list /p/a.vorn /p/b.vorn in /p",
                                            "sibling event 65538"}));
}

TEST_F(AppDispatchTest, APickerResultForAControllerNotInTheTreeReachesNobody) {
  std::vector<std::string> strayLog;
  {
    LogController stray(&app_, nullptr, &strayLog, "stray");
    // Unlike the app, a controller posts a failed result as well, which is why the root still sees
    // one event.
    stray.FileDlgCompleted(6, false, nullptr);
  }
  Drain();  // the receiver is gone: its pointer is compared, never followed
  EXPECT_EQ(log_, (std::vector<std::string>{"root event 65538"}));
  EXPECT_TRUE(strayLog.empty());
}

TEST_F(AppDispatchTest, APickerResultPostedWhileTheQueueIsClosedIsDropped) {
  // TearDown shuts the app down again, so Shutdown has to bear a second call.
  app_.Shutdown();
  LogController late(&app_, nullptr, &log_, "late");
  late.FileDlgCompleted(6, false, nullptr);
  EXPECT_EQ(app_.GetQueue().GetCount(), 0);
}

TEST_F(AppDispatchTest, SetPreferencePostsTheChange) {
  app_.SetPreference("TunerMute", QvVariant(true));
  std::string key;
  bool value = false;
  // The hook runs before routing and copies the payload out, since the controllers' log keeps only
  // the event's code.
  app_.onEvent = [&](const QvUIEvent& e) {
    key = e.payload.MemberConst("key").GetString().CStr();
    value = e.payload.MemberConst("value").ToBool();
  };
  Drain();
  EXPECT_EQ(key, "TunerMute");
  EXPECT_TRUE(value);
  EXPECT_EQ(log_, (std::vector<std::string>{"root event 65537"}));
}

TEST_F(AppDispatchTest, TheRootGoingAwayDetachesTheApp) {
  ZqRootWidget* root = app_.GetRootWidget();
  ASSERT_NE(root, nullptr);
  root->SendNotification(kZqNotifyRootWidgetDetached, nullptr);
  EXPECT_EQ(app_.GetRootWidget(), nullptr);
  // Posting still queues; there is no port to wake any more.
  EXPECT_FALSE(app_.PostUIEvent(QvUIEvent(1, QvVariant())));
  // The false result above therefore means that nothing was woken, not that the event was lost.
  EXPECT_EQ(app_.GetQueue().GetCount(), 1);
}

}  // namespace
