/*
 * Builds the folder tree and points the environment into it, saving each old value through Set so
 * that the destructor can restore it before removing the tree.
 */
#include "ui/testing/k47_rig_folders.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

K47RigFolders::K47RigFolders() {
  char pattern[] = "/tmp/iw-view-rig-XXXXXX";
  // mkdtemp fills in the X's in place. If it fails, root_ stays empty, no variable is changed and
  // the destructor has nothing to undo.
  if (mkdtemp(pattern) == nullptr) return;
  root_ = pattern;
  for (const std::string& folder : {Home(), AppData(), Documents(), InstallRoot() + "/share", Temporary()}) {
    std::filesystem::create_directories(folder);
  }
  Set("HOME", Home());
  Set("XDG_CONFIG_HOME", AppData());
  Set("XDG_DOCUMENTS_DIR", Documents());
  Set("IRONWAKE_INSTALL_ROOT", InstallRoot());
  Set("TMPDIR", Temporary());
}

K47RigFolders::~K47RigFolders() {
  // Newest first, so a variable set twice ends with its first saved value.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second.first) {
      setenv(it->first.c_str(), it->second.second.c_str(), 1);
    } else {
      unsetenv(it->first.c_str());
    }
  }
  if (!root_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
}

void K47RigFolders::Set(const char* name, const std::string& value) {
  const char* old = getenv(name);
  saved_.push_back({name, {old != nullptr, old != nullptr ? old : ""}});
  setenv(name, value.c_str(), 1);
}

std::string K47RigFolders::WriteFile(const std::string& relative, const std::string& text) const {
  const std::string path = root_ + "/" + relative;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
  return path;
}
