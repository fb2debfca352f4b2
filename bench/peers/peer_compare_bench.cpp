// Our amplifier, cabinet and reverb against the Guitarix LV2 plug-ins that
// do the same jobs (gx_amp, gx_cabinet, gx_reverb_stereo), and a full
// preset in our engine, on one DI at 48000 Hz in blocks of 256 frames.
// Interleaved rounds: within a round every block goes to each candidate in
// turn, so a change of machine load falls on all of them alike, and each
// ratio (ours over theirs) is taken within one round before the rounds are
// summarised by their median and range.
//
// Figures are nanoseconds per sample. Our parts are told apart by flows of
// their own: each part's cost is its flow's less that of the bare frame
// (input, split, join, output), measured in the same round. Our sum is the
// flow with all three parts, frame included; the frame-less sum is that
// flow less the frame, the three parts alone. The cabinet's convolution is
// also timed alone, as a block outside any graph. The peers' sum is the
// three plug-ins'. A plug-in that is not installed is skipped with a
// message, and the rows that need it are left out. The table ends with the
// machine's processor and the vector units the twice-built kernels chose
// from, so that runs on different machines can be compared.
//
// The full preset's real-time margin is measured apart, in the engine's own
// 16-frame blocks (one render call each, control work included): the cost
// of every block, at the median, the 99.9th percentile and the maximum,
// against the 333 us a block lasts. On a shared machine the wall clock's
// maximum also catches the scheduler; the thread's CPU clock leaves that
// out.
#include <benchmark/benchmark.h>
#include <xmmintrin.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/peers/cabinet_convolution.h"
#include "bench/peers/engine_flows.h"
#include "bench/peers/lv2_peer.h"
#include "engine/blocks/cpu_features.h"
#include "engine/interface/cabinet/cab_package.h"
#include "variants/tests/pluck_di.h"

namespace {

constexpr uint32_t kBlock = 256;
constexpr double kRate = 48000.0;
constexpr int32_t kDiFrames = 4 * 48000;
// A round is 8 blocks (43 ms of audio) for every candidate, one benchmark
// iteration: the default minimum time gives a few dozen rounds, more with
// --benchmark_min_time.
constexpr int32_t kBlocksPerRound = 8;
// The engine's own block, in which the full preset is timed block by block.
constexpr int32_t kEngineBlock = 16;

const char* const kGxAmp = "http://guitarix.sourceforge.net/plugins/gx_amp#GUITARIX";
const char* const kGxCabinet = "http://guitarix.sourceforge.net/plugins/gx_cabinet#CABINET";
const char* const kGxReverb = "http://guitarix.sourceforge.net/plugins/gx_reverb_stereo#_reverb_stereo";

struct Candidate {
  std::string name;
  std::function<void(const float* in)> run;
  std::vector<double> rounds = {};  // ns per sample, one entry per round
};

struct Harness {
  std::vector<float> di = PluckDi(kDiFrames, kRate);
  std::vector<float> a = std::vector<float>(kBlock), b = std::vector<float>(kBlock);
  std::vector<float> left = std::vector<float>(kBlock), right = std::vector<float>(kBlock);
  Lv2World world;
  std::unique_ptr<Lv2Peer> amp, cabinet, reverb;
  EngineFlows engine{IW_BUNDLE_DIR, kCabinetModel};
  // The package's first response.
  CabinetConvolution convolution{[] {
    std::vector<float> grid = CabinetGrid();
    grid.resize(CABPKG_TAPS);
    return grid;
  }()};
  std::vector<Candidate> candidates;
  std::vector<std::pair<std::string, int32_t>> flows;  // name, engine flow
  std::string why;

  static Harness& Get() {
    static Harness harness;
    return harness;
  }

  // The engine flow of the full preset, or -1.
  int32_t FullPresetFlow() const {
    for (const auto& f : flows) {
      if (f.first == "full_preset") return f.second;
    }
    return -1;
  }

  Candidate* Find(const std::string& name) {
    for (Candidate& c : candidates) {
      if (c.name == name) return &c;
    }
    return nullptr;
  }

 private:
  Harness() {
    // Hosts run plug-ins with denormals flushed; the engine does so itself.
    _mm_setcsr(_mm_getcsr() | 0x8040);
    OpenPeers();
    if (!engine.ok()) {
      why = engine.why();
      return;
    }
    AddFlows();
    if (convolution.ok()) {
      candidates.push_back({"convolution", [this](const float* in) {
                              convolution.Run(in, left.data(), static_cast<int32_t>(kBlock));
                            }});
    }
    // The peers' workers load their impulse responses, and every candidate
    // has run its first blocks, before anything is timed.
    for (int block = 0; block < 200; ++block) {
      for (Candidate& c : candidates) c.run(di.data() + static_cast<size_t>(block) * kBlock);
    }
  }

  std::unique_ptr<Lv2Peer> Open(const char* uri, const char* name, size_t inputs, size_t outputs) {
    std::string reason;
    std::unique_ptr<Lv2Peer> peer = Lv2Peer::Open(world, uri, kRate, kBlock, reason);
    if (peer != nullptr && (peer->audioInputs() != inputs || peer->audioOutputs() != outputs)) {
      reason = "has " + std::to_string(peer->audioInputs()) + " inputs and " + std::to_string(peer->audioOutputs()) +
               " outputs";
      peer.reset();
    }
    if (peer == nullptr) std::fprintf(stderr, "peers: %s (%s) %s: skipped\n", name, uri, reason.c_str());
    return peer;
  }

  // The peers run as a chain, DI -> amp -> cabinet -> reverb, each timed
  // alone.
  void OpenPeers() {
    amp = Open(kGxAmp, "gx_amp", 1, 1);
    cabinet = Open(kGxCabinet, "gx_cabinet", 1, 1);
    reverb = Open(kGxReverb, "gx_reverb_stereo", 2, 2);
    if (amp != nullptr) {
      candidates.push_back({"gx_amp", [this](const float* in) {
                              float* out[1] = {a.data()};
                              amp->Run(&in, out, kBlock);
                            }});
    }
    if (cabinet != nullptr) {
      candidates.push_back({"gx_cabinet", [this](const float* in) {
                              const float* from[1] = {amp != nullptr ? a.data() : in};
                              float* out[1] = {b.data()};
                              cabinet->Run(from, out, kBlock);
                            }});
    }
    if (reverb != nullptr) {
      candidates.push_back({"gx_reverb_stereo", [this](const float* in) {
                              const float* from = cabinet != nullptr ? b.data() : amp != nullptr ? a.data() : in;
                              const float* ins[2] = {from, from};
                              float* outs[2] = {left.data(), right.data()};
                              reverb->Run(ins, outs, kBlock);
                            }});
    }
  }

  void AddFlows() {
    for (NamedFlowImage& f : ComparisonFlowImages()) {
      const int32_t flow = engine.Add(*f.image);
      if (flow < 0) {
        std::fprintf(stderr, "peers: the %s flow: %s: left out\n", f.name.c_str(), engine.why().c_str());
        continue;
      }
      candidates.push_back({f.name, [this, flow](const float* in) {
                              engine.Render(flow, in, left.data(), right.data(), static_cast<int32_t>(kBlock));
                            }});
      flows.emplace_back(f.name, flow);
    }
  }
};

// The tables of the last run of each benchmark, printed once at exit: the
// library runs a benchmark several times while it finds its iteration
// count, and only the last run is the measurement.
struct Reports {
  std::string peers, blocks;
  ~Reports() {
    std::fputs(peers.c_str(), stdout);
    std::fputs(blocks.c_str(), stdout);
    std::fflush(stdout);
  }
};

Reports& TheReports() {
  static Reports reports;
  return reports;
}

// printf into a string.
template <typename... Args>
void Append(std::string* to, const char* format, Args... args) {
  char line[256];
  std::snprintf(line, sizeof line, format, args...);
  *to += line;
}

// Median, smallest and largest of a set of figures.
struct Spread {
  double median = 0.0, low = 0.0, high = 0.0;
};

Spread SpreadOf(std::vector<double> v) {
  Spread s;
  if (v.empty()) return s;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  s.median = n % 2 == 1 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
  s.low = v.front();
  s.high = v.back();
  return s;
}

// One row of the table: ours and the peer's figures per round, and their
// ratio within each round. Empty vectors mean the figure is missing.
void PrintRow(std::string* table, const char* part, const std::vector<double>& ours,
              const std::vector<double>& peer, benchmark::State& state) {
  if (ours.empty()) return;
  const Spread o = SpreadOf(ours);
  Append(table, "%-8s  ours %7.1f [%7.1f %7.1f]", part, o.median, o.low, o.high);
  state.counters[std::string(part) + "_ours"] = o.median;
  if (peer.empty()) {
    *table += "\n";
    return;
  }
  const Spread p = SpreadOf(peer);
  std::vector<double> ratios;
  for (size_t r = 0; r < ours.size() && r < peer.size(); ++r)
    ratios.push_back(peer[r] > 0.0 ? ours[r] / peer[r] : 0.0);
  const Spread q = SpreadOf(ratios);
  Append(table, "   peer %7.1f [%7.1f %7.1f]   ratio %5.2f [%5.2f %5.2f]\n", p.median, p.low, p.high,
         q.median, q.low, q.high);
  state.counters[std::string(part) + "_peer"] = p.median;
  state.counters[std::string(part) + "_ratio"] = q.median;
}

// The processor's model name, or "unknown".
std::string ProcessorName() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) != 0) continue;
    const size_t colon = line.find(':');
    if (colon != std::string::npos && colon + 2 <= line.size()) return line.substr(colon + 2);
  }
  return "unknown";
}

// Each iteration is one round.
void BM_PeersInterleaved(benchmark::State& state) {
  Harness& h = Harness::Get();
  if (!h.why.empty()) {
    state.SkipWithError(h.why.c_str());
    return;
  }
  for (Candidate& c : h.candidates) c.rounds.clear();
  size_t at = 0;
  std::vector<double> roundNs(h.candidates.size());
  for (auto _ : state) {
    std::fill(roundNs.begin(), roundNs.end(), 0.0);
    for (int32_t block = 0; block < kBlocksPerRound; ++block) {
      const float* in = h.di.data() + at;
      for (size_t k = 0; k < h.candidates.size(); ++k) {
        const auto start = std::chrono::steady_clock::now();
        h.candidates[k].run(in);
        const auto end = std::chrono::steady_clock::now();
        roundNs[k] += std::chrono::duration<double, std::nano>(end - start).count();
      }
      benchmark::DoNotOptimize(h.left.data());
      at += kBlock;
      if (at + kBlock > h.di.size()) at = 0;
    }
    for (size_t k = 0; k < h.candidates.size(); ++k) {
      h.candidates[k].rounds.push_back(roundNs[k] / (static_cast<double>(kBlocksPerRound) * kBlock));
    }
  }
  const auto rounds = [&](const char* name) {
    Candidate* c = h.Find(name);
    return c != nullptr ? c->rounds : std::vector<double>{};
  };
  // A part of ours: its flow less the frame, round by round.
  const std::vector<double> frame = rounds("frame");
  const auto part = [&](const char* name) {
    std::vector<double> v = rounds(name);
    if (frame.size() != v.size()) return std::vector<double>{};
    for (size_t r = 0; r < v.size(); ++r) v[r] -= frame[r];
    return v;
  };
  const std::vector<double> gxAmp = rounds("gx_amp"), gxCab = rounds("gx_cabinet"),
                            gxVerb = rounds("gx_reverb_stereo");
  std::vector<double> peers;
  if (!gxAmp.empty() && !gxCab.empty() && !gxVerb.empty()) {
    for (size_t r = 0; r < gxAmp.size(); ++r) peers.push_back(gxAmp[r] + gxCab[r] + gxVerb[r]);
  }
  std::string table;
  Append(&table,
         "\nns per sample over %d interleaved rounds of %d frames: median [min max]; ratio ours / peer, "
         "paired by round\n",
         static_cast<int>(frame.size()), static_cast<int>(kBlocksPerRound * kBlock));
  PrintRow(&table, "amp", part("amp"), gxAmp, state);
  PrintRow(&table, "cabinet", part("cabinet"), gxCab, state);
  PrintRow(&table, "reverb", part("reverb"), gxVerb, state);
  PrintRow(&table, "sum", rounds("ours"), peers, state);
  PrintRow(&table, "sum-frm", part("ours"), peers, state);
  PrintRow(&table, "frame", frame, {}, state);
  PrintRow(&table, "conv", rounds("convolution"), {}, state);
  PrintRow(&table, "full", rounds("full_preset"), {}, state);
  Append(&table, "machine: %s; vector units: avx %s, avx2+fma %s\n", ProcessorName().c_str(),
         spb_cpuHasAvx() ? "yes" : "no", spb_cpuHasAvx2Fma() ? "yes" : "no");
  TheReports().peers = table;
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kBlocksPerRound * kBlock);
}

// The full preset in 16-frame blocks, each one timed.
void BM_FullPresetBlocks(benchmark::State& state) {
  Harness& h = Harness::Get();
  if (!h.why.empty()) {
    state.SkipWithError(h.why.c_str());
    return;
  }
  const int32_t flow = h.FullPresetFlow();
  if (flow < 0) {
    state.SkipWithError("the full preset flow does not build");
    return;
  }
  // Each iteration is one block, timed by the wall clock and by the
  // thread's own CPU clock, which leaves out the time the scheduler gave to
  // others (read outside the wall-clock pair, so the wall figure does not
  // carry its cost).
  std::vector<double> blockNs, blockCpuNs;
  // Room for every block first: a growing vector would copy itself between
  // blocks and leave the next one with cold caches.
  blockNs.reserve(static_cast<size_t>(state.max_iterations));
  blockCpuNs.reserve(static_cast<size_t>(state.max_iterations));
  size_t at = 0;
  for (auto _ : state) {
    const float* in = h.di.data() + at;
    at += kEngineBlock;
    if (at + kEngineBlock > h.di.size()) at = 0;
    timespec cpuStart, cpuEnd;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
    const auto start = std::chrono::steady_clock::now();
    h.engine.Render(flow, in, h.left.data(), h.right.data(), kEngineBlock);
    const auto end = std::chrono::steady_clock::now();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
    blockNs.push_back(std::chrono::duration<double, std::nano>(end - start).count());
    blockCpuNs.push_back(static_cast<double>(cpuEnd.tv_sec - cpuStart.tv_sec) * 1e9 +
                         static_cast<double>(cpuEnd.tv_nsec - cpuStart.tv_nsec));
    benchmark::DoNotOptimize(h.left.data());
  }
  if (blockNs.empty()) return;
  std::sort(blockNs.begin(), blockNs.end());
  std::sort(blockCpuNs.begin(), blockCpuNs.end());
  const double budget = kEngineBlock / kRate * 1e9;
  const auto quantile = [](const std::vector<double>& v, double q) {
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
  };
  const double median = quantile(blockNs, 0.5), p999 = quantile(blockNs, 0.999), worst = blockNs.back();
  const double cpuP999 = quantile(blockCpuNs, 0.999), cpuWorst = blockCpuNs.back();
  TheReports().blocks.clear();
  Append(&TheReports().blocks,
         "\nfull preset, %zu blocks of %d frames, of the %.1f us a block lasts:\n"
         "  wall clock   median %6.1f us (%4.1f%%)  p99.9 %6.1f us (%4.1f%%)  max %6.1f us (%5.1f%%)\n",
         blockNs.size(), kEngineBlock, budget / 1e3, median / 1e3, 100.0 * median / budget, p999 / 1e3,
         100.0 * p999 / budget, worst / 1e3, 100.0 * worst / budget);
  Append(&TheReports().blocks,
         "  thread CPU   median %6.1f us (%4.1f%%)  p99.9 %6.1f us (%4.1f%%)  max %6.1f us (%5.1f%%)\n",
         quantile(blockCpuNs, 0.5) / 1e3, 100.0 * quantile(blockCpuNs, 0.5) / budget, cpuP999 / 1e3,
         100.0 * cpuP999 / budget, cpuWorst / 1e3, 100.0 * cpuWorst / budget);
  state.counters["median_us"] = median / 1e3;
  state.counters["p99.9_us"] = p999 / 1e3;
  state.counters["max_us"] = worst / 1e3;
  state.counters["max_of_budget"] = worst / budget;
  state.counters["cpu_max_us"] = cpuWorst / 1e3;
}

BENCHMARK(BM_PeersInterleaved)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullPresetBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace
