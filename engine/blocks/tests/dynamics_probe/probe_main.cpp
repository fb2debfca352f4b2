#include <cstdio>
#include <cstring>
#include <vector>

#include "probe.h"

namespace {

struct ProbeEntry {
  const char* name;
  const char* usage;
  DynamicsProbeCommand run;
};

const ProbeEntry kCommands[] = {
    {"tuner", "tuner TYPE IN.f32 [A4]: the values a tuner block posts for the input", probe_tuner},
    {"run", "run TYPE IN1.f32 IN2.f32|- OUT.f32 [INDEX=VALUE...]: a block's output and posts", probe_run},
};

int usage() {
  std::fprintf(stderr, "usage: torsacore_dynamics_probe COMMAND ARGS...\n");
  for (const ProbeEntry& c : kCommands) std::fprintf(stderr, "  %s\n", c.usage);
  return 2;
}

}  // namespace

bool probe_readFloats(const char* path, std::vector<float>* samples) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    std::perror(path);
    return false;
  }
  float piece[4096];
  size_t n;
  while ((n = std::fread(piece, sizeof(float), 4096, f)) > 0) samples->insert(samples->end(), piece, piece + n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) std::fprintf(stderr, "%s: read error\n", path);
  return !failed;
}

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  for (const ProbeEntry& c : kCommands) {
    if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "unknown command: %s\n", argv[1]);
  return usage();
}
