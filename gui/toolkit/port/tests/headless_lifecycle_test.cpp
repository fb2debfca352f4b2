/*
 * Pins how a window, its port and the toolkit's start count depend on one another. A lookup leads
 * from a window handle to its port: destroying the window ends that entry and detaches the port,
 * while deleting the port leaves the window free to be attached again. The plain start tests pair
 * their own inits and shutdowns, because the count, the options, the graphics runtime and the
 * image database outlast a single test.
 */
#include <gtest/gtest.h>

#include "gui/toolkit/draw/draw_options.h"
#include "gui/toolkit/draw/graphics_runtime.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/toolkit/port/tests/port_fixture.h"
#include "gui/toolkit/port/zq_window_functions.h"
#include "gui/toolkit/port/zq_window_registry.h"

namespace {

using Lines = ZqTestEventLogWidget::Log;

TEST_F(HeadlessPortTest, DestroyingTheWindowTellsTheTreeThenDetachesAndPostingFails) {
  ZqNativeWindow window = port_->GetNativeWindow();
  ASSERT_EQ(ZqFindWindowPort(window), port_.get());
  // Queued before the window goes and not run, so the RunPending at the end meets a detached port
  // that had a message waiting.
  EXPECT_TRUE(port_->PostToHandler(1, 0));

  ZqDestroyWindow(window);

  // The log compares in order, so both notices must reach the widget in this sequence, before the
  // root is dropped.
  EXPECT_EQ(log_, (Lines{"window 80000003", "window 80000002"}));
  EXPECT_EQ(port_->GetRootWidget(), nullptr);
  EXPECT_FALSE(port_->IsAttached());
  EXPECT_EQ(ZqFindWindowPort(window), nullptr);
  EXPECT_FALSE(port_->PostToHandler(1, 0));
  EXPECT_TRUE(port_->GetFds().empty());
  // What was posted before goes with the window.
  port_->RunPending();
}

TEST_F(HeadlessPortTest, AChildWindowIsAMappedOneByOneWindowInsideItsParent) {
  ZqNativeWindow child = nullptr;
  ZqRootWidget* root = ZqCreateChildWindow(port_->GetNativeWindow(), &child);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(child, nullptr);
  ZqHeadlessWindowInfo info;
  ASSERT_TRUE(ZqHeadlessGetWindow(child, &info));
  EXPECT_EQ(info.parent, port_->GetNativeWindow());
  EXPECT_TRUE(info.mapped);
  EXPECT_EQ(root->GetBounds(), ZqRect(0, 0, 1, 1));
  EXPECT_EQ(ZqHeadlessChildren(port_->GetNativeWindow()), std::vector<ZqNativeWindow>{child});
  ZqWindowPortBase* childPort = ZqFindWindowPort(child);
  ASSERT_NE(childPort, nullptr);
  EXPECT_EQ(childPort->GetRootWidget(), root);

  // A window with a port takes no second one.
  EXPECT_EQ(ZqAttachWindow(child), nullptr);

  // The parent going takes the child and its port's attachment with it;
  // the port object stays until the toolkit shuts down.
  ZqDestroyWindow(port_->GetNativeWindow());
  // Passing null for the info asks only whether the window exists.
  EXPECT_FALSE(ZqHeadlessGetWindow(child, nullptr));
  EXPECT_FALSE(childPort->IsAttached());
  EXPECT_FALSE(childPort->PostToHandler(1, 0));
}

TEST_F(HeadlessPortTest, AttachingNeedsAWindowWithoutAPort) {
  EXPECT_EQ(ZqAttachWindow(nullptr), nullptr);
  // An id of the headless range that names no window.
  EXPECT_EQ(ZqAttachWindow(reinterpret_cast<ZqNativeWindow>(uintptr_t{0x7ffffff0})), nullptr);
  // The out pointer may be null here, as the parent lookup fails and there is no child to report.
  EXPECT_EQ(ZqCreateChildWindow(reinterpret_cast<ZqNativeWindow>(uintptr_t{0x7ffffff0}), nullptr), nullptr);

  // Made straight on the headless screen, so it has no port yet; attaching then gives a root of
  // the window's own size, 120 x 80.
  ZqNativeWindow bare = ZqHeadlessCreateWindow(nullptr, ZqPoint(120, 80), true);
  ZqRootWidget* root = ZqAttachWindow(bare);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetBounds(), ZqRect(0, 0, 120, 80));
  EXPECT_EQ(ZqFindWindowPort(bare)->GetRootWidget(), root);
  ZqDestroyWindow(bare);
}

TEST_F(HeadlessPortTest, DeletingAPortLeavesItsWindowAndFreesTheHandle) {
  ZqNativeWindow window = port_->GetNativeWindow();
  // From here the fixture holds no port, so the window has to be destroyed by hand at the end.
  port_.reset();
  EXPECT_EQ(ZqFindWindowPort(window), nullptr);
  EXPECT_TRUE(ZqHeadlessGetWindow(window, nullptr));
  auto again = ZqWindowPortHeadless::Attach(window);
  ASSERT_TRUE(again);
  again.reset();
  ZqDestroyWindow(window);
}

TEST(ToolkitStartTest, StartsAreCountedAndTheFirstOptionsHold) {
  // Needs a count of 0 on entry: a start left open by an earlier test in the same process would
  // stop it here.
  ASSERT_EQ(ZqToolkitStartCount(), 0);
  EXPECT_TRUE(ZqToolkitInit(kZqOptionAntialiasOff | kZqOptionKeysToParent));
  EXPECT_TRUE(ZqToolkitInit(0));
  EXPECT_EQ(ZqToolkitStartCount(), 2);
  // The second start passed 0 and still the flags of the first are in force.
  EXPECT_EQ(ZqGetToolkitOptions(), kZqOptionAntialiasOff | kZqOptionKeysToParent);
  EXPECT_TRUE(ZqAntialiasOffByDefault());
  ZqToolkitShutdown();
  EXPECT_EQ(ZqToolkitStartCount(), 1);
  EXPECT_TRUE(ZqGraphicsRunning());
  ZqToolkitShutdown();
  EXPECT_EQ(ZqToolkitStartCount(), 0);
  EXPECT_FALSE(ZqGraphicsRunning());
  // A shut-down too many changes nothing.
  ZqToolkitShutdown();
  EXPECT_EQ(ZqToolkitStartCount(), 0);
  // With the count at 0 no port can be made, so a start must come before Create.
  EXPECT_EQ(ZqWindowPortHeadless::Create(10, 10), nullptr);
  ZqSetToolkitOptions(0);
}

TEST(ToolkitStartTest, TheLastShutDownFreesTheImageDatabase) {
  ZqToolkitInit(0);
  ZqToolkitInit(0);
  // Added at a count of 2: the shutdown to 1 keeps the file, the one to 0 drops it.
  ZqImageDB::Instance()->AddImageFile("knob.png", 1);
  ZqToolkitShutdown();
  EXPECT_EQ(ZqImageDB::Instance()->ImageFileCount(), 1u);
  ZqToolkitShutdown();
  EXPECT_EQ(ZqImageDB::Instance()->ImageFileCount(), 0u);
  ZqImageDB::Shutdown();
}

TEST(ToolkitStartTest, OptionKeepsTheGraphicsRuntimeRunning) {
  ZqToolkitInit(kZqOptionKeepGraphicsRuntime);
  ZqToolkitShutdown();
  EXPECT_TRUE(ZqGraphicsRunning());
  // The option left the runtime up at a count of 0, so this test has to stop it, or later tests
  // would find it running.
  ZqGraphicsShutdown();
  ZqSetToolkitOptions(0);
}

TEST(ToolkitStartTest, PathsAreSeparatedBySlash) { EXPECT_EQ(ZqGetPathSeparator(), '/'); }

TEST_F(HeadlessPortTest, WorkAreaAndPointerAreWhatTheHeadlessScreenRecords) {
  EXPECT_EQ(ZqGetWorkArea(port_.get()), ZqRect(0, 0, 1280, 800));
  ZqSetHeadlessWorkArea(ZqRect(0, 30, 1280, 800));
  EXPECT_EQ(ZqGetWorkArea(port_.get()), ZqRect(0, 30, 1280, 800));
  ZqSetCursorPos(ZqPoint(33, 44));
  EXPECT_EQ(ZqGetCursorPos(), ZqPoint(33, 44));
  // The work area belongs to the screen and not to the port, so the default is put back for tests
  // that run later.
  ZqSetHeadlessWorkArea(ZqRect(0, 0, 1280, 800));
}

}  // namespace
