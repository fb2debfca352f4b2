// The convolution probe: lets checks in other languages run the real FFT and
// the convolution blocks on files of float32 samples.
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
    {"rfft", "rfft forward|backward IN OUT: 2048-point transforms of each frame of IN", probe_rfft},
    {"convolve", "convolve slot|cabinet IR IN OUT: IN through a convolution block playing IR", probe_convolve},
};

int usage() {
  std::fprintf(stderr, "usage: torsacore_convolution_probe COMMAND ARGS...\n");
  for (const ProbeEntry& c : kCommands) std::fprintf(stderr, "  %s\n", c.usage);
  return 2;
}

}  // namespace

bool probe_readFloats(const char* path, std::vector<float>* out) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    std::perror(path);
    return false;
  }
  out->clear();
  unsigned char bytes[4];
  while (std::fread(bytes, 1, 4, file) == 4) {
    const uint32_t word = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                          static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    float v;
    std::memcpy(&v, &word, 4);
    out->push_back(v);
  }
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  if (!ok) std::fprintf(stderr, "%s: read error\n", path);
  return ok;
}

bool probe_writeFloats(const char* path, const std::vector<float>& samples) {
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    std::perror(path);
    return false;
  }
  bool ok = true;
  for (float v : samples) {
    uint32_t word;
    std::memcpy(&word, &v, 4);
    const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                    static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
    ok = ok && std::fwrite(bytes, 1, 4, file) == 4;
  }
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::fprintf(stderr, "%s: write error\n", path);
  return ok;
}

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  for (const ProbeEntry& c : kCommands) {
    if (std::strcmp(argv[1], c.name) == 0) return c.run(argc - 1, argv + 1);
  }
  std::fprintf(stderr, "unknown command: %s\n", argv[1]);
  return usage();
}
