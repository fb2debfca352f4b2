// Commands posted to a native dialog: in order up to the ring's 1023, the
// rest dropped, later posts waiting for their own wake, and posts from
// other threads while the dialog ends and runs again.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/dialogs/tests/qv_dialog_fixture.h"

namespace {

// Checks that PostCommand only queues and that a later QvDlgStepAll on the test's thread delivers,
// with the dialog noting each arrival in posted. Commands are accepted only between Create and
// End, and a new run starts with an empty queue. The same dialog object is run several times, so
// posted goes on growing across runs.
TEST_F(NativeDialogTest, TheRingHoldsAtMost1023InOrder) {
  LoggedDialog dialog(600, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  for (int32_t i = 0; i < 1024; ++i) dialog.PostCommand(i, 0, 0, 0, 0, 0);
  QvDlgStepAll();
  // The loop posts 0 to 1023, one more than fits. The last is dropped and none of the earlier ones
  // is overwritten.
  ASSERT_EQ(dialog.posted.size(), 1023u);
  for (int32_t i = 0; i < 1023; ++i) ASSERT_EQ(dialog.posted[static_cast<size_t>(i)], i);
  dialog.End(2);
}

TEST_F(NativeDialogTest, CommandsPostedDuringDeliveryWaitForTheirWake) {
  LoggedDialog dialog(600, Owner());
  dialog.repostOnPosted = 1;
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  dialog.PostCommand(1, 0, 0, 0, 0, 0);
  QvDlgStepAll();
  EXPECT_EQ(dialog.posted, (std::vector<int32_t>{1}));
  QvDlgStepAll();
  // Command 1 made the dialog post 101 while it was being delivered, and that one came only with
  // the second step.
  EXPECT_EQ(dialog.posted, (std::vector<int32_t>{1, 101}));
  dialog.End(2);
}

TEST_F(NativeDialogTest, ACommandThatEndsTheDialogStopsTheDelivery) {
  LoggedDialog dialog(600, Owner());
  dialog.endOnPosted = 2;
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  for (int32_t i = 1; i <= 4; ++i) dialog.PostCommand(i, 0, 0, 0, 0, 0);
  QvDlgStepAll();
  // Command 2 ends the dialog, so 3 and 4, already queued, are never delivered, not even in the
  // next run below.
  EXPECT_EQ(dialog.posted, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Take(dialog).back(), "completed 5");
  // Closed until the next run: late posts are dropped, not kept.
  dialog.PostCommand(9, 0, 0, 0, 0, 0);
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  QvDlgStepAll();
  EXPECT_EQ(dialog.posted, (std::vector<int32_t>{1, 2}));
  dialog.PostCommand(10, 0, 0, 0, 0, 0);
  QvDlgStepAll();
  EXPECT_EQ(dialog.posted, (std::vector<int32_t>{1, 2, 10}));
  dialog.End(2);
}

class DialogCommandThreads : public NativeDialogTest {};

TEST_F(DialogCommandThreads, PostsWhileTheDialogEndsAndRunsAgain) {
  LoggedDialog dialog(600, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  std::atomic<bool> stop{false};
  std::vector<std::thread> posters;
  for (int32_t t = 0; t < 4; ++t) {
    // The dialog and the flag are shared by reference, so the threads must be joined before either
    // goes; t is copied because the loop changes it.
    posters.emplace_back([&dialog, &stop, t] {
      while (!stop.load()) dialog.PostCommand(t, 0, 0, 0, 0, 0);
    });
  }
  for (int32_t run = 0; run < 30; ++run) {
    for (int32_t step = 0; step < 3; ++step) QvDlgStepAll();
    // The threads go on posting between this End and the next Create, where their commands are
    // dropped.
    dialog.End(1);
    QvDlgStepAll();
    ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  }
  stop.store(true);
  for (std::thread& p : posters) p.join();
  QvDlgStepAll();
  dialog.End(2);
  EXPECT_FALSE(dialog.posted.empty());
  // How many arrive depends on timing, so only the values are checked: each must be one of the
  // thread numbers 0 to 3.
  for (int32_t command : dialog.posted) EXPECT_TRUE(command >= 0 && command < 4);
}

}  // namespace
