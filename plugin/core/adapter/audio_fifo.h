// QvAudioFifo: the adapter's output FIFO at the host rate. The output
// converter appends whatever a block of engine audio makes (a frame more or
// less than the host asked for, as the phase falls), and each host block
// takes its frames from the front. A few silent frames put in at preparation
// keep the front from running dry.
//
// Frames past `fill` are always zero, so a short block reads silence.
#pragma once

#include <cstdint>
#include <memory>

class QvAudioFifo {
 public:
  static constexpr uint32_t kMaxChannels = 4;

  QvAudioFifo() = default;
  QvAudioFifo(const QvAudioFifo&) = delete;
  QvAudioFifo& operator=(const QvAudioFifo&) = delete;

  // Drops the old arrays and makes `channels` (at most 4) zeroed arrays of
  // `capacity` frames; fill and pad start at 0. -> false, with no arrays
  // left, when the memory cannot be had.
  bool Init(uint32_t capacity, uint32_t channels);
  // Puts `pad` silent frames in front: fill = pad (at most the capacity).
  void SetPad(uint32_t pad);
  // Takes n frames off the front; what remains moves up and the freed tail
  // is zeroed.
  void Consume(uint32_t n);
  // Counts m frames written at Channel(c) + Fill() as held, up to the
  // capacity.
  void Grow(uint32_t m);

  // Null for a channel that was not allocated.
  float* Channel(uint32_t c) const { return c < channels_ ? channel_[c].get() : nullptr; }
  uint32_t Channels() const { return channels_; }
  uint32_t Capacity() const { return capacity_; }
  uint32_t Fill() const { return fill_; }
  uint32_t Pad() const { return pad_; }
  uint32_t Room() const { return capacity_ - fill_; }

 private:
  std::unique_ptr<float[]> channel_[kMaxChannels];
  uint32_t channels_ = 0;
  uint32_t capacity_ = 0;
  uint32_t fill_ = 0;
  uint32_t pad_ = 0;
};
