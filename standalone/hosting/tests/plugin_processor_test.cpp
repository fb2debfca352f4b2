/*
 * Runs PluginProcessor against FakeComponent, whose `seen` list holds what each process call was
 * given and whose answers a test can set. The fixture sets the processor up with three parameter
 * ids at 48 kHz, and run() then pushes one device call through it and returns the interleaved
 * output. Tests queue changes or alter the fake first, call run(), and compare the newest entry of
 * `seen` or the returned frames. The parameterized suite at the end checks where the plug-in's
 * stereo pair lands for devices with other channel counts.
 */
#include "standalone/hosting/plugin_processor.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "fake_component.h"
#include "platform/vst3/interface_ptr.h"

namespace Steinberg::Hosting {
namespace {

// The ids the processor is told of at Setup. Changes for ids outside this list, 12345 and 999
// below, are expected to disappear in both directions.
const std::vector<uint32_t> kIds = {7, 100, 200};

class PluginProcessorTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running. Start is not called, so tests that
  // only call run() process without it.
  void SetUp() override { ASSERT_EQ(processor_.Setup(fake_.get(), kIds, 48000.0), 0); }

  // One call of n frames from a device of `in` input channels whose sample
  // k of channel c is 1000 c + k; the output frames as the device gets them.
  std::vector<float> run(unsigned n, ChannelLayout layout, bool withInput = true) {
    // Widened before the multiplication, so the product is computed as size_t.
    std::vector<float> input(static_cast<size_t>(n) * layout.inputChannels);
    for (unsigned k = 0; k < n; ++k) {
      // Samples are interleaved by frame: with 4 channels, frame 5 of channel 2 sits at index 22
      // and holds 2005, so a value tells which channel and frame it came from.
      for (int32_t c = 0; c < layout.inputChannels; ++c) input[k * layout.inputChannels + c] = 1000.0f * c + k;
    }
    // The -7 filler shows up any sample Process leaves unwritten, which zeros would hide as
    // silence.
    std::vector<float> output(static_cast<size_t>(n) * layout.outputChannels, -7.0f);
    // Process has to answer 0 here even when the plug-in's own process call fails; a failure shows
    // in the output, not in the return value.
    EXPECT_EQ(processor_.Process(withInput ? input.data() : nullptr, output.data(), n, 0, &layout), 0);
    return output;
  }

  // Declared before processor_, so it is destroyed after it and the component outlives the
  // processor that uses it.
  InterfacePtr<FakeComponent> fake_ = InterfacePtr<FakeComponent>::adopt(new FakeComponent);
  PluginProcessor processor_;
};

TEST(PluginProcessorSetup, AnswersWhatTheComponentLacks) {
  PluginProcessor processor;
  // Three setup failures keep distinct answers: -4 for a null component, -103 for one that is no
  // processor, -1 for one that refuses the setup.
  EXPECT_EQ(processor.Setup(nullptr, kIds, 48000.0), -4);
  auto plain = InterfacePtr<NotAProcessor>::adopt(new NotAProcessor);
  EXPECT_EQ(processor.Setup(plain.get(), kIds, 48000.0), -103);
  auto refusing = InterfacePtr<FakeComponent>::adopt(new FakeComponent);
  refusing->setupAnswer = kResultFalse;
  EXPECT_EQ(processor.Setup(refusing.get(), kIds, 48000.0), -1);
  EXPECT_EQ(processor.Start(), -1);
  EXPECT_EQ(processor.Stop(), -1);
  // Not set up: the device still gets silence rather than what it handed.
  const ChannelLayout layout{1, 0, 2, 0};
  std::vector<float> in(16, 1.0f), out(32, -7.0f);
  // Only the buffer is checked, not the answer: 16 stereo frames, so all 32 samples must turn from
  // -7 to 0.
  processor.Process(in.data(), out.data(), 16, 0, &layout);
  EXPECT_EQ(out, std::vector<float>(32, 0.0f));
}

TEST_F(PluginProcessorTest, APlugInWithoutSetProcessingStartsAndStops) {
  // kNotImplemented counts as success because a plug-in need not support the call; kResultFalse is
  // a real refusal and becomes -5.
  fake_->processingAnswer = kNotImplemented;
  EXPECT_EQ(processor_.Start(), 0);
  EXPECT_EQ(processor_.Stop(), 0);
  fake_->processingAnswer = kResultFalse;
  EXPECT_EQ(processor_.Start(), -5);
  EXPECT_EQ(processor_.Stop(), -5);
}

TEST_F(PluginProcessorTest, AFailedCallGivesSilenceAndKeepsItsChanges) {
  processor_.QueueParameterChange(100, 0.25);
  fake_->processAnswer = kResultFalse;
  EXPECT_EQ(run(32, {1, 0, 2, 0}), std::vector<float>(64, 0.0f));
  processor_.QueueParameterChange(7, 0.5);
  fake_->processAnswer = kResultOk;
  run(32, {1, 0, 2, 0});
  using Changes = std::vector<std::pair<Vst::ParamID, Vst::ParamValue>>;
  // The 0.25 sent with the failed call comes again, ahead of the change queued after it.
  EXPECT_EQ(fake_->seen.back().changes, (Changes{{100, 0.25}, {7, 0.5}}));
  // A further call gets nothing, since a successful call uses the changes up.
  run(32, {1, 0, 2, 0});
  EXPECT_TRUE(fake_->seen.back().changes.empty());
}

TEST_F(PluginProcessorTest, EachBlockGetsEachParameterOnceAtItsLatestValue) {
  for (double v : {0.1, 0.2, 0.3}) processor_.QueueParameterChange(200, v);
  processor_.QueueParameterChange(100, 0.9);
  processor_.QueueParameterChange(12345, 0.5);  // no such parameter
  // Comes after the change to 100, yet 200 stays first below: a newer value replaces the waiting
  // one in place, so the order is that of first queueing.
  processor_.QueueParameterChange(200, 0.4);
  run(16, {1, 0, 2, 0});
  using Changes = std::vector<std::pair<Vst::ParamID, Vst::ParamValue>>;
  EXPECT_EQ(fake_->seen.back().changes, (Changes{{200, 0.4}, {100, 0.9}}));
}

TEST_F(PluginProcessorTest, StartDropsTheChangesStillWaiting) {
  processor_.QueueParameterChange(100, 0.25);
  // Changes meant for the plug-in have to be queued after Start, since those already waiting are
  // discarded.
  ASSERT_EQ(processor_.Start(), 0);
  run(16, {1, 0, 2, 0});
  EXPECT_TRUE(fake_->seen.back().changes.empty());
}

TEST_F(PluginProcessorTest, ThePlugInsChangesWaitForTheUIThreadLatestFirst) {
  fake_->report = {{100, 0.5}, {999, 0.5}};
  run(16, {1, 0, 2, 0});
  // The second 100 overwrites the untaken 0.5 with 0.75, so two blocks leave two changes to take:
  // 100, then 7.
  fake_->report = {{100, 0.75}, {7, 1.0}};
  run(16, {1, 0, 2, 0});
  ParameterChangeSlots::Change change{};
  ASSERT_TRUE(processor_.TakeOutputChange(change));
  EXPECT_EQ(change.id, 100u);
  EXPECT_EQ(change.value, 0.75);
  ASSERT_TRUE(processor_.TakeOutputChange(change));
  EXPECT_EQ(change.id, 7u);
  EXPECT_FALSE(processor_.TakeOutputChange(change));
}

TEST_F(PluginProcessorTest, TheTempoIsPassedEvenWhenNotValid) {
  run(16, {1, 0, 2, 0});
  EXPECT_EQ(fake_->seen.back().contextState & Vst::ProcessContext::kTempoValid, 0u);
  EXPECT_EQ(fake_->seen.back().tempo, 120.0);
  processor_.SetTempo(97.5, true);
  run(16, {1, 0, 2, 0});
  // Compares the whole state word rather than masking it, so any other flag being set would fail
  // too.
  EXPECT_EQ(fake_->seen.back().contextState, Vst::ProcessContext::kTempoValid);
  EXPECT_EQ(fake_->seen.back().tempo, 97.5);
}

TEST_F(PluginProcessorTest, ReconfiguresWhileStoppedAndKeepsCarryingChanges) {
  ASSERT_EQ(processor_.Start(), 0);
  // Called after Start with no Stop between, and it still has to answer 0.
  ASSERT_EQ(processor_.Reconfigure(256, 44100), 0);
  EXPECT_EQ(processor_.CurrentBlockSize(), 256);
  processor_.QueueParameterChange(7, 0.5);
  run(256, {1, 0, 2, 0});
  using Changes = std::vector<std::pair<Vst::ParamID, Vst::ParamValue>>;
  EXPECT_EQ(fake_->seen.back().changes, (Changes{{7, 0.5}}));
  fake_->setupAnswer = kResultFalse;
  EXPECT_EQ(processor_.Reconfigure(128, 48000), -1);
}

TEST_F(PluginProcessorTest, ANullInputIsSilence) {
  run(16, {1, 0, 2, 0}, false);
  // The plug-in is handed 16 real zero samples in place of the missing device input.
  EXPECT_EQ(fake_->seen.back().input, std::vector<float>(16, 0.0f));
}

TEST_F(PluginProcessorTest, ALongCallRunsAsCallsOfTheLargestBlock) {
  const ChannelLayout layout{1, 0, 2, 0};
  const std::vector<float> whole = run(4096, layout);
  ASSERT_EQ(fake_->seen.size(), 2u);
  EXPECT_EQ(fake_->seen[0].numSamples, 2048);
  EXPECT_EQ(fake_->seen[1].numSamples, 2048);

  // A fresh component and processor, so nothing left from the long call can affect the comparison.
  auto again = InterfacePtr<FakeComponent>::adopt(new FakeComponent);
  PluginProcessor other;
  ASSERT_EQ(other.Setup(again.get(), kIds, 48000.0), 0);
  std::vector<float> input(4096);
  // Gives 0 to 4095, the same samples run() makes for a single channel.
  std::iota(input.begin(), input.end(), 0.0f);
  std::vector<float> halves(8192);
  other.Process(input.data(), halves.data(), 2048, 0, &layout);
  // The second half starts 2048 samples into the mono input but 4096 into the stereo output.
  other.Process(input.data() + 2048, halves.data() + 4096, 2048, 0, &layout);
  EXPECT_EQ(whole, halves);
}

struct LayoutCase {
  // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
  const char* name;
  ChannelLayout layout;
  // Device frame 5 as the device gets it; L and R stand for the plug-in's
  // channels, computed from the device channel that fed it.
  std::vector<int> frame;  // -1: L, -2: R, otherwise that sample value
  float fedFrom;           // the input sample of frame 5
};

class PluginProcessorLayout : public PluginProcessorTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PluginProcessorLayout, PlacesThePlugInsChannelsInTheDevicesFrames) {
  const LayoutCase& c = GetParam();
  const std::vector<float> out = run(16, c.layout);
  EXPECT_EQ(fake_->seen.back().input[5], c.fedFrom);
  // The comparison below is exact, so this must round as the fake's arithmetic does. An input of
  // 2005 gives about 2005.005 on the left and 4010.005 on the right.
  const float left = c.fedFrom * 1.0f + 1e-3f * 5.0f, right = c.fedFrom * 2.0f + 1e-3f * 5.0f;
  // Frame 5 alone; with four outputs that is samples 20 to 23.
  std::vector<float> frame(out.begin() + 5 * c.layout.outputChannels, out.begin() + 6 * c.layout.outputChannels);
  std::vector<float> expected;
  for (int v : c.frame) expected.push_back(v == -1 ? left : v == -2 ? right : static_cast<float>(v));
  EXPECT_EQ(frame, expected);
}

// With three outputs and index 2 only the left channel has room, and the right is dropped. An
// input index of 2 on a two-channel device feeds silence rather than falling back to channel 0,
// which would give 5.
INSTANTIATE_TEST_SUITE_P(Devices, PluginProcessorLayout,
                         ::testing::Values(LayoutCase{"FourInputsIndexTwo", {4, 2, 2, 0}, {-1, -2}, 2005.0f},
                                           LayoutCase{"FourOutputsIndexTwo", {1, 0, 4, 2}, {0, 0, -1, -2}, 5.0f},
                                           LayoutCase{"ThreeOutputsIndexTwo", {1, 0, 3, 2}, {0, 0, -1}, 5.0f},
                                           LayoutCase{"InputIndexOutsideTheDevice", {2, 2, 2, 0}, {-1, -2}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Steinberg::Hosting
