// The real Vorn module played through the device on a JACK dummy server for
// IW_DEVICE_BENCH_SECONDS (30 unless set) at 64 and 128 frames, 48 kHz: the
// callbacks the device ran short on, and the median and 99th percentile of
// the processor's process call against the period.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "standalone/audio/audio_plugin_mediator.h"
#include "standalone/audio/qv_port_audio.h"
#include "standalone/hosting/ktr_vst_host.h"
#include "standalone/testing/jack_dummy_server.h"

namespace {

// The mediator's call, timed; the times kept in room made beforehand.
class TimedClient : public IAudioLinkClient {
 public:
  // All the room is made here, so storing a time in the audio callback never allocates.
  TimedClient(AudioPluginMediator& m, size_t room) : mediator(m), times(room) {}
  int32_t ProcessAudio(const float* in, float* out, unsigned frames, int reserved, const ChannelLayout* layout) override {
    const auto start = std::chrono::steady_clock::now();
    const int32_t result = mediator.ProcessAudio(in, out, frames, reserved, layout);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    // The counter only hands out an index, so relaxed order will do. It goes on counting when the
    // room is used up; those times are dropped instead of growing the vector.
    const size_t at = count.fetch_add(1, std::memory_order_relaxed);
    if (at < times.size()) times[at] = ns;
    return result;
  }
  AudioPluginMediator& mediator;
  std::vector<double> times;
  std::atomic<size_t> count{0};
};

// Text that is no number reads as 0 and, like a negative value, falls back to 30 seconds.
double Seconds() {
  const char* set = std::getenv("IW_DEVICE_BENCH_SECONDS");
  const double s = set != nullptr ? std::atof(set) : 30.0;
  return s > 0 ? s : 30.0;
}

void DeviceRunOfTheRealModule(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  const double seconds = Seconds();
  ::setenv("IRONWAKE_INSTALL_ROOT", IW_BUILD_ROOT, 0);
  for (auto _ : state) {
    // The server has to run before PortAudio is initialised, because that is when PortAudio looks
    // for its devices.
    JackDummyServer server;
    std::string error;
    if (!server.Start({48000, frames, 2, 2}, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    KtrVSTHost host;
    if (host.LoadPlugin({48000.0, "Ironwake: Vorn/1.00", IW_VORN_BUNDLE, "Vorn", "Vantrel"}) != 0) {
      state.SkipWithError(("Vorn does not load: " + host.LoadError()).c_str());
      return;
    }
    QvPortAudio audio;
    if (audio.Initialize("ironwake-bench") != 0) {
      state.SkipWithError("PortAudio does not start");
      return;
    }
    std::vector<AudioDeviceEntry> entries = audio.DeviceEntries();
    auto jack = std::find_if(entries.begin(), entries.end(), [](const AudioDeviceEntry& e) { return e.name == "system"; });
    AudioPluginMediator mediator;
    mediator.SetAudioLink(&audio);
    mediator.SetProcessLink(&host.Processor());
    mediator.SetSettingsTarget(&host.Processor());
    // Room for the expected callbacks and some to spare: 30 s at 64 frames gives 22500 + 4096 =
    // 26596 times.
    TimedClient timed(mediator, static_cast<size_t>(seconds * 48000 / frames) + 4096);
    // The order matters: the search result is tested before it is dereferenced, the client is set
    // before the stream opens, and the mediator is processing before the stream starts, so the
    // first callback finds it ready. The first failure skips the rest.
    if (jack == entries.end() || audio.SetClient(&timed) != 0 || audio.OpenStream(*jack, 48000, frames) != 0 ||
        mediator.StreamDidOpen() != 0 || mediator.BufferSizeChanged(static_cast<unsigned>(frames)) < 0 ||
        mediator.StartProcessing() != 0 || audio.StartStream() != 0) {
      audio.Terminate();
      state.SkipWithError("the JACK device does not open");
      return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    // Taken down in the reverse order, with the underflows read before the stream is closed.
    mediator.StopProcessing();
    audio.StopStream();
    mediator.StreamWillClose();
    const uint32_t underflows = audio.Underflows();
    audio.CloseStream();
    audio.Terminate();
    server.Stop();

    // The count may exceed the room, and the unused tail holds zeros that would pull the
    // percentiles down, so only the times really written are copied.
    std::vector<double> times(timed.times.begin(),
                              timed.times.begin() + static_cast<long>(std::min(timed.count.load(), timed.times.size())));
    std::sort(times.begin(), times.end());
    // The index is cut down to a whole number: of 22500 sorted times, 0.99 picks index 22274.
    const auto at = [&](double q) { return times.empty() ? 0.0 : times[static_cast<size_t>(q * (times.size() - 1))]; };
    // Reports the playing time only, without the loading and the server's start.
    state.SetIterationTime(seconds);
    state.counters["callbacks"] = static_cast<double>(times.size());
    state.counters["underflows"] = underflows;
    state.counters["p50_us"] = at(0.50) / 1000.0;
    state.counters["p99_us"] = at(0.99) / 1000.0;
    // Half the time one block lasts, to hold the percentiles against: about 667 us at 64 frames,
    // 1333 us at 128.
    state.counters["half_period_us"] = 0.5e6 * frames / 48000.0;
  }
}
// One iteration is already a full run of many callbacks, so the library must not repeat it to gain
// precision.
BENCHMARK(DeviceRunOfTheRealModule)->Arg(64)->Arg(128)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
