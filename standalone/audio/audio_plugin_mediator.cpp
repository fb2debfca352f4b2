#include "standalone/audio/audio_plugin_mediator.h"

#include <cmath>
#include <thread>

int32_t AudioPluginMediator::ProcessAudio(const float* input, float* output, unsigned frames, int reserved,
                                          const ChannelLayout* layout) {
  // The count goes up before running is read, and the stop clears running
  // before it reads the count (both sequentially consistent): either this
  // call sees running cleared or the stop sees it inside.
  inside_.fetch_add(1);
  if (running_.load() && processLink_ != nullptr) processLink_->Process(input, output, frames, reserved, layout);
  inside_.fetch_sub(1);
  return 0;
}

int32_t AudioPluginMediator::StopRunning() {
  running_.store(false);
  while (inside_.load() != 0) std::this_thread::yield();
  return target_ != nullptr ? target_->Stop() : -1;
}

int32_t AudioPluginMediator::AudioSystemWillInitialize() { return running_.load() ? -1 : 0; }

int32_t AudioPluginMediator::AudioSystemWillTerminate() { return running_.load() ? StopRunning() : 0; }

int32_t AudioPluginMediator::StreamWillClose() { return running_.load() ? StopRunning() : 0; }

int32_t AudioPluginMediator::SampleRateChanged(int rate) {
  if (target_ == nullptr) return -1;
  if (running_.load()) return -100;
  if (static_cast<double>(rate) == target_->SampleRate()) return 2;
  return target_->Reconfigure(target_->CurrentBlockSize(), rate);
}

int32_t AudioPluginMediator::BufferSizeChanged(unsigned size) {
  if (target_ == nullptr) return -1;
  if (running_.load()) return -100;
  if (size > kMaxBufferSize) return -4;
  if (static_cast<int32_t>(size) == target_->CurrentBlockSize()) return 2;
  return target_->Reconfigure(static_cast<int>(size), static_cast<int>(target_->SampleRate()));
}

int32_t AudioPluginMediator::StreamDidOpen() {
  if (running_.load()) return -1;
  // A device may grant another rate than the one asked for; the plug-in
  // must run at the rate the callbacks come at.
  if (target_ == nullptr || audioLink_ == nullptr) return 0;
  const int32_t granted = audioLink_->StreamSampleRate();
  if (granted <= 0 || static_cast<double>(granted) == target_->SampleRate()) return 0;
  const int32_t reconfigured = target_->Reconfigure(target_->CurrentBlockSize(), granted);
  return reconfigured < 0 ? reconfigured : 0;
}

int32_t AudioPluginMediator::StartProcessing() {
  if (running_.load()) return 2;
  if (target_ == nullptr) return -1;
  const int32_t started = target_->Start();
  running_.store(started >= 0);
  return started;
}

int32_t AudioPluginMediator::StopProcessing() {
  if (!running_.load()) return 2;
  if (target_ == nullptr) return -1;
  return StopRunning();
}
