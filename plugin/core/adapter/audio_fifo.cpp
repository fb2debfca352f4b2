/*
 * Keeps the held frames of each channel packed from index 0, so readers start at the front and the
 * converter appends at fill_.
 */
#include "plugin/core/adapter/audio_fifo.h"

#include <algorithm>
#include <cstring>
#include <new>

bool QvAudioFifo::Init(uint32_t capacity, uint32_t channels) {
  for (auto& c : channel_) c.reset();
  channels_ = 0;
  capacity_ = 0;
  fill_ = 0;
  pad_ = 0;
  channels = std::min(channels, kMaxChannels);
  for (uint32_t c = 0; c < channels; ++c) {
    channel_[c].reset(new (std::nothrow) float[capacity]());
    if (!channel_[c]) {
      for (auto& k : channel_) k.reset();
      return false;
    }
  }
  channels_ = channels;
  capacity_ = capacity;
  return true;
}

void QvAudioFifo::SetPad(uint32_t pad) {
  pad_ = pad;
  fill_ = std::min(pad, capacity_);
}

void QvAudioFifo::Consume(uint32_t n) {
  // Taking more than is held empties the FIFO: with 10 frames held and n at 64, remaining is 0 and
  // the move is skipped.
  const uint32_t remaining = fill_ > n ? fill_ - n : 0;
  for (uint32_t c = 0; c < channels_; ++c) {
    float* x = channel_[c].get();
    if (remaining > 0) std::memmove(x, x + n, remaining * sizeof(float));
    // Everything past the old fill is zero already.
    std::memset(x + remaining, 0, (fill_ - remaining) * sizeof(float));
  }
  fill_ = remaining;
}

void QvAudioFifo::Grow(uint32_t m) {
  fill_ += std::min(m, Room());
}
