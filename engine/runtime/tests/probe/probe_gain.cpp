// probe gain IN OUT GAIN
//
// Renders IN (mono float32 samples at 48000 Hz) through an engine context
// whose graph is one gain block and writes what comes out to OUT, as many
// samples as went in. The host buffers come in uneven sizes so the render's
// block cutting is part of what is checked.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/runtime/testing/test_engine.h"
#include "probe.h"

namespace {

constexpr uint32_t kChunks[] = {1, 5, 11, 16, 17, 100, 333, 480, 4096, 7};

bool readAll(const char* path, std::vector<float>& out) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  float buf[1024];
  size_t n;
  while ((n = std::fread(buf, sizeof(float), 1024, f)) > 0) out.insert(out.end(), buf, buf + n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

}  // namespace

int probe_gain(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gain IN OUT GAIN\n");
    return 2;
  }
  std::vector<float> in;
  if (!readAll(argv[1], in)) {
    std::perror(argv[1]);
    return 1;
  }
  TestEngine e;
  if (e.created != TORSACORE_OK) {
    std::fprintf(stderr, "gain: engine creation failed (%d)\n", e.created);
    return 1;
  }
  const TorsaCore_Result built = e.buildGain(std::strtof(argv[3], nullptr));
  if (built != TORSACORE_OK) {
    std::fprintf(stderr, "gain: graph build failed (%d)\n", built);
    return 1;
  }
  std::vector<float> out(in.size(), 0.0f);
  size_t done = 0;
  for (size_t k = 0; done < in.size(); ++k) {
    uint32_t n = kChunks[k % (sizeof kChunks / sizeof kChunks[0])];
    if (n > in.size() - done) n = static_cast<uint32_t>(in.size() - done);
    e.render(in.data() + done, out.data() + done, n);
    done += n;
  }
  std::FILE* f = std::fopen(argv[2], "wb");
  if (f == nullptr || std::fwrite(out.data(), sizeof(float), out.size(), f) != out.size()) {
    std::perror(argv[2]);
    if (f != nullptr) std::fclose(f);
    return 1;
  }
  return std::fclose(f) == 0 ? 0 : 1;
}
