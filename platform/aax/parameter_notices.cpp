/*
 * A ring in which each slot's sequence number tells whose turn it is: equal to the position, a
 * poster may claim it; one more, the taker may read it.
 */
#include "platform/aax/parameter_notices.h"

AAX_CParameterNotices::AAX_CParameterNotices() {
  for (uint32_t i = 0; i < kCapacity; ++i) slots_[i].sequence.store(i, std::memory_order_relaxed);
}

bool AAX_CParameterNotices::Post(uint32_t index, double normalizedValue) {
  CountChange();
  uint32_t position = tail_.load(std::memory_order_relaxed);
  for (;;) {
    Slot& slot = slots_[position % kCapacity];
    const uint32_t sequence = slot.sequence.load(std::memory_order_acquire);
    // The signed difference survives wrap-around of the counters. After 1024 untaken posts,
    // position 1024 finds sequence 1 in slot 0, a lag of -1023: full.
    const int32_t lag = static_cast<int32_t>(sequence - position);
    if (lag == 0) {
      if (tail_.compare_exchange_weak(position, position + 1, std::memory_order_relaxed)) {
        slot.notice = Notice{index, normalizedValue};
        slot.sequence.store(position + 1, std::memory_order_release);
        return true;
      }
    } else if (lag < 0) {
      return false;
    } else {
      position = tail_.load(std::memory_order_relaxed);
    }
  }
}

bool AAX_CParameterNotices::Take(Notice* out) {
  const uint32_t position = head_.load(std::memory_order_relaxed);
  Slot& slot = slots_[position % kCapacity];
  if (slot.sequence.load(std::memory_order_acquire) != position + 1) return false;
  *out = slot.notice;
  // Frees the slot for the next lap: position 5 stores 1029.
  slot.sequence.store(position + kCapacity, std::memory_order_release);
  head_.store(position + 1, std::memory_order_relaxed);
  return true;
}
