// A MIDI control change from the input's thread to a change waiting for the
// real Vorn module's next block: the mapping and the processor's queue.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include "standalone/hosting/ktr_vst_host.h"
#include "standalone/midi/midi_parameter_mapping.h"

namespace {

using namespace Steinberg;

void MidiMessageToQueuedChange(benchmark::State& state) {
  ::setenv("IRONWAKE_INSTALL_ROOT", IW_BUILD_ROOT, 0);
  KtrVSTHost host;
  const int32_t loaded = host.LoadPlugin({48000.0, "Ironwake: Vorn/1.00", IW_VORN_BUNDLE, "Vorn", "Vantrel"});
  Vst::ParameterInfo info{};
  if (loaded != 0 || host.Controller()->getParameterInfo(0, info) != kResultOk) {
    state.SkipWithError(("Vorn does not load: " + host.LoadError()).c_str());
    return;
  }
  MidiMappingTable table;
  table.entries[7] = {true, 7, info.id};
  uint8_t message[3] = {0xB0, 7, 0};
  for (auto _ : state) {
    message[2] = static_cast<uint8_t>((message[2] + 1) & 0x7F);
    benchmark::DoNotOptimize(MapMidiToParameter(message, table, &host.Processor()));
  }
}
BENCHMARK(MidiMessageToQueuedChange);

}  // namespace
