/*
 * Opens the line editor over text fields on a headless port, ends the edit by injected keys,
 * clicks, window events or direct calls, and checks what the fields were told. Fields and the
 * spare widget write into one shared log, so comparing it with a list checks both the calls and
 * their order. The parameterised suite runs one edit per way of ending it; the single tests cover
 * key routing afterwards, a refused second edit, and a port or field destroyed while the editor is
 * open.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <vector>

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/port/tests/text_entry_fixture.h"

namespace {

using Log = std::vector<std::string>;

// ---- How editing ends ----

enum class EndBy { kEnter, kEscape, kTab, kShiftTab, kClickOther, kEndTextEdit, kDismiss, kResize, kFocusOut };

struct EndCase {
  const char* name;
  EndBy by;
  // Without this flag Escape and Tab commit before they end the edit; with it they drop the typed
  // text, unless keepsText is set as well.
  bool wantsReturn;
  bool keepsText;
  Log want;         // what the fields and the other widget logged after typing
  int32_t focusId;  // the focused widget's id afterwards
};

class TextEntryEnds : public TextEntryTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TextEntryEnds, CommitsOrDiscardsThenEndsWithTheReason) {
  const EndCase& c = GetParam();
  Field(1).wantsReturn = c.wantsReturn;
  Field(1).keepActive = c.keepsText;
  Edit(1, "ab");
  // The editor opens with "ab" selected, so x replaces it and the first report is "edited x", not
  // "edited abx".
  Type("xy");
  EXPECT_EQ(log_, (Log{"edited x", "edited xy"}));
  log_.clear();
  switch (c.by) {
    case EndBy::kEnter: Key(XK_Return); break;
    case EndBy::kEscape: Key(XK_Escape); break;
    case EndBy::kTab: Key(XK_Tab); break;
    case EndBy::kShiftTab: Key(XK_ISO_Left_Tab, kShift); break;
    // The other widget starts at (20, 200), so this press reaches it as 10,10. No release is
    // injected, which would add a log line.
    case EndBy::kClickOther: port_->InjectButton(true, 1, ZqPoint(30, 210)); break;
    case EndBy::kEndTextEdit: port_->EndTextEdit(); break;
    case EndBy::kDismiss: Root().Dismiss(kZqDismissTextEntry); break;
    case EndBy::kResize: port_->InjectResize(ZqPoint(500, 300)); break;
    case EndBy::kFocusOut: port_->InjectFocusOut(); break;
  }
  EXPECT_FALSE(port_->IsTextEditActive());
  EXPECT_EQ(log_, c.want);
  ASSERT_TRUE(Root().GetFocusedWidget());
  EXPECT_EQ(Root().GetFocusedWidget()->GetId(), c.focusId);
  // Typing lives in the editor until a commit, so the field still holds "ab" unless the log starts
  // with "commit xy".
  EXPECT_EQ(Field(1).GetText(), std::string(c.want.empty() || c.want[0] != "commit xy" ? "ab" : "xy"));
}

// The end reason is 0 for Enter, 1 for Escape, Tab or a click elsewhere, and 2 when the edit is
// closed from outside. Those last rows commit nothing, even with keepsText set.
INSTANTIATE_TEST_SUITE_P(
    Keys, TextEntryEnds,
    ::testing::Values(
        EndCase{"Enter", EndBy::kEnter, false, false, {"commit xy", "end 0"}, 2},
        EndCase{"EnterWantsReturn", EndBy::kEnter, true, false, {"commit xy", "end 0"}, 2},
        EndCase{"Escape", EndBy::kEscape, false, false, {"commit xy", "end 1"}, 2},
        EndCase{"EscapeWantsReturn", EndBy::kEscape, true, false, {"end 1"}, 2},
        EndCase{"EscapeWantsReturnKeeps", EndBy::kEscape, true, true, {"commit xy", "end 1"}, 2},
        EndCase{"Tab", EndBy::kTab, false, false, {"commit xy", "end 1"}, 3},
        EndCase{"ShiftTab", EndBy::kShiftTab, false, false, {"commit xy", "end 1"}, 1},
        EndCase{"TabWantsReturn", EndBy::kTab, true, false, {"end 1"}, 3},
        EndCase{"ClickOther", EndBy::kClickOther, true, false, {"end 1", "press 0 10,10 m0"}, 9},
        EndCase{"EndTextEdit", EndBy::kEndTextEdit, false, false, {"end 2"}, 2},
        EndCase{"Dismiss", EndBy::kDismiss, true, true, {"end 2"}, 2},
        EndCase{"Resize", EndBy::kResize, false, false, {"end 2", "window 80000000"}, 2},
        EndCase{"FocusOut", EndBy::kFocusOut, false, true, {"end 2"}, 2}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST_F(TextEntryTest, KeysGoToTheRootAgainOnceEditingEnded) {
  // The focus stays on the logging widget, so keys that get past the editor show up in the log.
  Root().SetFocus(other_, false);
  ASSERT_TRUE(Field(0).BeginEdit());
  log_.clear();
  Type("q");
  Key(XK_Return);
  // Return's release comes after the editor is gone, as it would to a
  // window whose field lost the focus to it.
  EXPECT_EQ(log_, (Log{"edited q", "commit q", "end 0", "up 52 m0"}));
  log_.clear();
  Type("r");
  // Type sends XK_x for any character, so the key lines read 24 here too; 72 is "r" in hex.
  EXPECT_EQ(log_, (Log{"down 24 m0", "char 72", "up 24 m0"}));
}

TEST_F(TextEntryTest, ASecondBeginIsRefusedAndTheFirstEditorStays) {
  Edit(0, "first");
  EXPECT_FALSE(Field(2).BeginEdit());
  EXPECT_TRUE(port_->IsTextEditActive());
  Type("z");
  Key(XK_Return);
  EXPECT_EQ(log_, (Log{"edited z", "commit z", "end 0"}));
  // The shared log cannot tell which field was called, so the field's own counter shows that the
  // refused one heard no end.
  EXPECT_EQ(Field(2).ends, 0);
}

TEST_F(TextEntryTest, DestroyingThePortTellsTheFieldNothing) {
  Edit(0, "text");
  Type("a");
  // The log belongs to the fixture and outlives the port, so a call made during destruction would
  // still be recorded.
  port_.reset();
  EXPECT_EQ(std::count(log_.begin(), log_.end(), "edited a"), 1);
  EXPECT_TRUE(std::none_of(log_.begin(), log_.end(), [](const std::string& l) { return l.rfind("end", 0) == 0; }));
}

TEST_F(TextEntryTest, AFieldThatGoesTakesItsEditorWithIt) {
  Edit(0, "text");
  delete fields_[0];
  fields_[0] = nullptr;
  EXPECT_FALSE(port_->IsTextEditActive());
  Key(XK_Return);
  EXPECT_TRUE(log_.empty());
}

// A field that removes itself while it commits must not be called again.
class SelfDeletingField : public ZqTestTextField {
 public:
  using ZqTestTextField::ZqTestTextField;
  // The base call must come first, as it uses members that are gone after the delete.
  void CommitText(const char* text) override {
    ZqTestTextField::CommitText(text);
    delete this;
  }
};

TEST_F(TextEntryTest, AFieldDeletedWhileItCommitsHearsNoEnd) {
  auto* field = new SelfDeletingField(5, ZqRect(240, 20, 380, 46), &log_);
  Root().AddChild(field, false);
  ASSERT_TRUE(field->BeginEdit());
  Type("k");
  log_.clear();
  // From here on field dangles and must not be used.
  Key(XK_Return);
  EXPECT_EQ(log_, (Log{"commit k"}));
}

}  // namespace
