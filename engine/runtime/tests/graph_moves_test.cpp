// The run list's moves against their plain forms: a copy of channels must
// leave what memmove leaves, overlapping or not, and an add-zero what the
// sample-by-sample x + 0.0 leaves, for the odd values a signal can carry.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/testing/test_graph.h"

namespace gi = iw::graph_image;

namespace {

constexpr uint32_t kRootChannels = 12;

struct MoveCase {
  const char* name;
  uint32_t op;  // GRAPH_OP_COPY or GRAPH_OP_ADD_ZERO
  uint32_t count;
  uint32_t from;
  uint32_t to;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

// Bits no arithmetic should make up: both zeros, the smallest and largest
// denormals, infinities, NaNs with a payload and a sign, and plain values.
float oddValue(uint32_t k) {
  const float values[] = {-0.0f,
                          0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          -std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min() * 0.999f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          1.5f,
                          -0.25f,
                          3.0e38f};
  const uint32_t n = sizeof values / sizeof values[0];
  if (k % 13 == 7) {
    const uint32_t nan = 0x7fc00000u | (k & 0xffu) | ((k & 1u) << 31);
    float v;
    std::memcpy(&v, &nan, sizeof v);
    return v;
  }
  return values[(k * 7) % n];
}

// The root's one entry, made from a wire of the case's channels.
gi::Writer wireWriter(const MoveCase& c) {
  gi::Writer w;
  w.root.channels = kRootChannels;
  w.root.ports.push_back(tg::terminal(gi::kWire, c.count, c.from, c.count, c.to));
  return w;
}

// What the entry does in its plain form, on a copy of the signal area.
void plainMove(const MoveCase& c, std::vector<float>* signal) {
  float* dst = signal->data() + c.to * TestGraph::kN;
  const float* src = signal->data() + c.from * TestGraph::kN;
  const uint32_t n = c.count * TestGraph::kN;
  if (c.op == GRAPH_OP_COPY) {
    std::memmove(dst, src, n * sizeof(float));
  } else {
    for (uint32_t i = 0; i < n; ++i) dst[i] = src[i] + 0.0f;
  }
}

class GraphRunMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(GraphRunMoves, LeaveWhatThePlainFormLeaves) {
  const MoveCase& c = GetParam();
  TestGraph g;
  gi::Writer w = wireWriter(c);
  ASSERT_EQ(g.build(w), TORSACORE_OK);
  TorsaCore_Graph_Sub* root = &g.graph.rootSub;
  ASSERT_EQ(root->listCount, 1u);
  ASSERT_EQ(root->list[0].op, uint32_t{GRAPH_OP_COPY});
  ASSERT_EQ(root->list[0].copy.count, c.count);
  // The trim makes add-zero entries; here one is made by hand from the copy.
  root->list[0].op = c.op;
  const uint32_t callers = _mm_getcsr();
  for (uint32_t round = 0; round < 4; ++round) {
    for (uint32_t i = 0; i < kRootChannels * TestGraph::kN; ++i) g.signal[i] = oddValue(i + round * 5);
    // Odd rounds flush denormals, in and out, as hosts run.
    if (round % 2 == 1) _mm_setcsr(callers | 0x8040u);
    std::vector<float> expected(g.signal);
    plainMove(c, &expected);
    g.run();
    _mm_setcsr(callers);
    EXPECT_EQ(std::memcmp(g.signal.data(), expected.data(), kRootChannels * TestGraph::kN * sizeof(float)), 0)
        << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, GraphRunMoves,
    ::testing::Values(MoveCase{"CopyOne", GRAPH_OP_COPY, 1, 0, 5}, MoveCase{"CopyTwo", GRAPH_OP_COPY, 2, 6, 1},
                      MoveCase{"CopyTwoOverlappingUp", GRAPH_OP_COPY, 2, 3, 4},
                      MoveCase{"CopyThreeApart", GRAPH_OP_COPY, 3, 0, 6},
                      MoveCase{"CopyThreeOverlappingUp", GRAPH_OP_COPY, 3, 2, 3},
                      MoveCase{"CopyThreeOverlappingDown", GRAPH_OP_COPY, 3, 5, 3},
                      MoveCase{"CopyFourApart", GRAPH_OP_COPY, 4, 7, 1},
                      MoveCase{"CopyFourOverlappingUp", GRAPH_OP_COPY, 4, 1, 4},
                      MoveCase{"CopyFourOverlappingDown", GRAPH_OP_COPY, 4, 6, 3},
                      MoveCase{"CopyFive", GRAPH_OP_COPY, 5, 0, 6}, MoveCase{"AddZeroOne", GRAPH_OP_ADD_ZERO, 1, 2, 9},
                      MoveCase{"AddZeroOneInPlace", GRAPH_OP_ADD_ZERO, 1, 4, 4},
                      MoveCase{"AddZeroTwo", GRAPH_OP_ADD_ZERO, 2, 8, 0},
                      MoveCase{"AddZeroTwoInPlace", GRAPH_OP_ADD_ZERO, 2, 3, 3},
                      MoveCase{"AddZeroTwoOverlappingUp", GRAPH_OP_ADD_ZERO, 2, 3, 4},
                      MoveCase{"AddZeroTwoOverlappingDown", GRAPH_OP_ADD_ZERO, 2, 4, 3},
                      MoveCase{"AddZeroThree", GRAPH_OP_ADD_ZERO, 3, 0, 7}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace
