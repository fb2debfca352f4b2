/*
 * Checks the mediator's return codes and its gating of callbacks without a sound device, by
 * calling its methods directly, along with two static-like parts of QvPortAudio that need no
 * initialised PortAudio. The fixture joins a PluginProcessor to a CountingComponent, whose setups
 * counter shows whether a change got as far as the plug-in. A FakeLink supplies whatever stream
 * rate the test sets.
 */
#include "standalone/audio/audio_plugin_mediator.h"

#include <gtest/gtest.h>

#include <vector>

#include "standalone/audio/qv_port_audio.h"
#include "platform/vst3/interface_ptr.h"
#include "standalone/audio/tests/counting_component.h"

using namespace Steinberg;

namespace {

class FakeLink : public IAudioLink {
 public:
  int32_t rate = 0;
  IAudioLinkClient* client = nullptr;
  int32_t SetClient(IAudioLinkClient* c) override {
    client = c;
    return 0;
  }
  IAudioLinkClient* GetClient() const override { return client; }
  int32_t StreamSampleRate() const override { return rate; }
};

class AudioPluginMediatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    component = InterfacePtr<Hosting::CountingComponent>::adopt(new Hosting::CountingComponent);
    ASSERT_EQ(processor.Setup(component.get(), {1, 2}, 48000.0), 0);
    // Gives the tests a known start of 256 frames at 48 kHz. The counter is then cleared, so that
    // it holds just the setups a test causes.
    ASSERT_EQ(processor.Reconfigure(256, 48000), 0);
    component->setups = 0;
    mediator.SetAudioLink(&link);
    mediator.SetProcessLink(&processor);
    mediator.SetSettingsTarget(&processor);
  }

  InterfacePtr<Hosting::CountingComponent> component;
  PluginProcessor processor;
  FakeLink link;
  AudioPluginMediator mediator;
  ChannelLayout layout{2, 0, 2, 0};
};

// The limit itself is allowed: 2048 gives -4 without a setup, 1024 gives one setup, and 1024 again
// gives 2 because it is already in use.
TEST_F(AudioPluginMediatorTest, RefusesBlocksAboveTheLargestAndReconfiguresForOthers) {
  EXPECT_EQ(mediator.BufferSizeChanged(2048), -4);
  EXPECT_EQ(component->setups, 0);
  EXPECT_EQ(mediator.BufferSizeChanged(1024), 0);
  EXPECT_EQ(component->setups, 1);
  EXPECT_EQ(processor.CurrentBlockSize(), 1024);
  EXPECT_EQ(mediator.BufferSizeChanged(1024), 2);
  EXPECT_EQ(component->setups, 1);
}

TEST_F(AudioPluginMediatorTest, TheRateInUseChangesNothingAnotherReconfigures) {
  EXPECT_EQ(mediator.SampleRateChanged(48000), 2);
  EXPECT_EQ(component->setups, 0);
  EXPECT_EQ(mediator.SampleRateChanged(96000), 0);
  EXPECT_EQ(component->setups, 1);
  EXPECT_EQ(component->lastRate, 96000.0);
  // A new rate keeps the block size that was set before.
  EXPECT_EQ(processor.CurrentBlockSize(), 256);
}

TEST_F(AudioPluginMediatorTest, RefusesChangesWhileRunning) {
  ASSERT_EQ(mediator.StartProcessing(), 0);
  EXPECT_EQ(mediator.StartProcessing(), 2);
  EXPECT_EQ(mediator.SampleRateChanged(96000), -100);
  EXPECT_EQ(mediator.BufferSizeChanged(512), -100);
  EXPECT_EQ(mediator.AudioSystemWillInitialize(), -1);
  EXPECT_EQ(mediator.StreamDidOpen(), -1);
  EXPECT_EQ(component->setups, 0);
  EXPECT_EQ(mediator.StopProcessing(), 0);
  EXPECT_FALSE(component->processing.load());
  // Stopping twice is reported with 2 and does no harm to the state: the next notice is accepted
  // again.
  EXPECT_EQ(mediator.StopProcessing(), 2);
  EXPECT_EQ(mediator.AudioSystemWillInitialize(), 0);
}

TEST_F(AudioPluginMediatorTest, ClosingAndTerminatingStopProcessing) {
  ASSERT_EQ(mediator.StartProcessing(), 0);
  EXPECT_EQ(mediator.StreamWillClose(), 0);
  EXPECT_FALSE(mediator.Running());
  EXPECT_FALSE(component->processing.load());
  // With nothing running the closing notice returns 0, where StopProcessing would return 2, so a
  // caller may send it whether or not processing runs.
  EXPECT_EQ(mediator.StreamWillClose(), 0);
  ASSERT_EQ(mediator.StartProcessing(), 0);
  EXPECT_EQ(mediator.AudioSystemWillTerminate(), 0);
  EXPECT_FALSE(mediator.Running());
  EXPECT_EQ(mediator.AudioSystemDidTerminate(), 0);
}

TEST_F(AudioPluginMediatorTest, WithoutATargetEverySettingIsRefused) {
  AudioPluginMediator bare;
  EXPECT_EQ(bare.SampleRateChanged(48000), -1);
  EXPECT_EQ(bare.BufferSizeChanged(128), -1);
  EXPECT_EQ(bare.StartProcessing(), -1);
  // The running check comes before the target check, so this is 2 and not -1.
  EXPECT_EQ(bare.StopProcessing(), 2);
  // No link is set either, so there is no stream rate to compare and nothing to reconfigure.
  EXPECT_EQ(bare.StreamDidOpen(), 0);
}

TEST_F(AudioPluginMediatorTest, CallbacksReachTheProcessorOnlyWhileRunning) {
  std::vector<float> in(2 * 64, 0.5f);
  // The output starts at 7.0, which the input does not contain, so any write to it before
  // processing starts would show.
  std::vector<float> out(2 * 64, 7.0f);
  EXPECT_EQ(mediator.ProcessAudio(in.data(), out.data(), 64, 0, &layout), 0);
  EXPECT_EQ(out, std::vector<float>(2 * 64, 7.0f));
  EXPECT_TRUE(component->seen.empty());
  ASSERT_EQ(mediator.StartProcessing(), 0);
  EXPECT_EQ(mediator.ProcessAudio(in.data(), out.data(), 64, 0, &layout), 0);
  ASSERT_EQ(component->seen.size(), 1u);
  // The buffers are interleaved, so these are the first frame's two channels. The same 0.5 comes
  // out as 0.5 and 1.0, which makes swapped channels visible.
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_FLOAT_EQ(out[1], 1.0f);
}

TEST_F(AudioPluginMediatorTest, AStreamGrantedAnotherRateReconfiguresTheProcessorToIt) {
  link.rate = 48000;
  EXPECT_EQ(mediator.StreamDidOpen(), 0);
  EXPECT_EQ(component->setups, 0);
  // 44100 differs from the processor's 48000, so exactly one setup follows, and the block size of
  // 256 stays.
  link.rate = 44100;
  EXPECT_EQ(mediator.StreamDidOpen(), 0);
  EXPECT_EQ(component->setups, 1);
  EXPECT_EQ(processor.SampleRate(), 44100.0);
  EXPECT_EQ(processor.CurrentBlockSize(), 256);
}

TEST(QvPortAudioCallback, WithoutAClientOrItselfTouchesNothingAndContinues) {
  std::vector<float> in(4, 0.5f);
  std::vector<float> out(4, 7.0f);
  QvPortAudio audio;
  // The first call has no user data and the second an object without a client; both must return
  // before the output is written.
  EXPECT_EQ(QvPortAudio::StreamCallback(in.data(), out.data(), 2, nullptr, 0, nullptr), paContinue);
  EXPECT_EQ(QvPortAudio::StreamCallback(in.data(), out.data(), 2, nullptr, 0, &audio), paContinue);
  EXPECT_EQ(out, std::vector<float>(4, 7.0f));
}

TEST(QvPortAudioRates, EveryDeviceWithChannelsGetsTheWholeTable) {
  QvPortAudio audio;
  PaDeviceInfo none{};
  PaDeviceInfo outputs{};
  outputs.maxOutputChannels = 2;
  // Index 0 has entries without channels, index 1 has no entries, and -1 is refused although its
  // device has outputs. Index 2 alone is stored, its outputs being enough without inputs.
  audio.SetSupportedRates(&none, &none, 0);
  audio.SetSupportedRates(nullptr, nullptr, 1);
  audio.SetSupportedRates(&none, &outputs, 2);
  audio.SetSupportedRates(&outputs, &outputs, -1);
  ASSERT_EQ(audio.SupportedRates().size(), 1u);
  EXPECT_EQ(audio.SupportedRates().at(2),
            (std::vector<double>{44100, 48000, 88200, 96000, 176400, 192000}));
}

}  // namespace
