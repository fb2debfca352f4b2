#include <cstdio>

#include "engine/runtime/resources/crc32.h"
#include "probe.h"

// Feeds the file in pieces of an odd size, so the check also covers
// resuming the CRC at arbitrary boundaries.
int probe_crc32(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: crc32 FILE\n");
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  static unsigned char piece[4093];
  uint32_t state;
  util_crc32Init(&state);
  size_t n;
  while ((n = std::fread(piece, 1, sizeof piece, file)) > 0) util_crc32Update(&state, piece, n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    std::fprintf(stderr, "%s: read error\n", argv[1]);
    return 1;
  }
  std::printf("%08x\n", util_crc32Value(&state));
  return 0;
}
