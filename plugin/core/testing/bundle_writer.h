// Resources.bin images for tests, written here from the format's description
// so that the reader is checked against a second writer.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bundletest {

struct Entry {
  uint32_t kind = 0;
  std::vector<uint8_t> bytes;
};

// Overwrites four bytes in place, lowest first, so 0x01020304 becomes 04 03 02 01. The vector must
// already reach at + 4.
inline void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int b = 0; b < 4; ++b) out[at + b] = static_cast<uint8_t>(v >> (8 * b));
}

// Header, table, then the entries' bytes in order.
inline std::vector<uint8_t> Bundle(const std::vector<Entry>& entries) {
  std::vector<uint8_t> out(16 + 16 * entries.size(), 0);
  std::memcpy(out.data(), "IWBUNDLE", 8);
  Put32(out, 8, 1);
  Put32(out, 12, static_cast<uint32_t>(entries.size()));
  for (size_t k = 0; k < entries.size(); ++k) {
    const std::vector<uint8_t>& b = entries[k].bytes;
    const size_t row = 16 + 16 * k;
    Put32(out, row, entries[k].kind);
    // The offset is the image's size before this entry is appended, so the row must be written
    // before the insert below. Two entries of 5 and 3 bytes start at 16 + 2 * 16 = 48 and, without
    // padding, at 53.
    Put32(out, row + 4, static_cast<uint32_t>(out.size()));
    Put32(out, row + 8, static_cast<uint32_t>(b.size()));
    Put32(out, row + 12, static_cast<uint32_t>(crc32_z(0, b.data(), b.size())));
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose is called before ok is looked at, so the file is closed after a short write too.
  return std::fclose(f) == 0 && ok;
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
inline std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return bytes;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(f);
  return bytes;
}

}  // namespace bundletest
