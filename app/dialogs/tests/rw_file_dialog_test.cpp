/*
 * Drives the file picker from opening to answer: the Pickers tests fill a fresh temporary folder,
 * open a picker for the fixture's owner window, inject clicks and keys, and compare the lines the
 * delegate writes to log_. An answer is logged while the injected event is handled, so a test
 * reads log_.heard right after the click. The dialog number passed to RunFileDialog comes back in
 * the line and tells which request ended. FolderFilter calls the filter and size helpers directly
 * and needs no window.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/dialogs/rw_folder_listing.h"
#include "app/dialogs/tests/rw_fixture.h"
#include "foundation/qv_file_system.h"

namespace {

// GetControl looks controls up by these numbers, so they have to equal the ids in the picker's own
// template. Ids 1 and 2, written out in the tests, accept and cancel.
constexpr int32_t kList = 1003;
constexpr int32_t kNameEdit = 1004;
constexpr int32_t kFilterCombo = 1005;
constexpr int32_t kUp = 1002;

class Pickers : public RwDialogTest {
 protected:
  void SetUp() override {
    RwDialogTest::SetUp();
    // mkdtemp replaces the six X in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/iw_picker_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir_ = pattern;
    // The names mix case, extensions and a leading dot, to give the sorting, the filter and the
    // hiding of dot names something to act on.
    for (const char* name : {"a", "b", "Beta.vorn", "alpha.vorn", ".hidden", "notes.txt"}) Touch(name);
    std::filesystem::create_directory(dir_ + "/Sub");
    std::filesystem::create_directory(dir_ + "/sub2");
  }
  // The dialog library is shut down first and the folder deleted after it, so no running picker
  // has its folder taken away.
  void TearDown() override {
    RwDialogTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  void Touch(const std::string& name) { std::ofstream(dir_ + "/" + name) << name; }
  RwDialog::FileDlgParams Params(int32_t mode) {
    RwDialog::FileDlgParams p;
    p.owner = owner_->GetNativeWindow();
    p.mode = mode;
    p.initialFolder = dir_.c_str();
    // Pairs of description and patterns, with a semicolon between patterns and an empty
    // description as the end: two choices here, the first in force when the picker opens.
    p.filter = "All files|*.*|Presets|*.vorn;*.VORN||";
    return p;
  }
  // Looked up anew on each call, and it follows Newest: while an error or question box is up, this
  // gives the box. Tests that raise one keep the picker's pointer from before.
  QvDlgWindow* Picker() const { return QvDlgFromWindow(Newest() ? Newest()->GetWindow() : nullptr); }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const QvDlgListRow& row : Picker()->GetControl(kList)->rows) out.push_back(row.cells[0]);
    return out;
  }
  // Counts from the top of the rows area, so it holds only for a list that is not scrolled. With
  // rows 16 high, row 2 would be hit 34 below the top.
  ZqPoint Row(int32_t row) const {
    const QvDlgControl* list = Picker()->GetControl(kList);
    return ZqPoint(list->RowsRect().left + 10, list->RowsRect().top + row * list->RowHeight() + 2);
  }
  // A name that is not listed gives the number of rows, and Row then points below the last one.
  int32_t IndexOf(const std::string& name) const {
    const std::vector<std::string> names = Names();
    return static_cast<int32_t>(std::find(names.begin(), names.end(), name) - names.begin());
  }
  // Replaces the whole text of the name box without sending key events.
  void TypeName(const std::string& name) {
    QvDlgWindow* picker = Picker();
    picker->SetText(picker->GetControl(kNameEdit), name.c_str());
  }
  // Goes to the newest dialog, so the same call presses a button of the picker or of the box above
  // it.
  void ClickId(int32_t id) { Click(Newest(), Centre(Newest()->GetControl(id))); }

  std::string dir_;
  RwFileLog log_;
};

TEST_F(Pickers, TheListShowsFoldersFirstWithoutDotNamesSortedWithoutCase) {
  RwDialog::FileDlgParams p = Params(RwDialog::kOpen);
  RwDialog::RunFileDialog(&p, 1, &log_);
  ASSERT_TRUE(RwDialog::IsFileDialogOpen(p.owner));
  EXPECT_FALSE(owner_->IsEnabled());
  // Comparing by character code would put "Beta.vorn" before "a"; without case, "b" comes before
  // "Beta.vorn". ".hidden" is left out even under "All files".
  EXPECT_EQ(Names(), (std::vector<std::string>{"Sub", "sub2", "a", "alpha.vorn", "b", "Beta.vorn", "notes.txt"}));
  QvDlgControl* filter = Picker()->GetControl(kFilterCombo);
  ASSERT_EQ(filter->items.size(), 2u);
  Picker()->SetFocus(filter);
  // Moves the combo box from its first entry to "Presets". The list follows at once, and folders
  // stay whatever the patterns are.
  Key(Picker(), kXkDown);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Sub", "sub2", "alpha.vorn", "Beta.vorn"}));
}

TEST_F(Pickers, AMultipleSelectionGivesEachPathInTheFolder) {
  RwDialog::FileDlgParams p = Params(RwDialog::kOpen);
  p.multipleSelection = true;
  RwDialog::RunFileDialog(&p, 2, &log_);
  Click(Picker(), Row(IndexOf("a")));
  Click(Picker(), Row(IndexOf("b")), kXControl);
  // Several names are quoted and parted by a blank, which keeps names that contain blanks apart.
  EXPECT_EQ(Picker()->GetControl(kNameEdit)->text, "\"a\" \"b\"");
  ClickId(1);
  EXPECT_EQ(log_.heard, (std::vector<std::string>{"files 2 ok " + dir_ + "/a " + dir_ + "/b in " + dir_}));
  EXPECT_FALSE(RwDialog::IsFileDialogOpen(p.owner));
  EXPECT_TRUE(owner_->IsEnabled());
}

TEST_F(Pickers, ASinglePickInAMultipleSelectionPickerGivesOnePath) {
  RwDialog::FileDlgParams p = Params(RwDialog::kOpen);
  p.multipleSelection = true;
  RwDialog::RunFileDialog(&p, 3, &log_);
  Click(Picker(), Row(IndexOf("notes.txt")));
  Key(Picker(), kXkReturn);
  EXPECT_EQ(log_.heard, (std::vector<std::string>{"files 3 ok " + dir_ + "/notes.txt in " + dir_}));
}

TEST_F(Pickers, DoubleClickingAFolderOpensItAndUpComesBack) {
  Touch("Sub/inner");
  RwDialog::FileDlgParams p = Params(RwDialog::kOpen);
  RwDialog::RunFileDialog(&p, 4, &log_);
  // The point is computed once and the clock is not moved, so the two presses count as a double
  // click on the same row.
  const ZqPoint sub = Row(IndexOf("Sub"));
  Port(Picker())->InjectButton(true, 1, sub);
  Port(Picker())->InjectButton(false, 1, sub, 0x100);
  Port(Picker())->InjectButton(true, 1, sub);
  Port(Picker())->InjectButton(false, 1, sub, 0x100);
  EXPECT_EQ(Names(), (std::vector<std::string>{"inner"}));
  ClickId(kUp);
  EXPECT_EQ(IndexOf("Sub"), 0);
  // The result's folder is the one shown at the end.
  ClickId(2);
  // Cancelling still hands over a result: no paths, but the folder shown last.
  EXPECT_EQ(log_.heard, (std::vector<std::string>{"files 4 not in " + dir_}));
}

TEST_F(Pickers, AMissingFileGetsAnErrorBoxAndThePickerStays) {
  RwDialog::FileDlgParams p = Params(RwDialog::kOpen);
  RwDialog::RunFileDialog(&p, 5, &log_);
  QvDlgWindow* picker = Picker();
  TypeName("missing.vorn");
  ClickId(1);
  ASSERT_TRUE(RwDialog::IsMessageBoxOpen(picker->GetWindow()));
  // The box is now the newest dialog, so Return answers it and not the picker.
  Key(Newest(), kXkReturn);
  EXPECT_FALSE(RwDialog::IsMessageBoxOpen(picker->GetWindow()));
  EXPECT_TRUE(RwDialog::IsFileDialogOpen(p.owner));
  EXPECT_TRUE(log_.heard.empty());
  TypeName("a");
  Key(picker, kXkReturn);
  EXPECT_EQ(log_.heard, (std::vector<std::string>{"files 5 ok " + dir_ + "/a in " + dir_}));
}

TEST_F(Pickers, SaveAddsTheExtensionAndAsksBeforeReplacing) {
  RwDialog::FileDlgParams p = Params(RwDialog::kSave);
  p.defaultExtension = "vorn";
  p.initialFile = "alpha";
  RwDialog::RunFileDialog(&p, 6, &log_);
  QvDlgWindow* picker = Picker();
  EXPECT_EQ(picker->GetControl(kNameEdit)->text, "alpha");
  // "alpha" has no extension and becomes "alpha.vorn", which SetUp created, hence the question.
  ClickId(1);
  ASSERT_TRUE(RwDialog::IsMessageBoxOpen(picker->GetWindow()));
  ClickId(7);  // No: back to the picker
  EXPECT_TRUE(RwDialog::IsFileDialogOpen(p.owner));
  EXPECT_TRUE(log_.heard.empty());
  ClickId(1);
  ClickId(6);  // Yes
  EXPECT_EQ(log_.heard, (std::vector<std::string>{"files 6 ok " + dir_ + "/alpha.vorn in " + dir_}));
  // A new name needs no question.
  log_.heard.clear();
  RwDialog::RunFileDialog(&p, 7, &log_);
  TypeName("fresh");
  ClickId(1);
  EXPECT_EQ(log_.heard, (std::vector<std::string>{"files 7 ok " + dir_ + "/fresh.vorn in " + dir_}));
}

TEST_F(Pickers, FolderModeListsFoldersAndGivesTheSelectedOrTheShownOne) {
  RwDialog::FileDlgParams p = Params(RwDialog::kFolder);
  RwDialog::RunFileDialog(&p, 8, &log_);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Sub", "sub2"}));
  // Row 1 is "sub2", since only the two folders are listed.
  Click(Picker(), Row(1));
  ClickId(1);
  RwDialog::RunFileDialog(&p, 9, &log_);
  // With no row selected the shown folder itself is the answer.
  ClickId(1);
  EXPECT_EQ(log_.heard, (std::vector<std::string>{"files 8 ok " + dir_ + "/sub2 in " + dir_,
                                                  "files 9 ok " + dir_ + " in " + dir_}));
}

TEST_F(Pickers, ClosingByTheProgramOrForTheDelegateReportsNothing) {
  RwDialog::FileDlgParams p = Params(RwDialog::kOpen);
  RwDialog::RunFileDialog(&p, 10, &log_);
  RwDialog::CloseFileDialog(p.owner, nullptr, nullptr);
  EXPECT_FALSE(RwDialog::IsFileDialogOpen(p.owner));
  RwDialog::RunFileDialog(&p, 11, &log_);
  RwDialog::CancelForDelegate(&log_);
  EXPECT_FALSE(RwDialog::IsFileDialogOpen(p.owner));
  EXPECT_TRUE(log_.heard.empty());
  EXPECT_TRUE(owner_->IsEnabled());
  EXPECT_EQ(QvDlgOpenCount(), 0);
}

TEST_F(Pickers, ASecondRequestForTheOwnerEndsAtOnceAndTheFirstStays) {
  RwDialog::FileDlgParams p = Params(RwDialog::kOpen);
  RwDialog::RunFileDialog(&p, 12, &log_);
  RwDialog::RunFileDialog(&p, 13, &log_);
  // The refused request is answered at once with no path and an empty folder, so the line ends
  // after "in ". Message boxes differ: there the second one replaces the first.
  EXPECT_EQ(log_.heard, (std::vector<std::string>{"files 13 not in "}));
  EXPECT_TRUE(RwDialog::IsFileDialogOpen(p.owner));
  EXPECT_EQ(QvDlgOpenCount(), 1);
}

TEST_F(Pickers, AMissingInitialFolderOpensDocuments) {
  RwDialog::FileDlgParams p = Params(RwDialog::kFolder);
  p.initialFolder = "/nonexistent/iw";
  RwDialog::RunFileDialog(&p, 14, &log_);
  ClickId(2);
  QvString documents;
  QvFileSystem::GetSpecialFolder(kQvFolderDocuments, 0, documents);
  // Repeats the picker's fallback: trailing slashes are dropped except for the root itself, and a
  // documents folder that does not exist gives way to "/".
  std::string expected = documents.CStr();
  while (expected.size() > 1 && expected.back() == '/') expected.pop_back();
  if (!std::filesystem::is_directory(expected)) expected = "/";
  EXPECT_EQ(log_.heard, (std::vector<std::string>{"files 14 not in " + expected}));
}

TEST_F(Pickers, ADumpShowsThePicker) {
  const char* dir = std::getenv("IW_DIALOG_DUMP");
  if (!dir) GTEST_SKIP() << "IW_DIALOG_DUMP names a folder for the picture";
  QvDlgSetBaseUnits({0, 0});
  RwDialog::FileDlgParams p = Params(RwDialog::kSave);
  p.initialFile = "untitled";
  RwDialog::RunFileDialog(&p, 1, &log_);
  Click(Picker(), Row(IndexOf("alpha.vorn")));
  // Work the click left queued has to run before the picture is taken.
  Port(Picker())->RunPending();
  std::string path(dir);
  path.append("/picker.png");
  EXPECT_TRUE(Port(Picker())->DumpPng(path.c_str()));
}

TEST(FolderFilter, PairsAndPatternsAsTheTextSays) {
  const auto filters = RwParseFilter("Presets|*.vorn;*.iwv|All|*.*||ignored|*");
  // The empty description in "||" ends the list, so "ignored|*" does not become a third filter.
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].description, "Presets");
  EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.vorn", "*.iwv"}));
  EXPECT_TRUE(RwMatchesPatterns("x.iwv", filters[0].patterns));
  EXPECT_FALSE(RwMatchesPatterns("x.txt", filters[0].patterns));
  // "*.*" also takes a name without a dot.
  EXPECT_TRUE(RwMatchesPatterns("noextension", filters[1].patterns));
  EXPECT_TRUE(RwParseFilter(nullptr).empty());
  EXPECT_EQ(RwFormatSize(0), "0 KB");
  // Sizes are rounded up to whole kilobytes: 1025 bytes start a second one, while 0 stays 0.
  EXPECT_EQ(RwFormatSize(1025), "2 KB");
}

}  // namespace
