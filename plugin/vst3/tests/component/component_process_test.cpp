/*
 * Drives a component block by block and checks what reaches the processor, the audio buffers, the
 * host's handler and the connected peer. A test queues normalised points, runs a Block, then reads
 * the result back as a display value or from the status record. Ids below the host parameter count
 * address rows of the host table, and count + c addresses MIDI controller c. The queued changes
 * are gone after a Run, so a later block sees just what is queued again. One test holds the
 * processor lock on a second thread to see what a block does without it.
 */
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "component_fixture.h"
#include "plugin/core/params/param_host_values.h"
#include "plugin/vst3/shell/bridge_protocol.h"
#include "plugin/vst3/shell/param_value_bytes.h"

namespace componenttest {
namespace {

// The display value host index i now has, read back from the processor.
float DisplayOf(QvPluginProcessor2& p, uint32_t index) {
  const QvParamDef* row = p.GetParamRow(index);
  TorsaCore_Param_Value v{};
  p.Lock();
  // EXPECT and not ASSERT, since gtest's fatal assertions return without a value and this function
  // has to return one.
  EXPECT_EQ(p.GetParameter(row->id, &v), 0);
  p.Unlock();
  return QvParamValueToHostValue(*row, v);
}

// The channel number shifts the phase, so the channels differ and a swap would show: sample 0 is 0
// in channel 0 and 0.25 * sin(1), about 0.21, in channel 1.
void FillTone(Block& block) {
  for (size_t c = 0; c < block.inputs.size(); ++c)
    for (size_t i = 0; i < block.inputs[c].size(); ++i)
      block.inputs[c][i] = 0.25f * std::sin(0.05f * static_cast<float>(i) + static_cast<float>(c));
}

TEST_F(ComponentTest, OnlyTheLastPointOfAQueueApplies) {
  const uint32_t index = FloatRow();
  const QvParamDef* row = Processor().GetParamRow(index);
  const float lo = row->displayScale * row->min.value.f + row->displayOffset;
  const float hi = row->displayScale * row->max.value.f + row->displayOffset;
  // The last point lies between the other two. On a display range of 0 to 10 the points are 1, 9
  // and 7.5, so taking the first, the highest or the lowest would fail.
  const float last = lo + 0.75f * (hi - lo);
  changes->add(index, 0, Normalized(index, lo + 0.1f * (hi - lo)));
  changes->add(index, 10, Normalized(index, lo + 0.9f * (hi - lo)));
  changes->add(index, 20, Normalized(index, last));
  Block block(256);
  ASSERT_EQ(Run(block), kResultOk);
  // The tolerance is a share of the range, so it suits a row in whatever unit; fabs covers a
  // negative display scale, where hi is below lo.
  EXPECT_NEAR(DisplayOf(Processor(), index), last, std::fabs(hi - lo) * 1e-3f);
}

TEST_F(ComponentTest, AftertouchAndPitchBendIdsAreIgnored) {
  const uint32_t n = component->GetHostParamCount();
  // Controllers take n + 0 to n + 127. In VST 3 numbering 128 is aftertouch and 129 pitch bend,
  // the first two ids past them.
  changes->add(n + 128, 0, 0.5);
  changes->add(n + 129, 0, 0.5);
  Block block(64);
  ASSERT_EQ(Run(block), kResultOk);
  // A controller that has not arrived reads as -1, so a value filed under a wrong number would
  // show here.
  for (uint8_t c = 0; c < 128; ++c) EXPECT_EQ(Processor().GetLastMidiValue(c), -1);
  EXPECT_EQ(Status()[2], QvPluginProcessor2::kMidiUnassigned);
  EXPECT_TRUE(Processor().controllerFromHost.load());
}

TEST_F(ComponentTest, ControllerWhilePlayingKeepsTheLastControllerButUpdatesItsValue) {
  const uint32_t index = FloatRow();
  const QvParamDef* row = Processor().GetParamRow(index);
  Assign(index, 7);
  const uint32_t n = component->GetHostParamCount();
  // Sent with the transport stopped, this makes 3 the last controller; the block below moves 7
  // with kPlaying set and must leave that 3 in status byte 2.
  changes->add(n + 3, 0, 1.0);
  Block block(64);
  ASSERT_EQ(Run(block), kResultOk);

  changes->add(n + 7, 0, 0.5);
  block.context.state = Vst::ProcessContext::kPlaying;
  ASSERT_EQ(Run(block), kResultOk);
  EXPECT_EQ(Status()[2], 3);
  // 0.5 * 127 is 63.5, which is rounded to 64 and not cut to 63.
  EXPECT_EQ(Processor().GetLastMidiValue(7), 64);
  // The controller reached the parameter assigned to it.
  const float lo = row->displayScale * row->min.value.f + row->displayOffset;
  const float hi = row->displayScale * row->max.value.f + row->displayOffset;
  // The parameter follows the rounded controller, 64/127 or about 0.5039 of the range. The
  // tolerance is tight enough to tell that from 0.5.
  EXPECT_NEAR(DisplayOf(Processor(), index), lo + (hi - lo) * 64.0f / 127.0f, std::fabs(hi - lo) * 1e-4f);
}

TEST_F(ComponentTest, OtherHostsWithoutTempoKeepTheirTempo) {
  Block block(64);
  block.context.state = Vst::ProcessContext::kTempoValid;
  block.context.tempo = 97.0;
  ASSERT_EQ(Run(block), kResultOk);
  // The context still holds 97.0 here; what the host withdraws is the flag that makes the number
  // valid.
  block.context.state = 0;
  ASSERT_EQ(Run(block), kResultOk);
  EXPECT_EQ(StatusTempo(), 97.0f);
  EXPECT_FALSE(StatusTempoIsPreset());
}

class ComponentStandalone : public ComponentTest, public ::testing::WithParamInterface<const char16_t*> {
 protected:
  // Replaces the base SetUp and does not call it, so the fixture is made once, under the host name
  // of the case.
  void SetUp() override { Make(GetParam()); }
};

TEST_P(ComponentStandalone, WithoutTempoFlagEachBlockEndsTheHostTempo) {
  EXPECT_TRUE(component->GetHostId() >= 13 && component->GetHostId() <= 15);
  Block block(64);
  for (int i = 0; i < 3; ++i) {
    block.context.state = Vst::ProcessContext::kTempoValid;
    // A new tempo in each round, 90, 91 and 92, shows that the host's tempo is taken up again
    // after the preset's has run.
    block.context.tempo = 90.0 + i;
    ASSERT_EQ(Run(block), kResultOk);
    EXPECT_EQ(StatusTempo(), static_cast<float>(90 + i));
    EXPECT_FALSE(StatusTempoIsPreset());
    block.context.state = 0;
    ASSERT_EQ(Run(block), kResultOk);
    EXPECT_TRUE(StatusTempoIsPreset());
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, ComponentStandalone,
                         ::testing::Values(u"Ironwake: Kesh/1.0", u"Ironwake: Ulvo", u"Ironwake: Vorn/2.1.0"),
                         [](const auto& info) {
                           // The number comes from the position in the list, index 0 giving
                           // Host13. The test body checks the range 13 to 15, not which name gets
                           // which id.
                           return std::string("Host") + std::to_string(info.index + 13);
                         });

// Another thread holds the processor lock while the host renders.
class ComponentThreads : public ComponentTest {};

TEST_F(ComponentThreads, BusyBlockKeepsItsChangesAndTempoForTheNextLockedBlock) {
  const uint32_t index = FloatRow();
  const QvParamDef* row = Processor().GetParamRow(index);
  const float lo = row->displayScale * row->min.value.f + row->displayOffset;
  const float hi = row->displayScale * row->max.value.f + row->displayOffset;
  const float wanted = lo + 0.3f * (hi - lo);
  const float before = DisplayOf(Processor(), index);
  const uint32_t n = component->GetHostParamCount();

  std::mutex m;
  std::condition_variable cv;
  bool held = false;
  bool done = false;
  // The holder keeps the processor lock from before held is set until done is set, so the whole
  // busy block falls inside that time. Both flags are guarded by m.
  std::thread holder([&] {
    Processor().Lock();
    {
      std::lock_guard<std::mutex> g(m);
      held = true;
    }
    cv.notify_all();
    std::unique_lock<std::mutex> u(m);
    cv.wait(u, [&] { return done; });
    Processor().Unlock();
  });
  {
    // Without this wait the block could run before the holder has the lock and would then be an
    // ordinary one.
    std::unique_lock<std::mutex> u(m);
    cv.wait(u, [&] { return held; });
  }
  Block block(128);
  FillTone(block);
  changes->add(index, 0, Normalized(index, wanted));
  changes->add(n + 11, 0, 1.0);
  block.context.state = Vst::ProcessContext::kTempoValid;
  block.context.tempo = 133.0;
  // Read while the holder has the lock, so the status poll must not wait for it.
  const float tempoBefore = StatusTempo();
  // The lock is freed further down, by this same thread setting done; a process call that waited
  // for it would never return.
  ASSERT_EQ(Run(block), kResultOk);
  // The busy block: the dry input fading out.
  const double step = -8.0 / 128.0;
  // The gain falls by 8 octaves over the 128 frames: 1 at sample 0, 2^-4 or 0.0625 at sample 64,
  // about 0.004 at sample 127.
  for (size_t c = 0; c < 2; ++c)
    for (size_t i = 0; i < 128; ++i)
      ASSERT_NEAR(block.outputs[c][i], block.inputs[c][i] * std::exp2(step * static_cast<double>(i)), 1e-6)
          << c << " " << i;
  EXPECT_EQ(StatusTempo(), tempoBefore);
  EXPECT_EQ(Processor().GetLastMidiValue(11), -1);
  {
    std::lock_guard<std::mutex> g(m);
    done = true;
  }
  cv.notify_all();
  holder.join();
  // DisplayOf takes the processor lock itself, so it has to come after the holder has ended.
  EXPECT_EQ(DisplayOf(Processor(), index), before);

  // Nothing is queued for this block and its tempo flag is off, so the value, the 133 and the
  // controller's 127 can come just from what the busy block kept.
  block.context.state = 0;
  ASSERT_EQ(Run(block), kResultOk);
  EXPECT_NEAR(DisplayOf(Processor(), index), wanted, std::fabs(hi - lo) * 1e-3f);
  EXPECT_EQ(StatusTempo(), 133.0f);
  EXPECT_EQ(Processor().GetLastMidiValue(11), 127);
}

TEST_F(ComponentTest, BypassedMonoInputIsCopiedToBothOutputs) {
  Vst::SpeakerArrangement mono = Vst::SpeakerArr::kMono;
  Vst::SpeakerArrangement stereo = Vst::SpeakerArr::kStereo;
  ASSERT_EQ(component->setBusArrangements(&mono, 1, &stereo, 1), kResultOk);
  TorsaCore_Param_Value on{};
  on.type = QvParamKind::kBool;
  on.value.b = 1;
  Processor().Lock();
  ASSERT_GE(Processor().SetParameter(kQvIdMasterBypass, &on, kQvChangeSingle), 0);
  Processor().Unlock();
  Block block(256, 1, 2);
  FillTone(block);
  ASSERT_EQ(Run(block), kResultOk);  // the fade to dry
  ASSERT_EQ(Run(block), kResultOk);
  // Compared without a tolerance: once the fade is over, the dry signal must pass bit for bit. The
  // tone is not refilled, so both blocks had the same input.
  EXPECT_EQ(block.outputs[0], block.inputs[0]);
  EXPECT_EQ(block.outputs[1], block.inputs[0]);
}

// ASan tells an overrun: the host's buses are narrower than the core.
TEST_F(ComponentTest, NarrowHostBuffersAreNotOverrun) {
  Block block(256, 1, 1);
  FillTone(block);
  ASSERT_EQ(Run(block), kResultOk);
  // A channel without a buffer, while the block still has 256 frames to deliver.
  block.outPointers[0] = nullptr;
  ASSERT_EQ(Run(block), kResultOk);
}

TEST_F(ComponentTest, RendersAToneThroughTheCore) {
  Block block(256);
  double energy = 0.0;
  // The squares are summed over 40 * 256 = 10240 frames, so a silent start does not fail the test
  // and samples of opposite sign cannot cancel.
  for (int b = 0; b < 40; ++b) {
    FillTone(block);
    ASSERT_EQ(Run(block), kResultOk);
    for (const auto& c : block.outputs)
      for (float s : c) energy += static_cast<double>(s) * s;
  }
  EXPECT_GT(energy, 0.0);
}

TEST_F(ComponentTest, ChangeOnTheUiThreadGoesToHostAndController) {
  const uint32_t index = FloatRow();
  const QvParamDef* row = Processor().GetParamRow(index);
  const float lo = row->displayScale * row->min.value.f + row->displayOffset;
  const float hi = row->displayScale * row->max.value.f + row->displayOffset;
  component->HostParameterChanged(index, lo + 0.5f * (hi - lo), true);
  const auto edits = handler->calls();
  ASSERT_EQ(edits.size(), 3u);
  EXPECT_EQ(edits[0].kind, HostKit::RecordingComponentHandler::Kind::kBeginEdit);
  EXPECT_EQ(edits[1].kind, HostKit::RecordingComponentHandler::Kind::kPerformEdit);
  // The handler gets the normalised value: the middle of the display range is 0.5, whatever the
  // row's units.
  EXPECT_NEAR(edits[1].value, 0.5, 1e-5);
  EXPECT_EQ(edits[2].kind, HostKit::RecordingComponentHandler::Kind::kEndEdit);
  ASSERT_EQ(peer->received.size(), 1u);
  EXPECT_EQ(peer->received[0].id, QvBridgeMessage::kHostParameterChange);
  EXPECT_EQ(peer->received[0].hostIndex, static_cast<int32_t>(index));
  EXPECT_NEAR(peer->received[0].hostValue, 0.5f, 1e-5f);
  EXPECT_TRUE(peer->received[0].hasPluginParam);

  // The count itself is the first index past the table. It is dropped, and the handler stays at
  // three calls.
  component->HostParameterChanged(component->GetHostParamCount(), 0.0f, true);
  EXPECT_EQ(handler->calls().size(), 3u);
}

TEST_F(ComponentTest, ChangeInsideProcessGoesOutWithTheBlock) {
  const uint32_t index = FloatRow();
  const QvParamDef* row = Processor().GetParamRow(index);
  const float lo = row->displayScale * row->min.value.f + row->displayOffset;
  const float hi = row->displayScale * row->max.value.f + row->displayOffset;
  // A learned controller: the processor reports the change it makes.
  Assign(index, 1);
  // 0.25 * 127 is 31.75, rounded to controller value 32.
  changes->add(component->GetHostParamCount() + 1, 0, 0.25);
  Block block(64);
  ASSERT_EQ(Run(block), kResultOk);
  // Within process the change reaches neither handler nor peer; it leaves as one point at offset 0
  // in the block's output changes.
  EXPECT_TRUE(handler->calls().empty());
  EXPECT_TRUE(peer->received.empty());
  ASSERT_EQ(outChanges->getParameterCount(), 1);
  Vst::IParamValueQueue* queue = outChanges->getParameterData(0);
  EXPECT_EQ(queue->getParameterId(), index);
  ASSERT_EQ(queue->getPointCount(), 1);
  int32 offset = -1;
  Vst::ParamValue v = 0.0;
  ASSERT_EQ(queue->getPoint(0, offset, v), kResultOk);
  EXPECT_EQ(offset, 0);
  // The reported value is that of the rounded controller, 32/127 or about 0.252, and not the 0.25
  // that came in.
  EXPECT_NEAR(v, Normalized(index, lo + (hi - lo) * 32.0f / 127.0f), 1e-5);
}

TEST_F(ComponentTest, PresetContentsChangedNotifiesTheController) {
  component->PresetContentsChanged();
  ASSERT_EQ(peer->received.size(), 1u);
  EXPECT_EQ(peer->received[0].id, QvBridgeMessage::kPresetContentsChanged);
}

}  // namespace
}  // namespace componenttest
