// What the parameter dispatcher records for undo and redo, and asks of the
// processor's edit history: the pushes after a change, the replays, and the
// ids of the entries that undo and redo would replay. The processor talks
// to its history only through IQvProcessorHistory, so a test can stand a
// recorder in its place.
#pragma once

#include <cstdint>

#include "engine/interface/torsacore.h"
#include "foundation/qv_string.h"
#include "plugin/core/presets/preset_image.h"

// Changes recorded with one edit: values other parameters had before the
// edit changed them too (the cabinet with the amplifier, a mute with a
// solo, the right-hand delay controls with the stereo link).
struct QvLinkedChanges {
  static constexpr int32_t kCapacity = 4;
  int32_t count = 0;
  int32_t ids[kCapacity] = {-1, -1, -1, -1};
  TorsaCore_Param_Value oldValues[kCapacity] = {};

  void Clear();
  // -> false, nothing added, when it holds kCapacity changes already.
  bool Add(uint32_t id, const TorsaCore_Param_Value& oldValue);
};

// The changes of one group edit (kinds 7, 8 and 9), undone and redone as one.
struct QvEditGroup {
  static constexpr int32_t kCapacity = 4;
  int32_t count = 0;
  int32_t ids[kCapacity] = {-1, -1, -1, -1};
  TorsaCore_Param_Value newValues[kCapacity] = {};
  TorsaCore_Param_Value oldValues[kCapacity] = {};

  void Clear();
  // An id the group holds already takes the new value and keeps its first
  // old one. -> the change's index, or kCapacity (nothing changed) when the
  // group is full.
  int32_t Add(uint32_t id, const TorsaCore_Param_Value& newValue, const TorsaCore_Param_Value& oldValue);
};

class IQvProcessorHistory {
 public:
  virtual ~IQvProcessorHistory() = default;

  // -> 0, 2 when nothing was recorded (new and old of different kinds or
  // equal), -4 for more linked changes than fit.
  virtual int32_t PushParameterChange(uint32_t id, const TorsaCore_Param_Value& newValue,
                                      const TorsaCore_Param_Value& oldValue,
                                      const QvLinkedChanges& linked) = 0;
  // The destination of an A/B copy as it was before the copy.
  virtual int32_t PushPresetSnapshot(uint32_t id, const TorsaCore_Param_Value& value,
                                     const QvPresetImage& image) = 0;
  virtual int32_t PushIRChange(uint32_t channel, const QvString& newPath, const QvString& oldPath) = 0;
  virtual int32_t PushGroup(const QvEditGroup& group, const QvLinkedChanges& linked) = 0;

  // -> 0, -4 when there is nothing to replay, or the replay's failure.
  virtual int32_t Undo() = 0;
  virtual int32_t Redo() = 0;
  // The id of the entry undo (redo) would replay, or -1.
  virtual int32_t GetUndoId() const = 0;
  virtual int32_t GetRedoId() const = 0;

 protected:
  IQvProcessorHistory() = default;
  IQvProcessorHistory(const IQvProcessorHistory&) = default;
  IQvProcessorHistory& operator=(const IQvProcessorHistory&) = default;
};

// A history that keeps nothing: every push is taken and forgotten, and
// there is never anything to undo or redo.
class QvNoProcessorHistory final : public IQvProcessorHistory {
 public:
  int32_t PushParameterChange(uint32_t, const TorsaCore_Param_Value&, const TorsaCore_Param_Value&,
                              const QvLinkedChanges&) override {
    return 0;
  }
  int32_t PushPresetSnapshot(uint32_t, const TorsaCore_Param_Value&, const QvPresetImage&) override {
    return 0;
  }
  int32_t PushIRChange(uint32_t, const QvString&, const QvString&) override { return 0; }
  int32_t PushGroup(const QvEditGroup&, const QvLinkedChanges&) override { return 0; }
  int32_t Undo() override { return -4; }
  int32_t Redo() override { return -4; }
  int32_t GetUndoId() const override { return -1; }
  int32_t GetRedoId() const override { return -1; }
};
