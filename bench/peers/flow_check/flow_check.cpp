// One of the peer comparison's engine flows (or the cabinet convolution
// alone) played over the same DI in the same blocks, with a checksum of
// every output sample: two builds that print the same checksums rendered
// the same bits. The rendering happens inside PlayFlow only, so
//   valgrind --tool=callgrind --toggle-collect=PlayFlow iw_peers_flow_check cabinet
// counts the instructions of the flow and nothing of the set-up.
//
//   iw_peers_flow_check [flow ...] [--warm W] [--blocks N] [--raw DIR]
// Flows: frame, amp, cabinet, reverb, ours, full_preset, convolution; none
// named plays them all. W host blocks of 256 frames first, as the
// comparison warms up (default 0; WarmFlow plays them, outside the count),
// then N (default 800). The checksum covers both. With --raw, each flow's
// output is also written to DIR/<flow>.f32 (float32, left and right block
// by block), for comparing two builds whose outputs may differ by rounding.
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/peers/cabinet_convolution.h"
#include "bench/peers/engine_flows.h"
#include "engine/interface/cabinet/cab_package.h"
#include "variants/tests/pluck_di.h"

namespace {

constexpr int32_t kBlock = 256;
constexpr double kRate = 48000.0;

struct Checksum {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a, over the samples' bits
  float peak = 0.0f;
  FILE* raw = nullptr;
  void Add(const float* v, int32_t n) {
    if (raw != nullptr) std::fwrite(v, sizeof(float), static_cast<size_t>(n), raw);
    for (int32_t i = 0; i < n; ++i) {
      const float a = std::fabs(v[i]);
      if (a > peak) peak = a;
      uint32_t bits;
      std::memcpy(&bits, v + i, sizeof bits);
      for (int k = 0; k < 4; ++k) {
        hash ^= (bits >> (8 * k)) & 0xffu;
        hash *= 1099511628211ull;
      }
    }
  }
};

// Blocks of the DI from `at` on, looping as the comparison does, through
// `render`.
template <typename Render>
void Play(const std::vector<float>& di, int32_t blocks, size_t* at, Render& render) {
  for (int32_t b = 0; b < blocks; ++b) {
    render(di.data() + *at);
    *at += kBlock;
    if (*at + kBlock > di.size()) *at = 0;
  }
}

// Two functions of their own (noipa: identical code is not folded into
// one), so that only PlayFlow's blocks are counted.
template <typename Render>
__attribute__((noipa)) void WarmFlow(const std::vector<float>& di, int32_t blocks, size_t* at, Render& render) {
  Play(di, blocks, at, render);
}

template <typename Render>
__attribute__((noipa)) void PlayFlow(const std::vector<float>& di, int32_t blocks, size_t* at, Render& render) {
  Play(di, blocks, at, render);
}

template <typename Render>
void WarmThenPlay(const std::vector<float>& di, int32_t warm, int32_t blocks, Render render) {
  size_t at = 0;
  WarmFlow(di, warm, &at, render);
  PlayFlow(di, blocks, &at, render);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> wanted;
  int32_t blocks = 800, warm = 0;
  std::string rawDir;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--blocks") == 0 && k + 1 < argc) {
      blocks = std::atoi(argv[++k]);
    } else if (std::strcmp(argv[k], "--raw") == 0 && k + 1 < argc) {
      rawDir = argv[++k];
    } else if (std::strcmp(argv[k], "--warm") == 0 && k + 1 < argc) {
      warm = std::atoi(argv[++k]);
    } else {
      wanted.emplace_back(argv[k]);
    }
  }
  const auto asked = [&](const std::string& name) {
    if (wanted.empty()) return true;
    for (const std::string& w : wanted) {
      if (w == name) return true;
    }
    return false;
  };
  // Hosts run plug-ins with denormals flushed; the engine does so itself.
  _mm_setcsr(_mm_getcsr() | 0x8040);
  const std::vector<float> di = PluckDi(4 * 48000, kRate);
  std::vector<float> left(kBlock), right(kBlock);
  int failures = 0;
  // The raw file of a flow, or null.
  const auto rawFile = [&](const std::string& name) -> FILE* {
    if (rawDir.empty()) return nullptr;
    FILE* f = std::fopen((rawDir + "/" + name + ".f32").c_str(), "wb");
    if (f == nullptr) std::fprintf(stderr, "%s: cannot write its raw output\n", name.c_str());
    return f;
  };
  EngineFlows engine(IW_BUNDLE_DIR, kCabinetModel);
  if (!engine.ok()) {
    std::fprintf(stderr, "%s\n", engine.why().c_str());
    return 1;
  }
  for (NamedFlowImage& f : ComparisonFlowImages()) {
    if (!asked(f.name)) continue;
    const int32_t flow = engine.Add(*f.image);
    if (flow < 0) {
      std::fprintf(stderr, "%s: %s\n", f.name.c_str(), engine.why().c_str());
      ++failures;
      continue;
    }
    Checksum sum;
    sum.raw = rawFile(f.name);
    WarmThenPlay(di, warm, blocks, [&](const float* in) {
      engine.Render(flow, in, left.data(), right.data(), kBlock);
      sum.Add(left.data(), kBlock);
      sum.Add(right.data(), kBlock);
    });
    if (sum.raw != nullptr) std::fclose(sum.raw);
    std::printf("%-12s %016llx  peak %.6f\n", f.name.c_str(), static_cast<unsigned long long>(sum.hash), sum.peak);
  }
  if (asked("convolution")) {
    std::vector<float> taps = CabinetGrid();
    taps.resize(CABPKG_TAPS);
    CabinetConvolution convolution(taps);
    if (!convolution.ok()) {
      std::fprintf(stderr, "convolution: the block does not start\n");
      return 1;
    }
    Checksum sum;
    sum.raw = rawFile("convolution");
    WarmThenPlay(di, warm, blocks, [&](const float* in) {
      convolution.Run(in, left.data(), kBlock);
      sum.Add(left.data(), kBlock);
    });
    if (sum.raw != nullptr) std::fclose(sum.raw);
    std::printf("%-12s %016llx  peak %.6f\n", "convolution", static_cast<unsigned long long>(sum.hash), sum.peak);
  }
  return failures == 0 ? 0 : 1;
}
