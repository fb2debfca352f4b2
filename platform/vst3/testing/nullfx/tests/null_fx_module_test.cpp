// NullFx loaded in this process as a host loads it, driven through the host
// kit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/vst3/audio_processor.h"
#include "platform/vst3/component.h"
#include "platform/vst3/edit_controller.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/loaded_module.h"
#include "platform/vst3/hosting/memory_stream.h"

namespace Steinberg::Hosting {
namespace {

// Each test gets a fresh fixture with the module loaded and its class id read. The members are
// destroyed in reverse order, so factory_ lets go of its reference before module_ is destroyed;
// keep module_ declared first.
class NullFxModule : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(module_.loaded()) << module_.error();
    factory_ = module_.factory();
    ASSERT_TRUE(factory_);
    PClassInfo info{};
    ASSERT_EQ(factory_->getClassInfo(0, &info), kResultOk);
    // The id comes from the module's own class record, as a host would get it, so the tests need
    // no compile-time knowledge of kClassId.
    std::memcpy(cid_, info.cid, sizeof(TUID));
  }

  InterfacePtr<Vst::IComponent> makeComponent() {
    InterfacePtr<Vst::IComponent> component;
    // ASSERT macros return void and cannot be used in a function that returns a value, so a
    // failure is only recorded here; callers should check the pointer before using it.
    EXPECT_EQ(factory_->createInstance(cid_, Vst::IComponent::iid.data(), component.out()), kResultOk);
    return component;
  }

  LoadedModule module_{LoadedModule::binaryOf(NULLFX_BUNDLE)};
  InterfacePtr<IPluginFactory> factory_;
  TUID cid_{};
};

TEST_F(NullFxModule, FactoryPublishesOneAudioModuleClassOfOurVendor) {
  PFactoryInfo info{};
  ASSERT_EQ(factory_->getFactoryInfo(&info), kResultOk);
  EXPECT_STREQ(info.vendor, "Vantrel");
  EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
  EXPECT_EQ(factory_->countClasses(), 1);

  // The newer factory interfaces are reached by querying the first one, as a host does when it
  // probes for them.
  auto factory2 = InterfacePtr<IPluginFactory2>::queryFrom(factory_.get());
  ASSERT_TRUE(factory2);
  PClassInfo2 info2{};
  ASSERT_EQ(factory2->getClassInfo2(0, &info2), kResultOk);
  EXPECT_STREQ(info2.category, "Audio Module Class");
  EXPECT_STREQ(info2.name, "NullFx");
  EXPECT_STREQ(info2.subCategories, "Fx");
  EXPECT_EQ(info2.cardinality, PClassInfo::kManyInstances);

  auto factory3 = InterfacePtr<IPluginFactory3>::queryFrom(factory_.get());
  ASSERT_TRUE(factory3);
  PClassInfoW infoW{};
  ASSERT_EQ(factory3->getClassInfoUnicode(0, &infoW), kResultOk);
  EXPECT_EQ(std::u16string(infoW.name), u"NullFx");
  // The wide record must name the same class as the plain one.
  EXPECT_EQ(std::memcmp(infoW.cid, cid_, sizeof(TUID)), 0);
  PClassInfo none{};
  // With one class, index 1 is the first invalid index.
  EXPECT_EQ(factory_->getClassInfo(1, &none), kInvalidArgument);
}

TEST_F(NullFxModule, FactoryCountsEveryReferenceHandedOut) {
  // addRef returns the new count, so subtracting one gives the count before this call; the release
  // that follows restores it. The checks below are relative to this value and do not assume how
  // many references loading takes.
  const uint32 held = factory_->addRef() - 1;
  factory_->release();
  {
    // A second load of the same module: the same factory, one more reference.
    LoadedModule again(LoadedModule::binaryOf(NULLFX_BUNDLE));
    ASSERT_TRUE(again.loaded()) << again.error();
    auto second = again.factory();
    EXPECT_EQ(second.get(), factory_.get());
    // The second load accounts for held + 1, and this addRef makes it held + 2.
    EXPECT_EQ(second->addRef(), held + 2);
    second->release();
  }
  // Once the second load is gone only this addRef is on top, which shows that its reference was
  // given back.
  EXPECT_EQ(factory_->addRef(), held + 1);
  factory_->release();
}

TEST_F(NullFxModule, UnknownClassOrInterfaceMakesNothing) {
  // Starts as a non-null address, so finding nullptr afterwards proves that the factory cleared
  // it.
  void* obj = &factory_;
  TUID other{};
  EXPECT_EQ(factory_->createInstance(other, Vst::IComponent::iid.data(), &obj), kResultFalse);
  EXPECT_EQ(obj, nullptr);
  obj = &factory_;
  // Here the class is known but the interface is not, so the refusal comes from the component's
  // own query, after it has been created.
  EXPECT_EQ(factory_->createInstance(cid_, Vst::IMidiMapping::iid.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
}

TEST_F(NullFxModule, ComponentHasOneStereoBusEachWayAndIsItsOwnController) {
  auto component = makeComponent();
  ASSERT_TRUE(component);
  // The adopted pointer takes over the reference the new host starts with, which is the single one
  // expected at the end.
  auto host = InterfacePtr<HostApplication>::adopt(new HostApplication);
  ASSERT_EQ(component->initialize(host.get()), kResultOk);
  // A refused second call must not take another reference on the host, or the final count would be
  // off.
  EXPECT_EQ(component->initialize(host.get()), kResultFalse);

  for (Vst::BusDirection dir : {Vst::kInput, Vst::kOutput}) {
    EXPECT_EQ(component->getBusCount(Vst::kAudio, dir), 1);
    EXPECT_EQ(component->getBusCount(Vst::kEvent, dir), 0);
    Vst::BusInfo bus{};
    ASSERT_EQ(component->getBusInfo(Vst::kAudio, dir, 0, bus), kResultOk);
    EXPECT_EQ(bus.channelCount, 2);
    EXPECT_EQ(bus.busType, Vst::kMain);
    EXPECT_EQ(std::u16string(bus.name), dir == Vst::kInput ? u"Stereo In" : u"Stereo Out");
    // The bus count is 1, so index 1 is already out of range.
    EXPECT_EQ(component->getBusInfo(Vst::kAudio, dir, 1, bus), kInvalidArgument);
  }
  TUID controller{};
  EXPECT_EQ(component->getControllerClassId(controller), kResultFalse);
  // Hosts take the component as its controller: nothing to edit, no view.
  auto edit = InterfacePtr<Vst::IEditController>::queryFrom(component.get());
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->getParameterCount(), 0);
  Vst::ParameterInfo info{};
  EXPECT_EQ(edit->getParameterInfo(0, info), kInvalidArgument);
  EXPECT_EQ(edit->setComponentState(nullptr), kResultOk);
  EXPECT_EQ(edit->createView("editor"), nullptr);
  edit.reset();
  EXPECT_EQ(component->terminate(), kResultOk);
  // terminate has dropped the component's reference to its context, which leaves only the test's
  // own.
  EXPECT_EQ(host->refCount(), 1u);
}

TEST_F(NullFxModule, ProcessorPassesStereoThroughAndSilencesWhatHasNoInput) {
  auto component = makeComponent();
  auto processor = InterfacePtr<Vst::IAudioProcessor>::queryFrom(component.get());
  ASSERT_TRUE(processor);
  Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
  Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono;
  EXPECT_EQ(processor->setBusArrangements(&stereo, 1, &stereo, 1), kResultOk);
  // One unsuitable side is enough to refuse the pair, even though the output is stereo.
  EXPECT_EQ(processor->setBusArrangements(&mono, 1, &stereo, 1), kResultFalse);
  EXPECT_EQ(processor->canProcessSampleSize(Vst::kSample32), kResultTrue);
  EXPECT_EQ(processor->canProcessSampleSize(Vst::kSample64), kResultFalse);
  Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, 64, 48000.0};
  ASSERT_EQ(processor->setupProcessing(setup), kResultOk);
  ASSERT_EQ(component->setActive(1), kResultOk);
  ASSERT_EQ(processor->setProcessing(1), kResultOk);

  constexpr int32 kFrames = 16;
  // The outputs start at 9, a value found in neither ramp, so a sample that was never written
  // would show up in the comparison.
  std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames, 9.0f), outRight(kFrames, 9.0f);
  for (int32 i = 0; i < kFrames; ++i) {
    // The two ramps differ in sign and slope, so swapped channels would be caught.
    left[i] = 0.01f * i;
    right[i] = -0.02f * i;
  }
  float* ins[] = {left.data(), right.data()};
  float* outs[] = {outLeft.data(), outRight.data()};
  Vst::AudioBusBuffers in{};
  in.numChannels = 2;
  // Channel 1 is flagged silent although its samples are not zero. The expected output flags
  // therefore show that the bit is carried over from the input and that the samples are copied
  // regardless.
  in.silenceFlags = 0b10;
  in.channelBuffers32 = ins;
  Vst::AudioBusBuffers out{};
  out.numChannels = 2;
  out.channelBuffers32 = outs;
  Vst::ProcessData data{};
  data.symbolicSampleSize = Vst::kSample32;
  data.numSamples = kFrames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = &in;
  data.outputs = &out;
  ASSERT_EQ(processor->process(data), kResultOk);
  EXPECT_EQ(outLeft, left);
  EXPECT_EQ(outRight, right);
  EXPECT_EQ(out.silenceFlags, 0b10u);

  // In place, and with the input bus missing.
  outs[0] = left.data();
  // Output channel 0 now shares its buffer with input channel 0, and sample 3 must still be 0.01 *
  // 3 = 0.03 afterwards.
  ASSERT_EQ(processor->process(data), kResultOk);
  EXPECT_FLOAT_EQ(left[3], 0.03f);
  // data.inputs still points at a bus, so this checks that the count alone decides. Both channels
  // are zeroed and flagged, giving 0b01 | 0b10 = 0b11.
  data.numInputs = 0;
  ASSERT_EQ(processor->process(data), kResultOk);
  EXPECT_EQ(outRight, std::vector<float>(kFrames, 0.0f));
  EXPECT_EQ(out.silenceFlags, 0b11u);
}

TEST_F(NullFxModule, StateIsEmpty) {
  auto component = makeComponent();
  auto stream = InterfacePtr<MemoryStream>::adopt(new MemoryStream);
  EXPECT_EQ(component->getState(stream.get()), kResultOk);
  // getState reports success yet writes no bytes, and setState then accepts that same empty
  // stream.
  EXPECT_TRUE(stream->bytes().empty());
  EXPECT_EQ(component->setState(stream.get()), kResultOk);
}

}  // namespace
}  // namespace Steinberg::Hosting
