#include "standalone/hosting/parameter_change_slots.h"

#include <algorithm>

void ParameterChangeSlots::Setup(const std::vector<uint32_t>& ids) {
  ids_ = ids;
  std::sort(ids_.begin(), ids_.end());
  ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
  const size_t n = ids_.size();
  values_ = std::make_unique<std::atomic<double>[]>(n);
  waiting_ = std::make_unique<std::atomic<bool>[]>(n);
  order_ = std::make_unique<std::atomic<uint32_t>[]>(n == 0 ? 1 : n);
  Clear();
}

void ParameterChangeSlots::Clear() {
  for (size_t i = 0; i < ids_.size(); ++i) {
    values_[i].store(0.0);
    waiting_[i].store(false);
  }
  written_.store(0);
  taken_.store(0);
}

int32_t ParameterChangeSlots::SlotOf(uint32_t id) const {
  const auto at = std::lower_bound(ids_.begin(), ids_.end(), id);
  if (at == ids_.end() || *at != id) return -1;
  return static_cast<int32_t>(at - ids_.begin());
}

bool ParameterChangeSlots::Write(uint32_t id, double value) {
  const int32_t slot = SlotOf(id);
  if (slot < 0) return false;
  // The value first: a reader that cleared the waiting mark before this
  // store sees the slot queued again below; one that clears it after reads
  // this value (both sequentially consistent).
  values_[slot].store(value);
  if (!waiting_[slot].exchange(true)) {
    const uint64_t at = written_.load(std::memory_order_relaxed);
    order_[at % ids_.size()].store(static_cast<uint32_t>(slot), std::memory_order_relaxed);
    written_.store(at + 1, std::memory_order_release);
  }
  return true;
}

bool ParameterChangeSlots::Take(Change& change) {
  const uint64_t at = taken_.load(std::memory_order_relaxed);
  if (at == written_.load(std::memory_order_acquire)) return false;
  const uint32_t slot = order_[at % ids_.size()].load(std::memory_order_relaxed);
  taken_.store(at + 1, std::memory_order_release);
  waiting_[slot].store(false);
  change.id = ids_[slot];
  change.value = values_[slot].load();
  return true;
}
