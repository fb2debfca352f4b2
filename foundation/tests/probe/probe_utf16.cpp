// probe utf16 to8 IN OUT: IN's UTF-16LE units (no terminator) through
// QvString::FromWide, the UTF-8 bytes into OUT.
// probe utf16 from8 IN OUT: IN's UTF-8 text through QvString::ToWide, the
// UTF-16LE units into OUT.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/qv_string.h"
#include "probe.h"

int probe_utf16(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: utf16 to8|from8 IN OUT\n");
    return 2;
  }
  std::vector<unsigned char> in;
  if (!ReadWholeFile(argv[2], &in)) {
    std::fprintf(stderr, "utf16: cannot read %s\n", argv[2]);
    return 1;
  }
  if (std::strcmp(argv[1], "to8") == 0) {
    if (in.size() % 2 != 0) {
      std::fprintf(stderr, "utf16: odd byte count\n");
      return 1;
    }
    std::vector<char16_t> units;
    for (size_t i = 0; i < in.size(); i += 2) units.push_back(static_cast<char16_t>(in[i] | in[i + 1] << 8));
    units.push_back(0);
    const QvString text = QvString::FromWide(units.data());
    return WriteWholeFile(argv[3], text.CStr(), text.GetByteLength()) ? 0 : 1;
  }
  if (std::strcmp(argv[1], "from8") == 0) {
    in.push_back(0);
    const QvString text(reinterpret_cast<const char*>(in.data()));
    char16_t* wide = text.ToWide();
    std::vector<unsigned char> out;
    for (const char16_t* p = wide; *p != 0; ++p) {
      out.push_back(static_cast<unsigned char>(*p & 0xFF));
      out.push_back(static_cast<unsigned char>(*p >> 8));
    }
    std::free(wide);
    return WriteWholeFile(argv[3], out.data(), out.size()) ? 0 : 1;
  }
  std::fprintf(stderr, "utf16: unknown direction %s\n", argv[1]);
  return 2;
}
