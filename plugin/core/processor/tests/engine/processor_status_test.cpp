// The editor's real-time status record, host tempo following and the queue
// of notifications between the instances of the process.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "audio_fixture.h"
#include "plugin/core/base/byte_order.h"
#include "plugin/core/processor/external_notification_center.h"

namespace processortest {
namespace {

using Status = std::vector<uint8_t>;

// Checks the record that GetRealTimeStatus fills, by driving a processor with audio, controllers
// and tempo under a hand-moved clock and decoding bytes at fixed offsets. Read fetches a whole
// record, and Int and Float pick little-endian fields out of it. Reading is not neutral: it
// consumes the last controller, so a test that checks several fields keeps one record. Tempo and
// controller calls are made under the processor's lock, while Read takes none. The last tests
// cover the notification queue, whose replies use the same byte order.
struct ProcessorStatus : AudioFixture {
  Status Read() {
    Status s(QvPluginProcessor2::kRealTimeStatusBytes);
    EXPECT_EQ(processor->GetRealTimeStatus(s.data()), 0);
    return s;
  }
  static int32_t Int(const Status& s, size_t at) {
    return static_cast<int32_t>(QvByteOrder::LoadU32LE(s.data() + at));
  }
  // The field is loaded as an integer first so that the byte order is settled, then its bits are
  // copied, because a pointer cast to float would break the aliasing rules.
  static float Float(const Status& s, size_t at) {
    float f = 0.0f;
    const uint32_t bits = QvByteOrder::LoadU32LE(s.data() + at);
    std::memcpy(&f, &bits, 4);
    return f;
  }
};

TEST_F(ProcessorStatus, RenderAliveForUnderFiftyMilliseconds) {
  Ready(2, 2, false);
  EXPECT_EQ(Read()[0], 0);
  Stereo in;
  Stereo out;
  clock.Advance(1000);
  RenderLocked(in.Ptrs(), out.Ptrs());
  // The limit is exclusive: 49 ms after the block byte 0 still reads 1, and at exactly 50 ms it
  // reads 0.
  clock.Advance(49);
  EXPECT_EQ(Read()[0], 1);
  clock.Advance(1);
  EXPECT_EQ(Read()[0], 0);
}

TEST_F(ProcessorStatus, LastControllerIsReportedOnce) {
  Ready(2, 2, false);
  processor->Lock();
  EXPECT_EQ(processor->OnMidiCCActivity(0, 20, 5, false), 2);
  processor->Unlock();
  Status s = Read();
  EXPECT_EQ(s[1], 1);
  EXPECT_EQ(s[2], 20);
  // The first Read took the controller, so the second finds flag 0 and 255, the mark for no
  // controller.
  s = Read();
  EXPECT_EQ(s[1], 0);
  EXPECT_EQ(s[2], 255);
  processor->Lock();
  // With true as its last argument the call leaves nothing to report, so byte 2 stays at 255.
  processor->OnMidiCC(21, 5, true);
  processor->Unlock();
  EXPECT_EQ(Read()[2], 255);
}

TEST_F(ProcessorStatus, MetersTempoAndTunerFields) {
  Ready(2, 2);
  Stereo in;
  Stereo out;
  RenderLocked(in.Ptrs(), out.Ptrs());
  Status s = Read();
  EXPECT_EQ(Int(s, 4), 2);
  EXPECT_NEAR(Float(s, 8), -6.02f, 0.05f);    // input left peak 0.5
  EXPECT_NEAR(Float(s, 12), -12.04f, 0.05f);  // input right peak 0.25
  // Meter groups are 16 bytes apart from offset 4, so the second group has its channel count at 4
  // + 16 = 20 and its left level at 24.
  EXPECT_EQ(Int(s, 20), 2);
  EXPECT_NEAR(Float(s, 24), -6.02f, 0.05f);
  // The five other groups sit at offsets 36 to 100 and have no channels. The seventh ends at 4 +
  // 16 * 7 = 116, where the tempo begins.
  for (size_t e = 2; e < 7; ++e) EXPECT_EQ(Int(s, 4 + 16 * e), 0) << e;
  // The host tempo leads from the start; 0 until the host gives one.
  EXPECT_EQ(Float(s, 116), 0.0f);
  EXPECT_EQ(s[120], 0);
  EXPECT_EQ(Int(s, 124), 0);
  // Three seconds on, with nothing new, the meters read silence.
  clock.Advance(3000);
  s = Read();
  // Silence is reported as the floor of -120 dB, not as minus infinity.
  EXPECT_EQ(Float(s, 8), -120.0f);

  processor->Lock();
  EXPECT_EQ(processor->SetHostTempo(true, 133.0), 0);
  processor->Unlock();
  s = Read();
  EXPECT_EQ(Float(s, 116), 133.0f);
  processor->Lock();
  processor->SetHostTempo(false, 0.0);
  processor->Unlock();
  s = Read();
  // Byte 120 turns to 1 once the preset tempo leads; it was 0 while the host led.
  EXPECT_EQ(s[120], 1);
  const TorsaCore_Param_Value preset = Get(kQvIdPresetTempo);
  EXPECT_EQ(Float(s, 116), preset.type == kQvValueFloat ? preset.value.f : 0.0f);
}

// The locked blocks read the preset tempo of the preset that is current,
// also after an A/B switch has put the other preset's values in its place.
TEST_F(ProcessorStatus, PresetTempoFollowsTheABSwitch) {
  Ready(2, 2);
  processor->Lock();
  // The host tempo leads on a new processor, so it must be switched off before offset 116 can show
  // the preset's value.
  processor->SetHostTempo(false, 0.0);
  processor->Unlock();
  ASSERT_EQ(Set(kQvIdPresetTempo, F(97.0f), kQvChangeSingle), 0);
  Stereo in;
  Stereo out;
  RenderLocked(in.Ptrs(), out.Ptrs());
  EXPECT_EQ(Float(Read(), 116), 97.0f);
  ASSERT_EQ(Set(kQvIdAbSelection, I(1), kQvChangeSingle), 0);
  const TorsaCore_Param_Value b = Get(kQvIdPresetTempo);
  ASSERT_EQ(b.type, kQvValueFloat);
  // If B also held 97, the check after the switch could not tell a stale tempo from the right one.
  ASSERT_NE(b.value.f, 97.0f);
  RenderLocked(in.Ptrs(), out.Ptrs());
  EXPECT_EQ(Float(Read(), 116), b.value.f);
  ASSERT_EQ(Set(kQvIdAbSelection, I(0), kQvChangeSingle), 0);
  RenderLocked(in.Ptrs(), out.Ptrs());
  EXPECT_EQ(Float(Read(), 116), 97.0f);
}

TEST_F(ProcessorStatus, TunerWithoutAnInstanceReportsNoInstance) {
  Ready(2, 2, false);
  processor->SetTuner(true);
  Stereo in;
  Stereo out;
  RenderLocked(in.Ptrs(), out.Ptrs());
  EXPECT_EQ(Int(Read(), 124), -1000007);
}

TEST_F(ProcessorStatus, PresetTempoTakesOverOnceFromAFreshProcessor) {
  Ready(2, 2);
  enginelog::Calls().clear();
  processor->Lock();
  EXPECT_EQ(processor->SetHostTempo(false, 0.0), 0);
  EXPECT_EQ(processor->SetHostTempo(false, 0.0), 0);
  processor->Unlock();
  EXPECT_EQ(enginelog::CallsOf("setGlobalParameter(14"),
            std::vector<std::string>{"setGlobalParameter(14,b0)"});
  // Two engine calls cover both SetHostTempo calls: the switch of parameter 14 and one other
  // parameter. The repeated call therefore adds none.
  EXPECT_EQ(enginelog::CallsOf("setGlobalParameter(").size(), 2u);
}

TEST_F(ProcessorStatus, TheSameHostTempoTwiceCallsTheEngineOnce) {
  Ready(2, 2);
  enginelog::Calls().clear();
  processor->Lock();
  EXPECT_EQ(processor->SetHostTempo(true, 120.0), 0);
  EXPECT_EQ(processor->SetHostTempo(true, 120.0), 0);
  processor->Unlock();
  EXPECT_EQ(enginelog::CallsOf("setGlobalParameter(").size(), 1u);
  // Back from the preset tempo, following is switched on again first.
  enginelog::Calls().clear();
  processor->Lock();
  processor->SetHostTempo(false, 0.0);
  // The log is emptied between the two calls so that only the return to the host tempo is seen.
  enginelog::Calls().clear();
  processor->SetHostTempo(true, 90.0);
  processor->Unlock();
  EXPECT_EQ(enginelog::CallsOf("setGlobalParameter(14"),
            std::vector<std::string>{"setGlobalParameter(14,b1)"});
}

TEST_F(ProcessorStatus, QueueKeeps1023AndPopsEightOldestFirst) {
  Ready(2, 2, false);
  // A full queue drops what arrives and keeps what it has: of 0 to 1024, the values 1023 and 1024
  // are lost.
  for (int32_t k = 0; k < 1025; ++k) processor->ReceiveExternalNotification({k, k + 1, k + 2, k + 3});
  std::vector<int32_t> seen;
  uint8_t reply[QvPluginProcessor2::kNotificationReplyBytes];
  for (;;) {
    processor->PopExternalNotifications(reply);
    const uint32_t count = QvByteOrder::LoadU32LE(reply);
    ASSERT_LE(count, 8u);
    if (count == 0) break;
    for (uint32_t i = 0; i < count; ++i) {
      // A reply is a 4-byte count followed by 16-byte items of four integers, so item 1 starts at
      // byte 20.
      const uint8_t* item = reply + 4 + 16 * i;
      seen.push_back(static_cast<int32_t>(QvByteOrder::LoadU32LE(item)));
      // The fourth integer was sent as the first plus 3, which shows that an item's fields stay
      // together.
      EXPECT_EQ(QvByteOrder::LoadU32LE(item + 12), QvByteOrder::LoadU32LE(item) + 3);
    }
  }
  ASSERT_EQ(seen.size(), 1023u);
  for (int32_t k = 0; k < 1023; ++k) ASSERT_EQ(seen[k], k);
}

TEST_F(ProcessorStatus, BroadcastReachesTheOtherInstancesOnly) {
  Ready(2, 2, false);
  // The second instance is never started, yet it receives: being constructed is enough to be
  // reached by the center.
  QvPluginProcessor2 other(0, nullptr, 2, 2);
  K47ExternalPluginNotificationCenter::Instance().Broadcast(processor.get(), {7, 1, 2, 3});
  uint8_t reply[QvPluginProcessor2::kNotificationReplyBytes];
  processor->PopExternalNotifications(reply);
  EXPECT_EQ(QvByteOrder::LoadU32LE(reply), 0u);
  other.PopExternalNotifications(reply);
  EXPECT_EQ(QvByteOrder::LoadU32LE(reply), 1u);
  EXPECT_EQ(QvByteOrder::LoadU32LE(reply + 4), 7u);
}

}  // namespace
}  // namespace processortest
