// What each control reports to the procedure when it is used.
#include <gtest/gtest.h>

#include "app/dialogs/tests/dialog_fixture.h"

namespace {

// Fills the controls with data the template cannot hold and puts the focus on the edit. That is
// why the first click on another control logs "command 20 512", the edit losing the focus, ahead
// of its own lines.
class DialogNotify : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dialog_ = Open(kQvDlgTestTemplate);
    ASSERT_TRUE(dialog_);
    QvDlgControl* list = dialog_->GetControl(40);
    list->columns = {{"Name", 100, 0}, {"Size", 60, 1}};
    for (const char* name : {"a", "b", "c", "d"}) list->rows.push_back({{name, "1"}, 0, false});
    dialog_->GetControl(50)->tabs = {"General", "Advanced"};
    dialog_->GetControl(50)->currentTab = 0;
    QvDlgControl* combo = dialog_->GetControl(30);
    for (const char* name : {"Low", "Mid", "High"}) combo->items.push_back({name, 0});
    combo->selection = 0;
    dialog_->GetControl(60)->position = 40;
    dialog_->SetFocus(dialog_->GetControl(20));
    // Comes last so that the init line and the lines caused by the setup are gone before a test
    // starts.
    Take();
  }
  // Aims at the middle of a row: with rows 16 pixels high, row 2 is hit 2 * 16 + 8 = 40 pixels
  // below the top of the rows.
  ZqPoint RowPoint(int32_t row) const {
    const QvDlgControl* list = dialog_->GetControl(40);
    const ZqRect rows = list->RowsRect();
    return ZqPoint(rows.left + 10, rows.top + row * list->RowHeight() + list->RowHeight() / 2);
  }
  QvDlgWindow* dialog_ = nullptr;
};

TEST_F(DialogNotify, AClickOnAButtonMovesTheFocusThenClicks) {
  Click(dialog_, Centre(dialog_->GetControl(2)));
  // The order matters: the edit hears of its loss before the button's command reaches the
  // procedure.
  EXPECT_EQ(Take(), (QvDlgLog{"command 20 512", "command 2 0"}));
  EXPECT_EQ(dialog_->GetFocus(), dialog_->GetControl(2));
}

// The press still moves the focus, so the edit's line is there, but letting go 20 pixels to the
// right of the button gives no command.
TEST_F(DialogNotify, AReleaseOutsideTheButtonIsNoClick) {
  const QvDlgControl* ok = dialog_->GetControl(1);
  Port(dialog_)->InjectButton(true, 1, Centre(ok));
  Port(dialog_)->InjectMotion(ZqPoint(ok->rect.right + 20, ok->rect.top), 0x100);
  Port(dialog_)->InjectButton(false, 1, ZqPoint(ok->rect.right + 20, ok->rect.top), 0x100);
  EXPECT_EQ(Take(), (QvDlgLog{"command 20 512"}));
}

TEST_F(DialogNotify, RadiosOfAGroupCheckOneAtATime) {
  Click(dialog_, Centre(dialog_->GetControl(12)));
  EXPECT_EQ(dialog_->GetControl(12)->check, 1);
  Click(dialog_, Centre(dialog_->GetControl(11)));
  EXPECT_EQ(dialog_->GetControl(11)->check, 1);
  // Nothing in the test clears 12; checking 11 must do so because both belong to one group.
  EXPECT_EQ(dialog_->GetControl(12)->check, 0);
  EXPECT_EQ(Take(), (QvDlgLog{"command 20 512", "command 12 0", "command 11 0"}));
}

TEST_F(DialogNotify, TypingReportsEachChangeAndTheEditingKeysEdit) {
  Key(dialog_, 'a', 0, "a");
  Key(dialog_, 'b', 0, "b");
  // 768 is the edit's report of changed text, one for each character typed.
  EXPECT_EQ(Take(), (QvDlgLog{"command 20 768", "command 20 768"}));
  // Starting from "ab", Left puts the caret before b and the typed character lands there. Right
  // moves past b, and Backspace then removes it.
  Key(dialog_, kXkLeft);
  Key(dialog_, 0xe9, 0, "\xc3\xa9");
  Key(dialog_, kXkRight);
  Key(dialog_, kXkBackSpace, 0, "\b");
  EXPECT_EQ(dialog_->GetControl(20)->text, "a\xc3\xa9");
  // Left steps over the whole two-byte character, so Backspace removes the a and leaves the other
  // intact.
  Key(dialog_, kXkLeft);
  Key(dialog_, kXkBackSpace, 0, "\b");
  EXPECT_EQ(dialog_->GetControl(20)->text, "\xc3\xa9");
  // One insertion and two deletions; the caret moves in between report nothing.
  EXPECT_EQ(Take().size(), 3u);
  // Selecting with Shift and typing replaces the selection.
  Key(dialog_, kXkRight, kXShift);
  // The caret stood at the start, so Shift+Right has selected the one character left, and z takes
  // its place.
  Key(dialog_, 'z', 0, "z");
  EXPECT_EQ(dialog_->GetControl(20)->text, "z");
}

TEST_F(DialogNotify, ANumberEditTakesOnlyDigitsAndAReadOnlyOneNothing) {
  QvDlgControl* edit = dialog_->GetControl(20);
  // The style is changed on the open dialog, so the edit has to look at it on each key and not
  // only when it is made.
  edit->style |= kQvEsNumber;
  Key(dialog_, '4', 0, "4");
  Key(dialog_, 'x', 0, "x");
  EXPECT_EQ(edit->text, "4");
  edit->style |= kQvEsReadOnly;
  Key(dialog_, '5', 0, "5");
  Key(dialog_, kXkBackSpace, 0, "\b");
  EXPECT_EQ(edit->text, "4");
  // Only the accepted 4 is reported; keys that are refused leave no line.
  EXPECT_EQ(Take(), (QvDlgLog{"command 20 768"}));
}

TEST_F(DialogNotify, AComboChoiceOpensTheListAndReportsTheSelection) {
  QvDlgControl* combo = dialog_->GetControl(30);
  Click(dialog_, Centre(combo));
  EXPECT_TRUE(combo->dropped);
  const ZqRect drop = combo->DropRect();
  // Hits the middle of row 2, "High": one pixel below the list's top edge, then two full rows and
  // half a row.
  Click(dialog_, ZqPoint(drop.left + 10, drop.top + 1 + 2 * combo->RowHeight() + combo->RowHeight() / 2));
  EXPECT_FALSE(combo->dropped);
  EXPECT_EQ(combo->selection, 2);
  // The combo box reports 3 on gaining the focus and 1 on the new selection.
  EXPECT_EQ(Take(), (QvDlgLog{"command 20 512", "command 30 3", "command 30 1"}));
  // The arrow works on the closed list too. From 2, three presses pass 1 and 0 and then stay,
  // which makes two reports.
  Key(dialog_, kXkUp);
  EXPECT_EQ(combo->selection, 1);
  Key(dialog_, kXkUp);
  Key(dialog_, kXkUp);  // already at the top: nothing
  EXPECT_EQ(Take(), (QvDlgLog{"command 30 1", "command 30 1"}));
}

TEST_F(DialogNotify, AClickBesideAnOpenDropListOnlyClosesIt) {
  QvDlgControl* combo = dialog_->GetControl(30);
  Click(dialog_, Centre(combo));
  Take();
  // The point lies on Cancel, but with the list open the click is used up by closing it, so
  // neither a command nor a focus change follows.
  Click(dialog_, Centre(dialog_->GetControl(2)));
  EXPECT_FALSE(combo->dropped);
  EXPECT_TRUE(Take().empty());
}

TEST_F(DialogNotify, ATrackbarDragTracksAndEndsAndArrowsStep) {
  QvDlgControl* bar = dialog_->GetControl(60);
  const ZqRect thumb = bar->ThumbRect();
  // Grabbing the thumb at its centre starts a drag; a press beside the thumb would page instead.
  const ZqPoint start((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
  Port(dialog_)->InjectButton(true, 1, start);
  Port(dialog_)->InjectMotion(start + ZqPoint(20, 0), 0x100);
  Port(dialog_)->InjectMotion(start + ZqPoint(40, 0), 0x100);
  Port(dialog_)->InjectButton(false, 1, start + ZqPoint(40, 0), 0x100);
  const QvDlgLog drag = Take();
  ASSERT_EQ(drag.size(), 4u);
  EXPECT_EQ(drag[0], "command 20 512");
  // Only the start of this line is compared, because the bar has moved on from the position
  // reported here.
  EXPECT_EQ(drag[1].substr(0, 10), "hscroll 5 ");
  // The release is at the point of the last motion, so the last tracking line and the closing line
  // both carry the final position.
  EXPECT_EQ(drag[2], QvDlgLine("hscroll 5 ", bar->position));
  EXPECT_EQ(drag[3], QvDlgLine("hscroll 8 ", bar->position));
  EXPECT_GT(bar->position, 40);
  const int32_t at = bar->position;
  Key(dialog_, kXkRight);
  Key(dialog_, kXkLeft);
  Key(dialog_, kXkLeft);
  // Each arrow key gives two lines, the step and then the end with 8. One step right and two left
  // take the bar from its position to one above, back, and one below.
  EXPECT_EQ(Take(), (QvDlgLog{QvDlgLine("hscroll 1 ", at + 1), QvDlgLine("hscroll 8 ", at + 1),
                              QvDlgLine("hscroll 0 ", at), QvDlgLine("hscroll 8 ", at),
                              QvDlgLine("hscroll 0 ", at - 1), QvDlgLine("hscroll 8 ", at - 1)}));
}

TEST_F(DialogNotify, AClickBesideTheThumbPagesAndEnds) {
  QvDlgControl* bar = dialog_->GetControl(60);
  Click(dialog_, ZqPoint(bar->rect.right - 3, (bar->rect.top + bar->rect.bottom) / 2));
  // The bar stood at 40 and the click near its right end moves it to 60, one page of 20, not all
  // the way to the pointer.
  EXPECT_EQ(Take(), (QvDlgLog{"command 20 512", "hscroll 3 60", "hscroll 8 60"}));
}

TEST_F(DialogNotify, ListRowsSelectWithCtrlAndShiftAndADoubleClickIsReported) {
  QvDlgControl* list = dialog_->GetControl(40);
  Click(dialog_, RowPoint(1));
  EXPECT_EQ(Take(), (QvDlgLog{"command 20 512", "notify 40 -7", "notify 40 -101 row 1 0>2"}));
  // Ctrl adds row 3 and leaves row 1 alone, hence a single line.
  Click(dialog_, RowPoint(3), kXControl);
  EXPECT_EQ(Take(), (QvDlgLog{"notify 40 -101 row 3 0>2"}));
  // Shift from the last anchor (3) to 2: row 1 goes, 2 comes, 3 stays.
  Click(dialog_, RowPoint(2), kXShift);
  EXPECT_EQ(Take(), (QvDlgLog{"notify 40 -101 row 1 2>0", "notify 40 -101 row 2 0>2"}));
  EXPECT_FALSE(list->rows[0].selected);
  EXPECT_TRUE(list->rows[2].selected && list->rows[3].selected);
  Click(dialog_, RowPoint(0));
  Take();
  // Injected directly because Click first moves the clock on by a second; without that gap this
  // press follows the last one closely enough to make a double click.
  Port(dialog_)->InjectButton(true, 1, RowPoint(0));
  Port(dialog_)->InjectButton(false, 1, RowPoint(0));
  EXPECT_EQ(Take(), (QvDlgLog{"notify 40 -3 row 0"}));
  Key(dialog_, kXkDown);
  // The old row is given up before the new one is selected, so there are two changes for one key.
  EXPECT_EQ(Take(), (QvDlgLog{"notify 40 -101 row 0 2>0", "notify 40 -101 row 1 0>2"}));
}

TEST_F(DialogNotify, ASingleSelectionListIgnoresCtrl) {
  QvDlgControl* list = dialog_->GetControl(40);
  list->style |= kQvLvsSingleSel;
  Click(dialog_, RowPoint(0));
  // With several rows allowed, Ctrl would keep row 0; in this style the new row replaces it.
  Click(dialog_, RowPoint(2), kXControl);
  EXPECT_FALSE(list->rows[0].selected);
  EXPECT_TRUE(list->rows[2].selected);
}

TEST_F(DialogNotify, TabsAskBeforeTheyChange) {
  QvDlgControl* tab = dialog_->GetControl(50);
  const std::vector<ZqRect> tabs = tab->TabRects();
  const ZqPoint second((tabs[1].left + tabs[1].right) / 2, (tabs[1].top + tabs[1].bottom) / 2);
  // Makes the procedure answer 1 to the question, code -552. The tab must then stay and the report
  // of a finished change, -551, must not come.
  script_.refuseTabChange = true;
  Click(dialog_, second);
  EXPECT_EQ(tab->currentTab, 0);
  EXPECT_EQ(Take(), (QvDlgLog{"command 20 512", "notify 50 -552"}));
  script_.refuseTabChange = false;
  Click(dialog_, second);
  EXPECT_EQ(tab->currentTab, 1);
  EXPECT_EQ(Take(), (QvDlgLog{"notify 50 -552", "notify 50 -551"}));
  Key(dialog_, kXkLeft);
  EXPECT_EQ(tab->currentTab, 0);
}

TEST_F(DialogNotify, ProgramChangesReportOnlyWhatTheSystemReports) {
  // An edit's new text is an edit change; a check or a list row set by the
  // program is reported only for the row.
  dialog_->SetText(dialog_->GetControl(20), "x");
  // Written straight into the field, past the dialog's methods, and expected to log nothing.
  dialog_->GetControl(10)->check = 1;
  dialog_->SetRowSelected(dialog_->GetControl(40), 2, true);
  // Selecting a row that is selected already changes nothing, so just one row line is expected for
  // the two calls.
  dialog_->SetRowSelected(dialog_->GetControl(40), 2, true);
  EXPECT_EQ(Take(), (QvDlgLog{"command 20 768", "notify 40 -101 row 2 0>2"}));
}

TEST_F(DialogNotify, DisabledControlsTakeNoClicks) {
  Click(dialog_, Centre(dialog_->GetControl(70)));
  dialog_->Enable(dialog_->GetControl(10), false);
  Click(dialog_, Centre(dialog_->GetControl(10)));
  // The missing "command 20 512" shows that such clicks do not move the focus either.
  EXPECT_TRUE(Take().empty());
}

}  // namespace
