// Drag and drop through a headless port: drags from other programs as the
// window system's drop messages bring them, and drags a widget of the
// window starts, carried by the window's pointer and keys.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/toolkit/testing/test_drop_widget.h"

namespace {

using Lines = ZqTestDropWidget::Log;

// kLeft is the number of the button an event is about; kButton1Mask is the state bit saying that
// button is held during a motion.
constexpr uint32_t kLeft = 1;
constexpr uint32_t kShift = 1;
constexpr uint32_t kButton1Mask = 0x100;
constexpr uint32_t kKeyEscape = 0xff1b;

// A 400 by 300 window with source_ at the left, target_ filling the right half and a gap between
// them. Separate logs show which widget heard what. Log positions are relative to the widget, so
// window point (210, 20) is 10,20 for target_. In the log lines m is the modifier state, a the
// allowed effects and e the resulting effect: a2 is copy, a3 copy or move. The suffix src marks a
// drag the window started itself.
class HeadlessDrop : public ::testing::Test {
 protected:
  void SetUp() override { Start(kZqOptionStartOle); }
  void TearDown() override {
    // The port goes before the toolkit shuts down; a test that restarts the toolkit keeps the same
    // order.
    port_.reset();
    ZqToolkitShutdown();
  }

  // Runs from SetUp, and again from a test that needs other options; that test must first reset
  // port_ and shut the toolkit down.
  void Start(uint32_t options) {
    ZqToolkitInit(options);
    ZqHeadlessSetClock(1000);
    port_ = ZqWindowPortHeadless::Create(400, 300);
    ASSERT_TRUE(port_);
    port_->GetRootWidget()->SetVisible(true, false);
    source_ = new ZqTestDropWidget(1, ZqRect(0, 0, 100, 100), &sourceLog_);
    target_ = new ZqTestDropWidget(2, ZqRect(200, 0, 400, 300), &log_);
    port_->GetRootWidget()->AddChild(source_, false);
    port_->GetRootWidget()->AddChild(target_, false);
    ASSERT_EQ(port_->EnableDrop(true, true), 0);
  }

  // Another program's payload of these paths, as the window system's
  // conversion hands them over.
  static void Files(ZqDragData* payload, std::initializer_list<const char*> paths) {
    // The size counts the terminating zero: "/a" goes in as 3 bytes.
    for (const char* p : paths) payload->AddItem(kZqDragTypeFiles, p, static_cast<uint32_t>(std::strlen(p) + 1));
    payload->SortFiles();
  }

  // Sends one drop message and returns the port's answer, which comes back in the variable that
  // carried the allowed effects in. In the logs below kind 2 brings a drag in, 3 moves it and 5
  // drops it, while 4 and 6 end it without an effect.
  uint8_t Drop(int32_t kind, ZqPoint at, uint32_t state = 0, uint8_t allowed = kZqDropCopy | kZqDropMove,
               ZqDragData* foreign = nullptr) {
    uint8_t effect = allowed;
    port_->InjectDrop(kind, foreign, at, state, &effect);
    return effect;
  }

  // source_ starts a drag of payload_ from a press at (50, 50).
  void StartOwnDrag() {
    port_->InjectButton(true, kLeft, ZqPoint(50, 50));
    ZqRootWidget* root = port_->GetRootWidget();
    // StartDrag is not told which widget the drag comes from, so the root must learn the source
    // first.
    root->PrepareDrag(source_, &payload_, nullptr);
    port_->StartDrag(&payload_, kZqDropCopy, nullptr, 0, ZqPoint());
    // A failed ASSERT leaves this helper but not the calling test.
    ASSERT_TRUE(port_->IsDragRunning());
  }

  std::unique_ptr<ZqWindowPortHeadless> port_;
  ZqTestDropWidget* source_ = nullptr;
  ZqTestDropWidget* target_ = nullptr;
  // The widgets and the port are given pointers to the logs and the payload, which are destroyed
  // before port_ in member order. TearDown resets the port earlier still, so it is gone by then.
  Lines log_;
  Lines sourceLog_;
  ZqDragData payload_;
};

TEST_F(HeadlessDrop, FilesFromAnotherProgramArriveSortedByName) {
  ZqDragData files;
  Files(&files, {"/b/z.wav", "/a/y.wav", "/c/x.wav"});
  EXPECT_EQ(Drop(2, ZqPoint(210, 20), 0, kZqDropCopy, &files), kZqDropCopy);
  EXPECT_TRUE(files.IsEmpty());  // the items moved into the port
  EXPECT_EQ(Drop(3, ZqPoint(220, 30), kShift, kZqDropCopy), kZqDropCopy);
  EXPECT_EQ(Drop(5, ZqPoint(220, 30)), kZqDropCopy);
  // The order follows the file names x, y, z and not the directories, so /c comes first.
  EXPECT_EQ(log_, (Lines{"over enter 10,20 m0 a2", "over 20,30 m1 a2", "drop 20,30 e2", "file /c/x.wav",
                         "file /a/y.wav", "file /b/z.wav"}));
  EXPECT_TRUE(sourceLog_.empty());
}

TEST_F(HeadlessDrop, TheSameMoveAgainIsNotPassedOn) {
  ZqDragData files;
  Files(&files, {"/a"});
  Drop(2, ZqPoint(210, 20), 0, kZqDropCopy, &files);
  // The allowed effects widen from copy to copy or move here, yet with position and state
  // unchanged the widget is not asked.
  EXPECT_EQ(Drop(3, ZqPoint(210, 20)), kZqDropCopy);
  target_->effect = kZqDropMove;
  EXPECT_EQ(Drop(3, ZqPoint(210, 20)), kZqDropCopy);  // remembered, the widget is not asked
  // A new modifier state is enough to make the port ask again, and the changed effect shows.
  EXPECT_EQ(Drop(3, ZqPoint(210, 20), kShift), kZqDropMove);
  EXPECT_EQ(log_, (Lines{"over enter 10,20 m0 a2", "over 10,20 m1 a3"}));
}

TEST_F(HeadlessDrop, LeavingOverTheWindowDropsWithNoEffect) {
  ZqDragData files;
  Files(&files, {"/a"});
  Drop(2, ZqPoint(210, 20), 0, kZqDropCopy, &files);
  Drop(6, ZqPoint(210, 20));
  // The widget still gets a drop with its file; e0 is what tells it that nothing was agreed.
  EXPECT_EQ(log_, (Lines{"over enter 10,20 m0 a2", "drop 10,20 e0", "file /a"}));
  // Leaving outside the window is a leave.
  log_.clear();
  // The list must be filled again because the entering message moved its items into the port.
  Files(&files, {"/a"});
  Drop(2, ZqPoint(210, 20), 0, kZqDropCopy, &files);
  Drop(4, ZqPoint(500, 20));
  EXPECT_EQ(log_, (Lines{"over enter 10,20 m0 a2", "leave"}));
  EXPECT_EQ(port_->GetRootWidget()->GetDropTarget(), nullptr);
}

TEST_F(HeadlessDrop, AfterCancelDragMovesReportNoEffectAndTheDropNone) {
  ZqDragData files;
  Files(&files, {"/a"});
  Drop(2, ZqPoint(210, 20), 0, kZqDropCopy, &files);
  // The cancel lasts for the rest of this drag: the next move offers the widget no effects (a0),
  // and the drop carries e0.
  port_->CancelDrag();
  EXPECT_EQ(Drop(3, ZqPoint(220, 20)), kZqDropNone);
  EXPECT_EQ(port_->GetDropRecord().effect, kZqDropNone);
  EXPECT_EQ(Drop(5, ZqPoint(220, 20)), kZqDropNone);
  EXPECT_EQ(log_, (Lines{"over enter 10,20 m0 a2", "over 20,20 m0 a0", "drop 20,20 e0", "file /a"}));
  // The next drag is taken again.
  log_.clear();
  Files(&files, {"/a"});
  EXPECT_EQ(Drop(2, ZqPoint(210, 20), 0, kZqDropCopy, &files), kZqDropCopy);
}

// A drop has to make the port forget its target; otherwise the second round would log a plain over
// in place of over enter.
TEST_F(HeadlessDrop, ANewDragOverTheLastDropsWidgetEntersItAgain) {
  ZqDragData files;
  for (int i = 0; i < 2; ++i) {
    Files(&files, {"/a"});
    Drop(2, ZqPoint(210, 20), 0, kZqDropCopy, &files);
    Drop(5, ZqPoint(210, 20));
  }
  EXPECT_EQ(log_, (Lines{"over enter 10,20 m0 a2", "drop 10,20 e2", "file /a", "over enter 10,20 m0 a2",
                         "drop 10,20 e2", "file /a"}));
}

TEST_F(HeadlessDrop, DisabledDropIgnoresDrags) {
  // Both arguments must be true for drops to be enabled. With false in either place the call still
  // returns 0, so the result does not tell whether drops are on.
  EXPECT_EQ(port_->EnableDrop(false, true), 0);
  EXPECT_FALSE(port_->IsDropEnabled());
  ZqDragData files;
  Files(&files, {"/a"});
  EXPECT_EQ(Drop(2, ZqPoint(210, 20), 0, kZqDropCopy, &files), kZqDropNone);
  EXPECT_EQ(Drop(3, ZqPoint(220, 20)), kZqDropNone);
  EXPECT_EQ(Drop(5, ZqPoint(220, 20)), kZqDropNone);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(port_->EnableDrop(true, false), 0);
  EXPECT_FALSE(port_->IsDropEnabled());
}

TEST_F(HeadlessDrop, OwnDragRunsOnThePointerToTheDrop) {
  // Five bytes: four characters and the terminating zero.
  payload_.AddItem(kZqDragTypeFiles, "/own", 5);
  target_->cursor = kZqCursorHand;
  StartOwnDrag();
  port_->InjectMotion(ZqPoint(60, 50), kButton1Mask);  // over the source, which takes it too
  port_->InjectMotion(ZqPoint(250, 40), kButton1Mask);
  EXPECT_EQ(port_->ShownCursor(), kZqCursorHand);
  port_->InjectButton(false, kLeft, ZqPoint(250, 40), kButton1Mask);
  EXPECT_FALSE(port_->IsDragRunning());
  // The source gets feedback after both motions, also when the pointer is over target_. A drop
  // that took effect in this window ends with "end here"; the cancelled and refused drags below
  // end with "end away".
  EXPECT_EQ(sourceLog_, (Lines{"over enter 60,50 m0 a2 src", "feedback internal e2", "leave src",
                               "feedback internal e2", "end here e2"}));
  EXPECT_EQ(log_, (Lines{"over enter 50,40 m0 a2 src", "drop 50,40 e2 src", "file /own"}));
  EXPECT_EQ(port_->ShownCursor(), kZqCursorArrow);
  ZqRootWidget* root = port_->GetRootWidget();
  EXPECT_EQ(root->GetDragSource(), nullptr);
  EXPECT_EQ(root->GetCaptureWidget(), nullptr);
  // The widget under the release hears no release: the drag took it.
  port_->InjectMotion(ZqPoint(250, 40));
  EXPECT_FALSE(port_->IsDragRunning());
}

// The release still reaches the target as a drop, with e0. payload_ holds no items here, so the
// absent file line says nothing about the effect.
TEST_F(HeadlessDrop, NoEffectShowsTheNotAllowedCursorAndTheReleaseDropsNothing) {
  target_->effect = kZqDropNone;
  StartOwnDrag();
  port_->InjectMotion(ZqPoint(250, 40), kButton1Mask);
  EXPECT_EQ(port_->ShownCursor(), kZqCursorNotAllowed);
  port_->InjectButton(false, kLeft, ZqPoint(250, 40), kButton1Mask);
  EXPECT_EQ(log_, (Lines{"over enter 50,40 m0 a2 src", "drop 50,40 e0 src"}));
  EXPECT_EQ(sourceLog_.back(), "end away e0");
}

TEST_F(HeadlessDrop, EscapeCancelsAnOwnDrag) {
  StartOwnDrag();
  port_->InjectMotion(ZqPoint(250, 40), kButton1Mask);
  port_->InjectKey(true, kKeyEscape);
  EXPECT_FALSE(port_->IsDragRunning());
  EXPECT_EQ(log_, (Lines{"over enter 50,40 m0 a2 src", "drop 50,40 e0 src"}));
  EXPECT_EQ(sourceLog_.back(), "end away e0");
  // Cleared so that the late button release can be checked alone: the drag is already over, and
  // the source must not hear of a second end.
  sourceLog_.clear();
  port_->InjectButton(false, kLeft, ZqPoint(250, 40));
  EXPECT_TRUE(sourceLog_.empty());
}

// CancelDrag leaves the drag running until the port next does its pending work, so a caller may
// not assume it has ended on return.
TEST_F(HeadlessDrop, CancelDragEndsAnOwnDragAtTheNextStep) {
  StartOwnDrag();
  port_->InjectMotion(ZqPoint(250, 40), kButton1Mask);
  port_->CancelDrag();
  EXPECT_TRUE(port_->IsDragRunning());
  port_->RunPending();
  EXPECT_FALSE(port_->IsDragRunning());
  EXPECT_EQ(sourceLog_.back(), "end away e0");
  EXPECT_EQ(log_.back(), "drop 50,40 e0 src");
}

// No motion comes first, so the drag ends before it has entered a widget, and the source is still
// told.
TEST_F(HeadlessDrop, FocusLossCancelsAnOwnDrag) {
  StartOwnDrag();
  port_->InjectFocusOut();
  port_->RunPending();
  EXPECT_FALSE(port_->IsDragRunning());
  EXPECT_EQ(sourceLog_.back(), "end away e0");
}

TEST_F(HeadlessDrop, OwnDragLeavingTheWindowEndsAwayOnRelease) {
  StartOwnDrag();
  port_->InjectMotion(ZqPoint(250, 40), kButton1Mask);
  // x = 450 lies beyond the 400 pixel width: the target hears a leave here, and the release
  // outside brings it no drop.
  port_->InjectMotion(ZqPoint(450, 40), kButton1Mask);
  port_->InjectButton(false, kLeft, ZqPoint(450, 40), kButton1Mask);
  EXPECT_EQ(log_, (Lines{"over enter 50,40 m0 a2 src", "leave src"}));
  EXPECT_EQ(sourceLog_.back(), "end away e0");
}

TEST_F(HeadlessDrop, NoDragStartsWithoutTheDragOption) {
  // The options go in through ZqToolkitInit, so the toolkit has to be taken down and started again
  // without them.
  port_.reset();
  ZqToolkitShutdown();
  Start(0);
  port_->StartDrag(&payload_, kZqDropCopy, nullptr, 0, ZqPoint());
  EXPECT_FALSE(port_->IsDragRunning());
  port_->StartDrag(&payload_, 0, nullptr, 0, ZqPoint());
  EXPECT_FALSE(port_->IsDragRunning());
}

}  // namespace
