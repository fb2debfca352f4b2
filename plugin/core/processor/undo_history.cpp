/*
 * Keeps all edits in one array divided by position_: the entries up to it can be undone, and those
 * after it can be redone until an empty one. A push takes a slot from NextEntry, resets and fills
 * it, advances position_ and calls Commit, which empties the later entries and informs the replay
 * object. Undo and Redo hand that object a copy of an entry and move position_ only when its
 * result is not negative. Entries are emptied rather than removed, so later pushes reuse their
 * slots.
 */
#include "plugin/core/processor/undo_history.h"

#include <new>

#include "plugin/core/base/core_result.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/core/params/param_values.h"

// Copies the snapshot itself, not just the pointer, because every entry's destructor deletes its
// own. The local copies in Undo and Redo depend on this.
QvEditAction::QvEditAction(const QvEditAction& other)
    : id(other.id),
      newValue(other.newValue),
      oldValue(other.oldValue),
      linked(other.linked),
      newPath(other.newPath),
      oldPath(other.oldPath),
      snapshot(other.snapshot != nullptr ? new QvPresetImage(*other.snapshot) : nullptr),
      group(other.group) {}

QvEditAction::~QvEditAction() {
  delete snapshot;
}

void QvEditAction::Reset() {
  id = -1;
  newValue = QvFloatValue(0.0f);
  oldValue = QvFloatValue(0.0f);
  linked.Clear();
  newPath.Assign("");
  oldPath.Assign("");
  delete snapshot;
  // Without this the destructor or the next Reset would delete the same snapshot again.
  snapshot = nullptr;
  group.Clear();
}

QvUndoHistory::QvUndoHistory(IQvHistoryReplay& replay)
    : replay_(replay), entries_(kInitialEntries, kGrowEntries) {}

// With 5 entries, position -1 gives slot 0 and position 1 gives slot 2, both reused; only position
// 4 appends. A reused slot still holds its old edit, so callers reset it before filling it.
QvEditAction* QvUndoHistory::NextEntry() {
  const uint32_t next = static_cast<uint32_t>(position_ + 1);
  if (next == entries_.GetCount()) {
    const QvEditAction empty;
    if (!entries_.Append(empty)) return nullptr;
  }
  return &entries_[next];
}

int32_t QvUndoHistory::Commit() {
  // Expects position_ to be advanced already. With 5 entries and position_ now 2, entries 3 and 4
  // are emptied and the count stays 5.
  for (uint32_t k = static_cast<uint32_t>(position_ + 1); k < entries_.GetCount(); ++k) entries_[k].Reset();
  replay_.HistoryCommitted(entries_[static_cast<uint32_t>(position_)], position_);
  return 0;
}

int32_t QvUndoHistory::PushParameterChange(uint32_t id, const TorsaCore_Param_Value& newValue,
                                           const TorsaCore_Param_Value& oldValue,
                                           const QvLinkedChanges& linked) {
  // Tested before linked, so an equal pair gets this code whatever linked.count is.
  if (newValue.type != oldValue.type || QvParamValuesEqual(newValue, oldValue))
    return QvCoreResult::kAcceptedNothingDone;
  if (linked.count < 0 || linked.count > QvLinkedChanges::kCapacity) return QvCoreResult::kBadArgument;
  QvEditAction* entry = NextEntry();
  if (entry == nullptr) return kCannotStore;
  entry->Reset();
  entry->id = static_cast<int32_t>(id);
  entry->newValue = newValue;
  entry->oldValue = oldValue;
  if (linked.count > 0) entry->linked = linked;
  ++position_;
  return Commit();
}

int32_t QvUndoHistory::PushPresetSnapshot(uint32_t id, const TorsaCore_Param_Value& value,
                                          const QvPresetImage& image) {
  // Copied before a slot is taken, so a failed allocation leaves the history untouched. Until the
  // entry takes the pointer this method owns the copy and must delete it on failure.
  QvPresetImage* copy = new (std::nothrow) QvPresetImage(image);
  if (copy == nullptr) return kCannotStore;
  QvEditAction* entry = NextEntry();
  if (entry == nullptr) {
    delete copy;
    return kCannotStore;
  }
  entry->Reset();
  entry->id = static_cast<int32_t>(id);
  entry->newValue = value;
  entry->snapshot = copy;
  ++position_;
  return Commit();
}

int32_t QvUndoHistory::PushIRChange(uint32_t channel, const QvString& newPath, const QvString& oldPath) {
  QvEditAction* entry = NextEntry();
  if (entry == nullptr) return kCannotStore;
  entry->Reset();
  // channel is the processor's 0-based IR channel.
  entry->id = channel == 1 ? 0x700 : 0x600;
  entry->newPath = newPath;
  entry->oldPath = oldPath;
  ++position_;
  return Commit();
}

int32_t QvUndoHistory::PushGroup(const QvEditGroup& group, const QvLinkedChanges& linked) {
  if (group.count <= 0 || group.count > QvEditGroup::kCapacity) return QvCoreResult::kBadArgument;
  if (linked.count < 0 || linked.count > QvLinkedChanges::kCapacity) return QvCoreResult::kBadArgument;
  QvEditAction* entry = NextEntry();
  if (entry == nullptr) return kCannotStore;
  entry->Reset();
  entry->id = group.ids[0];
  entry->group = group;
  if (linked.count > 0) entry->linked = linked;
  ++position_;
  return Commit();
}

int32_t QvUndoHistory::Undo() {
  if (position_ < 0 || static_cast<uint32_t>(position_) >= entries_.GetCount())
    return QvCoreResult::kBadArgument;
  // A copy: the replay re-enters the processor, which must not reach the
  // entry through the array while it runs.
  const QvEditAction entry(entries_[static_cast<uint32_t>(position_)]);
  const int32_t r = replay_.ReplayUndo(entry);
  // Zero and positive results both count as success and are passed on to the caller.
  if (r < 0) return r;
  --position_;
  replay_.HistoryUndone(entry, position_);
  return r;
}

int32_t QvUndoHistory::Redo() {
  const uint32_t next = static_cast<uint32_t>(position_ + 1);
  // The array can reach past the last edit, since Commit and Clear leave emptied entries behind;
  // their id -1 stops the redo.
  if (next >= entries_.GetCount() || entries_[next].id == -1) return QvCoreResult::kBadArgument;
  const QvEditAction entry(entries_[next]);
  const int32_t r = replay_.ReplayRedo(entry);
  if (r < 0) return r;
  ++position_;
  return r;
}

int32_t QvUndoHistory::GetUndoId() const {
  if (position_ < 0 || static_cast<uint32_t>(position_) >= entries_.GetCount()) return -1;
  return entries_[static_cast<uint32_t>(position_)].id;
}

int32_t QvUndoHistory::GetRedoId() const {
  const uint32_t next = static_cast<uint32_t>(position_ + 1);
  if (next >= entries_.GetCount()) return -1;
  // For an emptied entry this is -1 as well, the same answer as at the end of the storage.
  return entries_[next].id;
}

void QvUndoHistory::Clear() {
  for (uint32_t k = 0; k < entries_.GetCount(); ++k) entries_[k].Reset();
  position_ = -1;
}
