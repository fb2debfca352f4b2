// The audio thread's try of the lock and its host changes against a UI
// thread's locked changes and the worker's model changes.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "processor_fixture.h"

namespace processortest {
namespace {

using ProcessorThreads = ProcessorFixture;

// Both threads change parameters on one processor, the audio thread only when TryLock succeeds.
// Afterwards the state must be settled and consistent, whatever the interleaving was.
TEST_F(ProcessorThreads, AudioHostChangesAgainstLockedEditorChanges) {
  Make();
  StartQuietly();
  CloseEchoWindow();
  std::atomic<bool> editorDone{false};
  std::atomic<int> audioBlocks{0};
  std::atomic<int> busyBlocks{0};

  std::thread audio([&] {
    // Runs until the editor is done and at least 200 block numbers have passed. Busy tries use up
    // numbers too, since continue still advances block.
    for (int block = 0; !editorDone.load() || block < 200; ++block) {
      if (!processor->TryLock()) {
        ++busyBlocks;
        std::this_thread::yield();
        continue;
      }
      const TorsaCore_Param_Value level = F(-0.01f * static_cast<float>(block % 100));
      EXPECT_GE(processor->SetParameter(0x201, &level, 5), 0);
      if (block % 60 == 0) {
        // Block 0 asks for 9, block 60 for 10, block 120 for 9 again; a busy try at such a block
        // skips the change.
        const TorsaCore_Param_Value amp = I(block % 120 == 0 ? 9 : 10);
        EXPECT_EQ(processor->SetParameter(kQvIdAmpType, &amp, 5), 0);
      }
      TorsaCore_Param_Value read{};
      EXPECT_EQ(processor->GetParameter(0x201, &read), 0);
      processor->Unlock();
      ++audioBlocks;
      // Bounds the loop should the editor never finish.
      if (block > 100000) break;
    }
  });

  std::thread editor([&] {
    for (int k = 0; k < 100; ++k) {
      processor->Lock();
      const TorsaCore_Param_Value fader = F(-0.05f * static_cast<float>(k));
      // The last argument alternates between 0 and 4, 50 times each, which matches the 50 history
      // pushes expected at the end.
      EXPECT_EQ(processor->SetParameter(kQvIdMasterFader, &fader, k % 2 == 0 ? 0 : 4), 0);
      TorsaCore_Param_Value read{};
      // Read back under the same lock, so no audio change can come between.
      EXPECT_EQ(processor->GetParameter(kQvIdMasterFader, &read), 0);
      EXPECT_TRUE(SameValue(read, fader));
      processor->Unlock();
    }
    editorDone.store(true);
  });

  editor.join();
  audio.join();
  // Polls without the lock, for 10000 sleeps of 1 ms at most.
  for (int k = 0; k < 10000 && processor->HasDeferredChanges(); ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  processor->Lock();
  EXPECT_FALSE(processor->HasDeferredChanges());
  TorsaCore_Param_Value amp{};
  EXPECT_EQ(processor->GetParameter(kQvIdAmpType, &amp), 0);
  EXPECT_TRUE(amp.value.i == 9 || amp.value.i == 10);
  // Either amp may be the last one set, but the model must belong to it: 21 for 9, 22 for 10.
  EXPECT_EQ(processor->GetAdapter().GetModelForPositionCode(11), amp.value.i == 9 ? 21 : 22);
  processor->Unlock();
  EXPECT_GT(audioBlocks.load(), 0);
  EXPECT_EQ(history.pushes.size(), 50u);
}

}  // namespace
}  // namespace processortest
