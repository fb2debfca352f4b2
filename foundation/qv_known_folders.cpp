// Where the special folders lie on this platform. Each one follows a
// variable of the environment, so that a test or a packaged install can
// move it:
//
//   kind, scope            folder                                         moved by
//   temporary, user        $TMPDIR, else /tmp, with a final separator     TMPDIR
//   temporary, machine     /var/tmp                                       (fixed)
//   app data, user         $XDG_CONFIG_HOME, else $HOME/.config           XDG_CONFIG_HOME, HOME
//   app data, machine      <install root>/share                           IRONWAKE_INSTALL_ROOT
//   documents, user        $XDG_DOCUMENTS_DIR, else the XDG_DOCUMENTS_DIR
//                          line of <user app data>/user-dirs.dirs, else
//                          $HOME/Documents                                XDG_DOCUMENTS_DIR, HOME
//   documents, machine     <install root>/share/documents                 IRONWAKE_INSTALL_ROOT
//
// The install root is $IRONWAKE_INSTALL_ROOT, else the root the build was
// configured with. Only absolute values are taken from the environment.
// The application-data and documents folders are created when missing; the
// temporary ones are not. The temporary folder is never created here.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "foundation/qv_buffer.h"
#include "foundation/qv_file.h"
#include "foundation/qv_file_system.h"
#include "foundation/qv_path.h"

#ifndef IW_INSTALL_ROOT
#define IW_INSTALL_ROOT "/usr/local"
#endif

namespace {

const char* AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == kQvPathSeparator ? value : nullptr;
}

bool HomeFolder(QvString& home) {
  if (const char* value = AbsoluteVariable("HOME")) {
    home.Assign(value);
    return true;
  }
  passwd entry;
  passwd* found = nullptr;
  char text[4096];
  if (::getpwuid_r(::getuid(), &entry, text, sizeof text, &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr || found->pw_dir[0] != kQvPathSeparator)
    return false;
  home.Assign(found->pw_dir);
  return true;
}

bool UserAppData(QvString& folder) {
  if (const char* value = AbsoluteVariable("XDG_CONFIG_HOME")) {
    folder.Assign(value);
    return true;
  }
  QvString home;
  if (!HomeFolder(home)) return false;
  folder = QvPath::Combine(home, QvString(".config"));
  return true;
}

// The documents folder named in user-dirs.dirs: a line
// XDG_DOCUMENTS_DIR="$HOME/..." or ="/...", backslash escaping the next byte.
bool DocumentsFromUserDirs(const QvString& appData, const QvString& home, QvString& folder) {
  QvFile file(QvPath::Combine(appData, QvString("user-dirs.dirs")));
  QvBuffer bytes;
  if (file.ReadAll(bytes) != kQvFileSuccess || bytes.GetLength() == 0 || bytes.GetLength() > 65536)
    return false;
  const char* text = reinterpret_cast<const char*>(bytes.GetBlock());
  const char* end = text + bytes.GetLength();
  static const char kKey[] = "XDG_DOCUMENTS_DIR=\"";
  const size_t keyLength = sizeof kKey - 1;
  for (const char* line = text; line < end;) {
    const char* lineEnd = static_cast<const char*>(std::memchr(line, '\n', static_cast<size_t>(end - line)));
    if (lineEnd == nullptr) lineEnd = end;
    if (static_cast<size_t>(lineEnd - line) > keyLength && std::memcmp(line, kKey, keyLength) == 0) {
      QvBuffer value;
      const char* p = line + keyLength;
      bool closed = false;
      for (; p < lineEnd; ++p) {
        if (*p == '"') {
          closed = true;
          break;
        }
        if (*p == '\\' && p + 1 < lineEnd) ++p;
        if (*p == 0) return false;
        value.Append(p, 1);
      }
      const char zero = 0;
      value.Append(&zero, 1);
      if (!closed) return false;
      const char* path = reinterpret_cast<const char*>(value.GetBlock());
      if (std::strncmp(path, "$HOME", 5) == 0 && (path[5] == 0 || path[5] == kQvPathSeparator)) {
        folder = QvPath::Combine(home, QvString(path + 5));
        return true;
      }
      if (path[0] != kQvPathSeparator) return false;
      folder.Assign(path);
      return true;
    }
    line = lineEnd + 1;
  }
  return false;
}

bool UserDocuments(QvString& folder) {
  if (const char* value = AbsoluteVariable("XDG_DOCUMENTS_DIR")) {
    folder.Assign(value);
    return true;
  }
  QvString home;
  if (!HomeFolder(home)) return false;
  QvString appData;
  if (UserAppData(appData) && DocumentsFromUserDirs(appData, home, folder)) return true;
  folder = QvPath::Combine(home, QvString("Documents"));
  return true;
}

QvString InstallRoot() {
  const char* value = AbsoluteVariable("IRONWAKE_INSTALL_ROOT");
  return QvString(value != nullptr ? value : IW_INSTALL_ROOT);
}

}  // namespace

eQvFileError QvFileSystem::GetSpecialFolder(int32_t kind, int32_t scope, QvString& folder) {
  folder.Assign("");
  const bool machine = scope == kQvFolderScopeMachine;
  QvString found;
  if (kind == kQvFolderTemporary) {
    if (machine) {
      folder.Assign("/var/tmp");
      return kQvFileSuccess;
    }
    if (scope != 0 && scope != 2) return kQvFileUnknown;
    const char* value = AbsoluteVariable("TMPDIR");
    found.Assign(value != nullptr ? value : "/tmp");
    QvPath::SetTrailingSeparator(found, false);
    QvPath::SetTrailingSeparator(found, true);  // exactly one, as the system's temporary path has
    folder = found;
    return kQvFileSuccess;
  }
  if (kind == kQvFolderAppData) {
    if (machine) {
      found = QvPath::Combine(InstallRoot(), QvString("share"));
    } else if (!UserAppData(found)) {
      return kQvFileNotFound;
    }
  } else if (kind == kQvFolderDocuments) {
    if (machine) {
      found = QvPath::Combine(InstallRoot(), QvString("share/documents"));
    } else if (!UserDocuments(found)) {
      return kQvFileNotFound;
    }
  } else {
    return kQvFileBadArgument;
  }
  QvPath::SetTrailingSeparator(found, false);
  if (CreateDirectoryTree(found) != kQvFileSuccess) return kQvFileNotFound;
  folder = found;
  return kQvFileSuccess;
}
