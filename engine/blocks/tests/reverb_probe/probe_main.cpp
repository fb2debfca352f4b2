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
    {"spring-lowpass", "spring-lowpass: the spring's low-pass sections, one 'b0 b1 b2 c1 c2' line each",
     probe_springLowpass},
    {"spring", "spring IN OUT [STAGES [FC Q]]: IN's half-rate samples through a spring block into OUT",
     probe_spring},
    {"fft", "fft IN SPECTRUM BACK: 2048 samples of IN, their real FFT into SPECTRUM, its inverse into BACK",
     probe_realFft},
};

int usage() {
  std::fprintf(stderr, "usage: torsacore_reverb_probe COMMAND ARGS...\n");
  for (const ProbeEntry& c : kCommands) std::fprintf(stderr, "  %s\n", c.usage);
  return 2;
}

}  // namespace

bool probe_readFloats(const char* path, std::vector<float>* out) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) {
    std::perror(path);
    return false;
  }
  out->clear();
  float buffer[1024];
  size_t n;
  while ((n = std::fread(buffer, sizeof(float), 1024, f)) > 0) out->insert(out->end(), buffer, buffer + n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  if (!ok) std::fprintf(stderr, "%s: read error\n", path);
  return ok;
}

bool probe_writeFloats(const char* path, const std::vector<float>& data) {
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) {
    std::perror(path);
    return false;
  }
  const bool ok = std::fwrite(data.data(), sizeof(float), data.size(), f) == data.size();
  return std::fclose(f) == 0 && ok;
}

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  for (const ProbeEntry& c : kCommands) {
    if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "unknown command: %s\n", argv[1]);
  return usage();
}
