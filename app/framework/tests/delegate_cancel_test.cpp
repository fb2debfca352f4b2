// No answer of a box reaches a controller or an app that has gone.
#include <gtest/gtest.h>

#include "app/dialogs/dialog_window.h"
#include "app/framework/tests/app_fixture.h"

namespace {

class DelegateCancelTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    QvDlgSetHeadlessWithoutOwner(true);
    ASSERT_TRUE(app_.Init(Params(5)));
  }
  void TearDown() override {
    app_.Shutdown();
    QvDlgSetHeadlessWithoutOwner(false);
    AppTest::TearDown();
  }
  TestApp app_;
};

TEST_F(DelegateCancelTest, DeletingAControllerClosesItsBoxWithoutReport) {
  auto* controller = new LogController(&app_, nullptr, nullptr, "vc");
  controller->AskQuestion(5, "Overwrite?", nullptr, "Don't ask again");
  ASSERT_TRUE(RwDialog::IsMessageBoxOpen(app_.GetDialogParentWindow()));
  delete controller;
  EXPECT_FALSE(RwDialog::IsMessageBoxOpen(app_.GetDialogParentWindow()));
  QvDlgStepAll();  // nothing left to answer a freed delegate (ASan)
}

TEST_F(DelegateCancelTest, ShutdownClosesTheAppsBox) {
  app_.ShowMessage(RwDialog::kWarning, "Something happened.");
  ASSERT_TRUE(RwDialog::IsMessageBoxOpen(app_.GetDialogParentWindow()));
  app_.Shutdown();
  EXPECT_FALSE(RwDialog::IsMessageBoxOpen(nullptr));
}

}  // namespace
