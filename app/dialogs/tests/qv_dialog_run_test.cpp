// Blocking, non-blocking modal and modeless runs of a native dialog: the
// refusals, the results, the owner held while a non-blocking run lasts.
#include <gtest/gtest.h>

#include <thread>

#include "app/dialogs/qv_dlg_impl_zq.h"
#include "app/dialogs/tests/qv_dialog_fixture.h"

namespace {

struct EndFromHook {
  QvDialog* dialog;
  int32_t result;
};

// Ends the dialog from inside its own run. RunModal blocks the test's thread, so the call to End
// has to come from a hook. The userData must stay valid as long as the hook may be called.
void EndOnShow(QvDlgWindow*, void* userData) {
  auto* end = static_cast<EndFromHook*>(userData);
  end->dialog->End(end->result);
}

TEST_F(NativeDialogTest, RunModalOffTheUIThreadIsRefusedWithoutAWindow) {
  LoggedDialog dialog(600, Owner());
  int32_t result = 0;
  // The result is read only after join, so the two threads do not touch it at the same time.
  std::thread worker([&] { result = dialog.RunModal(true); });
  worker.join();
  EXPECT_EQ(result, kQvDlgErrThreadOrWindow);
  EXPECT_EQ(QvDlgOpenCount(), 0);
  EXPECT_TRUE(dialog.log.empty());
}

TEST_F(NativeDialogTest, StartingAnOpenDialogIsRefused) {
  LoggedDialog dialog(600, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  EXPECT_EQ(dialog.Create(false, &dialog, nullptr), kQvDlgErrOpen);
  EXPECT_EQ(dialog.BeginModal(false, &dialog, nullptr), kQvDlgErrOpen);
  EXPECT_EQ(dialog.RunModal(false), kQvDlgErrOpen);
  // Three refused starts must not leave a second window or close the first.
  EXPECT_EQ(QvDlgOpenCount(), 1);
  dialog.End(2);
}

TEST_F(NativeDialogTest, BlockingRunReturnsWhatEndGave) {
  LoggedDialog dialog(600, Owner());
  EndFromHook end{&dialog, 5};
  QvDlgSetShowHook(EndOnShow, &end);
  EXPECT_EQ(dialog.RunModal(true), 5);
  EXPECT_EQ(dialog.GetWindowHandle(), nullptr);
  // The same object runs again.
  end.result = 1;
  // The hook is still installed and holds a pointer to end, so it sees the new result without
  // being set again.
  EXPECT_EQ(dialog.RunModal(false), 1);
}

TEST_F(NativeDialogTest, BlockingRunOfAMissingTemplateCannotCreate) {
  LoggedDialog dialog(699, Owner());
  EXPECT_EQ(dialog.RunModal(true), kQvDlgErrThreadOrWindow);
  // The same code as for a wrong thread, so callers cannot tell the two apart by it. The delegate
  // is not told either, as the log stays empty.
  EXPECT_EQ(dialog.Create(true, &dialog, nullptr), kQvDlgErrThreadOrWindow);
  EXPECT_TRUE(dialog.log.empty());
}

TEST_F(NativeDialogTest, EndAfterTheWindowIsGoneOnlyStores) {
  LoggedDialog dialog(600, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  dialog.End(3);
  // The second call changes the stored result to 7 but does not complete again, so the log keeps
  // its single "completed 3".
  dialog.End(7);
  EXPECT_EQ(Take(dialog), (std::vector<std::string>{"init", "completed 3"}));
  EXPECT_EQ(static_cast<QvDlgImplZq*>(dialog.GetImpl())->GetResult(), 7);
}

TEST_F(NativeDialogTest, RefusedInitialisationAbortsEveryKindOfRun) {
  LoggedDialog blocking(600, Owner());
  blocking.refuseInit = true;
  // A blocking run returns the abort itself. Create and BeginModal return that no window came
  // about, and the abort reaches the delegate as the completion.
  EXPECT_EQ(blocking.RunModal(true), kQvDlgErrAborted);
  EXPECT_EQ(QvDlgOpenCount(), 0);

  LoggedDialog modeless(600, Owner());
  modeless.refuseInit = true;
  EXPECT_EQ(modeless.Create(true, &modeless, nullptr), kQvDlgErrThreadOrWindow);
  EXPECT_EQ(Take(modeless), (std::vector<std::string>{"init", "completed -1199"}));

  LoggedDialog held(600, Owner());
  held.refuseInit = true;
  EXPECT_EQ(held.BeginModal(true, &held, nullptr), kQvDlgErrThreadOrWindow);
  EXPECT_EQ(Take(held), (std::vector<std::string>{"init", "completed -1199"}));
  // A refused run must not leave the owner disabled, or nothing would be left to enable it.
  EXPECT_TRUE(owner_->IsEnabled());
  EXPECT_EQ(QvDlgOpenCount(), 0);
}

TEST_F(NativeDialogTest, NonBlockingRunHoldsTheOwnerUntilItEnds) {
  LoggedDialog dialog(600, Owner());
  ASSERT_EQ(dialog.BeginModal(true, &dialog, nullptr), 0);
  EXPECT_FALSE(owner_->IsEnabled());
  // Held, not frozen: the owner still paints.
  owner_->InvalidateRect(nullptr);
  QvDlgStepAll();
  owner_->Dispatch();
  // Button 1 ends the run with its own id as the result, without a "command" line in the log, and
  // gives the owner back.
  Click(WindowOf(dialog), Centre(WindowOf(dialog)->GetControl(1)));
  EXPECT_TRUE(owner_->IsEnabled());
  EXPECT_EQ(Take(dialog), (std::vector<std::string>{"init", "completed 1"}));
  EXPECT_EQ(QvDlgOpenCount(), 0);
}

TEST_F(NativeDialogTest, EscapeAndOtherButtonsRoute) {
  LoggedDialog dialog(600, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  // Button 7 reaches OnCommand and leaves the dialog open, whereas Escape ends it with 2, so no
  // call to End is needed.
  Click(WindowOf(dialog), Centre(WindowOf(dialog)->GetControl(7)));
  Key(WindowOf(dialog), kXkEscape);
  EXPECT_EQ(Take(dialog), (std::vector<std::string>{"init", "command 7", "completed 2"}));
}

TEST_F(NativeDialogTest, TitleAndShowNeedAWindow) {
  LoggedDialog dialog(600, Owner());
  // Before Create there is no window to name, so this is an error and the title is not kept for
  // later.
  EXPECT_EQ(dialog.SetTitle("x"), kQvDlgErrTitle);
  EXPECT_FALSE(dialog.IsVisible());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  EXPECT_EQ(dialog.SetTitle("Renamed"), 0);
  EXPECT_TRUE(dialog.IsVisible());
  dialog.Show(false);
  EXPECT_FALSE(dialog.IsVisible());
  dialog.End(2);
}

}  // namespace
