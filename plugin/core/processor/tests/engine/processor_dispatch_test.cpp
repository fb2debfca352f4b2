// The dispatcher over the three id spaces: reads, the host's echoes, the
// processor's globals and commands.
#include <gtest/gtest.h>

#include "processor_fixture.h"

namespace processortest {
namespace {

// The order matters: the start comes before the clock is moved, so the tests begin with the echo
// window shut and a host change is judged as an edit unless the test itself opens the window or
// makes an echo.
struct Dispatch : ProcessorFixture {
  void SetUp() override {
    Make();
    StartQuietly();
    CloseEchoWindow();
  }
};

constexpr uint32_t kOutputLevel = 0x201;

TEST_F(Dispatch, ReadsOfEachSpace) {
  int32_t r = 1;
  EXPECT_TRUE(SameValue(Get(0x1f004, &r), F(0.0f)));
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(SameValue(Get(0x20077, &r), F(0.0f)));
  EXPECT_EQ(r, 0);
  EXPECT_TRUE(SameValue(Get(0x300000, &r), F(0.0f)));
  EXPECT_EQ(r, 0);
  // A preset id the preset does not hold.
  EXPECT_EQ(Get(0x1405, &r).type, kQvValueNone);
  EXPECT_EQ(r, -4);
  history.undoId = 0x201;
  history.redoId = -1;
  EXPECT_TRUE(SameValue(Get(kQvIdUndoTarget), I(0x201)));
  EXPECT_TRUE(SameValue(Get(kQvIdRedoTarget), I(-1)));
  processor->Lock();
  // Called directly because Get supplies a valid output each time; a null one must be answered
  // with -4.
  EXPECT_EQ(processor->GetParameter(kOutputLevel, nullptr), -4);
  processor->Unlock();
}

TEST_F(Dispatch, ChangesOfNoValueOrTheNoneIdAreRefused) {
  EXPECT_EQ(Set(kOutputLevel, QvNoValue(), 0), -4);
  EXPECT_EQ(Set(0xffffffffu, F(1.0f), 0), -4);
  EXPECT_EQ(Set(0x1405, F(1.0f), 0), -4);
  // From here on the ids are given an int. 0x1f004 and 0x300000 read back as floats in the test
  // above, so a value of the wrong type is refused rather than converted.
  EXPECT_EQ(Set(0x1f004, I(1), 0), -4);
  EXPECT_EQ(Set(0x2000a, I(1), 0), -4);
  EXPECT_EQ(Set(0x300000, I(1), 0), -4);
  EXPECT_TRUE(history.pushes.empty());
}

// Follows one plain edit through its stations: one engine call, the stored value, the modified
// flag, and a history entry with no linked changes.
TEST_F(Dispatch, AChangeReachesTheEngineThePresetAndTheHistory) {
  EXPECT_EQ(Set(kOutputLevel, F(-6.0f), 0), 0);
  EXPECT_EQ(enginelog::Calls(), (std::vector<std::string>{"setParameter(9,-2:1:0,f-6)"}));
  EXPECT_TRUE(SameValue(Get(kOutputLevel), F(-6.0f)));
  // The value lives in the current preset itself.
  const QvPresetImage& a = processor->GetPreset(0);
  // Searches the image itself, so that a value kept only beside the preset would not pass. found
  // stays false both when the id is absent and when its value differs.
  bool found = false;
  for (uint32_t k = 0; k < a.valueCount; ++k) {
    if (a.values[k].id == kOutputLevel) found = SameValue(a.values[k].value, F(-6.0f));
  }
  EXPECT_TRUE(found);
  EXPECT_TRUE(processor->IsModified(0));
  ASSERT_EQ(history.pushes.size(), 1u);
  EXPECT_EQ(history.pushes[0].what, "parameter");
  EXPECT_EQ(history.pushes[0].id, kOutputLevel);
  EXPECT_TRUE(SameValue(history.pushes[0].newValue, F(-6.0f)));
  EXPECT_EQ(history.pushes[0].linked.count, 0);
}

TEST_F(Dispatch, AFailedChangeKeepsTheOldValue) {
  // Beyond the output model's range.
  EXPECT_LT(Set(kOutputLevel, F(100.0f), 0), 0);
  EXPECT_FALSE(SameValue(Get(kOutputLevel), F(100.0f)));
  EXPECT_TRUE(history.pushes.empty());
  // The modified flag follows the attempt.
  EXPECT_TRUE(processor->IsModified(0));
}

// Kind 1 opens the gesture and notes the old value without an engine call, kind 2 applies each
// move, and kind 3 closes it. Of before, -2 and -3 the history sees only before to -3, so one undo
// takes back the whole drag.
TEST_F(Dispatch, AGestureAppliesItsMovesAndRecordsOneEntry) {
  const TorsaCore_Param_Value before = Get(kOutputLevel);
  EXPECT_EQ(Set(kOutputLevel, before, 1), 0);
  EXPECT_TRUE(enginelog::Calls().empty());
  EXPECT_EQ(Set(kOutputLevel, F(-2.0f), 2), 0);
  EXPECT_EQ(Set(kOutputLevel, F(-3.0f), 2), 0);
  EXPECT_EQ(enginelog::Calls().size(), 2u);
  EXPECT_TRUE(history.pushes.empty());
  EXPECT_EQ(Set(kOutputLevel, F(-3.0f), 3), 0);
  // The closing value equals the last move, and the engine is not called a third time for it.
  EXPECT_EQ(enginelog::Calls().size(), 2u);
  ASSERT_EQ(history.pushes.size(), 1u);
  EXPECT_TRUE(SameValue(history.pushes[0].oldValue, before));
  EXPECT_TRUE(SameValue(history.pushes[0].newValue, F(-3.0f)));
  // Kind 4 applies without an entry.
  EXPECT_EQ(Set(kOutputLevel, F(-4.0f), 4), 0);
  EXPECT_EQ(history.pushes.size(), 1u);
}

// Kind 7 opens the group, kind 8 adds to it and kind 9 closes it. An id changed twice keeps one
// slot, with the old value from its first change and the new value from its last: the output level
// goes from out0 to -5, and the -1 in between is lost.
TEST_F(Dispatch, AGroupOfChangesIsOneEntry) {
  const TorsaCore_Param_Value out0 = Get(kOutputLevel);
  const TorsaCore_Param_Value fader0 = Get(kQvIdMasterFader);
  EXPECT_EQ(Set(kOutputLevel, F(-1.0f), 7), 0);
  EXPECT_EQ(Set(kQvIdMasterFader, F(-2.0f), 8), 0);
  EXPECT_EQ(Set(kOutputLevel, F(-5.0f), 8), 0);
  EXPECT_TRUE(history.pushes.empty());
  EXPECT_EQ(Set(0x80b, F(-20.0f), 9), 0);
  ASSERT_EQ(history.pushes.size(), 1u);
  const QvEditGroup& g = history.pushes[0].group;
  EXPECT_EQ(history.pushes[0].what, "group");
  // Two, not three: the id sent with the closing kind 9 takes no slot. Slots stand in the order in
  // which the ids first appeared.
  ASSERT_EQ(g.count, 2);
  EXPECT_EQ(g.ids[0], static_cast<int32_t>(kOutputLevel));
  EXPECT_TRUE(SameValue(g.newValues[0], F(-5.0f)));
  EXPECT_TRUE(SameValue(g.oldValues[0], out0));
  EXPECT_EQ(g.ids[1], static_cast<int32_t>(kQvIdMasterFader));
  EXPECT_TRUE(SameValue(g.oldValues[1], fader0));
}

// The host's value as it comes back: through its normalised form in float.
float ThroughNormalised(float x, float lo, float hi) {
  // A row with an empty range would divide by zero. For the others the trip through 0..1 can
  // change the last bits of x, so an echo cannot be relied on to return bit for bit.
  if (hi == lo) return x;
  const float v = (x - lo) / (hi - lo);
  return lo + v * (hi - lo);
}

TEST_F(Dispatch, WithinTheWindowEveryReportedValueComesBackAsAnEcho) {
  processor->Lock();
  processor->RefreshHostParameters();
  processor->Unlock();
  // The refresh reports each host row once, and it is also what opens the echo window.
  ASSERT_EQ(shell.reports.size(), processor->GetParameterCount());
  enginelog::Calls().clear();
  // Exactly the window's length: the last millisecond still counts as inside, and the fixture adds
  // 1 when it wants the window shut.
  clock.Advance(QvPluginProcessor2::kEchoWindowMs);
  for (const Report& report : shell.reports) {
    float lo = 0.0f, hi = 0.0f, def = 0.0f;
    int32_t kind = 0, id = -1;
    ASSERT_EQ(processor->GetParameterInfo(report.index, &lo, &hi, &def, &kind, &id, nullptr, nullptr, nullptr,
                                          nullptr),
              0);
    TorsaCore_Param_Value value{};
    int32_t pluginId = -1;
    ASSERT_EQ(processor->HostToPluginParam(report.index, ThroughNormalised(report.value, lo, hi), &pluginId, &value),
              0);
    if (static_cast<uint32_t>(pluginId) == kQvIdCommandBase) continue;
    // Kind 5 is a change coming from the host, and 2 is the answer for one that was ignored. An
    // echo must neither reach the engine nor be put off for later, which the checks after the loop
    // confirm.
    EXPECT_EQ(Set(static_cast<uint32_t>(pluginId), value, 5), 2) << "row " << report.index;
  }
  EXPECT_TRUE(enginelog::Calls().empty());
  EXPECT_FALSE(processor->HasDeferredChanges());
  EXPECT_TRUE(processor->IsEchoWindowOpen());
  // Host changes make no undo entries.
  EXPECT_TRUE(history.pushes.empty());
}

// One case for the test below. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. The id needs a host row, and the value must differ from the one
// after the start.
struct RealEdit {
  const char* name;
  uint32_t id;
  TorsaCore_Param_Value value;
};

class DispatchRealEdits : public Dispatch, public ::testing::WithParamInterface<RealEdit> {};

// What a host sets at once after inserting the plug-in is the user's edit,
// not an echo: it goes in while the window is open, and the window stays.
TEST_P(DispatchRealEdits, AnotherValueWithinTheWindowIsApplied) {
  const RealEdit& edit = GetParam();
  int32_t hostIndex = -1;
  ASSERT_EQ(processor->PluginToHostParam(edit.id, &edit.value, &hostIndex, nullptr), 0);
  // Guards the case itself: a value equal to the current one would be reported by the refresh and
  // then rightly taken for an echo.
  ASSERT_FALSE(SameValue(Get(edit.id), edit.value));
  processor->Lock();
  processor->RefreshHostParameters();
  processor->Unlock();
  EXPECT_EQ(Set(edit.id, edit.value, 5), 0);
  EXPECT_TRUE(SameValue(Get(edit.id), edit.value));
  EXPECT_TRUE(processor->IsEchoWindowOpen());
  // The report of another row is still an echo.
  EXPECT_EQ(Set(kOutputLevel == edit.id ? kQvIdMasterBypass : kOutputLevel,
                kOutputLevel == edit.id ? B(false) : Get(kOutputLevel), 5),
            2);
}

INSTANTIATE_TEST_SUITE_P(Rows, DispatchRealEdits,
                         ::testing::Values(RealEdit{"Float", kOutputLevel, F(-9.0f)},
                                           RealEdit{"Bool", kQvIdMasterBypass, B(true)}),
                         [](const ::testing::TestParamInfo<RealEdit>& info) { return std::string(info.param.name); });

TEST_F(Dispatch, AfterTheWindowTheReportedValueIsAnEditAgain) {
  processor->Lock();
  processor->RefreshHostParameters();
  processor->Unlock();
  const TorsaCore_Param_Value before = Get(kOutputLevel);
  clock.Advance(QvPluginProcessor2::kEchoWindowMs + 1);
  // The very value that was just reported, 1 ms too late to be an echo, so it is applied and
  // answered with 0 instead of 2.
  EXPECT_EQ(Set(kOutputLevel, before, 5), 0);
  EXPECT_FALSE(processor->IsEchoWindowOpen());
  EXPECT_EQ(Set(kOutputLevel, F(-9.0f), 5), 0);
  EXPECT_TRUE(SameValue(Get(kOutputLevel), F(-9.0f)));
}

TEST_F(Dispatch, TheEchoWindowClosesAcrossTheClocksWrap) {
  // The window opens 0x100 ms before the 32-bit clock wraps. Unsigned subtraction still gives the
  // true age: 0x10 - 0xffffff00 = 0x110, or 272 ms.
  clock.Set(0xffffff00u);
  processor->Lock();
  processor->RefreshHostParameters();
  processor->Unlock();
  clock.Set(0x10);  // 0x110 ms later, past the wrap
  EXPECT_EQ(Set(kOutputLevel, F(-9.0f), 5), 0);
  // This is the check that counts: a new value such as -9 is accepted inside the window too, so
  // the 0 above does not show that it closed.
  EXPECT_FALSE(processor->IsEchoWindowOpen());
}

// The last move's value is remembered for a single match, independent of the window, which is shut
// here. The first equal host change uses it up and gets 2; the second is an ordinary edit and
// calls the engine, although the value is the same.
TEST_F(Dispatch, AHostChangeEqualToTheLastMoveIsItsEchoOnce) {
  EXPECT_EQ(Set(kOutputLevel, F(-2.0f), 2), 0);
  enginelog::Calls().clear();
  EXPECT_EQ(Set(kOutputLevel, F(-2.0f), 5), 2);
  EXPECT_TRUE(enginelog::Calls().empty());
  EXPECT_EQ(Set(kOutputLevel, F(-2.0f), 5), 0);
  EXPECT_EQ(enginelog::Calls().size(), 1u);
  // Another value, or another kind, is no echo.
  EXPECT_EQ(Set(kOutputLevel, F(-2.5f), 2), 0);
  EXPECT_EQ(Set(kOutputLevel, F(-2.75f), 5), 0);
  EXPECT_TRUE(SameValue(Get(kOutputLevel), F(-2.75f)));
}

TEST_F(Dispatch, AFollowUpReportedToTheHostIsRefusedOnceWhenItComesBack) {
  EXPECT_EQ(Set(kQvIdMixerMute1, B(true), 0), 0);
  // Drops the reports of the set-up step, so that the one counted below can only come from the
  // solo.
  shell.Clear();
  // Soloing the muted channel unmutes it, and the host is told.
  EXPECT_EQ(Set(kQvIdMixerSolo1, B(true), 0), 0);
  ASSERT_EQ(shell.reports.size(), 1u);
  EXPECT_EQ(shell.reports[0].index, RowOf(kQvIdMixerMute1));
  EXPECT_EQ(shell.reports[0].value, 0.0f);
  EXPECT_TRUE(shell.reports[0].notify);
  EXPECT_TRUE(SameValue(Get(kQvIdMixerMute1), B(false)));
  // The processor expects its own report back once. The first matching host change is swallowed
  // with 2, the next one is applied.
  EXPECT_EQ(Set(kQvIdMixerMute1, B(false), 5), 2);
  EXPECT_EQ(Set(kQvIdMixerMute1, B(false), 5), 0);
}

TEST_F(Dispatch, AMonoOutputIgnoresStereoControlsAndReadsTheirMonoValues) {
  // Kind 4 stores the stereo values without history entries, to be found again at the end.
  EXPECT_EQ(Set(kQvIdMixerPan1, F(0.2f), 4), 0);
  EXPECT_EQ(Set(0x3101, I(1), 4), 0);
  // Two inputs and one output. While this holds, changes of the stereo controls answer 2, and
  // reads give fixed mono values (0.5 for the pan, 0 for 0x3101) in place of the stored ones.
  processor->SetupProcessing(48000.0f, 256, 2, 1, false);
  enginelog::Calls().clear();
  EXPECT_EQ(Set(kQvIdMixerPan1, F(0.9f), 0), 2);
  EXPECT_EQ(Set(0x3106, F(0.3f), 5), 2);
  EXPECT_TRUE(enginelog::Calls().empty());
  EXPECT_TRUE(SameValue(Get(kQvIdMixerPan1), F(0.5f)));
  EXPECT_TRUE(SameValue(Get(0x3101), I(0)));
  processor->SetupProcessing(48000.0f, 256, 2, 2, false);
  // The stored 0.2 and 1 return with the second output. The mono values are only a view, and the
  // 0.9 sent meanwhile was dropped, not kept for later.
  EXPECT_TRUE(SameValue(Get(kQvIdMixerPan1), F(0.2f)));
  EXPECT_TRUE(SameValue(Get(0x3101), I(1)));
}

// Only a real change of state leaves a mark, and taking a mark clears it. Setting true twice
// therefore gives one engage mark, already taken when the second set arrives. An int is refused,
// and the bypass never enters the history in this run.
TEST_F(Dispatch, TheMasterBypassMarksEachEdge) {
  EXPECT_EQ(Set(kQvIdMasterBypass, I(1), 0), -4);
  EXPECT_EQ(Set(kQvIdMasterBypass, B(true), 0), 0);
  EXPECT_TRUE(processor->TakeBypassEngagePending());
  EXPECT_FALSE(processor->TakeBypassReleasePending());
  EXPECT_EQ(Set(kQvIdMasterBypass, B(true), 0), 0);
  EXPECT_FALSE(processor->TakeBypassEngagePending());
  EXPECT_EQ(Set(kQvIdMasterBypass, B(false), 0), 0);
  EXPECT_TRUE(processor->TakeBypassReleasePending());
  EXPECT_TRUE(SameValue(Get(kQvIdMasterBypass), B(false)));
  EXPECT_TRUE(history.pushes.empty());
}

TEST_F(Dispatch, TheLayoutValuesAreStored) {
  // The layout accepts 3 and refuses 4, keeping its old value 1. The second layout value takes 77,
  // so it does not share that limit.
  EXPECT_EQ(Set(kQvIdLayout, I(4), 0), -4);
  EXPECT_TRUE(SameValue(Get(kQvIdLayout), I(1)));
  EXPECT_EQ(Set(kQvIdLayout, I(3), 0), 0);
  EXPECT_TRUE(SameValue(Get(kQvIdLayout), I(3)));
  EXPECT_EQ(Set(kQvIdLayoutSecond, I(77), 0), 0);
  EXPECT_TRUE(SameValue(Get(kQvIdLayoutSecond), I(77)));
}

TEST_F(Dispatch, SwitchingToBAppliesItAndRecordsTheSwitch) {
  // Makes the slots differ, with kind 4 so that the only history entry will be the switch's own.
  EXPECT_EQ(Set(kOutputLevel, F(-7.0f), 4), 0);  // A differs from B now
  enginelog::Calls().clear();
  EXPECT_EQ(Set(kQvIdAbSelection, I(1), 0), 0);
  EXPECT_EQ(processor->GetCurrentSlot(), 1u);
  // The switch sends the whole preset in one load, not value by value, and tells the shell once
  // that the contents changed.
  EXPECT_EQ(enginelog::CallsOf("loadPreset").size(), 1u);
  EXPECT_EQ(shell.presetChanges, 1);
  EXPECT_TRUE(SameValue(Get(kQvIdAbSelection), I(1)));
  EXPECT_FALSE(SameValue(Get(kOutputLevel), F(-7.0f)));
  ASSERT_EQ(history.pushes.size(), 1u);
  EXPECT_EQ(history.pushes[0].id, kQvIdAbSelection);
  EXPECT_TRUE(SameValue(history.pushes[0].newValue, I(1)));
  EXPECT_TRUE(SameValue(history.pushes[0].oldValue, I(0)));
  // B again: nothing to do.
  enginelog::Calls().clear();
  EXPECT_EQ(Set(kQvIdAbSelection, I(1), 0), 0);
  EXPECT_TRUE(enginelog::Calls().empty());
  EXPECT_EQ(history.pushes.size(), 1u);
  // Back to A without an entry.
  EXPECT_EQ(Set(kQvIdAbSelection, I(0), 4), 0);
  EXPECT_EQ(processor->GetCurrentSlot(), 0u);
  // A's edit outlived the time spent in B: each slot keeps its own values, and switching copies
  // nothing between them.
  EXPECT_TRUE(SameValue(Get(kOutputLevel), F(-7.0f)));
  EXPECT_EQ(history.pushes.size(), 1u);
}

TEST_F(Dispatch, AFailedSwitchKeepsTheCurrentPreset) {
  // Without an engine instance the load of B must fail. The slot, the value read for the selection
  // and the history then have to stay as they were, or the processor would show a preset the
  // engine never got.
  processor->Stop();
  EXPECT_EQ(Set(kQvIdAbSelection, I(1), 0), QvCoreResult::kNoEngineInstance);
  EXPECT_EQ(processor->GetCurrentSlot(), 0u);
  EXPECT_TRUE(SameValue(Get(kQvIdAbSelection), I(0)));
  EXPECT_TRUE(history.pushes.empty());
  // The dictionary is A's again.
  EXPECT_EQ(Set(kOutputLevel, F(-8.0f), 4), QvCoreResult::kNoEngineInstance);
}

TEST_F(Dispatch, CopyingAOverBKeepsBsOldContentsForUndo) {
  EXPECT_EQ(Set(kOutputLevel, F(-7.0f), 4), 0);
  // A copy, not a reference, because the command overwrites slot 1.
  const QvPresetImage oldB = processor->GetPreset(1);
  // The value names the source slot, and the other slot is the target: 0 copies A over B. What B
  // held goes to the history as a snapshot, as the overwritten preset could not be rebuilt
  // otherwise.
  EXPECT_EQ(Set(kQvIdCopyPreset, I(0), 0), 0);
  // Compares every byte of the image, padding included, so the slot has to be copied as a whole
  // and not field by field.
  EXPECT_EQ(std::memcmp(&processor->GetPreset(1), &processor->GetPreset(0), sizeof(QvPresetImage)), 0);
  ASSERT_EQ(history.pushes.size(), 1u);
  EXPECT_EQ(history.pushes[0].what, "snapshot");
  EXPECT_EQ(history.pushes[0].id, kQvIdCopyPreset);
  EXPECT_TRUE(SameValue(history.pushes[0].newValue, I(0)));
  ASSERT_TRUE(history.pushes[0].snapshot);
  EXPECT_EQ(std::memcmp(history.pushes[0].snapshot.get(), &oldB, sizeof oldB), 0);
  // B over A while A is current, and slots that do not exist, are refused.
  EXPECT_EQ(Set(kQvIdCopyPreset, I(1), 0), -4);
  EXPECT_EQ(Set(kQvIdCopyPreset, I(2), 0), -4);
  // With B current the rule turns round: only the current slot may be the source, so 0 is now
  // refused and 1 accepted. Kind 4 leaves no entry for either step.
  EXPECT_EQ(Set(kQvIdAbSelection, I(1), 4), 0);
  EXPECT_EQ(Set(kQvIdCopyPreset, I(0), 0), -4);
  EXPECT_EQ(Set(kQvIdCopyPreset, I(1), 4), 0);
  EXPECT_EQ(history.pushes.size(), 1u);
}

TEST_F(Dispatch, CommandsReachTheHistoryAndTheEngine) {
  // Undo and redo are passed on to the history object, which only counts them here, so no value
  // changes as a result.
  EXPECT_EQ(Set(kQvIdUndo, B(true), 0), 0);
  EXPECT_EQ(Set(kQvIdRedo, B(true), 0), 0);
  EXPECT_EQ(history.undos, 1);
  EXPECT_EQ(history.redos, 1);
  EXPECT_EQ(Set(kQvIdMute, B(true), 0), 0);
  EXPECT_TRUE(processor->GetAdapter().IsMuteOn());
  EXPECT_EQ(Set(kQvIdTunerReference, I(442), 0), 0);
  EXPECT_EQ(enginelog::CallsOf("setTunerReferenceFrequency").size(), 1u);
  // The flag can be written as well as read, in both directions, and it belongs to the current
  // slot, here 0.
  EXPECT_EQ(Set(kQvIdModified, B(true), 0), 0);
  EXPECT_TRUE(processor->IsModified(0));
  EXPECT_TRUE(SameValue(Get(kQvIdModified), B(true)));
  EXPECT_EQ(Set(kQvIdModified, B(false), 0), 0);
  EXPECT_FALSE(processor->IsModified(0));
}

}  // namespace
}  // namespace processortest
