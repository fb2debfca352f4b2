// The layer against a JACK dummy server of the test's own. ALSA devices are
// not tried: there is no sound card here.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/vst3/interface_ptr.h"
#include "standalone/audio/audio_plugin_mediator.h"
#include "standalone/audio/audio_stream_watch.h"
#include "standalone/audio/qv_port_audio.h"
#include "standalone/audio/tests/counting_component.h"
#include "standalone/testing/jack_dummy_server.h"

using namespace Steinberg;

namespace {

// Starts a fresh server and PortAudio for each test; the test calls Open itself because the server
// options differ.
class AudioDeviceSlow : public ::testing::Test {
 protected:
  // The server, PortAudio on it and its JACK device.
  void Open(const JackDummyServer::Options& options) {
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    ASSERT_EQ(audio.Initialize("ironwake-test"), 0);
    // The list is assigned to the member and the loop runs over that member, so the address kept
    // in jack stays good after the loop. Reassigning or growing entries later would leave jack
    // dangling.
    for (AudioDeviceEntry& e : entries = audio.DeviceEntries()) {
      if (e.name == "system") jack = &e;
    }
    ASSERT_NE(jack, nullptr) << "no JACK device";
  }
  void TearDown() override {
    // PortAudio is ended while its server still runs, hence before Stop. When the server is no
    // longer running, neither call is made.
    if (server.Running()) {
      audio.Terminate();
      server.Stop();
    }
  }
  // Waits for the callbacks to come.
  static bool WaitUntil(const std::function<bool()>& ready, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so it is tried at least once whatever the
    // limit.
    while (!ready()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

  JackDummyServer server;
  QvPortAudio audio;
  std::vector<AudioDeviceEntry> entries;
  AudioDeviceEntry* jack = nullptr;
};

// The server runs at 48000, yet the entry lists six rates because the table is copied without
// asking the device. Opening at 44100 therefore fails, and the failed call must leave no stream
// behind.
TEST_F(AudioDeviceSlow, OpensAtTheServersRateOnlyAndResetsAnIndexBeyondTheDevice) {
  Open({});
  EXPECT_EQ(jack->maxInputs, 2);
  EXPECT_EQ(jack->maxOutputs, 2);
  EXPECT_EQ(jack->sampleRates.size(), 6u);
  EXPECT_EQ(audio.OpenStream(*jack, 44100, 256), paInvalidSampleRate);
  EXPECT_FALSE(audio.HasStream());
  // With two channels each way the highest index is 1: the input's 5 is reset to 0 and the
  // output's 1 is kept.
  audio.Layout().inputIndex = 5;
  audio.Layout().outputIndex = 1;
  ASSERT_EQ(audio.OpenStream(*jack, 48000, 256), 0);
  EXPECT_EQ(audio.Layout().inputIndex, 0);
  EXPECT_EQ(audio.Layout().outputIndex, 1);
  EXPECT_EQ(audio.Layout().inputChannels, 2);
  EXPECT_EQ(audio.ActualSampleRate(), 48000);
  EXPECT_EQ(audio.StreamSampleRate(), 48000);
  EXPECT_EQ(audio.FramesPerBuffer(), 256);
  EXPECT_EQ(audio.DeviceName(), "system");
  EXPECT_EQ(audio.CloseStream(), 0);
  EXPECT_EQ(audio.StreamSampleRate(), 0);
}

TEST_F(AudioDeviceSlow, WithoutAClientTheStreamRunsAndItsClientStaysWhileActive) {
  Open({});
  ASSERT_EQ(audio.OpenStream(*jack, 48000, 256), 0);
  ASSERT_EQ(audio.StartStream(), 0);
  // At 48 kHz a block of 256 frames lasts about 5.3 ms, so some 56 callbacks fall into this wait,
  // and having no client must not end the stream.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(audio.StreamActive());
  AudioPluginMediator mediator;
  EXPECT_EQ(audio.SetClient(&mediator), -100);
  EXPECT_EQ(audio.GetClient(), nullptr);
  EXPECT_EQ(audio.StopStream(), 0);
  EXPECT_EQ(audio.SetClient(&mediator), 0);
  EXPECT_EQ(audio.GetClient(), &mediator);
  EXPECT_EQ(audio.CloseStream(), 0);
}

// The device has no inputs, so the stream is opened with a null input block, and the component
// must still be handed a full block of zeros in every call.
TEST_F(AudioDeviceSlow, AnOutputOnlyDeviceGivesThePlugInSilenceAndPlays) {
  Open({48000, 256, 0, 2});
  EXPECT_EQ(jack->maxInputs, 0);
  auto component = InterfacePtr<Hosting::CountingComponent>::adopt(new Hosting::CountingComponent);
  PluginProcessor processor;
  ASSERT_EQ(processor.Setup(component.get(), {1}, 48000.0), 0);
  AudioPluginMediator mediator;
  mediator.SetAudioLink(&audio);
  mediator.SetProcessLink(&processor);
  mediator.SetSettingsTarget(&processor);
  ASSERT_EQ(audio.SetClient(&mediator), 0);
  ASSERT_EQ(audio.OpenStream(*jack, 48000, 256), 0);
  // The stream's rate equals the one given to Setup, so nothing is reconfigured and the result is
  // 0.
  EXPECT_EQ(mediator.StreamDidOpen(), 0);
  ASSERT_EQ(mediator.StartProcessing(), 0);
  ASSERT_EQ(audio.StartStream(), 0);
  // The goal is 12000 frames, a quarter second at 48 kHz, which 47 blocks of 256 reach; the ten
  // seconds are only the limit.
  EXPECT_TRUE(WaitUntil([&] { return component->framesBefore >= 48000 / 4; }, 10.0));
  ASSERT_EQ(mediator.StopProcessing(), 0);
  EXPECT_EQ(audio.StopStream(), 0);
  EXPECT_EQ(mediator.StreamWillClose(), 0);
  EXPECT_EQ(audio.CloseStream(), 0);
  // The recorded calls are read after the stream has closed, when no callback can still be adding
  // to them.
  ASSERT_FALSE(component->seen.empty());
  for (const auto& call : component->seen) {
    EXPECT_EQ(call.numSamples, 256);
    EXPECT_EQ(call.input, std::vector<float>(256, 0.0f));
  }
  EXPECT_EQ(component->callsWhileStopped.load(), 0);
}

TEST_F(AudioDeviceSlow, AServerGoneUnderTheStreamIsToldAndTheUIThreadGoesOn) {
  Open({});
  auto component = InterfacePtr<Hosting::CountingComponent>::adopt(new Hosting::CountingComponent);
  component->record = false;
  PluginProcessor processor;
  ASSERT_EQ(processor.Setup(component.get(), {1}, 48000.0), 0);
  AudioPluginMediator mediator;
  mediator.SetAudioLink(&audio);
  mediator.SetProcessLink(&processor);
  mediator.SetSettingsTarget(&processor);
  ASSERT_EQ(audio.SetClient(&mediator), 0);
  ASSERT_EQ(audio.OpenStream(*jack, 48000, 256), 0);
  ASSERT_EQ(mediator.StartProcessing(), 0);
  ASSERT_EQ(audio.StartStream(), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // A stream that still runs is not reported, and an empty warning function is accepted.
  EXPECT_FALSE(CheckAudioStream(audio, &mediator, {}));

  server.Kill();
  // The UI timer's loop: it must keep turning while the stream is closed.
  std::vector<std::pair<std::string, int>> warnings;
  int turns = 0;
  int endedAt = -1;
  // Waits at most 500 turns of 20 ms, ten seconds of sleep, for the end to be seen. It then goes
  // on for ten more turns, so that a repeated warning would be caught by the count below.
  for (; turns < 500 && (endedAt < 0 || turns < endedAt + 10); ++turns) {
    if (CheckAudioStream(audio, &mediator, [&](const char* m, int c) { warnings.emplace_back(m, c); })) {
      endedAt = turns;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_GE(endedAt, 0) << "the stream's end was never seen";
  EXPECT_EQ(turns, endedAt + 10);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].first, "The audio device stopped");
  EXPECT_EQ(warnings[0].second, paDeviceUnavailable);
  EXPECT_FALSE(audio.HasStream());
  // CheckAudioStream stopped the processing through the delegate; the test never calls
  // StopProcessing itself.
  EXPECT_FALSE(mediator.Running());
  EXPECT_FALSE(component->processing.load());
  // Ending PortAudio would wait for the given-up stream: refused.
  EXPECT_EQ(audio.Terminate(), -1);
}

}  // namespace
