// ZQIM bundle files for tests and benchmarks: entries of encoded pictures,
// packed behind a 16-byte header with the directory at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZqTestBundleEntry {
  uint32_t id = 0;
  std::vector<uint8_t> data;
  uint32_t rows = 1;
  uint32_t columns = 1;
};

std::vector<uint8_t> ZqBuildBundle(const std::vector<ZqTestBundleEntry>& entries);
// Writes bytes to path; false on failure.
bool ZqWriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

// A folder under the system's temporary folder, removed with its files at
// destruction.
class ZqTempFolder {
 public:
  ZqTempFolder();
  ~ZqTempFolder();
  ZqTempFolder(const ZqTempFolder&) = delete;
  ZqTempFolder& operator=(const ZqTempFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};
