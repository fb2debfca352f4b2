// Construction, set-up, start and stop, the library count and the
// notification center.
#include <gtest/gtest.h>

#include "plugin/core/adapter/resource_file.h"
#include "plugin/core/params/param_defaults.h"
#include "plugin/core/params/param_descriptors.h"
#include "plugin/core/processor/external_notification_center.h"
#include "plugin/core/testing/adapter_world.h"
#include "processor_fixture.h"
// Last: its accessor hides the foundation's QvVariant class from here on.
#include "plugin/core/params/variant_data.h"

namespace processortest {
namespace {

using Lifecycle = ProcessorFixture;

// A row whose default has the type kQvValueNone is completed by the processor: its range comes
// from the descriptor, and its default from the default preset when that holds the id, or else
// from the descriptor. Rows with a kind of their own must come through unchanged and in the same
// order.
TEST_F(Lifecycle, RowsWithoutAKindTakeTheDescriptorsRangeAndThenThePresetDefault) {
  Make();
  const auto rows = QvVariantRecord().rows;
  ASSERT_EQ(processor->GetParameterCount(), rows.size());
  uint32_t completed = 0;
  uint32_t fromDefaults = 0;
  for (uint32_t k = 0; k < rows.size(); ++k) {
    const QvParamDef* row = processor->GetParamRow(k);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->id, rows[k].id);
    if (rows[k].defaultValue.type != kQvValueNone) {
      // A row that knows its kind keeps what it has.
      EXPECT_TRUE(SameValue(row->defaultValue, rows[k].defaultValue)) << std::hex << row->id;
      continue;
    }
    const QvParamDescriptor* d = QvFindParamDescriptor(row->id, false, -1, -1, nullptr, nullptr);
    ASSERT_NE(d, nullptr) << std::hex << row->id;
    EXPECT_TRUE(SameValue(row->min, d->min)) << std::hex << row->id;
    EXPECT_TRUE(SameValue(row->max, d->max)) << std::hex << row->id;
    TorsaCore_Param_Value preset{};
    if (QvGetDefaultParamValue(row->id, &preset) == 0) {
      EXPECT_TRUE(SameValue(row->defaultValue, preset)) << std::hex << row->id;
      // Only a row whose two candidate defaults differ can show which source won. These are
      // counted so that the test cannot pass on rows where preset and descriptor happen to agree.
      if (!SameValue(preset, d->defaultValue)) ++fromDefaults;
    } else {
      EXPECT_TRUE(SameValue(row->defaultValue, d->defaultValue)) << std::hex << row->id;
    }
    ++completed;
  }
  // Guards against an empty pass: if nearly every row knew its kind, the loop would take the early
  // continue and check hardly any completion.
  EXPECT_GT(completed, 100u);
  // The noise reduction threshold (-48 dB) and others differ from the models'.
  EXPECT_GT(fromDefaults, 0u);
  const QvParamDef* bypass = processor->GetParamRow(RowOf(kQvIdMasterBypass));
  EXPECT_EQ(bypass->defaultValue.type, kQvValueBool);
}

TEST_F(Lifecycle, ANewProcessorHoldsTheDefaultPresetInBothSlots) {
  Make();
  EXPECT_EQ(processor->GetCurrentSlot(), 0u);
  for (uint32_t slot : {0u, 1u}) {
    const QvPresetImage& image = processor->GetPreset(slot);
    EXPECT_STREQ(image.name, "Default");
    EXPECT_EQ(image.valueCount, QvVariantRecord().defaults.size());
    EXPECT_EQ(image.product, QvVariantRecord().product);
    // A load result of 1 goes with an impulse response record that has no file loaded; a
    // successful load leaves 0 there.
    EXPECT_EQ(image.ir[0].loadResult, 1);
    EXPECT_EQ(image.ir[1].loadResult, 1);
    EXPECT_FALSE(processor->IsModified(slot));
  }
  EXPECT_TRUE(SameValue(Get(kQvIdMasterBypass), B(false)));
  EXPECT_TRUE(SameValue(Get(kQvIdAbSelection), I(0)));
  EXPECT_TRUE(SameValue(Get(kQvIdLayout), I(1)));
  EXPECT_TRUE(SameValue(Get(kQvIdLayoutSecond), I(0)));
  EXPECT_TRUE(SameValue(Get(kQvIdCleanModifiedA), B(false)));
  EXPECT_TRUE(SameValue(Get(kQvIdCleanModifiedB), B(false)));
  EXPECT_TRUE(SameValue(Get(kQvIdModified), B(false)));
  TorsaCore_Param_Value amp{};
  // The expected value is looked up rather than written out, so this keeps holding when the
  // default preset's entry for 0xb00 changes.
  ASSERT_EQ(QvGetDefaultParamValue(0xb00, &amp), 0);
  EXPECT_TRUE(SameValue(Get(0xb00), amp));
}

// The logged loadPreset call is the sign that a preset was applied. Going to two outputs gives one
// such call, the same set-up again gives none, and the same set-up with its last argument true
// gives one more although no count changed.
TEST_F(Lifecycle, AChangedOutputCountReappliesThePresetOnce) {
  Make(1);
  StartQuietly();
  processor->Lock();
  EXPECT_EQ(processor->SetupProcessing(48000.0f, 512, 2, 2, false), 0);
  processor->Unlock();
  EXPECT_EQ(enginelog::CallsOf("loadPreset").size(), 1u);
  EXPECT_EQ(processor->GetNumOutputs(), 2u);
  // CallsOf looks through the whole log, so the log is emptied first; otherwise the earlier
  // loadPreset would still be found and the check for none would fail.
  enginelog::Calls().clear();
  EXPECT_EQ(processor->SetupProcessing(48000.0f, 512, 2, 2, false), 0);
  EXPECT_TRUE(enginelog::CallsOf("loadPreset").empty());
  EXPECT_EQ(processor->SetupProcessing(48000.0f, 512, 2, 2, true), 0);
  EXPECT_EQ(enginelog::CallsOf("loadPreset").size(), 1u);
  // A set-up the adapter refuses applies nothing and keeps the counts.
  enginelog::Calls().clear();
  // The refused call asks for one output and also passes true, so applying anything before the
  // refusal would show up twice: as a loadPreset call and as an output count of 1.
  EXPECT_EQ(processor->SetupProcessing(300001.0f, 512, 1, 1, true), -4);
  EXPECT_TRUE(enginelog::CallsOf("loadPreset").empty());
  EXPECT_EQ(processor->GetNumOutputs(), 2u);
}

TEST_F(Lifecycle, StartMakesAnInstanceAppliesThePresetAndTellsTheShell) {
  Make();
  ASSERT_EQ(processor->Start(), 0);
  // A handle of -1 means that there is no engine instance; Start must replace it and Stop must
  // bring it back.
  EXPECT_NE(processor->GetAdapter().GetHandle(), -1);
  EXPECT_EQ(enginelog::CallsOf("setGlobalParameter(14,b1)").size(), 2u);  // the adapter's and the start's
  EXPECT_EQ(enginelog::CallsOf("loadPreset").size(), 1u);
  EXPECT_EQ(shell.presetChanges, 1);
  // Every row is reported to the host, not to the editor.
  ASSERT_EQ(shell.reports.size(), processor->GetParameterCount());
  for (uint32_t k = 0; k < shell.reports.size(); ++k) {
    EXPECT_EQ(shell.reports[k].index, k);
    EXPECT_FALSE(shell.reports[k].notify);
  }
  EXPECT_TRUE(processor->IsEchoWindowOpen());
  EXPECT_EQ(processor->Stop(), 0);
  EXPECT_EQ(processor->GetAdapter().GetHandle(), -1);
  // Started again, it makes a new instance.
  ASSERT_EQ(processor->Start(), 0);
  EXPECT_NE(processor->GetAdapter().GetHandle(), -1);
}

// Start can fail in two ways here: the engine refuses to create an instance, whose code comes back
// through FromEngine, or the engine's status says it is not ready. Both must leave the handle at
// -1.
TEST_F(Lifecycle, AStartWithoutAnInstanceReportsItsCreation) {
  Make();
  enginelog::TheKnobs().createCode = TORSACORE_E_NO_ROOM;
  EXPECT_EQ(processor->Start(), QvCoreResult::FromEngine(TORSACORE_E_NO_ROOM));
  EXPECT_EQ(processor->GetAdapter().GetHandle(), -1);
  // The creation code goes back to 0 so that the second start meets only the status and its result
  // cannot come from the first failure.
  enginelog::TheKnobs().createCode = 0;
  enginelog::TheKnobs().status = 0;  // the engine not ready
  EXPECT_EQ(processor->Start(), kQvResourceEngineNotReady);
  EXPECT_EQ(processor->GetAdapter().GetHandle(), -1);
  // The engine switches say there is no instance.
  processor->Lock();
  EXPECT_EQ(processor->SetMute(true), QvCoreResult::kNoEngineInstance);
  EXPECT_EQ(processor->SetTuner(true), QvCoreResult::kNoEngineInstance);
  processor->Unlock();
  // The same refusal has to reach a caller that goes through the parameters instead of the direct
  // switches.
  EXPECT_EQ(Set(kQvIdMute, B(true), 0), QvCoreResult::kNoEngineInstance);
  EXPECT_EQ(Set(kQvIdTunerReference, I(440), 0), QvCoreResult::kNoEngineInstance);
}

TEST_F(Lifecycle, StopSwitchesTheTunerOffAndUnmutesBeforeReleasing) {
  Make();
  StartQuietly();
  EXPECT_EQ(Set(kQvIdMute, B(true), 0), 0);
  EXPECT_TRUE(processor->GetAdapter().IsMuteOn());
  EXPECT_EQ(Set(kQvIdTuner, B(true), 0), 0);
  EXPECT_TRUE(processor->GetAdapter().IsTunerOn());
  // Emptied right before Stop, so the log holds Stop's calls alone. The comparison below takes the
  // whole list, which checks the order and also that nothing else was called; release must come
  // last because the tuner and mute switches need an instance.
  enginelog::Calls().clear();
  EXPECT_EQ(processor->Stop(), 0);
  EXPECT_EQ(enginelog::Calls(), (std::vector<std::string>{"setTuner(0,null)", "mute(0)", "release()"}));
  EXPECT_FALSE(processor->GetAdapter().IsTunerOn());
  EXPECT_FALSE(processor->GetAdapter().IsMuteOn());
}

// With two users the count goes 1, 2, 1, 0. Only the steps from 0 to 1 and from 1 to 0 return true
// and reach the engine; an exit at 0 returns false and leaves the count alone.
TEST_F(Lifecycle, TheLibraryIsStartedByTheFirstUserAndShutDownByTheLast) {
  // The engine of this program stays up: its exit is only counted here.
  static int exits = 0;
  // The counter is static because a lambda stored in the table as a plain function pointer cannot
  // capture a local. A static keeps its value when the test is repeated in one run, hence the
  // reset.
  exits = 0;
  QvEngineTable table = enginelog::LoggingTable();
  table.exit = [](uint8_t) -> TorsaCore_Result {
    ++exits;
    return 0;
  };
  QvInstallEngineTable(&table);
  enginelog::TheKnobs().forwardInit = false;
  EXPECT_TRUE(QvPluginProcessor2::InitLibrary(0x01020304));
  EXPECT_FALSE(QvPluginProcessor2::InitLibrary(0x05060708));
  EXPECT_EQ(enginelog::CallsOf("init").size(), 1u);
  EXPECT_FALSE(QvPluginProcessor2::ExitLibrary());
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(QvPluginProcessor2::ExitLibrary());
  EXPECT_EQ(exits, 1);
  // Once down, more exits count nothing down.
  EXPECT_FALSE(QvPluginProcessor2::ExitLibrary());
  EXPECT_EQ(exits, 1);
  // The first init's version is the one kept.
  Make();
  int32_t version = 0;
  // Starts at 1 while 0 is expected, so the check below fails if GetVersionInfo leaves the flag
  // unwritten.
  char flag = 1;
  int32_t engine = 0;
  char text[32] = {};
  processor->GetVersionInfo(&version, &flag, &engine, text);
  EXPECT_EQ(version, 0x01020304);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(engine, 0);
  EXPECT_EQ(enginelog::CallsOf("getVersion(32)").size(), 1u);
  // Destroyed before the table is exchanged, so the processor's teardown still runs with the table
  // it was made under.
  processor.reset();
  // The adapter world still holds the engine library.
  K47CoreAdapter::InitEngineLibrary(adapterworld::kProduct);
  // Puts back the table without the counting exit for the tests that follow in the same program.
  QvInstallEngineTable(&enginelog::LoggingTable());
}

TEST_F(Lifecycle, ProcessorsJoinTheNotificationCenterForTheirLife) {
  K47ExternalPluginNotificationCenter& center = K47ExternalPluginNotificationCenter::Instance();
  // The center is shared by the whole program and may already have members, so all checks are made
  // relative to this count.
  const uint32_t before = center.GetCount();
  Make();
  QvPluginProcessor2* first = processor.get();
  auto second = std::make_unique<QvPluginProcessor2>(15, nullptr, 2, 2);
  EXPECT_EQ(center.GetCount(), before + 2);
  EXPECT_TRUE(center.Contains(first));
  EXPECT_EQ(second->GetHostId(), 15u);
  // Adding a member a second time must not count it twice; otherwise one entry would stay behind
  // after the processor is gone.
  center.Add(first);
  EXPECT_EQ(center.GetCount(), before + 2);
  center.Broadcast(first, EXTERNAL_PLUGIN_NOTIFY{7, 1, 2, 3});
  second.reset();
  EXPECT_EQ(center.GetCount(), before + 1);
  processor.reset();
  EXPECT_EQ(center.GetCount(), before);
  // The processor is already destroyed, so its address serves only as a value to look up and must
  // not be read through.
  EXPECT_FALSE(center.Contains(first));
}

}  // namespace
}  // namespace processortest
