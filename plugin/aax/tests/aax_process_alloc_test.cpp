// RenderAudio allocates nothing after the first buffer: every heap block
// this thread asks for while the process object renders is counted through
// the sanitizer runtime's allocation hooks. Without a sanitizer runtime
// nothing can be seen and the test is skipped.
#include "aax_process_fixture.h"
#include "plugin/core/params/param_values.h"
#include "plugin/core/testing/thread_allocations.h"

namespace aaxtest {
namespace {

TEST_F(AaxProcessTest, RenderAudioAllocatesNothingAfterTheFirstBuffer) {
  if (!ThreadAllocations::Available()) GTEST_SKIP() << "no sanitizer runtime to count allocations";
  ASSERT_EQ(Make(1, 2), AAX_SUCCESS);
  uint32_t floatRows[4] = {};
  for (uint32_t k = 0, n = 0; k < Processor().GetParameterCount() && n < 4; ++k) {
    if (Processor().GetParamRow(k)->defaultValue.type == kQvValueFloat) floatRows[n++] = k;
  }
  Assign(Processor().GetParamRow(floatRows[0])->id, 5);
  transport.SetTempo(128.0);
  Buffers b(256, 1, 2);
  Render(b);
  for (int k = 0; k < 8; ++k) {
    for (uint32_t r = 0; r < 4; ++r) {
      const QvParamDef* row = Processor().GetParamRow(floatRows[r]);
      const float v = k % 2 == 0 ? row->min.value.f : row->max.value.f;
      process->SetSynchronizedValue(std::to_string(floatRows[r]).c_str(), AAX_StandInValue::Float(v));
    }
    midi.Clear();
    midi.Add(3, {0xB0, 5, static_cast<uint8_t>(k * 10)});
    midi.Add(9, {0xB0, 6, 64});
    EXPECT_EQ(ThreadAllocations::During([&] { Render(b); }), 0u) << "buffer " << k;
  }
}

}  // namespace
}  // namespace aaxtest
