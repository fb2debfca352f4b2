// What the manager reports becomes the dialog's hooks: radio groups under
// their leader's id, the program's changes apart from the user's, the
// slider's reports with and without deferral, the list records.
#include <gtest/gtest.h>

#include "app/dialogs/dialog_messages.h"
#include "app/dialogs/tests/qv_dialog_fixture.h"

namespace {

// Lists of these stand in an extra pair of parentheses inside EXPECT_EQ, because the preprocessor
// would otherwise split the macro's arguments at the commas between the braces.
typedef std::vector<std::string> Lines;

TEST_F(NativeDialogTest, RadioButtonsReportTheirGroupLeader) {
  LoggedDialog dialog(601, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  Take(dialog);
  QvDlgWindow* w = WindowOf(dialog);
  // Button 12 is clicked first because its own id differs from its leader's: the 11 in the log can
  // only come from the group. Button 31 follows a static that started a new group, hence the -1.
  Click(w, Centre(w->GetControl(12)));
  Click(w, Centre(w->GetControl(11)));
  Click(w, Centre(w->GetControl(31)));
  EXPECT_EQ(Take(dialog), (Lines{"changed 11 user", "changed 11 user", "changed -1 user"}));
  // Ends the run while the dialog, which is also its own delegate, is still alive to be told of
  // it.
  dialog.End(2);
}

TEST_F(NativeDialogTest, TextSetThroughAnAdapterIsTheProgramsChangeOnce) {
  LoggedDialog dialog(600, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  Take(dialog);
  // The whole log is compared, so a second report of the same change, one from the adapter and one
  // from the control, would fail here.
  EXPECT_EQ(dialog.GetControl(20)->SetText("12"), 0);
  EXPECT_EQ(Take(dialog), (Lines{"changed 20 program"}));
  // Typing is the user's.
  QvDlgWindow* w = WindowOf(dialog);
  // Keys go to the control with the focus, so the edit has to have it before the key is sent.
  w->SetFocus(w->GetControl(20));
  Key(w, 'x', 0, "x");
  EXPECT_EQ(Take(dialog), (Lines{"changed 20 user"}));
  dialog.End(2);
}

TEST_F(NativeDialogTest, ControlsWithoutIdAreNotBoundAndUnknownIdsGetTheNullControl) {
  LoggedDialog dialog(600, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  // The map is searched by unsigned long, so -1 turns into that type's largest value, the key the
  // static would have if it were bound.
  EXPECT_EQ(dialog.GetMap()->count(static_cast<unsigned long>(-1)), 0u);
  EXPECT_EQ(dialog.GetControl(20)->GetId(), 20);
  // An unknown id gives the one shared null control. The same holds for a known id once the window
  // has gone, so a pointer from GetControl must not be kept past End.
  EXPECT_EQ(dialog.GetControl(999), QvNullCtrl::Get());
  dialog.End(2);
  // The adapters go with the window.
  EXPECT_EQ(dialog.GetControl(20), QvNullCtrl::Get());
}

TEST_F(NativeDialogTest, ATabChangeIsKeptOnlyWhenTheDialogAnswersSo) {
  LoggedDialog dialog(604, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  QvDlgWindow* w = WindowOf(dialog);
  QvDlgControl* tab = w->GetControl(50);
  const ZqRect second = tab->TabRects()[1];
  const ZqPoint at((second.left + second.right) / 2, (second.top + second.bottom) / 2);
  // The refused click comes first, while tab 0 is still current. After an accepted one the second
  // tab would be current already and a refusal could not be told from a click that changes
  // nothing.
  dialog.tabChangeAnswer = 1;
  Click(w, at);
  EXPECT_EQ(tab->currentTab, 0);
  dialog.tabChangeAnswer = 0;
  Click(w, at);
  EXPECT_EQ(tab->currentTab, 1);
  // Only the last line is compared, since the log was not emptied after Create and still begins
  // with "init".
  EXPECT_EQ(Take(dialog).back(), "changed 50 user");
  dialog.End(2);
}

struct SliderCase {
  const char* name;
  bool deferred;
  std::vector<std::pair<uint16_t, int32_t>> codes;  // scroll code, position by then
  // How many "changed" lines the whole sequence must leave, not how many a single step does.
  int32_t reports;
};

class SliderRule : public NativeDialogTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderRule, ReportsAsTheRuleSays) {
  const SliderCase& c = GetParam();
  LoggedDialog dialog(600, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  Take(dialog);
  QvDlgWindow* w = WindowOf(dialog);
  QvDlgControl* slider = w->GetControl(c.deferred ? 61 : 60);
  for (const auto& step : c.codes) {
    // The position is set in the control before the message goes out, so the control and the
    // message agree whichever of them is read.
    slider->position = step.second;
    // The scroll code fills the low 16 bits and the position the bits above: code 5 at position 20
    // is 5 + 20 * 65536 = 1310725. Positions in the cases must therefore stay between 0 and 65535.
    w->Send(kQvWmHScroll, step.first | (static_cast<uintptr_t>(step.second) << 16),
            reinterpret_cast<intptr_t>(slider));
  }
  std::string line = QvDlgLine("changed ", slider->id);
  line.append(" user");
  // Builds as many copies of the line as reports are expected. With 0 the list is empty, so a
  // single report fails the case.
  EXPECT_EQ(Take(dialog), Lines(static_cast<size_t>(c.reports), line));
  dialog.End(2);
}

// In ThumbPositionInsideADrag the lone first move (code 5) reports nothing, which fits the two
// reports of Drag, for 20 and 30. A deferred drag is judged by where it ends: from 10 to 30 gives
// one report, from 10 back to 10 none. Code 4 reports by itself even when deferred, but is silent
// within a drag. The names become part of the test names, where GoogleTest takes letters and
// digits but no spaces.
INSTANTIATE_TEST_SUITE_P(
    Native, SliderRule,
    ::testing::Values(SliderCase{"LinesAndPages", false, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, 4},
                      SliderCase{"LinesAndPagesDeferred", true, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}, 0},
                      SliderCase{"Drag", false, {{5, 10}, {5, 20}, {5, 30}, {8, 30}}, 2},
                      SliderCase{"DragDeferred", true, {{5, 10}, {5, 20}, {5, 30}, {8, 30}}, 1},
                      SliderCase{"DragBackDeferred", true, {{5, 10}, {5, 20}, {5, 10}, {8, 10}}, 0},
                      SliderCase{"ThumbPositionOutsideADrag", true, {{4, 7}}, 1},
                      SliderCase{"ThumbPositionInsideADrag", false, {{5, 1}, {4, 2}, {8, 2}}, 0},
                      SliderCase{"TopAndBottom", false, {{6, 0}, {7, 100}}, 0}),
    [](const ::testing::TestParamInfo<SliderCase>& info) { return std::string(info.param.name); });

TEST_F(NativeDialogTest, ListRecordsFillTheListsAsTheDialogOpens) {
  LoggedDialog dialog(602, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  QvDlgWindow* w = WindowOf(dialog);
  // Asserted, not just expected, because the next line reads item 0 and an empty list would be
  // read past its end.
  ASSERT_EQ(w->GetControl(40)->items.size(), 1u);
  EXPECT_EQ(w->GetControl(40)->items[0].text, "One");
  ASSERT_EQ(w->GetControl(41)->items.size(), 1u);
  EXPECT_EQ(w->GetControl(41)->items[0].text, "Two");
  ASSERT_EQ(w->GetControl(42)->items.size(), 1u);
  EXPECT_EQ(w->GetControl(42)->items[0].text, "Three");
  dialog.End(2);
}

TEST_F(NativeDialogTest, AListRecordLongerThanItsDataEndsTheWalk) {
  LoggedDialog dialog(603, Owner());
  // Create still returns 0: a bad record stops the filling of the lists but not the opening, and
  // the items from the records before it stay.
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  const QvDlgControl* list = WindowOf(dialog)->GetControl(40);
  ASSERT_EQ(list->items.size(), 2u);
  EXPECT_EQ(list->items[1].text, "B");
  dialog.End(2);
}

}  // namespace

namespace {

// Writes down the keys a dialog that wants them all is handed.
class KeyTakingDialog : public LoggedDialog {
 public:
  KeyTakingDialog(bool wantsAll, ZqNativeWindow parent) : LoggedDialog(600, parent, wantsAll ? 1 : 0) {}
  // The arguments change meaning with the message: for a key wparam is its code, for a character
  // it points to the text and lparam is the length. The base class answers nothing but a tab's
  // notification, so keys are written down here yet still returned as unhandled.
  bool OnMessage(uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t* result) override {
    if (message == kQvWmKeyDown) log.push_back(QvDlgLine("key down ", static_cast<int64_t>(wparam)));
    if (message == kQvWmKeyUp) log.push_back(QvDlgLine("key up ", static_cast<int64_t>(wparam)));
    if (message == kQvWmChar) {
      log.push_back("char " +
                    std::string(reinterpret_cast<const char*>(wparam), static_cast<size_t>(lparam)));
    }
    return LoggedDialog::OnMessage(message, wparam, lparam, result);
  }
};

class WantsAllKeys : public NativeDialogTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WantsAllKeys, KeysGoOnInsteadOfTheDialogsOwnHandling) {
  const bool wantsAll = GetParam();
  KeyTakingDialog dialog(wantsAll, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  Take(dialog);
  QvDlgWindow* w = WindowOf(dialog);
  // Edit 20 gets the focus so that the 'q' has somewhere to go when the dialog does not want all
  // keys.
  w->SetFocus(w->GetControl(20));
  Key(w, 'q', 0, "q");
  Key(w, kXkEscape);
  if (wantsAll) {
    // The logged codes are not the values passed to Key: 'q' is 113 as a character but arrives as
    // 17, so keys are translated on the way to the hook. Escape brings no "char" line.
    EXPECT_EQ(Take(dialog), (Lines{"key down 17", "char q", "key up 17", "key down 50", "key up 50"}));
    EXPECT_EQ(w->GetControl(20)->text, "");
    // Escape was handed over and not acted on, so the window is still open and the test has to end
    // it. In the other branch Escape has closed it already.
    ASSERT_NE(WindowOf(dialog), nullptr);
    dialog.End(2);
  } else {
    EXPECT_EQ(Take(dialog), (Lines{"changed 20 user", "completed 2"}));
    EXPECT_EQ(WindowOf(dialog), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Flags, WantsAllKeys, ::testing::Bool());

}  // namespace

namespace {

// Whether the controls of ids are on show.
std::vector<bool> Shown(QvDlgWindow* w, std::initializer_list<int32_t> ids) {
  std::vector<bool> out;
  // The ids have to exist in the window, as the result of GetControl is used unchecked. Controls
  // of a hidden page do exist; they are just not visible.
  for (int32_t id : ids) out.push_back(w->GetControl(id)->visible);
  return out;
}

TEST_F(NativeDialogTest, TabPagesAreTheirTemplatesControlsShownWithTheirTab) {
  LoggedDialog dialog(606, Owner());
  ASSERT_EQ(dialog.Create(false, &dialog, nullptr), 0);
  QvDlgWindow* w = WindowOf(dialog);
  QvDlgControl* tab = w->GetControl(50);
  // Bound into the dialog's map, placed on the tab's page area, the page's
  // list records applied, its default button not the dialog's.
  ASSERT_NE(w->GetControl(110), nullptr);
  ASSERT_NE(w->GetControl(120), nullptr);
  EXPECT_NE(dialog.GetControl(110), QvNullCtrl::Get());
  EXPECT_NE(dialog.GetControl(120), QvNullCtrl::Get());
  const ZqRect area = tab->TabDisplayRect();
  const QvDlgBaseUnits units = w->GetBaseUnits();
  // The page's control sits at 4, 4 in its template. Those are dialog units counted from the tab's
  // page area, so they are turned into pixels and added to its corner.
  EXPECT_EQ(w->GetControl(110)->rect.TopLeft(),
            ZqPoint(area.left + QvDlgUnitsToPixelsX(4, units), area.top + QvDlgUnitsToPixelsY(4, units)));
  ASSERT_EQ(w->GetControl(111)->items.size(), 1u);
  EXPECT_EQ(w->GetControl(111)->items[0].text, "Left");
  EXPECT_EQ(w->GetDefaultId(), 1);
  // 112 is hidden by its own template although its page is current, and 120 because its page is
  // not.
  EXPECT_EQ(Shown(w, {110, 111, 112, 120}), (std::vector<bool>{true, true, false, false}));

  // The program's switch, the user's, a refused one, a page without template.
  ASSERT_EQ(dialog.GetControl(50)->SetValue(1), 0);
  EXPECT_EQ(Shown(w, {110, 111, 112, 120}), (std::vector<bool>{false, false, false, true}));
  const ZqRect first = tab->TabRects()[0];
  const ZqPoint onFirst((first.left + first.right) / 2, (first.top + first.bottom) / 2);
  dialog.tabChangeAnswer = 1;
  // Refused, so the second page has to stay on show although the first tab was clicked.
  Click(w, onFirst);
  EXPECT_EQ(Shown(w, {110, 120}), (std::vector<bool>{false, true}));
  dialog.tabChangeAnswer = 0;
  Click(w, onFirst);
  EXPECT_EQ(Shown(w, {110, 111, 120}), (std::vector<bool>{true, true, false}));
  // The third tab, "Missing", has no template: the old page goes and nothing takes its place.
  ASSERT_EQ(dialog.GetControl(50)->SetValue(2), 0);
  EXPECT_EQ(Shown(w, {110, 120}), (std::vector<bool>{false, false}));

  // Removing the current tab shows the first page left; hiding the tab
  // hides every page, showing it brings back the current one.
  ASSERT_EQ(dialog.GetControl(50)->SetValue(1), 0);
  // Removes the tab at index 1. The line before made that one current, as index 2 was still
  // selected from the step above.
  ASSERT_EQ(dialog.GetControl(50)->Command(1, 1, 0, 0, nullptr, nullptr), 0);
  EXPECT_EQ(Shown(w, {110, 120}), (std::vector<bool>{true, false}));
  dialog.GetControl(50)->Show(false);
  EXPECT_EQ(Shown(w, {50, 110, 111, 120}), (std::vector<bool>{false, false, false, false}));
  dialog.GetControl(50)->Show(true);
  // 112 stays hidden here too, so showing the tab restores what was visible and does not simply
  // show every control of the page.
  EXPECT_EQ(Shown(w, {50, 110, 111, 112, 120}), (std::vector<bool>{true, true, true, false, false}));
  dialog.End(2);
}

}  // namespace
