// Window placement, the close request and the modal loop on headless
// ports.
#include <gtest/gtest.h>

#include "gui/toolkit/port/tests/port_fixture.h"
#include "gui/toolkit/port/zq_modal_loop.h"
#include "gui/toolkit/port/zq_window_placement.h"
#include "gui/toolkit/port/zq_window_registry.h"

namespace {

TEST_F(HeadlessPortTest, AWindowMovesAndKeepsItsPositionInTheTable) {
  ZqNativeWindow window = port_->GetNativeWindow();
  EXPECT_EQ(ZqGetWindowPosition(window), ZqPoint(0, 0));
  // A negative coordinate is kept as it is, not clamped to the screen, and the size stays
  // untouched.
  ZqMoveWindow(window, ZqPoint(120, -40));
  EXPECT_EQ(ZqGetWindowPosition(window), ZqPoint(120, -40));
  EXPECT_EQ(port_->GetClientSize(), ZqPoint(400, 300));
  EXPECT_EQ(ZqGetWindowPosition(nullptr), ZqPoint(0, 0));
}

TEST_F(HeadlessPortTest, RetitlingKeepsTheOwner) {
  auto owned = ZqWindowPortHeadless::Create(50, 50);
  ZqHeadlessSetWindowTitle(owned->GetNativeWindow(), "first", port_->GetNativeWindow());
  // This call takes no owner, so it has to carry over the one set with the first title.
  ZqSetWindowTitle(owned->GetNativeWindow(), "second");
  ZqHeadlessWindowInfo info;
  ASSERT_TRUE(ZqHeadlessGetWindow(owned->GetNativeWindow(), &info));
  EXPECT_EQ(info.title, "second");
  EXPECT_EQ(info.owner, port_->GetNativeWindow());
}

TEST_F(HeadlessPortTest, ACloseRequestRunsTheCallbackOrElseDestroysTheWindow) {
  int asked = 0;
  port_->SetCloseCallback([](ZqWindowPortHeadless*, void* user) { ++*static_cast<int*>(user); }, &asked);
  // With a callback set the request is merely reported; the window stays until someone else
  // destroys it.
  port_->InjectClose();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(port_->IsAttached());
  port_->SetCloseCallback(nullptr, nullptr);
  // The handle is read first, because after the request the port is detached and the check below
  // still needs it.
  ZqNativeWindow window = port_->GetNativeWindow();
  port_->InjectClose();
  EXPECT_FALSE(port_->IsAttached());
  EXPECT_FALSE(ZqHeadlessGetWindow(window, nullptr));
}

// A loop run from inside the owner's own step, as a dialog opened by the
// owner's click is: the owner's timers and paints go on.
struct Nested {
  ZqWindowPortHeadless* owner;
  ZqWindowPortHeadless* modal;
  int ownerTicks = 0;
  int modalTicks = 0;
  // Starts as a result the test does not expect, so a callback that never ran cannot pass as a
  // finished loop.
  ZqModalLoopEnd end = kZqModalGone;
};

TEST_F(HeadlessPortTest, TheModalLoopKeepsTheOwnersTimersAndPaintsGoing) {
  auto modal = ZqWindowPortHeadless::Create(100, 80);
  Nested n{port_.get(), modal.get()};
  port_->SetTimer(1, 30, [](ZqWindowPortBase*, uint32_t, void* user) { ++static_cast<Nested*>(user)->ownerTicks; },
                  &n);
  // The third modal tick comes at 300 ms, ending the loop. The owner's 30 ms timer has ten due
  // times up to then, the last at that same moment, so the test asks for at least nine.
  modal->SetTimer(2, 100, [](ZqWindowPortBase*, uint32_t, void* user) { ++static_cast<Nested*>(user)->modalTicks; },
                  &n);
  // The owner's step opens the loop: a posted message stands for its click.
  port_->SetMsgCallback(
      [](uint32_t, uintptr_t, void* user) {
        auto* s = static_cast<Nested*>(user);
        // Leaves a paint pending on the owner when the loop opens. The owner's own pass cannot get
        // to it, being held up in this callback.
        s->owner->InvalidateRect(nullptr);
        s->end = ZqRunModalLoop(s->modal, [s] { return s->modalTicks == 3; }, 60000);
      },
      &n);
  ASSERT_TRUE(port_->PostToHandler(1, 0));
  // Clears the copies recorded so far, so the count checked at the end comes from the nested run.
  port_->ForgetCopies();
  port_->RunPending();
  EXPECT_EQ(n.end, kZqModalDone);
  EXPECT_GE(n.ownerTicks, 9);
  // The owner painted while its own step waited for the loop.
  EXPECT_GT(port_->Shown().copyCount, 0);
}

TEST_F(HeadlessPortTest, TheModalLoopEndsIdleWhenNothingIsLeftToHappen) {
  auto modal = ZqWindowPortHeadless::Create(100, 80);
  // With no timer and no message the condition could never change, so the loop gives up at once
  // and does not wait out its 60000 ms.
  EXPECT_EQ(ZqRunModalLoop(modal.get(), [] { return false; }, 60000), kZqModalIdle);
  modal->SetTimer(2, 100, [](ZqWindowPortBase*, uint32_t, void*) {}, nullptr);
  // The repeating timer leaves something to wait for, so now the limit ends the loop.
  EXPECT_EQ(ZqRunModalLoop(modal.get(), [] { return false; }, 1000), kZqModalTimeout);
  ZqHeadlessDestroyWindow(modal->GetNativeWindow());
  // The port object is still alive here; it is its window that has gone.
  EXPECT_EQ(ZqRunModalLoop(modal.get(), [] { return false; }, 1000), kZqModalGone);
}

TEST_F(HeadlessPortTest, APostedMessageKeepsTheModalLoopAwake) {
  auto modal = ZqWindowPortHeadless::Create(100, 80);
  bool heard = false;
  modal->SetMsgCallback([](uint32_t, uintptr_t, void* user) { *static_cast<bool*>(user) = true; }, &heard);
  // Posted before the loop starts. There is no timer, so the waiting message alone must keep the
  // loop from ending idle.
  ASSERT_TRUE(modal->PostToHandler(7, 0));
  EXPECT_EQ(ZqRunModalLoop(modal.get(), [&] { return heard; }, 1000), kZqModalDone);
}

}  // namespace
