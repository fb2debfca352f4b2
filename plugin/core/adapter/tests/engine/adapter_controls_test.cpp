/*
 * Drives the adapter's small controls (tuner, mute, tempo, reference frequency, limits) and
 * compares the engine calls they cause with the recorded log. Tests that need an engine instance
 * begin with StartQuietly, which clears the calls of the start, so the log holds just what the
 * test itself caused. Calls a test makes directly through yq_ functions are not part of that log
 * and serve to read the engine's state back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapter_fixture.h"

namespace {

using Calls = std::vector<std::string>;

// Turning the tuner on while muted sends setTuner first and then mute(0). Turning it off sends a
// single call, so the earlier mute does not come back.
TEST_F(AdapterFixture, TheTunerLiftsTheMuteWhenItComesOn) {
  StartQuietly();
  EXPECT_EQ(adapter->SetMute(true), 0);
  EXPECT_TRUE(adapter->IsMuteOn());
  EXPECT_EQ(adapter->SetTuner(true), 0);
  EXPECT_TRUE(adapter->IsTunerOn());
  EXPECT_FALSE(adapter->IsMuteOn());
  EXPECT_EQ(adapter->SetTuner(false), 0);
  EXPECT_EQ(enginelog::Calls(), (Calls{"mute(1)", "setTuner(1,null)", "mute(0)", "setTuner(0,null)"}));
}

TEST_F(AdapterFixture, SamplingTheTunerCopiesTheEnginesReading) {
  StartQuietly();
  int32_t note = -1;
  int32_t cents = -1;
  // With an instance but the tuner off the answer is -200. The start values -1 and -2 differ, so
  // the comparison at the end cannot pass on values nobody wrote.
  EXPECT_EQ(adapter->SampleTuner(&note, &cents), -200);
  ASSERT_EQ(adapter->SetTuner(true), 0);
  EXPECT_EQ(adapter->SampleTuner(&note, &cents), 0);
  int32_t engineNote = -2;
  int32_t engineCents = -2;
  ASSERT_EQ(yq_sampleTuner(adapter->GetHandle(), &engineNote, &engineCents), 0);
  EXPECT_EQ(note, engineNote);
  EXPECT_EQ(cents, engineCents);
}

// Stop turns the tuner off as well as releasing the instance, and the tuner flag decides first:
// the code is -200 here, not the -1000007 of an absent instance.
TEST_F(AdapterFixture, SamplingTheTunerAfterStopGives200) {
  StartQuietly();
  ASSERT_EQ(adapter->SetTuner(true), 0);
  adapter->Stop();
  int32_t note = 0;
  int32_t cents = 0;
  EXPECT_EQ(adapter->SampleTuner(&note, &cents), -200);
}

TEST_F(AdapterFixture, TempoReferenceAndLimitsReachTheEngine) {
  StartQuietly();
  EXPECT_EQ(adapter->SetFollowHostTempo(false), 0);
  EXPECT_EQ(adapter->SetHostTempo(132.5), 0);
  EXPECT_EQ(adapter->SetPresetTempo(90.0), 0);
  EXPECT_EQ(adapter->SetTunerReferenceFrequency(442), 0);
  EXPECT_EQ(adapter->DisableDspLimits(), 0);
  EXPECT_EQ(enginelog::Calls(),
            (Calls{"setGlobalParameter(14,b0)", "setGlobalParameter(15,f132.5)", "setGlobalParameter(16,f90)",
                   "setTunerReferenceFrequency(442)", "disableDspLimits(1)"}));
  // Reads the values back from the engine, which shows that they were stored and not just passed
  // on. Parameter 15 is the one SetHostTempo wrote above.
  TorsaCore_Param_Value tempo{};
  ASSERT_EQ(yq_getGlobalParameter(adapter->GetHandle(), 15, &tempo), 0);
  EXPECT_FLOAT_EQ(tempo.value.f, 132.5f);
  float hz = 0;
  ASSERT_EQ(yq_getTunerReferenceFrequency(adapter->GetHandle(), &hz), 0);
  EXPECT_FLOAT_EQ(hz, 442.0f);
}

// The flags change even though the engine call fails with -1000007. That is why SampleTuner gives
// -1000007 here and not -200: the tuner counts as on, and only the instance is lacking.
TEST_F(AdapterFixture, WithoutAnInstanceControlsStoreTheirFlagsOnly) {
  EXPECT_EQ(adapter->SetTuner(true), -1000007);
  EXPECT_TRUE(adapter->IsTunerOn());
  EXPECT_EQ(adapter->SetMute(true), -1000007);
  EXPECT_TRUE(adapter->IsMuteOn());
  int32_t note = 0;
  int32_t cents = 0;
  EXPECT_EQ(adapter->SampleTuner(&note, &cents), -1000007);
  EXPECT_EQ(adapter->SetFollowHostTempo(true), -1000007);
  EXPECT_EQ(adapter->SetHostTempo(120.0), -1000007);
  EXPECT_EQ(adapter->SetPresetTempo(120.0), -1000007);
  EXPECT_EQ(adapter->SetTunerReferenceFrequency(440), -1000007);
  EXPECT_EQ(adapter->DisableDspLimits(), -1000007);
  EXPECT_TRUE(enginelog::Calls().empty());
}

TEST_F(AdapterFixture, TheVersionNeedsNoInstance) {
  char text[32] = "x";
  EXPECT_EQ(K47CoreAdapter::GetEngineVersion(text), yq_getVersion(nullptr, 0));
  // One entry only: the adapter's call, with the 32 bytes of text as its size. The direct
  // yq_getVersion call leaves none.
  EXPECT_EQ(enginelog::Calls(), (Calls{"getVersion(32)"}));
}

TEST_F(AdapterFixture, TheStartupCountersStartFull) {
  for (int k = 0; k < 4; ++k) EXPECT_EQ(adapter->GetStartupCounters()[k], 12000u);
  // A reset puts the counters at the value they begin with, so 12000 is expected before and after.
  EXPECT_EQ(adapter->ResetStartupTransition(), 0);
  EXPECT_EQ(adapter->GetStartupCounters()[3], 12000u);
}

}  // namespace
