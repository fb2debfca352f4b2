// K47RigFolders: a temporary folder tree for one view test, with the
// environment pointed into it: home, application data (XDG_CONFIG_HOME),
// documents (XDG_DOCUMENTS_DIR), the machine's data (IRONWAKE_INSTALL_ROOT)
// and the temporary folder (TMPDIR). The variables are put back and the
// tree removed when it goes.
#pragma once

#include <string>
#include <utility>
#include <vector>

class K47RigFolders {
 public:
  K47RigFolders();
  K47RigFolders(const K47RigFolders&) = delete;
  K47RigFolders& operator=(const K47RigFolders&) = delete;
  ~K47RigFolders();

  bool IsReady() const { return !root_.empty(); }
  const std::string& Root() const { return root_; }
  std::string Home() const { return root_ + "/home"; }
  std::string AppData() const { return root_ + "/config"; }
  std::string Documents() const { return root_ + "/documents"; }
  std::string InstallRoot() const { return root_ + "/install"; }
  std::string Temporary() const { return root_ + "/tmp"; }
  // The preferences file every variant's editor shares.
  std::string PreferencesFile() const { return AppData() + "/Vantrel/Ironwake/Ironwake.prefs"; }
  // Writes text to a path below Root(), making its folders. -> the path.
  std::string WriteFile(const std::string& relative, const std::string& text) const;

 private:
  void Set(const char* name, const std::string& value);

  std::string root_;
  // Each variable changed, with its old value (absent: nullptr-like flag).
  std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};
