/*
 * Checks the message box on three levels: the layout computed from fixed text metrics, the
 * asynchronous box answered by injected keys and clicks, and the blocking call. The blocking call
 * holds the test's own thread, so its answer has to come from a show hook or a timer set up
 * beforehand. The asynchronous tests compare the lines of a RwBoxLog, each made of the dialog
 * number, the result and the check state. A box closed by the program, replaced or cancelled
 * leaves no line.
 */
#include <gtest/gtest.h>

#include <thread>

#include "app/dialogs/tests/rw_fixture.h"

namespace {

// Every character 6 pixels wide, every line 13 high: with base units of
// 6 x 13 a character is 4 dialog units and a line 8.
ZqPoint FixedExtent(const std::string& line, void*) { return ZqPoint(6 * static_cast<int32_t>(line.size()), 13); }

// Needs no window: the base units and FixedExtent replace the font, so the expected numbers hold
// on any machine.
RwDialog::MessageBoxLayout Layout(const RwDialog::MsgBoxParams& p) {
  RwDialog::MessageBoxLayout out;
  RwDialog::LayoutMessageBoxTemplate(p, QvDlgBaseUnits{6, 13}, FixedExtent, nullptr, &out);
  return out;
}

// The pointer leads into the layout's own items, so the layout has to outlive it. An id that is
// not there gives null, and the tests that use the result directly count on its presence.
const QvDlgItemTemplate* Item(const RwDialog::MessageBoxLayout& layout, int32_t id) {
  for (const QvDlgItemTemplate& item : layout.items) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

TEST(MessageBoxLayout, AShortOneLineTextCentresOnTheIcon) {
  RwDialog::MsgBoxParams p;
  p.text = "Saved.";
  const auto layout = Layout(p);
  // W = 36 * 4 / 6 + 2 = 26, L = 8, T = 8: top 13 + (16 - 8) / 2.
  EXPECT_EQ(layout.textHeight, 8);
  EXPECT_EQ(layout.textTop, 13 + (16 - 8) / 2);
  EXPECT_EQ(Item(layout, 105)->y, 17);
  // One button: the text is at least 1 * 49 - 29 = 20 wide; W wins.
  EXPECT_EQ(layout.textWidth, 26);
  // 32 up to the text, the text, and 13 to its right: 71.
  EXPECT_EQ(layout.dialog.cx, 32 + 26 + 13);
  // The content ends at 29, the lower edge of a 16 high icon that starts at 13, since the text
  // alone would end at 21. With 13 below it and 25 for the buttons the height is 67.
  EXPECT_EQ(layout.dialog.cy, 29 + 13 + 25);
  EXPECT_EQ(Item(layout, 1)->x, 71 - 48);
  EXPECT_STREQ(Item(layout, 104)->text, "#32516");
}

TEST(MessageBoxLayout, ACheckBoxAndTwoButtonsMakeItPPlus25High) {
  RwDialog::MsgBoxParams p;
  p.text = "Line one\nand two\n";  // the last line feed ends the second line: two lines
  p.buttons = RwDialog::kOkCancel;
  p.checkBox = true;
  p.checkBoxText = "Do not ask again";
  p.icon = RwDialog::kQuestion;
  const auto layout = Layout(p);
  // Here c = max(13 + 16, 29) = 29, so two lines end level with the icon. The panel is 29 + 24 + 6
  // = 59 high and the dialog 59 + 25 = 84.
  const int32_t l = 8, t = 16, c = std::max(13 + t, 29), pHeight = c + 3 * l + 6;
  EXPECT_EQ(layout.textHeight, t);
  EXPECT_EQ(layout.textTop, 13);
  EXPECT_EQ(layout.contentBottom, c);
  EXPECT_EQ(layout.panelHeight, pHeight);
  EXPECT_EQ(layout.dialog.cy, pHeight + 25);
  // W = 48 * 4 / 6 + 2 = 34 against 2 * 49 - 29 = 69.
  EXPECT_EQ(layout.textWidth, 69);
  const int32_t d = 32 + 69 + 13;
  // d is 114. Buttons are set from the right edge, 49 apart: Cancel at 66 and OK at 17.
  EXPECT_EQ(layout.dialog.cx, d);
  EXPECT_EQ(Item(layout, 2)->x, d - 48);
  EXPECT_EQ(Item(layout, 1)->x, d - 48 - 49);
  EXPECT_EQ(Item(layout, 1)->y, pHeight + 6);
  EXPECT_EQ(Item(layout, 107)->y, c + l);
  EXPECT_EQ(Item(layout, 107)->cy, 2 * l);
  EXPECT_EQ(Item(layout, 106)->cy, pHeight);
  EXPECT_STREQ(Item(layout, 104)->text, "#32514");
}

// One kind of box and what it should do. Control ids and reported results are different numbers:
// Yes is button 6 but reports 2. returnId is the button that has the focus at the start, and
// returnResult is what Return on it reports.
struct KindCase {
  const char* name;
  int32_t buttons;
  std::vector<int32_t> ids;
  std::vector<std::string> labels;
  int32_t returnId;
  int32_t returnResult;
  int32_t escapeResult;  // -2: ignored
};

class MessageBoxKinds : public RwDialogTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(MessageBoxKinds, ButtonsLabelsAndTheReturnAndEscapeKeys) {
  const KindCase& c = GetParam();
  RwDialog::MsgBoxParams p;
  p.owner = owner_->GetNativeWindow();
  p.text = "Question?";
  p.buttons = c.buttons;
  const auto layout = Layout(p);
  std::vector<int32_t> ids;
  std::vector<std::string> labels;
  for (const QvDlgItemTemplate& item : layout.items) {
    if (std::string(item.className) == "Button") {
      // Collected in template order, so two buttons that changed places would fail the comparison
      // too.
      ids.push_back(item.id);
      labels.push_back(item.text);
    }
  }
  EXPECT_EQ(ids, c.ids);
  EXPECT_EQ(labels, c.labels);

  RwBoxLog log;
  RwDialog::ShowMessageBoxAsync(&p, 7, &log, nullptr);
  QvDlgWindow* box = Newest();
  ASSERT_TRUE(box);
  EXPECT_FALSE(owner_->IsEnabled());
  // The focus is not always on the first button: CancelTryContinue starts on its last one, 11.
  EXPECT_EQ(box->GetFocus(), box->GetControl(c.returnId));
  Key(box, kXkEscape);
  // A Yes/No box has no cancelling answer, so Escape leaves it open and Return goes to the same
  // box. For the other kinds Escape has ended the box, and a second one is needed to try Return.
  if (c.escapeResult == -2) {
    EXPECT_TRUE(log.heard.empty());
    EXPECT_TRUE(RwDialog::IsMessageBoxOpen(p.owner));
    Key(box, kXkReturn);
  } else {
    EXPECT_EQ(log.heard, (std::vector<std::string>{QvDlgLine("box 7 ", c.escapeResult) + " clear"}));
    log.heard.clear();
    RwDialog::ShowMessageBoxAsync(&p, 7, &log, nullptr);
    Key(Newest(), kXkReturn);
  }
  EXPECT_EQ(log.heard, (std::vector<std::string>{QvDlgLine("box 7 ", c.returnResult) + " clear"}));
  EXPECT_FALSE(RwDialog::IsMessageBoxOpen(p.owner));
  EXPECT_TRUE(owner_->IsEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    All, MessageBoxKinds,
    ::testing::Values(KindCase{"Ok", 0, {1}, {"&OK"}, 1, 0, 0},
                      KindCase{"OkCancel", 1, {1, 2}, {"&OK", "&Cancel"}, 1, 0, 1},
                      KindCase{"YesNo", 2, {6, 7}, {"&Yes", "&No"}, 6, 2, -2},
                      KindCase{"YesNoCancel", 3, {6, 7, 2}, {"&Yes", "&No", "&Cancel"}, 6, 2, 1},
                      KindCase{"RetryCancel", 4, {4, 2}, {"&Try Again", "&Cancel"}, 4, 4, 1},
                      KindCase{"CancelTryContinue", 5, {2, 4, 11}, {"&Cancel", "&Try Again", "C&ontinue"}, 11, 5, 1}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(RwDialogTest, TheCloseCommandReportsByKindAndAYesNoBoxIgnoresIt) {
  RwBoxLog log;
  RwDialog::MsgBoxParams p;
  p.owner = owner_->GetNativeWindow();
  p.text = "x";
  for (int32_t kind : {RwDialog::kOk, RwDialog::kOkCancel, RwDialog::kYesNo}) {
    p.buttons = kind;
    // The kind doubles as the dialog number, so each logged line names the box it came from. The
    // Yes/No box comes last because it stays open.
    RwDialog::ShowMessageBoxAsync(&p, kind, &log, nullptr);
    Port(Newest())->InjectClose();
  }
  EXPECT_EQ(log.heard, (std::vector<std::string>{"box 0 0 clear", "box 1 1 clear"}));
  EXPECT_TRUE(RwDialog::IsMessageBoxOpen(p.owner));
  // Closing by the program takes even a Yes/No box, without report.
  RwDialog::CloseMessageBox(p.owner, nullptr, nullptr);
  EXPECT_FALSE(RwDialog::IsMessageBoxOpen(p.owner));
  EXPECT_EQ(log.heard.size(), 2u);
  EXPECT_TRUE(owner_->IsEnabled());
}

TEST_F(RwDialogTest, ASecondBoxForTheOwnerClosesTheFirstWithoutItsReport) {
  RwBoxLog log;
  RwDialog::MsgBoxParams p;
  p.owner = owner_->GetNativeWindow();
  p.text = "first";
  p.checkBox = true;
  p.checkBoxText = "Remember";
  p.checked = true;
  RwDialog::ShowMessageBoxAsync(&p, 1, &log, nullptr);
  p.text = "second";
  // The first box starts checked and this one clear, so "checked" in the log can only come from
  // the click on the second box.
  p.checked = false;
  RwDialog::ShowMessageBoxAsync(&p, 2, &log, nullptr);
  EXPECT_EQ(QvDlgOpenCount(), 1);
  QvDlgWindow* box = Newest();
  Click(box, Centre(box->GetControl(107)));
  Key(box, kXkReturn);
  EXPECT_EQ(log.heard, (std::vector<std::string>{"box 2 0 checked"}));
}

TEST_F(RwDialogTest, ABoxWithoutOwnerBlocksNothing) {
  RwBoxLog log;
  RwDialog::MsgBoxParams p;
  p.text = "Start-up failed.";
  p.icon = RwDialog::kError;
  RwDialog::ShowMessageBoxAsync(&p, 3, &log, nullptr);
  // No owner is a key of its own: the box is found under null, and the fixture's window stays
  // enabled.
  EXPECT_TRUE(RwDialog::IsMessageBoxOpen(nullptr));
  EXPECT_TRUE(owner_->IsEnabled());
  ZqHeadlessWindowInfo info;
  ASSERT_TRUE(ZqHeadlessGetWindow(Newest()->GetWindow(), &info));
  EXPECT_EQ(info.owner, nullptr);
  Key(Newest(), kXkReturn);
  EXPECT_EQ(log.heard, (std::vector<std::string>{"box 3 0 clear"}));
}

TEST_F(RwDialogTest, OffTheUIThreadTheAsynchronousBoxDoesNothingAndTheBlockingOneAnswersMinusOne) {
  RwBoxLog log;
  RwDialog::MsgBoxParams p;
  p.owner = owner_->GetNativeWindow();
  p.text = "x";
  // Starts at 0, so -1 has to come from the call. The join below comes before the read, as the
  // thread writes through a reference.
  int32_t answer = 0;
  std::thread other([&] {
    RwDialog::ShowMessageBoxAsync(&p, 1, &log, nullptr);
    answer = RwDialog::ShowMessageBox(&p, nullptr);
  });
  other.join();
  EXPECT_EQ(answer, -1);
  EXPECT_FALSE(RwDialog::IsMessageBoxOpen(p.owner));
  EXPECT_EQ(QvDlgOpenCount(), 0);
}

// What the show hook does to the next box: which button it presses and whether it ticks the check
// box first.
struct Blocking {
  int32_t clickId = 0;
  bool tick = false;
  bool closeByProgram = false;
};

TEST_F(RwDialogTest, AScriptedBlockingBoxAnswersAndWritesTheCheckState) {
  // The hook's lambda captures nothing and can reach the script only because it is static. The
  // script is set anew before each ShowMessageBox.
  static Blocking script;
  QvDlgSetShowHook(
      [](QvDlgWindow* box, void*) {
        auto* port = static_cast<ZqWindowPortHeadless*>(box->GetPort());
        if (script.closeByProgram) {
          // From a timer of the owner's, as the framework would close it.
          box->SetTimer(1, 50);
          return;
        }
        const QvDlgControl* check = box->GetControl(107);
        const ZqPoint at((check->rect.left + check->rect.right) / 2, (check->rect.top + check->rect.bottom) / 2);
        if (script.tick) {
          port->InjectButton(true, 1, at);
          port->InjectButton(false, 1, at, 0x100);
        }
        const QvDlgControl* button = box->GetControl(script.clickId);
        const ZqPoint b((button->rect.left + button->rect.right) / 2, (button->rect.top + button->rect.bottom) / 2);
        // Moves the clock on a second, so that the press on the button is not taken together with
        // the tick's press as a double click.
        ZqHeadlessAdvanceClock(1000);
        port->InjectButton(true, 1, b);
        port->InjectButton(false, 1, b, 0x100);
      },
      nullptr);
  RwDialog::MsgBoxParams p;
  p.owner = owner_->GetNativeWindow();
  p.text = "Replace it?";
  p.buttons = RwDialog::kYesNo;
  p.checkBox = true;
  p.checkBoxText = "For all";
  bool checked = false;
  script = {6, true, false};
  EXPECT_EQ(RwDialog::ShowMessageBox(&p, &checked), RwDialog::kResultYes);
  EXPECT_TRUE(checked);
  // checked still holds true from the first call, so the false below shows that a clear box is
  // written back as well.
  script = {7, false, false};
  EXPECT_EQ(RwDialog::ShowMessageBox(&p, &checked), RwDialog::kResultNo);
  EXPECT_FALSE(checked);
  EXPECT_TRUE(owner_->IsEnabled());
  EXPECT_FALSE(RwDialog::IsMessageBoxOpen(p.owner));
}

TEST_F(RwDialogTest, ABlockingBoxClosedByTheProgramAnswersSix) {
  // The timer sits on the owner's port and fires while ShowMessageBox waits. The owner is disabled
  // then, but its timers still run.
  QvDlgSetShowHook([](QvDlgWindow*, void* user) { static_cast<ZqWindowPortHeadless*>(user)->SetTimer(
      4, 100, [](ZqWindowPortBase* port, uint32_t, void*) { RwDialog::CloseMessageBox(port->GetNativeWindow(), nullptr, nullptr); },
      nullptr); }, owner_.get());
  RwDialog::MsgBoxParams p;
  p.owner = owner_->GetNativeWindow();
  p.text = "Waiting";
  EXPECT_EQ(RwDialog::ShowMessageBox(&p, nullptr), RwDialog::kResultClosedByProgram);
  // The owner outlives the box, so its timer has to be stopped here.
  owner_->KillTimer(4);
}

TEST_F(RwDialogTest, CancellingForADelegateClosesOnlyItsBoxes) {
  RwBoxLog mine, other;
  auto second = ZqWindowPortHeadless::Create(300, 200);
  RwDialog::MsgBoxParams p;
  p.text = "x";
  p.owner = owner_->GetNativeWindow();
  RwDialog::ShowMessageBoxAsync(&p, 1, &mine, nullptr);
  // The params are used again with another owner. Each owner has a box of its own, so both are
  // open at once.
  p.owner = second->GetNativeWindow();
  RwDialog::ShowMessageBoxAsync(&p, 2, &other, nullptr);
  RwDialog::CancelForDelegate(&mine);
  EXPECT_FALSE(RwDialog::IsMessageBoxOpen(owner_->GetNativeWindow()));
  EXPECT_TRUE(RwDialog::IsMessageBoxOpen(second->GetNativeWindow()));
  EXPECT_TRUE(mine.heard.empty());
  RwDialog::Shutdown();
  // Start-ups are counted, and this one pairs with the Shutdown in TearDown.
  RwDialog::Startup(0, nullptr, nullptr);
  EXPECT_FALSE(RwDialog::IsMessageBoxOpen(second->GetNativeWindow()));
  EXPECT_TRUE(other.heard.empty());
}

}  // namespace
