/*
 * Converts between float vectors and files of 4-byte words, building and splitting each word by
 * shifts so that the file layout does not depend on the host's byte order.
 */
#include "tools/probe/float_files.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

bool iw_readFloats(const char* path, std::vector<float>* samples) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::perror(path);
    return false;
  }
  unsigned char bytes[4];
  // One to three bytes left at the end stop the loop without counting as an error, so a 10-byte
  // file yields two samples.
  while (std::fread(bytes, 1, 4, file) == 4) {
    const uint32_t word = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                          static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    float v;
    std::memcpy(&v, &word, 4);
    samples->push_back(v);
  }
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  if (!ok) std::fprintf(stderr, "%s: read error\n", path);
  return ok;
}

bool iw_writeFloats(const char* path, const std::vector<float>& samples) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::perror(path);
    return false;
  }
  bool ok = true;
  for (float v : samples) {
    uint32_t word;
    std::memcpy(&word, &v, 4);
    const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                    static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
    ok = ok && std::fwrite(bytes, 1, 4, file) == 4;
  }
  // The close stands first so that it runs even after a failed write. It also flushes buffered
  // bytes, so a full disk may only show up here.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::fprintf(stderr, "%s: write error\n", path);
  return ok;
}
