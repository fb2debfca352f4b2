/*
 * Looks up the temporary, application data and documents folders for user and machine scopes, with
 * the environment redirected into a throwaway folder. The fixture saves and clears the variables
 * before each test and restores them afterwards, so the tests can set them freely. Each lookup is
 * reduced to one string, either the path or the error number, and the file system is then
 * inspected to see whether the folder was created.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "foundation/qv_file_system.h"
#include "temp_folder.h"

namespace {

// The saved values are matched to these names by index, so SetUp and TearDown must both walk the
// array in this order.
const char* const kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR", "TMPDIR",
                                  "IRONWAKE_INSTALL_ROOT"};

bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Points HOME into a temporary folder and clears the other variables the
// lookups follow, so that no test reaches the real home folder; everything
// is put back afterwards.
class QvSpecialFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // The flag keeps an unset variable apart from one set to an empty string. The value is
      // copied at once because the pointer from getenv may not outlive the unsetenv below.
      saved_.push_back(value != nullptr ? std::make_pair(true, std::string(value))
                                        : std::make_pair(false, std::string()));
      ::unsetenv(name);
    }
    // If this fails, GoogleTest skips the test body but still runs TearDown, so the variables are
    // restored.
    ASSERT_TRUE(temp_.MakeFolder("home"));
    ::setenv("HOME", temp_.Sub("home").c_str(), 1);
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i].first) {
        ::setenv(kVariables[i], saved_[i].second.c_str(), 1);
      } else {
        ::unsetenv(kVariables[i]);
      }
    }
  }

  // The folder, or "error N".
  static std::string Lookup(int32_t kind, int32_t scope) {
    // Starts filled so that a failed lookup which leaves text behind is reported with the suffix "
    // with output" and misses the expected string.
    QvString folder("left over");
    const eQvFileError result = QvFileSystem::GetSpecialFolder(kind, scope, folder);
    if (result != kQvFileSuccess) {
      return "error " + std::to_string(result) + (folder.IsEmpty() ? "" : " with output");
    }
    return folder.CStr();
  }

  TempFolder temp_;
  std::vector<std::pair<bool, std::string>> saved_;
};

TEST_F(QvSpecialFolder, UnknownKindsAndScopes) {
  EXPECT_EQ(Lookup(3, 0), "error -422");
  EXPECT_EQ(Lookup(-1, 1), "error -422");
  EXPECT_EQ(Lookup(kQvFolderTemporary, 5), "error -421");
}

// The user path ends in exactly one slash, so "scratch//" is reported as "scratch/", while the
// machine path has none. A relative TMPDIR is ignored in favour of /tmp/.
TEST_F(QvSpecialFolder, Temporary) {
  EXPECT_EQ(Lookup(kQvFolderTemporary, 0), "/tmp/");
  EXPECT_EQ(Lookup(kQvFolderTemporary, 2), "/tmp/");
  EXPECT_EQ(Lookup(kQvFolderTemporary, kQvFolderScopeMachine), "/var/tmp");
  ::setenv("TMPDIR", temp_.Sub("scratch//").c_str(), 1);
  EXPECT_EQ(Lookup(kQvFolderTemporary, 0), temp_.Sub("scratch/"));
  EXPECT_FALSE(IsFolder(temp_.Sub("scratch")));  // reported, not made
  ::setenv("TMPDIR", "relative", 1);
  EXPECT_EQ(Lookup(kQvFolderTemporary, 0), "/tmp/");
}

// Unlike the temporary folder, this one is created by the lookup, including missing parents:
// "cfg/deeper/" makes both levels and loses its trailing slash. A relative XDG_CONFIG_HOME falls
// back to .config under HOME.
TEST_F(QvSpecialFolder, UserApplicationData) {
  const std::string config = temp_.Sub("home/.config");
  EXPECT_EQ(Lookup(kQvFolderAppData, 0), config);
  EXPECT_TRUE(IsFolder(config));
  EXPECT_EQ(Lookup(kQvFolderAppData, 2), config);
  ::setenv("XDG_CONFIG_HOME", temp_.Sub("cfg/deeper/").c_str(), 1);
  EXPECT_EQ(Lookup(kQvFolderAppData, 0), temp_.Sub("cfg/deeper"));
  EXPECT_TRUE(IsFolder(temp_.Sub("cfg/deeper")));
  ::setenv("XDG_CONFIG_HOME", "not/absolute", 1);
  EXPECT_EQ(Lookup(kQvFolderAppData, 0), config);
}

TEST_F(QvSpecialFolder, UserDocuments) {
  EXPECT_EQ(Lookup(kQvFolderDocuments, 0), temp_.Sub("home/Documents"));
  EXPECT_TRUE(IsFolder(temp_.Sub("home/Documents")));

  ASSERT_TRUE(temp_.MakeFolder("home/.config"));
  ASSERT_TRUE(temp_.WriteText("home/.config/user-dirs.dirs",
                              "# written by xdg-user-dirs-update\n"
                              "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                              "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Papers\\\"\"\n"));
  // $HOME is expanded and each escaped quote in the file becomes a plain one in the path.
  EXPECT_EQ(Lookup(kQvFolderDocuments, 0), temp_.Sub("home/My \"Papers\""));
  ASSERT_TRUE(
      temp_.WriteText("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + temp_.Sub("docs") + "\"\n"));
  EXPECT_EQ(Lookup(kQvFolderDocuments, 0), temp_.Sub("docs"));
  ASSERT_TRUE(temp_.WriteText("home/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"relative/docs\"\n"));
  // A relative entry in the file is not used, and the lookup goes back to Documents under HOME.
  EXPECT_EQ(Lookup(kQvFolderDocuments, 0), temp_.Sub("home/Documents"));

  ::setenv("XDG_DOCUMENTS_DIR", temp_.Sub("env-docs").c_str(), 1);
  // The variable gives the answer although user-dirs.dirs is still present.
  EXPECT_EQ(Lookup(kQvFolderDocuments, 0), temp_.Sub("env-docs"));
  EXPECT_TRUE(IsFolder(temp_.Sub("env-docs")));
}

// Both machine folders hang off the one root, with documents nested inside the application data
// folder, and both are created on lookup.
TEST_F(QvSpecialFolder, MachineFoldersUnderTheInstallRoot) {
  ::setenv("IRONWAKE_INSTALL_ROOT", temp_.Sub("root").c_str(), 1);
  EXPECT_EQ(Lookup(kQvFolderAppData, kQvFolderScopeMachine), temp_.Sub("root/share"));
  EXPECT_TRUE(IsFolder(temp_.Sub("root/share")));
  EXPECT_EQ(Lookup(kQvFolderDocuments, kQvFolderScopeMachine), temp_.Sub("root/share/documents"));
  EXPECT_TRUE(IsFolder(temp_.Sub("root/share/documents")));
}

TEST_F(QvSpecialFolder, FolderThatCannotBeMadeIsNotFound) {
  // A regular file stands where a parent folder is needed, so creation fails whatever rights the
  // tests run with, which a permission bit would not ensure for root.
  ASSERT_TRUE(temp_.WriteText("plain-file", "x"));
  ::setenv("XDG_CONFIG_HOME", temp_.Sub("plain-file/config").c_str(), 1);
  EXPECT_EQ(Lookup(kQvFolderAppData, 0), "error -400");
}

}  // namespace
