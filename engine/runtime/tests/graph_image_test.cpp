// Binding graph images: every count and offset that points past the image
// is refused, and the graph then holds no image.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/testing/test_graph.h"

namespace gi = iw::graph_image;

namespace {

// One root port with a channel list each way, a parameter and a one-term
// condition, and one table template with a resource record.
gi::Image sampleImage() {
  gi::Writer w;
  w.tableA = {7, 8, 9};
  w.root.channels = 2;
  gi::Port p = tg::gain(0, 1, 0.5f);
  p.clauses.push_back(gi::Clause{false, {gi::Term{3, false}}});
  w.root.ports.push_back(p);
  gi::Template t;
  t.channels = 1;
  t.ports.push_back(tg::gain(0, 0, 1.0f));
  t.resources.push_back({16, 16, 16});
  w.table.push_back(t);
  // Sizes go into the ports before write() makes the image; filling them later would not reach the
  // returned words.
  w.fillSizes(testBlockSizes);
  return w.write();
}

struct BadImage {
  const char* name;
  std::function<void(gi::Image&)> damage;
};

// The size in words, the unit graph_bindImage takes here, not bytes.
uint32_t size(const gi::Image& img) { return static_cast<uint32_t>(img.words.size()); }

// Until the image is bound, offsets count words from its start. Header words 1 and 2 hold table
// A's count and offset, 15 and 16 the template table's; a template takes 7 words. With one
// template, offset size - 7 + 1 leaves 6 words, one too few. Table A's 3 words at size - 2 also
// end one word past. The two huge counts, multiplied by their record sizes, exceed 32 bits.
const BadImage kBadImages[] = {
    {"shorter than the header", [](gi::Image& img) { img.words.resize(16); }},
    {"table A count past the end", [](gi::Image& img) { img.words[1] = size(img); }},
    {"table A offset past the end", [](gi::Image& img) { img.words[2] = size(img) - 2; }},
    {"template table one word past the end",
     [](gi::Image& img) { img.words[16] = size(img) - 7 * img.words[15] + 1; }},
    {"template count overflowing", [](gi::Image& img) { img.words[15] = 0xffffffffu; }},
    {"root port records past the end",
     [](gi::Image& img) { img.words[img.layout.templateAt[0] + 3] = size(img) - 19; }},
    {"port count past the end", [](gi::Image& img) { img.words[img.layout.templateAt[0] + 2] = 0x10000000u; }},
    {"table template ports past the end",
     [](gi::Image& img) { img.words[img.layout.templateAt[1] + 3] = size(img); }},
    {"input list past the end", [](gi::Image& img) { img.words[img.layout.portAt[0][0] + 8] = size(img); }},
    {"input count negative", [](gi::Image& img) { img.words[img.layout.portAt[0][0] + 7] = 0x80000000u; }},
    {"output list past the end", [](gi::Image& img) { img.words[img.layout.portAt[0][0] + 10] = size(img); }},
    {"parameters past the end",
     [](gi::Image& img) { img.words[img.layout.portAt[0][0] + 12] = size(img) - 1; }},
    {"clauses past the end", [](gi::Image& img) { img.words[img.layout.portAt[0][0] + 2] = size(img) - 2; }},
    {"terms past the end",
     [](gi::Image& img) {
       const uint32_t clause = img.words[img.layout.portAt[0][0] + 2];
       img.words[clause + 1] = size(img) - 1;
     }},
    {"resources past the end",
     [](gi::Image& img) { img.words[img.layout.templateAt[1] + 5] = size(img) - 3; }},
};

TEST(GraphImage, EveryCountAndOffsetPastTheImageIsRefused) {
  for (const BadImage& c : kBadImages) {
    SCOPED_TRACE(c.name);
    TestGraph g;
    gi::Image img = sampleImage();
    // A good image is bound first, so the null image checked below shows that a refusal also drops
    // the one held before.
    ASSERT_EQ(graph_bindImage(&g.graph, img.words.data(), size(img)), TORSACORE_OK);
    // Binding rewrote the first copy's offsets in place, so the damage needs a fresh one with word
    // offsets.
    img = sampleImage();
    c.damage(img);
    EXPECT_EQ(graph_bindImage(&g.graph, img.words.data(), size(img)), TORSACORE_E_TOO_LONG);
    EXPECT_EQ(g.graph.image, nullptr);
    TorsaCore_Graph_Port* root = nullptr;
    EXPECT_EQ(graph_buildRoot(&g.graph, 0, &root), TORSACORE_E_GRAPH_NO_IMAGE);
  }
}

TEST(GraphImage, BindingRewritesOffsetsAsBytesFromTheirRecords) {
  gi::Image img = sampleImage();
  const std::vector<uint32_t> before = img.words;
  uint32_t* out = nullptr;
  ASSERT_EQ(graph_fixImage(img.words.data(), size(img), &out), TORSACORE_OK);
  EXPECT_EQ(out, img.words.data());
  EXPECT_EQ(img.words[2], before[2] * 4);
  EXPECT_EQ(img.words[16], before[16] * 4);
  const uint32_t t = img.layout.templateAt[0];
  EXPECT_EQ(img.words[t + 3], (before[t + 3] - t) * 4);
  const uint32_t p = img.layout.portAt[0][0];
  EXPECT_EQ(img.words[p + 8], (before[p + 8] - p) * 4);
  // The clause offset counts from p + 1, not from the start of the port record: a clause at word p
  // + 21 would become 80.
  EXPECT_EQ(img.words[p + 2], (before[p + 2] - (p + 1)) * 4);
  // Taken from the old words, since img.words[p + 2] is now a byte distance and no longer an
  // index.
  const uint32_t clause = before[p + 2];
  EXPECT_EQ(img.words[clause + 1], (before[clause + 1] - clause) * 4);
  // The words nothing reads stay as they were.
  EXPECT_EQ(img.words[0], before[0]);
  EXPECT_EQ(img.words[p + 3], before[p + 3]);
}

TEST(GraphImage, AnImageThatFitsExactlyIsAccepted) {
  gi::Image img = sampleImage();
  // Move the template table to the very end, ending on the last word.
  const uint32_t table = img.words[16];
  // The copied offsets still count from the start of the image, so the record stays valid at its
  // new place.
  for (uint32_t i = 0; i < 7; ++i) img.words.push_back(img.words[table + i]);
  // The one record fills size - 7 to size - 1; an offset one higher is refused in the table above.
  img.words[16] = size(img) - 7;
  TestGraph g;
  EXPECT_EQ(graph_bindImage(&g.graph, img.words.data(), size(img)), TORSACORE_OK);
  EXPECT_EQ(g.graph.image, img.words.data());
}

}  // namespace
