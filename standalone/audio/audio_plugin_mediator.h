// Between the audio device and the plug-in's processor: device callbacks
// reach the processor only while processing runs, and the audio settings'
// notices become processor calls, refused while it runs.
#pragma once

#include <atomic>
#include <cstdint>

#include "standalone/audio/audio_link.h"
#include "standalone/hosting/plugin_processor.h"

class AudioPluginMediator : public IAudioLinkClient, public IAudioSettingsDelegate {
 public:
  static constexpr unsigned kMaxBufferSize = 1024;

  void SetAudioLink(IAudioLink* link) { audioLink_ = link; }
  void SetProcessLink(IProcessLink* link) { processLink_ = link; }
  void SetSettingsTarget(PluginProcessor* target) { target_ = target; }
  bool Running() const { return running_.load(); }

  // Audio thread: the processor's Process while running; otherwise 0 with
  // the buffers untouched. Always 0, so the stream never ends from here.
  int32_t ProcessAudio(const float* input, float* output, unsigned frames, int reserved,
                       const ChannelLayout* layout) override;

  // -1 while running, else 0.
  int32_t AudioSystemWillInitialize() override;
  int32_t AudioSystemDidInitialize() override { return 0; }
  // Stops processing when it runs (as StopProcessing), else 0.
  int32_t AudioSystemWillTerminate() override;
  int32_t AudioSystemDidTerminate() override { return 0; }
  // -1 no target; -100 while running; 2 the rate in use; else Reconfigure's.
  int32_t SampleRateChanged(int rate) override;
  // -1 no target; -100 while running; -4 above 1024; 2 the size in use;
  // else Reconfigure's.
  int32_t BufferSizeChanged(unsigned size) override;
  // -1 while running. A stream granted another rate than the processor's
  // reconfigures it to the stream's (Reconfigure's code when that fails),
  // else 0.
  int32_t StreamDidOpen() override;
  // As AudioSystemWillTerminate.
  int32_t StreamWillClose() override;
  // 2 already running; -1 no target; else PluginProcessor::Start's.
  int32_t StartProcessing() override;
  // 2 not running; -1 no target; else PluginProcessor::Stop's, called once
  // no device callback is inside Process any more.
  int32_t StopProcessing() override;

 private:
  int32_t StopRunning();

  IAudioLink* audioLink_ = nullptr;
  IProcessLink* processLink_ = nullptr;
  PluginProcessor* target_ = nullptr;
  std::atomic<bool> running_{false};
  std::atomic<int> inside_{0};  // device callbacks between the running check and the end of Process
};
