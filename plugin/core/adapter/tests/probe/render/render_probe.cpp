// The render probe: lets python checks drive an engine adapter's render path
// on the real engine, over an install root they lay out (with the bundle and
// a cabinet package, as the adapter probe writes it).
//
// render ROOT RATE BLOCK IN OUT: starts a Vorn adapter under ROOT, prepares
//   it for RATE Hz, blocks of BLOCK frames and two channels, renders IN
//   (interleaved stereo float32) block by block into OUT, and prints one
//   JSON line with the start's handle, the last result and the latency the
//   adapter reports. The instance's flow is the one a new instance has: every
//   slot empty, the engine a pure delay.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/testing/test_mapping.h"
#include "tools/probe/float_files.h"
#include "tools/probe/probe_main.h"

namespace {

int Render(int argc, char** argv) {
  if (argc != 6) return 2;
  if (::setenv("IRONWAKE_INSTALL_ROOT", argv[1], 1) != 0) return 1;
  const float rate = std::strtof(argv[2], nullptr);
  const auto block = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
  std::vector<float> in;
  if (block == 0 || !iw_readFloats(argv[4], &in)) return 1;
  const size_t frames = in.size() / 2;

  const int32_t init = K47CoreAdapter::InitEngineLibrary("Vorn");
  testmapping::TestMapping mapping;
  int32_t handle = -1;
  int32_t prepared = 0;
  int32_t result = 0;
  int32_t latency = 0;
  std::vector<float> out(frames * 2);
  {
    K47CoreAdapter adapter("Vorn", &mapping);
    adapter.Start();
    handle = adapter.GetHandle();
    prepared = adapter.Prepare(rate, block, 2, 2);
    std::vector<float> left(block), right(block), outLeft(block), outRight(block);
    const float* ins[2] = {left.data(), right.data()};
    float* outs[2] = {outLeft.data(), outRight.data()};
    for (size_t at = 0; at < frames; at += block) {
      const auto n = static_cast<uint32_t>(std::min<size_t>(block, frames - at));
      for (uint32_t i = 0; i < n; ++i) {
        left[i] = in[2 * (at + i)];
        right[i] = in[2 * (at + i) + 1];
      }
      result = adapter.Render(ins, outs, n, 2, 2);
      for (uint32_t i = 0; i < n; ++i) {
        out[2 * (at + i)] = outLeft[i];
        out[2 * (at + i) + 1] = outRight[i];
      }
    }
    latency = adapter.GetLatency();
    adapter.Stop();
  }
  K47CoreAdapter::ExitEngineLibrary();
  if (!iw_writeFloats(argv[5], out)) return 1;
  std::printf("{\"init\": %d, \"handle\": %d, \"prepare\": %d, \"result\": %d, \"latency\": %d}\n", init,
              handle, prepared, result, latency);
  return 0;
}

const IwProbeCommand kCommands[] = {
    {"render",
     "ROOT RATE BLOCK IN OUT: IN (stereo float32) through an adapter under ROOT; JSON of result and latency",
     Render},
};

}  // namespace

int main(int argc, char** argv) {
  return iw_probeMain("iw_adapter_render_probe", kCommands, argc, argv);
}
