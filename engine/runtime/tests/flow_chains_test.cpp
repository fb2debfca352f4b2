// Chains, topologies and routing of a running flow: each chain operation
// and each split and join move from a scripted starting flow, with the
// links that result.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/flow/flow_edits.h"
#include "engine/runtime/tests/flow_rig.h"

namespace {

using flowrig::Rig;

// A cabinet passes its input unchanged when the instance has no package
// holding its cabinet, as here.
const TorsaCore_Model_Key kPass = {1, 494, -1};
const TorsaCore_Model_Key kScale = {1, 405, -1};  // -6 dB

// Drives one DSP by a small script and shows its links.
//   +aCE  place block a at chain C entry E
//   <a >a  chain op 0 / 1 on block a;  ^a  op 3 (to path B);  va  op 2 (to path A)
//   sN jN  split / join move N
struct Flow {
  Rig& rig;
  int32_t dsp;
  std::map<char, TorsaCore_Block_Record*> blocks;

  TorsaCore_Dsp_Flow* flow() { return rig.dsp(dsp); }

  TorsaCore_Result step(const std::string& cmd) {
    char k = cmd[0];
    if (k == '+') {
      TorsaCore_Slot_Location at = {dsp, cmd[2] - '0', cmd[3] - '0'};
      int32_t index = -1;
      TorsaCore_Result rc = dspflow_placeBlock(&rig.host, &at, &kPass, &index);
      if (rc == TORSACORE_OK) {
        EXPECT_EQ(dspflow_getBlock(&rig.host, index, &blocks[cmd[1]]), TORSACORE_OK);
      }
      return rc;
    }
    if (k == 's') return dspflow_moveSplit(&rig.host, flow(), cmd[1] - '0');
    if (k == 'j') return dspflow_moveJoin(&rig.host, flow(), cmd[1] - '0');
    int32_t op = k == '<' ? 0 : k == '>' ? 1 : k == 'v' ? 2 : 3;
    TorsaCore_Block_Record* block = blocks[cmd[1]];
    TorsaCore_Slot_Location at = {dsp, 0, 0};
    if (block != nullptr) dspflow_blockPosition(flow(), block, &at.chain, &at.entry);
    return dspflow_applyChainOp(&rig.host, &at, flow(), block, op);
  }

  // Runs every step; all but the last must succeed. -> the last result.
  TorsaCore_Result run(const std::string& script) {
    std::vector<std::string> steps;
    size_t at = 0;
    while (at < script.size()) {
      size_t end = script.find(' ', at);
      if (end == std::string::npos) end = script.size();
      if (end > at) steps.push_back(script.substr(at, end - at));
      at = end + 1;
    }
    TorsaCore_Result rc = TORSACORE_OK;
    for (size_t i = 0; i < steps.size(); ++i) {
      rc = step(steps[i]);
      if (i + 1 < steps.size()) {
        EXPECT_EQ(rc, TORSACORE_OK) << "step " << steps[i];
      }
    }
    return rc;
  }

  char nameOf(const TorsaCore_Block_Record* block) {
    for (auto& [name, b] : blocks) {
      if (b == block) return name;
    }
    return '?';
  }

  std::string entries(int32_t chain, int32_t length) {
    std::string s;
    for (int32_t e = 0; e < length; ++e) {
      TorsaCore_Block_Record* block = flow()->chains[chain].entries[e].block;
      s += block ? nameOf(block) : '.';
    }
    return s;
  }

  // "T<topology> L0,L1,L3 [chain 0|chain 1|chain 3] [chain 2]"
  std::string layout() {
    TorsaCore_Dsp_Flow* f = flow();
    return "T" + std::to_string(f->topology) + " " + std::to_string(f->length0) + "," + std::to_string(f->length1) +
           "," + std::to_string(f->length3) + " [" + entries(0, f->length0) + "|" + entries(1, f->length1) + "|" +
           entries(3, f->length3) + "] [" +
           (f->topology == 0 && dspflow_chainBlockCount(&f->chains[2]) == 0 ? "" : entries(2, 8)) + "]";
  }

  // What must hold after every operation, failed or not.
  void checkConsistent() {
    TorsaCore_Dsp_Flow* f = flow();
    EXPECT_EQ(f->length0 + f->length1 + f->length3, 8);
    EXPECT_EQ(f->muteCount, 0u) << "a path stays muted";
    EXPECT_EQ(rig.host.data->editFlags[dsp], 0);
    const int32_t lengths[4] = {f->length0, f->length1, 8, f->length3};
    int32_t linked = 0;
    for (int32_t c = 0; c < 4; ++c) {
      for (int32_t e = 0; e < 8; ++e) {
        const TorsaCore_Chain_Entry& entry = f->chains[c].entries[e];
        const bool has = (entry.flags & TORSACORE_ENTRY_LINKED) != 0;
        EXPECT_EQ(has, entry.block != nullptr) << c << "/" << e;
        EXPECT_EQ((entry.flags & TORSACORE_ENTRY_TAKEN) != 0, has) << c << "/" << e;
        EXPECT_EQ((entry.flags & TORSACORE_ENTRY_ON) != 0, has) << c << "/" << e;
        if (!has) continue;
        ++linked;
        EXPECT_LT(e, lengths[c]) << "a block beyond the chain's length at " << c << "/" << e;
        EXPECT_EQ(entry.block->link, &entry);
        EXPECT_NE(entry.block->flags & TORSACORE_RECORD_IN_USE, 0u);
      }
    }
    int32_t inUse = 0;
    for (const TorsaCore_Block_Record& r : f->records) inUse += (r.flags & TORSACORE_RECORD_IN_USE) ? 1 : 0;
    EXPECT_EQ(inUse, linked);
    static const uint8_t kFlags[5][2] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}};
    ASSERT_LE(f->topology, 4u);
    EXPECT_EQ(f->splitActive, kFlags[f->topology][0]);
    EXPECT_EQ(f->joinActive, kFlags[f->topology][1]);
    if (f->topology == 0) {
      EXPECT_EQ(f->length0, 0);
      EXPECT_EQ(f->length3, 0);
    }
    if (f->topology == 3 || f->topology == 4) {
      EXPECT_EQ(f->length0, 0);
    }
    if (f->topology == 2 || f->topology == 4) {
      EXPECT_EQ(f->length3, 0);
    }
  }
};

// Six blocks a..f in path A slots 0..5 of a single path.
const char* kSix = "+a10 +b11 +c12 +d13 +e14 +f15";
// ... then d to path B: split after slot 2, join at the end.
const std::string kSplitAt3 = std::string(kSix) + " ^d";

struct Case {
  const char* name;
  std::string script;
  TorsaCore_Result rc;
  const char* layout;
};

const Case kCases[] = {
    // Op 3 on a single path creates the split and join around the slot.
    {"op3 at slot 3", kSplitAt3, 0, "T1 3,5,0 [abc|.ef..|] [...d....]"},
    {"op3 at slot 0", "+a10 +b11 ^a", 0, "T1 0,8,0 [|.b......|] [a.......]"},
    {"op3 into an occupied path B slot", kSplitAt3 + " +x22 ^c", 0, "T1 3,5,0 [ab.|.ef..|] [..cxd...]"},
    {"op3 with a full path B", "+a10 ^a +b21 +c22 +d23 +e24 +f25 +g26 +h27 +i11 ^i", TORSACORE_E_NOT_READY,
     "T1 0,8,0 [|.i......|] [abcdefgh]"},
    // Op 1 across the split: the block crosses a free first slot; an
    // occupied one makes the split move one slot earlier instead.
    {"op1 across a free slot", kSplitAt3 + " >c", 0, "T1 3,5,0 [ab.|cef..|] [...d....]"},
    {"op1 within chain 0", kSplitAt3 + " >c >b", 0, "T1 3,5,0 [a.b|cef..|] [...d....]"},
    {"op1 moves the split", kSplitAt3 + " >c >b >b", 0, "T1 2,6,0 [a.|bcef..|] [...d....]"},
    {"op1 swaps neighbours", "+a10 +b11 >a", 0, "T0 0,8,0 [|ba......|] []"},
    {"op1 at the path end", "+a17 >a", TORSACORE_E_NOT_READY, "T0 0,8,0 [|.......a|] []"},
    {"op1 across the join", kSplitAt3 + " >f >f >f", 0, "T1 3,4,1 [abc|.e..|f] [...d....]"},
    {"op1 at the end of path B", kSplitAt3 + " +x27 >x", TORSACORE_E_NOT_READY, "T1 3,5,0 [abc|.ef..|] [...d...x]"},
    // Op 0.
    {"op0 at path A slot 0", "+a10 <a", TORSACORE_E_NOT_READY, "T0 0,8,0 [|a.......|] []"},
    {"op0 at chain 0 entry 0", kSplitAt3 + " <a", TORSACORE_E_NOT_READY, "T1 3,5,0 [abc|.ef..|] [...d....]"},
    {"op0 swaps neighbours", "+a10 +b11 <b", 0, "T0 0,8,0 [|ba......|] []"},
    {"op0 across the split into a full chain 0", kSplitAt3 + " <e <e", 0, "T1 4,4,0 [abce|.f..|] [...d....]"},
    {"op0 across the split into an empty chain 0", "+a10 +b11 ^a <b <b", 0, "T1 1,7,0 [b|.......|] [a.......]"},
    {"op0 across a free split slot", kSplitAt3 + " >c <c", 0, "T1 3,5,0 [abc|.ef..|] [...d....]"},
    {"op0 across the join", kSplitAt3 + " >f >f >f <f", 0, "T1 3,4,1 [abc|.e.f|.] [...d....]"},
    {"op0 at path B entry 0", "+a10 ^a <a", TORSACORE_E_NOT_READY, "T1 0,8,0 [|........|] [a.......]"},
    // Op 2: back to path A; the last path B block collapses the flow.
    {"op2 collapses", kSplitAt3 + " vd", 0, "T0 0,8,0 [|abcdef..|] []"},
    {"op2 keeps the second path", kSplitAt3 + " +x24 vx", 0, "T1 3,5,0 [abc|.xef.|] [...d....]"},
    {"op2 into a full segment borrows a slot", kSplitAt3 + " +x21 +y26 vx", 0, "T1 4,4,0 [axbc|ef..|] [...d..y.]"},
    {"op2 with chain 3 blocks collapses", kSplitAt3 + " >f >f >f vd", 0, "T0 0,8,0 [|abcde..f|] []"},
    {"op2 with a full path A", "+a10 +b11 +c12 +d13 +e14 +f15 +g16 +h17 ^d +i10 +x24 vx", TORSACORE_E_NOT_READY,
     "T1 3,5,0 [abc|iefgh|] [...dx...]"},
    // The same operations with the split or the join switched off.
    {"op0 after an inactive split", kSplitAt3 + " s3 <a", TORSACORE_E_NOT_READY, "T3 0,8,0 [|abc.ef..|] [...d....]"},
    {"op0 with both inactive", kSplitAt3 + " j3 s3 <a", TORSACORE_E_NOT_READY, "T4 0,8,0 [|abc.ef..|] [...d....]"},
    {"op1 before an inactive join", kSplitAt3 + " j3 >f >f >f", TORSACORE_E_NOT_READY,
     "T2 3,5,0 [abc|.e..f|] [...d....]"},
    {"op0 across the join with the split off", kSplitAt3 + " >f >f >f s3 <f", 0, "T3 0,7,1 [|abc.e.f|.] [...d....]"},
    {"op3 with both inactive", kSplitAt3 + " j3 s3 ^b", 0, "T4 0,8,0 [|a.c.ef..|] [.b.d....]"},
    {"op2 with the join off", kSplitAt3 + " j3 +x25 vx", 0, "T2 3,5,0 [abc|.exf.|] [...d....]"},
    // Split moves.
    {"split toward the input", kSplitAt3 + " s0", 0, "T1 2,6,0 [ab|c.ef..|] [...d....]"},
    {"split toward the output", kSplitAt3 + " s1", 0, "T1 4,4,0 [abc.|ef..|] [...d....]"},
    {"split with no slot after it", "+a10 ^a j0 j0 j0 j0 j0 j0 j0 j0 s1", 0, "T1 0,0,8 [||........] [a.......]"},
    {"split off", kSplitAt3 + " s3", 0, "T3 0,8,0 [|abc.ef..|] [...d....]"},
    {"split off twice", kSplitAt3 + " s3 s3", 0, "T3 0,8,0 [|abc.ef..|] [...d....]"},
    {"split on again", kSplitAt3 + " s3 s2", 0, "T1 0,8,0 [|abc.ef..|] [...d....]"},
    {"split moves in a single path do nothing", "+a10 s1", 0, "T0 0,8,0 [|a.......|] []"},
    {"split off in a single path does nothing", "+a10 s3", 0, "T0 0,8,0 [|a.......|] []"},
    // A single path takes its split at the input; from there it steps and a
    // join can follow it.
    {"split on in a single path", "+a10 s2", 0, "T2 0,8,0 [|a.......|] [........]"},
    {"split on in a single path, then a step", "+a10 +b11 s2 s1", 0, "T2 1,7,0 [a|b......|] [........]"},
    {"split on in a single path, then the join", "+a10 +b11 s2 s1 j2 j0", 0, "T1 1,6,1 [a|b.....|.] [........]"},
    {"split on in a single path, then off", "+a10 s2 s1 s3", 0, "T4 0,8,0 [|a.......|] [........]"},
    {"split move 4", "+a10 s4", TORSACORE_E_BAD_ARG, "T0 0,8,0 [|a.......|] []"},
    // Join moves.
    {"join toward the input", kSplitAt3 + " j0", 0, "T1 3,4,1 [abc|.ef.|.] [...d....]"},
    {"join back toward the output", kSplitAt3 + " >f >f >f j1", 0, "T1 3,5,0 [abc|.e..f|] [...d....]"},
    {"join on from topology 1 does nothing", kSplitAt3 + " j2", 0, "T1 3,5,0 [abc|.ef..|] [...d....]"},
    {"join off", kSplitAt3 + " >f >f >f j3", 0, "T2 3,5,0 [abc|.e..f|] [...d....]"},
    {"join and split off", kSplitAt3 + " j3 s3", 0, "T4 0,8,0 [|abc.ef..|] [...d....]"},
    {"join on from topology 4", kSplitAt3 + " j3 s3 j2", 0, "T3 0,8,0 [|abc.ef..|] [...d....]"},
    {"split on from topology 4", kSplitAt3 + " j3 s3 s2", 0, "T2 0,8,0 [|abc.ef..|] [...d....]"},
    {"join off in a single path does nothing", "+a10 j0 j3", 0, "T0 0,8,0 [|a.......|] []"},
};

TEST(FlowChains, OperationsOnEachTopology) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    ASSERT_EQ(rig.started, TORSACORE_OK);
    Flow flow{rig, 0, {}};
    EXPECT_EQ(flow.run(c.script), c.rc);
    EXPECT_EQ(flow.layout(), c.layout);
    flow.checkConsistent();
  }
}

// Op 3 on a single path gives path B a silent input and output of its own.
TEST(FlowChains, SplittingASinglePathRoutesPathB) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  Flow flow{rig, 0, {}};
  ASSERT_EQ(dspflow_setInputSource(&rig.host, rig.dsp(0), 1, 5), TORSACORE_OK);
  ASSERT_EQ(dspflow_setOutputSink(&rig.host, rig.dsp(0), 1, 2), TORSACORE_OK);
  ASSERT_EQ(flow.run(kSplitAt3), TORSACORE_OK);
  EXPECT_EQ(dspflow_getInputSource(rig.dsp(0), 1), 0);
  EXPECT_EQ(dspflow_getOutputSink(rig.dsp(0), 1), 0);
  EXPECT_EQ(rig.dsp(0)->input[1].head.kind, TORSACORE_PLACED_INPUT);
  // Switching the split and join off routes path B like path A.
  ASSERT_EQ(flow.run("j3 s3"), TORSACORE_OK);
  EXPECT_EQ(dspflow_getInputSource(rig.dsp(0), 1), 1);
  EXPECT_EQ(dspflow_getOutputSink(rig.dsp(0), 1), 1);
  EXPECT_EQ(rig.dsp(0)->split.head.enabled & 1u, 0u);
  // A collapse keeps path B's routes.
  ASSERT_EQ(flow.run("vd"), TORSACORE_OK);
  EXPECT_EQ(rig.dsp(0)->topology, 0u);
  EXPECT_EQ(dspflow_getInputSource(rig.dsp(0), 1), 1);
}

TEST(FlowChains, RoutesOutOfRangeAreRefused) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  struct {
    bool output;
    int32_t path, dsp, value;
    TorsaCore_Result rc;
  } const cases[] = {
      {false, 0, 0, 17, TORSACORE_E_BAD_ARG}, {true, 0, 0, 13, TORSACORE_E_BAD_ARG},
      {false, 1, 1, 16, TORSACORE_OK},        {true, 1, 1, 12, TORSACORE_OK},
      {false, 2, 0, 3, TORSACORE_E_BAD_ARG},  {true, 0, 2, 3, TORSACORE_E_BAD_ARG},
      {false, 0, 0, -1, TORSACORE_E_BAD_ARG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.output << " " << c.path << " " << c.dsp << " " << c.value);
    const int32_t before0 = rig.dsp(0)->input[0].route;
    const int32_t sink0 = rig.dsp(0)->output[0].route;
    TorsaCore_Result rc = c.output ? dspflow_setOutputSinkChecked(&rig.host, c.path, c.dsp, c.value)
                                   : dspflow_setInputSourceChecked(&rig.host, c.path, c.dsp, c.value);
    EXPECT_EQ(rc, c.rc);
    TorsaCore_Result locked = c.output ? dspflow_setOutputSinkLocked(&rig.host, c.path, c.dsp, c.value)
                                       : dspflow_setInputSourceLocked(&rig.host, c.path, c.dsp, c.value);
    EXPECT_EQ(locked, c.rc);
    if (c.rc < 0) {
      EXPECT_EQ(rig.dsp(0)->input[0].route, before0);
      EXPECT_EQ(rig.dsp(0)->output[0].route, sink0);
    }
  }
  EXPECT_EQ(rig.host.edit->busy, 0);
  EXPECT_EQ(dspflow_getInputSource(rig.dsp(1), 1), 16);
}

// DSP 1's path B taking its own split stops DSP 0 from feeding it.
TEST(FlowChains, Dsp1SplitResetsDsp0Sinks) {
  struct {
    const char* dsp0;   // script for DSP 0 first
    int32_t sinkA, sinkB;
    int32_t wantA, wantB;
  } const cases[] = {
      {"", 4, 0, 1, 0},
      {"", 3, 0, 1, 0},
      {"", 2, 0, 2, 0},
      // DSP 0's own path B output is reset only when it has one (topology 2 or 4).
      {"+a10 ^a j3 s3", 1, 3, 1, 1},
      {"+a10 ^a", 1, 4, 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dsp0 << " sinks " << c.sinkA << "," << c.sinkB);
    Rig rig;
    ASSERT_EQ(rig.started, TORSACORE_OK);
    Flow d0{rig, 0, {}};
    ASSERT_EQ(d0.run(c.dsp0), TORSACORE_OK);
    ASSERT_EQ(dspflow_setOutputSink(&rig.host, rig.dsp(0), 0, c.sinkA), TORSACORE_OK);
    ASSERT_EQ(dspflow_setOutputSink(&rig.host, rig.dsp(0), 1, c.sinkB), TORSACORE_OK);
    Flow d1{rig, 1, {}};
    // Op 3 alone does not reset; activating DSP 1's split does.
    ASSERT_EQ(d1.run("+x10 ^x s3"), TORSACORE_OK);
    EXPECT_EQ(dspflow_getOutputSink(rig.dsp(0), 0), c.sinkA);
    ASSERT_EQ(d1.run("s2"), TORSACORE_OK);
    EXPECT_EQ(dspflow_getOutputSink(rig.dsp(0), 0), c.wantA);
    EXPECT_EQ(dspflow_getOutputSink(rig.dsp(0), 1), c.wantB);
    d1.checkConsistent();
  }
  // So does DSP 1 taking a split on a single path.
  {
    Rig rig;
    ASSERT_EQ(rig.started, TORSACORE_OK);
    ASSERT_EQ(dspflow_setOutputSink(&rig.host, rig.dsp(0), 0, 4), TORSACORE_OK);
    Flow d1{rig, 1, {}};
    ASSERT_EQ(d1.run("s2"), TORSACORE_OK);
    EXPECT_EQ(rig.dsp(1)->topology, 2u);
    EXPECT_EQ(dspflow_getOutputSink(rig.dsp(0), 0), 1);
    d1.checkConsistent();
  }
  // So does collapsing DSP 1.
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  Flow d1{rig, 1, {}};
  ASSERT_EQ(d1.run("+x10 ^x"), TORSACORE_OK);
  ASSERT_EQ(dspflow_setOutputSink(&rig.host, rig.dsp(0), 0, 4), TORSACORE_OK);
  ASSERT_EQ(d1.run("vx"), TORSACORE_OK);
  EXPECT_EQ(rig.dsp(1)->topology, 0u);
  EXPECT_EQ(dspflow_getOutputSink(rig.dsp(0), 0), 1);
}

TEST(FlowChains, SlotAddressingAndFreeEntries) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  Flow flow{rig, 0, {}};
  ASSERT_EQ(flow.run(kSplitAt3 + " >f >f >f"), TORSACORE_OK);  // lengths 3, 4, 1
  TorsaCore_Dsp_Flow* f = rig.dsp(0);
  struct {
    int32_t chain, entry, slot;
  } const map[] = {{0, 0, 0}, {0, 2, 2}, {1, 0, 3}, {1, 3, 6}, {3, 0, 7}, {2, 5, 5}};
  for (const auto& m : map) {
    TorsaCore_Slot_Location at = {0, m.chain, m.entry};
    EXPECT_EQ(dspflow_chainToSlot(f, &at), m.slot);
    if (m.chain == 2) continue;
    TorsaCore_Slot_Location back = {-1, -1, -1};
    dspflow_slotToChain(f, m.slot, &back);
    EXPECT_EQ(back.chain, m.chain);
    EXPECT_EQ(back.entry, m.entry);
  }
  TorsaCore_Slot_Location beyond = {-1, -1, 42};
  dspflow_slotToChain(f, 8, &beyond);
  EXPECT_EQ(beyond.chain, 1);
  EXPECT_EQ(beyond.entry, 42);

  // chain 1 is ".e.." (f went on to chain 3).
  EXPECT_EQ(dspflow_nearestFree(&f->chains[1], 1, 4), 2);
  EXPECT_EQ(dspflow_nearestFree(&f->chains[0], 1, 3), -1);
  EXPECT_EQ(dspflow_nearestFree(&f->chains[2], 3, 8), 4);
  EXPECT_EQ(dspflow_firstFreeFrom(&f->chains[0], 0, 3), -1);
  EXPECT_EQ(dspflow_firstFreeFrom(&f->chains[1], 8, 8), -1);
  EXPECT_EQ(dspflow_lastFreeUpTo(&f->chains[1], 1), 0);
  EXPECT_EQ(dspflow_chainBlockCount(&f->chains[0]), 3);
  EXPECT_EQ(dspflow_entryBlock(f, 4, 0), nullptr);
  EXPECT_EQ(dspflow_entryBlock(f, 3, 0), flow.blocks['f']);
  int32_t length = 0;
  EXPECT_EQ(dspflow_chainLength(f, 4, &length), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(dspflow_chainOf(f, 4), nullptr);
  int32_t index = -1;
  TorsaCore_Slot_Location at = {0, 3, 0};
  EXPECT_EQ(dspflow_blockAtSlot(&rig.host, &at, &index), 1);
  EXPECT_EQ(index, flow.blocks['f']->head.index);
  at.chain = 5;
  EXPECT_EQ(dspflow_blockAtSlot(&rig.host, &at, &index), 0);
  EXPECT_EQ(index, -1);
  at.dsp = 2;
  EXPECT_EQ(dspflow_blockAtSlot(&rig.host, &at, &index), TORSACORE_E_BAD_ARG);
  TorsaCore_Slot_Location where;
  ASSERT_EQ(dspflow_blockLocation(&rig.host, flow.blocks['d']->head.index, &where), TORSACORE_OK);
  EXPECT_EQ(where.chain, 2);
  EXPECT_EQ(where.entry, 3);
  EXPECT_EQ(dspflow_countPathBBlocks(&rig.host, 0), 1);
  EXPECT_EQ(dspflow_countPathBBlocks(&rig.host, 2), TORSACORE_E_BAD_ARG);

  // Moves: a taken entry refuses the move and the block stays where it was.
  TorsaCore_Block_Record* a = flow.blocks['a'];
  EXPECT_EQ(dspflow_moveBlockToEntry(&rig.host, f, a, 0, 1), TORSACORE_E_SYSTEM);
  EXPECT_EQ(f->chains[0].entries[0].block, a);
  EXPECT_EQ(dspflow_moveBlockToEntry(&rig.host, f, a, 4, 0), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(dspflow_moveBlockToEntry(&rig.host, f, a, 1, 8), TORSACORE_E_BAD_ARG);
  TorsaCore_Block_Record loose = {};
  EXPECT_EQ(dspflow_moveBlockToEntry(&rig.host, f, &loose, 1, 0), TORSACORE_E_NOT_READY);
  // A block of another DSP is not this DSP's to move.
  EXPECT_EQ(dspflow_chainOpLeft(&rig.host, rig.dsp(1), a), TORSACORE_E_NOT_READY);
  EXPECT_EQ(dspflow_chainOpRight(&rig.host, f, nullptr), TORSACORE_E_BAD_ARG);
  flow.checkConsistent();
}

// A block plays once, wherever it has moved: a slot it left no longer runs
// it, and path A carries it through the segments before the split and
// after the join as well. Path B is not routed to the output.
TEST(FlowChains, AMovedBlockPlaysOnceInItsNewSlot) {
  Rig rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  auto level = [&rig]() {
    std::vector<float> input(16 * 600, 1.0f);
    std::vector<float> output(input.size(), -1.0f);
    const float* ins[1] = {input.data()};
    float* outs[1] = {output.data()};
    dsp_render(&rig.instance->engines[0], ins, 1, outs, 1, static_cast<uint32_t>(input.size()));
    return output.back();
  };
  const float half = 0.50119f;
  Flow flow{rig, 0, {}};
  TorsaCore_Slot_Location at = {0, 1, 2};
  int32_t index = -1;
  ASSERT_EQ(dspflow_placeBlock(&rig.host, &at, &kScale, &index), TORSACORE_OK);
  ASSERT_EQ(dspflow_getBlock(&rig.host, index, &flow.blocks['s']), TORSACORE_OK);
  EXPECT_NEAR(level(), half, 1e-3f);
  struct {
    const char* steps;
    float want;
  } const moves[] = {
      {">s", half},        // slot 3
      {"+p11 <s", half},   // one slot earlier, beside a pass block
      {"^s", 1.0f},        // to path B
      {"vs", half},        // back, collapsed
      {"+q14 ^q <s", half},  // into chain 0, before the split
      {">s >s", half},     // and on past the split
      {"j0 j0 j0 j0 >s >s", half},  // into chain 3
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.steps);
    ASSERT_EQ(flow.run(m.steps), TORSACORE_OK);
    EXPECT_NEAR(level(), m.want, 1e-3f);
    flow.checkConsistent();
  }
  int32_t chain = -1;
  int32_t entry = -1;
  ASSERT_EQ(dspflow_blockPosition(rig.dsp(0), flow.blocks['s'], &chain, &entry), TORSACORE_OK);
  EXPECT_EQ(chain, 3);
  ASSERT_EQ(dspflow_removeBlock(&rig.host, flow.blocks['s']->head.index, false), TORSACORE_OK);
  EXPECT_NEAR(level(), 1.0f, 1e-3f);
}

}  // namespace
