/*
 * Checks which audio and event buses the component declares, which arrangements and sample sizes
 * it accepts, and how it answers when it has no processor or no data. The arrangement tests
 * compare two views after each request: the buses the host can query and the channel counts the
 * core processor works with, which must agree even when the request is refused. Most tests start
 * from the fixture's initialized component with stereo in and out; the missing data test builds
 * its own, because there initialize has to fail.
 */
#include <string>

#include "component_fixture.h"
#include "plugin/core/testing/adapter_world.h"

namespace componenttest {
namespace {

using Vst::SpeakerArrangement;
namespace Arr = Vst::SpeakerArr;

std::u16string BusName(QvVarnholtVST* c, Vst::BusDirection dir) {
  Vst::BusInfo info{};
  if (c->getBusInfo(Vst::kAudio, dir, 0, info) != kResultOk) return u"<none>";
  return std::u16string(info.name);
}

// One request and the state it must leave. The names and core counts describe the buses
// afterwards, not the request: StereoToMonoFallsBack asks for one output channel, is answered
// kResultFalse, and still expects "Stereo Out" and 2.
struct ArrangementCase {
  const char* name;
  SpeakerArrangement in;
  SpeakerArrangement out;
  tresult answer;
  const char16_t* inName;
  const char16_t* outName;
  uint32_t coreIn;
  uint32_t coreOut;
};

class ComponentArrangement : public ComponentTest, public ::testing::WithParamInterface<ArrangementCase> {};

TEST_P(ComponentArrangement, SetsBusesAndCore) {
  const ArrangementCase& c = GetParam();
  // Local copies, because setBusArrangements takes pointers to non-const arrangements and the case
  // is const.
  SpeakerArrangement in = c.in;
  SpeakerArrangement out = c.out;
  EXPECT_EQ(component->setBusArrangements(&in, 1, &out, 1), c.answer);
  EXPECT_EQ(BusName(component, Vst::kInput), c.inName);
  EXPECT_EQ(BusName(component, Vst::kOutput), c.outName);
  EXPECT_EQ(Processor().GetNumInputs(), c.coreIn);
  EXPECT_EQ(Processor().GetNumOutputs(), c.coreOut);
  SpeakerArrangement got = 0;
  ASSERT_EQ(component->getBusArrangement(Vst::kOutput, 0, got), kResultOk);
  // The arrangement reported to the host must have as many channels as the core puts out, so 2 for
  // the refused stereo to mono case.
  EXPECT_EQ(Arr::getChannelCount(got), static_cast<int32>(c.coreOut));
}

const ArrangementCase kArrangements[] = {
    {"MonoToMono", Arr::kMono, Arr::kMono, kResultOk, u"Mono In", u"Mono Out", 1, 1},
    {"MonoToStereo", Arr::kMono, Arr::kStereo, kResultOk, u"Mono In", u"Stereo Out", 1, 2},
    {"StereoToStereo", Arr::kStereo, Arr::kStereo, kResultOk, u"Stereo In", u"Stereo Out", 2, 2},
    {"StereoToMonoFallsBack", Arr::kStereo, Arr::kMono, kResultFalse, u"Stereo In", u"Stereo Out", 2, 2},
};

INSTANTIATE_TEST_SUITE_P(Cases, ComponentArrangement, ::testing::ValuesIn(kArrangements),
                         [](const auto& info) { return std::string(info.param.name); });

// Here a refusal does change the buses: from mono 1/1, asking for stereo to mono answers
// kResultFalse but leaves 2/2. Starting from mono is what shows this, as the table's case begins
// on stereo already. The second identical request finds stereo in place and gets the same answer.
TEST_F(ComponentTest, StereoToMonoFromMonoBusesFallsBackToStereoThenChangesNothing) {
  SpeakerArrangement mono = Arr::kMono;
  SpeakerArrangement stereo = Arr::kStereo;
  ASSERT_EQ(component->setBusArrangements(&mono, 1, &mono, 1), kResultOk);
  EXPECT_EQ(component->setBusArrangements(&stereo, 1, &mono, 1), kResultFalse);
  EXPECT_EQ(BusName(component, Vst::kInput), u"Stereo In");
  EXPECT_EQ(BusName(component, Vst::kOutput), u"Stereo Out");
  EXPECT_EQ(Processor().GetNumInputs(), 2u);
  EXPECT_EQ(Processor().GetNumOutputs(), 2u);
  EXPECT_EQ(component->setBusArrangements(&stereo, 1, &mono, 1), kResultFalse);
  EXPECT_EQ(BusName(component, Vst::kOutput), u"Stereo Out");
}

// Unlike the fallback above, a request with the wrong number of buses leaves the arrangement as it
// was. The mono output asked for makes a partly applied request visible, since the core would then
// have 1 output instead of 2.
TEST_F(ComponentTest, TwoInputArrangementsAreRefusedUnchanged) {
  SpeakerArrangement ins[2] = {Arr::kMono, Arr::kMono};
  SpeakerArrangement out = Arr::kMono;
  EXPECT_EQ(component->setBusArrangements(ins, 2, &out, 1), kResultFalse);
  EXPECT_EQ(BusName(component, Vst::kInput), u"Stereo In");
  EXPECT_EQ(Processor().GetNumOutputs(), 2u);
}

TEST_F(ComponentTest, SixtyFourBitSamplesAreRefused) {
  EXPECT_EQ(component->canProcessSampleSize(Vst::kSample64), kResultFalse);
  EXPECT_EQ(component->canProcessSampleSize(Vst::kSample32), kResultTrue);
  // The refusal must hold in setupProcessing too, for a host that never asks canProcessSampleSize.
  Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample64, 256, 48000.0};
  EXPECT_EQ(component->setupProcessing(setup), kResultFalse);
}

TEST_F(ComponentTest, InitializeDeclaresStereoBusesAndMidiIn) {
  EXPECT_EQ(component->getBusCount(Vst::kAudio, Vst::kInput), 1);
  EXPECT_EQ(component->getBusCount(Vst::kAudio, Vst::kOutput), 1);
  ASSERT_EQ(component->getBusCount(Vst::kEvent, Vst::kInput), 1);
  Vst::BusInfo info{};
  ASSERT_EQ(component->getBusInfo(Vst::kEvent, Vst::kInput, 0, info), kResultOk);
  EXPECT_EQ(std::u16string(info.name), u"MIDI In");
  EXPECT_EQ(info.channelCount, 1);
  EXPECT_EQ(info.flags & Vst::BusInfo::kDefaultActive, Vst::BusInfo::kDefaultActive);
  // Index 1 is one past the single output bus.
  EXPECT_EQ(component->getBusInfo(Vst::kAudio, Vst::kOutput, 1, info), kInvalidArgument);
  // The fixture has already initialized this component, so a second call must be refused.
  EXPECT_EQ(component->initialize(host), kResultFalse);
}

// A module whose data is nowhere cannot start: the host is told, and the
// user reads which file is missing and where it was looked for.
TEST(ComponentData, AMissingDataFileFailsInitializeAndIsNamedOnStderr) {
  // The file has to be gone before initialize looks for it, and is put back at the end for the
  // tests that run later in this process.
  adapterworld::RemoveCupboard();
  auto* host = new Hosting::HostApplication(u"Ironwake Host Kit");
  auto* component = new QvVarnholtVST;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(component->initialize(host), kResultFalse);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Ironwake: Vorn: \"cupboard.bin\" not found in " + adapterworld::DataFolder() + "\n");
  // terminate is called although initialize failed, so it has to cope with a component that never
  // started.
  component->terminate();
  component->release();
  host->release();
  adapterworld::RestoreCupboard();
}

// terminate takes the buses away along with the processor, and a later process call must answer
// with an error code rather than touch either.
TEST_F(ComponentTest, WithoutProcessorProcessIsNotInitialized) {
  component->terminate();
  Block block(64);
  EXPECT_EQ(Run(block), kNotInitialized);
  EXPECT_EQ(component->getBusCount(Vst::kAudio, Vst::kInput), 0);
}

TEST_F(ComponentTest, TextMessagePrintsToStandardError) {
  auto* message = new Hosting::HostMessage;
  message->setMessageID("TextMessage");
  message->attributes().setString("Text", u"hi");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(component->notify(message), kResultOk);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "QvVarnholtVST received: hi\n");
  message->release();
}

}  // namespace
}  // namespace componenttest
