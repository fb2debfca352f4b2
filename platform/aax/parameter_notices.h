// What the plug-in changed of its parameters, for the host: any thread
// (the render thread among them) posts, the host's main thread takes.
// Fixed storage and sequence-numbered slots, so posting never allocates,
// locks or waits; a full ring drops the notice (the value itself is set).
#pragma once

#include <atomic>
#include <cstdint>

class AAX_CParameterNotices {
 public:
  static constexpr uint32_t kCapacity = 1024;
  struct Notice {
    uint32_t index;  // the parameter's place in its manager
    double normalizedValue;
  };

  AAX_CParameterNotices();
  // -> false when the ring is full
  bool Post(uint32_t index, double normalizedValue);
  // One taker. -> false when there is none
  bool Take(Notice* out);
  // Every value set, from either side, counts as one change of the
  // plug-in's state.
  void CountChange() { changes_.fetch_add(1, std::memory_order_relaxed); }
  int32_t GetChangeCount() const { return changes_.load(std::memory_order_relaxed); }

 private:
  struct Slot {
    std::atomic<uint32_t> sequence;
    Notice notice;
  };
  Slot slots_[kCapacity];
  std::atomic<uint32_t> tail_{0};  // next to post
  std::atomic<uint32_t> head_{0};  // next to take
  std::atomic<int32_t> changes_{0};
};
