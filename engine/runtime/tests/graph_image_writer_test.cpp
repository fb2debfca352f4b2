// The graph image writer used by the tests: its size filling and layout.
#include <gtest/gtest.h>

#include "engine/runtime/testing/test_blocks.h"
#include "tools/graph_image_writer/graph_image_writer.h"

namespace gi = iw::graph_image;

namespace {

TEST(GraphImageWriter, SubgraphPortsClaimWhatTheirSubtreeNeeds) {
  gi::Writer w;
  gi::Port sub;
  sub.type = gi::subgraphType(0);
  w.root.ports.push_back(sub);
  gi::Template t;
  t.resources.push_back({20, 0, 1});
  gi::Port gain;
  gain.type = TEST_BLOCK_GAIN;  // 8 and 8 bytes
  t.ports = {gain, gain};
  w.table.push_back(t);
  ASSERT_TRUE(w.fillSizes(testBlockSizes));
  const gi::Port& p = w.root.ports[0];
  // 20 rounds up to 32, 0 takes nothing and 1 takes 16; each gain has two areas of 8 that take 16
  // apiece, so the sum is 112.
  EXPECT_EQ(p.coefBytes, 32u + 16u + 4 * 16u);  // resource areas, then each block's areas, 16-byte steps
  EXPECT_EQ(p.subgraphs, 1u);
  EXPECT_EQ(p.ports, 2u);
  EXPECT_EQ(p.resources, 1u);
  // The gain's own claim keeps its unrounded 8 bytes; the steps of 16 apply only in the subgraph's
  // sum.
  EXPECT_EQ(w.table[0].ports[0].coefBytes, 8u);
}

TEST(GraphImageWriter, UnknownTypesAndNestingCyclesAreReported) {
  gi::Writer unknown;
  gi::Port p;
  p.type = 59999;
  unknown.root.ports.push_back(p);
  EXPECT_FALSE(unknown.fillSizes(testBlockSizes));

  gi::Writer cycle;
  gi::Template a, b;
  gi::Port toB, toA;
  toB.type = gi::subgraphType(1);
  toA.type = gi::subgraphType(0);
  a.ports.push_back(toB);
  b.ports.push_back(toA);
  // Template 0 nests 1 and 1 nests 0. The root stays empty, so the cycle has to be found in the
  // table itself.
  cycle.table = {a, b};
  EXPECT_FALSE(cycle.fillSizes(testBlockSizes));
}

TEST(GraphImageWriter, RecordsLieWhereTheLayoutSays) {
  gi::Writer w;
  w.tableA = {5};
  gi::Port p;
  p.type = TEST_BLOCK_GAIN;
  p.inputCount = 1;
  p.firstInput = 4;
  p.params.push_back({2, 99});
  w.root.channels = 6;
  w.root.ports.push_back(p);
  const gi::Image img = w.write();
  // The root template starts at word 8, so its channel count is word 9 and its port offset word
  // 11.
  EXPECT_EQ(img.layout.templateAt[0], 8u);
  EXPECT_EQ(img.words[8 + 1], 6u);
  EXPECT_EQ(img.words[1], 1u);
  // Word 2 is an index from the start of the image; it turns into bytes only when the image is
  // bound.
  EXPECT_EQ(img.words[img.words[2]], 5u);
  const uint32_t r = img.layout.portAt[0][0];
  EXPECT_EQ(img.words[8 + 3], r);
  EXPECT_EQ(img.words[r + 6], TEST_BLOCK_GAIN);
  EXPECT_EQ(img.words[r + 5], 0u);  // canonical = own index
  EXPECT_EQ(img.words[img.words[r + 8]], 4u);
  EXPECT_EQ(img.words[img.words[r + 12]], 2u);
  EXPECT_EQ(img.words[img.words[r + 12] + 1], 99u);
  EXPECT_EQ(gi::floatWord(1.0f), 0x3f800000u);
}

}  // namespace
