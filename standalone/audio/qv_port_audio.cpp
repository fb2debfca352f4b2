/*
 * Runs PortAudio from initialisation through listing, opening, starting and closing to
 * termination, and passes its device callbacks on. A null stream_ turns stopping, closing and
 * giving up into calls that do nothing. Audio goes from PortAudio through the static
 * StreamCallback to client_, which SetClient replaces only while no stream is active. Two flags
 * carry the state between calls: started_ tells a requested stop from an unexpected end, and
 * givenUp_ keeps Terminate from calling Pa_Terminate.
 */
#include "standalone/audio/qv_port_audio.h"

#include <alsa/asoundlib.h>
#include <pa_jack.h>

#include <iterator>

namespace {

// Without a sound card ALSA prints its complaints for every probe.
void SilentAlsa(const char*, int, const char*, int, const char*, ...) {}

// Does nothing: a stream's end is found by polling StreamEndedByItself.
void StreamFinished(void*) {}

}  // namespace

QvPortAudio::~QvPortAudio() {
  StopStream();
  CloseStream();
}

int32_t QvPortAudio::Initialize(const std::string& clientName) {
  layout_.inputChannels = 0;
  layout_.outputChannels = 0;
  snd_lib_error_set_handler(SilentAlsa);
  // PortAudio keeps the pointer, not the text.
  clientName_ = clientName;
  PaJack_SetClientName(clientName_.c_str());
  const PaError result = Pa_Initialize();
  if (result != paNoError) {
    initialized_ = false;
    return result;
  }
  devices_.clear();
  rates_.clear();
  const int count = Pa_GetDeviceCount();
  for (int i = 0; i < count; ++i) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
    // A null info is stored too, so that a position in devices_ stays PortAudio's device index.
    devices_.push_back(info);
    SetSupportedRates(info, info, i);
  }
  initialized_ = true;
  return 0;
}

int32_t QvPortAudio::Terminate() {
  if (stream_ != nullptr) {
    StopStream();
    CloseStream();
  }
  devices_.clear();
  rates_.clear();
  const bool wasInitialized = initialized_;
  initialized_ = false;
  // Pa_Terminate has to pair with a successful Pa_Initialize, so a failed or absent start ends
  // here.
  if (!wasInitialized) return 0;
  if (givenUp_) return -1;
  return Pa_Terminate();
}

std::vector<AudioDeviceEntry> QvPortAudio::DeviceEntries() const {
  std::vector<AudioDeviceEntry> entries;
  for (size_t i = 0; i < devices_.size(); ++i) {
    const PaDeviceInfo* info = devices_[i];
    if (info == nullptr) continue;
    AudioDeviceEntry e;
    e.deviceIndex = static_cast<int32_t>(i);
    e.maxInputs = info->maxInputChannels;
    e.maxOutputs = info->maxOutputChannels;
    e.hasInputs = info->maxInputChannels > 0;
    e.hasOutputs = info->maxOutputChannels > 0;
    const auto rates = rates_.find(e.deviceIndex);
    if (rates != rates_.end()) e.sampleRates = rates->second;
    e.name = info->name != nullptr ? info->name : "";
    entries.push_back(std::move(e));
  }
  return entries;
}

// The device is not asked, so a listed rate can still be refused by OpenStream with
// paInvalidSampleRate.
void QvPortAudio::SetSupportedRates(const PaDeviceInfo* input, const PaDeviceInfo* output, int32_t deviceIndex) {
  const bool in = input != nullptr && input->maxInputChannels != 0;
  const bool out = output != nullptr && output->maxOutputChannels != 0;
  if ((!in && !out) || deviceIndex < 0) return;
  rates_[deviceIndex].assign(std::begin(kTableRates), std::end(kTableRates));
}

int32_t QvPortAudio::OpenStream(AudioDeviceEntry& entry, double sampleRate, int framesPerBuffer) {
  const PaStreamParameters in{entry.deviceIndex, entry.maxInputs, paFloat32, 0.0, nullptr};
  const PaStreamParameters out{entry.deviceIndex, entry.maxOutputs, paFloat32, 0.0, nullptr};
  layout_.inputChannels = entry.maxInputs;
  layout_.outputChannels = entry.maxOutputs;
  // The layout outlives the stream, so an index chosen for a larger device may not fit: 5 on a
  // device with two inputs becomes 0.
  if (layout_.inputIndex < 0 || layout_.inputIndex >= layout_.inputChannels) layout_.inputIndex = 0;
  if (layout_.outputIndex < 0 || layout_.outputIndex >= layout_.outputChannels) layout_.outputIndex = 0;

  // PortAudio takes a null parameter block for a direction that is not used; zero channels would
  // be an error.
  const PaError result =
      Pa_OpenStream(&entry.stream, entry.maxInputs > 0 ? &in : nullptr, entry.maxOutputs > 0 ? &out : nullptr,
                    sampleRate, static_cast<unsigned long>(framesPerBuffer), paNoFlag, StreamCallback, this);
  if (result != paNoError) {
    entry.stream = nullptr;
    return result;
  }
  Pa_SetStreamFinishedCallback(entry.stream, StreamFinished);
  stream_ = entry.stream;
  // An opened stream is inactive until started, and must not pass for one that ended by itself.
  started_ = false;
  underflows_.store(0);
  if (const PaStreamInfo* info = Pa_GetStreamInfo(stream_)) {
    deviceName_ = entry.name;
    actualRate_ = static_cast<int32_t>(info->sampleRate);
    framesPerBuffer_ = framesPerBuffer;
    inputLatency_ = info->inputLatency;
    outputLatency_ = info->outputLatency;
  } else {
    deviceName_.clear();
    actualRate_ = 0;
    framesPerBuffer_ = 0;
    inputLatency_ = 0;
    outputLatency_ = 0;
  }
  return 0;
}

int32_t QvPortAudio::StartStream() {
  if (stream_ == nullptr) return paBadStreamPtr;
  const PaError result = Pa_StartStream(stream_);
  started_ = result == paNoError;
  return result;
}

int32_t QvPortAudio::StopStream() {
  if (stream_ == nullptr) return 0;
  started_ = false;
  if (Pa_IsStreamStopped(stream_) == 1) return 0;
  return Pa_StopStream(stream_);
}

int32_t QvPortAudio::CloseStream() {
  if (stream_ == nullptr) return 0;
  const PaError result = Pa_CloseStream(stream_);
  // The stream is forgotten even when closing failed, so the handle is not used again.
  Forget();
  return result;
}

bool QvPortAudio::StreamActive() const { return stream_ != nullptr && Pa_IsStreamActive(stream_) == 1; }

bool QvPortAudio::StreamEndedByItself() const {
  // Pa_IsStreamActive returns a negative code on error, so comparing with 0 keeps an error from
  // counting as an end.
  return stream_ != nullptr && started_ && Pa_IsStreamActive(stream_) == 0;
}

void QvPortAudio::GiveUpStream() {
  if (stream_ == nullptr) return;
  // Nothing in the class clears this flag, so later streams that close normally do not make
  // Terminate call Pa_Terminate.
  givenUp_ = true;
  Forget();
}

void QvPortAudio::Forget() {
  stream_ = nullptr;
  started_ = false;
  deviceName_.clear();
  actualRate_ = 0;
  framesPerBuffer_ = 0;
  inputLatency_ = 0;
  outputLatency_ = 0;
}

int32_t QvPortAudio::SetClient(IAudioLinkClient* client) {
  // The callback reads client_ without a lock, so it may not change under an active stream.
  if (StreamActive()) return -100;
  client_ = client;
  return 0;
}

int QvPortAudio::StreamCallback(const void* input, void* output, unsigned long frames,
                                const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags status, void* user) {
  auto* self = static_cast<QvPortAudio*>(user);
  if (self == nullptr) return paContinue;
  if ((status & paOutputUnderflow) != 0) self->underflows_.fetch_add(1, std::memory_order_relaxed);
  if (self->client_ == nullptr) return paContinue;
  return self->client_->ProcessAudio(static_cast<const float*>(input), static_cast<float*>(output),
                                     static_cast<unsigned>(frames), 0, &self->layout_);
}
