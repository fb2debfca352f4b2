// The audio thread's try of the lock and its host changes against a UI
// thread's locked changes and the worker's model changes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "audio_fixture.h"
#include "plugin/core/processor/external_notification_center.h"

namespace processortest {
namespace {

using ProcessorThreads = ProcessorFixture;
using ProcessorAudioThreads = AudioFixture;

// Runs the processor from several threads at once, then checks the state they leave behind. The
// audio thread only tries the lock, so a held lock costs it a block but never a wait, while the
// editor thread blocks for it. Results that depend on timing are just counted; the firm checks
// come after the joins, on the amplifier, the history and the number of notifications. The audio
// loops run on until the editor is done and at least 200 rounds have passed.
TEST_F(ProcessorThreads, AudioHostChangesAgainstLockedEditorChanges) {
  Make();
  ASSERT_EQ(processor->SetupProcessing(48000.0f, 128, 2, 2, false), 0);
  StartQuietly();
  std::vector<float> input(128, 0.25f), left(128), right(128);
  float* ins[2] = {input.data(), input.data()};
  float* outs[2] = {left.data(), right.data()};
  CloseEchoWindow();
  std::atomic<bool> editorDone{false};
  std::atomic<int> audioBlocks{0};
  std::atomic<int> busyBlocks{0};

  std::thread audio([&] {
    for (int block = 0; !editorDone.load() || block < 200; ++block) {
      if (!processor->TryLock()) {
        ++busyBlocks;
        std::this_thread::yield();
        continue;
      }
      // The amplifier changes count the blocks that got the lock: counted by
      // tries, every one of them could meet the editor's lock and none apply.
      const int locked = audioBlocks.load();
      const TorsaCore_Param_Value level = F(-0.01f * static_cast<float>(block % 100));
      EXPECT_GE(processor->SetParameter(0x201, &level, 5), 0);
      if (locked % 60 == 0) {
        // The amplifier alternates by locked blocks: 0 gives 9, 60 gives 10, 120 gives 9 again.
        const TorsaCore_Param_Value amp = I(locked % 120 == 0 ? 9 : 10);
        EXPECT_EQ(processor->SetParameter(kQvIdAmpType, &amp, 5), 0);
      }
      TorsaCore_Param_Value read{};
      EXPECT_EQ(processor->GetParameter(0x201, &read), 0);
      processor->Render(ins, outs, 128, false);
      processor->Unlock();
      ++audioBlocks;
      if (block > 100000) break;
    }
  });

  std::thread editor([&] {
    for (int k = 0; k < 100; ++k) {
      processor->Lock();
      const TorsaCore_Param_Value fader = F(-0.05f * static_cast<float>(k));
      // Even rounds use change kind 0, which enters the history, and odd rounds kind 4, which does
      // not. The 100 rounds thus make the 50 pushes checked at the end.
      EXPECT_EQ(processor->SetParameter(kQvIdMasterFader, &fader, k % 2 == 0 ? 0 : 4), 0);
      TorsaCore_Param_Value read{};
      EXPECT_EQ(processor->GetParameter(kQvIdMasterFader, &read), 0);
      // The value must be the one just set, since the audio thread cannot change anything while
      // this lock is held.
      EXPECT_TRUE(SameValue(read, fader));
      processor->Unlock();
    }
    editorDone.store(true);
  });

  editor.join();
  audio.join();
  // Model changes finish on the worker after the joins, so the test polls for them, up to 10000
  // rounds of 1 ms. The lock is not held here.
  for (int k = 0; k < 10000 && processor->HasDeferredChanges(); ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  processor->Lock();
  EXPECT_FALSE(processor->HasDeferredChanges());
  TorsaCore_Param_Value amp{};
  EXPECT_EQ(processor->GetParameter(kQvIdAmpType, &amp), 0);
  EXPECT_TRUE(amp.value.i == 9 || amp.value.i == 10);
  // Which amplifier came last depends on timing, but its model must match it: 9 goes with 21 and
  // 10 with 22.
  EXPECT_EQ(processor->GetAdapter().GetModelForPositionCode(11), amp.value.i == 9 ? 21 : 22);
  processor->Unlock();
  EXPECT_GT(audioBlocks.load(), 0);
  EXPECT_EQ(history.pushes.size(), 50u);
}

// The audio thread renders, busy or not, takes controllers and the host
// tempo; the editor changes parameters under the lock and polls the status
// and the notifications; a third thread broadcasts between two instances.
TEST_F(ProcessorAudioThreads, AudioEntryAgainstEditorPollsAndBroadcasts) {
  Ready(2, 2);
  renderstage::TheStage().mode = renderstage::Mode::kCopy;
  QvPluginProcessor2 other(0, nullptr, 2, 2);
  processor->Lock();
  ASSERT_EQ(processor->SetMidiAssign(0x201, 7), 0);
  ASSERT_EQ(processor->SetMidiAssign(kQvIdMasterBypass, 8), 0);
  processor->Unlock();
  std::atomic<bool> editorDone{false};
  std::atomic<int> busy{0};
  std::atomic<int> received{0};

  std::thread audio([&] {
    Stereo in;
    Stereo out;
    for (int block = 0; !editorDone.load() || block < 200; ++block) {
      if (processor->TryLock()) {
        processor->OnMidiCCActivity(0, block % 2 ? 7 : 8, static_cast<uint8_t>(block % 128), false);
        processor->HandleMidiCC(7, static_cast<uint8_t>((block * 7) % 128));
        // Each third block renders in place, with the input buffers also used as output.
        processor->Render(in.Ptrs(), block % 3 ? out.Ptrs() : in.Ptrs(), kBlock, false);
        // Rounds divisible by 50 drop the host tempo; the others send 100 to 106, so following is
        // switched off and on while the editor polls.
        processor->SetHostTempo(block % 50 != 0, 100.0 + block % 7);
        processor->Unlock();
      } else {
        ++busy;
        // Without the lock the block is still rendered, with the last argument true to say that
        // the processor is busy.
        processor->Render(in.Ptrs(), out.Ptrs(), kBlock, true);
      }
      if (block > 100000) break;
    }
  });

  std::thread editor([&] {
    uint8_t status[QvPluginProcessor2::kRealTimeStatusBytes];
    uint8_t reply[QvPluginProcessor2::kNotificationReplyBytes];
    for (int k = 0; k < 300; ++k) {
      processor->Lock();
      const TorsaCore_Param_Value fader = F(-0.05f * static_cast<float>(k % 40));
      processor->SetParameter(kQvIdMasterFader, &fader, 4);
      const TorsaCore_Param_Value bypass = B(k % 20 < 10);
      processor->SetParameter(kQvIdMasterBypass, &bypass, 4);
      processor->Unlock();
      processor->GetRealTimeStatus(status);
      processor->PopExternalNotifications(reply);
      // The first byte is the low byte of the little-endian count, and it is enough because a
      // reply holds at most 8 items.
      received += static_cast<int>(reply[0]);
    }
    editorDone.store(true);
  });

  std::thread broadcaster([&] {
    for (int k = 0; k < 500; ++k) {
      // Odd rounds send from the processor and reach the other instance; even rounds send from the
      // other one and reach the processor, 250 of the 500.
      K47ExternalPluginNotificationCenter::Instance().Broadcast(k % 2 ? processor.get() : &other,
                                                                {k, 0, 0, 0});
    }
  });

  broadcaster.join();
  editor.join();
  audio.join();
  uint8_t reply[QvPluginProcessor2::kNotificationReplyBytes];
  // What the editor did not collect is drained after the joins. The 250 items fit the queue of
  // 1023, so none can be lost even if the editor stopped polling early.
  do {
    processor->PopExternalNotifications(reply);
    received += static_cast<int>(reply[0]);
  } while (reply[0] != 0);
  // Every other broadcast came from the other instance.
  EXPECT_EQ(received.load(), 250);
}

}  // namespace
}  // namespace processortest
