/*
 * Checks how a module's data files are found: first the step from a binary's path to its bundle's
 * resources folder, as plain text with no files needed, then the search itself over real folders.
 * The search tests point the machine data folder into a temporary tree through an environment
 * variable, so they must put the variable back afterwards.
 */
#include "plugin/core/module_data/module_data.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct FolderCase {
  const char* modulePath;
  const char* resources;  // null: not a bundle
};

class BundleResourcesFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(BundleResourcesFolder, IsTwoAboveTheBinaryInContents) {
  // The old text shows that a failing call empties out and does not leave it alone.
  QvString out("stale");
  const FolderCase& c = GetParam();
  EXPECT_EQ(QvBundleResourcesFolder(c.modulePath, out), c.resources != nullptr);
  EXPECT_STREQ(out.CStr(), c.resources != nullptr ? c.resources : "");
}

// In "/Contents/x86_64-linux/Ulvo.so" the folder two above the binary ends at 9 and starts at 1,
// so its 8 characters match. "NotContents" and "XContents" are too long: the whole folder name has
// to match, not its end. "Vorn.so" has no folder at all.
INSTANTIATE_TEST_SUITE_P(
    Paths, BundleResourcesFolder,
    ::testing::Values(
        FolderCase{"/home/u/.vst3/Vorn.vst3/Contents/x86_64-linux/Vorn.so", "/home/u/.vst3/Vorn.vst3/Contents/Resources/"},
        FolderCase{"/usr/lib/vst3/Kesh.vst3/Contents/aarch64-linux/Kesh.so", "/usr/lib/vst3/Kesh.vst3/Contents/Resources/"},
        FolderCase{"/Contents/x86_64-linux/Ulvo.so", "/Contents/Resources/"},
        FolderCase{"rel/Vörn.vst3/Contents/x86_64-linux/Vörn.so", "rel/Vörn.vst3/Contents/Resources/"},
        FolderCase{"/work/build/tests/iw_tests", nullptr}, FolderCase{"/opt/NotContents/x86_64-linux/Vorn.so", nullptr},
        FolderCase{"/opt/XContents/x86_64-linux/Vorn.so", nullptr}, FolderCase{"Vorn.so", nullptr},
        FolderCase{"", nullptr}, FolderCase{nullptr, nullptr}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return "case" + std::to_string(info.index); });

TEST(ModuleDataFile, ATestProgramIsNoBundle) {
  QvString out;
  EXPECT_FALSE(QvThisModuleResourcesFolder(out));
}

class ModuleDataSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folders.
    root_ = fs::temp_directory_path() / ("iw_module_data_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    bundle_ = root_ / "Vorn.vst3/Contents/Resources";
    machine_ = root_ / "install/share/Vantrel/Vorn/data";
    fs::create_directories(bundle_);
    fs::create_directories(machine_);
    const char* old = ::getenv("IRONWAKE_INSTALL_ROOT");
    // The text is copied before the variable is changed, as the pointer from getenv may not
    // outlast setenv.
    if (old != nullptr) saved_ = old;
    // Kept apart from the text so that a variable set to nothing is not mistaken for one that was
    // unset.
    hadRoot_ = old != nullptr;
    ::setenv("IRONWAKE_INSTALL_ROOT", (root_ / "install").c_str(), 1);
  }
  void TearDown() override {
    if (hadRoot_) {
      ::setenv("IRONWAKE_INSTALL_ROOT", saved_.c_str(), 1);
    } else {
      ::unsetenv("IRONWAKE_INSTALL_ROOT");
    }
    fs::remove_all(root_);
  }
  static void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
  // The slash is needed: the search joins folder and file name without adding one.
  QvString Bundle() const { return QvString((bundle_.string() + "/").c_str()); }

  fs::path root_, bundle_, machine_;
  std::string saved_;
  bool hadRoot_ = false;
};

TEST_F(ModuleDataSearch, TheBundleComesFirst) {
  // Both folders hold the file, so only the order of the search decides the answer.
  Touch(bundle_ / "Resources.bin");
  Touch(machine_ / "Resources.bin");
  QvString out, searched;
  ASSERT_EQ(QvFindDataFileIn(Bundle(), "Vorn", "Resources.bin", out, searched), 0);
  EXPECT_EQ(std::string(out.CStr()), (bundle_ / "Resources.bin").string());
}

TEST_F(ModuleDataSearch, TheMachineFolderWhenTheBundleLacksTheFile) {
  Touch(machine_ / "cupboard.bin");
  QvString out, searched;
  ASSERT_EQ(QvFindDataFileIn(Bundle(), "Vorn", "cupboard.bin", out, searched), 0);
  EXPECT_EQ(std::string(out.CStr()), (machine_ / "cupboard.bin").string());
  // Without a bundle (a test program, a host linking the core) too.
  ASSERT_EQ(QvFindDataFileIn(QvString(), "Vorn", "cupboard.bin", out, searched), 0);
  EXPECT_EQ(std::string(out.CStr()), (machine_ / "cupboard.bin").string());
}

TEST_F(ModuleDataSearch, AMissingFileNamesEveryFolderSearched) {
  // A folder of that name is not the file.
  fs::create_directories(bundle_ / "cupboard.bin");
  QvString out("stale"), searched;
  EXPECT_EQ(QvFindDataFileIn(Bundle(), "Vorn", "cupboard.bin", out, searched), kQvModuleDataMissing);
  EXPECT_STREQ(out.CStr(), "");
  // The folders are listed in search order, joined by ", ", each with its closing slash.
  EXPECT_EQ(std::string(searched.CStr()), bundle_.string() + "/, " + machine_.string() + "/");
}

}  // namespace
