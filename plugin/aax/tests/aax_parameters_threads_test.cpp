// Controllers moving a parameter on the render thread while the host's main
// thread reads the AAX parameter, its text and the plug-in's notices.
#include <atomic>
#include <thread>

#include "aax_process_fixture.h"
#include "plugin/core/params/param_values.h"

namespace aaxtest {
namespace {

class AaxParametersThreads : public AaxProcessTest {};

TEST_F(AaxParametersThreads, RenderThreadChangesReachTheHostWhileItReads) {
  ASSERT_EQ(Make(2, 2), AAX_SUCCESS);
  uint32_t index = 0;
  while (Processor().GetParamRow(index)->defaultValue.type != kQvValueFloat) ++index;
  const QvParamDef row = *Processor().GetParamRow(index);
  Assign(row.id, 9);
  AAX_IParameter* parameter = process->Parameters().GetParameter(static_cast<int32_t>(index));
  ASSERT_NE(parameter, nullptr);
  Buffers b(64, 2, 2);
  std::atomic<bool> done{false};
  std::atomic<uint32_t> notices{0};
  std::thread render([&] {
    for (uint32_t k = 0; k < 200; ++k) {
      midi.Clear();
      midi.Add(0, {0xB0, 9, static_cast<uint8_t>(k % 2 == 0 ? 0 : 127)});
      Render(b);
    }
    done.store(true);
  });
  AAX_CParameterNotices::Notice notice{};
  AAX_CString text;
  while (!done.load()) {
    float v = 0.0f;
    parameter->GetValueAsFloat(&v);
    parameter->GetValueString(&text);
    while (process->Parameters().Notices().Take(&notice)) notices.fetch_add(notice.index == index ? 1 : 0);
  }
  render.join();
  while (process->Parameters().Notices().Take(&notice)) notices.fetch_add(notice.index == index ? 1 : 0);
  EXPECT_GT(notices.load(), 0u);
  // The last controller (127) holds in both.
  float v = 0.0f;
  ASSERT_TRUE(parameter->GetValueAsFloat(&v));
  EXPECT_NEAR(v, parameter->GetMaximumReal(), 1e-3 * (parameter->GetMaximumReal() - parameter->GetMinimumReal()) + 1e-4);
}

}  // namespace
}  // namespace aaxtest
