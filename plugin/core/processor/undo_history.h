// The processor's edit history: entries for parameter changes, A/B switches
// and copies, user IR loads and group edits, with a position between the
// entries undo replays and the ones redo replays. The history stores and
// steps; what a replay does to presets, the engine and the modified flags
// is the processor's (IQvHistoryReplay).
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "foundation/qv_array.h"
#include "foundation/qv_string.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/presets/preset_image.h"
#include "plugin/core/processor/processor_history.h"

// One entry. id -1 marks an empty entry, which also ends the redo entries.
struct QvEditAction {
  int32_t id = -1;
  TorsaCore_Param_Value newValue = QvFloatValue(0.0f);
  TorsaCore_Param_Value oldValue = QvFloatValue(0.0f);
  QvLinkedChanges linked;
  // Relative user IR paths of an IR entry.
  QvString newPath;
  QvString oldPath;
  // Owned: an A/B copy's destination as it was before the copy.
  QvPresetImage* snapshot = nullptr;
  QvEditGroup group;

  QvEditAction() = default;
  QvEditAction(const QvEditAction& other);
  QvEditAction& operator=(const QvEditAction& other) = delete;
  ~QvEditAction();
  // Back to the empty entry; frees the snapshot and empties the paths.
  void Reset();
};

// What replaying an entry means, told by the processor that owns the
// history.
class IQvHistoryReplay {
 public:
  virtual ~IQvHistoryReplay() = default;
  virtual int32_t ReplayUndo(const QvEditAction& entry) = 0;
  virtual int32_t ReplayRedo(const QvEditAction& entry) = 0;
  // After entry was pushed at position.
  virtual void HistoryCommitted(const QvEditAction& entry, int32_t position) = 0;
  // After entry was undone; position is the new one.
  virtual void HistoryUndone(const QvEditAction& entry, int32_t position) = 0;

 protected:
  IQvHistoryReplay() = default;
  IQvHistoryReplay(const IQvHistoryReplay&) = default;
  IQvHistoryReplay& operator=(const IQvHistoryReplay&) = default;
};

class QvUndoHistory final : public IQvProcessorHistory {
 public:
  static constexpr uint32_t kInitialEntries = 128;
  static constexpr uint32_t kGrowEntries = 32;
  // A push that cannot get an entry (the storage cannot grow).
  static constexpr int32_t kCannotStore = -2;

  // Throws kQvExceptionNoMemory when the first entries cannot be had.
  explicit QvUndoHistory(IQvHistoryReplay& replay);
  QvUndoHistory(const QvUndoHistory&) = delete;
  QvUndoHistory& operator=(const QvUndoHistory&) = delete;

  int32_t PushParameterChange(uint32_t id, const TorsaCore_Param_Value& newValue,
                              const TorsaCore_Param_Value& oldValue, const QvLinkedChanges& linked) override;
  int32_t PushPresetSnapshot(uint32_t id, const TorsaCore_Param_Value& value,
                             const QvPresetImage& image) override;
  int32_t PushIRChange(uint32_t channel, const QvString& newPath, const QvString& oldPath) override;
  int32_t PushGroup(const QvEditGroup& group, const QvLinkedChanges& linked) override;
  int32_t Undo() override;
  int32_t Redo() override;
  int32_t GetUndoId() const override;
  int32_t GetRedoId() const override;

  // Every entry empty, nothing to undo or redo; the storage stays for
  // later pushes.
  void Clear();

  int32_t GetPosition() const { return position_; }
  uint32_t GetCount() const { return entries_.GetCount(); }
  uint32_t GetCapacity() const { return entries_.GetCapacity(); }
  const QvEditAction& GetEntry(uint32_t index) const { return entries_[index]; }

 private:
  // The entry after the position, appended when there is none; null when
  // the storage cannot grow. The position is not moved.
  QvEditAction* NextEntry();
  // The entry at the new position is filled: drop the redo entries and let
  // the processor mark its slots.
  int32_t Commit();

  IQvHistoryReplay& replay_;
  QvArray<QvEditAction> entries_;
  int32_t position_ = -1;
};
