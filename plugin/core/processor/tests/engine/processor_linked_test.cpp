// Parameters that move others: the stereo delays' link, the mixer's solos,
// the amplifier's cabinet, the sync notes; model changes that re-apply the
// preset, and those from the audio thread that wait for the worker.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "processor_fixture.h"

namespace processortest {
namespace {

struct Linked : ProcessorFixture {
  void SetUp() override {
    Make();
    StartQuietly();
    CloseEchoWindow();
  }
  // Waits, without the lock, until the worker has applied what the audio
  // thread kept (or a generous while has passed).
  void WaitForWorker() {
    for (int k = 0; k < 4000 && processor->HasDeferredChanges(); ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The last change taken may still be under way: the lock waits for it.
    processor->Lock();
    processor->Unlock();
  }
};

constexpr uint32_t kDelay = 0x3100;
constexpr uint32_t kLink = kDelay + 9;

TEST_F(Linked, LinkingADelayCopiesTheLeftSideToTheRightAndTellsTheHost) {
  EXPECT_EQ(Set(kDelay + 3, F(300.0f), 4), 0);  // time L (ms)
  shell.Clear();
  EXPECT_EQ(Set(kLink, B(true), 4), 0);
  for (uint32_t k = 3; k <= 5; ++k) {
    EXPECT_TRUE(SameValue(Get(kDelay + k + 3), Get(kDelay + k))) << k;
  }
  ASSERT_EQ(shell.reports.size(), 3u);
  EXPECT_EQ(shell.reports[0].index, RowOf(kDelay + 6));
  EXPECT_TRUE(shell.reports[0].notify);
  // From now on a left change moves the right too.
  shell.Clear();
  EXPECT_EQ(Set(kDelay + 3, F(250.0f), 0), 0);
  EXPECT_TRUE(SameValue(Get(kDelay + 6), F(250.0f)));
  ASSERT_EQ(shell.reports.size(), 1u);
  EXPECT_EQ(shell.reports[0].index, RowOf(kDelay + 6));
  // The host moving the right on its own while linked is its echo.
  EXPECT_EQ(Set(kDelay + 6, F(100.0f), 5), 2);
  EXPECT_TRUE(SameValue(Get(kDelay + 6), F(250.0f)));
}

TEST_F(Linked, TheLinkSwitchesUndoEntryCarriesTheRightSidesValues) {
  const TorsaCore_Param_Value right = Get(kDelay + 6);
  EXPECT_EQ(Set(kLink, B(true), 1), 0);
  EXPECT_EQ(Set(kLink, B(true), 3), 0);
  ASSERT_EQ(history.pushes.size(), 1u);
  const QvLinkedChanges& linked = history.pushes[0].linked;
  ASSERT_EQ(linked.count, 3);
  EXPECT_EQ(linked.ids[0], static_cast<int32_t>(kDelay + 6));
  EXPECT_EQ(linked.ids[2], static_cast<int32_t>(kDelay + 8));
  EXPECT_TRUE(SameValue(linked.oldValues[0], right));
}

TEST_F(Linked, AMonoDelayModeUnlinksTheSides) {
  EXPECT_EQ(Set(kDelay + 1, I(1), 4), 0);
  EXPECT_EQ(Set(kLink, B(true), 4), 0);
  EXPECT_EQ(Set(kDelay + 1, I(0), 4), 0);
  EXPECT_TRUE(SameValue(Get(kLink), B(false)));
  EXPECT_EQ(Set(kDelay + 3, F(120.0f), 0), 0);
  EXPECT_FALSE(SameValue(Get(kDelay + 6), F(120.0f)));
}

TEST_F(Linked, ChangingASyncModeSendsItsNoteAgain) {
  enginelog::Calls().clear();
  EXPECT_EQ(Set(kDelay + 4, I(3), 0), 0);  // sync L: dotted
  // The sync itself, then the note under the new mode.
  EXPECT_EQ(enginelog::CallsOf("setParameter(8").size(), 2u);
}

TEST_F(Linked, ASoloRecordsTheMuteItMayLift) {
  EXPECT_EQ(Set(kQvIdMixerMute2, B(true), 4), 0);
  EXPECT_EQ(Set(kQvIdMixerSolo2, B(true), 0), 0);
  EXPECT_TRUE(SameValue(Get(kQvIdMixerMute2), B(false)));
  ASSERT_EQ(history.pushes.size(), 1u);
  EXPECT_EQ(history.pushes[0].linked.count, 1);
  EXPECT_EQ(history.pushes[0].linked.ids[0], static_cast<int32_t>(kQvIdMixerMute2));
  EXPECT_TRUE(SameValue(history.pushes[0].linked.oldValues[0], B(true)));
  // A solo that was on already lifts nothing.
  EXPECT_EQ(Set(kQvIdMixerMute2, B(true), 4), 0);
  EXPECT_EQ(Set(kQvIdMixerSolo2, B(true), 0), 0);
  EXPECT_TRUE(SameValue(Get(kQvIdMixerMute2), B(true)));
}

TEST_F(Linked, AnAmplifierChangeReappliesThePresetAndRecordsTheCabinet) {
  const TorsaCore_Param_Value cabinet = Get(kQvIdCabType);
  EXPECT_EQ(Set(kQvIdAmpType, I(9), 0), 0);
  EXPECT_EQ(enginelog::CallsOf("loadPreset").size(), 1u);
  EXPECT_EQ(processor->GetAdapter().GetModelForPositionCode(11), 21);
  ASSERT_EQ(history.pushes.size(), 1u);
  EXPECT_EQ(history.pushes[0].linked.count, 1);
  EXPECT_EQ(history.pushes[0].linked.ids[0], static_cast<int32_t>(kQvIdCabType));
  EXPECT_TRUE(SameValue(history.pushes[0].linked.oldValues[0], cabinet));
}

TEST_F(Linked, AStructureChangeThatCannotBeBuiltPutsTheOldValueBack) {
  const TorsaCore_Param_Value amp = Get(kQvIdAmpType);
  // Amplifier type 0 is a model the variant does not drive.
  EXPECT_EQ(Set(kQvIdAmpType, I(0), 0), -4);
  EXPECT_TRUE(SameValue(Get(kQvIdAmpType), amp));
  EXPECT_TRUE(history.pushes.empty());
}

TEST_F(Linked, TheHostsModelChangesOnTheAudioThreadWaitForTheWorker) {
  std::thread audio([&] {
    ASSERT_TRUE(processor->TryLock());
    const TorsaCore_Param_Value ten = I(10);
    const TorsaCore_Param_Value nine = I(9);
    const TorsaCore_Param_Value absent = I(1);
    EXPECT_EQ(processor->SetParameter(kQvIdAmpType, &ten, 5), 0);
    // The latest value counts.
    EXPECT_EQ(processor->SetParameter(kQvIdAmpType, &nine, 5), 0);
    // An id the preset does not hold is refused at once.
    EXPECT_EQ(processor->SetParameter(0xb05, &absent, 5), -4);
    // Nothing is loaded while the audio thread holds the lock.
    EXPECT_TRUE(enginelog::CallsOf("loadPreset").empty());
    EXPECT_TRUE(processor->HasDeferredChanges());
    processor->Unlock();
  });
  audio.join();
  WaitForWorker();
  EXPECT_FALSE(processor->HasDeferredChanges());
  EXPECT_TRUE(SameValue(Get(kQvIdAmpType), I(9)));
  EXPECT_EQ(processor->GetAdapter().GetModelForPositionCode(11), 21);
  EXPECT_EQ(enginelog::CallsOf("loadPreset").size(), 1u);
  EXPECT_TRUE(history.pushes.empty());
  EXPECT_TRUE(processor->IsModified(0));
}

TEST_F(Linked, TheHostsValueChangesOnTheAudioThreadApplyAtOnce) {
  ASSERT_TRUE(processor->TryLock());
  const TorsaCore_Param_Value level = F(-3.0f);
  EXPECT_EQ(processor->SetParameter(0x201, &level, 5), 0);
  processor->Unlock();
  EXPECT_FALSE(processor->HasDeferredChanges());
  EXPECT_TRUE(SameValue(Get(0x201), level));
}

TEST_F(Linked, ThePresetTempoIsKeptWhileTheHostsTempoLeads) {
  enginelog::Calls().clear();
  EXPECT_EQ(Set(kQvIdPresetTempo, F(90.0f), 0), 0);
  EXPECT_TRUE(enginelog::CallsOf("setGlobalParameter(16").empty());
  EXPECT_TRUE(SameValue(Get(kQvIdPresetTempo), F(90.0f)));
}

}  // namespace
}  // namespace processortest
