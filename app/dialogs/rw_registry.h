// The open boxes and pickers, one of each per owner window (null is the
// desktop), each with the delegate it reports to. Guarded by a foundation
// lock: any thread may ask whether an owner has one.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/qv_lock.h"
#include "gui/toolkit/core/zq_window_port.h"

struct RwRegistryEntry {
  ZqNativeWindow owner = nullptr;
  // The box's or picker's own record, owned by its kind's code.
  void* record = nullptr;
  const void* delegate = nullptr;
  bool closedByProgram = false;
};

class RwRegistry {
 public:
  // False when the owner has an entry already.
  bool Add(const RwRegistryEntry& entry);
  bool Has(ZqNativeWindow owner);
  // The owner's record; null when none.
  void* Find(ZqNativeWindow owner);
  void MarkClosedByProgram(ZqNativeWindow owner);
  bool ClosedByProgram(ZqNativeWindow owner);
  void Remove(ZqNativeWindow owner);
  // The owners of every entry of delegate, or of all with null.
  std::vector<ZqNativeWindow> OwnersOf(const void* delegate, bool all);

 private:
  RwRegistryEntry* Entry(ZqNativeWindow owner);

  QvLock lock_;
  std::vector<RwRegistryEntry> entries_;
};

RwRegistry& RwMessageBoxes();
RwRegistry& RwFileDialogs();
