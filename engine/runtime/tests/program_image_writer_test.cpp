// The program image writer: the counts it derives, what children reserve,
// state sizes from the node types, and the fix-ups it writes.
#include <gtest/gtest.h>

#include "tools/program_image_writer/program_image_writer.h"

namespace pi = iw::program_image;

namespace {

// Checks the writer at three stages: the counts and reserves worked out from an Instance tree, the
// state sizes filled in from a callback, and the word image that write() returns. The first two
// tests need no Writer, as they call countsOf and reservationOf on hand-built instances. The last
// follows indexes from the image header to a node's arguments and on to a port path.
TEST(ProgramImageWriter, CountsCoverNodesBindingsAndTables) {
  pi::Instance inst;
  pi::Node a;
  a.outlets = 3;
  a.stateBytes = 44;  // carved in 8-byte steps
  pi::Node b;
  b.stateBytes = 8;
  inst.nodes = {a, b};
  inst.links = {pi::Link{0, 1, 0, 0}};
  inst.inletBindings = {pi::Binding{0, 4, 1, 0}};
  inst.outletCount = 2;
  const pi::Counts c = pi::countsOf(inst);
  // 44 rounds up to 48, while 8 is already a whole step.
  EXPECT_EQ(c.stateBytes, 48u + 8u);
  // The one binding uses inlet index 4, so inlets 0 to 4 must exist.
  EXPECT_EQ(c.inlets, 5u);
  EXPECT_EQ(c.outlets, 2u);
  EXPECT_EQ(c.pointerSlots, 5u + 2u + 3u);
  EXPECT_EQ(c.links, 2u);
  EXPECT_EQ(c.nodes, 2u);
}

TEST(ProgramImageWriter, ChildrenReserveTheirWholeSubtree) {
  pi::Instance grandchild;
  pi::Node n;
  n.stateBytes = 16;
  grandchild.nodes = {n};
  pi::Instance child;
  child.nodes = {n, n};
  child.children = {grandchild, grandchild};
  child.extra.nodes = 5;
  const pi::Reserve r = pi::reservationOf(child);
  // Two nodes of its own, one from each grandchild, and five extra.
  EXPECT_EQ(r.nodes, 2u + 2u + 5u);
  EXPECT_EQ(r.instances, 2u);
  EXPECT_EQ(r.stateBytes, 32u + 32u);
}

TEST(ProgramImageWriter, StateSizesComeFromTheNodeTypes) {
  pi::Writer w;
  pi::Node n;
  n.type = 10;
  pi::Instance child;
  child.nodes = {n};
  w.root.nodes = {n};
  w.root.children = {child};
  auto sizes = [](uint32_t type, uint32_t& bytes) {
    if (type != 10) return false;
    bytes = 8;
    return true;
  };
  ASSERT_TRUE(w.fillStateSizes(sizes));
  EXPECT_EQ(w.root.nodes[0].stateBytes, 8u);
  EXPECT_EQ(w.root.children[0].nodes[0].stateBytes, 8u);
  w.root.nodes[0].type = 11;
  // The callback knows type 10 only, so one unknown node fails the call.
  EXPECT_FALSE(w.fillStateSizes(sizes));
}

TEST(ProgramImageWriter, PortHandlesAreWrittenAsFixups) {
  pi::Writer w;
  pi::Node n;
  n.args = {pi::word(5), pi::portPath({1, 2})};
  w.root.nodes = {n};
  const pi::Image img = w.write();
  EXPECT_EQ(img.words[1], 2u);  // fix-ups to apply
  ASSERT_EQ(img.words[5], 1u);
  const uint32_t kind = img.words[img.words[4]];
  const uint32_t slot = img.words[img.words[4] + 1];
  EXPECT_EQ(kind, 1u);
  const uint32_t args = img.words[img.layout.nodeTableAt[0]];
  EXPECT_EQ(slot, args + 1);
  EXPECT_EQ(img.words[args], 5u);
  const uint32_t path = img.words[slot];
  // A path is stored as its length followed by its steps: 2, 1, 2.
  EXPECT_EQ(img.words[path], 2u);
  EXPECT_EQ(img.words[path + 1], 1u);
  EXPECT_EQ(img.words[path + 2], 2u);
  // Without paths there is nothing to fix up.
  pi::Writer plain;
  plain.root.nodes = {pi::Node{}};
  EXPECT_EQ(plain.write().words[1], 0u);
}

}  // namespace
