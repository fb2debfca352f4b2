// The dialog's own keys: Tab and Shift+Tab, Return, Escape and Space.
#include <gtest/gtest.h>

#include "app/dialogs/tests/dialog_fixture.h"

namespace {

// Opens the dialog for each test and drops the init line, so tests start with an empty log and the
// focus on OK.
class DialogKeys : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dialog_ = Open(kQvDlgTestTemplate);
    ASSERT_TRUE(dialog_);
    Take();
  }
  // 0 stands for no focus, which no control in the template has as its id.
  int32_t FocusId() const { return dialog_->GetFocus() ? dialog_->GetFocus()->id : 0; }
  QvDlgWindow* dialog_ = nullptr;
};

TEST_F(DialogKeys, TabSkipsDisabledHiddenAndNonTabStopControlsAndWraps) {
  // From OK in template order; 12 has no tab stop, 70 is disabled, 71
  // hidden, 80 a static.
  std::vector<int32_t> order;
  // Eight presses reach the other tab stops, the ninth wraps round to OK and the tenth shows that
  // the order repeats.
  for (int i = 0; i < 10; ++i) {
    Key(dialog_, kXkTab);
    order.push_back(FocusId());
  }
  EXPECT_EQ(order, (std::vector<int32_t>{2, 10, 11, 20, 30, 40, 50, 60, 1, 2}));
  // Back from 2 the focus goes to 1 and then wraps backwards to 60, the last usable stop.
  Key(dialog_, kXkTab, kXShift);
  Key(dialog_, kXkTab, kXShift);
  EXPECT_EQ(FocusId(), 60);
  // Enabling brings a control back into the order.
  dialog_->Enable(dialog_->GetControl(70), true);
  // 70 follows 60 in the template, so one Tab from 60 now lands on it.
  Key(dialog_, kXkTab);
  EXPECT_EQ(FocusId(), 70);
}

TEST_F(DialogKeys, TabIntoAnEditReportsTheFocusAndSelectsItsText) {
  dialog_->SetText(dialog_->GetControl(20), "abc");
  dialog_->SetFocus(dialog_->GetControl(11));
  Take();
  Key(dialog_, kXkTab);
  const QvDlgControl* edit = dialog_->GetControl(20);
  // 256 is the edit's report of gaining the focus. On the next Tab it reports 512 for the loss,
  // before the combo box reports its own gain with 3.
  EXPECT_EQ(Take(), (QvDlgLog{"command 20 256"}));
  // Anchor 0 and caret 3 enclose all three characters of "abc".
  EXPECT_EQ(edit->selectionAnchor, 0u);
  EXPECT_EQ(edit->caret, 3u);
  Key(dialog_, kXkTab);
  EXPECT_EQ(Take(), (QvDlgLog{"command 20 512", "command 30 3"}));
}

// The control focused and the default id set before Return is pressed, and the whole log expected
// after it.
struct ReturnCase {
  const char* name;
  int32_t focus;
  int32_t defaultId;
  QvDlgLog heard;
};

class DialogReturn : public DialogKeys, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(DialogReturn, ClicksTheFocusedPushButtonElseTheDefault) {
  const ReturnCase& c = GetParam();
  dialog_->SetDefaultId(c.defaultId);
  dialog_->SetFocus(dialog_->GetControl(c.focus));
  // Moving the focus may log lines of its own, for example 256 from the edit; only those of Return
  // are to be compared.
  Take();
  Key(dialog_, kXkReturn);
  EXPECT_EQ(Take(), c.heard);
}

// In the first two cases focus and default differ, which shows that a focused push button wins. An
// edit or a check box leaves Return to the default.
INSTANTIATE_TEST_SUITE_P(All, DialogReturn,
                         ::testing::Values(ReturnCase{"FocusedCancel", 2, 1, {"command 2 0"}},
                                           ReturnCase{"FocusedOk", 1, 2, {"command 1 0"}},
                                           ReturnCase{"EditGivesDefault", 20, 1, {"command 1 0"}},
                                           ReturnCase{"CheckGivesDefault", 10, 2, {"command 2 0"}},
                                           // A default that is no button still reaches the procedure.
                                           ReturnCase{"DefaultWithoutButton", 20, 5, {"command 5 0"}}),
                         [](const ::testing::TestParamInfo<ReturnCase>& info) { return std::string(info.param.name); });

TEST_F(DialogKeys, EscapeIsCancelFromAnywhere) {
  // The edit is the focus most likely to keep a key for itself, yet the Cancel command must still
  // come.
  dialog_->SetFocus(dialog_->GetControl(20));
  Take();
  Key(dialog_, kXkEscape);
  EXPECT_EQ(Take(), (QvDlgLog{"command 2 0"}));
}

TEST_F(DialogKeys, SpaceClicksTheFocusedButtonAndTogglesACheckBox) {
  dialog_->SetFocus(dialog_->GetControl(10));
  Key(dialog_, kXkSpace, 0, " ");
  EXPECT_EQ(dialog_->GetControl(10)->check, 1);
  Key(dialog_, kXkSpace, 0, " ");
  EXPECT_EQ(dialog_->GetControl(10)->check, 0);
  // The log was not emptied after SetFocus, so this also shows that moving the focus from one
  // button to another reports nothing.
  EXPECT_EQ(Take(), (QvDlgLog{"command 10 0", "command 10 0"}));
}

TEST_F(DialogKeys, ADisabledOwnerOfTheInputTakesNone) {
  // With its port disabled the dialog must not see the key at all, so not even Cancel is logged.
  dialog_->GetPort()->SetEnabled(false);
  Key(dialog_, kXkEscape);
  EXPECT_TRUE(Take().empty());
}

}  // namespace
