// QvDeferredParamChanges: host changes of model and structure parameters
// that arrive on the audio thread, kept for a worker. Applying one rebuilds
// and reloads the whole engine preset, which takes far longer than an audio
// block; the audio thread only keeps the latest value per id, in a slot made
// at construction, and signals the worker, which applies them under the
// processor's lock.
//
// Keep never allocates and never waits. Take runs on the worker. A value
// kept again before the worker took it replaces the first one.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/interface/torsacore.h"

class QvDeferredParamChanges {
 public:
  // The amplifier and cabinet types (0xb00-0xbff), the amplifier sub-model
  // selectors, the user-IR switches 0x400 and 0x500, and the cabinet and
  // mixer bypass 0xc02.
  static bool IsDeferred(uint32_t id);

  QvDeferredParamChanges() = default;
  QvDeferredParamChanges(const QvDeferredParamChanges&) = delete;
  QvDeferredParamChanges& operator=(const QvDeferredParamChanges&) = delete;

  // Audio thread. -> false for an id that is not deferred.
  bool Keep(uint32_t id, const TorsaCore_Param_Value& value);
  // Worker: the next kept change, taken once. -> false when none is left.
  bool Take(uint32_t* id, TorsaCore_Param_Value* value);
  bool HasPending() const;

  // Worker: waits until a change was kept or Wake was called after the
  // signal count seen. -> the signal count now.
  uint32_t WaitForSignal(uint32_t seen) const;
  // Wakes the worker (also used to end it).
  void Wake();

 private:
  static constexpr uint32_t kSubModelSlots = 6;
  static constexpr uint32_t kSlots = 256 + kSubModelSlots + 3;
  static int32_t SlotOf(uint32_t id);
  static uint32_t IdOf(uint32_t slot);

  struct Slot {
    std::atomic<uint64_t> value{0};  // the kind in the low word, the value's bytes in the high one
    std::atomic<bool> pending{false};
  };
  Slot slots_[kSlots];
  std::atomic<uint32_t> pendingCount_{0};
  std::atomic<uint32_t> signal_{0};
};
