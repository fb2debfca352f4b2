// The process object on the real engine: initialisation, host values, MIDI,
// tempo, bypass, long buffers and the engine library's life.
#include <cstring>

#include "aax_process_fixture.h"
#include "plugin/core/params/param_ids.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/testing/engine_log.h"

namespace aaxtest {
namespace {

// The first host row of a kind.
uint8_t LearnedController(QvPluginProcessor2& p) {
  uint8_t status[QvPluginProcessor2::kRealTimeStatusBytes] = {};
  // Reading the status also resets the learned controller, so a second call reports what has been
  // learned since the first.
  p.GetRealTimeStatus(status);
  return status[2];
}

TEST_F(AaxProcessTest, InitialisesForEachConfigurationAndReportsLatency) {
  // Each Make destroys the process of the previous round, so every configuration starts fresh.
  for (auto [in, out] : {std::pair{1u, 1u}, std::pair{2u, 2u}, std::pair{1u, 2u}}) {
    SCOPED_TRACE(testing::Message() << in << " to " << out);
    ASSERT_EQ(Make(in, out), AAX_SUCCESS);
    EXPECT_EQ(Processor().GetNumInputs(), in);
    EXPECT_EQ(Processor().GetNumOutputs(), out);
    EXPECT_EQ(Processor().GetHostId(), 1u);
    Buffers b(256, in, out);
    Render(b);
    // The comparison comes after a render, when the controller should have been told the adapter's
    // latency.
    EXPECT_EQ(controller->Latency(), Processor().GetAdapter().GetLatency());
    // The start's preset went to the GUI.
    EXPECT_GE(controller->NotificationsOf(K47AAXProcess::kPresetChangedNotification), 1u);
  }
}

class AaxStems : public AaxProcessTest, public ::testing::WithParamInterface<std::pair<uint32_t, uint32_t>> {};

TEST_P(AaxStems, OtherChannelCountsAreRefusedBeforeAProcessorIsMade) {
  // Initialize fails, but the process object itself exists, which is why it can still be asked for
  // its processor and rendered.
  EXPECT_EQ(Make(GetParam().first, GetParam().second), AAX_ERROR_NOT_INITIALIZED);
  EXPECT_EQ(process->GetProcessor(), nullptr);
  Buffers b(64, 2, 2);
  Render(b);  // nothing to render with, nothing breaks
}

INSTANTIATE_TEST_SUITE_P(Counts, AaxStems,
                         ::testing::Values(std::pair{0u, 2u}, std::pair{3u, 2u}, std::pair{2u, 6u}, std::pair{1u, 0u}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "to" + std::to_string(info.param.second);
                         });

TEST_F(AaxProcessTest, AProcessorThatCannotStartFailsInitAndIsFreedByUninitialize) {
  enginelog::Logged log;
  // The engine's creation is made to fail with this code, so the processor exists but cannot
  // start.
  enginelog::TheKnobs().createCode = -3;
  EXPECT_EQ(Make(2, 2), AAX_ERROR_NOT_INITIALIZED);
  EXPECT_NE(process->GetProcessor(), nullptr);
  // TearDown calls Uninitialize on this object once more, so the call has to tolerate being
  // repeated.
  EXPECT_EQ(process->Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(process->GetProcessor(), nullptr);
  Buffers b(64, 2, 2);
  // The 7.0 is a marker: without a processor the render must leave the output buffer as it was.
  b.out[0].assign(64, 7.0f);
  Render(b);
  EXPECT_EQ(b.out[0][10], 7.0f);
}

TEST_F(AaxProcessTest, MonoToStereoBypassedCopiesTheInputToBothOutputs) {
  ASSERT_EQ(Make(1, 2), AAX_SUCCESS);
  Buffers b(256, 1, 2);
  Render(b);
  SetBypass(true);
  Render(b);  // the fade into bypass
  // Two buffers of 256 frames have gone by, so the sine continues at frame 512.
  b.Fill(512);
  Render(b);
  // Bypass has to be an exact copy, hence the comparison of bytes and not of rounded samples.
  EXPECT_EQ(std::memcmp(b.out[0].data(), b.in[0].data(), 256 * sizeof(float)), 0);
  EXPECT_EQ(std::memcmp(b.out[1].data(), b.in[0].data(), 256 * sizeof(float)), 0);
  // The bypassed signal is not delayed, and the host has to be told so.
  EXPECT_EQ(controller->Latency(), 0);
}

TEST_F(AaxProcessTest, QueuedValuesReachTheProcessorByTheirRowsKind) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  const uint32_t floatRow = RowOfKind(Processor(), kQvValueFloat);
  const uint32_t intRow = RowOfKind(Processor(), kQvValueInt);
  const QvParamDef floatDef = *Processor().GetParamRow(floatRow);
  const QvParamDef intDef = *Processor().GetParamRow(intRow);
  const TorsaCore_Param_Value intBefore = Value(intDef.id);
  const float target = floatDef.max.value.f;
  Buffers b(128, 2, 2);
  // An int row given a float is skipped, as are ids that are no index.
  process->SetSynchronizedValue(std::to_string(intRow).c_str(), AAX_StandInValue::Float(1.0f));
  process->SetSynchronizedValue("-1", AAX_StandInValue::Float(target));
  // This is 2 to the 32nd, which would wrap to row 0 if it were cut to 32 bits.
  process->SetSynchronizedValue("4294967296", AAX_StandInValue::Float(target));
  // The integer is of the wrong kind for a float row and is skipped, so the float queued after it
  // decides the value.
  process->SetSynchronizedValue(std::to_string(floatRow).c_str(), AAX_StandInValue::Int32(1));
  process->SetSynchronizedValue(std::to_string(floatRow).c_str(), AAX_StandInValue::Float(target));
  Render(b);
  EXPECT_FLOAT_EQ(Value(floatDef.id).value.f, target);
  EXPECT_EQ(Value(intDef.id).value.i, intBefore.value.i);

  // The new value must differ from the current one to prove anything: the maximum is used, or the
  // minimum when the row already stands at its maximum.
  const int32_t other = intDef.max.value.i != intBefore.value.i ? intDef.max.value.i : intDef.min.value.i;
  process->SetSynchronizedValue(std::to_string(intRow).c_str(), AAX_StandInValue::Int32(other));
  Render(b);
  TorsaCore_Param_Value expected{};
  int32_t id = 0;
  // The queued number is in host units, so the processor's own conversion supplies the value to
  // expect.
  ASSERT_EQ(Processor().HostToPluginParam(intRow, static_cast<float>(other), &id, &expected), 0);
  EXPECT_EQ(Value(intDef.id).value.i, expected.value.i);
}

// In learned, 255 stands for no controller learned.
struct ControllerCase {
  const char* name;
  bool playing;
  uint8_t learned;
};

class AaxController : public AaxProcessTest, public ::testing::WithParamInterface<ControllerCase> {};

TEST_P(AaxController, ADrivesItsParameterAndIsLearnedOnlyWhileStopped) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  const QvParamDef row = *Processor().GetParamRow(RowOfKind(Processor(), kQvValueFloat));
  Assign(row.id, 7);
  LearnedController(Processor());  // the read clears it
  transport.SetPlaying(GetParam().playing);
  // Status 0xB3 is a control change on the fourth MIDI channel, while the assignment names no
  // channel. The full value 127 has to land on the row's maximum.
  midi.Add(10, {0xB3, 7, 127});
  Buffers b(256, 2, 2);
  Render(b);
  EXPECT_FLOAT_EQ(Value(row.id).value.f, row.max.value.f);
  EXPECT_EQ(Processor().GetLastMidiValue(7), 127);
  EXPECT_EQ(LearnedController(Processor()), GetParam().learned);
}

INSTANTIATE_TEST_SUITE_P(Transport, AaxController,
                         ::testing::Values(ControllerCase{"Playing", true, 255}, ControllerCase{"Stopped", false, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

// The packet at frame 300 lies beyond the 256 frames and stops the walk, so the later one at frame
// 30 is not reached even though its time would fit. Controller 7 therefore keeps 10 from the first
// packet.
TEST_F(AaxProcessTest, APacketPastTheBufferEndsTheMidiWalk) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  midi.Add(10, {0xB0, 7, 10});
  midi.Add(20, {0xB0, 8, 3, 0});  // four bytes: not looked at
  midi.Add(300, {0xB0, 7, 20});
  midi.Add(30, {0xB0, 7, 30});
  Buffers b(256, 2, 2);
  Render(b);
  EXPECT_EQ(Processor().GetLastMidiValue(7), 10);
  // A controller that has not been received reads -1, which shows that the four-byte packet was
  // passed over.
  EXPECT_EQ(Processor().GetLastMidiValue(8), -1);
}

TEST_F(AaxProcessTest, TheTempoGoesToTheEngineOnlyWhenItChanges) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  enginelog::Logged log;
  transport.SetTempo(120.0);
  Buffers b(64, 2, 2);
  // A hundred buffers at a steady tempo must lead to a single call, since the engine is told about
  // changes only.
  for (int k = 0; k < 100; ++k) Render(b);
  EXPECT_EQ(enginelog::CallsOf("setGlobalParameter(15,").size(), 1u);
  EXPECT_EQ(enginelog::CallsOf("setGlobalParameter(15,f120").size(), 1u);
  // Following the host tempo was switched on with the start, not again.
  EXPECT_TRUE(enginelog::CallsOf("setGlobalParameter(14,").empty());
  transport.SetTempo(90.0);
  Render(b);
  EXPECT_EQ(enginelog::CallsOf("setGlobalParameter(15,").size(), 2u);
  transport.SetTempo(0.0);  // no tempo from the host: nothing changes
  Render(b);
  // The shorter prefix matches calls for any global parameter, so a total of two also rules out
  // other settings being sent on the way.
  EXPECT_EQ(enginelog::CallsOf("setGlobalParameter(").size(), 2u);
}

TEST_F(AaxProcessTest, ALongBufferRendersAsPiecesOfWhatIsPrepared) {
  Buffers one(4096, 2, 2);
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  Render(one);
  Buffers four(1024, 2, 2);
  // A new process starts again from the engine's initial state. Without that, the second run would
  // continue from the first and the outputs could not match.
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  for (uint32_t k = 0; k < 4; ++k) {
    // Piece k continues the sine where the last one stopped, so piece 2 starts at frame 2048 and
    // the four together equal the long input.
    four.Fill(k * 1024);
    Render(four);
    for (uint32_t c = 0; c < 2; ++c) {
      SCOPED_TRACE(testing::Message() << "piece " << k << " channel " << c);
      EXPECT_EQ(std::memcmp(four.out[c].data(), one.out[c].data() + k * 1024, 1024 * sizeof(float)), 0);
    }
  }
}

TEST_F(AaxProcessTest, NoFramesRenderNothing) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  Buffers b(64, 2, 2);
  // A missing count, zero and a negative count all have to leave the marker 7.0 in the output.
  for (int32_t* frames : {static_cast<int32_t*>(nullptr), new int32_t(0), new int32_t(-5)}) {
    b.out[0].assign(64, 7.0f);
    Render(b, frames);
    EXPECT_EQ(b.out[0][0], 7.0f);
    delete frames;
  }
}

TEST_F(AaxProcessTest, TheLastInstanceGoneExitsTheEngineAndANewOneStartsIt) {
  aaxhost::HostController c(48000.0f, AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo);
  K47AAXProcess* a = static_cast<K47AAXProcess*>(K47AAXProcess::Create());
  K47AAXProcess* b = static_cast<K47AAXProcess*>(K47AAXProcess::Create());
  // The library is up as soon as objects exist, before either has been initialised.
  EXPECT_TRUE(K47CoreAdapter::IsEngineLibraryUp());
  EXPECT_EQ(a->Initialize(&c, &transport), AAX_SUCCESS);
  a->Uninitialize();
  delete a;
  EXPECT_TRUE(K47CoreAdapter::IsEngineLibraryUp());
  delete b;
  // Only b was left, and it was never initialised, so it is the object's existence that keeps the
  // library up. The fixture's own process is still null here and does not count.
  EXPECT_FALSE(K47CoreAdapter::IsEngineLibraryUp());
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  EXPECT_TRUE(K47CoreAdapter::IsEngineLibraryUp());
  // A handle of -1 means no engine, so this shows that the restarted library can create one.
  EXPECT_NE(Processor().GetAdapter().GetHandle(), -1);
}

TEST_F(AaxProcessTest, TheModuleHandleIsThisModulesRecord) {
  ASSERT_NE(K47AAXProcess::ModuleHandle(), nullptr);
  EXPECT_STREQ(K47AAXProcess::ModuleHandle()->name, "Vorn");
}

}  // namespace
}  // namespace aaxtest
