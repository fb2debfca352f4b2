// iw_variant_compiler DIR NAME OUTFILE: checks the variant description in
// DIR (parameters.json, defaults.json, neutral.json, variant.json) against
// the engine descriptor tables and writes the C++ source of its record to
// OUTFILE. A fault stops it with the file, the key and the reason, before
// anything is written.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/variant/variant_checks.h"
#include "tools/variant/variant_reader.h"
#include "tools/variant/variant_writer.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: iw_variant_compiler DIR NAME OUTFILE\n");
    return 2;
  }
  iw::variant::VariantSource source;
  std::string error;
  if (!iw::variant::readVariant(argv[1], source, error) || !iw::variant::checkVariant(source, error)) {
    std::fprintf(stderr, "iw_variant_compiler: %s\n", error.c_str());
    return 1;
  }
  const std::string text = iw::variant::variantSource(source, argv[2]);
  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "iw_variant_compiler: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
