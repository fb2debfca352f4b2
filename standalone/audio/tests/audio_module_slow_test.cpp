// Modules played through the device on a JACK dummy server: jack_metro's
// 1 kHz beeps into the standalone's input, its outputs recorded with
// jack_rec and read with sox.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/vst3/hosting/loaded_module.h"
#include "platform/vst3/hosting/plugin_provider.h"
#include "standalone/audio/audio_plugin_mediator.h"
#include "standalone/audio/qv_port_audio.h"
#include "standalone/hosting/ktr_vst_host.h"
#include "standalone/hosting/module_center.h"
#include "standalone/testing/jack_dummy_server.h"

using namespace Steinberg;

namespace {

// sox's figure named label ("Rough   frequency", "RMS     amplitude") for
// one channel of file; NaN when sox gives none.
double SoxStat(const std::string& file, int channel, const std::string& label) {
  // A missing figure comes back as NaN, which fails both EXPECT_NEAR and EXPECT_GT, so it cannot
  // pass as a measurement.
  std::string out;
  // The remix effect picks the channel, counted from 1, and -n drops the audio. The stat effect
  // prints to standard error, so out has to receive that as well.
  if (RunProgram({"sox", file, "-n", "remix", std::to_string(channel), "stat"}, 30, &out) != 0) return NAN;
  const size_t at = out.find(label);
  if (at == std::string::npos) return NAN;
  // The number follows the first colon after the label; atof skips the blanks before it and stops
  // at the line's end. The label has to match sox's own spacing.
  return std::atof(out.c_str() + out.find(':', at) + 1);
}

class AudioModuleSlow : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server.Start({}, error)) << error;
    ASSERT_EQ(audio.Initialize("ironwake-test"), 0);
    for (AudioDeviceEntry& e : entries = audio.DeviceEntries()) {
      if (e.name == "system") jack = &e;
    }
    ASSERT_NE(jack, nullptr);
    // The process id keeps test programs running side by side from writing to the same recording.
    recording = testing::TempDir() + "standalone_out_" + std::to_string(getpid()) + ".wav";
  }
  void TearDown() override {
    audio.Terminate();
    server.Stop();
    unlink(recording.c_str());
  }

  // Two seconds of the processor on the device, recorded.
  void PlayAndRecord(PluginProcessor& processor) {
    AudioPluginMediator mediator;
    mediator.SetAudioLink(&audio);
    mediator.SetProcessLink(&processor);
    mediator.SetSettingsTarget(&processor);
    ASSERT_EQ(audio.SetClient(&mediator), 0);
    ASSERT_EQ(audio.OpenStream(*jack, 48000, 256), 0);
    // The stream's rate is compared with the processor's before processing starts, because the
    // mediator refuses that step once it runs.
    ASSERT_EQ(mediator.StreamDidOpen(), 0);
    ASSERT_EQ(mediator.StartProcessing(), 0);
    ASSERT_EQ(audio.StartStream(), 0);
    ChildProgram metro;
    // At 120 beats a minute a beat comes every 500 ms, and a 450 ms beep fills most of it. The two
    // recorded seconds thus hold about four beeps with short gaps.
    ASSERT_TRUE(metro.Start({"jack_metro", "-n", "metro", "-f", "1000", "-A", "0.5", "-D", "450", "-b", "120"}));
    bool connected = false;
    // The metronome's port exists only once that program has registered with the server, so
    // connecting is retried up to 100 times, 50 ms apart.
    for (int i = 0; i < 100 && !connected; ++i) {
      connected = RunProgram({"jack_connect", "metro:120_bpm", "ironwake-test:in_0"}, 5) == 0;
      if (!connected) usleep(50000);
    }
    ASSERT_TRUE(connected);
    std::string said, ports;
    // The two ports become the two channels of the file. The message is built only on failure: the
    // comma expression first runs jack_lsp to fill ports, then yields the text.
    EXPECT_EQ(RunProgram({"jack_rec", "-f", recording, "-d", "2", "ironwake-test:out_0", "ironwake-test:out_1"}, 30,
                         &said),
              0)
        << said << (RunProgram({"jack_lsp"}, 5, &ports), ports);
    metro.Stop();
    // Processing stops first, while callbacks still arrive; they then leave the processor alone
    // until the stream itself is stopped and closed.
    EXPECT_EQ(mediator.StopProcessing(), 0);
    EXPECT_EQ(audio.StopStream(), 0);
    EXPECT_EQ(mediator.StreamWillClose(), 0);
    EXPECT_EQ(audio.CloseStream(), 0);
  }

  void ExpectStereoAt48k() {
    std::string rate, channels;
    EXPECT_EQ(RunProgram({"soxi", "-r", recording}, 10, &rate), 0);
    EXPECT_EQ(RunProgram({"soxi", "-c", recording}, 10, &channels), 0);
    // soxi ends its answer with a newline, which is part of the captured text.
    EXPECT_EQ(rate, "48000\n");
    EXPECT_EQ(channels, "2\n");
  }

  JackDummyServer server;
  QvPortAudio audio;
  std::vector<AudioDeviceEntry> entries;
  AudioDeviceEntry* jack = nullptr;
  std::string recording;
};

TEST_F(AudioModuleSlow, NullFxPassesTheBeepsToBothOutputs) {
  KtrVSTHost host;
  std::string error;
  auto module = ModuleCenter::Instance().GetModule(Hosting::LoadedModule::binaryOf(NULLFX_BUNDLE), error);
  ASSERT_TRUE(module) << error;
  ASSERT_EQ(host.CollectAudioModuleClasses(module), 0);
  const AudioModuleClass* nullFx = nullptr;
  for (const AudioModuleClass& c : host.Classes()) {
    if (c.name == "NullFx" && c.vendor == "Vantrel") nullFx = &c;
  }
  ASSERT_NE(nullFx, nullptr);
  // NullFx has no edit controller, which the host refuses; its component
  // alone is enough for the device.
  Hosting::PluginProvider provider(module->factory(), nullFx->cid, &host);
  ASSERT_TRUE(provider.setupPlugin()) << provider.error();
  PluginProcessor processor;
  ASSERT_EQ(processor.Setup(provider.component(), {}, 48000.0), 0);
  PlayAndRecord(processor);
  processor.Terminate();
  ExpectStereoAt48k();
  for (int channel : {1, 2}) {
    // The metronome feeds in_0 alone, yet the tone is expected on both outputs. The 30 Hz margin
    // allows for sox's figure being a rough estimate.
    EXPECT_NEAR(SoxStat(recording, channel, "Rough   frequency"), 1000.0, 30.0) << "channel " << channel;
  }
}

// The final 0 given to setenv keeps an install root that the environment already has.
TEST_F(AudioModuleSlow, TheRealModuleCarriesSignalOnBothOutputs) {
  // The module finds its data under the install root; the build tree stands in for it.
  setenv("IRONWAKE_INSTALL_ROOT", IW_BUILD_ROOT, 0);
  KtrVSTHost host;
  ASSERT_EQ(host.LoadPlugin({48000.0, "Ironwake: Vorn/1.00", IW_VORN_BUNDLE, "Vorn", "Vantrel"}), 0)
      << host.LoadError();
  PlayAndRecord(host.Processor());
  ExpectStereoAt48k();
  for (int channel : {1, 2}) {
    // An RMS of 0.001 is 60 dB below full scale, so this tells a signal from silence and says
    // nothing about its pitch or shape.
    EXPECT_GT(SoxStat(recording, channel, "RMS     amplitude"), 1e-3) << "channel " << channel;
  }
}

}  // namespace
