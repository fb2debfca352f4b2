// The parameter probe: lets python checks drive the display formatters and
// the engine preset builder of the Vorn variant.
//
// format NAME UNIT: reads one value a line from stdin (C hexadecimal float
//   text, as python's float.hex writes it) and prints each value's display
//   text through the formatter NAME (decibel, frequency, frequencyOrOff,
//   pan, integer, integerOrOff) with UNIT ("-" for none) on its own line.
// build OUT [mono]: writes the engine preset image of the default
//   dictionary to OUT; prints 1 when it was built, 0 when not.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/interface/torsacore.h"
#include "plugin/core/params/engine_preset_builder.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_formatters.h"
#include "tools/probe/probe_main.h"

namespace {

struct Named {
  const char* name;
  QvParamFormatter formatter;
};

constexpr Named kFormatters[] = {
    {"decibel", QvFormatDecibel}, {"frequency", QvFormatFrequency}, {"frequencyOrOff", QvFormatFrequencyOrOff},
    {"pan", QvFormatPan},         {"integer", QvFormatInteger},     {"integerOrOff", QvFormatIntegerOrOff},
};

int format(int argc, char** argv) {
  if (argc != 3) return 2;
  QvParamFormatter formatter = nullptr;
  for (const Named& n : kFormatters) {
    if (std::strcmp(argv[1], n.name) == 0) formatter = n.formatter;
  }
  if (formatter == nullptr) {
    std::fprintf(stderr, "no formatter %s\n", argv[1]);
    return 2;
  }
  const char* unit = std::strcmp(argv[2], "-") == 0 ? "" : argv[2];
  char line[128];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    const double x = std::strtod(line, nullptr);
    char out[128];
    formatter(x, unit, out, sizeof out);
    std::printf("%s\n", out);
  }
  return 0;
}

int build(int argc, char** argv) {
  if (argc != 2 && argc != 3) return 2;
  const bool mono = argc == 3 && std::strcmp(argv[2], "mono") == 0;
  auto image = std::make_unique<TorsaCore_Preset_Image>();
  const bool built = BuildEnginePreset(QvDefaultParamDictionary(), mono, false, false, image.get());
  FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr) return 1;
  const size_t written = std::fwrite(image->bytes, 1, sizeof image->bytes, out);
  const bool closed = std::fclose(out) == 0;
  std::printf("%d\n", built ? 1 : 0);
  return written == sizeof image->bytes && closed ? 0 : 1;
}

constexpr IwProbeCommand kCommands[] = {
    {"format", "NAME UNIT < values: one display text a line", format},
    {"build", "OUT [mono]: the default dictionary's engine preset image", build},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("iw_params_probe", kCommands, argc, argv); }
