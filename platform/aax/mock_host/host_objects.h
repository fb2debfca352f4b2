// The host's objects a running effect calls: the controller with the
// instance's format, the transport the main thread sets and the render
// thread reads, and the MIDI node of one render call.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/aax/aax_host_objects.h"

namespace aaxhost {

class HostController final : public AAX_IController {
 public:
  HostController(AAX_CSampleRate rate, AAX_EStemFormat input, AAX_EStemFormat output)
      : rate_(rate), input_(input), output_(output) {}
  AAX_Result GetSampleRate(AAX_CSampleRate* rate) const override;
  AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override;
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override;
  AAX_Result SetSignalLatency(int32_t samples) override;
  AAX_Result SendNotification(AAX_CTypeID type, const void* data, uint32_t size) override;

  int32_t Latency() const { return latency_.load(); }
  // How many notifications of type arrived.
  uint32_t NotificationsOf(AAX_CTypeID type) const;

 private:
  AAX_CSampleRate rate_;
  AAX_EStemFormat input_;
  AAX_EStemFormat output_;
  std::atomic<int32_t> latency_{-1};
  std::atomic<AAX_CTypeID> lastType_{0};
  std::atomic<uint32_t> count_{0};
};

class HostTransport final : public AAX_ITransport {
 public:
  AAX_Result GetCurrentTempo(double* bpm) const override;
  AAX_Result IsTransportPlaying(bool* playing) const override;
  // A tempo of 0 or less: the host has none to give.
  void SetTempo(double bpm) { tempo_.store(bpm); }
  void SetPlaying(bool playing) { playing_.store(playing); }
  // Makes the play-state query fail.
  void SetPlayQueryFails(bool fails) { playFails_.store(fails); }

 private:
  std::atomic<double> tempo_{0.0};
  std::atomic<bool> playing_{false};
  std::atomic<bool> playFails_{false};
};

// Packets for one render call; reserve the room before the render thread
// reads it.
class HostMidiNode final : public AAX_IMIDINode {
 public:
  explicit HostMidiNode(uint32_t capacity = 256) { packets_.reserve(capacity); }
  AAX_CMidiStream* GetNodeBuffer() override;
  void Clear() { packets_.clear(); }
  void Add(uint32_t timestamp, const std::vector<uint8_t>& bytes);

 private:
  std::vector<AAX_CMidiPacket> packets_;
  AAX_CMidiStream stream_{0, nullptr};
};

}  // namespace aaxhost
