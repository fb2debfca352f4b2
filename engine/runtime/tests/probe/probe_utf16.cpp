// probe utf16 INPUT [OUTPUT]
// Converts a UTF-8 file with the engine's converter and writes the UTF-16LE
// units, without terminator, to OUTPUT (or standard output when it is
// absent or "-"). The text must convert to fewer units than the cap, so that
// nothing is cut. argv[0] is the subcommand's own name.
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/runtime/os/utf8_to_wide.h"

namespace {

bool readWhole(const char* path, std::vector<char>* bytes) {
  FILE* in = std::fopen(path, "rb");
  if (in == nullptr) return false;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
  bool ok = std::ferror(in) == 0;
  std::fclose(in);
  return ok;
}

}  // namespace

int probe_utf16(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: utf16 INPUT [OUTPUT]\n");
    return 2;
  }
  std::vector<char> text;
  if (!readWhole(argv[1], &text)) {
    std::fprintf(stderr, "utf16: cannot read %s\n", argv[1]);
    return 1;
  }
  if (std::memchr(text.data(), 0, text.size()) != nullptr) {
    std::fprintf(stderr, "utf16: %s holds a zero byte; the text would end there\n", argv[1]);
    return 1;
  }
  text.push_back('\0');

  std::vector<char16_t> wide(TORSACORE_WIDE_TEXT_MAX + 1);
  int32_t count = util_utf8ToWide(text.data(), wide.data());
  if (count >= TORSACORE_WIDE_TEXT_MAX - 1) {
    std::fprintf(stderr, "utf16: the text reaches the %d-unit cap and may be cut\n", TORSACORE_WIDE_TEXT_MAX);
    return 1;
  }

  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<size_t>(count) * 2);
  for (int32_t i = 0; i < count; ++i) {
    bytes.push_back(static_cast<unsigned char>(wide[i] & 0xFF));
    bytes.push_back(static_cast<unsigned char>(wide[i] >> 8));
  }

  bool toStdout = argc < 3 || std::strcmp(argv[2], "-") == 0;
  FILE* out = toStdout ? stdout : std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "utf16: cannot write %s\n", argv[2]);
    return 1;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  ok = (toStdout ? std::fflush(out) : std::fclose(out)) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "utf16: writing the output failed\n");
    return 1;
  }
  return 0;
}
