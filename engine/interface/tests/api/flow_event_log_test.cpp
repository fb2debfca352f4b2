// A scripted edit session, written as JSON lines (one per call: its name,
// arguments, result and the events it reported) for check_event_log.py.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/interface/torsacore.h"
#include "engine_rig.h"

namespace {

// Events reported since the last logged step. record appends to it and Session::step writes it out
// and empties it, so at each step it holds the events of one call.
std::vector<std::vector<uint8_t>> g_log;

// Copies the whole event as raw bytes, so that step can read it after the callback has returned.
int32_t record(const TorsaCore_Change_Event* event) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(event);
  g_log.emplace_back(b, b + TORSACORE_EVENT_BYTES);
  return 0;
}

// Reads four bytes at a byte offset from the start of the event. The offset is not checked, so
// offset + 4 must stay within TORSACORE_EVENT_BYTES.
int32_t word(const std::vector<uint8_t>& e, int offset) {
  int32_t v;
  std::memcpy(&v, e.data() + offset, 4);
  return v;
}

struct Session {
  std::FILE* out;
  int32_t steps = 0;
  // The engine call stands in the argument list for result, so it has already run when this body
  // starts and its events are waiting in g_log. The args list is only what gets printed: it must
  // be kept equal to the real arguments by hand.
  void step(const char* call, std::initializer_list<double> args, int32_t result) {
    std::string line = std::string("{\"call\": \"") + call + "\", \"args\": [";
    bool first = true;
    for (double a : args) {
      char buf[32];
      // Six significant digits print whole numbers without a decimal point and keep the small step
      // apart: 10 gives 10 and 0.50005 gives 0.50005.
      std::snprintf(buf, sizeof buf, "%s%.6g", first ? "" : ", ", a);
      line += buf;
      first = false;
    }
    line += "], \"result\": " + std::to_string(result) + ", \"events\": [";
    for (size_t i = 0; i < g_log.size(); ++i) {
      const auto& e = g_log[i];
      // The fixed text takes 49 characters at most and eight int32 values up to 11 each, so a line
      // needs at most 137 plus the terminator. Adding words to the format means checking this size
      // again.
      char buf[160];
      // Payload as words, and the bytes the id-carrying events put off the word grid.
      std::snprintf(buf, sizeof buf, "%s{\"category\": %d, \"code\": %d, \"words\": [%d, %d, %d, %d, %d, %d]}",
                    i ? ", " : "", word(e, 4), word(e, 8), word(e, 16), word(e, 20), word(e, 24), word(e, 28),
                    word(e, 32), word(e, 36));
      line += buf;
    }
    line += "]}\n";
    std::fputs(line.c_str(), out);
    g_log.clear();
    ++steps;
  }
};

TorsaCore_Param_Value floatValue(float f) {
  TorsaCore_Param_Value v{};
  v.type = 3;
  v.value.f = f;
  return v;
}

using FlowEventLog = enginerig::EngineFixture;

TEST_F(FlowEventLog, ScriptedSession) {
  const char* path = std::getenv("IW_EVENT_LOG");
  std::FILE* out = std::fopen(path ? path : "flow_event_log.jsonl", "w");
  ASSERT_NE(out, nullptr);
  int32_t index = create();
  TorsaCore_Change_Listener listener{};
  for (auto& cb : listener.callbacks) cb = record;
  ASSERT_EQ(yq_setChangeListener(index, &listener), TORSACORE_OK);
  // Drops whatever setting the listener may have reported, so the first line carries only its own
  // call's events.
  g_log.clear();
  Session s{out};

  // The path B input's first float parameter.
  TorsaCore_Param_Id inputB{-3, 1, 0};
  TorsaCore_Param_Id split{-2, 1, 0};
  TorsaCore_Param_Id join{-2, 0, 0};
  TorsaCore_Param_Value v = floatValue(0.5f);
  s.step("setParameter", {10, -3, 1, 0.5}, yq_setParameter(index, 10, &inputB, &v));
  // The same value again, then one 0.00005 away, then a clear change: the three lines show how
  // repeated and tiny changes are reported.
  s.step("setParameter", {10, -3, 1, 0.5}, yq_setParameter(index, 10, &inputB, &v));
  v = floatValue(0.50005f);
  s.step("setParameter", {10, -3, 1, 0.50005}, yq_setParameter(index, 10, &inputB, &v));
  v = floatValue(0.6f);
  s.step("setParameter", {10, -3, 1, 0.6}, yq_setParameter(index, 10, &inputB, &v));
  s.step("setParameter", {10, -2, 1, 0.6}, yq_setParameter(index, 10, &split, &v));
  s.step("setParameter", {19, -2, 0, 0.6}, yq_setParameter(index, 19, &join, &v));
  s.step("setParameter", {45, -3, 1, 0.6}, yq_setParameter(index, 45, &inputB, &v));
  s.step("setSplit", {10}, yq_setSplit(index, 10));
  s.step("setJoin", {5}, yq_setJoin(index, 5));
  s.step("setSplit", {9}, yq_setSplit(index, 9));
  s.step("setJoin", {9}, yq_setJoin(index, 9));
  s.step("setBypass", {10, 1}, yq_setBypass(index, 10, 1));
  s.step("setBypass", {10, 1}, yq_setBypass(index, 10, 1));
  s.step("setBypass", {10, 0}, yq_setBypass(index, 10, 0));
  s.step("setSplitBypass", {1, 1}, yq_setSplitBypass(index, 1, 1));
  s.step("setJoinBypass", {0, 0}, yq_setJoinBypass(index, 0, 0));
  s.step("setSplitType", {0, 5}, yq_setSplitType(index, 0, 5));
  s.step("setSplitType", {0, 3}, yq_setSplitType(index, 0, 3));
  s.step("setJoinType", {1, 2}, yq_setJoinType(index, 1, 2));
  s.step("setInputSource", {10, 0}, yq_setInputSource(index, 10, 0));
  s.step("setInputSource", {10, 3}, yq_setInputSource(index, 10, 3));
  s.step("setInputSource", {9, 1}, yq_setInputSource(index, 9, 1));
  s.step("setOutputSink", {19, 13}, yq_setOutputSink(index, 19, 13));
  s.step("setOutputSink", {29, 2}, yq_setOutputSink(index, 29, 2));
  s.step("setIOmode", {1}, yq_setIOmode(index, 1));
  TorsaCore_Param_Value tempo = floatValue(98.0f);
  s.step("setGlobalParameter", {15, 98}, yq_setGlobalParameter(index, 15, &tempo));
  s.step("setGlobalParameter", {17, 98}, yq_setGlobalParameter(index, 17, &tempo));
  s.step("setGlobalParameter", {73, 98}, yq_setGlobalParameter(index, 73, &tempo));
  std::fclose(out);
  // One for each s.step line above; adding or removing a step changes this number.
  EXPECT_EQ(s.steps, 28);
}

}  // namespace
