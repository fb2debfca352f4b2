// Value node types, one table per family, rows taken from the behaviour each
// type promises; the math-heavy ones against the python reference fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/runtime/tests/node_rig.h"

namespace {

using namespace noderig;

#include "engine/runtime/tests/fixtures/node_math_reference.inc"

// The word travels as raw bits, and the receiving node type decides whether it reads them as a
// float or an integer.
struct Msg {
  int32_t inlet;
  uint32_t word;
};

// A type created with args, fed messages in order; the words it sent on
// outlet 0 over all of them.
struct Row {
  const char* what;
  int32_t type;
  std::vector<uint32_t> args;
  std::vector<Msg> msgs;
  // Outlet 0 alone is compared, in sending order. Words recorded from other outlets go unchecked,
  // so a type whose other outlets matter needs a test of its own, as type 41 has below.
  std::vector<uint32_t> sent;
};

uint32_t F(float x) { return fw(x); }
uint32_t I(int32_t x) { return static_cast<uint32_t>(x); }

// Builds a new Rig for each row, so no state leaks from one row to the next and rows can be
// reordered freely. A failed ASSERT returns from this helper only: the rows after it are skipped,
// while the calling test goes on.
void runRows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    // The trace adds the row's text and type number to a failure, which would otherwise point only
    // at the shared lines below.
    SCOPED_TRACE(std::string(row.what) + " (type " + std::to_string(row.type) + ")");
    Rig rig;
    const TorsaCore_Node_Desc* desc = findType(row.type);
    ASSERT_NE(desc, nullptr);
    rig.sink.state = &rig.rec;
    rig.sink.receive = recordReceive;
    // The node is wired by hand here instead of through Rig::create. State, outlet table and
    // outlet count are in place before the links are made and the node is created.
    rig.node.state = rig.state;
    rig.node.outlets = rig.heads;
    rig.node.outletCount = 16;
    // All 16 outlets lead to the one recording sink. The last argument repeats the outlet number,
    // which is how recorded messages can be told apart by outlet.
    for (uint32_t k = 0; k < 16; ++k) node_linkOutlet(&rig.node, &rig.links[k], k, &rig.sink, k);
    // Success is any result from 0 up, since creation returns a size that differs by type, such as
    // 12 for type 27 and 0 for type 41.
    ASSERT_GE(node_createFromDesc(&rig.node, desc, static_cast<int32_t>(row.args.size()),
                                  row.args.data(), &rig.env, 0),
              0);
    for (const Msg& m : row.msgs) rig.sendWord(m.inlet, m.word);
    // Collected after the last message, so a row states the total output and not which message
    // caused which word. A message that should send nothing shows up as a shorter list.
    std::vector<uint32_t> got = rig.on(0);
    ASSERT_EQ(got.size(), row.sent.size());
    for (size_t k = 0; k < got.size(); ++k) {
      float want = wf(row.sent[k]), have = wf(got[k]);
      // The tolerance applies only if the words differ and the expected one reads as a finite
      // float of ordinary size. Zero, infinity and the integers in the tables fall through to the
      // exact compare: 1 reads as a tiny denormal, -42 as a NaN and INT32_MIN as -0. For F(7) the
      // allowed error is 1.4e-5.
      if (got[k] != row.sent[k] && std::isfinite(want) && std::fabs(want) > 1e-30f &&
          std::fabs(want) < 1e30f) {
        EXPECT_NEAR(have, want, std::fabs(want) * 2e-6f) << "message " << k;
      } else {
        EXPECT_EQ(got[k], row.sent[k]) << "message " << k;
      }
    }
  }
}

const float kInf = std::numeric_limits<float>::infinity();
// Used as input or filler, never as an expected value, because a NaN compares unequal to
// everything, itself included.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A cold inlet stores its value and sends nothing; a hot one stores and sends. With type 20
// created as 1 + 2, a 4 on inlet 0 gives 4 + 2 = 6, then 10 on inlet 1 gives 4 + 10 = 14. Operands
// without an argument start at 0, which is why the first maximum, of -1 and 0, is 0.
TEST(NodeValues, OperatorsAndConverters) {
  // Some rows pin down edge cases. The bit index is taken modulo 32, so 35 tests bit 3 like 3
  // does. For the powers the right operand is the base: left 3 and right 2 give 8. Decibels at or
  // below -120 become gain 0, and gains of 0 or less become -120.
  runRows({
      {"5 + 2, right is cold", 27, {F(5)}, {{0, F(2)}, {1, F(1)}}, {F(7)}},
      {"both inlets hot", 20, {F(1), F(2)}, {{0, F(4)}, {1, F(10)}}, {F(6), F(14)}},
      {"int add wraps", 28, {I(1)}, {{0, I(INT32_MAX)}}, {I(INT32_MIN)}},
      {"int add both hot", 21, {}, {{1, I(-3)}, {0, I(5)}}, {I(-3), I(2)}},
      {"float multiply", 29, {F(-1.5f)}, {{0, F(4)}}, {F(-6)}},
      {"float multiply both hot", 24, {F(2), F(3)}, {{1, F(5)}}, {F(10)}},
      {"int multiply wraps", 30, {I(65536)}, {{0, I(65536)}}, {I(0)}},
      {"int multiply both hot", 25, {I(-7), I(6)}, {{0, I(-7)}}, {I(-42)}},
      {"divide by zero is IEEE", 70, {F(0)}, {{0, F(1)}, {0, F(-1)}}, {F(kInf), F(-kInf)}},
      {"divide both hot", 69, {F(1), F(4)}, {{0, F(3)}}, {F(0.75f)}},
      {"right to the power left", 72, {F(10)}, {{0, F(2)}}, {F(100)}},
      {"power both hot", 71, {F(3), F(2)}, {{1, F(2)}}, {F(8)}},
      {"maximum", 45, {}, {{0, F(-1)}, {1, F(-2)}}, {F(0), F(-1)}},
      {"minimum", 44, {}, {{0, F(3)}, {1, F(-2)}}, {F(0), F(-2)}},
      {"float greater, int result", 64, {F(1)}, {{0, F(1.5f)}, {0, F(1)}}, {I(1), I(0)}},
      {"float greater both hot", 62, {}, {{1, F(-1)}}, {I(1)}},
      {"-1 > 1 unsigned", 63, {I(1)}, {{0, I(-1)}}, {I(1)}},
      {"unsigned both hot", 61, {I(1), I(5)}, {{1, I(-2)}, {0, I(-1)}}, {I(0), I(1)}},
      {"words equal", 67, {F(1)}, {{0, F(1)}, {0, F(2)}}, {I(1), I(0)}},
      {"+0 and -0 are different words", 68, {F(0)}, {{0, F(-0.0f)}}, {I(0)}},
      {"equal both hot", 65, {I(3), I(4)}, {{1, I(3)}}, {I(1)}},
      {"equal both hot (66)", 66, {}, {{0, I(9)}, {1, I(9)}}, {I(0), I(1)}},
      {"bit 3 of 8", 59, {I(8)}, {{0, I(3)}, {0, I(35)}, {0, I(2)}}, {I(1), I(1), I(0)}},
      {"int copy", 35, {}, {{0, I(-5)}}, {I(-5)}},
      {"int copy (38)", 38, {I(1)}, {{0, F(2.5f)}}, {F(2.5f)}},
      {"float to int truncates toward zero", 36, {},
       {{0, F(2.9f)}, {0, F(-2.9f)}, {0, F(kNaN)}, {0, F(1e10f)}, {0, F(-1e10f)}},
       {I(2), I(-2), I(0), I(INT32_MAX), I(INT32_MIN)}},
      {"non-zero", 37, {}, {{0, I(0)}, {0, I(-4)}}, {I(0), I(1)}},
      {"dB to gain", 39, {}, {{0, F(-120)}, {0, F(-200)}, {0, F(-6)}, {0, F(0)}},
       {F(0), F(0), F(0.50118723f), F(1)}},
      {"gain to dB", 40, {}, {{0, F(0)}, {0, F(-3)}, {0, F(1)}, {0, F(10)}},
       {F(-120), F(-120), F(0), F(20)}},
      {"holder", 10, {I(77)}, {{0, I(7)}, {0, I(8)}}, {I(7), I(8)}},
      {"holder (11)", 11, {}, {{0, I(1)}}, {I(1)}},
      {"holder (13)", 13, {}, {{0, I(2)}}, {I(2)}},
  });
}

TEST(NodeValues, OperatorArgumentsInletsAndState) {
  Rig one;
  // The 12 bytes are the three state words left, right and result. Type 27 takes at most one
  // argument, for its right operand, while type 20 takes two.
  EXPECT_EQ(one.create(27, {F(1)}), 12);
  Rig tooMany;
  EXPECT_EQ(tooMany.create(27, {F(1), F(2)}), -1);
  Rig both;
  EXPECT_EQ(both.create(20, {F(1), F(2)}), 12);
  Rig bothTooMany;
  EXPECT_EQ(bothTooMany.create(20, {F(1), F(2), F(3)}), -1);
  // An inlet the type does not have returns -1 and must not send anything, which the count
  // confirms.
  EXPECT_EQ(one.sendF(2, 1), -1);
  EXPECT_EQ(one.count(), 0u);

  // State {left, right, result}; restoring re-sends the result.
  one.sendF(0, 2);
  uint32_t out[128];
  EXPECT_EQ(node_readState(&one.node, 0, out), 3);
  EXPECT_EQ(wf(out[0]), 2.0f);
  EXPECT_EQ(wf(out[1]), 1.0f);
  EXPECT_EQ(wf(out[2]), 3.0f);
  EXPECT_EQ(node_readState(&one.node, 1, out), -1);
  // Called directly, readState also takes the room in words. Two words cannot hold the three of
  // this state, so it fails instead of saving part of it.
  EXPECT_EQ(one.node.readState(&one.node, 0, out, 2), -1);
  // Clears the recorded messages, so the check after the restore sees only what writeState sent.
  one.take();
  const uint32_t restore[3] = {F(4), F(5), F(9)};
  // A restore with too few words is refused; on(0) below finds a single 9, so this attempt sent
  // nothing.
  EXPECT_EQ(one.node.writeState(&one.node, 0, restore, 2), -1);
  EXPECT_EQ(one.node.writeState(&one.node, 0, restore, 3), 0);
  EXPECT_EQ(one.on(0), std::vector<uint32_t>{F(9)});
  EXPECT_EQ(node_setValue(&one.node, 0, &restore[0]), 0) << "set-value is accepted and ignored";

  // Converters have no state to save; holders save their input.
  Rig conv;
  EXPECT_EQ(conv.create(39, {F(1)}), 8);
  EXPECT_EQ(node_readState(&conv.node, 0, out), TORSACORE_E_NOT_READY);
  Rig convTooMany;
  EXPECT_EQ(convTooMany.create(39, {F(1), F(2)}), -1);
  Rig hold;
  // Holders accept more arguments than they save: three are given here, yet the state read back is
  // one word, the last input.
  EXPECT_EQ(hold.create(10, {F(1), F(2), F(3)}), 8);
  hold.sendI(0, 5);
  EXPECT_EQ(node_readState(&hold.node, 0, out), 1);
  EXPECT_EQ(out[0], 5u);
  hold.take();
  const uint32_t word = 6;
  EXPECT_EQ(hold.node.writeState(&hold.node, 0, &word, 1), 0);
  EXPECT_EQ(hold.on(0), std::vector<uint32_t>{6u});
}

TEST(NodeValues, PassThroughKeepsTheInletAsOutlet) {
  Rig rig;
  // The third argument gives the node three outlets, 0 to 2. Inlet k sends on outlet k, so inlet 3
  // has nowhere to send and still returns 0.
  EXPECT_EQ(rig.create(12, {}, 3), 4);
  rig.sendI(0, 10);
  rig.sendI(2, 12);
  EXPECT_EQ(rig.sendI(3, 13), 0) << "no outlet 3: nothing is sent";
  EXPECT_EQ(rig.take(), (std::vector<Message>{{0, 10}, {2, 12}}));
  uint32_t out[128];
  EXPECT_EQ(node_readState(&rig.node, 0, out), -1);
}

TEST(NodeValues, DecibelAndPanLawsMatchTheReference) {
  for (auto& row : kDbToGain) {
    Rig rig;
    rig.create(39);
    rig.sendF(0, static_cast<float>(row[0]));
    // An absolute part plus a relative one: near gain 0 the 1e-6 decides, while at gain 10 the
    // limit grows to 2.1e-5.
    EXPECT_NEAR(rig.lastF(), row[1], 1e-6 + std::fabs(row[1]) * 2e-6) << "dB " << row[0];
  }
  for (auto& row : kGainToDb) {
    Rig rig;
    rig.create(40);
    rig.sendF(0, static_cast<float>(row[0]));
    EXPECT_NEAR(rig.lastF(), row[1], 2e-4) << "gain " << row[0];
  }
  // Columns are type, x, outlet 1, outlet 0, following the order in which the outlets fire. The
  // fade rows further down hold outlet 0 before outlet 1.
  for (auto& row : kPan) {
    Rig rig;
    int32_t type = static_cast<int32_t>(row[0]);
    ASSERT_EQ(rig.create(type), 0);
    EXPECT_EQ(rig.sendF(0, static_cast<float>(row[1])), 0);
    // Outlet 1 is sent before outlet 0.
    ASSERT_EQ(rig.count(), 2u);
    // rec.got keeps arrival order, so its first entry shows which outlet fired first. Swapping the
    // two sends in the node would leave the values right and fail here.
    EXPECT_EQ(rig.rec.got[0].outlet, 1u);
    // Types from 33 up are held to a looser limit than the pan types below them.
    double tol = type >= 33 ? 1e-3 : 2e-6;
    EXPECT_NEAR(rig.lastF(1), row[2], tol) << "type " << type << " x " << row[1];
    EXPECT_NEAR(rig.lastF(0), row[3], tol) << "type " << type << " x " << row[1];
  }
  for (auto& row : kFade) {
    Rig rig;
    int32_t type = static_cast<int32_t>(row[0]);
    ASSERT_EQ(rig.create(type), 0);
    EXPECT_EQ(rig.sendF(0, static_cast<float>(row[1])), 0);
    ASSERT_EQ(rig.count(), 2u);
    EXPECT_EQ(rig.rec.got[0].outlet, 0u) << "outlet 0 first";
    EXPECT_NEAR(rig.lastF(0), row[2], 1e-5 + std::fabs(row[2]) * 1e-5) << type << " " << row[1];
    EXPECT_NEAR(rig.lastF(1), row[3], 1e-5 + std::fabs(row[3]) * 1e-5) << type << " " << row[1];
  }
}

TEST(NodeValues, LawResultsAndSettings) {
  Rig pan;
  pan.create(32, {}, 2);
  // Makes the sink report a failure for each message it receives. The node turns that into -1 and
  // does not pass on the 3.
  pan.rec.result = 3;
  EXPECT_EQ(pan.sendF(0, 0.5f), -1) << "a downstream failure shows";
  EXPECT_EQ(pan.setF(0, 0.2f), 0);
  // The two messages come from the failed send above: a failing first outlet does not keep the
  // second from being sent.
  EXPECT_EQ(pan.count(), 2u) << "set-value sends nothing";
  EXPECT_EQ(wf(pan.state[0]), 0.2f);
  Rig bare;
  // The second argument is accepted without error, and x comes from the first. With no outlets and
  // a null table, sending has to return -1 without following the pointer.
  bare.create(75, {F(0.3f), F(9)}, 0);
  bare.node.outlets = nullptr;
  EXPECT_EQ(wf(bare.state[0]), 0.3f) << "x from the first argument";
  EXPECT_EQ(bare.sendF(0, 0.5f), -1) << "no outlet table";
  EXPECT_EQ(bare.sendF(1, 0.5f), -1);
}

TEST(NodeValues, TriggersGatesAndLogic) {
  // Type 52 compares with the previous input, which starts at 0, so the first 0 sends nothing and
  // 4, 4, 5 send twice. And and or look at the lowest bit only: 3 counts as true, 2 as false. Not
  // looks at the whole word, so F(1), whose lowest bit is clear, still gives 0.
  runRows({
      {"bang sends 0", 47, {}, {{0, F(3)}}, {I(0)}},
      {"bang sends 0 (48)", 48, {}, {{0, I(0)}}, {I(0)}},
      {"bang sends 0 (49)", 49, {}, {{0, I(1)}}, {I(0)}},
      {"bang sends 1", 79, {}, {{0, I(0)}}, {I(1)}},
      {"only non-zero triggers", 50, {}, {{0, I(0)}, {0, I(5)}}, {I(0)}},
      {"payload on change", 52, {}, {{1, I(99)}, {0, I(0)}, {0, I(4)}, {0, I(4)}, {0, I(5)}},
       {I(99), I(99)}},
      {"exact match", 80, {I(3)}, {{0, I(2)}, {0, I(3)}, {1, I(2)}, {0, I(2)}}, {I(3), I(2)}},
      {"exact match (82)", 82, {}, {{0, I(0)}}, {I(0)}},
      {"match within 0.00001", 81, {F(0.5f)},
       {{0, F(0.500005f)}, {0, F(0.50002f)}, {0, F(0.499995f)}},
       {F(0.500005f), F(0.499995f)}},
      // Truth table 0x80: only inputs 0b111 give 1.
      {"truth table", 86, {I(0x80)}, {{0, I(1)}, {1, I(7)}, {2, I(1)}, {1, I(0)}},
       {I(0), I(0), I(1), I(0)}},
      {"and", 87, {}, {{0, I(1)}, {1, I(3)}, {0, I(2)}}, {I(0), I(1), I(0)}},
      {"or", 88, {}, {{0, I(0)}, {1, I(1)}, {1, I(2)}}, {I(0), I(1), I(0)}},
      {"not", 78, {}, {{0, I(0)}, {0, F(1)}}, {I(1), I(0)}},
  });

  // Type 41: stores, reports on 2; a 0 on inlet 1 releases on 1, then 0.
  Rig store;
  EXPECT_EQ(store.create(41), 0);
  EXPECT_EQ(store.sendI(0, 17), 0);
  // Only a zero word on inlet 1 releases the stored value. A non-zero word returns -1 and leaves
  // no message in the list checked below.
  EXPECT_EQ(store.sendI(1, 1), -1);
  EXPECT_EQ(store.sendI(1, 0), 0);
  EXPECT_EQ(store.take(), (std::vector<Message>{{2, 1}, {1, 17}, {0, 1}}));
  store.rec.result = 4;
  EXPECT_EQ(store.sendI(1, 0), -1);

  // Creation counts.
  Rig r;
  // Type 86 needs exactly one argument, its table. Types 87 and 52 refuse one, and type 80 refuses
  // two.
  EXPECT_EQ(r.create(86), -1);
  Rig r2;
  EXPECT_EQ(r2.create(86, {1, 2}), -1);
  Rig r3;
  EXPECT_EQ(r3.create(87, {1}), -1);
  Rig r4;
  EXPECT_EQ(r4.create(52, {1}), -1);
  Rig r5;
  EXPECT_EQ(r5.create(80, {1, 2}), -1);
  Rig r6;
  EXPECT_EQ(r6.create(88), 0);
  EXPECT_EQ(r6.setF(0, 1), -1);
  EXPECT_EQ(r6.node.destroy(&r6.node), 0);
  EXPECT_EQ(r6.sendI(2, 1), -1);

  // The truth table can be replaced without output.
  Rig truth;
  truth.create(86, {I(0)});
  // setF takes a float, so wf(1) carries the integer word 1 by its bits. In table 1 only bit 0 is
  // set, so the output is 1 just when all inputs are 0, which the message on inlet 4 then shows.
  EXPECT_EQ(truth.setF(0, wf(1)), 0);
  truth.sendI(4, 0);
  EXPECT_EQ(truth.on(0), std::vector<uint32_t>{1u});

  // Matchers save {key, out}.
  Rig match;
  match.create(80, {I(3)});
  match.sendI(0, 3);
  uint32_t out[128];
  EXPECT_EQ(node_readState(&match.node, 0, out), 2);
  EXPECT_EQ(out[0], 3u);
  EXPECT_EQ(out[1], 3u);
}

TEST(NodeValues, Selectors) {
  // Inlet 0 selects and inlet k + 1 feeds input k; a message on the selected input is forwarded at
  // once, others are stored. Selectors are limited as unsigned numbers, so -1 picks the last
  // input, not the first. In the switches 0 picks inlet 1 and any other word inlet 2.
  runRows({
      {"4-way at 2 forwards inlet 3, stores inlet 1", 53, {I(10), I(20), I(30), I(40)},
       {{0, I(2)}, {3, I(33)}, {1, I(11)}, {0, I(0)}},
       {I(30), I(33), I(11)}},
      {"selector 9 becomes 3", 54, {I(1), I(2), I(3), I(4)}, {{0, I(9)}}, {I(4)}},
      {"3-way", 73, {I(1), I(2), I(3)}, {{0, I(1)}, {2, I(5)}}, {I(2), I(5)}},
      {"3-way (74) limits", 74, {}, {{3, I(8)}, {0, I(-1)}}, {I(8)}},
      {"8-way", 55, {}, {{8, I(88)}, {0, I(7)}}, {I(88)}},
      {"8-way (56)", 56, {I(1)}, {{1, I(2)}}, {I(2)}},
      {"16-way", 102, {}, {{16, I(16)}, {0, I(100)}, {15, I(15)}}, {I(16)}},
      {"16-way (103)", 103, {}, {{0, I(15)}, {16, I(3)}}, {I(0), I(3)}},
      {"switch on and off", 42, {I(5), I(6)},
       {{0, I(0)}, {0, I(1)}, {1, I(7)}, {2, I(8)}, {0, I(0)}, {1, I(9)}},
       {I(5), I(6), I(8), I(7), I(9)}},
      {"switch (43)", 43, {}, {{2, I(4)}, {0, I(3)}}, {I(4)}},
  });

  Rig sel;
  // Selector, 16 inputs and the output make 18 words, or 72 bytes. The same sum gives 40 for the
  // 8-way and 20 for the 3-way type.
  EXPECT_EQ(sel.create(102, {}), 72);
  EXPECT_EQ(sel.sendI(17, 1), -1);
  Rig tooMany;
  EXPECT_EQ(tooMany.create(73, {1, 2, 3, 4}), -1);
  Rig counts;
  EXPECT_EQ(counts.create(55), 40);
  Rig counts3;
  EXPECT_EQ(counts3.create(74), 20);
  // A restored selector past the end is limited like a received one.
  Rig restored;
  restored.create(53, {I(1), I(2), I(3), I(4)});
  // The order is selector, four inputs, output. Selector 1000 becomes 3, so the later 44 on inlet
  // 4 is forwarded, and the state read back holds 3, not 1000.
  const uint32_t words[6] = {1000, 1, 2, 3, 4, 4};
  EXPECT_EQ(restored.node.writeState(&restored.node, 0, words, 6), 0);
  restored.sendI(4, 44);
  EXPECT_EQ(restored.on(0), (std::vector<uint32_t>{4u, 44u}));
  uint32_t out[128];
  EXPECT_EQ(node_readState(&restored.node, 0, out), 6);
  EXPECT_EQ(out[0], 3u);

  Rig sw;
  sw.create(42, {I(1), I(2)});
  EXPECT_EQ(node_readState(&sw.node, 0, out), 4);
  EXPECT_EQ(sw.create(42, {1, 2, 3}), -1);
}

TEST(NodeValues, TablesAndCurves) {
  // Step table: 8x limited to 0..7.
  Rig step;
  EXPECT_EQ(step.create(4), 40);
  step.setWords(0, {10, 11, 12, 13, 14, 15, 16, 17});
  // 0.124 * 8 = 0.992 still falls in step 0, and 0.125 is the first value in step 1. Negative
  // input and NaN both end in step 0.
  for (float x : {0.0f, 0.124f, 0.125f, 0.99f, 1.0f, 7.0f, -3.0f, kNaN}) step.sendF(0, x);
  EXPECT_EQ(step.on(0), (std::vector<uint32_t>{10, 10, 11, 17, 17, 17, 10, 10}));

  // 9-point line.
  Rig line;
  EXPECT_EQ(line.create(3), 44);
  line.setWords(0, floats({0, 1, 2, 3, 4, 6, 8, 10, 20}));
  // The position is 8x: 0.5625 gives 4.5, halfway between 4 and 6, hence 5. Unlike the grids
  // below, the line does not extrapolate: 2 gives the last point and -1 the first.
  for (float x : {1.0f, 0.5f, 0.5625f, 0.9375f, 2.0f, -1.0f}) line.sendF(0, x);
  EXPECT_EQ(line.on(0), floats({20, 4, 5, 15, 20, 0}));

  // 3x3 grid, rows y, x fastest: g = 10 y + x.
  Rig grid;
  EXPECT_EQ(grid.create(6), 48);
  grid.setWords(0, floats({0, 1, 2, 10, 11, 12, 20, 21, 22}));
  grid.sendF(0, 1.0f);   // x = 1, y = 0
  grid.sendF(1, 0.75f);  // y = 0.75
  grid.sendF(0, 0.25f);
  // The fraction is not limited, so the last cell is extended: y = 7 is row position 14, giving 10
  // * 14 + 0.5 = 140.5. The NaN after it counts as y = 0.
  grid.sendF(1, 7.0f);   // far outside: the cell stays on the grid
  grid.sendF(1, kNaN);
  EXPECT_EQ(grid.on(0), floats({2, 17, 15.5f, 140.5f, 0.5f}));

  // 3x3x3 grid: g = 100 z + 10 y + x.
  Rig cube;
  EXPECT_EQ(cube.create(7), 124);
  std::vector<uint32_t> g;
  for (int z = 0; z < 3; ++z)
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) g.push_back(fw(100.0f * z + 10.0f * y + x));
  cube.setWords(0, g);
  cube.sendF(0, 0.5f);
  cube.sendF(1, 1.0f);
  cube.sendF(2, 0.25f);
  cube.sendF(2, 1.0f);
  // Position -10 on the z axis extrapolates below the grid: -1000 + 20 + 1 = -979. The saved state
  // is x, y, z and the output, without the table.
  cube.sendF(2, -5.0f);
  EXPECT_EQ(cube.on(0), floats({1, 21, 71, 221, -979}));
  uint32_t out[128];
  EXPECT_EQ(node_readState(&cube.node, 0, out), 4);
  EXPECT_EQ(wf(out[3]), -979.0f);

  // 65-point curve: the entry at 64 is the last; nothing past it is read.
  Rig curve;
  EXPECT_EQ(curve.create(101, {1}), 260);
  Rig curveTooMany;
  EXPECT_EQ(curveTooMany.create(101, {1, 2}), -1);
  std::vector<uint32_t> t;
  for (int k = 0; k < 65; ++k) t.push_back(fw(2.0f * k));
  curve.setWords(0, t);
  // The 65 entries fill the 260 bytes, so this word lies just behind them. At x = 1 even a read
  // weighted by 0 would turn the result into NaN and be noticed.
  curve.state[65] = fw(kNaN);  // the word past the table
  for (float x : {-1.0f, 0.0f, 0.5f, 1.0f / 128, 1.0f, 2.0f, kNaN}) curve.sendF(0, x);
  EXPECT_EQ(curve.on(0), floats({0, 0, 64, 1, 128, 128, 0}));
  EXPECT_EQ(node_readState(&curve.node, 0, out), TORSACORE_E_NOT_READY);

  Rig noArgs;
  EXPECT_EQ(noArgs.create(4, {1}), -1);
  EXPECT_EQ(line.sendF(1, 0), -1);
  EXPECT_EQ(grid.sendF(2, 0), -1);
  EXPECT_EQ(cube.sendF(3, 0), -1);
}

TEST(NodeValues, RandomSourceFollowsTheSeededSequence) {
  Rig plain;
  EXPECT_EQ(plain.create(46), 0);
  for (auto& row : kRandomDefault) {
    plain.sendI(0, 0);
    // state[0] is the generator's running word, compared exactly; the output derived from it is a
    // float and needs a tolerance.
    EXPECT_EQ(plain.state[0], static_cast<uint32_t>(row[0]));
    EXPECT_NEAR(plain.lastF(), row[1], 1e-6);
  }
  Rig ranged;
  // The arguments are low, high and seed. The tolerance below is scaled by the range's width, 3 -
  // (-2) = 5.
  EXPECT_EQ(ranged.create(46, {F(-2), F(3), I(12345)}), 0);
  for (auto& row : kRandomRanged) {
    ranged.sendF(0, 1.0f);
    EXPECT_EQ(ranged.state[0], static_cast<uint32_t>(row[0]));
    EXPECT_NEAR(ranged.lastF(), row[1], 2e-6 * 5);
  }
  // The first output after creation without arguments.
  EXPECT_NEAR(kRandomDefault[0][1], (1.0 * 1664525 + 1013904223) / 4294967296.0, 1e-15);

  Rig two;
  EXPECT_EQ(two.create(46, {F(0), F(10)}), 0);
  two.sendI(0, 0);
  EXPECT_NEAR(two.lastF(), 10 * kRandomDefault[0][1], 1e-5);
  Rig one;
  // Arguments come as none, a range, or a range with a seed; a single bound is refused.
  EXPECT_EQ(one.create(46, {F(1)}), -1);
  Rig four;
  EXPECT_EQ(four.create(46, {1, 2, 3, 4}), -1);
  EXPECT_EQ(plain.setF(0, 1), -1);
  EXPECT_EQ(plain.sendI(1, 0), -1);
}

TEST(NodeValues, CounterCountsRisingEdges) {
  Rig c;
  EXPECT_EQ(c.create(60, {I(4)}), 16);
  // The first positive value does not count: previous starts at 1.
  for (float x : {1.0f, 0.0f, 1.0f, 0.0f, 0.5f, 2.0f, -1.0f, 1.0f, 0.0f, 1.0f}) c.sendF(0, x);
  EXPECT_EQ(c.on(0), (std::vector<uint32_t>{0, 0, 1, 1, 2, 2, 2, 3, 3, 0}));
  c.take();
  c.sendI(2, 0);  // zero word: no reset
  c.sendF(0, 0);
  c.sendF(0, 1);
  c.sendI(2, 1);
  EXPECT_EQ(c.on(0), (std::vector<uint32_t>{0, 0, 1, 0}));
  c.take();
  // A modulus of 0 or one below the count still wraps.
  c.sendI(1, 0);
  c.sendF(0, 0);
  c.sendF(0, 1);
  EXPECT_EQ(c.on(0), (std::vector<uint32_t>{0, 0, 0}));
  c.take();

  uint32_t out[128];
  c.sendI(1, 8);
  EXPECT_EQ(node_readState(&c.node, 0, out), 3);
  EXPECT_EQ(wf(out[0]), 1.0f);
  EXPECT_EQ(out[1], 8u);
  // Saved order is previous value, modulus, count. With previous 0 and modulus 5, the next
  // positive input must count from 3 to 4 without wrapping.
  const uint32_t restore[3] = {fw(0.0f), 5, 3};
  c.take();
  EXPECT_EQ(c.node.writeState(&c.node, 0, restore, 3), 0);
  EXPECT_EQ(c.on(0), std::vector<uint32_t>{3u});
  c.take();
  // set-value stores without sending.
  const float zero = 0;
  EXPECT_EQ(node_setValue(&c.node, 0, &zero), 0);
  EXPECT_EQ(c.count(), 0u);
  c.sendF(0, 1);
  EXPECT_EQ(c.on(0), std::vector<uint32_t>{4u});
  EXPECT_EQ(c.sendI(3, 0), -1);

  Rig d;
  EXPECT_EQ(d.create(60), 16);
  // The modulus defaults to 8. It sits at index 2 in the node's memory but at index 1 in the saved
  // state.
  EXPECT_EQ(d.state[2], 8u);
  EXPECT_EQ(d.create(60, {1, 2}), -1);
}

TEST(NodeValues, WaveformShapes) {
  struct W {
    int32_t shape;
    float skewPercent, phase, want;
  };
  // Range 2..4 (min 2, max 4): output = 2 w + 2, except shape 5.
  const W rows[] = {
      {0, 50, 0.25f, 2.5f},  {1, 50, 0.25f, 3.5f},  {2, 50, 0.25f, 3.0f},   {2, 50, 0.75f, 3.0f},
      {2, 25, 0.25f, 4.0f},  {2, 0, 0.0f, 2.0f},    {2, 100, 1.0f, 4.0f},   {6, 50, 0.25f, 2.5f},
      {3, 50, 0.25f, 3.0f},  {3, 50, 0.5f, 4.0f},   {4, 50, 0.6f, 4.0f},    {4, 50, 0.5f, 2.0f},
      {0, 50, 1.25f, 2.5f},  {0, 50, 2.0f, 4.0f},   {0, 50, -0.25f, 3.5f},  {0, 50, -1.0f, 2.0f},
      {0, 50, 1e30f, 2.0f},  {0, 50, kInf, 2.0f},   {0, 50, kNaN, 2.0f},
      // Shape 5 interpolates the reciprocals: w = 0.5 gives 1 / ((1/2 + 1/4) / 2).
      {5, 50, 0.25f, 1.0f / 0.375f},
  };
  for (const W& r : rows) {
    Rig rig;
    // The arguments put max before min, whereas among the inlets used further down low is 2 and
    // high is 3.
    EXPECT_EQ(rig.create(57, {F(0), I(r.shape), F(4), F(2), F(r.skewPercent), F(0)}), 40);
    rig.sendF(0, r.phase);
    EXPECT_NEAR(rig.lastF(), r.want, 1e-5) << "shape " << r.shape << " phase " << r.phase;
  }
  // Offset in degrees; min and max through inlets; tiny range ends.
  Rig rig;
  EXPECT_EQ(rig.create(57), 40);
  rig.sendF(5, 90);   // offset 0.25
  rig.sendF(0, 0.0f);  // default triangle at skew 0.5: 0.5
  rig.sendF(3, 10);
  rig.sendF(0, 0.0f);
  // Two outputs for four messages: offset and range are stored silently, and only the phase on
  // inlet 0 sends.
  EXPECT_EQ(rig.on(0), floats({0.5f, 5.0f}));
  rig.sendI(1, 5);
  rig.sendF(2, 0.00001f);  // 1/low taken as 10000
  rig.sendF(5, 0);
  rig.take();
  rig.sendF(0, 0.0f);  // w = 0 gives high
  EXPECT_NEAR(rig.lastF(), 10.0f, 1e-4);
  uint32_t out[128];
  EXPECT_EQ(node_readState(&rig.node, 0, out), 1);
  rig.take();
  const uint32_t phase = fw(0.5f);
  EXPECT_EQ(rig.node.writeState(&rig.node, 0, &phase, 1), 0);
  EXPECT_EQ(rig.count(), 0u) << "restoring the phase sends nothing";
  EXPECT_EQ(rig.sendF(6, 0), -1);
  Rig tooMany;
  EXPECT_EQ(tooMany.create(57, {0, 0, 0, 0, 0, 0, 0}), -1);
}

TEST(NodeValues, RhythmDistributors) {
  Rig even;
  EXPECT_EQ(even.create(93, {1, 2, 3, 4, 5}), 16);
  even.sendI(1, 3);  // N 8 (default), K 3, phase 0
  // Pulses fall where (k + 1) * 3 / 8 reaches a new whole number: 9/8 at outlet 2, 18/8 at 5 and
  // 24/8 at 7. Outlets from N up still get a 0, so one input always makes 16 messages here.
  std::vector<uint32_t> want = {0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_EQ(even.count(), 16u);
  for (uint32_t k = 0; k < 16; ++k) {
    EXPECT_EQ(even.rec.got[k].outlet, k);
    EXPECT_EQ(even.rec.got[k].word, want[k]) << "outlet " << k;
  }
  even.take();
  // Another inlet still emits, then reports -1.
  EXPECT_EQ(even.sendI(5, 0), -1);
  EXPECT_EQ(even.count(), 16u);
  even.take();
  // K above N spreads N pulses (every step).
  even.sendI(1, 12);
  EXPECT_EQ(even.on(7), std::vector<uint32_t>{1u});
  EXPECT_EQ(even.on(0), std::vector<uint32_t>{1u});

  for (auto& row : kSineRhythm) {
    Rig sine;
    sine.create(94);
    int32_t n = static_cast<int32_t>(row[0]);
    // N and K are set silently and the phase message then emits once; the count of 16 would be
    // higher if setting a value also sent. Columns from 3 on hold the 16 outlet values.
    EXPECT_EQ(node_setValue(&sine.node, 0, &n), 0);
    int32_t k = static_cast<int32_t>(row[1]), phase = static_cast<int32_t>(row[2]);
    node_setValue(&sine.node, 1, &k);
    sine.sendI(2, phase);
    ASSERT_EQ(sine.count(), 16u);
    for (uint32_t o = 0; o < 16; ++o) {
      EXPECT_NEAR(sine.lastF(o), row[3 + o], 1e-6) << "N " << row[0] << " outlet " << o;
    }
  }

  // N above 16, and N above the outlets the node has, are limited to them.
  Rig wide;
  wide.create(93, {}, 16);
  wide.sendI(0, 40);
  EXPECT_EQ(wide.count(), 16u);
  Rig narrow;
  narrow.create(93, {}, 4);
  // N is cut from 8 to the four outlets present, so nothing is sent past the outlet table.
  narrow.sendI(0, 8);
  EXPECT_EQ(narrow.count(), 4u);
  EXPECT_EQ(narrow.on(3), std::vector<uint32_t>{1u}) << "N 4, K 4: a pulse on every step";
  // Extreme phase and pulse counts emit and stop.
  narrow.take();
  narrow.sendI(2, INT32_MIN);
  narrow.sendI(1, INT32_MAX);
  // Two messages on four outlets make 8. INT32_MIN stays in place as the phase while the huge K is
  // handled, so both extremes are also met together.
  EXPECT_EQ(narrow.count(), 8u);
}

}  // namespace
