// Pictures in statics: a PNG strip of frames from the module, the frame
// shown by value, faded while disabled; the manager's icons by number.
#include <gtest/gtest.h>

#include "app/dialogs/qv_hwnd_static_image_adapter.h"
#include "app/dialogs/tests/qv_dialog_fixture.h"
#include "gui/toolkit/draw/testing/png_encode.h"

namespace {

// Alpha is in the top byte, then red, green and blue, eight bits each. Both are fully opaque.
constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u;

class StaticImage : public NativeDialogTest {
 protected:
  void SetUp() override {
    NativeDialogTest::SetUp();
    // Two frames side by side, 4 x 4 pixels each: red, then green.
    std::vector<uint32_t> pixels(8 * 4);
    for (uint32_t y = 0; y < 4; ++y) {
      for (uint32_t x = 0; x < 8; ++x) pixels[y * 8 + x] = x < 4 ? kRed : kGreen;
    }
    // The image table points into png_, so the vector must not change while the module is in use.
    // That is why it is a member and not a local.
    png_ = ZqEncodePng(pixels, 8, 4);
    images_[0] = {0, "STRIP", png_.data(), static_cast<uint32_t>(png_.size())};
    images_[1] = {0, nullptr, nullptr, 0};
    // A copy, so that the images do not reach the module the other tests share. The dialog itself
    // still runs on the shared record, and the tests hand this one to Command.
    module_ = kQvNativeTestModule;
    module_.images = images_;
    dialog_ = std::make_unique<LoggedDialog>(605, Owner());
    ASSERT_EQ(dialog_->Create(false, dialog_.get(), nullptr), 0);
  }
  void TearDown() override {
    // The dialog has to end before the base class tears down, since its owner window belongs to
    // that fixture.
    dialog_->End(2);
    dialog_.reset();
    NativeDialogTest::TearDown();
  }
  uint32_t Centre90() {
    QvDlgWindow* w = WindowOf(*dialog_);
    // Painting is only queued by a change, so it has to run before the pixel is read, or the old
    // picture would be seen.
    Port(w)->RunPending();
    const ZqPoint at = Centre(w->GetControl(90));
    return Port(w)->Shown().PixelAt(at.x, at.y);
  }

  std::vector<uint8_t> png_;
  QvModuleResource images_[2];
  QvModuleRecord module_;
  std::unique_ptr<LoggedDialog> dialog_;
};

TEST_F(StaticImage, FramesOfAStripShowByValueAndFadeWhileDisabled) {
  IQvDlgCtrl* picture = dialog_->GetControl(90);
  ASSERT_NE(dynamic_cast<QvHWNDStaticImageAdapter*>(picture), nullptr);
  // The strip is stored as "STRIP" and asked for in lower case, so names match in either case. The
  // 2 is the number of frames in it.
  EXPECT_EQ(picture->Command(1, 1, 2, 0, const_cast<char*>("strip"), &module_), 0);
  EXPECT_EQ(Centre90(), kRed);
  EXPECT_EQ(picture->SetValue(1), 0);
  EXPECT_EQ(picture->GetValue(), 1);
  EXPECT_EQ(Centre90(), kGreen);
  picture->Enable(false);
  const uint32_t faded = Centre90();
  EXPECT_NE(faded, kGreen);
  // A third of the green over the face.
  const uint32_t green = (faded >> 8) & 0xFF;
  // The green byte is only held between two bounds: less than the full 0xFF shows the fading, more
  // than 0x80 that the picture still shines through.
  EXPECT_GT(green, 0x80u);
  EXPECT_LT(green, 0xFFu);
  // Loading again starts at the first frame.
  EXPECT_EQ(picture->Command(1, 1, 2, 0, const_cast<char*>("STRIP"), &module_), 0);
  // The value was 1 before, so the 0 comes from loading again.
  EXPECT_EQ(picture->GetValue(), 0);
}

TEST_F(StaticImage, AMissingImageIsRefusedAndSystemIconsGoByNumber) {
  // A name that is not in the table and a missing module fail alike, with -1.
  EXPECT_EQ(dialog_->GetControl(90)->Command(1, 1, 1, 0, const_cast<char*>("NONE"), &module_), -1);
  EXPECT_EQ(dialog_->GetControl(90)->Command(1, 1, 1, 0, const_cast<char*>("STRIP"), nullptr), -1);
  IQvDlgCtrl* icon = dialog_->GetControl(91);
  EXPECT_EQ(icon->Command(2, 32513, 0, 0, nullptr, nullptr), 0);
  // The template's text was "#32516", so a new icon is kept by rewriting the control's text. The
  // number 7 below is refused even with a module at hand.
  EXPECT_EQ(WindowOf(*dialog_)->GetControl(91)->text, "#32513");
  EXPECT_EQ(icon->Command(2, 7, 0, 0, nullptr, &module_), -1);
}

}  // namespace

namespace {

// Pictures in a list view's image column: the module's PNG, the manager's
// icons by number, nothing for a missing resource.
class ListViewImages : public NativeDialogTest {
 protected:
  void SetUp() override {
    NativeDialogTest::SetUp();
    png_ = ZqEncodePng(std::vector<uint32_t>(16 * 16, kRed), 16, 16);
    images_[0] = {0, "DOT", png_.data(), static_cast<uint32_t>(png_.size())};
    // The same bytes as the entry before, but found by number, so both ways of asking must give
    // the same picture.
    images_[1] = {5, nullptr, png_.data(), static_cast<uint32_t>(png_.size())};
    images_[2] = {0, nullptr, nullptr, 0};
    module_ = kQvNativeTestModule;
    module_.images = images_;
    dialog_ = std::make_unique<LoggedDialog>(604, Owner());
    ASSERT_EQ(dialog_->Create(false, dialog_.get(), nullptr), 0);
    list_ = dialog_->GetControl(40);
    // Adding a column returns its index, 0 here and 1 for the next, so these checks also fix which
    // column holds the picture. The columns come before the row that fills them.
    ASSERT_EQ(list_->Command(1, -1, 1, 40, const_cast<char*>("Icon"), nullptr), 0);  // an image column
    ASSERT_EQ(list_->Command(1, -1, 0, 60, const_cast<char*>("Name"), nullptr), 1);
    ASSERT_EQ(list_->Command(5, -1, 0, 0, nullptr, nullptr), 0);
  }
  void TearDown() override {
    // list_ is not to be used after this, as the adapters go with the window.
    dialog_->End(2);
    dialog_.reset();
    NativeDialogTest::TearDown();
  }
  // The pixel 8 px into the first row's image cell.
  uint32_t CellPixel() {
    QvDlgWindow* w = WindowOf(*dialog_);
    Port(w)->RunPending();
    const QvDlgControl* c = w->GetControl(40);
    const ZqRect rows = c->RowsRect();
    // Half of the 16 pixel picture across and half of the row's height down, so the point lies
    // well inside the picture and away from its edges.
    return Port(w)->Shown().PixelAt(rows.left + 2 + 8, rows.top + c->RowHeight() / 2);
  }

  std::vector<uint8_t> png_;
  QvModuleResource images_[3];
  QvModuleRecord module_;
  std::unique_ptr<LoggedDialog> dialog_;
  IQvDlgCtrl* list_ = nullptr;
};

TEST_F(ListViewImages, AModuleImageShowsInItsCell) {
  const uint32_t before = CellPixel();
  // The cell must not be red to begin with, or the check after loading would prove nothing.
  EXPECT_NE(before, kRed);
  EXPECT_EQ(list_->Command(10, 0, 0, 0, const_cast<char*>("dot"), &module_), 0);
  EXPECT_EQ(CellPixel(), kRed);
  // By number, the same picture.
  EXPECT_EQ(list_->Command(10, 0, 0, 0, reinterpret_cast<void*>(uintptr_t{5}), &module_), 0);
  // The cell was red before this call too, so it is the 0 returned above that shows number 5 was
  // found. The number travels as the pointer's value and points to no memory.
  EXPECT_EQ(CellPixel(), kRed);
  // The text column still takes text.
  EXPECT_EQ(list_->Command(10, 0, 1, 0, const_cast<char*>("Amp"), nullptr), 0);
  EXPECT_EQ(WindowOf(*dialog_)->GetControl(40)->rows[0].cells[1], "Amp");
}

TEST_F(ListViewImages, TheManagersIconsByNumberAndMissingResources) {
  const uint32_t before = CellPixel();
  // No module is given, so the icon can only come from the manager.
  EXPECT_EQ(list_->Command(10, 0, 0, 0, reinterpret_cast<void*>(uintptr_t{32515}), nullptr), 0);
  EXPECT_NE(CellPixel(), before);
  // One resource missing by name and one by number, since the table holds number 5 but not 6. Both
  // must fail and leave the same last error.
  for (void* missing :
       {static_cast<void*>(const_cast<char*>("NONE")), reinterpret_cast<void*>(uintptr_t{6})}) {
    EXPECT_EQ(list_->Command(10, 0, 0, 0, missing, &module_), -1);
    EXPECT_EQ(list_->GetLastError(), kQvDlgErrSet);
  }
  // The picture exists, so the refusal comes from the row: only row 0 was added.
  EXPECT_EQ(list_->Command(10, 3, 0, 0, const_cast<char*>("DOT"), &module_), -1);  // no such row
}

}  // namespace
