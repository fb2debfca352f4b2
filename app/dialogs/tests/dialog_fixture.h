// A running toolkit with a headless owner window, injected base units of
// 6 x 13 pixels, and a dialog procedure that logs every message as a line
// ("command 1 0", "notify 40 -101 row 2 0>2", "hscroll 5 40", "timer 7").
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_window.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

typedef std::vector<std::string> QvDlgLog;

// head and the number, joined by appending: the Release build's overlap
// warning misreads chains of + on short strings.
std::string QvDlgLine(const char* head, int64_t number);

// The procedure's state: its log and what it does on the way.
struct QvDlgScript {
  QvDlgLog log;
  bool logPaint = false;
  intptr_t initAnswer = 1;
  bool refuseTabChange = false;
  int32_t endOnCommand = 0;      // End(id) when this command arrives
  int32_t destroyOnCommand = 0;  // Destroy() when this command arrives
  bool handleClose = false;
};

intptr_t QvDlgTestProc(QvDlgWindow* dialog, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Native key symbols and buttons for the headless port's injection.
constexpr uint32_t kXkTab = 0xff09, kXkReturn = 0xff0d, kXkEscape = 0xff1b, kXkLeft = 0xff51, kXkUp = 0xff52,
                   kXkRight = 0xff53, kXkDown = 0xff54, kXkBackSpace = 0xff08, kXkSpace = 0x20;
constexpr uint32_t kXShift = 1, kXControl = 4;

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A dialog of the template over the owner, logging into script_.
  QvDlgWindow* Open(const QvDlgTemplate& tpl);
  ZqWindowPortHeadless* Port(QvDlgWindow* dialog) const;
  ZqPoint Centre(const QvDlgControl* control) const;
  void Click(QvDlgWindow* dialog, ZqPoint at, uint32_t state = 0);
  void Key(QvDlgWindow* dialog, uint32_t keysym, uint32_t state = 0, const char* utf8 = nullptr);
  // The log so far, forgotten.
  QvDlgLog Take();

  std::unique_ptr<ZqWindowPortHeadless> owner_;
  QvDlgScript script_;
};

// A template with one control of each kind the manager knows, by id: 1 OK
// (default), 2 Cancel, 10 auto check box, 11 and 12 auto radios, 20 edit,
// 30 drop list, 40 list view, 50 tab, 60 trackbar, 70 a disabled and 71 a
// hidden button with tab stops, 80 a static.
extern const QvDlgTemplate kQvDlgTestTemplate;
