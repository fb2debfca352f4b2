// probe base64 encode IN OUT: IN's bytes as Base64 text (no NUL) in OUT.
// probe base64 decode IN OUT: IN's Base64 text decoded into OUT.
// probe base64 clean-decode IN OUT: as decode, after QvBase64Clean.
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/qv_base64.h"
#include "probe.h"

int probe_base64(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: base64 encode|decode|clean-decode IN OUT\n");
    return 2;
  }
  std::vector<unsigned char> in;
  if (!ReadWholeFile(argv[2], &in)) {
    std::fprintf(stderr, "base64: cannot read %s\n", argv[2]);
    return 1;
  }
  const char* mode = argv[1];
  if (std::strcmp(mode, "encode") == 0) {
    std::vector<char> text(QvBase64EncodedSize(in.size()));
    QvBase64Encode(in.data(), in.size(), text.data());
    const size_t length = std::strlen(text.data());
    if (length + 1 != text.size()) {
      std::fprintf(stderr, "base64: %zu characters, %zu expected\n", length, text.size() - 1);
      return 1;
    }
    return WriteWholeFile(argv[3], text.data(), length) ? 0 : 1;
  }
  const bool clean = std::strcmp(mode, "clean-decode") == 0;
  if (!clean && std::strcmp(mode, "decode") != 0) {
    std::fprintf(stderr, "base64: unknown mode %s\n", mode);
    return 2;
  }
  std::vector<char> text(in.begin(), in.end());
  uint64_t length = text.size();
  if (clean) QvBase64Clean(text.data(), length, &length);
  std::vector<unsigned char> out(QvBase64DecodedSize(length));
  uint64_t count = 0;
  const uint64_t result = QvBase64Decode(text.data(), length, out.data(), out.size(), &count);
  if (result != count) {
    std::fprintf(stderr, "base64: result %llu but count %llu\n", static_cast<unsigned long long>(result),
                 static_cast<unsigned long long>(count));
    return 1;
  }
  return WriteWholeFile(argv[3], out.data(), count) ? 0 : 1;
}
