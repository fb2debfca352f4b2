// The audio thread's work allocates nothing: every heap block this thread
// asks for while it renders, handles controllers and takes host changes is
// counted, through the benchmarks' counting operator new and, with a
// sanitizer runtime, which keeps its own operator new, through its
// allocation hooks (which see malloc as well). Other threads (the engine's
// own) are not counted.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "audio_fixture.h"
#include "plugin/core/testing/thread_allocations.h"
#ifdef IW_COUNTED_NEW
#include "bench/allocation_counter/allocation_counter.h"
#endif

namespace processortest {
namespace {

struct ProcessorAudioAllocations : AudioFixture {
  void SetUp() override {
#if !defined(IW_COUNTED_NEW) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "no counting operator new in this build (the benchmarks are off)";
#endif
    ThreadAllocations::Available();  // installs the sanitizer's hooks where there are some
    Ready(2, 2);
    // The real engine, without the log's strings.
    renderstage::TheStage().mode = renderstage::Mode::kForward;
    QvInstallEngineTable(nullptr);
    processor->Lock();
    ASSERT_EQ(processor->SetMidiAssign(0x201, 7), 0);
    for (uint32_t k = 0; k < 7; ++k) ASSERT_EQ(processor->SetMidiAssign(0x202 + k, 7), 0);
    processor->Unlock();
    // The test's shell keeps its reports in a vector: room made beforehand.
    shell.reports.reserve(4096);
  }
  // Runs work with counting on, after two rounds to let first uses happen.
  template <typename Work>
  size_t Count(Work work) {
    work(0);
    work(1);
#ifdef IW_COUNTED_NEW
    const uint64_t before = CountedAllocationsOnThisThread();
#endif
    size_t allocations = ThreadAllocations::During([&] {
      for (int k = 2; k < 40; ++k) work(k);
    });
#ifdef IW_COUNTED_NEW
    allocations += static_cast<size_t>(CountedAllocationsOnThisThread() - before);
#endif
    return allocations;
  }
  Stereo in;
  Stereo out;
};

TEST_F(ProcessorAudioAllocations, TheCounterSeesAnAllocation) {
  std::vector<std::vector<int>> kept;
  kept.reserve(64);
  EXPECT_EQ(Count([&](int k) { kept.emplace_back(static_cast<size_t>(k + 1)); }), 38u);
}

TEST_F(ProcessorAudioAllocations, Render) {
  EXPECT_EQ(Count([&](int k) {
              processor->Lock();
              if (k % 8 == 0) {
                const TorsaCore_Param_Value on = B(k % 16 == 0);
                processor->SetParameter(kQvIdMasterBypass, &on, kQvChangeFromHost);
              }
              processor->Render(in.Ptrs(), k % 3 == 0 ? in.Ptrs() : out.Ptrs(), kBlock, false);
              processor->SetHostTempo(true, 100.0 + k);
              processor->Unlock();
            }),
            0u);
}

TEST_F(ProcessorAudioAllocations, RenderBusy) {
  EXPECT_EQ(Count([&](int k) {
              processor->Render(in.Ptrs(), k % 2 ? in.Ptrs() : out.Ptrs(), kBlock, true);
              processor->RenderBusy(in.Ptrs(), out.Ptrs(), kBlock);
            }),
            0u);
}

TEST_F(ProcessorAudioAllocations, HostChangesOfOrdinaryIds) {
  EXPECT_EQ(Count([&](int k) {
              processor->Lock();
              const TorsaCore_Param_Value level = F(-0.1f * static_cast<float>(k % 50));
              processor->SetParameter(0x201, &level, kQvChangeFromHost);
              const TorsaCore_Param_Value fader = F(-0.2f * static_cast<float>(k % 50));
              processor->SetParameter(kQvIdMasterFader, &fader, kQvChangeFromHost);
              processor->Unlock();
            }),
            0u);
}

TEST_F(ProcessorAudioAllocations, HandleMidiCC) {
  EXPECT_EQ(Count([&](int k) {
              processor->Lock();
              processor->HandleMidiCC(7, static_cast<uint8_t>(k * 3 % 128));
              processor->OnMidiCC(7, static_cast<uint8_t>(k * 5 % 128), false);
              processor->Unlock();
            }),
            0u);
  // The controller reached its parameters and the shell heard of them.
  EXPECT_FALSE(shell.reports.empty());
}

}  // namespace
}  // namespace processortest
