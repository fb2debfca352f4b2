// A started test host per test, and small helpers to drive blocks with it.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/blocks/tests/host/block_host.h"

// A parameter a test case sets on its block, by index: an int or a float.
struct BlockParam {
  uint32_t index;
  bool isInt;
  float f;
  int32_t i;
};

inline void setParams(BlockHost_Block* block, const std::vector<BlockParam>& params) {
  for (const BlockParam& p : params) {
    if (p.isInt)
      blockHost_setInt(block, p.index, p.i);
    else
      blockHost_setFloat(block, p.index, p.f);
  }
}

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(blockHost_start(&engine), TORSACORE_OK); }
  void TearDown() override {
    for (int32_t i = 0; i < placedCount; ++i) blockHost_remove(&placed[i]);
    blockHost_stop(&engine);
  }

  // Places a block of the type; the fixture removes it at the end.
  BlockHost_Block* place(int32_t typeId) {
    EXPECT_LT(placedCount, kMaxBlocks);
    BlockHost_Block* block = &placed[placedCount++];
    EXPECT_EQ(blockHost_place(&engine, block, typeId), TORSACORE_OK);
    return block;
  }

  BlockHost_Block* placeWithResources(int32_t typeId, void* const areas[3], const uint32_t words[3]) {
    EXPECT_LT(placedCount, kMaxBlocks);
    BlockHost_Block* block = &placed[placedCount++];
    EXPECT_EQ(blockHost_placeWithResources(&engine, block, typeId, areas, words), TORSACORE_OK);
    return block;
  }

  static void fill(float* samples, float value, int32_t n = BLOCKHOST_N) {
    for (int32_t i = 0; i < n; ++i) samples[i] = value;
  }

  static constexpr int32_t kMaxBlocks = 8;
  BlockHost_Engine engine{};
  BlockHost_Block placed[kMaxBlocks]{};
  int32_t placedCount = 0;
};

// A test name from a case's description: its letters and digits, words joined.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = info.param.what; *p != '\0'; ++p) {
    const char c = *p;
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) {
      upper = true;
      continue;
    }
    name += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    upper = false;
  }
  return name;
}
