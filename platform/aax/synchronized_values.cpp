/*
 * Implements the typed values and the ring that carries them between two threads. Push publishes a
 * filled slot by storing the tail with release, and Take frees slots by storing the head the same
 * way, so neither side sees a half-written slot.
 */
#include "platform/aax/synchronized_values.h"

#include <cstring>

AAX_StandInValue AAX_StandInValue::Bool(bool v) {
  AAX_StandInValue value;
  value.type_ = Type::kBool;
  value.b_ = v;
  return value;
}

AAX_StandInValue AAX_StandInValue::Int32(int32_t v) {
  AAX_StandInValue value;
  value.type_ = Type::kInt32;
  value.i_ = v;
  return value;
}

AAX_StandInValue AAX_StandInValue::Float(float v) {
  AAX_StandInValue value;
  value.type_ = Type::kFloat;
  value.f_ = v;
  return value;
}

bool AAX_StandInValue::GetValueAsBool(bool* out) const {
  if (type_ != Type::kBool || out == nullptr) return false;
  *out = b_;
  return true;
}

bool AAX_StandInValue::GetValueAsInt32(int32_t* out) const {
  if (type_ != Type::kInt32 || out == nullptr) return false;
  *out = i_;
  return true;
}

bool AAX_StandInValue::GetValueAsFloat(float* out) const {
  if (type_ != Type::kFloat || out == nullptr) return false;
  *out = f_;
  return true;
}

bool AAX_SynchronizedValues::Push(AAX_CParamID id, const AAX_StandInValue& value) {
  const uint32_t tail = tail_.load(std::memory_order_relaxed);
  const uint32_t next = (tail + 1) % kCapacity;
  // One slot always stays empty to tell full from empty, so at most 1023 values wait.
  if (next == head_.load(std::memory_order_acquire)) return false;
  Slot& slot = slots_[tail];
  std::memset(slot.id, 0, kIdBytes);
  // The last byte stays zero, so an id is cut to 31 characters; a null id becomes an empty one.
  if (id != nullptr) std::strncpy(slot.id, id, kIdBytes - 1);
  slot.value = value;
  tail_.store(next, std::memory_order_release);
  return true;
}

int32_t AAX_SynchronizedValues::Take() {
  uint32_t head = head_.load(std::memory_order_relaxed);
  const uint32_t tail = tail_.load(std::memory_order_acquire);
  uint32_t n = 0;
  // With 300 values queued, one call takes 256 and the next 44.
  while (head != tail && n < kPerRender) {
    std::memcpy(takenIds_[n], slots_[head].id, kIdBytes);
    takenValues_[n] = slots_[head].value;
    pairs_[n] = TParamValPair(takenIds_[n], &takenValues_[n]);
    pointers_[n] = &pairs_[n];
    head = (head + 1) % kCapacity;
    ++n;
  }
  // Stored only after the copying, because Push may refill the slots from here on.
  head_.store(head, std::memory_order_release);
  return static_cast<int32_t>(n);
}

void AAX_SynchronizedValues::Clear() {
  head_.store(tail_.load(std::memory_order_acquire), std::memory_order_release);
}
