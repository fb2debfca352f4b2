#include "app/dialogs/rw_registry.h"

RwRegistryEntry* RwRegistry::Entry(ZqNativeWindow owner) {
  for (RwRegistryEntry& e : entries_) {
    if (e.owner == owner) return &e;
  }
  return nullptr;
}

bool RwRegistry::Add(const RwRegistryEntry& entry) {
  QvLockHold hold(lock_);
  if (Entry(entry.owner)) return false;
  entries_.push_back(entry);
  return true;
}

bool RwRegistry::Has(ZqNativeWindow owner) {
  QvLockHold hold(lock_);
  return Entry(owner) != nullptr;
}

void* RwRegistry::Find(ZqNativeWindow owner) {
  QvLockHold hold(lock_);
  RwRegistryEntry* e = Entry(owner);
  return e ? e->record : nullptr;
}

void RwRegistry::MarkClosedByProgram(ZqNativeWindow owner) {
  QvLockHold hold(lock_);
  if (RwRegistryEntry* e = Entry(owner)) e->closedByProgram = true;
}

bool RwRegistry::ClosedByProgram(ZqNativeWindow owner) {
  QvLockHold hold(lock_);
  RwRegistryEntry* e = Entry(owner);
  return e && e->closedByProgram;
}

void RwRegistry::Remove(ZqNativeWindow owner) {
  QvLockHold hold(lock_);
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->owner == owner) {
      entries_.erase(it);
      return;
    }
  }
}

std::vector<ZqNativeWindow> RwRegistry::OwnersOf(const void* delegate, bool all) {
  QvLockHold hold(lock_);
  std::vector<ZqNativeWindow> out;
  for (const RwRegistryEntry& e : entries_) {
    if (all || e.delegate == delegate) out.push_back(e.owner);
  }
  return out;
}

RwRegistry& RwMessageBoxes() {
  static RwRegistry* registry = new RwRegistry;
  return *registry;
}

RwRegistry& RwFileDialogs() {
  static RwRegistry* registry = new RwRegistry;
  return *registry;
}
