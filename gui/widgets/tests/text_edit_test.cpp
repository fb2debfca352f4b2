/*
 * Opens, types into and ends edits on text fields through a scripted editor port, then checks what
 * a field shows, what it returns and what it sends. An edit starts by BeginEdit, a double click, a
 * press or focus; the port counts it in begun and keeps the field and the look it was given. Type
 * and Finish then play the user, while EndTextEdit ends the edit from the program's side. TextItem
 * holds the drawn text and GetText the current value, and the two differ during a keep-active edit
 * and after a secure commit. The fixture records codes in order, so tests compare whole sequences.
 */
#include "gui/widgets/zq_text_edit_widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/testing/test_scroll_container.h"
#include "gui/widgets/tests/recording_context.h"
#include "gui/widgets/tests/text_edit_fixture.h"

namespace {

using End = ScriptedEditPort::End;

TEST_F(TextEditTest, ANewFieldIsAFocusableEmptyField) {
  ZqTextEditWidget* field = AddField();
  EXPECT_EQ(field->GetType(), kZqTypeTextEdit);
  EXPECT_TRUE(field->HasFlags(kZqFlagFocusable));
  EXPECT_EQ(field->GetForegroundColor(), ZqColor(0, 0, 0));
  EXPECT_STREQ(field->GetText(), "");
  EXPECT_FALSE(field->IsEditing());
}

TEST_F(TextEditTest, ADoubleClickOpensTheEditorOnTheFieldsText) {
  ZqTextEditWidget* field = AddField();
  field->SetText("Crunch", false);
  DoubleClick(field);
  ASSERT_EQ(port_->field, field);
  EXPECT_TRUE(field->IsEditing());
  EXPECT_EQ(port_->look.text, "Crunch");
  EXPECT_EQ(port_->look.textSize, 14);
  EXPECT_FALSE(port_->look.secure);
  // Opening an edit sends nothing of its own; the click's reports are not recorded.
  EXPECT_TRUE(heard_.empty());
}

// How the editor ends, the field's two options, and what the field then
// shows and says.
struct CommitCase {
  // The name becomes part of the test's name, so it must be unique and purely alphanumeric. The
  // shown text is expected from both TextItem and GetText, and the reason belongs to the last code
  // in the list.
  const char* name;
  End end;
  bool wantsReturn;
  bool keepActive;
  const char* shown;
  std::vector<std::string> codes;
  int32_t reason;
};

class TextEditCommit : public TextEditTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(TextEditCommit, FollowsTheCommitRules) {
  const CommitCase& c = GetParam();
  ZqTextEditWidget* field = AddField();
  field->SetText("old", false);
  field->SetWantsReturn(c.wantsReturn);
  field->SetKeepActiveText(c.keepActive);
  field->BeginEdit();
  // The editor opened on "old" and typing appends, so without this the text would become "oldnew".
  port_->text.clear();
  port_->Type("new");
  // A keep-active field sends '!avu' while typing. Clearing here leaves only the codes that ending
  // the edit produces.
  heard_.clear();
  port_->Finish(c.end);
  EXPECT_EQ(Codes(), c.codes);
  // The last record is '!ec_' in every case, the one code for which the fixture stores a reason.
  EXPECT_EQ(heard_.back().reason, c.reason);
  EXPECT_STREQ(field->TextItem().GetText(), c.shown);
  EXPECT_STREQ(field->GetText(), c.shown);
  EXPECT_FALSE(field->IsEditing());
}

// A commit reports the new value before the end of the edit; a dropped edit reports only the end.
const std::vector<std::string> kCommitted = {"!avc", "!ec_"};
const std::vector<std::string> kDropped = {"!ec_"};

// By default every way of ending commits. A field that wants Return commits on Return alone, so
// Escape and Tab leave "old" in place, unless keep-active is set too: then Escape commits "new".
// The reason tells only Return (0) from the other ends (1), not whether the text was kept.
INSTANTIATE_TEST_SUITE_P(
    Ends, TextEditCommit,
    ::testing::Values(CommitCase{"Return", End::kReturn, false, false, "new", kCommitted, 0},
                      CommitCase{"Tab", End::kTab, false, false, "new", kCommitted, 1},
                      CommitCase{"Escape", End::kEscape, false, false, "new", kCommitted, 1},
                      CommitCase{"FocusLost", End::kFocusLost, false, false, "new", kCommitted, 1},
                      CommitCase{"ReturnWanted", End::kReturn, true, false, "new", kCommitted, 0},
                      CommitCase{"EscapeReturnWanted", End::kEscape, true, false, "old", kDropped, 1},
                      CommitCase{"TabReturnWanted", End::kTab, true, false, "old", kDropped, 1},
                      CommitCase{"EscapeKeptActive", End::kEscape, true, true, "new", kCommitted, 1}),
    [](const ::testing::TestParamInfo<CommitCase>& info) { return std::string(info.param.name); });

TEST_F(TextEditTest, TheProgramEndingTheEditCommitsNothing) {
  ZqTextEditWidget* field = AddField();
  field->SetText("old", false);
  field->BeginEdit();
  port_->Type("x");
  // Ended by the program rather than the user: even with default options, where each user ending
  // commits, the typed "x" is dropped.
  port_->EndTextEdit();
  ASSERT_EQ(Codes(), kDropped);
  EXPECT_EQ(heard_[0].reason, kZqEditEndProgram);
  EXPECT_STREQ(field->GetText(), "old");
  EXPECT_FALSE(field->IsEditing());
}

TEST_F(TextEditTest, AKeepActiveFieldFollowsEveryKeystroke) {
  ZqTextEditWidget* field = AddField();
  field->SetText("ab", false);
  field->SetKeepActiveText(true);
  field->BeginEdit();
  port_->Type("cd");
  // One '!avu' for each of the two characters. GetText already returns "abcd", while the drawn
  // item stays at "ab" because nothing has been committed.
  EXPECT_EQ(Codes(), (std::vector<std::string>{"!avu", "!avu"}));
  EXPECT_STREQ(field->GetText(), "abcd");
  EXPECT_STREQ(field->TextItem().GetText(), "ab");
}

TEST_F(TextEditTest, AnEditEndedWithoutACommitGoesBackToTheShownText) {
  ZqTextEditWidget* field = AddField();
  field->SetText("old", false);
  field->SetKeepActiveText(true);
  field->BeginEdit();
  port_->Type("live");
  EXPECT_STREQ(field->GetText(), "oldlive");
  port_->EndTextEdit();
  // The live value is given up for the drawn text, which never changed during the edit.
  EXPECT_STREQ(field->GetText(), "old");
}

TEST_F(TextEditTest, ASecureFieldShowsOneMaskForAnyLength) {
  ZqTextEditWidget* field = AddField();
  field->SetSecure(true);
  // One, seven and many characters all give seven stars, so the mask does not reveal the length.
  for (const char* secret : {"a", "hunter2", "a much longer passphrase"}) {
    field->SetText(secret, false);
    EXPECT_STREQ(field->TextItem().GetText(), "*******") << secret;
  }
  // The maximum length caps the mask as well, at four stars here. An empty secret gets no mask at
  // all.
  field->SetMaxLength(4);
  field->SetText("hunter2", false);
  EXPECT_STREQ(field->TextItem().GetText(), "****");
  field->SetText("", false);
  EXPECT_STREQ(field->TextItem().GetText(), "");
}

TEST_F(TextEditTest, ASecureCommitHandsOnTheSecretAndKeepsOnlyTheMask) {
  ZqTextEditWidget* field = AddField();
  field->SetSecure(true);
  // Keep-active is on and the record is not cleared after typing, so the exact list below also
  // proves that a secure field sends no '!avu' for its keystrokes.
  field->SetKeepActiveText(true);
  field->BeginEdit();
  port_->Type("s3cret");
  port_->Finish(End::kReturn);
  ASSERT_EQ(Codes(), (std::vector<std::string>{"!scv", "!ec_"}));
  EXPECT_EQ(heard_[0].secret, "s3cret");
  EXPECT_STREQ(field->TextItem().GetText(), "*******");
  // After the commit the secret is not available from the field; the data of '!scv' is where a
  // listener gets it.
  EXPECT_STREQ(field->GetText(), "");
}

TEST_F(TextEditTest, AnEmptySecureCommitStillReportsTheEmptySecret) {
  ZqTextEditWidget* field = AddField();
  field->SetSecure(true);
  field->SetText("old secret", false);
  field->BeginEdit();
  // Nothing is typed. The editor opened empty, so its empty text is committed in place of "old
  // secret", and the mask goes with it.
  port_->Finish(End::kReturn);
  ASSERT_EQ(Codes(), (std::vector<std::string>{"!scv", "!ec_"}));
  EXPECT_EQ(heard_[0].secret, "");
  EXPECT_STREQ(field->TextItem().GetText(), "");
}

TEST_F(TextEditTest, TheEditorOpensEmptyOverASecret) {
  ZqTextEditWidget* field = AddField();
  field->SetSecure(true);
  field->SetText("hunter2", false);
  field->BeginEdit();
  // The editor is given neither the secret nor the stars that stand for it.
  EXPECT_EQ(port_->look.text, "");
  EXPECT_TRUE(port_->look.secure);
  // Leaving at once must not make the mask the new secret.
  port_->Finish(End::kTab);
  EXPECT_EQ(heard_[0].secret, "");
}

TEST_F(TextEditTest, SwitchingSecureClearsTheShownText) {
  ZqTextEditWidget* field = AddField();
  field->SetKeepActiveText(true);
  field->SetText("visible", false);
  // Turning secure on drops the plain text instead of masking it, and turning it off again does
  // not bring it back.
  field->SetSecure(true);
  EXPECT_STREQ(field->TextItem().GetText(), "");
  EXPECT_STREQ(field->GetText(), "");
  field->SetSecure(false);
  EXPECT_STREQ(field->GetText(), "");
}

TEST_F(TextEditTest, WithoutAPortOrWhenItDeclinesEditingFailsWithReason4) {
  // This field never joins a parent, so it has no port to ask, and the test has to delete it
  // itself.
  auto* loose = new ZqTextEditWidget(3, ZqRect(0, 0, 100, 20), ZqFont("Arial"), 14, ZqColor(), ZqColor());
  loose->SetNotifyCallback(&Record, this);
  loose->BeginEdit();
  delete loose;
  port_->decline = true;
  ZqTextEditWidget* field = AddField();
  field->BeginEdit();
  // Each failed start sends a lone '!ec_'. The record lives in the fixture, so the first entry
  // outlasts its deleted field.
  ASSERT_EQ(Codes(), (std::vector<std::string>{"!ec_", "!ec_"}));
  EXPECT_EQ(heard_[0].reason, kZqEditEndNotStarted);
  EXPECT_EQ(heard_[1].reason, kZqEditEndNotStarted);
  EXPECT_FALSE(field->IsEditing());
}

TEST_F(TextEditTest, AFieldPartlyOutOfItsParentDoesNotEdit) {
  // The root is 400 wide and the field reaches 450, so 50 pixels are cut off. Unlike a port that
  // declines, this case reports nothing at all.
  ZqTextEditWidget* field = AddField(ZqRect(350, 20, 450, 44));
  field->BeginEdit();
  EXPECT_EQ(port_->begun, 0);
  EXPECT_TRUE(heard_.empty());
}

TEST_F(TextEditTest, AFieldPartlyScrolledOutOfItsContainerDoesNotEdit) {
  auto* panel = new ZqWidget(2, ZqRect(0, 0, 400, 300), ZqColor(), nullptr);
  port_->Root().AddChild(panel, false);
  auto* field = new ZqTextEditWidget(7, ZqRect(150, 10, 250, 30), ZqFont("Arial"), 14, ZqColor(), ZqColor());
  field->SetNotifyCallback(&Record, this);
  panel->AddChild(field, false);
  ZqTestScrollContainer* container = ZqTestScrollContainer::Wrap(panel);
  ASSERT_TRUE(container);
  // The field ends at 250 and the container shows only 200. Widened to 300 below, the container
  // shows all of it and the same field opens.
  container->SetBounds(ZqRect(0, 0, 200, 100), false);
  field->BeginEdit();
  EXPECT_EQ(port_->begun, 0);
  EXPECT_TRUE(heard_.empty());
  container->SetBounds(ZqRect(0, 0, 300, 100), false);
  field->BeginEdit();
  EXPECT_EQ(port_->begun, 1);
}

TEST_F(TextEditTest, TabbingIntoAnActivateOnFocusFieldOpensTheEditor) {
  ZqTextEditWidget* before = AddField(ZqRect(20, 20, 180, 44));
  ZqTextEditWidget* field = AddField(ZqRect(20, 60, 180, 84));
  ZqTextEditWidget* after = AddField(ZqRect(20, 100, 180, 124));
  field->SetActivateOnFocus(true);
  before->SetFocus(true, false);
  // Tab moves the focus from the first field to the second, and gaining the focus is what opens
  // the editor.
  port_->Root().HandleKey(kZqKeyEventDown, kZqKeyTab, 0);
  ASSERT_EQ(port_->field, field);
  port_->Type("42");
  port_->Finish(End::kTab);
  EXPECT_STREQ(field->GetText(), "42");
  EXPECT_EQ(Codes(), kCommitted);
  EXPECT_EQ(heard_.back().reason, kZqEditEndOther);
  // The Tab that ended the edit also moved the focus on. The third field lacks the option, so the
  // count of opened edits stays at 1.
  EXPECT_TRUE(after->HasFocus());
  EXPECT_EQ(port_->begun, 1);
}

TEST_F(TextEditTest, APressOnTheFocusedActivateOnFocusFieldOpensTheEditor) {
  ZqTextEditWidget* field = AddField();
  port_->Root().HandleMouse(1, 0, ZqPoint(30, 30), 0);
  port_->Root().HandleMouse(2, 0, ZqPoint(30, 30), 0);
  EXPECT_EQ(port_->begun, 0);  // a double click edits this one
  field->SetActivateOnFocus(true);
  field->SetFocus(true, false);
  // Ends any edit that the focus change opened. The count is read only afterwards, so the last
  // press is measured on a focused field that is not being edited.
  port_->Finish(End::kFocusLost);
  const int32_t begun = port_->begun;
  // There is no release: the press alone opens the editor.
  port_->Root().HandleMouse(1, 0, ZqPoint(30, 30), 0);
  EXPECT_EQ(port_->begun, begun + 1);
}

TEST_F(TextEditTest, ModifiedClicksAreIgnoredWhenTheFieldSaysSo) {
  ZqTextEditWidget* field = AddField();
  field->SetFlags(kZqFlagIgnoresModifiedClicks, true, false);
  // Called directly, so the modifier value reaches the handler as written. With the flag set, 0x2
  // is refused and 0 opens the editor.
  field->OnDoubleClick(ZqPoint(5, 5), 0, 0x2);
  EXPECT_EQ(port_->begun, 0);
  field->OnDoubleClick(ZqPoint(5, 5), 0, 0);
  EXPECT_EQ(port_->begun, 1);
}

TEST_F(TextEditTest, ThePlaceholderShowsWhileTheFieldIsEmptyAndEnabled) {
  ZqTextEditWidget* field = AddField();
  field->SetPlaceholder("Preset name", 0.5f);
  // The opacity becomes alpha: 255 x 0.5 = 127.5, rounded to 128.
  EXPECT_EQ(field->GetPlaceholderItem().GetColor().a, 128);
  ZqRecordingContext dc(200, 60);
  field->Draw(dc, ZqRect(0, 0, 160, 24));
  ASSERT_EQ(dc.texts.size(), 1u);
  EXPECT_EQ(dc.texts[0].text, "Preset name");
  EXPECT_EQ(dc.texts[0].color.a, 128);

  field->BeginEdit();
  EXPECT_EQ(port_->look.placeholder, "Preset name");
  EXPECT_EQ(port_->look.placeholderColor.a, 128);
  port_->Finish(End::kReturn);

  // The context collects texts over several draws, so the list is emptied before each new check.
  dc.texts.clear();
  field->SetText("Lead", false);
  field->Draw(dc, ZqRect(0, 0, 160, 24));
  ASSERT_EQ(dc.texts.size(), 1u);
  EXPECT_EQ(dc.texts[0].text, "Lead");

  dc.texts.clear();
  field->SetText("", false);
  // The field is empty again, so only the disabled state can hide the placeholder here.
  field->SetEnabled(false, false);
  field->Draw(dc, ZqRect(0, 0, 160, 24));
  EXPECT_TRUE(dc.texts.empty());

  // Enabled again first, so that the missing text can only come from the null placeholder.
  field->SetEnabled(true, false);
  field->SetPlaceholder(nullptr, 1.0f);
  field->Draw(dc, ZqRect(0, 0, 160, 24));
  EXPECT_TRUE(dc.texts.empty());
}

TEST_F(TextEditTest, TheFocusFrameLiesOnePixelOutsideTheContent) {
  ZqTextEditWidget* field = AddField(ZqRect(0, 0, 40, 20));
  field->SetFillColor(ZqColor(255, 255, 255), false);
  field->SetFocus(true, false);
  port_->Finish(End::kFocusLost);
  ZqRecordingContext dc(40, 20);
  field->Draw(dc, ZqRect(0, 0, 40, 20));
  // White fill against a black frame locates the line: the pixel just left of the content is
  // black, and one inside it is still white.
  const ZqRect content = field->GetContentRect();
  EXPECT_EQ(dc.Pixel(content.left - 1, 10), 0xFF000000u);
  EXPECT_EQ(dc.Pixel(content.left + 1, 10), 0xFFFFFFFFu);
}

TEST_F(TextEditTest, ACloneKeepsTheOptionsButWantsReturn) {
  ZqTextEditWidget* field = AddField();
  field->SetKeepActiveText(true);
  field->SetActivateOnFocus(true);
  field->SetWantsReturn(true);
  field->SetText("copied", false);
  // The clone has no parent and belongs to the caller. The cast pointer below only borrows it.
  std::unique_ptr<ZqWidget> copy(field->Clone(true));
  auto* edit = dynamic_cast<ZqTextEditWidget*>(copy.get());
  ASSERT_TRUE(edit);
  EXPECT_TRUE(edit->GetKeepActiveText());
  EXPECT_TRUE(edit->GetActivateOnFocus());
  // The one option set above that a clone does not take over; it is back at false.
  EXPECT_FALSE(edit->GetWantsReturn());
  EXPECT_STREQ(edit->TextItem().GetText(), "copied");
  EXPECT_TRUE(edit->HasFlags(kZqFlagFocusable));
}

}  // namespace
