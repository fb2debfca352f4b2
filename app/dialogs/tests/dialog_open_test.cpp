/*
 * Checks how dialogs come into being and go away, along with the unit conversion, font measures
 * and lookups that opening them rests on. The DialogTest cases open a dialog from the fixture's
 * template, then act on it through injected input or direct calls. They read the outcome from the
 * procedure's log, the dialog's state or the headless window's record. Pixel values there depend
 * on the fixture's base units of 6 by 13, while the plain tests use neither owner nor log.
 */
#include <gtest/gtest.h>

#include "app/dialogs/dialog_messages.h"
#include "app/dialogs/tests/dialog_fixture.h"
#include "app/utilities/module_record.h"
#include "gui/toolkit/port/zq_window_placement.h"

namespace {

// The first four numbers are a position and a size in dialog units; pixels holds the expected
// left, top, right and bottom edges.
struct UnitCase {
  const char* name;
  int16_t x, y, cx, cy;
  ZqRect pixels;
};

class DialogUnits : public ::testing::TestWithParam<UnitCase> {};

// Base units 6 x 13: a horizontal unit is 1.5 pixels, a vertical one
// 1.625; each edge rounds on its own, halves away from zero.
TEST_P(DialogUnits, EdgesConvertWithTheBaseUnits) {
  const UnitCase& c = GetParam();
  // For "Halves" the left edge is 7 * 1.5 = 10.5, so 11, and the right one 57 * 1.5 = 85.5, so 86.
  EXPECT_EQ(QvDlgUnitsToPixels(c.x, c.y, c.cx, c.cy, QvDlgBaseUnits{6, 13}), c.pixels);
}

// "Negative" tells edges from sizes: -3 * 1.5 = -4.5 goes to -5 and 3 * 1.5 = 4.5 to 5. Adding the
// converted width of 9 to -5 would give 4 instead.
INSTANTIATE_TEST_SUITE_P(All, DialogUnits,
                         ::testing::Values(UnitCase{"Origin", 0, 0, 4, 8, ZqRect(0, 0, 6, 13)},
                                           UnitCase{"Halves", 7, 7, 50, 14, ZqRect(11, 11, 86, 34)},
                                           UnitCase{"Button", 150, 150, 50, 14, ZqRect(225, 244, 300, 267)},
                                           UnitCase{"Negative", -3, -4, 6, 8, ZqRect(-5, -7, 5, 7)}),
                         [](const ::testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.name); });

// Runs without the fixture, and so without its injected units, and starts and stops the toolkit
// itself. The measures are checked as ranges, while the face and the pixel height must match
// exactly.
TEST(DialogBaseUnits, TheDialogFontMeasuresAsASmallSansFace) {
  ZqToolkitInit(0);
  const QvDlgBaseUnits units = QvDlgGetBaseUnits("MS Shell Dlg", 8);
  EXPECT_GE(units.x, 5);
  EXPECT_LE(units.x, 8);
  EXPECT_GE(units.y, 11);
  EXPECT_LE(units.y, 16);
  EXPECT_STREQ(QvDlgFont("MS Shell Dlg").faceName, "DejaVu Sans");
  EXPECT_EQ(QvDlgFontPixels(8), 11);
  ZqToolkitShutdown();
}

TEST_F(DialogTest, ADialogOpensAsATitledWindowOverItsOwnerInitialisedOnce) {
  // The owner is moved away from the origin so that the dialog's position, expected at 40,30, can
  // only have come from it.
  ZqMoveWindow(owner_->GetNativeWindow(), ZqPoint(40, 30));
  int shown = 0;
  // Counts the calls of the show hook, to prove that opening shows the dialog once.
  QvDlgSetShowHook([](QvDlgWindow*, void* user) { ++*static_cast<int*>(user); }, &shown);
  QvDlgWindow* dialog = Open(kQvDlgTestTemplate);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Take(), (QvDlgLog{"init 77"}));
  EXPECT_EQ(dialog->GetClientSize(), ZqPoint(393, 276));
  ZqHeadlessWindowInfo info;
  ASSERT_TRUE(ZqHeadlessGetWindow(dialog->GetWindow(), &info));
  EXPECT_EQ(info.title, "Test dialog");
  EXPECT_EQ(info.owner, owner_->GetNativeWindow());
  EXPECT_EQ(info.position, ZqPoint(40, 30));
  EXPECT_EQ(QvDlgFromWindow(dialog->GetWindow()), dialog);
  // The first tab stop has the focus; OK is the default button.
  EXPECT_EQ(dialog->GetFocus(), dialog->GetControl(1));
  EXPECT_EQ(dialog->GetDefaultId(), 1);
  EXPECT_EQ(dialog->GetControl(1)->rect, ZqRect(225, 244, 300, 267));
  // A drop list's box is one line high; the rest of its height is the list's.
  EXPECT_EQ(dialog->GetControl(30)->rect, ZqRect(150, 41, 270, 62));
  // The template's box runs from 25 to 85 units, in pixels 41 to 138. The closed box ends at 62,
  // and the remaining 76 go to the list.
  EXPECT_EQ(dialog->GetControl(30)->dropHeight, 76);
  EXPECT_FALSE(dialog->GetControl(70)->enabled);
  EXPECT_FALSE(dialog->GetControl(71)->visible);
}

TEST_F(DialogTest, AProcedureRefusingTheDefaultFocusLeavesNone) {
  // An answer of 0 to the init message says that the procedure looks after the focus itself, so
  // the dialog must not set it.
  script_.initAnswer = 0;
  QvDlgWindow* dialog = Open(kQvDlgTestTemplate);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->GetFocus(), nullptr);
}

TEST_F(DialogTest, TemplatesAreFoundInTheModuleRecord) {
  // The list of templates ends with a null pointer, which stops the search for 901.
  const QvDlgTemplate* const templates[] = {&kQvDlgTestTemplate, nullptr};
  const QvModuleRecord module{"Test", {1, 0, 0, 0}, "Ironwake: Test", templates, nullptr, nullptr};
  EXPECT_EQ(QvFindDialogTemplate(&module, 900), &kQvDlgTestTemplate);
  EXPECT_EQ(QvFindDialogTemplate(&module, 901), nullptr);
  EXPECT_EQ(QvFindDialogTemplate(nullptr, 900), nullptr);
  EXPECT_EQ(QvDlgCreate(&module, 901, owner_->GetNativeWindow(), QvDlgTestProc, &script_, 0), nullptr);
  QvDlgWindow* dialog = QvDlgCreate(&module, 900, owner_->GetNativeWindow(), QvDlgTestProc, &script_, 5);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->GetModule(), &module);
  // A single init line shows that the failed attempt with 901 never called the procedure.
  EXPECT_EQ(Take(), (QvDlgLog{"init 5"}));
}

TEST(ModuleResources, FoundByNumberOrByNameWithoutCase) {
  static constexpr uint8_t kBytes[] = {1, 2, 3};
  // Both entries share the same bytes, so the checks compare entry addresses. The last entry, with
  // neither number nor name, ends the list, and a lookup by name passes 0 as the number.
  const QvModuleResource list[] = {{104, nullptr, kBytes, 3}, {0, "Logo", kBytes, 2}, {0, nullptr, nullptr, 0}};
  EXPECT_EQ(QvFindModuleResource(list, 104, nullptr), &list[0]);
  EXPECT_EQ(QvFindModuleResource(list, 0, "LOGO"), &list[1]);
  EXPECT_EQ(QvFindModuleResource(list, 105, nullptr), nullptr);
  EXPECT_EQ(QvFindModuleResource(list, 0, "other"), nullptr);
  EXPECT_EQ(QvFindModuleResource(nullptr, 104, nullptr), nullptr);
}

TEST_F(DialogTest, ACloseRequestAsksTheProcedureThenCancels) {
  QvDlgWindow* dialog = Open(kQvDlgTestTemplate);
  Take();
  Port(dialog)->InjectClose();
  // The procedure left the close unanswered, so the dialog turns it into its Cancel command.
  // Nothing here ends the dialog, so it can be asked again.
  EXPECT_EQ(Take(), (QvDlgLog{"close", "command 2 0"}));
  script_.handleClose = true;
  Port(dialog)->InjectClose();
  // Once the procedure answers the close itself, no Cancel follows.
  EXPECT_EQ(Take(), (QvDlgLog{"close"}));
}

TEST_F(DialogTest, DestroyingSaysSoAndTheWindowGoes) {
  QvDlgWindow* dialog = Open(kQvDlgTestTemplate);
  // Kept because the dialog must not be asked for its window once it has been collected.
  const ZqNativeWindow window = dialog->GetWindow();
  Take();
  dialog->Destroy();
  EXPECT_EQ(Take(), (QvDlgLog{"destroy"}));
  // The dialog leaves the count and the lookup at once; the headless window is checked only after
  // the destroyed dialogs are collected.
  EXPECT_EQ(QvDlgOpenCount(), 0);
  EXPECT_EQ(QvDlgFromWindow(window), nullptr);
  QvDlgCollectDestroyed();
  EXPECT_FALSE(ZqHeadlessGetWindow(window, nullptr));
}

TEST_F(DialogTest, ADialogDestroyedByItsOwnClickIsFreedAfterTheClick) {
  script_.destroyOnCommand = 1;
  QvDlgWindow* dialog = Open(kQvDlgTestTemplate);
  Take();
  // Destroy runs inside the click, and Click then still asks the dialog whether it is destroyed.
  // The object must therefore outlive the input being handled.
  Click(dialog, Centre(dialog->GetControl(1)));
  EXPECT_EQ(Take(), (QvDlgLog{"command 1 0", "destroy"}));
  QvDlgStepAll();
  EXPECT_EQ(QvDlgOpenCount(), 0);
}

TEST_F(DialogTest, ADialogDestroyedDuringItsInitialisationIsNoneToItsCreator) {
  const QvDlgProc destroyAtInit = [](QvDlgWindow* d, uint32_t m, uintptr_t w, intptr_t l) -> intptr_t {
    if (m == kQvWmInitDialog) d->Destroy();
    return QvDlgTestProc(d, m, w, l);
  };
  EXPECT_EQ(QvDlgCreateIndirect(nullptr, kQvDlgTestTemplate, owner_->GetNativeWindow(), destroyAtInit, &script_, 1),
            nullptr);
  // Destroy is called before the init message is passed on, so its line comes first. The dialog's
  // user data must still be readable after that, as the procedure logs through it.
  EXPECT_EQ(Take(), (QvDlgLog{"destroy", "init 1"}));
  EXPECT_EQ(QvDlgOpenCount(), 0);
}

TEST_F(DialogTest, TimersReachTheProcedure) {
  QvDlgWindow* dialog = Open(kQvDlgTestTemplate);
  Take();
  dialog->SetTimer(7, 100);
  // Ends with the second tick, around 200 ms; the 1000 is a limit that stops the test from hanging
  // if no timer arrives.
  Port(dialog)->RunUntil([&] { return script_.log.size() >= 2; }, 1000);
  EXPECT_EQ(Take(), (QvDlgLog{"timer 7", "timer 7"}));
  dialog->KillTimer(7);
  // The condition is never true, so the full 500 ms pass, time for five ticks if the timer were
  // still alive.
  Port(dialog)->RunUntil([] { return false; }, 500);
  EXPECT_TRUE(Take().empty());
}

TEST_F(DialogTest, RetitlingTheDialogRetitlesItsWindow) {
  QvDlgWindow* dialog = Open(kQvDlgTestTemplate);
  // A null control means the dialog itself. The owner is checked as well, since a new title must
  // not cut the window loose from it.
  dialog->SetText(nullptr, "Renamed");
  ZqHeadlessWindowInfo info;
  ASSERT_TRUE(ZqHeadlessGetWindow(dialog->GetWindow(), &info));
  EXPECT_EQ(info.title, "Renamed");
  EXPECT_EQ(info.owner, owner_->GetNativeWindow());
}

}  // namespace
