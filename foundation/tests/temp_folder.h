// A fresh folder for one test, removed with everything in it when the test
// ends.
#pragma once

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/qvfoundation-test-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made != nullptr) path_ = made;
  }
  ~TempFolder() {
    if (!path_.empty()) ::nftw(path_.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string Sub(const std::string& relative) const { return path_ + "/" + relative; }

  // Writes text to a file below the folder, making no folders.
  bool WriteText(const std::string& relative, const std::string& text) const {
    std::FILE* out = std::fopen(Sub(relative).c_str(), "wb");
    if (out == nullptr) return false;
    const bool ok = text.empty() || std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && ok;
  }
  // The whole file below the folder, or "<missing>".
  std::string ReadText(const std::string& relative) const {
    std::FILE* in = std::fopen(Sub(relative).c_str(), "rb");
    if (in == nullptr) return "<missing>";
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) text.append(chunk, got);
    std::fclose(in);
    return text;
  }
  bool MakeFolder(const std::string& relative) const { return ::mkdir(Sub(relative).c_str(), 0777) == 0; }

 private:
  static int RemoveOne(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    return 0;
  }

  std::string path_;
};
