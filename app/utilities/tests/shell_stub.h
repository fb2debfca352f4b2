// The recording xdg-open of tests/stub first on PATH for one test: every
// call it gets is read back as its argument lists. For any test that
// opens pages or files.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

class QvShellStub {
 public:
  typedef std::vector<std::vector<std::string>> Calls;

  QvShellStub() {
    char pattern[] = "/tmp/iw_xdg_open_XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    log_ = pattern;
    const char* path = getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (std::string(IW_SHELL_STUB_DIR) + ":" + oldPath_).c_str(), 1);
    setenv("IW_XDG_OPEN_LOG", log_.c_str(), 1);
  }
  ~QvShellStub() {
    setenv("PATH", oldPath_.c_str(), 1);
    unsetenv("IW_XDG_OPEN_LOG");
    unlink(log_.c_str());
  }

  // The calls logged so far.
  Calls Read() const {
    Calls calls(1);
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) {
      if (line == "--") {
        calls.emplace_back();
      } else {
        calls.back().push_back(line);
      }
    }
    calls.pop_back();
    return calls;
  }
  // The calls once count of them have ended; the opener runs on its own,
  // so this waits for it (up to ten seconds, then what there is).
  Calls WaitFor(size_t count) const {
    for (int i = 0; i < 1000 && Read().size() < count; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Read();
  }

 private:
  std::string log_;
  std::string oldPath_;
};
