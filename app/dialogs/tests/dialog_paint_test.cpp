// The plain look where it matters to users: the default button's border,
// the face, the focus moving the default look, a white field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/dialogs/dialog_look.h"
#include "app/dialogs/tests/dialog_fixture.h"

namespace {

// Opens dialogs from templates, lets the port run its pending work so that they paint, then
// compares single pixels of the shown picture with the look's colours. SetUp opens dialog_ afresh
// for each DialogPaint test; a test that changes it has to run the pending work again before it
// reads a pixel. The text helpers are checked with no dialog at all, and the last test fills the
// controls for a picture a person can look at.
uint32_t Argb(ZqColor c) { return c.ToArgb(); }

class DialogPaint : public DialogTest {
 protected:
  // The fatal assertion keeps the test body from running without a dialog. The first paint is done
  // when this returns.
  void SetUp() override {
    DialogTest::SetUp();
    dialog_ = Open(kQvDlgTestTemplate);
    ASSERT_TRUE(dialog_);
    Port(dialog_)->RunPending();
  }
  uint32_t Pixel(ZqPoint p) const { return Port(dialog_)->Shown().PixelAt(p.x, p.y); }
  QvDlgWindow* dialog_ = nullptr;
};

TEST_F(DialogPaint, TheDefaultButtonHasATwoPixelBorderAndTheOtherOne) {
  const ZqRect ok = dialog_->GetControl(1)->rect;
  const ZqRect cancel = dialog_->GetControl(2)->rect;
  // The row comes from OK but is used on Cancel too, so both buttons must cross this height.
  const int32_t y = (ok.top + ok.bottom) / 2;
  EXPECT_EQ(Pixel(ZqPoint(ok.left, y)), Argb(kQvDlgText));
  EXPECT_EQ(Pixel(ZqPoint(ok.left + 1, y)), Argb(kQvDlgText));
  // This bounds the width: left and left + 1 are border, left + 2 no longer is.
  EXPECT_NE(Pixel(ZqPoint(ok.left + 2, y)), Argb(kQvDlgText));
  EXPECT_EQ(Pixel(ZqPoint(cancel.left, y)), Argb(kQvDlgBorder));
  EXPECT_NE(Pixel(ZqPoint(cancel.left + 1, y)), Argb(kQvDlgBorder));
  EXPECT_EQ(Pixel(ZqPoint(ok.left - 3, y)), Argb(kQvDlgFace));
  // Focus on Cancel makes it the default for Return, and it shows so.
  dialog_->SetFocus(dialog_->GetControl(2));
  Port(dialog_)->RunPending();
  EXPECT_EQ(Pixel(ZqPoint(cancel.left + 1, y)), Argb(kQvDlgText));
  // OK's second column is now grey instead of the text colour, so it gave the wide border up.
  EXPECT_EQ(Pixel(ZqPoint(ok.left + 1, y)), Argb(ZqColor(0xE1, 0xE1, 0xE1)));
}

TEST_F(DialogPaint, AnEditIsAWhiteField) {
  const ZqRect edit = dialog_->GetControl(20)->rect;
  // Three rows down is clear of the top edge, so this pixel belongs to the left border.
  EXPECT_EQ(Pixel(ZqPoint(edit.left, edit.top + 3)), Argb(kQvDlgBorder));
  EXPECT_EQ(Pixel(ZqPoint(edit.right - 4, edit.top + 3)), Argb(kQvDlgField));
}

TEST_F(DialogPaint, EveryIconDrawsItsColour) {
  const struct {
    int32_t number;
    ZqColor colour;
  } icons[] = {{32513, ZqColor(0xE8, 0x11, 0x23)}, {32514, ZqColor(0x00, 0x5F, 0xB8)},
               {32515, ZqColor(0xFF, 0xC8, 0x3D)}, {32516, ZqColor(0x00, 0x5F, 0xB8)}};
  for (const auto& icon : icons) {
    // The template is given only text's c_str(), so text and items are locals that last until the
    // dialog is destroyed.
    const std::string text = QvDlgLine("#", icon.number);
    const QvDlgItemTemplate items[] = {
        {"Static", 104, kQvWsChild | kQvWsVisible | kQvSsIcon, text.c_str(), 0, 0, 21, 20}};
    const QvDlgTemplate tpl = {1, 0, "Icon", "MS Shell Dlg", 8, 40, 30, items, 1};
    QvDlgWindow* dialog = Open(tpl);
    Port(dialog)->RunPending();
    // Below the centre: off the marks of the disc and the triangle.
    EXPECT_EQ(Port(dialog)->Shown().PixelAt(10, 26), Argb(icon.colour)) << icon.number;
    dialog->Destroy();
  }
}

TEST(DialogLook, MnemonicMarksGoAndIconNumbersRead) {
  EXPECT_EQ(QvDlgStripMnemonic("&OK"), "OK");
  EXPECT_EQ(QvDlgStripMnemonic("C&ontinue"), "Continue");
  // A doubled & leaves one, and a lone & at the end vanishes.
  EXPECT_EQ(QvDlgStripMnemonic("Salt && Pepper&"), "Salt & Pepper");
  EXPECT_EQ(QvDlgIconNumber("#32516"), 32516);
  // Zero stands for "no icon number": digits followed by anything else fail, and so do digits
  // without the leading #.
  EXPECT_EQ(QvDlgIconNumber("#32516x"), 0);
  EXPECT_EQ(QvDlgIconNumber("32516"), 0);
}

TEST_F(DialogPaint, ADumpShowsTheDialog) {
  const char* dir = std::getenv("IW_DIALOG_DUMP");
  // The skip leaves the test here, so a run without the variable writes no file.
  if (!dir) GTEST_SKIP() << "IW_DIALOG_DUMP names a folder for the picture";
  QvDlgControl* list = dialog_->GetControl(40);
  list->columns = {{"Name", 100, 0}, {"Size", 60, 1}};
  list->rows = {{{"a", "1"}, 0, true}, {{"b", "22"}, 0, false}};
  dialog_->GetControl(50)->tabs = {"General", "Advanced"};
  dialog_->GetControl(50)->currentTab = 1;
  dialog_->GetControl(30)->items = {{"Low", 0}};
  dialog_->GetControl(30)->selection = 0;
  dialog_->SetText(dialog_->GetControl(20), "typed");
  dialog_->GetControl(10)->check = 1;
  dialog_->GetControl(60)->position = 30;
  // The columns and rows were assigned straight to the fields, so the list's repaint is asked for
  // by hand before the pending work runs.
  dialog_->Redraw(list);
  dialog_->SetFocus(dialog_->GetControl(20));
  Port(dialog_)->RunPending();
  std::string path(dir);
  path.append("/dialog.png");
  EXPECT_TRUE(Port(dialog_)->DumpPng(path.c_str()));
}

}  // namespace
