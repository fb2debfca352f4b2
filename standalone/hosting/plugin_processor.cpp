#include "standalone/hosting/plugin_processor.h"

#include <algorithm>
#include <cstring>

#include "platform/vst3/interface_query.h"

using namespace Steinberg;

namespace {

// A process call's output changes: room for several points per parameter.
constexpr int32 kOutputPointsPerParameter = 32;

void Zero(float* output, unsigned frames, const ChannelLayout& layout) {
  if (layout.outputChannels > 0) {
    std::fill_n(output, static_cast<size_t>(frames) * static_cast<size_t>(layout.outputChannels), 0.0f);
  }
}

}  // namespace

PluginProcessor::PluginProcessor() = default;

PluginProcessor::~PluginProcessor() { Terminate(); }

int32_t PluginProcessor::Setup(Vst::IComponent* component, const std::vector<uint32_t>& parameterIds,
                               double sampleRate) {
  if (component == nullptr) return -4;
  Terminate();
  component_ = component;
  setup_ = {Vst::kRealtime, Vst::kSample32, kMaxBlock, sampleRate};
  processor_ = InterfacePtr<Vst::IAudioProcessor>::queryFrom(component);
  if (!processor_) {
    component_ = nullptr;
    return -103;
  }
  Vst::SpeakerArrangement in = Vst::kSpeakerL;  // mono: the left speaker alone
  Vst::SpeakerArrangement out = Vst::SpeakerArr::kStereo;
  processor_->setBusArrangements(&in, 1, &out, 1);
  if (PrepareProcessing() != 0) {
    data_.unprepare();
    processor_.reset();
    component_ = nullptr;
    return -1;
  }

  const int32 count = static_cast<int32>(parameterIds.size());
  inputChanges_ = InterfacePtr<Hosting::ParameterChanges>::adopt(new Hosting::ParameterChanges(count, 1));
  outputChanges_ = InterfacePtr<Hosting::ParameterChanges>::adopt(
      new Hosting::ParameterChanges(count, kOutputPointsPerParameter));
  inputSlots_.Setup(parameterIds);
  outputSlots_.Setup(parameterIds);
  Vst::ProcessData& data = data_.data();
  data.inputParameterChanges = inputChanges_.get();
  data.outputParameterChanges = outputChanges_.get();
  data.inputEvents = nullptr;
  data.outputEvents = nullptr;
  data.processContext = &context_;
  return 0;
}

int32_t PluginProcessor::PrepareProcessing() {
  if (processor_->setupProcessing(setup_) != kResultOk) return -1;
  if (!data_.prepare(*component_, setup_.maxSamplesPerBlock, setup_.symbolicSampleSize)) return -1;
  data_.data().processMode = setup_.processMode;
  return 0;
}

int32_t PluginProcessor::Start() {
  if (!IsSetUp()) return -1;
  inputSlots_.Clear();
  int32_t result = 0;
  if (component_->setActive(false) != kResultOk) result = -5;
  if (component_->setActive(true) != kResultOk) result = -5;
  const tresult processing = processor_->setProcessing(true);
  if (processing != kResultOk && processing != kNotImplemented) result = -5;
  return result;
}

int32_t PluginProcessor::Stop() {
  if (!IsSetUp()) return -1;
  const tresult processing = processor_->setProcessing(false);
  if (processing != kResultOk && processing != kNotImplemented) return -5;
  const tresult active = component_->setActive(false);
  return active == kResultOk || active == kNotImplemented ? 0 : -5;
}

void PluginProcessor::Terminate() {
  if (!IsSetUp()) return;
  Stop();
  data_.unprepare();
  processor_.reset();
  component_ = nullptr;
}

int32_t PluginProcessor::Reconfigure(int blockSize, int sampleRate) {
  if (!IsSetUp()) return -1;
  const int32_t stopped = Stop();
  if (stopped < 0) return stopped;
  // The change lists and the context stay; only the buses are made again.
  data_.unprepare();
  setup_.sampleRate = sampleRate;
  if (PrepareProcessing() != 0) return -1;
  data_.data().numSamples = std::clamp(blockSize, 0, static_cast<int>(kMaxBlock));
  return 0;
}

int32_t PluginProcessor::QueueParameterChange(unsigned id, double normalisedValue) {
  std::lock_guard<std::mutex> hold(writers_);
  inputSlots_.Write(id, normalisedValue);
  return 0;
}

void PluginProcessor::SetTempo(double bpm, bool valid) {
  tempo_.store(bpm);
  tempoValid_.store(valid);
}

uint32_t PluginProcessor::LatencySamples() const { return processor_ ? processor_->getLatencySamples() : 0; }

tresult PluginProcessor::queryInterface(const TUID queried, void** obj) {
  return queryInterfaces<Vst::IComponentHandler>(this, queried, obj);
}

tresult PluginProcessor::performEdit(Vst::ParamID id, Vst::ParamValue value) {
  QueueParameterChange(id, value);
  return kResultOk;
}

int32_t PluginProcessor::Process(const float* input, float* output, unsigned frames, int,
                                 const ChannelLayout* layout) {
  if (output == nullptr || layout == nullptr) return 0;
  if (!IsSetUp() || data_.maxSamples() == 0) {
    Zero(output, frames, *layout);
    return 0;
  }
  const size_t inWidth = static_cast<size_t>(std::max(layout->inputChannels, 0));
  const size_t outWidth = static_cast<size_t>(std::max(layout->outputChannels, 0));
  for (unsigned done = 0; done < frames;) {
    const unsigned n = std::min<unsigned>(frames - done, static_cast<unsigned>(data_.maxSamples()));
    ProcessBlock(input != nullptr ? input + done * inWidth : nullptr, output + done * outWidth, n, *layout);
    done += n;
  }
  return 0;
}

void PluginProcessor::ProcessBlock(const float* input, float* output, unsigned frames, const ChannelLayout& layout) {
  Vst::ProcessData& data = data_.data();
  data.numSamples = static_cast<int32>(frames);

  // Every channel of every input bus reads the one device channel.
  const bool feeds = input != nullptr && layout.inputIndex >= 0 && layout.inputIndex < layout.inputChannels;
  for (int32 b = 0; b < data.numInputs; ++b) {
    for (int32 c = 0; c < data.inputs[b].numChannels; ++c) {
      Vst::Sample32* to = data.inputs[b].channelBuffers32[c];
      for (unsigned k = 0; k < frames; ++k) {
        to[k] = feeds ? input[static_cast<size_t>(k) * layout.inputChannels + layout.inputIndex] : 0.0f;
      }
    }
  }

  ParameterChangeSlots::Change change{};
  while (inputSlots_.Take(change)) {
    int32 index = 0;
    if (Vst::IParamValueQueue* queue = inputChanges_->addParameterData(change.id, index)) {
      queue->addPoint(0, change.value, index);
    }
  }

  context_.state = tempoValid_.load() ? Vst::ProcessContext::kTempoValid : 0;
  context_.tempo = tempo_.load();

  if (processor_->process(data) != kResultOk) {
    // The changes wait for the next call; newer values replace theirs.
    outputChanges_->clear();
    Zero(output, frames, layout);
    return;
  }
  inputChanges_->clear();

  for (int32 q = 0; q < outputChanges_->getParameterCount(); ++q) {
    Vst::IParamValueQueue* queue = outputChanges_->getParameterData(q);
    const Vst::ParamID id = queue->getParameterId();
    for (int32 p = 0; p < queue->getPointCount(); ++p) {
      int32 offset = 0;
      Vst::ParamValue value = 0;
      if (queue->getPoint(p, offset, value) == kResultOk) outputSlots_.Write(id, value);
    }
  }
  outputChanges_->clear();

  const int32 width = std::max(layout.outputChannels, 0);
  const Vst::AudioBusBuffers* bus = data.numOutputs > 0 ? &data.outputs[0] : nullptr;
  for (unsigned k = 0; k < frames; ++k) {
    float* frame = output + static_cast<size_t>(k) * width;
    for (int32 i = 0; i < width; ++i) {
      const int32 c = i - layout.outputIndex;
      frame[i] = bus != nullptr && c >= 0 && c < bus->numChannels ? bus->channelBuffers32[c][k] : 0.0f;
    }
  }
}
