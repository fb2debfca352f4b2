// Undo and redo through the processor's own history: replays, the ids it
// reports, clean points and modified flags, A/B copies and IR loads.
#include <gtest/gtest.h>

#include <string>

#include "foundation/tests/temp_folder.h"
#include "plugin/core/testing/bundle_writer.h"
#include "plugin/core/testing/ir_test_images.h"
#include "processor_fixture.h"

namespace processortest {
namespace {

// Drives undo and redo through parameter changes, preset copies and impulse response loads, and
// checks what a replay does to the values, the engine, the host and the modified flags. Set
// creates the entries, DoUndo and DoRedo replay them under the lock, and UndoId and RedoId read
// the next targets as parameters. The kind passed to Set decides what is recorded: 0 makes an
// entry of its own, while 7, 8 and 9 open, continue and close a group. A refused replay returns
// -4, and a missing target reads as -1.
constexpr uint32_t kInputLevel = 0x200;
constexpr uint32_t kOutputLevel = 0x201;
constexpr uint32_t kGateThreshold = 0x1;

struct Undo : ProcessorFixture {
  void SetUp() override {
    Make();
    // With no history handed in, the processor uses its own, the one GetUndoHistory returns. The
    // tests depend on this, as they never look at the fixture's recorder.
    processor->SetHistory(nullptr);
    StartQuietly();
    CloseEchoWindow();
  }
  int32_t DoUndo() {
    processor->Lock();
    const int32_t r = processor->Undo();
    processor->Unlock();
    return r;
  }
  int32_t DoRedo() {
    processor->Lock();
    const int32_t r = processor->Redo();
    processor->Unlock();
    return r;
  }
  // The union is read without a look at its type, so this is only for ids that hold a float.
  float Float(uint32_t id) { return Get(id).value.f; }
  int32_t UndoId() { return Get(kQvIdUndoTarget).value.i; }
  int32_t RedoId() { return Get(kQvIdRedoTarget).value.i; }
};

TEST_F(Undo, AFreshProcessorHasNothingToReplay) {
  EXPECT_EQ(DoUndo(), -4);
  EXPECT_EQ(DoRedo(), -4);
  EXPECT_EQ(UndoId(), -1);
  EXPECT_EQ(RedoId(), -1);
}

TEST_F(Undo, AChangeUndoesAndRedoes) {
  ASSERT_EQ(Set(kOutputLevel, F(-1.0f), 0), 0);
  ASSERT_EQ(Set(kOutputLevel, F(-2.0f), 0), 0);
  EXPECT_EQ(UndoId(), static_cast<int32_t>(kOutputLevel));
  enginelog::Calls().clear();
  shell.Clear();
  EXPECT_EQ(DoUndo(), 0);
  EXPECT_FLOAT_EQ(Float(kOutputLevel), -1.0f);
  // The engine and the host hear of the replay.
  EXPECT_EQ(enginelog::Calls(), (std::vector<std::string>{"setParameter(9,-2:1:0,f-1)"}));
  ASSERT_EQ(shell.reports.size(), 1u);
  EXPECT_FALSE(shell.reports[0].notify);
  // One of the two entries is undone, so the next redo and the next undo both name the same
  // parameter.
  EXPECT_EQ(RedoId(), static_cast<int32_t>(kOutputLevel));
  EXPECT_EQ(UndoId(), static_cast<int32_t>(kOutputLevel));
  EXPECT_EQ(DoUndo(), 0);
  EXPECT_EQ(UndoId(), -1);
  EXPECT_EQ(DoRedo(), 0);
  EXPECT_EQ(DoRedo(), 0);
  EXPECT_FLOAT_EQ(Float(kOutputLevel), -2.0f);
  EXPECT_EQ(DoRedo(), -4);
}

TEST_F(Undo, AChangeToTheSameValuePushesNothingButReachesTheEngine) {
  const TorsaCore_Param_Value now = Get(kOutputLevel);
  enginelog::Calls().clear();
  EXPECT_EQ(Set(kOutputLevel, now, 0), 0);
  EXPECT_EQ(enginelog::CallsOf("setParameter(9,").size(), 1u);
  // Position -1 means that no entry is there to undo; the first push moves it to 0.
  EXPECT_EQ(processor->GetUndoHistory().GetPosition(), -1);
  EXPECT_EQ(DoUndo(), -4);
}

TEST_F(Undo, APushAfterUndoDropsTheRedoEntries) {
  ASSERT_EQ(Set(kOutputLevel, F(-1.0f), 0), 0);
  ASSERT_EQ(Set(kInputLevel, F(-1.0f), 0), 0);
  ASSERT_EQ(DoUndo(), 0);
  EXPECT_EQ(RedoId(), static_cast<int32_t>(kInputLevel));
  ASSERT_EQ(Set(kGateThreshold, F(-30.0f), 0), 0);
  EXPECT_EQ(RedoId(), -1);
  EXPECT_EQ(DoRedo(), -4);
  // The input level's entry at index 1 was undone, so the gate's push takes its place and the
  // count stays at 2.
  EXPECT_EQ(processor->GetUndoHistory().GetEntry(1).id, static_cast<int32_t>(kGateThreshold));
  EXPECT_EQ(processor->GetUndoHistory().GetCount(), 2u);
}

TEST_F(Undo, UndoBackToASaveClearsTheModifiedFlag) {
  TempFolder folder;
  ASSERT_EQ(Set(kOutputLevel, F(-1.0f), 0), 0);
  processor->Lock();
  ASSERT_EQ(processor->SavePresetFile(folder.Sub("a.vorn").c_str(), "A", 0), 0);
  processor->Unlock();
  EXPECT_FALSE(processor->IsModified(0));
  // The save made position 0 the clean point. This change moves to position 1, and undoing it
  // returns to the clean point, which clears the flag.
  ASSERT_EQ(Set(kOutputLevel, F(-2.0f), 0), 0);
  EXPECT_TRUE(processor->IsModified(0));
  ASSERT_EQ(DoUndo(), 0);
  EXPECT_FALSE(processor->IsModified(0));
  // Further back there is no clean point: the replayed change modifies.
  ASSERT_EQ(DoUndo(), 0);
  EXPECT_TRUE(processor->IsModified(0));
  ASSERT_EQ(DoRedo(), 0);
  ASSERT_EQ(DoRedo(), 0);
  // The first redo returns to the saved position and the second goes one change past it, so the
  // preset counts as modified.
  EXPECT_TRUE(processor->IsModified(0));
}

TEST_F(Undo, ACopyOfACleanPresetIsCleanAndUndoesFromItsSnapshot) {
  // B differs from A, and is modified.
  ASSERT_EQ(Set(kQvIdAbSelection, I(1), 0), 0);
  ASSERT_EQ(Set(kOutputLevel, F(-7.0f), 0), 0);
  // A must be current again before the copy, because a copy into the current slot is refused.
  ASSERT_EQ(Set(kQvIdAbSelection, I(0), 0), 0);
  ASSERT_TRUE(processor->IsModified(1));
  ASSERT_FALSE(processor->IsModified(0));
  // This is a copy by value, taken before the preset is overwritten, so that the undo can be
  // compared byte for byte.
  const QvPresetImage before = processor->GetPreset(1);

  ASSERT_EQ(Set(kQvIdCopyPreset, I(0), 0), 0);
  // B was modified until now; the copy gives it the clean state of its source along with the
  // values.
  EXPECT_FALSE(processor->IsModified(1));
  EXPECT_EQ(UndoId(), static_cast<int32_t>(kQvIdCopyPreset));
  ASSERT_EQ(DoUndo(), 0);
  EXPECT_EQ(std::memcmp(&processor->GetPreset(1), &before, sizeof before), 0);
  // Redo copies again.
  ASSERT_EQ(DoRedo(), 0);
  EXPECT_EQ(std::memcmp(&processor->GetPreset(1), &processor->GetPreset(0), sizeof before), 0);
}

TEST_F(Undo, CopyPresetRefusesBadSlotsAndTheCurrentDestination) {
  processor->Lock();
  EXPECT_EQ(processor->CopyPreset(0, 0), -4);
  // The arguments are source and destination: slot 0 is current and so cannot be written, and slot
  // 2 does not exist.
  EXPECT_EQ(processor->CopyPreset(1, 0), -4);
  EXPECT_EQ(processor->CopyPreset(2, 1), -4);
  EXPECT_EQ(processor->CopyPreset(0, 1), 0);
  processor->Unlock();
  // The direct call leaves no entry even when it succeeds. The entry in the test above comes from
  // setting the copy parameter.
  EXPECT_EQ(processor->GetUndoHistory().GetPosition(), -1);
}

TEST_F(Undo, AGroupIsOneEntryWhoseUndoRestoresItsOldValuesInOrder) {
  const float in = Float(kInputLevel);
  const float out = Float(kOutputLevel);
  const float gate = Float(kGateThreshold);
  ASSERT_EQ(Set(kInputLevel, F(-3.0f), 7), 0);
  ASSERT_EQ(Set(kOutputLevel, F(-4.0f), 8), 0);
  ASSERT_EQ(Set(kGateThreshold, F(-30.0f), 8), 0);
  // The gate changes twice in the group, but its undo goes back to the value before the group, not
  // to -30, and the host gets one report for it.
  ASSERT_EQ(Set(kGateThreshold, F(-31.0f), 9), 0);
  EXPECT_EQ(processor->GetUndoHistory().GetPosition(), 0);
  // A group is named by its first member.
  EXPECT_EQ(UndoId(), static_cast<int32_t>(kInputLevel));
  shell.Clear();
  ASSERT_EQ(DoUndo(), 0);
  EXPECT_FLOAT_EQ(Float(kInputLevel), in);
  EXPECT_FLOAT_EQ(Float(kOutputLevel), out);
  EXPECT_FLOAT_EQ(Float(kGateThreshold), gate);
  // The host hears the three, in the group's order.
  ASSERT_EQ(shell.reports.size(), 3u);
  EXPECT_EQ(shell.reports[0].index, RowOf(kInputLevel));
  EXPECT_EQ(shell.reports[1].index, RowOf(kOutputLevel));
  EXPECT_EQ(shell.reports[2].index, RowOf(kGateThreshold));
}

TEST_F(Undo, ClearHistoryForgetsEverything) {
  ASSERT_EQ(Set(kOutputLevel, F(-1.0f), 0), 0);
  processor->Lock();
  EXPECT_EQ(processor->ClearHistory(), 0);
  processor->Unlock();
  EXPECT_EQ(DoUndo(), -4);
  // The count still reads 1 after the clear, so the refused undo is what shows that nothing can be
  // replayed.
  EXPECT_EQ(processor->GetUndoHistory().GetCount(), 1u);
}

struct UndoIR : Undo {
  void SetUp() override {
    Undo::SetUp();
    ASSERT_TRUE(bundletest::WriteFile(folder.Sub("one.wav"), wav));
    ASSERT_TRUE(bundletest::WriteFile(folder.Sub("two.wav"), wav));
    // Load passes the folder itself, but Undo is given none, so the preferences must name the same
    // folder for the reload to find the files.
    processorworld::WritePreferences("{\"UserIRPath\": \"" + folder.Path() + "\"}");
    ASSERT_EQ(Set(kQvIdUserIr1, B(true), 4), 0);
  }
  void TearDown() override {
    // The processor's fixture is torn down before the preferences are reset, so they do not change
    // under a live processor.
    Undo::TearDown();
    processorworld::WritePreferences("");
  }
  int32_t Load(const char* path) {
    processor->Lock();
    // The last argument is false because these loads are the user's own and must make history
    // entries.
    const int32_t r = processor->LoadUserIR(0, QvString(folder.Path().c_str()), QvString(path), false);
    processor->Unlock();
    return r;
  }
  TempFolder folder;
  const std::vector<uint8_t> wav =
      IRTestImages::Wav(3, 1, 48000, 32, IRTestImages::Floats({0.5f, 0.25f}), "IR");
};

TEST_F(UndoIR, UndoReloadsThePreviousPathOrClearsTheSlot) {
  ASSERT_EQ(Load("one.wav"), 0);
  ASSERT_EQ(Load("two.wav"), 0);
  // The id of an impulse response entry is 0x600 for the first channel.
  EXPECT_EQ(UndoId(), 0x600);
  enginelog::Calls().clear();
  ASSERT_EQ(DoUndo(), 0);
  EXPECT_STREQ(processor->GetPreset(0).ir[0].path, "one.wav");
  EXPECT_EQ(enginelog::CallsOf("loadIR(1,").size(), 1u);
  enginelog::Calls().clear();
  // The first load's old path was empty, so undoing it empties the slot instead of loading a file.
  ASSERT_EQ(DoUndo(), 0);
  EXPECT_STREQ(processor->GetPreset(0).ir[0].path, "");
  // The slot is cleared: a load of no data.
  EXPECT_EQ(enginelog::CallsOf("loadIR(1,").size(), 1u);
  ASSERT_EQ(DoRedo(), 0);
  EXPECT_STREQ(processor->GetPreset(0).ir[0].path, "one.wav");
}

}  // namespace
}  // namespace processortest
