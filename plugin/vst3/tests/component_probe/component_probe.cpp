// The component probe: lets a python check drive the processor component the
// way a host does, through the host kit, over an install root the check lays
// out (the bundle and a cabinet package, as the adapter probe writes it).
//
// process ROOT IN OUT [bypass]: a Vorn component under ROOT, set up for IN's
//   rate and 256-frame blocks, renders IN (16-bit PCM WAV, stereo) block by
//   block into OUT (the same format); with bypass the processor's master
//   bypass is on from the start. Prints one JSON line with the answers of
//   initialize, setupProcessing and the last process.
// state ROOT OUT [from=IN] [bypass]: a Vorn component under ROOT writes its
//   getState stream to OUT; first, with from=, it takes IN's bytes through
//   setState, and with bypass its master bypass is switched on. Prints one
//   JSON line with the answers of initialize, setState (0 when not asked)
//   and getState.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/memory_stream.h"
#include "plugin/core/base/byte_order.h"
#include "plugin/vst3/varnholt_vst.h"
#include "tools/probe/probe_main.h"

namespace {

using namespace Steinberg;

constexpr uint32_t kBlock = 256;

struct Pcm {
  uint32_t rate = 0;
  uint16_t channels = 0;
  std::vector<int16_t> samples;  // interleaved
};

// The chunks sox writes: "fmt " with 16-bit PCM, then "data".
bool ReadWav(const char* path, Pcm* pcm) {
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return false;
  bool format = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = QvByteOrder::LoadU32LE(b.data() + at + 4);
    const uint8_t* body = b.data() + at + 8;
    if (size > b.size() - at - 8) return false;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {
      if (QvByteOrder::LoadU16LE(body) != 1 || QvByteOrder::LoadU16LE(body + 14) != 16) return false;
      pcm->channels = QvByteOrder::LoadU16LE(body + 2);
      pcm->rate = QvByteOrder::LoadU32LE(body + 4);
      format = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0 && format) {
      pcm->samples.resize(size / 2);
      for (size_t i = 0; i < pcm->samples.size(); ++i)
        pcm->samples[i] = static_cast<int16_t>(QvByteOrder::LoadU16LE(body + 2 * i));
      return pcm->channels == 2;
    }
    at += 8 + size + (size & 1);
  }
  return false;
}

bool WriteWav(const char* path, const Pcm& pcm) {
  const uint32_t data = static_cast<uint32_t>(pcm.samples.size() * 2);
  std::vector<uint8_t> b(44 + data);
  std::memcpy(b.data(), "RIFF", 4);
  QvByteOrder::StoreU32LE(b.data() + 4, 36 + data);
  std::memcpy(b.data() + 8, "WAVEfmt ", 8);
  QvByteOrder::StoreU32LE(b.data() + 16, 16);
  QvByteOrder::StoreU16LE(b.data() + 20, 1);
  QvByteOrder::StoreU16LE(b.data() + 22, pcm.channels);
  QvByteOrder::StoreU32LE(b.data() + 24, pcm.rate);
  QvByteOrder::StoreU32LE(b.data() + 28, pcm.rate * pcm.channels * 2);
  QvByteOrder::StoreU16LE(b.data() + 32, static_cast<uint16_t>(pcm.channels * 2));
  QvByteOrder::StoreU16LE(b.data() + 34, 16);
  std::memcpy(b.data() + 36, "data", 4);
  QvByteOrder::StoreU32LE(b.data() + 40, data);
  for (size_t i = 0; i < pcm.samples.size(); ++i)
    QvByteOrder::StoreU16LE(b.data() + 44 + 2 * i, static_cast<uint16_t>(pcm.samples[i]));
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return static_cast<bool>(file);
}

int16_t ToPcm(float v) {
  const float s = std::round(v * 32768.0f);
  return static_cast<int16_t>(std::clamp(s, -32768.0f, 32767.0f));
}

int Process(int argc, char** argv) {
  if (argc != 4 && argc != 5) return 2;
  const bool bypass = argc == 5 && std::strcmp(argv[4], "bypass") == 0;
  if (::setenv("IRONWAKE_INSTALL_ROOT", argv[1], 1) != 0) return 1;
  Pcm in;
  if (!ReadWav(argv[2], &in)) return 1;
  const size_t frames = in.samples.size() / 2;

  auto* host = new Hosting::HostApplication(u"Ironwake Host Kit");
  auto* component = new Vst::QvVarnholtVST;
  const tresult initialized = component->initialize(host);
  Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, static_cast<int32>(kBlock),
                          static_cast<double>(in.rate)};
  const tresult set = component->setupProcessing(setup);
  if (bypass && component->GetProcessor() != nullptr) {
    TorsaCore_Param_Value on{};
    on.type = 1;
    on.value.b = 1;
    QvPluginProcessor2& p = *component->GetProcessor();
    p.Lock();
    p.SetParameter(kQvIdMasterBypass, &on, kQvChangeSingle);
    p.Unlock();
  }

  std::vector<float> inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock);
  float* ins[2] = {inL.data(), inR.data()};
  float* outs[2] = {outL.data(), outR.data()};
  Vst::AudioBusBuffers inBus{2, 0, {ins}};
  Vst::AudioBusBuffers outBus{2, 0, {outs}};
  Vst::ProcessData data{};
  data.symbolicSampleSize = Vst::kSample32;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &inBus;
  data.outputs = &outBus;
  Pcm out{in.rate, 2, std::vector<int16_t>(in.samples.size())};
  tresult processed = kResultOk;
  for (size_t at = 0; at < frames; at += kBlock) {
    const auto n = static_cast<uint32_t>(std::min<size_t>(kBlock, frames - at));
    for (uint32_t i = 0; i < n; ++i) {
      inL[i] = in.samples[2 * (at + i)] / 32768.0f;
      inR[i] = in.samples[2 * (at + i) + 1] / 32768.0f;
    }
    data.numSamples = static_cast<int32>(n);
    processed = component->process(data);
    for (uint32_t i = 0; i < n; ++i) {
      out.samples[2 * (at + i)] = ToPcm(outL[i]);
      out.samples[2 * (at + i) + 1] = ToPcm(outR[i]);
    }
  }
  component->terminate();
  component->release();
  host->release();
  if (!WriteWav(argv[3], out)) return 1;
  std::printf("{\"initialize\": %d, \"setup\": %d, \"process\": %d}\n", initialized, set, processed);
  return 0;
}

std::vector<uint8_t> ReadFile(const char* path, bool* ok) {
  std::ifstream file(path, std::ios::binary);
  *ok = static_cast<bool>(file);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

int State(int argc, char** argv) {
  if (argc < 3) return 2;
  const char* from = nullptr;
  bool bypass = false;
  for (int k = 3; k < argc; ++k) {
    if (std::strncmp(argv[k], "from=", 5) == 0) {
      from = argv[k] + 5;
    } else if (std::strcmp(argv[k], "bypass") == 0) {
      bypass = true;
    } else {
      return 2;
    }
  }
  if (::setenv("IRONWAKE_INSTALL_ROOT", argv[1], 1) != 0) return 1;
  std::vector<uint8_t> source;
  if (from != nullptr) {
    bool ok = false;
    source = ReadFile(from, &ok);
    if (!ok) return 1;
  }

  auto* host = new Hosting::HostApplication(u"Ironwake Host Kit");
  auto* component = new Vst::QvVarnholtVST;
  const tresult initialized = component->initialize(host);
  tresult restored = kResultOk;
  if (from != nullptr) {
    auto* in = new Hosting::MemoryStream(source);
    restored = component->setState(in);
    in->release();
  }
  if (bypass && component->GetProcessor() != nullptr) {
    TorsaCore_Param_Value on{};
    on.type = 1;
    on.value.b = 1;
    QvPluginProcessor2& p = *component->GetProcessor();
    p.Lock();
    p.SetParameter(kQvIdMasterBypass, &on, kQvChangeSingle);
    p.Unlock();
  }
  auto* out = new Hosting::MemoryStream;
  const tresult got = component->getState(out);
  const std::vector<uint8_t> bytes = out->bytes();
  out->release();
  component->terminate();
  component->release();
  host->release();

  std::ofstream file(argv[2], std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) return 1;
  std::printf("{\"initialize\": %d, \"setState\": %d, \"getState\": %d}\n", initialized, restored, got);
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"process",
     "ROOT IN OUT [bypass]: a 16-bit stereo WAV through a component under ROOT in 256-frame blocks", Process},
    {"state", "ROOT OUT [from=IN] [bypass]: the component's getState stream, after IN's through setState",
     State},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("iw_plugin_vst3_component_probe", kCommands, argc, argv);
}
