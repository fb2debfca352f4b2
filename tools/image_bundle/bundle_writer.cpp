/*
 * Packs PNG files into a bundle by visiting them twice. The first visit takes each file's size and
 * checks its header and grid; the layout then fixes all offsets, and the second visit copies the
 * data behind the encoded head. Since the directory is written before the data, a file must still
 * have its inspected size when it is copied. entries, paths and sizes share one index, in id
 * order.
 */
#include "tools/image_bundle/bundle_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "tools/image_bundle/bundle_layout.h"
#include "tools/image_bundle/png_header.h"

namespace iw::image_bundle {

namespace {

std::string pathOf(const PackEntry& e, const std::string& baseDir) {
  if (e.file.empty() || e.file[0] == '/' || baseDir.empty()) return e.file;
  return baseDir + "/" + e.file;
}

// Size and the checks that need the file's own bytes.
bool inspect(const PackEntry& e, const std::string& path, uint64_t& size, std::string& error) {
  // Opening at the end makes tellg report the file size.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    error = describe(e) + ": cannot read " + path;
    return false;
  }
  size = static_cast<uint64_t>(in.tellg());
  in.seekg(0);
  uint8_t head[kPngHeaderBytes] = {};
  // A file under 33 bytes leaves gcount short, which readPngSize refuses.
  in.read(reinterpret_cast<char*>(head), sizeof head);
  PngSize png;
  if (!readPngSize(head, static_cast<size_t>(in.gcount()), png)) {
    error = describe(e) + ": " + path + " is not a PNG file";
    return false;
  }
  // Zero is ruled out first because a remainder by zero is undefined. A picture 100 wide with 3
  // columns is refused, as 100 % 3 leaves 1.
  if (e.rows == 0 || e.columns == 0 || png.width % e.columns != 0 || png.height % e.rows != 0) {
    error = describe(e) + ": a grid of " + std::to_string(e.rows) + " rows x " + std::to_string(e.columns) +
            " columns does not divide its " + std::to_string(png.width) + " x " + std::to_string(png.height) +
            " pixels";
    return false;
  }
  return true;
}

bool writeAll(int fd, const uint8_t* p, size_t n) {
  // write may take fewer bytes than asked or be interrupted by a signal, so the loop advances by
  // what was taken and retries on EINTR.
  while (n > 0) {
    ssize_t done = ::write(fd, p, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    p += done;
    n -= static_cast<size_t>(done);
  }
  return true;
}

// Copies exactly size bytes of the file; false when it changed meanwhile.
bool copyFile(int fd, const std::string& path, uint64_t size) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> chunk(1 << 20);
  uint64_t left = size;
  while (left > 0 && in) {
    const auto want = static_cast<std::streamsize>(std::min<uint64_t>(left, chunk.size()));
    in.read(reinterpret_cast<char*>(chunk.data()), want);
    const auto got = static_cast<size_t>(in.gcount());
    if (got == 0 || !writeAll(fd, chunk.data(), got)) return false;
    left -= got;
  }
  // A file that shrank leaves left above zero, and one that grew still has a byte to peek at;
  // either would disagree with the size in the directory.
  return left == 0 && in.peek() == std::char_traits<char>::eof();
}

}  // namespace

bool writeBundle(const std::string& bundlePath, std::vector<PackEntry> entries, const std::string& baseDir,
                 std::string& error) {
  if (!orderAndCheckIds(entries, error)) return false;
  std::vector<std::string> paths;
  std::vector<uint64_t> sizes;
  for (const PackEntry& e : entries) {
    paths.push_back(pathOf(e, baseDir));
    sizes.push_back(0);
    if (!inspect(e, paths.back(), sizes.back(), error)) return false;
  }
  BundleLayout layout;
  if (!layoutBundle(entries, sizes, layout, error)) return false;

  // Sharing the target's folder keeps the rename within one file system, where it replaces an
  // existing bundle in one step.
  std::string tmp = bundlePath + ".XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    error = "cannot create a file beside " + bundlePath + ": " + std::strerror(errno);
    return false;
  }
  // mkstemp creates the file with mode 0600, which would keep other users from reading the
  // finished bundle.
  bool ok = ::fchmod(fd, 0644) == 0;
  const std::vector<uint8_t> head = encodeHead(layout);
  ok = ok && writeAll(fd, head.data(), head.size());
  for (size_t i = 0; ok && i < entries.size(); ++i) {
    if (!copyFile(fd, paths[i], sizes[i])) {
      error = describe(entries[i]) + ": " + paths[i] + " could not be copied whole (did it change?)";
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
  }
  ok = ok && ::fsync(fd) == 0;
  // close stands first in the expression so that it runs even when an earlier step failed.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(tmp.c_str(), bundlePath.c_str()) != 0) {
    error = "cannot write " + bundlePath + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace iw::image_bundle
