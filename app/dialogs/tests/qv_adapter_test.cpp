// The control adapters: texts with line breaks and short buffers, numbers
// in edits and their buddies, the slider's detent, tab pages, list-view
// columns, combo operations and the null control.
#include <gtest/gtest.h>

#include <cstring>

#include "app/dialogs/dialog_messages.h"
#include "app/dialogs/qv_hwnd_adapters.h"
#include "app/dialogs/tests/qv_dialog_fixture.h"
#include "gui/toolkit/core/zq_event_types.h"

namespace {

// Opens dialog 604 for each adapter test and works its controls from two ends: through the
// IQvDlgCtrl adapters that the dialog hands out by id, and through the QvDlgControl behind each
// one, whose fields show what really changed. Change reports gather in the dialog's log, and Take
// hands them over, so a test takes once before the step whose reports it wants to compare.
// Failures come back as a code or -1, often with the reason in GetLastError. The last test makes
// an adapter of its own, because it has to outlive the dialog.
typedef std::vector<std::string> Lines;

class AdapterTest : public NativeDialogTest {
 protected:
  // The base goes first, since Owner() is needed to make the dialog. The closing Take discards
  // what creation logged, so tests compare only their own reports.
  void SetUp() override {
    NativeDialogTest::SetUp();
    dialog_ = std::make_unique<LoggedDialog>(604, Owner());
    ASSERT_EQ(dialog_->Create(false, dialog_.get(), nullptr), 0);
    Take(*dialog_);
  }
  // The dialog ends and is freed before the base tears down the owner it was opened over.
  void TearDown() override {
    dialog_->End(2);
    dialog_.reset();
    NativeDialogTest::TearDown();
  }
  IQvDlgCtrl* Ctrl(unsigned long id) { return dialog_->GetControl(id); }
  QvDlgWindow* Window() { return WindowOf(*dialog_); }

  std::unique_ptr<LoggedDialog> dialog_;
};

TEST_F(AdapterTest, LineBreaksAreStoredAsTheSystemKeepsThem) {
  ASSERT_EQ(Ctrl(80)->SetText("a\nb"), 0);
  EXPECT_EQ(Window()->GetControl(80)->text, "a\r\nb");
  char buffer[16];
  size_t size = sizeof buffer;
  EXPECT_EQ(Ctrl(80)->GetText(buffer, &size), 0);
  EXPECT_STREQ(buffer, "a\nb");
  // The size counts the stored form: a, CR, LF, b and the terminator make 5, though the text
  // handed back needs only 4.
  EXPECT_EQ(size, 5u);
}

TEST_F(AdapterTest, AShortBufferGetsWhatFitsAndTheSizeNeeded) {
  ASSERT_EQ(Ctrl(80)->SetText("abcde"), 0);
  char buffer[3];
  // The size goes in as the buffer's capacity and comes out as the bytes needed. Here 3 bytes hold
  // "ab" and the terminator, while "abcde" needs 6.
  size_t size = sizeof buffer;
  EXPECT_EQ(Ctrl(80)->GetText(buffer, &size), kQvDlgErrMemory);
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(size, 6u);
  // A null buffer only measures.
  size = 0;
  EXPECT_EQ(Ctrl(80)->GetText(nullptr, &size), kQvDlgErrMemory);
  EXPECT_EQ(size, 6u);
}

TEST_F(AdapterTest, AnEditWithABuddyIsBoundedWhenItLosesTheFocus) {
  QvDlgControl* updown = Window()->GetControl(21);
  updown->minimum = 1;
  updown->maximum = 10;
  ASSERT_EQ(Ctrl(20)->SetText("42"), 0);
  Window()->SetFocus(Window()->GetControl(20));
  // Losing the focus is what applies the limits: 42 is over the up-down's maximum of 10 and
  // becomes 10. The limits live in control 21, not in the edit.
  Window()->SetFocus(Window()->GetControl(10));
  EXPECT_EQ(Ctrl(20)->GetValue(), 10);
  // The buddy follows the edit's enabling.
  Ctrl(20)->Enable(false);
  EXPECT_FALSE(updown->enabled);
}

TEST_F(AdapterTest, AnEditThatHoldsNoNumberReadsMinusOne) {
  ASSERT_EQ(Ctrl(20)->SetText("12a"), 0);
  EXPECT_EQ(Ctrl(20)->GetValue(), -1);
  // Since -1 could also be a number typed in the edit, the error tells the two apart; the -7 below
  // reads back with error 0.
  EXPECT_EQ(Ctrl(20)->GetLastError(), kQvDlgErrGet);
  EXPECT_EQ(Ctrl(20)->SetValue(-7), 0);
  EXPECT_EQ(Ctrl(20)->GetValue(), -7);
  EXPECT_EQ(Ctrl(20)->GetLastError(), 0);
}

TEST_F(AdapterTest, ValuesSetByTheProgramAreReportedAsItsOwnOnce) {
  EXPECT_EQ(Ctrl(10)->SetValue(3), 0);
  // The check box turns 3 into 1, which is why setting 1 next changes nothing.
  EXPECT_EQ(Ctrl(10)->GetValue(), 1);
  EXPECT_EQ(Ctrl(10)->SetValue(1), 0);  // unchanged: no report
  // Button 11 speaks for its whole radio group: 2 checks another button and leaves 11 clear, and 3
  // is past the end.
  EXPECT_EQ(Ctrl(11)->SetValue(2), 0);
  EXPECT_EQ(Ctrl(11)->GetValue(), 2);
  EXPECT_EQ(Window()->GetControl(11)->check, 0);
  EXPECT_EQ(Ctrl(11)->SetValue(3), kQvDlgErrSet);
  EXPECT_EQ(Ctrl(70)->SetValue(40), 0);
  EXPECT_EQ(Ctrl(70)->SetValue(40), 0);
  // Setting the same value again and the refused 3 add no line, so there is one report for each
  // control that changed.
  EXPECT_EQ(Take(*dialog_), (Lines{"changed 10 program", "changed 11 program", "changed 70 program"}));
  // Keep and restore.
  EXPECT_EQ(Ctrl(60)->KeepValue(false), 0);
  Ctrl(60)->SetValue(30);
  Ctrl(60)->KeepValue(true);
  EXPECT_EQ(Ctrl(60)->GetValue(), 0);
}

TEST_F(AdapterTest, ARadioGroupWithNothingCheckedReadsMinusOne) {
  EXPECT_EQ(Ctrl(11)->GetValue(), -1);
  EXPECT_EQ(Ctrl(11)->GetLastError(), kQvDlgErrGet);
  Ctrl(11)->Show(false);
  // Hiding the group's first button hides its other buttons with it.
  EXPECT_FALSE(Window()->GetControl(13)->visible);
}

TEST_F(AdapterTest, TheSliderSticksAtItsDetentAndCtrlClickSnapsToIt) {
  QvDlgControl* slider = Window()->GetControl(60);
  ASSERT_EQ(Ctrl(60)->Command(1, 0, 8, 0, nullptr, nullptr), 0);
  ASSERT_EQ(Ctrl(60)->SetValue(0), 0);
  Take(*dialog_);
  const ZqRect thumb = slider->ThumbRect();
  // The drag starts from the thumb's centre: 5 pixels are too few to leave the detent at 0, 30 are
  // enough.
  const ZqPoint grip((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
  Port(Window())->InjectButton(true, 1, grip);
  Port(Window())->InjectMotion(ZqPoint(grip.x + 5, grip.y), 0x100);
  EXPECT_EQ(slider->position, 0);
  Port(Window())->InjectMotion(ZqPoint(grip.x + 30, grip.y), 0x100);
  EXPECT_GT(slider->position, 0);
  Port(Window())->InjectButton(false, 1, ZqPoint(grip.x + 30, grip.y), 0x100);
  // Empties the log of the drag's reports, so that the click's single report can be compared
  // alone.
  Take(*dialog_);
  // Ctrl-click anywhere on it goes back to the detent with a thumb report.
  Click(Window(), ZqPoint(slider->rect.right - 4, grip.y), kXControl);
  EXPECT_EQ(slider->position, 0);
  EXPECT_EQ(Take(*dialog_), (Lines{"changed 60 user"}));
}

TEST_F(AdapterTest, TabPagesAreNamedForTheirTemplatesAndKeepTheirOrder) {
  auto* tab = dynamic_cast<QvHWNDTabAdapter*>(Ctrl(50));
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(tab->Pages().size(), 3u);
  EXPECT_EQ(tab->Pages()[0].name, "GENERAL");
  // The name is made from the tab's title "Advanced Options": upper case, with an underscore for
  // the space.
  EXPECT_EQ(tab->Pages()[1].name, "ADVANCED_OPTIONS");
  QvDlgControl* control = Window()->GetControl(50);
  EXPECT_EQ(Ctrl(50)->GetValue(), 0);
  ASSERT_EQ(Ctrl(50)->SetValue(1), 0);
  // Removing the current page's tab falls back on the first present page.
  ASSERT_EQ(Ctrl(50)->Command(1, 1, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(Ctrl(50)->Command(2, 1, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(control->tabs, (Lines{"General", "Third"}));
  EXPECT_EQ(Ctrl(50)->GetValue(), 0);
  // Values are page numbers, not tab positions. "Third" now stands at position 1, yet 1 still
  // means the removed page and is refused.
  EXPECT_EQ(Ctrl(50)->SetValue(1), kQvDlgErrSet);
  ASSERT_EQ(Ctrl(50)->Command(1, 2, 1, 0, nullptr, nullptr), 0);  // already there
  ASSERT_EQ(Ctrl(50)->Command(1, 1, 1, 0, nullptr, nullptr), 0);
  // The page returns to its place between its neighbours instead of going to the end.
  EXPECT_EQ(control->tabs, (Lines{"General", "Advanced Options", "Third"}));
  EXPECT_EQ(Ctrl(50)->Command(1, 3, 1, 0, nullptr, nullptr), -1);
  EXPECT_EQ(Ctrl(50)->GetLastError(), kQvDlgErrPageIndex);
}

TEST_F(AdapterTest, ListViewColumnsRowsAndSelection) {
  IQvDlgCtrl* list = Ctrl(40);
  QvDlgControl* control = Window()->GetControl(40);
  EXPECT_EQ(control->style & 0x3u, 0x1u);
  EXPECT_EQ(list->Command(1, 0, 0x200, 60, const_cast<char*>("Size"), nullptr), 0);
  EXPECT_EQ(list->Command(1, 0, 0x1, 16, const_cast<char*>(""), nullptr), 0);
  EXPECT_EQ(list->Command(12, 0, 0, 0, nullptr, nullptr), 2);
  EXPECT_EQ(control->columns[1].format, 1u);
  EXPECT_EQ(list->Command(13, 0, 0, 0, nullptr, nullptr), 1);
  EXPECT_EQ(list->Command(13, 1, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(list->Command(13, 5, 0, 0, nullptr, nullptr), -1);
  EXPECT_EQ(list->Command(2, 0, 0, 0, nullptr, nullptr), 0);
  // Deleting column 0 moves the former column 1 down, and its format moves with it.
  EXPECT_EQ(control->columns[0].format, 1u);  // column 0 right-aligned
  // Index -1 appends, and the answer is the new row's index. The 77 and 88 are the rows' data, by
  // which command 9 finds a row and which command 7 reads back.
  EXPECT_EQ(list->Command(5, -1, 77, 0, nullptr, nullptr), 0);
  EXPECT_EQ(list->Command(5, -1, 88, 0, nullptr, nullptr), 1);
  EXPECT_EQ(list->Command(10, 1, 0, 0, const_cast<char*>("2 KB"), nullptr), 0);
  EXPECT_EQ(control->rows[1].cells[0], "2 KB");
  EXPECT_EQ(list->Command(9, 88, 0, 0, nullptr, nullptr), 1);
  uintptr_t data = 0;
  EXPECT_EQ(list->Command(7, 0, 0, 0, &data, nullptr), 0);
  EXPECT_EQ(data, 77u);
  EXPECT_EQ(list->Command(7, 9, 0, 0, &data, nullptr), -1);
  EXPECT_EQ(list->GetLastError(), kQvDlgErrGet);
  control->rows[1].selected = true;
  int32_t selected[2] = {-1, -1};
  EXPECT_EQ(list->Command(14, 0, 0, 0, nullptr, nullptr), 1);
  // The call carries no array length, so the array needs room for every selected row; command 14
  // answers how many there are.
  EXPECT_EQ(list->Command(15, 0, 0, 0, selected, nullptr), 1);
  EXPECT_EQ(selected[0], 1);
  // Index -1 clears all rows here, where for command 5 it meant the end.
  EXPECT_EQ(list->Command(6, -1, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(list->Command(11, 0, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(list->Command(99, 0, 0, 0, nullptr, nullptr), -1);
  EXPECT_EQ(list->GetLastError(), kQvDlgErrUnsupported);
}

struct ComboOp {
  int32_t op;
  intptr_t a, b;
  const char* text;
  int32_t answer;
};
// The operations run in order on a fresh dialog, each on the list that the ones before it left;
// items is what must remain at the end.
struct ComboCase {
  const char* name;
  unsigned long id;
  std::vector<ComboOp> ops;
  Lines items;
};

class ComboOperations : public AdapterTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboOperations, AsTheTableSays) {
  const ComboCase& c = GetParam();
  IQvDlgCtrl* combo = Ctrl(c.id);
  for (size_t i = 0; i < c.ops.size(); ++i) {
    const ComboOp& op = c.ops[i];
    EXPECT_EQ(combo->Command(op.op, op.a, op.b, 0, const_cast<char*>(op.text), nullptr), op.answer) << "op " << i;
  }
  Lines items;
  for (const QvDlgItem& item : Window()->GetControl(static_cast<int32_t>(c.id))->items) items.push_back(item.text);
  EXPECT_EQ(items, c.items);
}

// The same number can mean different things for the two kinds: the drop list counts with 6 and
// finds with 7, the editable combo counts with 3 and finds with 4. In the drop list, b, then a at
// 0, then c at the end give a, b, c. Finding by data 7 answers 2 and by text "b" answers 1. Item 1
// then becomes "B", item 0 gets data 9, and deleting item 2 leaves a, B.
INSTANTIATE_TEST_SUITE_P(
    Native, ComboOperations,
    ::testing::Values(
        ComboCase{"DropList",
                  30,
                  {{1, -1, 5, "b", 0}, {1, 0, 6, "a", 0}, {1, -1, 7, "c", 2}, {6, 0, 0, nullptr, 3},
                   {7, 1, 7, nullptr, 2}, {7, 0, 0, "b", 1}, {7, 0, 0, "zz", -1}, {4, 1, 0, "B", 0},
                   {5, 0, 9, nullptr, 0}, {7, 1, 9, nullptr, 0}, {2, 2, 0, nullptr, 0}, {2, 7, 0, nullptr, -1}},
                  {"a", "B"}},
        ComboCase{"Editable",
                  31,
                  {{1, -1, 0, "one", 0}, {1, -1, 0, "two", 1}, {3, 0, 0, nullptr, 2}, {4, 0, 0, "two", 1},
                   {2, 0, 0, nullptr, 0}, {3, 0, 0, nullptr, 1}, {9, 0, 0, nullptr, -1}},
                  {"two"}}),
    [](const ::testing::TestParamInfo<ComboCase>& info) { return std::string(info.param.name); });

TEST_F(AdapterTest, ComboValuesAndTheDropListsSortStyle) {
  // Values are item indexes, so a sorted list would cut them loose from the order in which items
  // were added.
  EXPECT_EQ(Window()->GetControl(30)->style & kQvCbsSort, 0u);
  Ctrl(30)->Command(1, -1, 0, 0, const_cast<char*>("x"), nullptr);
  Ctrl(30)->Command(1, -1, 0, 0, const_cast<char*>("y"), nullptr);
  // Adding items selects none of them, so there is no value yet.
  EXPECT_EQ(Ctrl(30)->GetValue(), -1);
  EXPECT_EQ(Ctrl(30)->SetValue(1), 0);
  EXPECT_EQ(Ctrl(30)->GetValue(), 1);
  Ctrl(31)->Command(1, -1, 0, 0, const_cast<char*>("alpha"), nullptr);
  EXPECT_EQ(Ctrl(31)->SetValue(0), 0);
  // Choosing an item in the editable combo also puts its text in the field.
  EXPECT_EQ(Window()->GetControl(31)->text, "alpha");
  EXPECT_EQ(Ctrl(31)->GetValue(), 0);
  char buffer[8];
  EXPECT_EQ(Ctrl(30)->Command(3, 0, sizeof buffer, 0, buffer, nullptr), 0);
  EXPECT_STREQ(buffer, "x");
  // Adding items is not reported; only the two SetValue calls are.
  EXPECT_EQ(Take(*dialog_), (Lines{"changed 30 program", "changed 31 program"}));
}

TEST_F(AdapterTest, PushButtonsBecomeTheDefaultAndGiveItUp) {
  EXPECT_EQ(Ctrl(7)->Command(1, 1, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(Window()->GetDefaultId(), 7);
  // Giving up the default counts only for the button that holds it: 1 does not, so 7 stays. Once 7
  // gives it up, the default id is 0, for none.
  EXPECT_EQ(Ctrl(1)->Command(1, 0, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(Window()->GetDefaultId(), 7);
  EXPECT_EQ(Ctrl(7)->Command(1, 0, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(Window()->GetDefaultId(), 0);
  EXPECT_EQ(Ctrl(7)->SetValue(1), kQvDlgErrUnsupported);
}

TEST_F(AdapterTest, TheNullControlDoesNothing) {
  // An id that the template lacks gets the one shared null control, so callers can use the answer
  // without testing for null.
  IQvDlgCtrl* none = Ctrl(12345);
  EXPECT_EQ(none, QvNullCtrl::Get());
  EXPECT_EQ(none->GetId(), -1);
  EXPECT_EQ(none->GetWindow(), nullptr);
  EXPECT_FALSE(none->IsEnabled());
  EXPECT_FALSE(none->IsVisible());
  EXPECT_EQ(none->SetValue(1), kQvDlgErrUnsupported);
  EXPECT_EQ(none->GetValue(), 0);
  EXPECT_EQ(none->SetText("x"), kQvDlgErrUnsupported);
  size_t size = 9;
  EXPECT_EQ(none->GetText(nullptr, &size), kQvDlgErrUnsupported);
  // The size is cleared even though the call fails, so no stale length is left with the caller.
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(none->Command(1, 0, 0, 0, nullptr, nullptr), -1);
  EXPECT_EQ(none->GetLastError(), 0);
  EXPECT_EQ(dialog_->EnableControl(12345, true), 0);
}

TEST_F(NativeDialogTest, AnAdapterOutlivingItsDialogAnswersAsForAMissingWindow) {
  LoggedDialog dialog(604, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  // The adapter belongs to the caller, apart from those the dialog hands out, so it can live past
  // End.
  std::unique_ptr<IQvDlgCtrl> own(RwDialog::CreateControlAdapter(WindowOf(dialog)->GetControl(20)));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->SetText("5"), 0);
  dialog.End(2);
  // Ended dialogs are collected before the adapter is used again, so the calls below meet a
  // control that has gone.
  QvDlgCollectDestroyed();
  EXPECT_EQ(own->SetText("6"), kQvDlgErrNoWindow);
  size_t size = 4;
  EXPECT_EQ(own->GetText(nullptr, &size), kQvDlgErrNoWindow);
  EXPECT_EQ(own->GetValue(), -1);
  // A null control gives a null pointer here, not the shared null control.
  EXPECT_EQ(RwDialog::CreateControlAdapter(nullptr), nullptr);
}

}  // namespace
