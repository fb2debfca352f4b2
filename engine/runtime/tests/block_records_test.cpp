// The block records are shared with separately written blocks: their sizes
// and field places must not drift.
#include <cstddef>

#include <gtest/gtest.h>

#include "engine/runtime/graph/block.h"

TEST(BlockRecords, EventIsTwentyFourBytes) {
  EXPECT_EQ(sizeof(TorsaCore_Graph_Event), 24u);
  EXPECT_EQ(offsetof(TorsaCore_Graph_Event, code), 8u);
  EXPECT_EQ(offsetof(TorsaCore_Graph_Event, flags), 20u);
}

TEST(BlockRecords, ConvolutionSharedAreaIsTwentyFourBytes) {
  EXPECT_EQ(sizeof(TorsaCore_Conv_Shared), 24u);
  EXPECT_EQ(offsetof(TorsaCore_Conv_Shared, store), 8u);
  EXPECT_EQ(offsetof(TorsaCore_Conv_Shared, slotCount), 16u);
}
