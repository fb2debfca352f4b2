/*
 * Gives the dialog tests a template, a recording procedure and a headless toolkit to run in. Open
 * passes script_ to the procedure as user data; injected clicks and keys go in at the dialog's
 * port, and the procedure appends a line for each message it knows. Take empties that log, so a
 * check sees only what came since the last one. The script's other fields steer the procedure, for
 * instance to end or destroy the dialog on a chosen command.
 */
#include "app/dialogs/tests/dialog_fixture.h"

#include <sstream>
#include <string>

#include "app/dialogs/dialog_messages.h"

namespace {

// Control 71 spells out its styles instead of using this, because it must be a tab stop without
// being visible.
constexpr uint32_t kChild = kQvWsChild | kQvWsVisible;
constexpr uint32_t kTab = kChild | kQvWsTabStop;

// Places and sizes are in dialog units, and the order of the entries is the Tab order. A group
// starts at 11 and the next at 20, which leaves 12 in the radio group of 11.
const QvDlgItemTemplate kItems[] = {
    {"Button", 1, kTab | kQvWsGroup | kQvBsDefPushButton, "&OK", 150, 150, 50, 14},
    {"Button", 2, kTab | kQvBsPushButton, "&Cancel", 205, 150, 50, 14},
    {"Button", 10, kTab | kQvBsAutoCheckBox, "Check", 7, 7, 80, 10},
    {"Button", 11, kTab | kQvWsGroup | kQvBsAutoRadioButton, "One", 7, 20, 60, 10},
    {"Button", 12, kChild | kQvBsAutoRadioButton, "Two", 7, 32, 60, 10},
    {"Edit", 20, kTab | kQvWsGroup | kQvWsBorder, "", 100, 7, 80, 14},
    {"ComboBox", 30, kTab | kQvCbsDropDownList, "", 100, 25, 80, 60},
    {"SysListView32", 40, kTab | kQvLvsReport | kQvWsBorder, "", 7, 50, 120, 80},
    {"SysTabControl32", 50, kTab, "", 135, 50, 120, 40},
    {"msctls_trackbar32", 60, kTab, "", 135, 100, 120, 15},
    {"Button", 70, kTab | kQvWsDisabled, "Off", 7, 150, 40, 14},
    {"Button", 71, kQvWsChild | kQvWsTabStop, "Hidden", 50, 150, 40, 14},
    {"Static", 80, kChild, "Label", 100, 150, 40, 8},
};

}  // namespace

// With base units 6 by 13 the client area is 262 * 6 / 4 = 393 pixels wide and 170 * 13 / 8 =
// 276.25, so 276, high.
const QvDlgTemplate kQvDlgTestTemplate = {900, kQvWsPopup | kQvWsCaption | kQvDsModalFrame, "Test dialog",
                                          "MS Shell Dlg", 8, 262, 170, kItems,
                                          static_cast<uint32_t>(sizeof kItems / sizeof kItems[0])};

// No space is put in between, so the head brings its own: "hscroll 5 " and 62 give "hscroll 5 62".
std::string QvDlgLine(const char* head, int64_t number) {
  std::string out(head);
  out.append(std::to_string(number));
  return out;
}

// Needs a QvDlgScript as the dialog's user data. Messages it does not know get 0 and leave no line
// in the log.
intptr_t QvDlgTestProc(QvDlgWindow* dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  auto* s = static_cast<QvDlgScript*>(dialog->GetUserData());
  std::ostringstream line;
  intptr_t answer = 1;
  switch (message) {
    case kQvWmInitDialog:
      line << "init " << lparam;
      answer = s->initAnswer;
      break;
    case kQvWmCommand: {
      const int32_t id = QvDlgCommandId(wparam);
      line << "command " << id << " " << QvDlgCommandCode(wparam);
      // Logged before End or Destroy runs, since destroying calls this procedure again and its
      // "destroy" line must come second.
      s->log.push_back(line.str());
      if (id == s->endOnCommand) dialog->End(id);
      if (id == s->destroyOnCommand) dialog->Destroy();
      return 1;
    }
    case kQvWmNotify: {
      const auto* n = reinterpret_cast<const QvDlgNotify*>(lparam);
      line << "notify " << n->id << " " << n->code;
      // Only these two codes are read as the longer list view record, which carries the row.
      if (n->code == kQvLvnItemChanged || n->code == kQvNmDblClk) {
        const auto* lv = reinterpret_cast<const QvDlgListViewNotify*>(lparam);
        line << " row " << lv->item;
        if (n->code == kQvLvnItemChanged) line << " " << lv->oldState << ">" << lv->newState;
      }
      // Answering 1 to the question before a tab change refuses it; other notifications get 0.
      answer = n->code == kQvTcnSelChanging && s->refuseTabChange ? 1 : 0;
      break;
    }
    case kQvWmHScroll:
    case kQvWmVScroll:
      // The low 16 bits hold the scroll code and the bits above them the position: 0x280005 is
      // logged as "hscroll 5 40".
      line << (message == kQvWmHScroll ? "hscroll " : "vscroll ") << (wparam & 0xFFFF) << " " << (wparam >> 16);
      break;
    case kQvWmTimer:
      line << "timer " << wparam;
      break;
    case kQvWmClose:
      line << "close";
      answer = s->handleClose ? 1 : 0;
      break;
    case kQvWmDestroy:
      line << "destroy";
      break;
    default:
      return 0;
  }
  s->log.push_back(line.str());
  return answer;
}

// The toolkit must run before the owner port is made. Fixed base units keep the pixel rectangles
// in the tests independent of the fonts installed.
void DialogTest::SetUp() {
  ZqToolkitInit(0);
  ZqHeadlessSetClock(1000);
  QvDlgSetBaseUnits({6, 13});
  QvDlgSetHeadlessWithoutOwner(true);
  owner_ = ZqWindowPortHeadless::Create(800, 600);
  ASSERT_TRUE(owner_);
}

// The show hook goes first because its user pointer may be to a local of the finished test.
// Dialogs are destroyed while their owner still exists, and the toolkit stops last.
void DialogTest::TearDown() {
  QvDlgSetShowHook(nullptr, nullptr);
  QvDlgDestroyAll();
  owner_.reset();
  QvDlgSetBaseUnits({0, 0});
  ZqToolkitShutdown();
}

QvDlgWindow* DialogTest::Open(const QvDlgTemplate& tpl) {
  // 77 is the value passed on with the init message, hence the log line "init 77".
  QvDlgWindow* dialog = QvDlgCreateIndirect(nullptr, tpl, owner_->GetNativeWindow(), QvDlgTestProc, &script_, 77);
  return dialog;
}

ZqWindowPortHeadless* DialogTest::Port(QvDlgWindow* dialog) const {
  // The cast is unchecked and relies on the fixture running without an X display.
  return static_cast<ZqWindowPortHeadless*>(dialog->GetPort());
}

ZqPoint DialogTest::Centre(const QvDlgControl* control) const {
  // Integer halves: the OK button at 225,244,300,267 gives 262,255.
  return ZqPoint((control->rect.left + control->rect.right) / 2, (control->rect.top + control->rect.bottom) / 2);
}

void DialogTest::Click(QvDlgWindow* dialog, ZqPoint at, uint32_t state) {
  // Apart in time, so that two clicks make no double click.
  ZqHeadlessAdvanceClock(1000);
  Port(dialog)->InjectButton(true, 1, at, state);
  // The press alone may destroy the dialog, and then there is no window to take the release.
  if (!dialog->IsDestroyed()) Port(dialog)->InjectButton(false, 1, at, state | 0x100);
}

void DialogTest::Key(QvDlgWindow* dialog, uint32_t keysym, uint32_t state, const char* utf8) {
  Port(dialog)->InjectKey(true, keysym, state, utf8);
  // The text goes with the press only, so a key types once.
  if (!dialog->IsDestroyed()) Port(dialog)->InjectKey(false, keysym, state);
}

QvDlgLog DialogTest::Take() {
  QvDlgLog out;
  // Swapping with an empty log hands over the lines and clears the script's log in one step.
  out.swap(script_.log);
  return out;
}
