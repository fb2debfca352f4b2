// Our amplifier, cabinet and reverb against the Guitarix LV2 plug-ins that
// do the same jobs (gx_amp, gx_cabinet, gx_reverb_stereo), and a full
// preset in our engine, on one DI at 48000 Hz in blocks of 256 frames. One
// interleaved run: every iteration hands the same block to each candidate
// in turn, so a change of machine load falls on all of them alike.
//
// Counters are nanoseconds per sample, but for the ratios (ours over
// theirs) and the shares (each part of a side's sum). Our parts are told
// apart by flows of their own: each part's cost is its flow's less that of
// the bare frame (input, split, join, output), which the frame counter
// shows. A plug-in that is not installed is skipped with a message, and
// the ratios that need it are left out.
#include <benchmark/benchmark.h>
#include <xmmintrin.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/peers/engine_flows.h"
#include "bench/peers/lv2_peer.h"
#include "plugin/core/param_defaults.h"
#include "plugin/core/param_ids.h"
#include "plugin/core/param_values.h"
#include "variants/tests/pluck_di.h"

namespace {

constexpr uint32_t kBlock = 256;
constexpr double kRate = 48000.0;
constexpr int32_t kDiFrames = 4 * 48000;

// The lean amplifier the comparison plays: Ulvo's amplifier type 6 (Quarry
// Twelve, one model without sub-models).
constexpr int32_t kLeanAmpType = 6;
// The shipped cabinet the package carries: Ulvo's default cabinet type,
// catalogue model 500.
constexpr int32_t kCabinetModel = 500;
// Engine positions of the Ulvo flow.
enum : int32_t { kPedal2 = 2, kPedal3 = 3, kDelay = 7, kReverb = 8, kAmp = 11, kCabinet = 12 };

const char* const kGxAmp = "http://guitarix.sourceforge.net/plugins/gx_amp#GUITARIX";
const char* const kGxCabinet = "http://guitarix.sourceforge.net/plugins/gx_cabinet#CABINET";
const char* const kGxReverb = "http://guitarix.sourceforge.net/plugins/gx_reverb_stereo#_reverb_stereo";

struct Candidate {
  std::string name;
  std::function<void(const float* in)> run;
  double nanoseconds = 0.0;
};

struct Harness {
  std::vector<float> di = PluckDi(kDiFrames, kRate);
  std::vector<float> a = std::vector<float>(kBlock), b = std::vector<float>(kBlock);
  std::vector<float> left = std::vector<float>(kBlock), right = std::vector<float>(kBlock);
  Lv2World world;
  std::unique_ptr<Lv2Peer> amp, cabinet, reverb;
  EngineFlows engine{IW_BUNDLE_DIR, kCabinetModel};
  std::vector<Candidate> candidates;
  std::string why;

  static Harness& Get() {
    static Harness harness;
    return harness;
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

  void AddFlow(const std::string& name, const QvParamDictionary& dictionary, std::initializer_list<int32_t> keep) {
    auto image = std::make_unique<TorsaCore_Preset_Image>();
    if (!FlowImage(dictionary, keep, image.get())) {
      std::fprintf(stderr, "peers: the %s flow does not build: left out\n", name.c_str());
      return;
    }
    const int32_t flow = engine.Add(*image);
    if (flow < 0) {
      std::fprintf(stderr, "peers: the %s flow: %s: left out\n", name.c_str(), engine.why().c_str());
      return;
    }
    candidates.push_back({name, [this, flow](const float* in) {
                            engine.Render(flow, in, left.data(), right.data(), static_cast<int32_t>(kBlock));
                          }});
  }

  void AddFlows() {
    QvParamDictionary ours = QvDefaultParamDictionary();
    ours.FindOrAdd(kQvIdAmpType, QvIntValue(0)) = QvIntValue(kLeanAmpType);
    ours.FindOrAdd(0x3300, QvBoolValue(false)) = QvBoolValue(true);
    AddFlow("frame", ours, {});
    AddFlow("amp", ours, {kAmp});
    AddFlow("cabinet", ours, {kCabinet});
    AddFlow("reverb", ours, {kReverb});
    AddFlow("ours", ours, {kAmp, kCabinet, kReverb});
    // A full preset: the default amplifier and one cabinet, two pedals, the
    // delay and the reverb, all on.
    QvParamDictionary full = QvDefaultParamDictionary();
    for (uint32_t on : {0x1400u, 0x1500u, 0x3200u, 0x3300u}) {
      full.FindOrAdd(on, QvBoolValue(false)) = QvBoolValue(true);
    }
    AddFlow("full_preset", full, {kPedal2, kPedal3, kDelay, kReverb, kAmp, kCabinet});
  }
};

void BM_PeersInterleaved(benchmark::State& state) {
  Harness& h = Harness::Get();
  if (!h.why.empty()) {
    state.SkipWithError(h.why.c_str());
    return;
  }
  for (Candidate& c : h.candidates) c.nanoseconds = 0.0;
  size_t at = 0;
  for (auto _ : state) {
    const float* in = h.di.data() + at;
    for (Candidate& c : h.candidates) {
      const auto start = std::chrono::steady_clock::now();
      c.run(in);
      const auto end = std::chrono::steady_clock::now();
      c.nanoseconds += std::chrono::duration<double, std::nano>(end - start).count();
    }
    benchmark::DoNotOptimize(h.left.data());
    at += kBlock;
    if (at + kBlock > h.di.size()) at = 0;
  }
  const double samples = static_cast<double>(state.iterations()) * kBlock;
  const auto perSample = [&](const char* name) {
    Candidate* c = h.Find(name);
    return c != nullptr ? c->nanoseconds / samples : -1.0;
  };
  for (const Candidate& c : h.candidates) state.counters[c.name] = c.nanoseconds / samples;

  const double gxAmp = perSample("gx_amp"), gxCab = perSample("gx_cabinet"), gxVerb = perSample("gx_reverb_stereo");
  const double frame = perSample("frame"), ours = perSample("ours");
  const double amp = perSample("amp") - frame, cab = perSample("cabinet") - frame,
               verb = perSample("reverb") - frame;
  if (gxAmp >= 0 && gxCab >= 0 && gxVerb >= 0) {
    const double peers = gxAmp + gxCab + gxVerb;
    state.counters["peers"] = peers;
    state.counters["share_gx_amp"] = gxAmp / peers;
    state.counters["share_gx_cabinet"] = gxCab / peers;
    state.counters["share_gx_reverb"] = gxVerb / peers;
    if (ours >= 0) state.counters["ours/peers"] = ours / peers;
  }
  if (frame >= 0 && amp >= -frame && cab >= -frame && verb >= -frame) {
    const double parts = frame + amp + cab + verb;
    state.counters["share_frame"] = frame / parts;
    state.counters["share_amp"] = amp / parts;
    state.counters["share_cabinet"] = cab / parts;
    state.counters["share_reverb"] = verb / parts;
    if (gxAmp > 0) state.counters["amp/gx_amp"] = amp / gxAmp;
  }
  state.SetItemsProcessed(static_cast<int64_t>(samples));
}

BENCHMARK(BM_PeersInterleaved)->Unit(benchmark::kMicrosecond);

}  // namespace
