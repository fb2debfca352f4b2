/*
 * Checks the parameter, bypass, split, join, routing and impulse response entries against a
 * running engine instance. The fixture creates an instance and registers one callback that copies
 * change events into a shared list. A typical test makes a call, then compares its result code,
 * the value the matching getter reads back and the events in that list. Tests empty the list
 * before a call whose events they count, since earlier calls add to it as well. Where the public
 * entries do not show enough, tests read or alter the instance's own records directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/interface/flow/flow_layer.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"
#include "engine_rig.h"

namespace {

// Shared by all tests of the file. SetUp empties it once; listenToNew does not, so a test that
// switches instances clears it before counting.
std::vector<std::vector<uint8_t>> g_events;

// Stores a byte copy rather than the pointer, since the tests look at events only after the
// reporting call has returned.
int32_t keep(const TorsaCore_Change_Event* event) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(event);
  g_events.emplace_back(b, b + TORSACORE_EVENT_BYTES);
  return 0;
}

// The offset counts from the start of the event, not of its payload. memcpy lets it be any byte
// offset, aligned or not.
int32_t i32(const std::vector<uint8_t>& e, int offset) {
  int32_t v;
  std::memcpy(&v, e.data() + offset, 4);
  return v;
}

// Takes an absolute offset like i32, so callers add the 16 bytes before the payload themselves.
float f32(const std::vector<uint8_t>& e, int offset) {
  float v;
  std::memcpy(&v, e.data() + offset, 4);
  return v;
}

int32_t category(const std::vector<uint8_t>& e) { return i32(e, 4); }
int32_t code(const std::vector<uint8_t>& e) { return i32(e, 8); }
// Here the offset counts from the payload, which starts at byte 16: payload(e, 4) reads bytes 20
// to 23.
int32_t payload(const std::vector<uint8_t>& e, int offset = 0) { return i32(e, 16 + offset); }

TorsaCore_Param_Value floatValue(float f) {
  TorsaCore_Param_Value v{};
  v.type = 3;
  v.value.f = f;
  return v;
}

// Gives each test its own listening instance, whose number is in index. The two aliases below only
// group the tests by name.
struct Listening : enginerig::EngineFixture {
  int32_t index = -1;
  void SetUp() override {
    EngineFixture::SetUp();
    g_events.clear();
    listenToNew();
  }
  // Kept apart from SetUp so that a test can move to a new instance halfway;
  // SplitThenJoinGivesBothBranchPoints does so for each of its cases.
  void listenToNew() {
    index = create();
    TorsaCore_Change_Listener listener{};
    // One function for all the callbacks puts every kind of event in a single list, in the order
    // reported, so tests can check the order across categories.
    for (auto& cb : listener.callbacks) cb = keep;
    ASSERT_EQ(yq_setChangeListener(index, &listener), TORSACORE_OK);
  }
  TorsaCore_Instance* instance() { return inst_at(index); }
  // Checks the type before the float member is used, as the value is a union. A failed check is
  // recorded but the function still returns a number, so the caller goes on.
  float readFloat(int32_t position, int32_t model, int32_t param) {
    TorsaCore_Param_Id id{model, param, 0};
    TorsaCore_Param_Value v{};
    EXPECT_EQ(yq_getParameter(index, position, &id, &v), TORSACORE_OK);
    EXPECT_EQ(v.type, 3);
    return v.value.f;
  }
};

using FlowParameters = Listening;
using FlowBranches = Listening;

// Position 10 can mean the split or the path B input, and the model field of the id picks one. The
// test writes a different value to each and reads both back, to show that neither write reaches
// the other.
TEST_F(FlowParameters, BranchPositionsDispatchToTheSplitOrThePathInput) {
  // Model field -2 at position 10 is the split of DSP 0, reported as a split parameter.
  TorsaCore_Param_Id splitId{-2, 1, 0};
  TorsaCore_Param_Value v = floatValue(0.75f);
  ASSERT_EQ(yq_setParameter(index, 10, &splitId, &v), TORSACORE_OK);
  // Nothing was cleared since SetUp, so this count also needs creation and listener registration
  // to leave no event behind.
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(category(g_events[0]), 6);
  EXPECT_EQ(code(g_events[0]), TORSACORE_EV_SPLIT_PARAMETER);
  EXPECT_EQ(payload(g_events[0]), 0);
  TorsaCore_Param_Value back{};
  ASSERT_EQ(yq_getSplitParam(index, 0, &splitId, &back), TORSACORE_OK);
  EXPECT_FLOAT_EQ(back.value.f, 0.75f);
  // The path B input's own model keeps its value apart: its default.
  EXPECT_FLOAT_EQ(readFloat(10, -3, 1), 0.1f);

  // Model field -3 is the path B input's model, reported as a slot parameter at 10.
  g_events.clear();
  TorsaCore_Param_Id inputId{-3, 1, 0};
  v = floatValue(0.25f);
  ASSERT_EQ(yq_setParameter(index, 10, &inputId, &v), TORSACORE_OK);
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(code(g_events[0]), TORSACORE_EV_SLOT_PARAMETER);
  EXPECT_EQ(payload(g_events[0]), 10);
  EXPECT_EQ(payload(g_events[0], 4), -3);
  EXPECT_EQ(payload(g_events[0], 8), 1);
  // The float sits 17 bytes into the payload, at byte 33 of the event, which is not a multiple of
  // four.
  EXPECT_FLOAT_EQ(f32(g_events[0], 16 + 17), 0.25f);
  EXPECT_FLOAT_EQ(readFloat(10, -3, 1), 0.25f);
  ASSERT_EQ(yq_getSplitParam(index, 0, &splitId, &back), TORSACORE_OK);
  EXPECT_FLOAT_EQ(back.value.f, 0.75f);

  // The split's own catalog index selects it too; another index selects nothing.
  int32_t splitType = -1;
  ASSERT_EQ(yq_getSplitType(index, 0, &splitType), TORSACORE_OK);
  // Addresses the split by the catalog index it reports as its type, in place of -2, and uses
  // parameter 2 so that the 0.75 in parameter 1 stays out of it.
  TorsaCore_Param_Id byIndex{splitType, 2, 0};
  v = floatValue(0.125f);
  ASSERT_EQ(yq_setBranchInputParameter(index, 0, &byIndex, &v), TORSACORE_OK);
  ASSERT_EQ(yq_getBranchInputParameter(index, 0, &byIndex, &back), TORSACORE_OK);
  EXPECT_FLOAT_EQ(back.value.f, 0.125f);
  // Index 55 is neither the split's nor the join's model here, so both the input and the output
  // entries refuse it.
  TorsaCore_Param_Id neither{55, 0, 0};
  g_events.clear();
  EXPECT_EQ(yq_setBranchInputParameter(index, 0, &neither, &v), TORSACORE_E_BAD_MODEL);
  EXPECT_EQ(yq_getBranchInputParameter(index, 0, &neither, &back), TORSACORE_E_BAD_MODEL);
  EXPECT_EQ(yq_setBranchOutputParameter(index, 0, &neither, &v), TORSACORE_E_BAD_MODEL);
  EXPECT_EQ(yq_setBranchInputParameter(index, 2, &splitId, &v), TORSACORE_E_BAD_ARG);
  EXPECT_TRUE(g_events.empty());
}

// A write is stored even when the change is too small to report. The order of the steps matters,
// as each value replaces the one before: 0 to 0.00005 is silent, 0.00005 to 0.00015 is reported,
// the same value again is silent, and the jump to 0.5 is reported.
TEST_F(FlowParameters, SmallFloatChangesAreWrittenButNotReported) {
  // The input model's first float parameter, from 0.
  TorsaCore_Param_Id id{-3, 1, 0};
  TorsaCore_Param_Value zero = floatValue(0.0f);
  ASSERT_EQ(yq_setParameter(index, 10, &id, &zero), TORSACORE_OK);
  struct {
    float value;
    bool reported;
  } steps[] = {{0.00005f, false}, {0.00015f, true}, {0.00015f, false}, {0.5f, true}};
  for (const auto& s : steps) {
    g_events.clear();
    TorsaCore_Param_Value v = floatValue(s.value);
    ASSERT_EQ(yq_setParameter(index, 10, &id, &v), TORSACORE_OK);
    // Checked on silent steps too, which shows that only the event is held back, not the write.
    EXPECT_FLOAT_EQ(readFloat(10, -3, 1), s.value);
    EXPECT_EQ(g_events.size(), s.reported ? 1u : 0u) << s.value;
  }
}

// Each row breaks one rule: the position range, an occupied slot, the parameter range, the value
// type or a non-null id. The list is checked once after all of them, so one stray event from any
// row fails the test.
TEST_F(FlowParameters, RefusedWritesReportNothing) {
  TorsaCore_Param_Id id{-3, 0, 0};
  TorsaCore_Param_Value v = floatValue(1.0f);
  TorsaCore_Param_Id past{-3, 40, 0};
  TorsaCore_Param_Value wrongType{};
  wrongType.type = 2;
  struct {
    int32_t position;
    const TorsaCore_Param_Id* id;
    const TorsaCore_Param_Value* value;
    int32_t result;
  } cases[] = {
      {40, &id, &v, TORSACORE_E_BAD_POSITION},
      {-1, &id, &v, TORSACORE_E_BAD_POSITION},
      {1, &id, &v, TORSACORE_E_BAD_ARG},  // an empty slot
      {10, &past, &v, TORSACORE_E_BAD_ARG},
      {10, &id, &wrongType, TORSACORE_E_BAD_ARG},
      {10, nullptr, &v, TORSACORE_E_BAD_ARG},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(yq_setParameter(index, c.position, c.id, c.value), c.result) << c.position;
  }
  EXPECT_TRUE(g_events.empty());
  // A read above 39 answers 0 and writes nothing.
  TorsaCore_Param_Value out = floatValue(9.0f);
  EXPECT_EQ(yq_getParameter(index, 45, &id, &out), TORSACORE_OK);
  EXPECT_FLOAT_EQ(out.value.f, 9.0f);
  // Only one instance was created, so the next number names none and the call is refused before
  // any value matters.
  EXPECT_EQ(yq_setParameter(index + 1, 10, &id, &v), TORSACORE_E_NOT_CREATED);
}

TEST_F(FlowParameters, ValueEqualityByType) {
  // Builds a value from raw bits, so a test can fill bytes that the value's type does not use.
  auto make = [](int32_t type, uint32_t bits) {
    TorsaCore_Param_Value v{};
    v.type = type;
    std::memcpy(v.value.bytes, &bits, 4);
    return v;
  };
  // The float comparison has a tolerance: a difference of 0.00005 counts as equal, one of 0.0001
  // does not.
  TorsaCore_Param_Value a = floatValue(1.0f), b = floatValue(1.00005f), c = floatValue(1.0001f);
  EXPECT_TRUE(flow_paramValuesEqual(&a, &b));
  EXPECT_FALSE(flow_paramValuesEqual(&a, &c));
  // The first pair has 1 in the low byte and differs in the second, so the two are equal as type
  // 1. The last two hold the same bits, 7, but differ in type, which alone makes them unequal.
  TorsaCore_Param_Value b1 = make(1, 0x0101), b2 = make(1, 0x0201), i1 = make(2, 7), i2 = make(2, 8), r5 = make(5, 7);
  EXPECT_TRUE(flow_paramValuesEqual(&b1, &b2));  // only the first byte counts
  EXPECT_FALSE(flow_paramValuesEqual(&i1, &i2));
  EXPECT_FALSE(flow_paramValuesEqual(&i1, &r5));
  // Type 4 is unequal even to itself; passing one pointer twice shows that there is no shortcut
  // for identical arguments.
  TorsaCore_Param_Value t4 = make(4, 0);
  EXPECT_FALSE(flow_paramValuesEqual(&t4, &t4));
}

TEST_F(FlowParameters, BypassReportsOnlyChanges) {
  // With a split, position 10 names the split block.
  ASSERT_EQ(yq_setSplit(index, 9), TORSACORE_OK);
  g_events.clear();
  // Bypass reads as 0 or 1, so 7 shows whether the getter wrote anything at all.
  uint8_t out = 7;
  ASSERT_EQ(yq_getBypass(index, 10, &out), TORSACORE_OK);
  EXPECT_EQ(out, 0);
  // Two identical calls, of which only the first changes the state, so one event is expected
  // below.
  for (int n = 0; n < 2; ++n) ASSERT_EQ(yq_setBypass(index, 10, 1), TORSACORE_OK);
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(category(g_events[0]), 5);
  EXPECT_EQ(code(g_events[0]), TORSACORE_EV_BYPASS);
  EXPECT_EQ(payload(g_events[0]), 10);
  ASSERT_EQ(yq_getBypass(index, 10, &out), TORSACORE_OK);
  EXPECT_EQ(out, 1);
  // Empty slots and positions above 39 answer 0 and leave out alone.
  g_events.clear();
  out = 7;
  EXPECT_EQ(yq_setBypass(index, 3, 1), TORSACORE_OK);
  EXPECT_EQ(yq_getBypass(index, 3, &out), TORSACORE_OK);
  EXPECT_EQ(yq_setBypass(index, 45, 1), TORSACORE_OK);
  EXPECT_EQ(yq_getBypass(index, 45, &out), TORSACORE_OK);
  EXPECT_EQ(out, 7);
  EXPECT_TRUE(g_events.empty());
}

// Unlike setBypass, these entries report without comparing to the stored state: two equal split
// calls and one join call give three events.
TEST_F(FlowParameters, SplitAndJoinBypassReportEveryCall) {
  for (int n = 0; n < 2; ++n) ASSERT_EQ(yq_setSplitBypass(index, 1, 1), TORSACORE_OK);
  ASSERT_EQ(yq_setJoinBypass(index, 0, 1), TORSACORE_OK);
  ASSERT_EQ(g_events.size(), 3u);
  EXPECT_EQ(code(g_events[0]), TORSACORE_EV_SPLIT_BYPASS);
  EXPECT_EQ(payload(g_events[0]), 1);
  EXPECT_EQ(code(g_events[2]), TORSACORE_EV_JOIN_BYPASS);
  uint8_t out = 0;
  ASSERT_EQ(yq_getSplitBypass(index, 1, &out), TORSACORE_OK);
  EXPECT_EQ(out, 1);
  ASSERT_EQ(yq_getJoinBypass(index, 0, &out), TORSACORE_OK);
  EXPECT_EQ(out, 1);
  // A DSP without a split block still reports.
  g_events.clear();
  // Takes the split block away by hand. The setter then still answers OK and reports, while the
  // getter leaves its output alone.
  instance()->splits[0].blockIndex = -1;
  EXPECT_EQ(yq_setSplitBypass(index, 0, 1), TORSACORE_OK);
  EXPECT_EQ(g_events.size(), 1u);
  out = 7;
  EXPECT_EQ(yq_getSplitBypass(index, 0, &out), TORSACORE_OK);
  EXPECT_EQ(out, 7);
  EXPECT_EQ(yq_setSplitBypass(index, 2, 1), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_getJoinBypass(index, -1, &out), TORSACORE_E_BAD_ARG);
}

// The stored enabled word is the inverse of bypass in its lowest bit: bypass 1 clears the bit and
// bypass 0 sets it. The test compares the word before, during and after all-bypass, as losing the
// stored bits would leave blocks in the wrong state once all-bypass ends.
TEST_F(FlowParameters, AllBypassKeepsTheStoredBits) {
  ASSERT_EQ(yq_setSplit(index, 9), TORSACORE_OK);
  TorsaCore_Flow_Host* host = &instance()->flow;
  int32_t block = instance()->splits[0].blockIndex;
  // Points at the host's own record rather than a copy, so the later checks see each change
  // without fetching it again.
  TorsaCore_Placed_Block* placed = nullptr;
  ASSERT_EQ(dspflow_getPlacedBlock(host, block, &placed), TORSACORE_OK);
  uint32_t before = placed->enabled;
  ASSERT_EQ(yq_setAllBypass(index, 1), TORSACORE_OK);
  EXPECT_EQ(host->data->allBypass, 1);
  // While all-bypass holds, a bypass change is stored, not sent.
  ASSERT_EQ(yq_setBypass(index, 10, 1), TORSACORE_OK);
  EXPECT_EQ(placed->enabled & 1u, 0u);
  ASSERT_EQ(yq_setBypass(index, 10, 0), TORSACORE_OK);
  EXPECT_EQ(placed->enabled, before);
  ASSERT_EQ(yq_setAllBypass(index, 0), TORSACORE_OK);
  EXPECT_EQ(host->data->allBypass, 0);
  EXPECT_EQ(placed->enabled, before);
  EXPECT_EQ(yq_setAllBypass(127, 1), TORSACORE_E_NOT_CREATED);
}

TEST_F(FlowBranches, SplitPlacesAndTheirReports) {
  // The first position of each path and anything outside 0 to 39 are refused, so a split can stand
  // at 1 to 9 of a path but not at 0.
  for (int32_t position : {0, 10, 20, 30, 40, -1}) {
    EXPECT_EQ(yq_setSplit(index, position), TORSACORE_E_BAD_POSITION) << position;
  }
  EXPECT_TRUE(g_events.empty());
  TorsaCore_Flow_Pos at = -1;
  TorsaCore_Model_Ref ref{};
  ASSERT_EQ(yq_getSplit(index, 1, &at, &ref), TORSACORE_OK);
  // With no split, the getter still answers OK and gives the first position of the DSP, 20 for DSP
  // 1.
  EXPECT_EQ(at, 20);
  ASSERT_EQ(yq_setSplit(index, 9), TORSACORE_OK);
  ASSERT_GE(g_events.size(), 1u);
  EXPECT_EQ(category(g_events[0]), 4);
  EXPECT_EQ(code(g_events[0]), TORSACORE_EV_SPLIT_MOVED);
  EXPECT_EQ(payload(g_events[0]), 9);
  ASSERT_EQ(yq_getSplit(index, 0, &at, &ref), TORSACORE_OK);
  EXPECT_EQ(at, 9);
  int32_t type = -1;
  ASSERT_EQ(yq_getSplitType(index, 0, &type), TORSACORE_OK);
  int32_t primary = ref.primary;
  EXPECT_EQ(primary, type);
  // Position 10 now names the split.
  TorsaCore_Location location;
  ASSERT_EQ(flow_addressPosition(instance(), 10, &location), TORSACORE_OK);
  EXPECT_EQ(location.kind, TORSACORE_LOC_SPLIT);
}

// The split placed on a single path takes path B; the join placed after it
// closes path B again: topology 2, then 1.
TEST_F(FlowBranches, SplitThenJoinGivesBothBranchPoints) {
  struct {
    int32_t split, join;
    // For a split at s and a join at j, counted within the DSP, l0 = s - 1, l1 = j - s and l3 = 9
    // - j, which add up to the 8 slots of path A. Split 4 and join 7 give 3, 3 and 2. The refused
    // last row never reaches the length checks.
    int32_t l0, l1, l3;     // lengths once both stand
    int32_t joinResult;
  } const cases[] = {
      {9, 9, 8, 0, 0, TORSACORE_OK},
      {4, 7, 3, 3, 2, TORSACORE_OK},
      {1, 9, 0, 8, 0, TORSACORE_OK},   // the split at the path A input
      {1, 1, 0, 0, 8, TORSACORE_OK},   // both at the input
      {29, 29, 8, 0, 0, TORSACORE_OK}, // DSP 1
      {25, 24, 4, 4, 0, TORSACORE_E_BAD_POSITION},  // a join before the split
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "split " << c.split << " join " << c.join);
    // Each case needs a DSP with topology 0, and the case before has left a split behind, so a new
    // instance is made.
    listenToNew();
    // A DSP covers 20 positions: split 29 gives DSP 1 and split 4 gives DSP 0.
    const int32_t d = c.split / 20;
    TorsaCore_Dsp_Flow* flow = &instance()->flow.data->dsps[d];
    ASSERT_EQ(flow->topology, 0u);
    g_events.clear();
    ASSERT_EQ(yq_setSplit(index, c.split), TORSACORE_OK);
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(code(g_events[0]), TORSACORE_EV_SPLIT_MOVED);
    EXPECT_EQ(payload(g_events[0]), c.split);
    EXPECT_EQ(code(g_events[1]), TORSACORE_EV_TOPOLOGY);
    EXPECT_EQ(payload(g_events[1]), d);
    EXPECT_EQ(flow->topology, 2u);
    EXPECT_EQ(flow->splitActive, 1);
    EXPECT_EQ(flow->joinActive, 0);
    EXPECT_EQ(flow->length3, 0);
    // Path B takes source 0 while the split feeds it; PathBSourceRemovesTheSplit shows that
    // another source ends the split.
    EXPECT_EQ(dspflow_getInputSource(flow, 1), 0);
    TorsaCore_Flow_Pos at = -1;
    TorsaCore_Model_Ref ref{};
    ASSERT_EQ(yq_getSplit(index, d, &at, &ref), TORSACORE_OK);
    EXPECT_EQ(at, c.split);
    g_events.clear();
    ASSERT_EQ(yq_setJoin(index, c.join), c.joinResult);
    // A refused join must change nothing: no event, the topology still 2 and no join slot
    // recorded.
    if (c.joinResult < 0) {
      EXPECT_TRUE(g_events.empty());
      EXPECT_EQ(flow->topology, 2u);
      EXPECT_EQ(instance()->joinSlot[d], -1);
      continue;
    }
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_EQ(code(g_events[0]), TORSACORE_EV_JOIN_MOVED);
    EXPECT_EQ(payload(g_events[0]), c.join);
    EXPECT_EQ(code(g_events[1]), TORSACORE_EV_TOPOLOGY);
    EXPECT_EQ(flow->topology, 1u);
    EXPECT_EQ(flow->joinActive, 1);
    EXPECT_EQ(flow->length0, c.l0);
    EXPECT_EQ(flow->length1, c.l1);
    EXPECT_EQ(flow->length3, c.l3);
    ASSERT_EQ(yq_getJoin(index, d, &at, &ref), TORSACORE_OK);
    EXPECT_EQ(at, c.join);
  }
}

// The RMS of DSP 0's left output for a 1 kHz sine of amplitude 0.5, once
// the render has settled.
double renderedLevel(int32_t index) {
  std::vector<float> in(480), left(480), right(480);
  const float* ins[2] = {in.data(), in.data()};
  float* outs[2] = {left.data(), right.data()};
  // The phase runs on across the blocks, since restarting it from a rounded value or a changed
  // block size would put a step into the sine.
  double phase = 0.0, sum = 0.0;
  int32_t n = 0;
  for (int32_t block = 0; block < 60; ++block) {
    for (float& x : in) {
      x = static_cast<float>(0.5 * std::sin(phase));
      phase += 2.0 * M_PI * 1000.0 / 48000.0;
    }
    EXPECT_EQ(yq_render(index, ins, outs, 480, 1), TORSACORE_OK);
    if (block < 30) continue;
    for (float x : left) {
      sum += static_cast<double>(x) * x;
      ++n;
    }
  }
  return std::sqrt(sum / n);
}

// Path A plays on while the split and join come in and move.
TEST_F(FlowBranches, PathAKeepsItsSoundThroughSplitAndJoin) {
  // A sine of amplitude 0.5 has an RMS of about 0.3536, so this expects path A to pass the input
  // at unity gain, within 0.001.
  const double level = 0.5 / std::sqrt(2.0);
  EXPECT_NEAR(renderedLevel(index), level, 1e-3);
  // The first round brings the split in at 9, the second moves the existing one to 4, so both ways
  // of setting it are heard.
  for (int32_t position : {9, 4}) {
    ASSERT_EQ(yq_setSplit(index, position), TORSACORE_OK);
    EXPECT_NEAR(renderedLevel(index), level, 1e-3) << "split " << position;
  }
  ASSERT_EQ(yq_setJoin(index, 7), TORSACORE_OK);
  EXPECT_NEAR(renderedLevel(index), level, 1e-3) << "join";
  EXPECT_EQ(instance()->flow.data->dsps[0].topology, 1u);
}

// On a single path a valid join position is refused for want of a split, while position 10 is
// refused as a position. The two codes tell these cases apart.
TEST_F(FlowBranches, JoinNeedsASplitTopology) {
  g_events.clear();
  EXPECT_EQ(yq_setJoin(index, 5), TORSACORE_E_SPLIT_PLACE);
  EXPECT_EQ(yq_setJoin(index, 10), TORSACORE_E_BAD_POSITION);
  EXPECT_TRUE(g_events.empty());
  TorsaCore_Flow_Pos at = -1;
  TorsaCore_Model_Ref ref{};
  ASSERT_EQ(yq_getJoin(index, 0, &at, &ref), TORSACORE_OK);
  // With no join, the getter answers OK with the DSP's first position, as yq_getSplit does without
  // a split.
  EXPECT_EQ(at, 0);
  EXPECT_EQ(yq_getJoin(index, 2, &at, &ref), TORSACORE_E_BAD_ARG);
}

// Split and join accept different types: 3 is refused for a split but accepted for a join. Each
// accepted change gives one event with the DSP first and the type in the next word, and reads back
// the same.
TEST_F(FlowBranches, SplitAndJoinTypes) {
  struct {
    bool join;
    int32_t dsp, type, result;
  } cases[] = {
      {false, 0, 3, TORSACORE_E_BAD_ARG}, {false, 0, 8, TORSACORE_E_BAD_ARG}, {false, 2, 4, TORSACORE_E_BAD_ARG},
      {true, 1, 4, TORSACORE_E_BAD_ARG},  {true, 1, 1, TORSACORE_E_BAD_ARG},  {false, 0, 5, TORSACORE_OK},
      {false, 1, 7, TORSACORE_OK},        {true, 1, 2, TORSACORE_OK},         {true, 0, 3, TORSACORE_OK},
  };
  for (const auto& c : cases) {
    g_events.clear();
    int32_t r = c.join ? yq_setJoinType(index, c.dsp, c.type) : yq_setSplitType(index, c.dsp, c.type);
    ASSERT_EQ(r, c.result) << c.join << " " << c.dsp << " " << c.type;
    if (r < 0) {
      EXPECT_TRUE(g_events.empty());
      continue;
    }
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(code(g_events[0]), c.join ? TORSACORE_EV_JOIN_TYPE : TORSACORE_EV_SPLIT_TYPE);
    EXPECT_EQ(payload(g_events[0]), c.dsp);
    EXPECT_EQ(payload(g_events[0], 4), c.type);
    int32_t read = -1;
    ASSERT_EQ(c.join ? yq_getJoinType(index, c.dsp, &read) : yq_getSplitType(index, c.dsp, &read), TORSACORE_OK);
    EXPECT_EQ(read, c.type);
  }
}

// Inputs can be set at the start of a path (10, 20) and outputs at its end (9, 39); the middle and
// the opposite end are refused. The limits differ as well: source 16 passes and 17 does not, sink
// 12 passes and 13 does not.
TEST_F(FlowBranches, RoutingSetsReadsAndRefuses) {
  struct {
    bool output;
    int32_t position, value, result;
  } cases[] = {
      {false, 9, 1, TORSACORE_E_BAD_POSITION},  {false, 5, 1, TORSACORE_E_BAD_POSITION},
      {false, 40, 1, TORSACORE_E_BAD_POSITION}, {false, 0, 17, TORSACORE_E_BAD_ARG},
      {false, 0, -1, TORSACORE_E_BAD_ARG},      {true, 10, 1, TORSACORE_E_BAD_POSITION},
      {true, 19, 13, TORSACORE_E_BAD_ARG},      {false, 10, 16, TORSACORE_OK},
      {false, 20, 2, TORSACORE_OK},             {true, 9, 12, TORSACORE_OK},
      {true, 39, 0, TORSACORE_OK},
  };
  for (const auto& c : cases) {
    g_events.clear();
    int32_t r = c.output ? yq_setOutputSink(index, c.position, c.value) : yq_setInputSource(index, c.position, c.value);
    ASSERT_EQ(r, c.result) << c.output << " " << c.position << " " << c.value;
    int32_t read = -1;
    if (r < 0) {
      EXPECT_TRUE(g_events.empty());
      continue;
    }
    ASSERT_EQ(g_events.size(), 1u);
    // Category 7 carries input changes and 8 output changes; both put the position first and the
    // new value in the next word.
    EXPECT_EQ(category(g_events[0]), c.output ? 8 : 7);
    EXPECT_EQ(payload(g_events[0]), c.position);
    EXPECT_EQ(payload(g_events[0], 4), c.value);
    ASSERT_EQ(c.output ? yq_getOutputSink(index, c.position, &read) : yq_getInputSource(index, c.position, &read),
              TORSACORE_OK);
    EXPECT_EQ(read, c.value);
  }
  int32_t read = -1;
  EXPECT_EQ(yq_getInputSource(index, 9, &read), TORSACORE_E_BAD_POSITION);
  EXPECT_EQ(yq_getOutputSink(index, 41, &read), TORSACORE_E_BAD_POSITION);
}

TEST_F(FlowBranches, PathBSourceRemovesTheSplit) {
  ASSERT_EQ(yq_setSplit(index, 9), TORSACORE_OK);
  // Source 0 on DSP 0 keeps the split.
  ASSERT_EQ(yq_setInputSource(index, 10, 0), TORSACORE_OK);
  // The split at position 9 is recorded by the slot it follows, slot 8. A value of -1 here means
  // no split.
  EXPECT_EQ(instance()->splitSlot[0], 8);
  g_events.clear();
  ASSERT_EQ(yq_setInputSource(index, 10, 3), TORSACORE_OK);
  EXPECT_EQ(instance()->splitSlot[0], -1);
  TorsaCore_Flow_Pos at = -1;
  TorsaCore_Model_Ref ref{};
  ASSERT_EQ(yq_getSplit(index, 0, &at, &ref), TORSACORE_OK);
  EXPECT_EQ(at, 0);
  // Taking the split away may add events of its own, so only the first, the source change, is
  // fixed.
  ASSERT_GE(g_events.size(), 1u);
  EXPECT_EQ(code(g_events[0]), TORSACORE_EV_INPUT_SOURCE);
  int32_t read = -1;
  ASSERT_EQ(yq_getInputSource(index, 10, &read), TORSACORE_OK);
  EXPECT_EQ(read, 3);
  TorsaCore_Location location;
  ASSERT_EQ(flow_addressPosition(instance(), 10, &location), TORSACORE_OK);
  EXPECT_EQ(location.kind, TORSACORE_LOC_INPUT);
}

// With no split there is nothing to take away: a single path stays one
// (a removal that ran anyway would leave a DSP with a join only).
TEST_F(FlowBranches, PathBSourceOnASinglePathKeepsIt) {
  // The cases share one instance and run in order: DSP 1 first gets source 0, then 3. Topology 0
  // after each one shows that no split was removed that was not there.
  const struct {
    TorsaCore_Flow_Pos position;
    int32_t dsp, source;
  } cases[] = {{30, 1, 0}, {30, 1, 3}, {10, 0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    ASSERT_EQ(yq_setInputSource(index, c.position, c.source), TORSACORE_OK);
    int32_t topology = -1;
    ASSERT_EQ(yq_getFlowTopology(index, c.dsp, &topology), TORSACORE_OK);
    EXPECT_EQ(topology, 0);
    int32_t read = -1;
    ASSERT_EQ(yq_getInputSource(index, c.position, &read), TORSACORE_OK);
    EXPECT_EQ(read, c.source);
  }
}

TEST_F(FlowParameters, ImpulseResponsesGoToTheEngine) {
  // The largest case takes 2048 values, so this buffer covers them all with room to spare.
  std::vector<float> samples(4096, 0.25f);
  struct {
    int32_t kind, samples, channels;
  } cases[] = {{19, 1024, 1}, {20, 2048, 1}, {21, 1024, 2}};
  for (const auto& c : cases) {
    ASSERT_EQ(flow_loadIR(instance(), 2, c.kind, samples.data()), TORSACORE_OK) << c.kind;
    const TorsaCore_Ir_Transfer& t = instance()->irTransfer;
    EXPECT_EQ(t.slot, 2);
    EXPECT_EQ(t.samples, c.samples);
    EXPECT_EQ(t.channels, c.channels);
    // The count is the taps plus three more words: 1024 mono samples give 1027, while 2048 mono
    // and 1024 stereo both give 2051.
    EXPECT_EQ(t.wordCount, c.samples * c.channels + 3);
    EXPECT_FLOAT_EQ(t.taps[c.samples * c.channels - 1], 0.25f);
    // The tap after the last sample must be zero when the response is shorter than the array. The
    // condition also keeps the index inside taps for a response that fills it.
    if (c.samples * c.channels < TORSACORE_IR_TRANSFER_TAPS) {
      EXPECT_EQ(t.taps[c.samples * c.channels], 0.0f);
    }
  }
  // Kind 0 is accepted without samples, whereas kind 19 with a null pointer is refused below.
  EXPECT_EQ(flow_loadIR(instance(), 7, 0, nullptr), TORSACORE_OK);
  EXPECT_EQ(flow_loadIR(instance(), 2, 5, samples.data()), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(flow_loadIR(instance(), 256, 19, samples.data()), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(flow_loadIR(instance(), 2, 19, nullptr), TORSACORE_E_BAD_ARG);
}

// After ir_mapInit an entry holds its own index, and 128 is the last index ir_mapGet accepts.
// ir_mapFind goes the other way, from a stored value to the entry holding it.
TEST_F(FlowParameters, IrIndexMap) {
  ir_mapInit(instance());
  EXPECT_EQ(ir_mapFind(instance(), 17), 17);
  EXPECT_EQ(ir_mapGet(instance(), 128), 128);
  EXPECT_EQ(ir_mapGet(instance(), 129), -1);
  // Entry 17 no longer holds 17, but entries 40 and 90 now do. The search gives 90, the highest
  // match, and a value found nowhere, such as 200, comes back unchanged.
  instance()->irMap[17] = 3;
  instance()->irMap[40] = 17;
  instance()->irMap[90] = 17;
  EXPECT_EQ(ir_mapFind(instance(), 17), 90);
  EXPECT_EQ(ir_mapFind(instance(), 200), 200);
}

}  // namespace
