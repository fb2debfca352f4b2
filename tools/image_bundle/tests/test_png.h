// Small real PNG files for the packer's tests, encoded here with zlib so
// that the tests need no picture from anywhere else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace iw::image_bundle::testing {

// A width x height RGBA picture of one straight 0xAARRGGBB colour.
std::vector<uint8_t> makePng(uint32_t width, uint32_t height, uint32_t argb);

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> readFile(const std::string& path);

// A fresh folder under the system's temporary folder, removed with its
// files when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Names of the files in the folder, sorted.
  std::vector<std::string> list() const;

 private:
  std::string path_;
};

}  // namespace iw::image_bundle::testing
