/*
 * Carries parameter changes from the audio thread to a worker through a fixed table of atomic
 * slots, one for each deferrable id. Keep packs a value into its id's slot, marks and counts it,
 * then raises a signal; the worker sleeps in WaitForSignal and calls Take until it answers false.
 * IdOf must undo the numbering of SlotOf exactly, or a value would reach another parameter.
 */
#include "plugin/core/processor/deferred_param_changes.h"

#include <cstring>

namespace {

constexpr uint32_t kSubModels[] = {0x2000, 0x2500, 0x2600, 0x2800, 0x2a00, 0x2b00};
constexpr uint32_t kOthers[] = {0x400, 0x500, 0xc02};

// Kind and first four value bytes share one 64-bit word, so a single atomic store replaces both
// and the worker cannot pair one change's kind with another's bytes.
uint64_t Pack(const TorsaCore_Param_Value& value) {
  uint32_t bytes = 0;
  std::memcpy(&bytes, value.value.bytes, sizeof bytes);
  return static_cast<uint32_t>(value.type) | (static_cast<uint64_t>(bytes) << 32);
}

TorsaCore_Param_Value Unpack(uint64_t packed) {
  TorsaCore_Param_Value value{};
  value.type = static_cast<int32_t>(static_cast<uint32_t>(packed));
  const uint32_t bytes = static_cast<uint32_t>(packed >> 32);
  std::memcpy(value.value.bytes, &bytes, sizeof bytes);
  return value;
}

}  // namespace

// Types fill slots 0 to 255, sub-models 256 to 261 and the rest 262 to 264: 0xb05 gives 5, 0x2500
// gives 257, 0x500 gives 263.
int32_t QvDeferredParamChanges::SlotOf(uint32_t id) {
  if ((id & 0xffffff00u) == 0xb00) return static_cast<int32_t>(id & 0xff);
  for (uint32_t k = 0; k < kSubModelSlots; ++k) {
    if (kSubModels[k] == id) return static_cast<int32_t>(256 + k);
  }
  for (uint32_t k = 0; k < 3; ++k) {
    if (kOthers[k] == id) return static_cast<int32_t>(256 + kSubModelSlots + k);
  }
  return -1;
}

uint32_t QvDeferredParamChanges::IdOf(uint32_t slot) {
  if (slot < 256) return 0xb00 + slot;
  if (slot < 256 + kSubModelSlots) return kSubModels[slot - 256];
  return kOthers[slot - 256 - kSubModelSlots];
}

bool QvDeferredParamChanges::IsDeferred(uint32_t id) {
  return SlotOf(id) >= 0;
}

bool QvDeferredParamChanges::Keep(uint32_t id, const TorsaCore_Param_Value& value) {
  const int32_t slot = SlotOf(id);
  if (slot < 0) return false;
  Slot& s = slots_[slot];
  s.value.store(Pack(value), std::memory_order_relaxed);
  // Released after the value, so the worker that sees the mark sees it too.
  if (!s.pending.exchange(true, std::memory_order_acq_rel))
    pendingCount_.fetch_add(1, std::memory_order_acq_rel);
  Wake();
  return true;
}

bool QvDeferredParamChanges::Take(uint32_t* id, TorsaCore_Param_Value* value) {
  if (pendingCount_.load(std::memory_order_acquire) == 0) return false;
  // Changes come out in slot order, not in order of arrival.
  for (uint32_t k = 0; k < kSlots; ++k) {
    Slot& s = slots_[k];
    if (!s.pending.load(std::memory_order_acquire)) continue;
    // Cleared before the value is read: a value kept meanwhile marks the
    // slot again and is taken on the next round.
    if (!s.pending.exchange(false, std::memory_order_acq_rel)) continue;
    pendingCount_.fetch_sub(1, std::memory_order_acq_rel);
    *id = IdOf(k);
    *value = Unpack(s.value.load(std::memory_order_relaxed));
    return true;
  }
  return false;
}

bool QvDeferredParamChanges::HasPending() const {
  return pendingCount_.load(std::memory_order_acquire) != 0;
}

uint32_t QvDeferredParamChanges::WaitForSignal(uint32_t seen) const {
  // A Wake made after the caller read seen has already changed the count, so the wait returns at
  // once and no wake-up is lost.
  signal_.wait(seen, std::memory_order_acquire);
  return signal_.load(std::memory_order_acquire);
}

void QvDeferredParamChanges::Wake() {
  signal_.fetch_add(1, std::memory_order_acq_rel);
  signal_.notify_one();
}
