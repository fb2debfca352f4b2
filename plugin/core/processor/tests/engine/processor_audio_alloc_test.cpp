// The audio thread's work allocates nothing: every heap block this thread
// asks for while it renders, handles controllers and takes host changes is
// counted, through this program's own operator new and, with a sanitizer
// runtime, through its allocation hooks (which see malloc as well). Other
// threads (the engine's own) are not counted.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "audio_fixture.h"

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*))
    __attribute__((weak));

namespace {

thread_local bool t_counting = false;
thread_local size_t t_allocations = 0;

}  // namespace

// For the whole program; only the marked thread's calls are counted. A
// sanitizer runtime keeps its own operator new, and its hooks count instead.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
namespace {
void* CountedAllocation(size_t size) noexcept {
  if (t_counting) ++t_allocations;
  return std::malloc(size != 0 ? size : 1);
}
}  // namespace
void* operator new(size_t size) {
  if (void* p = CountedAllocation(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t size) {
  return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return CountedAllocation(size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
#endif

namespace processortest {
namespace {

void OnMalloc(const volatile void*, size_t) {
  if (t_counting) ++t_allocations;
}
void OnFree(const volatile void*) {}

void InstallHooks() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
  (void)installed;
}

struct ProcessorAudioAllocations : AudioFixture {
  void SetUp() override {
    InstallHooks();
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
    t_allocations = 0;
    t_counting = true;
    for (int k = 2; k < 40; ++k) work(k);
    t_counting = false;
    return t_allocations;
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
