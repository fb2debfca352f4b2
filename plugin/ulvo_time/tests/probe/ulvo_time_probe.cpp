// ulvo_time_probe format: reads "VALUE UNIT" lines (VALUE in C99 hex float,
// UNIT "-" for an empty one) and prints the formatter's text for each, for
// the reference check written in python.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "plugin/ulvo_time/time_value_format.h"
#include "tools/probe/probe_main.h"

namespace {

int FormatLines(int, char**) {
  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    char* end = nullptr;
    const double value = std::strtod(line, &end);
    char unit[64] = "";
    if (std::sscanf(end, " %63s", unit) != 1) return 2;
    char out[64];
    QvFormatTimeValue(value, std::strcmp(unit, "-") == 0 ? "" : unit, out, sizeof out);
    std::printf("%s\n", out);
  }
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"format", "< lines 'HEXVALUE UNIT' > one text per line", &FormatLines},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("ulvo_time_probe", kCommands, argc, argv); }
