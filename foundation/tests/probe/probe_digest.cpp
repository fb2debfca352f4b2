/*
 * Reads a whole file, computes the digest named on the command line and prints it as hex text; bad
 * usage or an unknown name exits with 2, a failed read or digest with 1.
 */
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/qv_digest.h"
#include "probe.h"

int probe_digest(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: digest md5|sha1|sha256 FILE\n");
    return 2;
  }
  std::vector<unsigned char> bytes;
  // The digest functions take an int32_t length, so a file above 2147483647 bytes is refused
  // before the cast below.
  if (!ReadWholeFile(argv[2], &bytes) || bytes.size() > INT32_MAX) {
    std::fprintf(stderr, "digest: cannot read %s\n", argv[2]);
    return 1;
  }
  QvString hex;
  const int32_t length = static_cast<int32_t>(bytes.size());
  int32_t result;
  if (std::strcmp(argv[1], "md5") == 0) {
    result = QvDigest::Md5Hex(bytes.data(), length, hex);
  } else if (std::strcmp(argv[1], "sha1") == 0) {
    result = QvDigest::Sha1Hex(bytes.data(), length, hex);
  } else if (std::strcmp(argv[1], "sha256") == 0) {
    result = QvDigest::Sha256Hex(bytes.data(), length, hex);
  } else {
    std::fprintf(stderr, "digest: unknown digest %s\n", argv[1]);
    return 2;
  }
  if (result != 1) {
    std::fprintf(stderr, "digest: result %d\n", result);
    return 1;
  }
  std::printf("%s\n", hex.CStr());
  return 0;
}
