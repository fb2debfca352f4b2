#include "app/utilities/shell_open.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

bool IsHttpsAddress(const char* target) {
  static constexpr char kScheme[] = "https://";
  if (std::strncmp(target, kScheme, sizeof kScheme - 1) != 0 || target[sizeof kScheme - 1] == 0) return false;
  for (const char* p = target; *p; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool IsExistingAbsolutePath(const char* target) {
  struct stat st;
  return target[0] == '/' && stat(target, &st) == 0;
}

bool IsShellOpenTarget(const char* target) { return IsHttpsAddress(target) || IsExistingAbsolutePath(target); }

}  // namespace

bool QvShellOpen(const QvString& target) {
  if (!IsShellOpenTarget(target.CStr())) return false;
  char program[] = "xdg-open";
  char* argv[] = {program, const_cast<char*>(target.CStr()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) return false;
  // Some handlers stay in the foreground until the page is closed: the UI
  // thread does not wait for them, a thread of its own reaps the child.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool QvShellExecuteElevated(const char*) { return false; }
