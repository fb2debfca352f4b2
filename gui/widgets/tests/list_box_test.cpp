/*
 * Exercises a list box from the outside: clicks, keys and typing go through the port, and the
 * tests read back the selected rows, the caret, the inline editor and the messages sent. The
 * fixture records each message as a code with an id; selection messages carry -1, while
 * activation, check and text changes carry the id of the row. Anchor, caret and range end together
 * decide what Shift does, so many tests check them beside the selection. The later tests cover
 * scrolling, drawing with and without a custom painter, and copying.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/tests/list_fixture.h"
#include "gui/widgets/tests/recording_context.h"
#include "gui/widgets/tests/strip_image.h"
#include "gui/widgets/zq_push_button_widget.h"
#include "gui/widgets/zq_scroll_container_widget.h"
#include "gui/widgets/zq_text_edit_widget.h"

namespace {

using Rows = std::vector<int32_t>;

// Adds nothing to the fixture, but gives these tests and the parameterised classes below a common
// base.
class ListBoxTest : public ListPortTest {};

TEST_F(ListBoxTest, ANewListSelectsManyRowsAndAllowsEditing) {
  ZqListBoxWidget* list = AddList(3);
  EXPECT_EQ(list->GetType(), kZqTypeListBox);
  EXPECT_EQ(list->GetSelectionMode(), ZqListBoxWidget::kSelectMultiple);
  EXPECT_TRUE(list->IsEditingAllowed());
  EXPECT_EQ(list->GetDoubleClickTime(), 500u);
  EXPECT_EQ(list->GetValue(), -1);
  ASSERT_NE(list->GetEditor(), nullptr);
  EXPECT_EQ(list->GetEditor()->GetId(), kZqIdInlineEditor);
  // The editor exists from the start as a hidden child; an edit shows it and does not create it.
  EXPECT_FALSE(list->GetEditor()->IsVisibleInTree(false));
}

TEST_F(ListBoxTest, ASlowSecondClickOnTheOnlySelectedRowOpensTheEditorAfterTheDoubleClickTime) {
  ZqListBoxWidget* list = AddList(4);
  ClickAt(RowPoint(1));
  // Without this wait the two clicks would make a double click, which activates the row instead of
  // editing it.
  WaitPastDoubleClickTime();
  ClickAt(RowPoint(1));
  // The edit opens somewhere after 45 and by 55 ticks. Until then a further click could still turn
  // this one into a double click.
  Ticks(45);
  EXPECT_FALSE(list->GetEditor()->IsEditing());
  Ticks(10);
  EXPECT_TRUE(list->GetEditor()->IsEditing());
  EXPECT_EQ(list->GetEditIndex(), 1);
  EXPECT_STREQ(list->GetEditor()->GetText(), "Row 1");
  // Only the first click changed the selection; neither the second click nor opening the editor
  // says anything.
  EXPECT_EQ(said_, (SaidList{{"!lbs", -1}}));
}

TEST_F(ListBoxTest, ADoubleClickOnTheSelectedRowActivatesItInsteadOfEditing) {
  ZqListBoxWidget* list = AddList(4);
  ClickAt(RowPoint(2));
  WaitPastDoubleClickTime();
  // The row is already the only one selected, so the first of these clicks could start the wait
  // for an edit. The second one has to cancel it.
  DoubleClickAt(RowPoint(2));
  // Gives a wait that was not cancelled the time to run out and show the editor.
  WaitPastDoubleClickTime();
  EXPECT_FALSE(list->GetEditor()->IsEditing());
  EXPECT_EQ(said_, (SaidList{{"!lbs", -1}, {"!lbd", 102}}));
}

// Either arrow key without a caret starts at the first row that may be
// selected: here row 0 is disabled and disabled rows may not be.
class ListFirstKey : public ListBoxTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(ListFirstKey, SelectsTheFirstSelectableRow) {
  ZqListBoxWidget* list = AddList(4);
  list->GetItem(0)->flags = ZqListBoxWidget::kRowDisabled;
  list->SetDisabledSelectable(false);
  // Focus is given by call and not by a click, since a click would select a row and set the caret.
  list->SetFocus(true, false);
  Tap(GetParam());
  EXPECT_EQ(Selected(*list), Rows{1});
  EXPECT_EQ(list->GetCaretIndex(), 1);
  EXPECT_EQ(said_, (SaidList{{"!lbs", -1}}));
}

INSTANTIATE_TEST_SUITE_P(Keys, ListFirstKey, ::testing::Values(kUpKey, kDownKey));

// Up on the first row: a multiple selection collapses to the caret, a
// single one stays and nothing is said.
struct TopCase {
  const char* name;
  uint32_t secondClickState;  // Shift: rows 0..3 with the caret on 0
  SaidList said;
};

class ListUpAtTop : public ListBoxTest, public ::testing::WithParamInterface<TopCase> {};

TEST_P(ListUpAtTop, CollapsesToTheCaretOrDoesNothing) {
  ZqListBoxWidget* list = AddList(5);
  ClickAt(RowPoint(3));
  // With Shift rows 0 to 3 are selected; without it row 0 replaces row 3. The caret ends on 0 in
  // both cases, so only the size of the selection differs.
  ClickAt(RowPoint(0), GetParam().secondClickState);
  ASSERT_EQ(list->GetCaretIndex(), 0);
  said_.clear();
  // There is no row above, so the caret cannot move. A several-row selection still collapses to
  // row 0, which is a change and is announced.
  Tap(kUp);
  EXPECT_EQ(Selected(*list), Rows{0});
  EXPECT_EQ(said_, GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(Cases, ListUpAtTop,
                         ::testing::Values(TopCase{"Several", kShiftMask, {{"!lbs", -1}}},
                                           TopCase{"One", 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListBoxTest, APlainClickInsideAMultipleSelectionCollapsesItOnRelease) {
  ZqListBoxWidget* list = AddList(6);
  ClickAt(RowPoint(1));
  ClickAt(RowPoint(4), kShiftMask);
  said_.clear();
  PressAt(RowPoint(2));
  // The press leaves the range alone and stays silent. The release selects the single row and
  // moves the anchor to it, so a later Shift click starts from 2.
  EXPECT_EQ(Selected(*list), (Rows{1, 2, 3, 4}));
  EXPECT_TRUE(said_.empty());
  ReleaseAt(RowPoint(2));
  EXPECT_EQ(Selected(*list), Rows{2});
  EXPECT_EQ(said_, (SaidList{{"!lbs", -1}}));
  EXPECT_EQ(list->GetAnchorIndex(), 2);
}

TEST_F(ListBoxTest, ShiftRangesGrowAndShrinkFromTheAnchorAndCtrlAddsARow) {
  ZqListBoxWidget* list = AddList(9);
  ClickAt(RowPoint(2));
  ClickAt(RowPoint(5), kShiftMask);
  EXPECT_EQ(Selected(*list), (Rows{2, 3, 4, 5}));
  // The range runs anew from the anchor, 2, to the clicked row, so rows 4 and 5 drop out.
  ClickAt(RowPoint(3), kShiftMask);
  EXPECT_EQ(Selected(*list), (Rows{2, 3}));
  EXPECT_EQ(list->GetAnchorIndex(), 2);
  PressAt(RowPoint(7), kControlMask);
  EXPECT_EQ(Selected(*list), (Rows{2, 3}));  // Ctrl toggles on release
  ReleaseAt(RowPoint(7), kControlMask);
  EXPECT_EQ(Selected(*list), (Rows{2, 3, 7}));
  EXPECT_EQ(list->GetCaretIndex(), 7);
  // One message for each of the four clicks; the Ctrl press sends none before its release.
  EXPECT_EQ(said_.size(), 4u);
}

TEST_F(ListBoxTest, ShiftArrowsMoveTheRangeEndAndShrinkBackTowardsTheAnchor) {
  ZqListBoxWidget* list = AddList(6);
  ClickAt(RowPoint(2));
  // Sends key-down events alone, twice before the step, as when a key is held. Each one moves the
  // range end by a row.
  port_->InjectKey(true, kDown, kShiftMask);
  port_->InjectKey(true, kDown, kShiftMask);
  Step();
  EXPECT_EQ(Selected(*list), (Rows{2, 3, 4}));
  port_->InjectKey(true, kUp, kShiftMask);
  Step();
  EXPECT_EQ(Selected(*list), (Rows{2, 3}));
  EXPECT_EQ(list->GetAnchorIndex(), 2);
  // The range end has come back from 4 to 3 while the anchor stayed on 2. Moving the range end and
  // not the anchor is what makes Up shrink the selection.
  EXPECT_EQ(list->GetRangeEndIndex(), 3);
}

// What an inline edit's commit leaves in the row: unchanged text says
// nothing, a long text is cut to whole characters within 255 bytes.
struct CommitCase {
  const char* name;
  std::string typed;
  std::string kept;
  size_t changes;
};

// Repeats a piece of several bytes, such as one UTF-8 character, which the count constructor of
// std::string cannot do.
std::string Repeat(const std::string& piece, int32_t count) {
  std::string text;
  for (int32_t i = 0; i < count; ++i) text += piece;
  return text;
}

class ListCommit : public ListBoxTest, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(ListCommit, KeepsWholeCharactersWithin255Bytes) {
  ZqListBoxWidget* list = AddList(3);
  // Starts the edit directly, without the click wait that is tested above.
  list->BeginEditItem(list->GetItem(1));
  ASSERT_TRUE(list->GetEditor()->IsEditing());
  Type(GetParam().typed);  // over the whole text, which the editor opens selected
  Tap(kReturn);
  EXPECT_EQ(std::string(list->GetItem(1)->text), GetParam().kept);
  size_t changes = 0;
  // Counts text changes of row 1 alone, whose id is 101; other messages are passed over.
  for (const Said& s : said_) changes += s.code == "!lbc" && s.id == 101 ? 1 : 0;
  EXPECT_EQ(changes, GetParam().changes);
  EXPECT_EQ(list->GetEditIndex(), -1);
  EXPECT_FALSE(list->GetEditor()->IsVisibleInTree(false));
}

// 127 characters of two bytes take 254 bytes. One more would need 256, so the limit of 255 leaves
// one byte unused rather than splitting a character.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListCommit,
    ::testing::Values(CommitCase{"Unchanged", "Row 1", "Row 1", 0}, CommitCase{"Renamed", "Clean", "Clean", 1},
                      CommitCase{"LongAscii", std::string(300, 'x'), std::string(255, 'x'), 1},
                      // 150 two-byte characters: the 128th would end at byte 256.
                      CommitCase{"LongTwoByte", Repeat("\xc3\xa9", 150), Repeat("\xc3\xa9", 127), 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListBoxTest, ALongCommitEqualToTheRowOnceCutIsNoChange) {
  ZqListBoxWidget* list = AddList(0);
  // The row stores 255 of the 300 bytes on insertion.
  list->InsertItem(-1, std::string(300, 'x').c_str(), nullptr, 0, 5, 0, 0);
  list->BeginEditItem(list->GetItem(0));
  // 280 bytes are cut to the same 255 before the comparison with the row. Comparing the uncut text
  // would report a change although the row stays the same.
  Type(std::string(280, 'x'));
  Tap(kReturn);
  EXPECT_EQ(std::string(list->GetItem(0)->text), std::string(255, 'x'));
  EXPECT_TRUE(said_.empty());
}

TEST_F(ListBoxTest, InsertedTextsAreCutAtACharacterBoundary) {
  ZqListBoxWidget* list = AddList(0);
  const std::string text = std::string(254, 'a') + "\xe2\x82\xac";  // the euro sign would end at byte 257
  list->InsertItem(-1, text.c_str(), nullptr, 0, 1, 0, 0);
  // A null text is stored as an empty string.
  list->InsertItem(7, nullptr, nullptr, 0, 2, 0, 0);  // a bad index appends
  EXPECT_EQ(std::string(list->GetItem(0)->text), std::string(254, 'a'));
  EXPECT_STREQ(list->GetItem(1)->text, "");
  EXPECT_EQ(list->GetItem(1)->id, 2);
}

TEST_F(ListBoxTest, ADisabledRowIsSelectableAndCheckableButNeverHovered) {
  ZqListBoxWidget* list = AddList(3);
  ZqImage* box = ZqMakeTestStrip(5, 16, [](int32_t f) { return 0xFF000000u | static_cast<uint32_t>(f * 40); });
  // The check box strip makes the first 20 pixels of a row a part of their own, which toggles
  // instead of selecting.
  list->SetIconColumn(20, ZqRect(), box, true);
  box->Release();
  list->GetItem(1)->flags = ZqListBoxWidget::kRowDisabled;
  Move(RowPoint(0));
  EXPECT_EQ(list->GetHoverIndex(), 0);
  Move(RowPoint(1));
  // Hover stays with row 0, the last row that could take it, and does not become -1.
  EXPECT_EQ(list->GetHoverIndex(), 0);
  ClickAt(RowPoint(1));
  EXPECT_EQ(Selected(*list), Rows{1});
  EXPECT_EQ(list->GetHoverIndex(), 0);  // the click selects it, but no hover frame
  // x = 5 lies in the 20 pixel column, so this click checks row 1. The selection does not change,
  // hence a single !lbs below.
  ClickAt(RowPoint(1, 5));
  EXPECT_TRUE(list->IsItemChecked(1));
  EXPECT_EQ(said_, (SaidList{{"!lbs", -1}, {"!lcs", 101}}));
}

TEST_F(ListBoxTest, TheIconColumnsHitAreaStartsAtTheRowsEdgeWhateverTheMargin) {
  ZqListBoxWidget* list = AddList(2);
  list->SetMargins(10, 0);
  list->SetIconColumn(24, ZqRect(), nullptr, false);
  int32_t index = -1, part = -1;
  // Half a row below the 1 pixel border, so in the middle of row 0.
  const int32_t rowY = 1 + kRowHeight / 2;
  const struct {
    int32_t x;
    int32_t part;
  } cases[] = {{1, ZqListBoxWidget::kPartIcon}, {25, ZqListBoxWidget::kPartIcon}, {26, ZqListBoxWidget::kPartText}};
  // The column covers x from 1 to 24 after the border, and 25 still counts as icon; the text part
  // begins at 26. The margin of 10 shifts none of this.
  for (const auto& c : cases) {
    EXPECT_EQ(list->HitTest(ZqPoint(c.x, rowY), &index, &part), list->GetItem(0)) << c.x;
    EXPECT_EQ(part, c.part) << c.x;
  }
  // A point on the top border still hits row 0; below the rows nothing.
  EXPECT_EQ(list->HitTest(ZqPoint(50, 0), &index, &part), list->GetItem(0));
  // The first y below both rows. A miss resets index and part, so results of the previous call
  // cannot linger.
  EXPECT_EQ(list->HitTest(ZqPoint(50, 1 + 2 * kRowHeight), &index, &part), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(part, ZqListBoxWidget::kPartNone);
}

TEST_F(ListBoxTest, CheckFramesFollowTheStateAndThePress) {
  ZqListBoxWidget* list = AddList(2);
  ZqImage* box = ZqMakeTestStrip(5, 16, [](int32_t f) { return 0xFF000000u | static_cast<uint32_t>(f * 40); });
  list->SetIconColumn(30, ZqRect(), box, true);
  box->Release();
  const ZqPoint at = RowPoint(0, 8);
  // Read before any input, so the first entry is the idle, unchecked frame.
  std::vector<int32_t> frames{list->GetCheckFrame(0)};
  PressAt(at);
  frames.push_back(list->GetCheckFrame(0));
  ReleaseAt(at);
  frames.push_back(list->GetCheckFrame(0));
  WaitPastDoubleClickTime();
  PressAt(at);
  frames.push_back(list->GetCheckFrame(0));
  ReleaseAt(at);
  frames.push_back(list->GetCheckFrame(0));
  // 0 is unchecked and 1 checked; while the button is down the same two states show as 3 and 4.
  // The check itself changes on release.
  EXPECT_EQ(frames, (std::vector<int32_t>{0, 3, 1, 4, 0}));
  // Quick clicks on the box each toggle it: no activation.
  WaitPastDoubleClickTime();
  // Both clicks toggle, so the box ends as it began. With the two toggles above that makes four
  // messages.
  DoubleClickAt(at);
  EXPECT_FALSE(list->IsItemChecked(0));
  EXPECT_EQ(said_, SaidList(4, Said{"!lcs", 100}));
  EXPECT_TRUE(Selected(*list).empty());

  ZqRecordingContext context(200, kRowHeight);
  list->DrawItemInto(context, ZqRect(0, 0, 200, kRowHeight), 0);
  ASSERT_EQ(context.pictures.size(), 1u);
  EXPECT_EQ(context.pictures[0].frame, 0);
  EXPECT_EQ(context.pictures[0].dest, ZqRect(5, 0, 25, 20));  // the square fitted into the 30 x 20 column
}

TEST_F(ListBoxTest, TabDownF2TypeAndReturnRenamesTheFirstRowAndGivesTheFocusBack) {
  auto* before = new ZqPushButtonWidget(9, ZqRect(250, 20, 330, 44), ZqColor(200, 200, 200), "Before",
                                        ZqFont("Arial"), 12, ZqColor(0, 0, 0));
  Root().AddChild(before, false);
  ZqListBoxWidget* list = AddList(3);
  // Tab moves the focus between widgets only with this switched on at the root.
  Root().SetTabNavigation(true);
  before->SetFocus(true, false);
  Tap(kTab);
  ASSERT_TRUE(list->HasFocus());
  // The list has no caret yet, so the first Down selects row 0 instead of moving on to row 1.
  Tap(kDown);
  EXPECT_EQ(Selected(*list), Rows{0});
  Tap(kF2);
  ASSERT_TRUE(list->GetEditor()->IsEditing());
  // Typing replaces the old text, because the editor opens with all of it selected.
  Type("Lead");
  Tap(kReturn);
  EXPECT_STREQ(list->GetItem(0)->text, "Lead");
  EXPECT_EQ(said_, (SaidList{{"!lbs", -1}, {"!lbc", 100}}));
  EXPECT_FALSE(list->GetEditor()->IsVisibleInTree(false));
  // Keys go on working on the list after the edit, without another click or Tab.
  EXPECT_TRUE(list->HasFocus());
  EXPECT_EQ(list->GetEditIndex(), -1);
}

TEST_F(ListBoxTest, EndingAnEditTakesTheFocusBackFromTheEditor) {
  ZqListBoxWidget* list = AddList(3);
  list->BeginEditItem(list->GetItem(2));
  // Makes sure that the focus really lies in the editor, so that the check after Return shows a
  // hand-over and not a focus that never left the list.
  list->GetEditor()->SetFocus(true, false);
  ASSERT_TRUE(list->GetEditor()->HasFocus());
  Tap(kReturn);
  EXPECT_FALSE(list->GetEditor()->IsVisibleInTree(false));
  EXPECT_TRUE(list->HasFocus());
}

TEST_F(ListBoxTest, TheCaretScrollsAScrolledListARowAtATime) {
  ZqScrollContainerWidget::Register();
  ZqListBoxWidget* list = AddList(30);
  list->MakeScrollable(ZqPoint(200, 1), 0);
  list->SetItemHeight(kRowHeight);  // the line step and the content height
  ASSERT_EQ(list->GetVLineStep(), kRowHeight);
  // With no animation the position read right after a key is already the final one.
  list->SetScrollAnimationTime(0);
  list->SetFocus(true, false);
  // The view, 223 px tall beside the bars, shows rows 0 to 10 whole.
  for (int32_t i = 0; i < 11; ++i) Tap(kDown);
  EXPECT_EQ(list->GetCaretIndex(), 10);
  EXPECT_EQ(list->GetScrollPosition().y, 0);
  Tap(kDown);
  EXPECT_EQ(list->GetCaretIndex(), 11);
  // Row 11 ends at 240, 17 pixels too low. The list scrolls by a whole row of 20 instead, which
  // keeps rows aligned with the top of the view.
  EXPECT_EQ(list->GetScrollPosition().y, kRowHeight);
  // A wheel notch moves the view by one row and leaves the caret on 11, as the eleven Up keys
  // below rely on.
  Wheel(RowPoint(3), true);
  EXPECT_EQ(list->GetScrollPosition().y, 2 * kRowHeight);
  for (int32_t i = 0; i < 11; ++i) Tap(kUp);  // back to row 0, above the view
  EXPECT_EQ(list->GetScrollPosition().y, 0);
  // Undoes the registration at the start, so that it does not carry over into other tests.
  ZqSetScrollContainerCreator(nullptr);
}

TEST_F(ListBoxTest, ReturnActivatesOnlyASingleSelection) {
  ZqListBoxWidget* list = AddList(4);
  ClickAt(RowPoint(1));
  Tap(kReturn);
  ClickAt(RowPoint(2), kShiftMask);
  Tap(kReturn);
  // The second Return adds nothing: two rows are selected then, and the last entry comes from the
  // Shift click.
  EXPECT_EQ(said_, (SaidList{{"!lbs", -1}, {"!lbd", 101}, {"!lbs", -1}}));
  EXPECT_EQ(list->GetSelectedCount(), 2);
}

TEST_F(ListBoxTest, DrawsOnlyTheRowsTheClipMeetsWithSelectionHoverAndSeparator) {
  ZqListBoxWidget* list = AddList(10);
  // Written straight into the row, so the list sends no message and moves no caret.
  list->GetItem(3)->selected = 1;
  list->GetItem(4)->flags = ZqListBoxWidget::kRowSeparator;
  Move(RowPoint(5));
  ZqRecordingContext context(200, 240);
  // The clip runs from the top of row 3 to the bottom of row 5, with the border of 1 added to
  // both. No other row may produce text.
  list->Draw(context, ZqRect(0, 1 + 3 * kRowHeight, 200, 1 + 6 * kRowHeight));
  std::vector<std::string> texts;
  for (const auto& t : context.texts) texts.push_back(t.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Row 3", "Row 4", "Row 5"}));
  EXPECT_EQ(context.texts[0].color, ZqColor(255, 255, 255));  // selected
  EXPECT_EQ(context.Pixel(100, 1 + 3 * kRowHeight + 2), 0xFF2850C8u);
  // Row 4 covers y from 81 to 100, so its separator lies on its own last line and not on row 5.
  EXPECT_EQ(context.Pixel(100, 5 * kRowHeight), 0xFF000000u);       // the separator under row 4
  EXPECT_EQ(context.Pixel(1, 1 + 5 * kRowHeight + 8), 0xFFFAA000u);  // the hover frame round row 5
  // The mask drops the alpha byte, so just the colour is compared.
  EXPECT_EQ(context.Pixel(100, 1 + 5 * kRowHeight + 8) & 0xFFFFFF, 0xF0F0F0u);  // odd rows alternate
  EXPECT_EQ(context.Pixel(100, 1 + 4 * kRowHeight + 8) & 0xFFFFFF, 0xFFFFFFu);
}

// A painter that takes over odd rows.
class OddRows : public ZqListBoxWidget::IItemDrawer {
 public:
  bool Draw(ZqListBoxWidget&, const ZqListBoxWidget::DrawRecord& record) override {
    seen.push_back(record.index);
    // Overwritten on each call, so after a draw these two hold the values of the last row.
    textRect = record.textRect;
    text = record.text->GetText();
    return record.index % 2 == 1;
  }
  std::vector<int32_t> seen;
  ZqRect textRect;
  std::string text;
};

TEST_F(ListBoxTest, ACustomPainterTakesOverTheRowsItDraws) {
  ZqListBoxWidget* list = AddList(3);
  list->SetMargins(6, 8);
  OddRows painter;
  list->SetItemDrawer(&painter);
  ZqRecordingContext context(200, 240);
  list->Draw(context, ZqRect(0, 0, 200, 240));
  // The painter is asked about each row in order, also those it then declines.
  EXPECT_EQ(painter.seen, (std::vector<int32_t>{0, 1, 2}));
  // The 200 pixel list has 198 inside its border. The margins of 6 and 8 leave 6 to 190, measured
  // from the row's own corner.
  EXPECT_EQ(painter.textRect, ZqRect(6, 0, 198 - 8, kRowHeight));
  EXPECT_EQ(painter.text, "Row 2");
  std::vector<std::string> texts;
  for (const auto& t : context.texts) texts.push_back(t.text);
  // Row 1 is missing because the painter claimed it, and the list added nothing of its own.
  EXPECT_EQ(texts, (std::vector<std::string>{"Row 0", "Row 2"}));
  // The painter is a local variable and dies before the fixture takes the list down, so the list
  // must not keep its address.
  list->SetItemDrawer(nullptr);
}

TEST_F(ListBoxTest, ClearingManyRowsRedrawsOneSpanAndResetsTheCaret) {
  ZqListBoxWidget* list = AddList(30);
  ClickAt(RowPoint(0));
  ClickAt(RowPoint(11), kShiftMask);
  // The Shift range includes both ends, 0 and 11.
  ASSERT_EQ(list->GetSelectedCount(), 12);
  list->ClearSelection();
  EXPECT_EQ(list->GetSelectedCount(), 0);
  // Caret, anchor and range end are all forgotten, so the next arrow key starts again at the first
  // selectable row.
  EXPECT_EQ(list->GetCaretIndex(), -1);
  EXPECT_EQ(list->GetAnchorIndex(), -1);
  EXPECT_EQ(list->GetRangeEndIndex(), -1);
  ZqListBoxWidget::LISTBOXITEM* first = nullptr;
  // With nothing selected the call reports 0 items.
  EXPECT_EQ(list->GetSelectedItem(&first), 0);
}

TEST_F(ListBoxTest, ARowHeightBelowOneCountsAsOne) {
  ZqListBoxWidget* list = AddList(3);
  list->SetItemHeight(0);
  EXPECT_EQ(list->GetItemHeight(), 1);
  int32_t index = -1;
  // At a height of 1 and behind the border of 1, y = 2 is row (2 - 1) / 1 = 1. A height kept at 0
  // would have no such answer.
  EXPECT_EQ(list->HitTest(ZqPoint(5, 2), &index, nullptr), list->GetItem(1));
}

TEST_F(ListBoxTest, ACopyTakesTheSettingsButNotTheRows) {
  ZqListBoxWidget* list = AddList(3);
  list->SetMargins(4, 6);
  list->SetAllowEditing(false);
  list->SetDoubleClickTime(700);
  ZqWidget* copy = list->Clone(true);
  auto* other = dynamic_cast<ZqListBoxWidget*>(copy);
  ASSERT_NE(other, nullptr);
  // Rows stay with the original even though the copy is asked for with true; settings such as the
  // row height come along.
  EXPECT_EQ(other->GetItemCount(), 0);
  EXPECT_FALSE(other->IsEditingAllowed());
  EXPECT_EQ(other->GetDoubleClickTime(), 700u);
  EXPECT_EQ(other->GetItemHeight(), kRowHeight);
  ASSERT_NE(other->GetEditor(), nullptr);
  // One child and no more: the copy has a single editor of its own, whose parent is the copy and
  // not the original list.
  EXPECT_EQ(other->GetChildCount(), 1);
  EXPECT_EQ(other->GetEditor()->GetParent(), other);
  // The copy has no parent, so it is deleted here, and its editor goes with the tree below it.
  delete copy;
}

}  // namespace
