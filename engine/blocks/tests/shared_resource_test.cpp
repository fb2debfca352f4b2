// The shared-resource windows: a writer and a reader on the same host area,
// and the window kept inside the area whatever the parameters say.
#include <cmath>
#include <ostream>
#include <cstring>

#include "engine/blocks/tests/host_fixture.h"

namespace {

constexpr int32_t kRead = 9121, kWrite = 9122;

class SharedResource : public HostTest {
 protected:
  static constexpr uint32_t kWords = 40;
  // Each area sits between guard words that must never change.
  float store[3][kWords + 2];
  void* areas[3];
  uint32_t words[3] = {kWords, kWords, kWords};

  void SetUp() override {
    HostTest::SetUp();
    for (int a = 0; a < 3; ++a) {
      for (uint32_t i = 0; i < kWords + 2; ++i) store[a][i] = 1000.0f + a;
      areas[a] = &store[a][1];
    }
  }

  void expectGuardsIntact() {
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(store[a][0], 1000.0f + a) << a;
      EXPECT_EQ(store[a][kWords + 1], 1000.0f + a) << a;
    }
  }
};

TEST_F(SharedResource, WriterAndReaderShareTheWindow) {
  BlockHost_Block* w = placeWithResources(kWrite, areas, words);
  BlockHost_Block* r = placeWithResources(kRead, areas, words);
  for (BlockHost_Block* b : {w, r}) {
    blockHost_setInt(b, 1, 2);
    blockHost_setFloat(b, 2, 2.0f);  // two blocks
    blockHost_setFloat(b, 3, 3.7f);  // and three samples: a window of 35
    blockHost_setFloat(b, 4, 0.0f);  // from word 0
  }
  EXPECT_EQ(store[1][1 + 0], 0.0f);  // the first 35 words were cleared
  EXPECT_EQ(store[1][1 + 34], 0.0f);
  EXPECT_EQ(store[1][1 + 35], 1001.0f);

  // The reader, run before the writer in each block, gives back the window's
  // content as it was: the writer's samples come round after 35.
  float written = 0.0f;
  for (int32_t b = 0; b < 5; ++b) {
    blockHost_process(r);
    const float* out = blockHost_out(r, 0);
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) {
      const int32_t n = b * BLOCKHOST_N + i;
      const float expected = n < 35 ? 0.0f : 1.0f + static_cast<float>(n - 35);
      EXPECT_EQ(out[i], expected) << n;
    }
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(w, 0)[i] = ++written;
    blockHost_process(w);
  }
  expectGuardsIntact();
}

TEST_F(SharedResource, AreaThreeIsNotClearedAndNoAreaReadsSilence) {
  BlockHost_Block* r = placeWithResources(kRead, areas, words);
  for (uint32_t i = 0; i < kWords; ++i) store[2][1 + i] = static_cast<float>(i);
  blockHost_setInt(r, 1, 3);
  blockHost_setFloat(r, 2, 1.0f);
  blockHost_process(r);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(r, 0)[i], static_cast<float>(i));

  blockHost_setInt(r, 1, 4);  // none
  fill(blockHost_out(r, 0), 9.0f);
  blockHost_process(r);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(r, 0)[i], 0.0f);

  blockHost_setInt(r, 1, 1);  // an empty window (k = 0, e = 0 after init) reads silence too
  blockHost_setFloat(r, 2, 0.0f);
  fill(blockHost_out(r, 0), 9.0f);
  blockHost_process(r);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(r, 0)[i], 0.0f);
  expectGuardsIntact();
}

TEST_F(SharedResource, WithoutAreasBothBlocksStayQuiet) {
  BlockHost_Block* w = place(kWrite);
  BlockHost_Block* r = place(kRead);
  for (BlockHost_Block* b : {w, r}) {
    blockHost_setFloat(b, 2, 4.0f);
    blockHost_setFloat(b, 4, 3.0f);
  }
  fill(blockHost_in(w, 0), 1.0f);
  fill(blockHost_out(r, 0), 9.0f);
  blockHost_process(w);
  blockHost_process(r);
  for (int32_t i = 0; i < BLOCKHOST_N; ++i) EXPECT_EQ(blockHost_out(r, 0)[i], 0.0f);
}

// Offsets, counts and lengths out of range are cut to the area; the writer
// fills the window it ends up with and nothing beyond.
struct ClampCase {
  const char* what;
  float blocks, extra, offset;
  int32_t windowStart, windowLength;
};

const ClampCase kClamps[] = {
    {"negative offset starts at 0", 1.0f, 0.0f, -5.0f, 0, 16},
    {"offset past the end takes the last word", 1.0f, 0.0f, 100.0f, 39, 1},
    {"window longer than the rest of the area is cut", 2.0f, 0.0f, 30.0f, 30, 10},
    {"negative count gives an empty window", 1.0f, -20.0f, 0.0f, 0, 0},
    {"huge counts do not wrap around", 3e9f, 3e9f, 0.0f, 0, 40},
    {"huge negative offset", 1.0f, 0.0f, -3e9f, 0, 16},
    {"NaN parameters count as 0", NAN, 5.0f, NAN, 0, 5},
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.what; }

class SharedResourceClamps : public SharedResource, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(SharedResourceClamps, WindowStaysInsideTheArea) {
  const ClampCase& c = GetParam();
  BlockHost_Block* w = placeWithResources(kWrite, areas, words);
  for (uint32_t i = 0; i < kWords; ++i) store[0][1 + i] = -1.0f;
  blockHost_setFloat(w, 2, c.blocks);
  blockHost_setFloat(w, 3, c.extra);
  blockHost_setFloat(w, 4, c.offset);
  for (uint32_t i = 0; i < kWords; ++i) store[0][1 + i] = -1.0f;  // forget what the set cleared
  for (int32_t b = 0; b < 4; ++b) {
    for (int32_t i = 0; i < BLOCKHOST_N; ++i) blockHost_in(w, 0)[i] = 5.0f;
    blockHost_process(w);
  }
  for (int32_t i = 0; i < static_cast<int32_t>(kWords); ++i) {
    const bool inside = i >= c.windowStart && i < c.windowStart + c.windowLength;
    EXPECT_EQ(store[0][1 + i], inside ? 5.0f : -1.0f) << i;
  }
  expectGuardsIntact();
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedResourceClamps, ::testing::ValuesIn(kClamps), caseName<ClampCase>);

}  // namespace
