// The seams between the audio device and the hosted plug-in: the device
// side hands its callbacks to a client (IAudioLink, IAudioLinkClient), and
// the audio settings tell the plug-in's side what the device is doing
// (IAudioSettingsDelegate).
#pragma once

#include <cstdint>

#include "standalone/hosting/plugin_processor.h"

class IAudioLinkClient {
 public:
  // Audio thread: one device callback. reserved is always 0.
  virtual int32_t ProcessAudio(const float* input, float* output, unsigned frames, int reserved,
                               const ChannelLayout* layout) = 0;

 protected:
  ~IAudioLinkClient() = default;
};

class IAudioLink {
 public:
  // 0; -100 while the stream is active.
  virtual int32_t SetClient(IAudioLinkClient* client) = 0;
  virtual IAudioLinkClient* GetClient() const = 0;
  // The open stream's rate as the device granted it; 0 without a stream.
  virtual int32_t StreamSampleRate() const = 0;

 protected:
  ~IAudioLink() = default;
};

// Results: 0 done, 2 nothing to change, negative refused.
class IAudioSettingsDelegate {
 public:
  virtual int32_t AudioSystemWillInitialize() = 0;
  virtual int32_t AudioSystemDidInitialize() = 0;
  virtual int32_t AudioSystemWillTerminate() = 0;
  virtual int32_t AudioSystemDidTerminate() = 0;
  virtual int32_t SampleRateChanged(int rate) = 0;
  virtual int32_t BufferSizeChanged(unsigned size) = 0;
  virtual int32_t StreamDidOpen() = 0;
  virtual int32_t StreamWillClose() = 0;
  virtual int32_t StartProcessing() = 0;
  virtual int32_t StopProcessing() = 0;

 protected:
  ~IAudioSettingsDelegate() = default;
};
