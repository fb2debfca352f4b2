// The standalone's link between the audio device and the hosted plug-in's
// audio processor: processing set up for 32-bit float blocks of up to 2048
// frames, the device's interleaved buffers turned into the plug-in's
// channel buffers and back, parameter changes carried both ways, and the
// host tempo in the process context. It is also the component handler the
// edit controller reports its edits to, so editor edits reach the processor
// through the next process call.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/vst3/audio_processor.h"
#include "platform/vst3/component.h"
#include "platform/vst3/edit_controller.h"
#include "platform/vst3/hosting/host_process_data.h"
#include "platform/vst3/hosting/parameter_changes.h"
#include "platform/vst3/interface_ptr.h"
#include "standalone/hosting/parameter_change_slots.h"

// Where the plug-in's audio sits in the device's interleaved frames.
struct ChannelLayout {
  int32_t inputChannels;   // of the open device
  int32_t inputIndex;      // device channel that feeds the plug-in, 0-based
  int32_t outputChannels;  // of the open device
  int32_t outputIndex;     // first device channel of the plug-in's output
};

class IProcessLink {
 public:
  virtual int32_t Process(const float* input, float* output, unsigned frames, int reserved,
                          const ChannelLayout* layout) = 0;
  virtual int32_t Setup(Steinberg::Vst::IComponent* component, const std::vector<uint32_t>& parameterIds,
                        double sampleRate) = 0;
  virtual void Terminate() = 0;
  virtual int32_t Start() = 0;
  virtual int32_t Stop() = 0;

 protected:
  ~IProcessLink() = default;
};

class PluginProcessor : public IProcessLink, public Steinberg::Vst::IComponentHandler {
 public:
  static constexpr int32_t kMaxBlock = 2048;

  PluginProcessor();
  PluginProcessor(const PluginProcessor&) = delete;
  PluginProcessor& operator=(const PluginProcessor&) = delete;
  virtual ~PluginProcessor();

  // 0; -4 no component; -103 no audio processor; -1 processing cannot be
  // prepared. parameterIds are the controller's: changes of other ids are
  // dropped both ways.
  int32_t Setup(Steinberg::Vst::IComponent* component, const std::vector<uint32_t>& parameterIds,
                double sampleRate) override;
  // Activates and starts processing, dropping the changes still waiting
  // (editor edits reach the processor through its own requests anyway).
  // 0; -1 not set up; -5 the plug-in refused.
  int32_t Start() override;
  // 0; -1 not set up; -5 the plug-in refused.
  int32_t Stop() override;
  // Stops and frees the bus buffers.
  void Terminate() override;
  // While stopped: a new block size and rate, processing prepared again.
  // 0; -1 not set up or preparing failed; Stop's codes.
  int32_t Reconfigure(int blockSize, int sampleRate);

  // One device callback, on the audio thread; takes no lock and allocates
  // nothing. A null input is silence. The output is always written: zeros
  // when the plug-in cannot run or its process call fails (the changes of
  // that call wait for the next one). Longer blocks than kMaxBlock run as
  // several calls. Returns 0.
  int32_t Process(const float* input, float* output, unsigned frames, int reserved,
                  const ChannelLayout* layout) override;

  // UI and MIDI threads: keeps value as the parameter's latest. 0.
  int32_t QueueParameterChange(unsigned id, double normalisedValue);
  // UI thread: the oldest change the plug-in reported, with its latest value.
  bool TakeOutputChange(ParameterChangeSlots::Change& change) { return outputSlots_.Take(change); }

  void SetTempo(double bpm, bool valid);
  uint32_t LatencySamples() const;
  bool IsSetUp() const { return processor_ && component_ != nullptr; }
  // The frames of the current block, as the device layer compares them.
  int32_t CurrentBlockSize() const { return data_.data().numSamples; }
  double SampleRate() const { return setup_.sampleRate; }

  // IComponentHandler
  Steinberg::tresult queryInterface(const Steinberg::TUID queried, void** obj) override;
  Steinberg::uint32 addRef() override { return refs_.fetch_add(1) + 1; }
  Steinberg::uint32 release() override { return refs_.fetch_sub(1) - 1; }
  Steinberg::tresult beginEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
  Steinberg::tresult performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
  Steinberg::tresult endEdit(Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
  Steinberg::tresult restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }

 private:
  int32_t PrepareProcessing();
  void ProcessBlock(const float* input, float* output, unsigned frames, const ChannelLayout& layout);

  Steinberg::Vst::IComponent* component_ = nullptr;
  Steinberg::InterfacePtr<Steinberg::Vst::IAudioProcessor> processor_;
  Steinberg::Vst::ProcessSetup setup_{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, kMaxBlock, 0.0};
  Steinberg::Hosting::HostProcessData data_;
  Steinberg::InterfacePtr<Steinberg::Hosting::ParameterChanges> inputChanges_;
  Steinberg::InterfacePtr<Steinberg::Hosting::ParameterChanges> outputChanges_;
  std::mutex writers_;  // UI and MIDI threads, never the audio thread
  ParameterChangeSlots inputSlots_;
  ParameterChangeSlots outputSlots_;
  Steinberg::Vst::ProcessContext context_{};
  std::atomic<double> tempo_{120.0};
  std::atomic<bool> tempoValid_{false};
  std::atomic<Steinberg::uint32> refs_{1};
};
