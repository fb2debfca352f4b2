// The debug tap writes "QvSPB_DebugOutput.bin" in the current folder. This
// test produces the file that check_debug_output.py reads: a 100 Hz sine
// tone over one full period on stream 7, and a known ramp on stream 3 that
// is switched off for five blocks. It runs in whatever folder it is started
// in; the script starts it in a fresh one.
#include <cstdio>

#include "engine/blocks/tests/host_fixture.h"

namespace {

TEST_F(HostTest, DebugOutputTapWritesSineAndRampRecords) {
  BlockHost_Block* sine = place(9100);
  BlockHost_Block* tapSine = place(11002);
  BlockHost_Block* tapRamp = place(11002);
  blockHost_setInt(tapSine, 1, 7);
  blockHost_setInt(tapRamp, 1, 0x10003);  // only the low 16 bits are written

  for (int32_t b = 0; b < 30; ++b) {  // 480 samples: one period at 100 Hz
    blockHost_process(sine);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      blockHost_in(tapSine, 0)[i] = blockHost_out(sine, 0)[i];
      blockHost_in(tapRamp, 0)[i] = static_cast<float>(b * BLOCKHOST_N + i) / 256.0f - 1.0f;
    }
    blockHost_setInt(tapRamp, 2, (b >= 10 && b < 15) ? 0 : 1);
    blockHost_process(tapSine);
    blockHost_process(tapRamp);
  }
  std::fflush(nullptr);

  // 30 sine records and 25 ramp records of 16 + 64 bytes. The file is opened
  // once per process; when an earlier test of this run opened it in another
  // folder there is nothing here to measure (ctest gives each test a process).
  std::FILE* f = std::fopen("QvSPB_DebugOutput.bin", "rb");
  if (f == nullptr) GTEST_SKIP() << "the debug file was opened by an earlier test of this process";
  std::fseek(f, 0, SEEK_END);
  EXPECT_EQ(std::ftell(f), 55 * 80);
  std::fclose(f);
}

}  // namespace
