#include <cstdio>
#include <cstring>

#include "probe.h"

namespace {

struct ProbeEntry {
  const char* name;
  const char* usage;
  ProbeCommand run;
};

const ProbeEntry kCommands[] = {
    {"crc32", "crc32 FILE: the file's CRC-32 in hex", probe_crc32},
    {"utf16", "utf16 IN OUT: IN's UTF-8 text as UTF-16LE units in OUT", probe_utf16},
    {"copy", "copy SRC DST [stdio|page]: copies SRC through the engine's file streams", probe_copy},
    {"gain", "gain IN OUT GAIN: renders mono float32 IN through a one-gain graph into OUT", probe_gain},
};

int usage() {
  std::fprintf(stderr, "usage: torsacore_runtime_probe COMMAND ARGS...\n");
  for (const ProbeEntry& c : kCommands) std::fprintf(stderr, "  %s\n", c.usage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  for (const ProbeEntry& c : kCommands) {
    if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "unknown command: %s\n", argv[1]);
  return usage();
}
