// One PortAudio stream over one device, inputs and outputs together, in
// interleaved 32-bit float, every device callback handed to the client.
// PortAudio here has the JACK and ALSA host APIs.
#pragma once

#include <portaudio.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "standalone/audio/audio_link.h"

// A device as the audio settings list it.
struct AudioDeviceEntry {
  int32_t deviceIndex = -1;
  int32_t maxInputs = 0;
  int32_t maxOutputs = 0;
  bool hasInputs = false;
  bool hasOutputs = false;
  std::vector<double> sampleRates;
  std::string name;
  PaStream* stream = nullptr;
};

class QvPortAudio : public IAudioLink {
 public:
  static constexpr double kTableRates[] = {44100, 48000, 88200, 96000, 176400, 192000};

  QvPortAudio() = default;
  // Its stream's callbacks point at it: an open stream is stopped and closed.
  ~QvPortAudio();
  QvPortAudio(const QvPortAudio&) = delete;
  QvPortAudio& operator=(const QvPortAudio&) = delete;

  // PortAudio started with clientName as the JACK client's name and ALSA's
  // complaints silenced; every device listed with the table's rates. The
  // PortAudio result.
  int32_t Initialize(const std::string& clientName);
  // PortAudio ended and the list emptied. A stream given up on cannot be
  // closed, and PortAudio would wait for it: PortAudio is left as it is and
  // -1 returned.
  int32_t Terminate();
  bool Initialized() const { return initialized_; }
  const std::vector<const PaDeviceInfo*>& Devices() const { return devices_; }
  // The devices as entries, in PortAudio's order.
  std::vector<AudioDeviceEntry> DeviceEntries() const;

  // Every table rate for the device of the input entry, else of the output
  // entry; an entry without channels does not count.
  void SetSupportedRates(const PaDeviceInfo* input, const PaDeviceInfo* output, int32_t deviceIndex);
  const std::map<int32_t, std::vector<double>>& SupportedRates() const { return rates_; }

  // Opens the entry's device with all its channels, the lowest latency it
  // allows, no stream flags. 0 or PortAudio's error code.
  int32_t OpenStream(AudioDeviceEntry& entry, double sampleRate, int framesPerBuffer);
  // PortAudio's results; 0 without a stream for Stop and Close.
  int32_t StartStream();
  int32_t StopStream();
  int32_t CloseStream();
  bool StreamActive() const;
  bool HasStream() const { return stream_ != nullptr; }
  // UI thread: the stream was started and is no longer running though
  // nobody stopped it (its JACK server went away).
  bool StreamEndedByItself() const;
  // Forgets a stream that ended by itself without stopping or closing it:
  // PortAudio's JACK side would wait minutes for the dead server.
  void GiveUpStream();

  ChannelLayout& Layout() { return layout_; }
  const std::string& DeviceName() const { return deviceName_; }
  int32_t ActualSampleRate() const { return actualRate_; }
  int32_t FramesPerBuffer() const { return framesPerBuffer_; }
  double InputLatency() const { return inputLatency_; }
  double OutputLatency() const { return outputLatency_; }
  // Callbacks of the open stream that came after the device ran short.
  uint32_t Underflows() const { return underflows_.load(); }

  // IAudioLink
  int32_t SetClient(IAudioLinkClient* client) override;
  IAudioLinkClient* GetClient() const override { return client_; }
  int32_t StreamSampleRate() const override { return stream_ != nullptr ? actualRate_ : 0; }

  // PortAudio's callback; user data is the QvPortAudio.
  static int StreamCallback(const void* input, void* output, unsigned long frames,
                            const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags status, void* user);

 private:
  void Forget();

  std::vector<const PaDeviceInfo*> devices_;
  std::map<int32_t, std::vector<double>> rates_;
  PaStream* stream_ = nullptr;
  ChannelLayout layout_{0, 0, 0, 0};
  IAudioLinkClient* client_ = nullptr;
  std::string deviceName_;
  std::string clientName_;
  int32_t actualRate_ = 0;
  int32_t framesPerBuffer_ = 0;
  double inputLatency_ = 0;
  double outputLatency_ = 0;
  bool initialized_ = false;
  bool started_ = false;
  bool givenUp_ = false;
  std::atomic<uint32_t> underflows_{0};
};
