/*
 * Prints the CRC-32 of a whole file as eight hex digits; bad usage exits with 2, an unreadable
 * file with 1.
 */
#include <cstdio>
#include <vector>

#include "foundation/qv_crc32.h"
#include "probe.h"

int probe_crc32(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: crc32 FILE\n");
    return 2;
  }
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(argv[1], &bytes)) {
    std::fprintf(stderr, "crc32: cannot read %s\n", argv[1]);
    return 1;
  }
  std::printf("%08x\n", QvCrc32(bytes.data(), bytes.size()));
  return 0;
}
