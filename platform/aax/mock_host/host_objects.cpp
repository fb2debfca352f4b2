/*
 * Implements the host side of the calls an effect makes while it runs. Queries answer through an
 * out pointer and leave it untouched when they fail. The values that change during a session are
 * atomics, while the MIDI packets are plain data that must not be changed while a render call
 * reads them.
 */
#include "platform/aax/mock_host/host_objects.h"

namespace aaxhost {

AAX_Result HostController::GetSampleRate(AAX_CSampleRate* rate) const {
  if (rate == nullptr) return AAX_ERROR_NULL_OBJECT;
  *rate = rate_;
  return AAX_SUCCESS;
}

AAX_Result HostController::GetInputStemFormat(AAX_EStemFormat* format) const {
  if (format == nullptr) return AAX_ERROR_NULL_OBJECT;
  *format = input_;
  return AAX_SUCCESS;
}

AAX_Result HostController::GetOutputStemFormat(AAX_EStemFormat* format) const {
  if (format == nullptr) return AAX_ERROR_NULL_OBJECT;
  *format = output_;
  return AAX_SUCCESS;
}

AAX_Result HostController::SetSignalLatency(int32_t samples) {
  latency_.store(samples);
  return AAX_SUCCESS;
}

AAX_Result HostController::SendNotification(AAX_CTypeID type, const void*, uint32_t) {
  // Only one type is ever sent; counting that one is what tests read.
  lastType_.store(type);
  count_.fetch_add(1);
  return AAX_SUCCESS;
}

uint32_t HostController::NotificationsOf(AAX_CTypeID type) const {
  return lastType_.load() == type ? count_.load() : 0;
}

AAX_Result HostTransport::GetCurrentTempo(double* bpm) const {
  // Loaded once, so that the value tested is also the value returned, even if SetTempo runs in
  // between.
  const double t = tempo_.load();
  if (bpm == nullptr || t <= 0.0) return AAX_ERROR_NULL_OBJECT;
  *bpm = t;
  return AAX_SUCCESS;
}

AAX_Result HostTransport::IsTransportPlaying(bool* playing) const {
  if (playing == nullptr || playFails_.load()) return AAX_ERROR_NULL_OBJECT;
  *playing = playing_.load();
  return AAX_SUCCESS;
}

// Size and pointer are refreshed at each call, since Add and Clear do not touch stream_. The
// pointer leads into packets_ itself, so it holds only until the packets next change.
AAX_CMidiStream* HostMidiNode::GetNodeBuffer() {
  stream_.mBufferSize = static_cast<uint32_t>(packets_.size());
  stream_.mBuffer = packets_.empty() ? nullptr : packets_.data();
  return &stream_;
}

void HostMidiNode::Add(uint32_t timestamp, const std::vector<uint8_t>& bytes) {
  // A packet holds four bytes: 176, 7, 100 is stored with length 3 and a trailing 0, and of six
  // bytes the first four are kept.
  AAX_CMidiPacket packet{timestamp, static_cast<uint32_t>(bytes.size() < 4 ? bytes.size() : 4), {0, 0, 0, 0}};
  for (uint32_t k = 0; k < packet.mLength; ++k) packet.mData[k] = bytes[k];
  packets_.push_back(packet);
}

}  // namespace aaxhost
