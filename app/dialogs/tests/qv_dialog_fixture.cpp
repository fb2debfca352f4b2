/*
 * Builds the module record that the native dialog tests open their dialogs from, and the hooks
 * that write down what such a dialog is told. The parts are tied by value, not by pointer: a
 * LoggedDialog picks a template by id, kInits holds list data under the same id, and a tab finds
 * its pages by template name. A test opens a dialog, drives its window and reads the log with
 * Take, which also empties it, so a comparison covers just what came since the last one. Posted
 * commands go to a vector of their own, apart from the log.
 */
#include "app/dialogs/tests/qv_dialog_fixture.h"

#include "app/dialogs/dialog_messages.h"
#include "app/dialogs/dialog_styles.h"

namespace {

constexpr uint32_t kChild = kQvWsChild | kQvWsVisible;
// Items that use kChild alone are left out of the tab order, as are the second and later buttons
// of a radio group.
constexpr uint32_t kTab = kChild | kQvWsTabStop;

// The tests reach these controls by id, so an id is part of the contract while the order and the
// places are not. Slider 61 has one style bit more than slider 60, and the slider cases take it as
// the deferred one. The last static has id -1 and is there to show that such a control is not
// bound in the dialog's map.
const QvDlgItemTemplate kAll[] = {
    {"Button", 1, kTab | kQvWsGroup | kQvBsDefPushButton, "OK", 150, 150, 50, 14},
    {"Button", 2, kTab | kQvBsPushButton, "Cancel", 205, 150, 50, 14},
    {"Button", 7, kTab | kQvBsPushButton, "Other", 7, 150, 50, 14},
    {"Button", 10, kTab | kQvBsAutoCheckBox, "Check", 7, 7, 80, 10},
    {"Edit", 20, kTab | kQvWsGroup | kQvWsBorder, "", 100, 7, 80, 14},
    {"msctls_trackbar32", 60, kTab, "", 135, 100, 120, 15},
    {"msctls_trackbar32", 61, kTab | 0x80000u, "", 135, 120, 120, 15},
    {"Static", -1, kChild, "No id", 100, 140, 40, 8},
};
// The control count comes from the array itself, here and in the templates below, so adding an
// item needs no second edit.
const QvDlgTemplate kAllTemplate = {600,
                                    kQvWsPopup | kQvWsCaption,
                                    "Native",
                                    "MS Shell Dlg",
                                    8,
                                    262,
                                    170,
                                    kAll,
                                    static_cast<uint32_t>(sizeof kAll / sizeof kAll[0])};

// The group bit starts a new group and the items after it belong to it. Button 12 therefore falls
// under 11, and a click on either is reported as 11. The static 30 starts the next group, so
// button 31 has no radio button as its leader and is reported as -1.
const QvDlgItemTemplate kRadios[] = {
    {"Button", 11, kTab | kQvWsGroup | kQvBsAutoRadioButton, "One", 7, 7, 60, 10},
    {"Button", 12, kChild | kQvBsAutoRadioButton, "Two", 7, 20, 60, 10},
    {"Static", 30, kChild | kQvWsGroup, "Label", 7, 40, 60, 8},
    {"Button", 31, kChild | kQvBsAutoRadioButton, "Orphan", 7, 52, 60, 10},
};
const QvDlgTemplate kRadioTemplate = {601,
                                      kQvWsPopup | kQvWsCaption,
                                      "Radios",
                                      nullptr,
                                      8,
                                      120,
                                      80,
                                      kRadios,
                                      static_cast<uint32_t>(sizeof kRadios / sizeof kRadios[0])};

const QvDlgItemTemplate kLists[] = {
    {"ListBox", 40, kTab | kQvWsBorder, "", 7, 7, 80, 60},
    {"ComboBox", 41, kTab | kQvCbsDropDownList, "", 100, 7, 80, 60},
    {"ComboBox", 42, kTab | kQvCbsDropDown, "", 100, 30, 80, 60},
};
// Shares kLists with the template after it. The two differ in their id, and the id alone decides
// which records of kInits fill the lists.
const QvDlgTemplate kListTemplate = {602,
                                     kQvWsPopup | kQvWsCaption,
                                     "Lists",
                                     nullptr,
                                     8,
                                     200,
                                     100,
                                     kLists,
                                     static_cast<uint32_t>(sizeof kLists / sizeof kLists[0])};
// The same lists with a record longer than its data after two good ones.
const QvDlgTemplate kBadListTemplate = {603,
                                        kQvWsPopup | kQvWsCaption,
                                        "Lists",
                                        nullptr,
                                        8,
                                        200,
                                        100,
                                        kLists,
                                        static_cast<uint32_t>(sizeof kLists / sizeof kLists[0])};

// The up-down control 21 follows edit 20 directly because an auto-buddy control takes the item
// before it as its partner, so keep the two together. The text of tab 50 is cut at the backslashes
// into three tabs, none of which names a template of this module.
const QvDlgItemTemplate kAdapted[] = {
    {"Button", 1, kTab | kQvWsGroup | kQvBsDefPushButton, "OK", 150, 150, 50, 14},
    {"Button", 7, kTab | kQvBsPushButton, "Other", 7, 150, 50, 14},
    {"Button", 10, kTab | kQvBsAutoCheckBox, "Check", 7, 7, 80, 10},
    {"Button", 11, kTab | kQvWsGroup | kQvBsAutoRadioButton, "One", 7, 20, 60, 10},
    {"Button", 12, kChild | kQvBsAutoRadioButton, "Two", 7, 32, 60, 10},
    {"Button", 13, kChild | kQvBsAutoRadioButton, "Three", 7, 44, 60, 10},
    {"Edit", 20, kTab | kQvWsGroup | kQvWsBorder, "", 100, 7, 60, 14},
    {"msctls_updown32", 21, kChild | kQvUdsAutoBuddy, "", 160, 7, 10, 14},
    {"ComboBox", 30, kTab | kQvCbsDropDownList | kQvCbsSort, "", 100, 25, 80, 60},
    {"ComboBox", 31, kTab | kQvCbsDropDown, "", 190, 25, 60, 60},
    {"SysListView32", 40, kTab | kQvWsBorder | 0x2, "", 7, 60, 120, 80},
    {"SysTabControl32", 50, kTab, "General\\Advanced Options\\Third", 135, 50, 120, 40},
    {"msctls_trackbar32", 60, kTab, "", 135, 100, 120, 15},
    {"msctls_progress32", 70, kChild, "", 135, 120, 120, 10},
    {"Static", 80, kChild, "Label", 200, 150, 40, 8},
};
const QvDlgTemplate kAdaptedTemplate = {604,
                                        kQvWsPopup | kQvWsCaption,
                                        "Adapters",
                                        nullptr,
                                        8,
                                        262,
                                        170,
                                        kAdapted,
                                        static_cast<uint32_t>(sizeof kAdapted / sizeof kAdapted[0])};

// Item 90 starts without a picture, which the tests load later. Item 91 names its icon by number
// in its text, and loading another one changes that text.
const QvDlgItemTemplate kPictures[] = {
    {"Static", 90, kChild | kQvSsBitmap, "", 7, 7, 16, 16},
    {"Static", 91, kChild | kQvSsIcon, "#32516", 40, 7, 20, 20},
};
const QvDlgTemplate kPictureTemplate = {605,
                                        kQvWsPopup | kQvWsCaption,
                                        "Pictures",
                                        nullptr,
                                        8,
                                        100,
                                        60,
                                        kPictures,
                                        static_cast<uint32_t>(sizeof kPictures / sizeof kPictures[0])};

// A tab whose first two pages are templates of the module (the second's
// name in other case) and whose third has none.
const QvDlgItemTemplate kTabbed[] = {
    {"Button", 1, kTab | kQvWsGroup | kQvBsDefPushButton, "OK", 200, 150, 50, 14},
    {"SysTabControl32", 50, kTab, "Output\\Advanced Routing\\Missing", 7, 7, 200, 120},
};
const QvDlgTemplate kTabbedTemplate = {606,
                                       kQvWsPopup | kQvWsCaption,
                                       "Tabbed",
                                       nullptr,
                                       8,
                                       262,
                                       170,
                                       kTabbed,
                                       static_cast<uint32_t>(sizeof kTabbed / sizeof kTabbed[0])};
// Button 112 tests two rules at once. It lacks the visible bit, so it must stay hidden even while
// its page is shown, and it has the default style, which must not take the default from button 1
// of the dialog around it.
const QvDlgItemTemplate kOutputPage[] = {
    {"Button", 110, kTab | kQvBsAutoCheckBox, "Mono", 4, 4, 60, 10},
    {"ComboBox", 111, kTab | kQvCbsDropDownList, "", 4, 20, 80, 60},
    {"Button", 112, kQvWsChild | kQvBsDefPushButton, "Hidden", 4, 40, 50, 14},
};
// The name is what joins this page to its tab: "Output" finds "OUTPUT" whatever the case.
const QvDlgTemplate kOutputTemplate = {
    607,     kQvWsChild,  "",
    nullptr, 8,           190,
    100,     kOutputPage, static_cast<uint32_t>(sizeof kOutputPage / sizeof kOutputPage[0]),
    "OUTPUT"};
const QvDlgItemTemplate kRoutingPage[] = {
    {"Edit", 120, kTab | kQvWsBorder, "", 4, 4, 60, 14},
};
// Found from the tab text "Advanced Routing", so a space in the text matches an underscore in the
// name as well as the case being ignored.
const QvDlgTemplate kRoutingTemplate = {608,
                                        kQvWsChild,
                                        "",
                                        nullptr,
                                        8,
                                        190,
                                        100,
                                        kRoutingPage,
                                        static_cast<uint32_t>(sizeof kRoutingPage / sizeof kRoutingPage[0]),
                                        "advanced_routing"};

// Filed under the page's own id 607, not under 606 of the dialog that holds the tab, so it is
// applied with the page's controls.
const uint8_t kPageInit[] = {
    111, 0, 0x03, 0x04, 4, 0, 0, 0, 'L', 'e', 'f', 't',  //
    0,   0,
};

const uint8_t kListInit[] = {
    40, 0, 0x01, 0x04, 3, 0, 0, 0, 'O', 'n', 'e',            //
    41, 0, 0x03, 0x04, 4, 0, 0, 0, 'T', 'w', 'o', 0,         //
    42, 0, 0x34, 0x12, 5, 0, 0, 0, 'T', 'h', 'r', 'e', 'e',  //
    0,  0,
};
// The first two records give list 40 the items "A" and "B". The third must stay the last one and
// stay too long for the array, or the test of the cut-off walk checks nothing.
const uint8_t kBadListInit[] = {
    40, 0, 0x01, 0x04, 1, 0, 0, 0, 'A',  //
    40, 0, 0x01, 0x04, 1, 0, 0, 0, 'B',  //
    40, 0, 0x01, 0x04, 9, 0, 0, 0, 'C',
};
// The data holds zero bytes, so its length has to be given and cannot be found by looking for an
// end. The entry with id 0 closes the table, and new entries go before it.
const QvModuleResource kInits[] = {
    {602, nullptr, kListInit, sizeof kListInit},
    {603, nullptr, kBadListInit, sizeof kBadListInit},
    {607, nullptr, kPageInit, sizeof kPageInit},
    {0, nullptr, nullptr, 0},
};

// No count goes with this table into the module record. The null pointer marks its end, so a new
// template goes before it.
const QvDlgTemplate* const kTemplates[] = {
    &kAllTemplate,     &kRadioTemplate,  &kListTemplate,   &kBadListTemplate, &kAdaptedTemplate,
    &kPictureTemplate, &kTabbedTemplate, &kOutputTemplate, &kRoutingTemplate, nullptr};

}  // namespace

// A const at namespace scope is local to its source file unless declared extern first, so this
// definition needs the header's declaration to be seen by the other tests. The picture tests copy
// this record and set images in the copy, which leaves the shared one as it is.
const QvModuleRecord kQvNativeTestModule = {"Test",     {1, 0, 0, 0}, "Ironwake: Test",
                                            kTemplates, kInits,       nullptr};

// Logs "init" even when it then refuses, so a refused run still shows that initialisation was
// reached. Returning false makes the run end as aborted.
bool LoggedDialog::OnInitDialog() {
  QvDialog::OnInitDialog();
  log.push_back("init");
  return !refuseInit;
}

bool LoggedDialog::OnCommand(int32_t id) {
  log.push_back(QvDlgLine("command ", id));
  return true;
}

// Writes one line for each call and merges nothing, so the number of lines is the number of
// reports. The slider cases count on that.
void LoggedDialog::OnControlChanged(int32_t id, bool byUser, void*) {
  std::string line = QvDlgLine("changed ", id);
  line.append(byUser ? " user" : " program");
  log.push_back(line);
}

// Records the command before acting on it. If both fields hold the same number, the new command is
// posted first and the dialog ended after. With repostOnPosted at 5, command 5 posts 105, which
// does not match again, so the chain stops there.
void LoggedDialog::OnPostedCommand(int32_t command, int32_t a, int32_t, int32_t, uint64_t, uint64_t) {
  posted.push_back(command);
  (void)a;
  if (command == repostOnPosted) PostCommand(command + 100, 0, 0, 0, 0, 0);
  if (command == endOnPosted) End(5);
}

// The message has to be compared first. For other messages lparam is no pointer to a notification,
// for example a text length of 1 with a character, and reading n->code would then use that number
// as an address. A negative tabChangeAnswer leaves the message unhandled; 1 keeps the current tab
// and 0 lets the change happen.
bool LoggedDialog::OnMessage(uint32_t message, uintptr_t, intptr_t lparam, intptr_t* result) {
  const auto* n = reinterpret_cast<const QvDlgNotify*>(lparam);
  if (message != kQvWmNotify || !n || n->code != kQvTcnSelChanging || tabChangeAnswer < 0) return false;
  *result = tabChangeAnswer;
  return true;
}

// Called because the tests pass the dialog itself as the delegate, so the completion lands in the
// same log, in order with the other hooks.
void LoggedDialog::DialogCompleted(QvDialog*, int32_t result, void*) {
  log.push_back(QvDlgLine("completed ", result));
}

// Swaps the log with an empty vector, so a second call in a row returns nothing. Tests call it
// right after Create to drop "init".
std::vector<std::string> NativeDialogTest::Take(LoggedDialog& dialog) {
  std::vector<std::string> out;
  out.swap(dialog.log);
  return out;
}
