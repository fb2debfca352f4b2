// The guards around flow edits: the counted mute and its settling wait, the
// engine's immediate-parameter flag, the count limits and the cost budget,
// placement and removal, and what the DSP node is told along the way.
#include <cstring>
#include <string>
#include <vector>

#include "engine/runtime/dsp/command_server.h"
#include "engine/runtime/flow/flow_edits.h"
#include "engine/runtime/os/os_mutex.h"
#include "engine/runtime/tests/flow_rig.h"

namespace {

using flowrig::Rig;

// Kind 1 has no count weight and takes no looper or return, so a test can place many of these
// without meeting the count limits.
const TorsaCore_Model_Key kPass = {1, 413, -1};

// Counts calls of the settle hook. A test reads it to tell a mute that waits from one that only
// raises the count.
int g_settles = 0;
void countSettle() { ++g_settles; }

// Every value write and engine value that reaches the engine, passed on to
// the real command server.
struct Write {
  // Engine values go to no node, so they are stored with handle 0 and told apart by engineValue.
  uint32_t handle;
  int32_t inlet;  // engine values: the code
  uint32_t word;
  bool engineValue;
};
// Global because the client table holds plain functions that carry no test object. Recorded
// empties the list at its start and mirror() empties it at each call.
std::vector<Write> g_writes;
// A copy of the real client table with two entries replaced. It must outlive the time the server
// points at it, hence the global.
TorsaCore_Dsp_Client g_recording;

// Keeps the first four bytes of the value as a raw word, so value must point to at least four. The
// write is recorded before it is forwarded, so one that the server refuses is in the list too.
TorsaCore_Result recordValue(TorsaCore_Server* s, uint32_t handle, int32_t inletId, const void* value) {
  uint32_t word = 0;
  std::memcpy(&word, value, 4);
  g_writes.push_back({handle, inletId, word, false});
  return dspcmd_client.sendValue(s, handle, inletId, value);
}

// Data shorter than four bytes is recorded as word 0 instead of being read past its end; the real
// client still gets the true length.
TorsaCore_Result recordEngineValue(TorsaCore_Server* s, int32_t code, const void* data, uint64_t length) {
  uint32_t word = 0;
  if (length >= 4) std::memcpy(&word, data, 4);
  g_writes.push_back({0, code, word, true});
  return dspcmd_client.setEngineValue(s, code, data, length);
}

// A running rig whose link 0 is switched to the recording client. The Rig base is built first, so
// its startup goes through the real client and the list begins with the test's own edits.
struct Recorded : Rig {
  Recorded() {
    g_settles = 0;
    os_setSettleSleepHook(countSettle);
    // The table is filled before useClient() publishes it, because the message thread may call
    // through it at once. Entries that are not replaced stay the real ones.
    g_recording = dspcmd_client;
    g_recording.sendValue = recordValue;
    g_recording.setEngineValue = recordEngineValue;
    useClient(&g_recording);
    g_writes.clear();
  }
  // Runs before the Rig base is torn down, so the teardown no longer goes through the recording
  // functions.
  ~Recorded() { useClient(&dspcmd_client); }

  // The message thread is already draining replies through the table; it
  // reads it only under the link's drain lock.
  void useClient(const TorsaCore_Dsp_Client* client) {
    TorsaCore_Engine_Link* link = &instance->links[0];
    os_mutexLock(&link->drainLock);
    link->server->client = client;
    os_mutexUnlock(&link->drainLock);
  }

  // The writes to DSP d's node and the engine values, by name.
  std::vector<std::string> mirror(int32_t d) {
    // Turns the recorded writes into "name=value" strings in the order they were made, then
    // empties the whole list, including writes to nodes it left out. A call therefore shows what
    // happened since the previous call, and a bare call just drops setup noise.
    TorsaCore_Dsp_Flow* f = dsp(d);
    // Indexed by the same p as f->inlets, so the order must match the DSP's parameter order and
    // there must be at least TORSACORE_DSP_PARAMS names.
    static const char* const kNames[] = {"mute", "outMute", "833", "inA", "inB", "outA", "outB", "split", "join"};
    std::vector<std::string> out;
    for (const Write& w : g_writes) {
      std::string name;
      if (w.engineValue) {
        // Engine values belong to no DSP, so they show up whichever d is asked for.
        name = "engine" + std::to_string(w.inlet);
      } else if (w.handle == f->node->handle) {
        for (int32_t p = 0; p < TORSACORE_DSP_PARAMS; ++p) {
          if (f->inlets[p] == w.inlet) name = kNames[p];
        }
        // An entry's inlet is named by chain, then entry: chain 1, entry 2 gives "slot12". In the
        // sequences below a slot gets 0 when a block takes it and 1 when it is left empty. Chain 0
        // lies before the split, 1 is path A, 2 is path B and 3 follows the join.
        for (int32_t c = 0; c < 4 && name.empty(); ++c) {
          for (int32_t e = 0; e < 8; ++e) {
            if (f->chains[c].entries[e].inlet == w.inlet) name = "slot" + std::to_string(c) + std::to_string(e);
          }
        }
        // An inlet that matches no name stays in the result, so an unexpected write breaks the
        // exact comparison instead of vanishing.
        if (name.empty()) name = "inlet" + std::to_string(w.inlet);
      } else {
        // Writes to other nodes, such as a block's own or the other DSP's, are left out.
        continue;
      }
      // The word is printed as an unsigned integer. A float would appear as its bit pattern, 1.0f
      // as 1065353216.
      out.push_back(name + "=" + std::to_string(w.word));
    }
    g_writes.clear();
    return out;
  }

  // Places a kPass block through the full edit, so its mute, flag and slot writes land in the
  // list. The expectations do not stop the test, so after a refusal the caller can get a null
  // block.
  TorsaCore_Block_Record* place(int32_t d, int32_t chain, int32_t entry) {
    TorsaCore_Slot_Location at = {d, chain, entry};
    int32_t index = -1;
    EXPECT_EQ(dspflow_placeBlock(&host, &at, &kPass, &index), TORSACORE_OK);
    TorsaCore_Block_Record* block = nullptr;
    EXPECT_EQ(dspflow_getBlock(&host, index, &block), TORSACORE_OK);
    return block;
  }

  TorsaCore_Result op(int32_t d, TorsaCore_Block_Record* block, int32_t which) {
    // Chain and entry stay 0 wherever the block really stands; the tests move blocks from several
    // slots this way, so the operation finds the position from the block itself.
    TorsaCore_Slot_Location at = {d, 0, 0};
    return dspflow_applyChainOp(&host, &at, dsp(d), block, which);
  }
};

using Names = std::vector<std::string>;

TEST(FlowProtocol, MutesNestAndSettleOncePerFirstMute) {
  Recorded rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Dsp_Flow* f = rig.dsp(0);
  ASSERT_EQ(dspflow_muteDsp(&rig.host, f, true), TORSACORE_OK);
  ASSERT_EQ(dspflow_muteDsp(&rig.host, f, true), TORSACORE_OK);
  // Two mutes, one wait: the count went 0 to 1 to 2, and only the first step writes to the node
  // and settles.
  EXPECT_EQ(g_settles, 1);
  EXPECT_EQ(rig.mirror(0), (Names{"outMute=1", "mute=1"}));
  // Count 2 to 1: the DSP must stay muted for the outer holder, so nothing is written.
  ASSERT_EQ(dspflow_setDspMuted(&rig.host, f, false), TORSACORE_OK);
  EXPECT_EQ(f->muteCount, 1u);
  EXPECT_EQ(rig.mirror(0), Names{});
  // The unmute that reaches 0 writes, and so does every extra one.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(dspflow_setDspMuted(&rig.host, f, false), TORSACORE_OK);
    // The second round unmutes at 0 already. The count must stay there; it is unsigned, and
    // wrapping below 0 would leave the DSP counted as muted.
    EXPECT_EQ(f->muteCount, 0u);
    EXPECT_EQ(rig.mirror(0), (Names{"outMute=0", "mute=0"}));
  }
  // A new first mute waits again; both DSPs at once wait once.
  ASSERT_EQ(dspflow_muteDsp(&rig.host, f, true), TORSACORE_OK);
  EXPECT_EQ(g_settles, 2);
  // DSP 0 goes 1 to 2 and DSP 1 goes 0 to 1. One DSP that was not yet muted is enough to need a
  // wait.
  ASSERT_EQ(dspflow_muteAll(&rig.host, true), TORSACORE_OK);
  EXPECT_EQ(g_settles, 3);
  EXPECT_EQ(f->muteCount, 2u);
  EXPECT_EQ(rig.dsp(1)->muteCount, 1u);
  ASSERT_EQ(dspflow_muteAll(&rig.host, false), TORSACORE_OK);
  ASSERT_EQ(dspflow_muteAll(&rig.host, true), TORSACORE_OK);
  EXPECT_EQ(g_settles, 4);  // DSP 0 was still muted, DSP 1 was not
  // DSP 0 drops from 2 to 1 and DSP 1 from 1 to 0, so DSP 0 still needs the single unmute that
  // follows.
  ASSERT_EQ(dspflow_muteAll(&rig.host, false), TORSACORE_OK);
  ASSERT_EQ(dspflow_muteDsp(&rig.host, f, false), TORSACORE_OK);
  EXPECT_EQ(f->muteCount, 0u);
  // A nested mute inside an operation only counts.
  ASSERT_EQ(dspflow_muteDsp(&rig.host, f, true), TORSACORE_OK);
  rig.mirror(0);
  TorsaCore_Block_Record* block = rig.place(0, 1, 0);
  EXPECT_EQ(g_settles, 5);
  // The placement sends its flag and slot writes but no mute writes, since the outer mute took the
  // count from 0 already and its unmute does not bring it back there.
  EXPECT_EQ(rig.mirror(0), (Names{"engine15=1", "slot10=0", "engine15=0"}));
  ASSERT_EQ(rig.op(0, block, TORSACORE_CHAIN_OP_RIGHT), TORSACORE_OK);
  EXPECT_EQ(g_settles, 5);
  ASSERT_EQ(dspflow_setDspMuted(&rig.host, f, false), TORSACORE_OK);
  EXPECT_EQ(f->muteCount, 0u);
}

// A looper that ends the path keeps its output live through a mute.
TEST(FlowProtocol, ALooperAtThePathEndKeepsTheOutputMuteOff) {
  Recorded rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Dsp_Flow* f = rig.dsp(0);
  TorsaCore_Block_Record* a = rig.place(0, 1, 2);
  TorsaCore_Block_Record* looper = rig.place(0, 1, 5);
  // The starter bundle has no looper model; the flow host goes by the kind.
  looper->blockKind = TORSACORE_KIND_LOOPER;
  bool ends = false;
  ASSERT_EQ(dspflow_looperEndsPath(f, &ends), TORSACORE_OK);
  EXPECT_TRUE(ends);
  rig.mirror(0);
  ASSERT_EQ(dspflow_setDspMuted(&rig.host, f, true), TORSACORE_OK);
  // Compare the usual first mute, which writes outMute=1 before mute=1. Here outMute is left alone
  // so the looper can still be heard.
  EXPECT_EQ(rig.mirror(0), (Names{"mute=1"}));
  ASSERT_EQ(dspflow_setDspMuted(&rig.host, f, false), TORSACORE_OK);
  // The unmute writes both parameters even though the mute set one of them.
  EXPECT_EQ(rig.mirror(0), (Names{"outMute=0", "mute=0"}));

  // Which chain's last block counts.
  ASSERT_EQ(rig.op(0, a, TORSACORE_CHAIN_OP_SPLIT), TORSACORE_OK);  // a to path B slot 2
  ASSERT_EQ(dspflow_looperEndsPath(f, &ends), TORSACORE_OK);
  EXPECT_TRUE(ends);  // path A's middle segment still ends with it
  ASSERT_EQ(rig.op(0, a, TORSACORE_CHAIN_OP_RIGHT), TORSACORE_OK);  // path B slot 3
  // Path B now ends in a plain block while path A still ends in the looper.
  TorsaCore_Block_Record* last = rig.place(0, 2, 7);
  ASSERT_EQ(dspflow_looperEndsPath(f, &ends), TORSACORE_OK);
  EXPECT_TRUE(ends);  // either ending with it is enough
  ASSERT_EQ(dspflow_removeBlock(&rig.host, last->head.index, false), TORSACORE_OK);
  // With the last block gone from path B, the looper at slot 5 comes after a at slot 3 and ends
  // that path.
  ASSERT_EQ(rig.op(0, looper, TORSACORE_CHAIN_OP_SPLIT), TORSACORE_OK);  // to path B slot 5
  ASSERT_EQ(dspflow_looperEndsPath(f, &ends), TORSACORE_OK);
  EXPECT_TRUE(ends);
  // Chain 1 counts its entries from the split: entry 4 plus the split at 2 gives slot 6. Two steps
  // right lead to slot 7 and then over the join to entry 0 of chain 3.
  TorsaCore_Block_Record* after = rig.place(0, 1, 4);  // path A slot 6, after the looper on neither path
  ASSERT_EQ(rig.op(0, after, TORSACORE_CHAIN_OP_RIGHT), TORSACORE_OK);
  ASSERT_EQ(rig.op(0, after, TORSACORE_CHAIN_OP_RIGHT), TORSACORE_OK);  // across the join
  ASSERT_EQ(f->chains[3].entries[0].block, after);
  ASSERT_EQ(dspflow_looperEndsPath(f, &ends), TORSACORE_OK);
  // A block behind the join is passed by both paths, so neither of them ends with the looper any
  // more.
  EXPECT_FALSE(ends);
  looper->blockKind = 1;
}

TEST(FlowProtocol, EditFlagOfEitherDspRaisesEngineZero) {
  Recorded rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  EXPECT_EQ(dspflow_setEditFlag(&rig.host, 1, true), TORSACORE_OK);
  // The flag was raised for DSP 1, yet engine value 15 is shared: it goes to 1 with the first flag
  // of either DSP and to 0 with the last.
  EXPECT_EQ(rig.mirror(0), (Names{"engine15=1"}));
  EXPECT_EQ(dspflow_setEditFlag(&rig.host, 0, true), TORSACORE_OK);
  EXPECT_EQ(dspflow_setEditFlag(&rig.host, 1, false), TORSACORE_OK);
  EXPECT_EQ(rig.mirror(0), Names{});  // DSP 0 still holds it up
  EXPECT_EQ(dspflow_setEditFlag(&rig.host, 0, false), TORSACORE_OK);
  EXPECT_EQ(rig.mirror(0), (Names{"engine15=0"}));
  EXPECT_EQ(rig.host.data->editFlags[0], 0);
  EXPECT_EQ(rig.host.data->editFlags[1], 0);
  // The engine holds it.
  TorsaCore_Block_Record* block = rig.place(1, 1, 0);
  ASSERT_NE(block, nullptr);
  // The order matters: the node is muted before the flag goes up, the slot is switched on under
  // the flag, and the flag is down again before the sound returns.
  EXPECT_EQ(rig.mirror(1), (Names{"outMute=1", "mute=1", "engine15=1", "slot10=0", "engine15=0", "outMute=0",
                                  "mute=0"}));
  EXPECT_EQ(rig.host.edit->busy, 0);
}

TEST(FlowProtocol, ModelLimits) {
  struct Case {
    const char* name;
    int32_t kind;
    int32_t oldKind;  // 0: no old block
    // The first three are set as counts on DSP 0, where the model is to go. The last three are set
    // on DSP 1, because loopers and returns are checked over both DSPs.
    int32_t c15, c17, c19, loopers1, returns1, input1;
    bool limitsOff;
    bool ok;
  };
  // The limits the cases meet are 16 for the 15/16/18 and 17/18 counts and 2 for the 19 to 21
  // count. Kind 16 weighs 2, so 15 + 2 = 17 is refused and 14 + 2 = 16 fits. A replaced block's
  // weight is given back first: 16 - 2 + 2 = 16 passes. limitsOff lifts the counts but neither the
  // single looper nor the return conflicts.
  const Case cases[] = {
      {"kind 16 over the 15/16/18 count", 16, 0, 15, 0, 0, 0, 0, 0, false, false},
      {"kind 16 within it", 16, 0, 14, 0, 0, 0, 0, 0, false, true},
      {"kind 16 over it, limits off", 16, 0, 15, 0, 0, 0, 0, 0, true, true},
      {"kind 16 replacing kind 16", 16, 16, 16, 0, 0, 0, 0, 0, false, true},
      {"kind 18 over the 17/18 count", 18, 0, 0, 16, 0, 0, 0, 0, false, false},
      {"kind 17 replacing kind 18", 17, 18, 16, 16, 0, 0, 0, 0, false, true},
      {"kind 20 beside a kind 19", 20, 0, 0, 0, 1, 0, 0, 0, false, false},
      {"kind 19 beside a kind 19", 19, 0, 0, 0, 1, 0, 0, 0, false, true},
      {"kind 21 replacing kind 20", 21, 20, 0, 0, 2, 0, 0, 0, false, true},
      {"a second looper", 22, 0, 0, 0, 0, 1, 0, 0, false, false},
      {"a second looper, limits off", 22, 0, 0, 0, 0, 1, 0, 0, true, false},
      {"a looper replacing the looper", 22, 22, 0, 0, 0, 1, 0, 0, false, true},
      {"return 1/2 beside return 1", 6, 0, 0, 0, 0, 0, 1u << 0, 0, false, false},
      {"return 1/2 beside an input on return 1", 6, 0, 0, 0, 0, 0, 0, 7, false, false},
      {"return 1/2 beside an input on return 1/2", 6, 0, 0, 0, 0, 0, 0, 11, false, false},
      {"return 1/2 beside an input on return 3", 6, 0, 0, 0, 0, 0, 0, 9, false, true},
      {"return 1/2 beside return 3", 13, 0, 0, 0, 0, 0, 1u << 2, 0, false, true},
      {"return 1 replacing return 1", 2, 2, 0, 0, 0, 0, 1u << 0, 0, false, true},
      {"return 1, limits off", 9, 0, 0, 0, 0, 0, 1u << 0, 0, true, false},
  };
  Recorded rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TorsaCore_Dsp_Flow* f0 = rig.dsp(0);
    TorsaCore_Dsp_Flow* f1 = rig.dsp(1);
    f0->count15to18 = c.c15;
    f0->count17and18 = c.c17;
    f0->count19to21 = c.c19;
    // Input 1 of DSP 1 is set for each case, with 0 where no return is claimed, so a source does
    // not carry over to the next case.
    ASSERT_EQ(dspflow_setInputSource(&rig.host, f1, 1, c.input1), TORSACORE_OK);
    f1->loopers = c.loopers1;
    f1->returnBits2to7 = c.returns1;
    rig.host.data->limitsOff = c.limitsOff ? 1 : 0;
    // A bare record with nothing but its kind set: what the check gives back for a replaced block
    // follows from the kind.
    TorsaCore_Block_Record old = {};
    old.blockKind = c.oldKind;
    const TorsaCore_Model_Key model = {c.kind, 413, -1};
    // Starts as the wrong answer, so a call that returns OK without writing the result fails the
    // case.
    bool ok = !c.ok;
    EXPECT_EQ(dspflow_checkModelLimits(&rig.host, f0, c.oldKind ? &old : nullptr, &model, &ok), TORSACORE_OK);
    EXPECT_EQ(ok, c.ok);
    // Keeps the last case's claims out of the single-DSP checks below and out of the teardown.
    f1->loopers = 0;
    f1->returnBits2to7 = 0;
  }
  // With one DSP a looper is an error in the call, not a plain "no". The last case left limitsOff
  // at 1, so the limits being off does not let it in either. Other kinds are still allowed.
  rig.host.data->dspCount = 1;
  const TorsaCore_Model_Key looper = {22, 413, -1};
  const TorsaCore_Model_Key plain = {1, 413, -1};
  bool ok = false;
  EXPECT_EQ(dspflow_checkModelLimits(&rig.host, rig.dsp(0), nullptr, &looper, &ok), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(dspflow_checkModelLimits(&rig.host, rig.dsp(0), nullptr, &plain, &ok), TORSACORE_OK);
  rig.host.data->dspCount = 2;
}

TEST(FlowProtocol, KindTestsAndIoMasks) {
  // w15 and w19 are the weights in the 15/16/18 and 19 to 21 counts. Kind 18 is in two counts at
  // once: weight 1 here and also one of the 17/18 pair. Kind 27 is an I/O kind without being a
  // return.
  struct {
    int32_t kind;
    int32_t w15, w19;
    bool k17, looper, ret, io;
  } const kinds[] = {
      {1, 0, 0, false, false, false, false},  {2, 0, 0, false, false, true, true},
      {8, 0, 0, false, false, false, false},  {14, 0, 0, false, false, true, true},
      {15, 1, 0, false, false, false, false}, {16, 2, 0, false, false, false, false},
      {17, 0, 0, true, false, false, false},  {18, 1, 0, true, false, false, false},
      {19, 0, 1, false, false, false, false}, {21, 0, 2, false, false, false, false},
      {22, 0, 0, false, true, false, false},  {27, 0, 0, false, false, false, true},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    EXPECT_EQ(dspflow_kindWeight15(k.kind), k.w15);
    EXPECT_EQ(dspflow_kindWeight19(k.kind), k.w19);
    EXPECT_EQ(dspflow_isKind17or18(k.kind), k.k17);
    EXPECT_EQ(dspflow_isLooperKind(k.kind), k.looper);
    EXPECT_EQ(dspflow_isReturnKind(k.kind), k.ret);
    EXPECT_EQ(dspflow_isIoKind(k.kind), k.io);
  }
  // Each return against each single claim.
  const uint32_t masks[6] = {0x11, 0x12, 0x24, 0x28, 0x13, 0x2C};
  for (int32_t r = 0; r < 6; ++r) {
    for (int32_t bit = 0; bit < 6; ++bit) {
      const int32_t want = (masks[r] >> bit) & 1u ? 0 : 1;
      // The claim is passed once as the second argument and once as the third, for kinds 2 to 7
      // and then 9 to 14. Either argument alone must be enough to refuse, and both kind ranges
      // share the same masks.
      EXPECT_EQ(dspflow_ioConflictFree(2 + r, 1u << bit, 0), want) << r << " " << bit;
      EXPECT_EQ(dspflow_ioConflictFree(9 + r, 0, 1u << bit), want) << r << " " << bit;
    }
  }
  // A kind that uses no return is free even when all six claims are taken in both arguments.
  EXPECT_EQ(dspflow_ioConflictFree(1, 0x3F, 0x3F), 1);
  EXPECT_TRUE(dspflow_sameRecordClass(1, 24));
  EXPECT_TRUE(dspflow_sameRecordClass(17, 18));
  EXPECT_FALSE(dspflow_sameRecordClass(16, 17));
  EXPECT_FALSE(dspflow_sameRecordClass(22, 1));
  // Equal kinds are not enough: a kind that belongs to no record class does not match even itself.
  EXPECT_FALSE(dspflow_sameRecordClass(31, 31));
  EXPECT_FALSE(dspflow_sameRecordClass(25, 25));
}

TEST(FlowProtocol, PlacementRefusals) {
  Recorded rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Dsp_Flow* f = rig.dsp(0);
  int32_t index = 5;
  TorsaCore_Slot_Location at = {0, 1, 0};
  // The budget: the starter models cost nothing, so the used cost decides.
  f->usedCost = 9000;
  EXPECT_EQ(dspflow_placeBlock(&rig.host, &at, &kPass, &index), TORSACORE_OK);
  f->usedCost = 9001;
  // Set to a value that a refusal must overwrite, so the -1 below proves the output was written.
  index = 5;
  at.entry = 1;
  EXPECT_EQ(dspflow_placeBlock(&rig.host, &at, &kPass, &index), TORSACORE_E_NO_ROOM);
  EXPECT_EQ(index, -1);
  bool ok = true;
  // canPlace answers through ok and returns OK for a "no", where placeBlock returns an error. The
  // -1 means that no old block is being replaced.
  EXPECT_EQ(dspflow_canPlace(&rig.host, 0, -1, &kPass, &ok), TORSACORE_OK);
  EXPECT_FALSE(ok);
  rig.host.data->limitsOff = 1;
  EXPECT_EQ(dspflow_canPlace(&rig.host, 0, -1, &kPass, &ok), TORSACORE_OK);
  EXPECT_TRUE(ok);
  EXPECT_EQ(dspflow_placeBlock(&rig.host, &at, &kPass, &index), TORSACORE_OK);
  rig.host.data->limitsOff = 0;
  // The value set by hand does not survive a successful edit: the cost is added up again, and with
  // free models 1500 remains as the DSP's own share.
  EXPECT_EQ(f->usedCost, 1500u);  // recounted

  // The looper rule, and the count limits.
  rig.dsp(1)->loopers = 1;
  const TorsaCore_Model_Key looper = {22, 413, -1};
  at.entry = 2;
  EXPECT_EQ(dspflow_placeBlock(&rig.host, &at, &looper, &index), TORSACORE_E_NO_LOOPER_RECORD);
  EXPECT_EQ(index, -1);
  rig.dsp(1)->loopers = 0;
  // Kind 20 weighs 2, so 1 + 2 = 3 goes over the limit of 2.
  f->count19to21 = 1;
  const TorsaCore_Model_Key heavy = {20, 413, -1};
  EXPECT_EQ(dspflow_placeBlock(&rig.host, &at, &heavy, &index), TORSACORE_E_NO_ROOM);
  f->count19to21 = 0;
  // A taken entry, and a kind no record takes.
  at.entry = 0;
  EXPECT_EQ(dspflow_placeBlock(&rig.host, &at, &kPass, &index), TORSACORE_E_NO_ROOM);
  const TorsaCore_Model_Key bad = {31, 413, -1};
  at.entry = 3;
  EXPECT_EQ(dspflow_placeBlock(&rig.host, &at, &bad, &index), TORSACORE_E_BAD_ARG);
  at.dsp = 2;
  EXPECT_EQ(dspflow_placeBlock(&rig.host, &at, &kPass, &index), TORSACORE_E_BAD_ARG);
  // After all these refusals the mute count and the edit flag are back where they started.
  EXPECT_EQ(f->muteCount, 0u);
  EXPECT_EQ(rig.host.data->editFlags[0], 0);

  // canPlace with an old block.
  TorsaCore_Block_Record* first = nullptr;
  ASSERT_EQ(dspflow_getBlock(&rig.host, f->chains[1].entries[0].block->head.index, &first), TORSACORE_OK);
  EXPECT_EQ(dspflow_canPlace(&rig.host, 0, first->head.index, &kPass, &ok), TORSACORE_OK);
  EXPECT_TRUE(ok);
  // Three ways an old index can be wrong: 76 is out of range, 40 is in range but holds nothing,
  // and the split's index holds a record that is not a block.
  EXPECT_EQ(dspflow_canPlace(&rig.host, 0, 76, &kPass, &ok), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(dspflow_canPlace(&rig.host, 0, 40, &kPass, &ok), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(dspflow_canPlace(&rig.host, 0, f->split.head.index, &kPass, &ok), TORSACORE_E_BAD_KIND);
  EXPECT_EQ(dspflow_canPlace(&rig.host, 2, -1, &kPass, &ok), TORSACORE_E_BAD_ARG);
  // A model change is held to the limits too.
  f->count15to18 = 16;
  const TorsaCore_Model_Key k15 = {15, 413, -1};
  // The block being changed is kind 1 and gives back no weight, so 16 + 1 = 17 is over the limit.
  EXPECT_EQ(dspflow_changeBlockModel(&rig.host, first->head.index, &k15, true), TORSACORE_E_NO_ROOM);
  f->count15to18 = 0;
}

TEST(FlowProtocol, RemovalAndClearing) {
  Recorded rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Dsp_Flow* f = rig.dsp(0);
  // An empty entry: refused before any mute.
  EXPECT_EQ(dspflow_removeBlock(&rig.host, 40, false), TORSACORE_E_NOT_FOUND);
  EXPECT_EQ(dspflow_removeBlock(&rig.host, 76, false), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(g_settles, 0);
  EXPECT_EQ(rig.mirror(0), Names{});
  // Not a block: refused between the mute and the unmute.
  EXPECT_EQ(dspflow_removeBlock(&rig.host, f->split.head.index, false), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(f->muteCount, 0u);
  rig.mirror(0);

  TorsaCore_Block_Record* a = rig.place(0, 1, 3);
  TorsaCore_Block_Record* b = rig.place(0, 1, 5);
  // The split falls at slot 3, so b moves from entry 5 of chain 1 to entry 2, counted from the
  // split.
  ASSERT_EQ(rig.op(0, a, TORSACORE_CHAIN_OP_SPLIT), TORSACORE_OK);
  EXPECT_EQ(f->topology, 1u);
  rig.mirror(0);
  // Read before the removal, since the record is released by it and the index is needed to look at
  // the table afterwards.
  const int32_t ai = a->head.index;
  ASSERT_EQ(dspflow_removeBlock(&rig.host, ai, false), TORSACORE_OK);
  // a leaves path B, which is then empty, so the flow collapses to one path. b stays at slot 5,
  // but its entry changes from 2 (5 - 3) back to 5. Split and join go off while the DSP is still
  // muted, and no edit flag is needed.
  EXPECT_EQ(rig.mirror(0), (Names{"outMute=1", "mute=1", "slot23=1", "slot12=1", "slot15=0", "split=0", "join=0",
                                  "outMute=0", "mute=0"}));
  EXPECT_EQ(f->topology, 0u);
  EXPECT_EQ(f->length0, 0);
  // Chain 1 covers all eight slots again, with nothing before the split or after the join.
  EXPECT_EQ(f->length1, 8);
  EXPECT_EQ(f->length3, 0);
  EXPECT_EQ(f->chains[1].entries[5].block, b);
  EXPECT_EQ(rig.host.edit->table[ai], nullptr);
  EXPECT_EQ(rig.host.edit->busy, 0);
  EXPECT_EQ(f->muteCount, 0u);

  // keepLooper guards the looper; a clear stops at it.
  b->blockKind = TORSACORE_KIND_LOOPER;
  // The third argument is keepLooper; the refusal must leave the block where it was.
  EXPECT_EQ(dspflow_removeBlock(&rig.host, b->head.index, true), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(f->chains[1].entries[5].block, b);
  int32_t looper = -1;
  TorsaCore_Dsp_Flow* where = nullptr;
  ASSERT_EQ(dspflow_findLooperAnywhere(&rig.host, &looper, &where), TORSACORE_OK);
  EXPECT_EQ(looper, b->head.index);
  EXPECT_EQ(where, f);
  TorsaCore_Slot_Location to = {0, 1, 1};
  ASSERT_EQ(dspflow_moveLooperTo(&rig.host, &to, &looper), TORSACORE_OK);
  EXPECT_EQ(f->chains[1].entries[1].block, b);
  EXPECT_EQ(dspflow_clearDsp(&rig.host, f, true), TORSACORE_E_BAD_ARG);
  // With the kind back to 1 nothing protects the block any more, and the same clear goes through.
  b->blockKind = 1;
  rig.place(0, 1, 6);
  ASSERT_EQ(dspflow_clearDsp(&rig.host, f, true), TORSACORE_OK);
  for (const TorsaCore_Block_Record& r : f->records) EXPECT_EQ(r.flags & TORSACORE_RECORD_IN_USE, 0u);
  EXPECT_EQ(dspflow_chainBlockCount(&f->chains[1]), 0);
  EXPECT_EQ(f->usedCost, 1500u);

  // Removing a kind takes every block of it; with none, a return input
  // goes back to the main input.
  rig.place(0, 1, 0);
  rig.place(0, 1, 1);
  ASSERT_EQ(dspflow_removeKindFromDsp(&rig.host, 0, 1), TORSACORE_OK);
  EXPECT_EQ(dspflow_chainBlockCount(&f->chains[1]), 0);
  ASSERT_EQ(dspflow_setInputSource(&rig.host, f, 0, 9), TORSACORE_OK);
  ASSERT_EQ(dspflow_removeKindFromDsp(&rig.host, 0, 3), TORSACORE_OK);
  // The main input differs by DSP: source 1 for DSP 0 here, source 0 for DSP 1 below.
  EXPECT_EQ(dspflow_getInputSource(f, 0), 1);
  ASSERT_EQ(dspflow_setInputSource(&rig.host, rig.dsp(1), 0, 12), TORSACORE_OK);
  ASSERT_EQ(dspflow_removeKindFromDsp(&rig.host, 1, 3), TORSACORE_OK);
  EXPECT_EQ(dspflow_getInputSource(rig.dsp(1), 0), 0);
  EXPECT_EQ(dspflow_removeKindFromDsp(&rig.host, 2, 3), TORSACORE_E_BAD_ARG);
}

// Every DSP node write of a sequence of edits, in order.
TEST(FlowProtocol, TheDspNodeMirrorsEachEdit) {
  Recorded rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Block_Record* a = rig.place(0, 1, 2);
  EXPECT_EQ(rig.mirror(0), (Names{"outMute=1", "mute=1", "engine15=1", "slot12=0", "engine15=0", "outMute=0",
                                  "mute=0"}));
  ASSERT_EQ(rig.op(0, a, TORSACORE_CHAIN_OP_RIGHT), TORSACORE_OK);
  // A move into a free slot writes just the two slots. The edit flag stays down, as no parameters
  // are sent again.
  EXPECT_EQ(rig.mirror(0), (Names{"outMute=1", "mute=1", "slot12=1", "slot13=0", "outMute=0", "mute=0"}));
  TorsaCore_Block_Record* b = rig.place(0, 1, 4);
  rig.mirror(0);
  // A swap re-sends both blocks' parameters (to their own nodes) under the flag.
  ASSERT_EQ(rig.op(0, a, TORSACORE_CHAIN_OP_RIGHT), TORSACORE_OK);
  // Both slots are switched off before the parameters go out and on again afterwards, so neither
  // block runs with half of its values. The parameter writes themselves go to the blocks' nodes,
  // which is why nothing shows between engine15=1 and engine15=0.
  EXPECT_EQ(rig.mirror(0), (Names{"outMute=1", "mute=1", "slot13=1", "slot14=1", "engine15=1", "engine15=0",
                                  "slot13=0", "slot14=0", "outMute=0", "mute=0"}));
  EXPECT_EQ(rig.dsp(0)->chains[1].entries[3].block, b);
  // To path B: path B routed silent, split and join on.
  ASSERT_EQ(rig.op(0, a, TORSACORE_CHAIN_OP_SPLIT), TORSACORE_OK);
  // The split falls at slot 4, where a stands. b at slot 3 is now before it and goes to chain 0
  // (slot13 to slot03). a first becomes entry 0 of the shortened chain 1 (slot14 to slot10) and
  // then crosses to path B, whose entries keep the full slot number: slot24.
  EXPECT_EQ(rig.mirror(0), (Names{"outMute=1", "mute=1", "slot13=1", "slot03=0", "slot14=1", "slot10=0", "slot10=1",
                                  "slot24=0", "inB=0", "outB=0", "split=1", "join=1", "outMute=0", "mute=0"}));
  // Split one slot toward the input.
  ASSERT_EQ(dspflow_moveSplit(&rig.host, rig.dsp(0), TORSACORE_BRANCH_TOWARD_INPUT), TORSACORE_OK);
  // The split moves from 4 to 3, so b, still at slot 3, changes from chain 0 to entry 0 of chain
  // 1.
  EXPECT_EQ(rig.mirror(0), (Names{"outMute=1", "mute=1", "slot03=1", "slot10=0", "outMute=0", "mute=0"}));
  // Back to path A; the flow collapses.
  ASSERT_EQ(rig.op(0, a, TORSACORE_CHAIN_OP_TO_A), TORSACORE_OK);
  // a goes to path A as entry 1, slot 4 less the split at 3. Path B is then empty and the split
  // returns to 0, so entry 1 becomes entry 4 and entry 0 becomes entry 3. The blocks keep their
  // places; just the numbering changes.
  EXPECT_EQ(rig.mirror(0), (Names{"outMute=1", "mute=1", "slot24=1", "slot11=0", "slot11=1", "slot14=0",
                                  "slot10=1", "slot13=0", "split=0", "join=0", "outMute=0", "mute=0"}));
  ASSERT_EQ(dspflow_removeBlock(&rig.host, b->head.index, false), TORSACORE_OK);
  EXPECT_EQ(rig.mirror(0), (Names{"outMute=1", "mute=1", "slot13=1", "outMute=0", "mute=0"}));
  EXPECT_EQ(rig.mirror(1), Names{});
}

// Whatever fails, no DSP is left counted as muted and no flag raised.
TEST(FlowProtocol, NoPathStaysMutedAfterAFailure) {
  Recorded rig;
  ASSERT_EQ(rig.started, TORSACORE_OK);
  TorsaCore_Dsp_Flow* f = rig.dsp(0);
  TorsaCore_Block_Record* a = rig.place(0, 1, 0);
  TorsaCore_Slot_Location at = {0, 1, 0};
  // Operation 4 lies past the last one and is a bad argument, as is a null block.
  EXPECT_EQ(dspflow_applyChainOp(&rig.host, &at, f, a, 4), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(dspflow_applyChainOp(&rig.host, &at, f, nullptr, 0), TORSACORE_E_BAD_ARG);
  // 0 and 2 are valid operations, but not for a block alone in the first slot of an unsplit flow,
  // so the answer is NOT_READY and not BAD_ARG.
  EXPECT_EQ(dspflow_applyChainOp(&rig.host, &at, f, a, 0), TORSACORE_E_NOT_READY);
  EXPECT_EQ(dspflow_applyChainOp(&rig.host, &at, f, a, 2), TORSACORE_E_NOT_READY);
  EXPECT_EQ(dspflow_moveSplit(&rig.host, f, 7), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(dspflow_moveJoin(&rig.host, f, -1), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(f->muteCount, 0u);
  // A DSP whose node cannot be written: the mute fails and is taken back.
  TorsaCore_Dsp_Flow* stranger = new TorsaCore_Dsp_Flow{};
  stranger->length1 = 8;
  EXPECT_EQ(dspflow_applyChainOp(&rig.host, &at, stranger, a, 1), TORSACORE_E_NOT_READY);
  EXPECT_EQ(stranger->muteCount, 0u);
  EXPECT_EQ(dspflow_moveSplit(&rig.host, stranger, 1), TORSACORE_E_NOT_READY);
  EXPECT_EQ(stranger->muteCount, 0u);
  delete stranger;
  // The location names DSP 0, but the mute was tried on the flow that was passed in, so DSP 0's
  // count is untouched.
  EXPECT_EQ(f->muteCount, 0u);
  EXPECT_EQ(rig.host.data->editFlags[0], 0);
  EXPECT_EQ(rig.host.edit->busy, 0);
}

}  // namespace
