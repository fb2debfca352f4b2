#include <cstdio>
#include <cstring>

#include "filter_probe.h"

namespace {

struct ProbeEntry {
  const char* name;
  const char* usage;
  FilterProbeCommand run;
};

const ProbeEntry kCommands[] = {
    {"biquad", "biquad BLOCK TYPE FC GAIN Q COUNT: a second-order block's impulse response", probe_biquad},
    {"halfband", "halfband COUNT: impulse responses of the 2x interpolator and decimator", probe_halfband},
};

int usage() {
  std::fprintf(stderr, "usage: torsacore_filter_probe COMMAND ARGS...\n");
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
