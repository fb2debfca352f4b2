#include "platform/vst3/sdk/audio_effect.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/host_message.h"
#include "platform/vst3/hosting/kit_object.h"

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

class Effect : public AudioEffect {
 public:
  Effect() {
    addAudioInput(u"In", SpeakerArr::kStereo);
    addAudioInput(u"Side", SpeakerArr::kMono);
    addAudioOutput(u"Out", SpeakerArr::kStereo);
  }
  tresult receiveText(const char* text) override {
    received = text;
    return kResultOk;
  }
  using AudioEffect::processSetup_;
  std::string received;
};

class Peer : public Hosting::KitObject<IConnectionPoint> {
 public:
  tresult connect(IConnectionPoint*) override { return kResultOk; }
  tresult disconnect(IConnectionPoint*) override { return kResultOk; }
  tresult notify(IMessage*) override {
    ++messages;
    return kResultOk;
  }
  int messages = 0;
};

class AudioEffectTest : public ::testing::Test {
 protected:
  void TearDown() override {
    effect->release();
    peer->release();
    host->release();
  }
  Effect* effect = new Effect;
  Peer* peer = new Peer;
  Hosting::HostApplication* host = new Hosting::HostApplication;
};

TEST_F(AudioEffectTest, SecondInitializeIsRefusedUntilTerminate) {
  EXPECT_EQ(effect->initialize(host), kResultOk);
  EXPECT_EQ(effect->initialize(host), kResultFalse);
  EXPECT_EQ(effect->terminate(), kResultOk);
  EXPECT_EQ(effect->getHostContext(), nullptr);
  EXPECT_EQ(effect->initialize(host), kResultOk);
}

TEST_F(AudioEffectTest, OnePeerAtATime) {
  EXPECT_EQ(effect->connect(nullptr), kInvalidArgument);
  EXPECT_EQ(effect->connect(peer), kResultOk);
  EXPECT_EQ(effect->connect(peer), kResultFalse);
  ASSERT_EQ(effect->initialize(host), kResultOk);
  IMessage* message = effect->allocateMessage();
  ASSERT_NE(message, nullptr);
  message->setMessageID("Any");
  EXPECT_EQ(effect->sendMessage(message), kResultOk);
  EXPECT_EQ(peer->messages, 1);
  effect->terminate();
  EXPECT_EQ(effect->getPeer(), nullptr);
  EXPECT_EQ(effect->sendMessage(message), kResultFalse);
  message->release();
}

TEST_F(AudioEffectTest, WithoutContextNoMessageIsMade) {
  EXPECT_EQ(effect->allocateMessage(), nullptr);
}

TEST_F(AudioEffectTest, TextMessageReachesReceiveText) {
  auto* message = new Hosting::HostMessage;
  message->setMessageID("TextMessage");
  message->attributes().setString("Text", u"hello");
  EXPECT_EQ(effect->notify(message), kResultOk);
  EXPECT_EQ(effect->received, "hello");
  message->setMessageID("Other");
  EXPECT_EQ(effect->notify(message), kResultFalse);
  message->release();
}

TEST_F(AudioEffectTest, BusListsAndMainBus) {
  EXPECT_EQ(effect->getBusCount(kAudio, kInput), 2);
  EXPECT_EQ(effect->getBusCount(kEvent, kInput), 0);
  BusInfo info{};
  ASSERT_EQ(effect->getBusInfo(kAudio, kInput, 1, info), kResultOk);
  EXPECT_EQ(std::u16string(info.name), u"Side");
  EXPECT_EQ(info.channelCount, 1);
  EXPECT_EQ(info.flags & BusInfo::kDefaultActive, 0u);
  ASSERT_EQ(effect->getBusInfo(kAudio, kInput, 0, info), kResultOk);
  EXPECT_EQ(info.flags & BusInfo::kDefaultActive, BusInfo::kDefaultActive);
  EXPECT_EQ(effect->getBusInfo(kAudio, kInput, 2, info), kInvalidArgument);
  EXPECT_EQ(effect->getBusInfo(kAudio, kOutput, -1, info), kInvalidArgument);
  EXPECT_EQ(effect->activateBus(kAudio, kOutput, 3, 1), kInvalidArgument);
  SpeakerArrangement arrangement = 0;
  EXPECT_EQ(effect->getBusArrangement(kOutput, 1, arrangement), kInvalidArgument);
}

TEST_F(AudioEffectTest, IoModeAndRoutingAreNotImplemented) {
  EXPECT_EQ(effect->setIoMode(kSimple), kNotImplemented);
  RoutingInfo in{};
  RoutingInfo out{};
  EXPECT_EQ(effect->getRoutingInfo(in, out), kNotImplemented);
}

TEST_F(AudioEffectTest, SetupDefaultsAndRefusesSixtyFourBits) {
  EXPECT_EQ(effect->processSetup_.sampleRate, 44100.0);
  EXPECT_EQ(effect->processSetup_.maxSamplesPerBlock, 1024);
  EXPECT_EQ(effect->processSetup_.processMode, kRealtime);
  ProcessSetup setup{kOffline, kSample64, 64, 96000.0};
  EXPECT_EQ(effect->setupProcessing(setup), kResultFalse);
  setup.symbolicSampleSize = kSample32;
  EXPECT_EQ(effect->setupProcessing(setup), kResultOk);
  EXPECT_EQ(effect->processSetup_.sampleRate, 96000.0);
}

}  // namespace
