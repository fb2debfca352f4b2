// The edit history on its own, with a replay that only records.
#include "plugin/core/processor/undo_history.h"

#include <gtest/gtest.h>

#include <vector>

#include "plugin/core/params/param_values.h"

namespace {

// Takes the processor's place: each callback notes the id or position it is given, and both
// replays return result, so a test can make a replay fail by setting it negative.
struct RecordingReplay : IQvHistoryReplay {
  int32_t ReplayUndo(const QvEditAction& entry) override {
    undone.push_back(entry.id);
    return result;
  }
  int32_t ReplayRedo(const QvEditAction& entry) override {
    redone.push_back(entry.id);
    return result;
  }
  void HistoryCommitted(const QvEditAction& entry, int32_t position) override {
    committed.push_back({entry.id, position});
  }
  void HistoryUndone(const QvEditAction&, int32_t position) override { undonePositions.push_back(position); }
  int32_t result = 0;
  std::vector<int32_t> undone, redone, undonePositions;
  std::vector<std::pair<int32_t, int32_t>> committed;
};

struct History : ::testing::Test {
  // Takes the old value first, whereas PushParameterChange takes the new one first.
  int32_t Push(uint32_t id, float from, float to) {
    QvLinkedChanges none;
    return history.PushParameterChange(id, QvFloatValue(to), QvFloatValue(from), none);
  }
  // Declared before history, which keeps a reference to it, so it is built first and destroyed
  // last.
  RecordingReplay replay;
  QvUndoHistory history{replay};
};

TEST_F(History, StorageGrowsByThirtyTwoPastTheFirst128) {
  EXPECT_EQ(history.GetCapacity(), 128u);
  std::vector<uint32_t> capacities;
  for (int k = 0; k < 200; ++k) {
    // The new value runs from 1 to 200 and so never equals the old 0, which would be refused with
    // 2. Repeating one id shows that edits of the same parameter are not merged.
    ASSERT_EQ(Push(0x201, 0.0f, static_cast<float>(k + 1)), 0);
    if (capacities.empty() || capacities.back() != history.GetCapacity())
      capacities.push_back(history.GetCapacity());
  }
  // The 129th push grows the storage to 160, the 161st to 192 and the 193rd to 224, which holds
  // the remaining pushes.
  EXPECT_EQ(capacities, (std::vector<uint32_t>{128, 160, 192, 224}));
  EXPECT_EQ(history.GetPosition(), 199);
  EXPECT_EQ(history.GetCount(), 200u);
}

TEST_F(History, RefusedPushesLeaveThePosition) {
  QvLinkedChanges none;
  EXPECT_EQ(history.PushParameterChange(1, QvFloatValue(1.0f), QvFloatValue(1.0f), none), 2);
  // An int and a float are refused for their types, before any values are compared.
  EXPECT_EQ(history.PushParameterChange(1, QvIntValue(1), QvFloatValue(1.0f), none), 2);
  QvLinkedChanges tooMany;
  tooMany.count = 5;
  EXPECT_EQ(history.PushParameterChange(1, QvFloatValue(2.0f), QvFloatValue(1.0f), tooMany), -4);
  EXPECT_EQ(history.GetPosition(), -1);
  // Refusals return before Commit, so the replay hears of none of them.
  EXPECT_TRUE(replay.committed.empty());
}

TEST_F(History, AFailedReplayLeavesThePosition) {
  ASSERT_EQ(Push(0x201, 0.0f, 1.0f), 0);
  replay.result = -5;
  EXPECT_EQ(history.Undo(), -5);
  EXPECT_EQ(history.GetPosition(), 0);
  replay.result = 0;
  EXPECT_EQ(history.Undo(), 0);
  // One element only: the failed undo returned before HistoryUndone, and the second one reported
  // the position after its step, 0 - 1 = -1.
  EXPECT_EQ(replay.undonePositions, (std::vector<int32_t>{-1}));
  replay.result = -5;
  EXPECT_EQ(history.Redo(), -5);
  EXPECT_EQ(history.GetPosition(), -1);
}

TEST_F(History, EntriesOwnTheirSnapshotsAndPaths) {
  QvPresetImage image{};
  image.valueCount = 7;
  ASSERT_EQ(history.PushPresetSnapshot(0x20001, QvIntValue(0), image), 0);
  ASSERT_NE(history.GetEntry(0).snapshot, nullptr);
  EXPECT_EQ(history.GetEntry(0).snapshot->valueCount, 7u);
  ASSERT_EQ(history.PushIRChange(1, QvString("b.wav"), QvString("a.wav")), 0);
  EXPECT_EQ(history.GetEntry(1).id, 0x700);
  EXPECT_STREQ(history.GetEntry(1).oldPath.CStr(), "a.wav");
  ASSERT_EQ(history.Undo(), 0);
  ASSERT_EQ(history.Undo(), 0);
  // A push after the undos reuses entry 0 and empties entry 1.
  ASSERT_EQ(Push(0x201, 0.0f, 1.0f), 0);
  // Entry 0 loses its snapshot through the push's own Reset, entry 1 its id and paths through
  // Commit.
  EXPECT_EQ(history.GetEntry(0).snapshot, nullptr);
  EXPECT_EQ(history.GetEntry(1).id, -1);
  EXPECT_TRUE(history.GetEntry(1).oldPath.IsEmpty());
  // Entry 1 still exists in the array, so this -1 is the id of an emptied entry, not the end of
  // the storage.
  EXPECT_EQ(history.GetRedoId(), -1);
  history.Clear();
  EXPECT_EQ(history.GetPosition(), -1);
  EXPECT_EQ(history.GetUndoId(), -1);
}

TEST_F(History, AGroupEntryTakesItsFirstId) {
  QvEditGroup group;
  group.Add(0x200, QvFloatValue(1.0f), QvFloatValue(0.0f));
  group.Add(0x201, QvFloatValue(2.0f), QvFloatValue(0.0f));
  QvLinkedChanges none;
  ASSERT_EQ(history.PushGroup(group, none), 0);
  EXPECT_EQ(history.GetUndoId(), 0x200);
  EXPECT_EQ(history.GetEntry(0).group.count, 2);
  QvEditGroup empty;
  // A group of count 0 has no first id to take and is refused.
  EXPECT_EQ(history.PushGroup(empty, none), -4);
}

}  // namespace
