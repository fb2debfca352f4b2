// The processor component of every plug-in instance in the VST3 module: it
// owns one QvPluginProcessor2 and adapts the host's calls to it. Buses and
// their arrangements, the host's parameter queues, controllers and tempo in
// process, bypass with its fades, the state under the variant's tag, the
// editor's requests through notify, and the processor's changes back to the
// host and the controller. The first instance of the process starts the
// engine library and the last one shuts it down.
//
// Threads: process runs on the audio thread and only tries the processor
// lock; everything else runs on the host's UI or message thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "foundation/qv_string.h"
#include "platform/vst3/edit_controller.h"
#include "platform/vst3/sdk/audio_effect.h"
#include "plugin/core/processor/plugin_process_shell.h"
#include "plugin/core/processor/plugin_processor.h"
#include "plugin/vst3/message_endpoint.h"
#include "plugin/vst3/request_handler.h"
#include "plugin/vst3/shell/processor_request_adapter.h"

namespace Steinberg::Vst {

class QvVarnholtVST : public AudioEffect, public IQvPluginProcessShell, public IQvMessageEndpoint {
 public:
  // Controller ids past the host table: N + c for controller c; N + 128 and
  // N + 129 the controller's aftertouch and pitch bend.
  static constexpr uint32 kControllerIds = 130;

  QvVarnholtVST();

  tresult initialize(FUnknown* context) override;
  tresult terminate() override;

  tresult setState(IBStream* state) override;
  tresult getState(IBStream* state) override;

  tresult setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                             int32 numOuts) override;
  tresult canProcessSampleSize(int32 symbolicSampleSize) override;
  tresult setupProcessing(ProcessSetup& setup) override;
  tresult setActive(TBool state) override;
  tresult setProcessing(TBool state) override;
  tresult process(ProcessData& data) override;

  // The editor's requests go to the request handler, which answers each
  // through SendResponse; anything else to the component base.
  tresult notify(IMessage* message) override;
  void SendResponse(IMessage* request, int32_t result, const void* data, uint32_t size) {
    handler_.SendResponse(request, result, data, size);
  }
  tresult receiveText(const char* text) override;

  void PresetContentsChanged() override;
  void HostParameterChanged(uint32_t hostIndex, float value, bool notifyController) override;

  IMessage* AllocateMessage() override { return allocateMessage(); }
  IConnectionPoint* GetPeer() override { return getPeer(); }

  // What tests and the module read.
  QvPluginProcessor2* GetProcessor() const { return processor_; }
  int32_t GetHostId() const { return hostId_; }
  uint32_t GetHostParamCount() const { return hostParamCount_; }
  uint32_t GetStateTag() const { return stateTag_; }
  static int32_t GetInstanceCount();

 protected:
  ~QvVarnholtVST() override;

 private:
  // One host value or tempo that met a busy processor, kept for the next
  // block that gets the lock.
  enum class TempoChange : uint8_t { kNone, kValid, kInvalid };

  void ReplaceAudioBuses(const char16_t* in, SpeakerArrangement inArr, const char16_t* out,
                         SpeakerArrangement outArr);
  int32_t SetupProcessor(uint32_t inputs, uint32_t outputs, bool force);
  void ApplyHostValue(uint32_t id, double normalized, bool playing);
  void ApplyPending(bool playing);
  void KeepPending(uint32_t id, double normalized);
  void ApplyTempo(TempoChange change, double bpm);
  void RenderBus(const AudioBusBuffers& in, AudioBusBuffers& out, uint32_t frames, bool locked);
  void ReleaseHandler();

  QvPluginProcessor2* processor_ = nullptr;
  int32_t hostId_ = 0;
  IComponentHandler* componentHandler_ = nullptr;
  QvString hostVersion_;
  const uint32_t hostParamCount_;
  const uint32_t stateTag_;

  QvProcessorRequestAdapter* requestProcessor_ = nullptr;
  QvVarnholtRequestHandler handler_;

  // The audio thread's own: host values and tempo kept while busy.
  std::vector<double> pendingValues_;
  bool anyPending_ = false;
  TempoChange pendingTempo_ = TempoChange::kNone;
  double pendingBpm_ = 0.0;

  // Set while process runs with the lock: changes the processor reports on
  // that thread go into the block's output changes.
  std::atomic<std::thread::id> processThread_{};
  IParameterChanges* blockChanges_ = nullptr;
};

}  // namespace Steinberg::Vst
