// Debug taps of engines rendering on separate threads share one file: it is
// opened once, and every record arrives whole.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/blocks/tests/host_fixture.h"

namespace {

uint64_t get64(const unsigned char* p) {
  uint64_t v = 0;
  for (int b = 7; b >= 0; --b) v = (v << 8) | p[b];
  return v;
}

TEST(DebugOutputThreads, TwoEnginesWriteWholeRecordsToOneFile) {
  // A folder of its own: the file name is fixed and other tests write it too.
  char folder[] = "/tmp/iw_debug_tap_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(folder), 0);

  constexpr int32_t kBlocks = 300;
  BlockHost_Engine engines[2];
  for (BlockHost_Engine& e : engines) ASSERT_EQ(blockHost_start(&e), TORSACORE_OK);
  BlockHost_Block taps[2];
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&, t] {
      blockHost_place(&engines[t], &taps[t], 11002);
      blockHost_setInt(&taps[t], 1, 100 + t);
      for (int32_t b = 0; b < kBlocks; ++b) {
        for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(&taps[t], 0)[i] = static_cast<float>(t * 1000 + b);
        blockHost_process(&taps[t]);
      }
    });
  }
  for (std::thread& th : threads) th.join();
  std::fflush(nullptr);

  std::vector<unsigned char> data(2 * kBlocks * 80 + 1);
  size_t size = 0;
  std::FILE* f = std::fopen("QvSPB_DebugOutput.bin", "rb");
  if (f != nullptr) {
    size = std::fread(data.data(), 1, data.size(), f);
    std::fclose(f);
  }
  uintptr_t ids[2];
  for (int t = 0; t < 2; ++t) {
    ids[t] = reinterpret_cast<uintptr_t>(taps[t].ctx.coef);
    blockHost_remove(&taps[t]);
    blockHost_stop(&engines[t]);
  }
  std::remove("QvSPB_DebugOutput.bin");
  ASSERT_EQ(chdir(previous), 0);
  rmdir(folder);
  // The file is opened once per process: when an earlier test of this run
  // opened it elsewhere, there is nothing here to read. ctest runs every
  // test in a process of its own.
  if (f == nullptr) GTEST_SKIP() << "the debug file was opened by an earlier test of this process";
  ASSERT_EQ(size, 2u * kBlocks * 80);

  int32_t next[2] = {0, 0};
  for (size_t pos = 0; pos < size; pos += 80) {
    const unsigned char* r = &data[pos];
    ASSERT_EQ(r[0] | (r[1] << 8), BLOCKHOST_N);
    const int t = (r[2] | (r[3] << 8)) - 100;
    ASSERT_TRUE(t == 0 || t == 1);
    EXPECT_EQ(get64(r + 8), ids[t]);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      float v;
      std::memcpy(&v, r + 16 + 4 * i, sizeof v);
      ASSERT_EQ(v, static_cast<float>(t * 1000 + next[t]));
    }
    ++next[t];  // each engine's records come in its own order
  }
  EXPECT_EQ(next[0], kBlocks);
  EXPECT_EQ(next[1], kBlocks);
}

}  // namespace
