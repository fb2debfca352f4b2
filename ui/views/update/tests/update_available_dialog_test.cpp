// The update notice on the rig's headless editor window: its template,
// its texts, and what OK, "Remind Me Later", Escape and the close box
// store and open (through the recording xdg-open).
#include "ui/views/update/k47_update_available_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_window.h"
#include "app/utilities/tests/shell_stub.h"
#include "app/web/rw_web.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "ui/testing/k47_view_rig.h"
#include "ui/views/update/k47_update_template.h"

namespace {

constexpr uint32_t kXkEscape = 0xff1b;
// A fixed time makes the expected reminder exact: one default interval ahead is 1800604800.
constexpr int64_t kNow = 1800000000;

int64_t FixedNow() {
  return kNow;
}

class UpdateNotice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig_.IsReady());
    dialog_.SetClock(FixedNow);
  }
  void TearDown() override {
    // Some tests leave the notice open; it is ended here while the rig can still step the close
    // through.
    if (Window()) dialog_.End(2);
    Settle();
  }
  // Looked up from the handle at each call instead of being kept, since a click may close the
  // notice. Null means that no window is there.
  QvDlgWindow* Window() const { return QvDlgFromWindow(dialog_.GetWindowHandle()); }
  ZqWindowPortHeadless* Port() const { return static_cast<ZqWindowPortHeadless*>(Window()->GetPort()); }
  void ClickButton(int32_t id) {
    const ZqRect r = Window()->GetControl(id)->rect;
    const ZqPoint at((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ZqHeadlessAdvanceClock(1000);
    Port()->InjectButton(true, 1, at);
    // The window is looked up again because the press alone may have closed it, and Port needs a
    // live one.
    if (Window()) Port()->InjectButton(false, 1, at, 0x100);
  }
  void Settle() {
    for (int32_t step = 0; step < 3; ++step) {
      QvDlgStepAll();
      rig_.Step();
    }
  }
  // The default passed is an empty variant, so a key that was never stored is not mistaken for the
  // int32 0 that OK writes.
  QvVariant Stored(const char* key) {
    QvVariant value;
    rig_.App().GetPreference(value, key, QvVariant());
    return value;
  }

  // The rig must come before the dialog, whose initialiser takes the rig's application; the dialog
  // is then also destroyed first.
  K47ViewRig rig_;
  K47UpdateAvailableDialog dialog_{&rig_.App()};
};

TEST(UpdateTemplate, HoldsTheFiveControlsInDialogUnits) {
  const QvDlgTemplate& t = kK47UpdateAvailableTemplate;
  EXPECT_EQ(t.id, 104u);
  EXPECT_EQ(t.cx, 267);
  EXPECT_EQ(t.cy, 87);
  EXPECT_STREQ(t.caption, "Dialog");
  EXPECT_STREQ(t.fontFace, "MS Shell Dlg");
  EXPECT_EQ(t.fontPoints, 8);
  // Only these four bits are compared, so further style bits, such as the font one, do not fail
  // the check.
  EXPECT_EQ(t.style & (kQvWsPopup | kQvWsCaption | kQvWsSysMenu | kQvDsModalFrame),
            kQvWsPopup | kQvWsCaption | kQvWsSysMenu | kQvDsModalFrame);
  ASSERT_EQ(t.itemCount, 5u);
  struct Item {
    int32_t id;
    uint32_t type;
    const char* text;
    int16_t x, y, cx, cy;
  } expected[] = {{1, kQvBsDefPushButton, "OK", 210, 66, 50, 14},
                  {2, kQvBsPushButton, "Remind Me Later", 126, 66, 68, 14},
                  {103, kQvSsIcon, "", 12, 12, 20, 20},
                  {102, kQvSsLeft, "Static", 42, 12, 216, 42},
                  {-1, kQvSsEtchedHorz, "", 12, 60, 245, 1}};
  for (uint32_t i = 0; i < 5; ++i) {
    const QvDlgItemTemplate& item = t.items[i];
    const Item& e = expected[i];
    EXPECT_EQ(item.id, e.id);
    // The mask drops the child, visible and tab stop bits and leaves the control's kind. The first
    // two items are buttons and the other three statics, which have a mask of their own.
    EXPECT_EQ(item.style & (i < 2 ? kQvBsTypeMask : kQvSsTypeMask), e.type) << e.id;
    EXPECT_STREQ(item.text, e.text);
    EXPECT_EQ(item.x, e.x);
    EXPECT_EQ(item.y, e.y);
    EXPECT_EQ(item.cx, e.cx);
    EXPECT_EQ(item.cy, e.cy);
  }
}

TEST_F(UpdateNotice, ShowsTheProductAndTheVersionWithTheInformationIcon) {
  // The packed 0x01020300 appears as "1.02.3" in the message: the second part takes two digits and
  // the last byte, 0, is not shown.
  ASSERT_EQ(dialog_.Show(123, QvString::FromVersion(0x01020300)), 0);
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(dialog_.IsShowing());
  EXPECT_EQ(Window()->GetTemplate().id, 104u);
  ZqHeadlessWindowInfo info;
  ASSERT_TRUE(ZqHeadlessGetWindow(dialog_.GetWindowHandle(), &info));
  EXPECT_EQ(info.title, "Ironwake: Vorn");
  EXPECT_EQ(
      Window()->GetControl(102)->text,
      // Line breaks as the system's statics take them.
      "Ironwake: Vorn version 1.02.3 is now available for download!\r\n\r\nClick OK to launch a web browser "
      "containing the link to download the installer.");
  // The manager's information icon.
  EXPECT_EQ(Window()->GetControl(103)->text, "#32516");
}

TEST_F(UpdateNotice, ASecondShowWhileOpenIsRefusedAndChangesNothing) {
  ASSERT_EQ(dialog_.Show(123, "1.02.3"), 0);
  // Both arguments differ from the first call, so a change to either field would show.
  EXPECT_EQ(dialog_.Show(456, "9.99"), -1199);
  EXPECT_EQ(dialog_.GetReleaseId(), 123);
  EXPECT_STREQ(dialog_.GetVersionText().CStr(), "1.02.3");
}

TEST_F(UpdateNotice, OkOpensTheReleasePageAndClearsTheReminder) {
  // Set up before the click, so that the opener's call is recorded.
  QvShellStub stub;
  // A nonzero uint32 goes in first, so the checks below pass only if OK replaces both the value
  // and its type.
  rig_.App().SetPreference("NextUpdateReminderTime", QvVariant(uint32_t{99}));
  ASSERT_EQ(dialog_.Show(123, "1.02.3"), 0);
  ClickButton(1);
  Settle();
  EXPECT_FALSE(dialog_.IsShowing());
  EXPECT_EQ(Stored("NextUpdateReminderTime").GetType(), kQvVariantInt32);
  EXPECT_EQ(Stored("NextUpdateReminderTime").ToInt32(), 0);
  const std::string url = std::string(RwWeb::GetInstance()->BuildBaseUrl(false, false).CStr()) +
                          "/software/readeula.html?rid=123";
  // The call is waited for, then compared whole: the address must be the opener's only argument.
  const QvShellStub::Calls calls = stub.WaitFor(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::vector<std::string>{url});
  // The dialog shows again for a later release.
  EXPECT_EQ(dialog_.Show(124, "1.02.4"), 0);
}

enum class Later { kButton, kEscape, kCloseBox };

struct LaterCase {
  const char* name;
  Later how;
  int64_t interval;  // < 0: none stored
  uint32_t next;
};

class UpdateNoticeLater : public UpdateNotice, public ::testing::WithParamInterface<LaterCase> {};

TEST_P(UpdateNoticeLater, PutsTheNextReminderOneIntervalAhead) {
  const LaterCase& c = GetParam();
  // With -1 nothing is stored, so OnCancel has to fall back on its default of 604800.
  if (c.interval >= 0)
    rig_.App().SetPreference("UpdateReminderInterval", QvVariant(static_cast<uint32_t>(c.interval)));
  ASSERT_EQ(dialog_.Show(123, "1.02.3"), 0);
  // Three ways to put the notice off, all expected to end in the same stored time.
  switch (c.how) {
    case Later::kButton:
      ClickButton(2);
      break;
    case Later::kEscape:
      Port()->InjectKey(true, kXkEscape);
      break;
    case Later::kCloseBox:
      Window()->CloseRequested();
      break;
  }
  Settle();
  EXPECT_FALSE(dialog_.IsShowing());
  EXPECT_EQ(Stored("NextUpdateReminderTime").GetType(), kQvVariantUInt32);
  EXPECT_EQ(Stored("NextUpdateReminderTime").ToUInt32(), c.next);
}

// ButtonWraps expects 1800000000 + 4294967295 - 4294967296 = 1799999999, one second before the
// fixed time. The lambda turns each case's name into the test's name, so names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateNoticeLater,
    ::testing::Values(
        LaterCase{"ButtonDefault", Later::kButton, -1, static_cast<uint32_t>(kNow + 604800)},
        LaterCase{"EscapeDefault", Later::kEscape, -1, static_cast<uint32_t>(kNow + 604800)},
        LaterCase{"CloseBoxDefault", Later::kCloseBox, -1, static_cast<uint32_t>(kNow + 604800)},
        LaterCase{"ButtonOneDay", Later::kButton, 86400, static_cast<uint32_t>(kNow + 86400)},
        // Past 2^32 the time wraps as the stored unsigned word does.
        LaterCase{"ButtonWraps", Later::kButton, 0xFFFFFFFFu, static_cast<uint32_t>(kNow + 0xFFFFFFFFu)}),
    [](const ::testing::TestParamInfo<LaterCase>& info) { return info.param.name; });

}  // namespace
