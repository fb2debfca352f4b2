// Render allocates nothing: every heap block this thread asks for while the
// adapter renders is counted through the sanitizer runtime's allocation
// hooks. Other threads (the engine's own) are not counted. Without a
// sanitizer runtime nothing can be seen and the test is skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "adapter_fixture.h"
#include "plugin/core/testing/render_stage.h"

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*))
    __attribute__((weak));

namespace {

thread_local bool t_counting = false;
thread_local size_t t_allocations = 0;

void OnMalloc(const volatile void*, size_t) {
  if (t_counting) ++t_allocations;
}
void OnFree(const volatile void*) {}

bool HooksAvailable() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
  return installed;
}

struct Case {
  const char* name;
  float rate;
  bool instance;
  uint32_t numOut;
};

class RenderAllocations : public AdapterFixture, public ::testing::WithParamInterface<Case> {
 protected:
  renderstage::Staged staged;
};

TEST_P(RenderAllocations, AreNone) {
  if (!HooksAvailable()) GTEST_SKIP() << "no sanitizer runtime to count allocations";
  const Case& c = GetParam();
  if (c.instance) StartQuietly();
  renderstage::TheStage().mode = renderstage::Mode::kForward;
  renderstage::TheStage().record = false;
  // Blocks longer than maxBlock go in pieces, which must not allocate either.
  ASSERT_EQ(adapter->Prepare(c.rate, 256, 2, c.numOut), 0);
  std::vector<float> in(1024), left(1024), right(1024);
  for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<float>(0.5 * std::sin(0.05 * i));
  const float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {left.data(), right.data()};
  // The first blocks may touch what the engine makes on first use.
  for (int k = 0; k < 4; ++k) adapter->Render(ins, outs, 256, 2, c.numOut);
  t_allocations = 0;
  t_counting = true;
  for (int k = 0; k < 40; ++k) {
    adapter->Render(ins, outs, k % 2 ? 1024 : 256, 2, c.numOut);
    QvMeterLevels levels{2, {}, {}};
    adapter->GetMeterLevels(k % 2, &levels);
  }
  t_counting = false;
  EXPECT_EQ(t_allocations, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderAllocations,
                         ::testing::Values(Case{"At48000", 48000.0f, true, 2},
                                           Case{"At44100", 44100.0f, true, 2},
                                           Case{"At96000Mono", 96000.0f, true, 1},
                                           Case{"At44100WithoutInstance", 44100.0f, false, 2}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
