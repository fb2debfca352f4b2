/*
 * Checks the global settings of an engine instance through its public entries (I/O mode, tempo,
 * numbered parameters) and how instances share cabinet grids. The listening fixture creates an
 * instance and points its whole callback table at one recorder, so each report lands as raw bytes
 * in g_events, where the tests read words by byte offset. The loops over cases clear g_events
 * first, so that an event count belongs to a single call. The grid test uses the plain fixture and
 * feeds hand-built packages in through host sources.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/interface/cabinet/cab_package.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"
#include "engine_rig.h"

namespace {

using EngineGlobals = enginerig::EngineFixture;

// Lives at file scope because the callback gets nothing but the event pointer. It outlasts a test,
// so the fixture empties it in SetUp.
std::vector<std::vector<uint8_t>> g_events;

// Copies 176 bytes of the event, so the tests can inspect them after the callback has returned.
// Returning 0 lets the reporting entry still answer TORSACORE_OK.
int32_t keep(const TorsaCore_Change_Event* event) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(event);
  g_events.emplace_back(b, b + 176);
  return 0;
}

// The copy through memcpy reads a word from a byte buffer with no alignment or aliasing trouble.
// The offset must leave four bytes inside the 176 kept.
int32_t i32(const std::vector<uint8_t>& e, int offset) {
  int32_t v;
  std::memcpy(&v, e.data() + offset, 4);
  return v;
}

TorsaCore_Param_Value floatValue(float f) {
  TorsaCore_Param_Value v{};
  v.type = 3;
  v.value.f = f;
  return v;
}

TorsaCore_Param_Value boolValue(bool b) {
  TorsaCore_Param_Value v{};
  v.type = 1;
  v.value.b = b;
  return v;
}

// The listener can only be attached once create() has given an index, so anything reported before
// that is not recorded.
struct Listening : EngineGlobals {
  int32_t index = -1;
  void SetUp() override {
    EngineGlobals::SetUp();
    g_events.clear();
    index = create();
    TorsaCore_Change_Listener listener{};
    // One recorder in every place of the table means an event of any kind is caught, and an
    // unexpected extra one shows up in the counts.
    for (auto& cb : listener.callbacks) cb = keep;
    ASSERT_EQ(yq_setChangeListener(index, &listener), TORSACORE_OK);
  }
};

using EngineGlobalsListening = Listening;

TEST_F(EngineGlobalsListening, IoModesAndTheirReports) {
  int32_t mode = -9;
  ASSERT_EQ(yq_getIOmode(index, &mode), TORSACORE_OK);
  EXPECT_EQ(mode, 2);
  // The order of the rows matters. Mode 7 is accepted and acts as 2 in 2 out, so it reads back as
  // 2 while its event still carries 7. The last row asks for the mode already in force and must
  // report all the same.
  struct {
    int32_t requested, inputs, outputs, read;
  } cases[] = {{0, 1, 2, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {7, 2, 2, 2}, {2, 2, 2, 2}};
  for (const auto& c : cases) {
    g_events.clear();
    ASSERT_EQ(yq_setIOmode(index, c.requested), TORSACORE_OK);
    EXPECT_EQ(inst_at(index)->binding.inputChannels.load(), c.inputs);
    EXPECT_EQ(inst_at(index)->binding.outputChannels.load(), c.outputs);
    ASSERT_EQ(yq_getIOmode(index, &mode), TORSACORE_OK);
    EXPECT_EQ(mode, c.read);
    // Reported with the mode asked for, also when nothing changed.
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(i32(g_events[0], 4), 0);
    EXPECT_EQ(i32(g_events[0], 8), 1);
    EXPECT_EQ(i32(g_events[0], 16), c.requested);
  }
  // Two inputs with one output fit none of the pairs in the table above, so the mode reads as -1
  // while the call itself succeeds.
  inst_at(index)->binding.inputChannels = 2;
  inst_at(index)->binding.outputChannels = 1;
  ASSERT_EQ(yq_getIOmode(index, &mode), TORSACORE_OK);
  EXPECT_EQ(mode, -1);
  EXPECT_EQ(yq_getIOmode(index, nullptr), TORSACORE_E_BAD_ARG);
}

TEST_F(EngineGlobalsListening, TempoFollowsTheFlag) {
  TorsaCore_Param_Value tempo{};
  ASSERT_EQ(yq_getTempo(index, &tempo), TORSACORE_OK);
  EXPECT_EQ(tempo.type, 3);
  EXPECT_FLOAT_EQ(tempo.value.f, 120.0f);
  // Id 16 is written first and must not show in yq_getTempo yet: after id 15 is set to 140 the
  // answer is 140. Only when the boolean id 14 turns false does the answer become the 99 stored
  // under id 16.
  TorsaCore_Param_Value v = floatValue(99.0f);
  ASSERT_EQ(yq_setGlobalParameter(index, 16, &v), TORSACORE_OK);
  v = floatValue(140.0f);
  ASSERT_EQ(yq_setGlobalParameter(index, 15, &v), TORSACORE_OK);
  ASSERT_EQ(yq_getTempo(index, &tempo), TORSACORE_OK);
  EXPECT_FLOAT_EQ(tempo.value.f, 140.0f);
  v = boolValue(false);
  ASSERT_EQ(yq_setGlobalParameter(index, 14, &v), TORSACORE_OK);
  ASSERT_EQ(yq_getTempo(index, &tempo), TORSACORE_OK);
  EXPECT_FLOAT_EQ(tempo.value.f, 99.0f);
  ASSERT_EQ(yq_getPresetTempo(index, &tempo), TORSACORE_OK);
  EXPECT_FLOAT_EQ(tempo.value.f, 99.0f);
  TorsaCore_Param_Value flag{};
  ASSERT_EQ(yq_getGlobalParameter(index, 14, &flag), TORSACORE_OK);
  EXPECT_EQ(flag.type, 1);
  EXPECT_EQ(flag.value.bytes[0], 0);
  // Three successful writes give three events, and the reads add none. The last one holds the id
  // 14 at offset 16 and the value type 1 at offset 20.
  ASSERT_EQ(g_events.size(), 3u);
  EXPECT_EQ(i32(g_events[2], 4), 9);
  EXPECT_EQ(i32(g_events[2], 8), 25);
  EXPECT_EQ(i32(g_events[2], 16), 14);
  EXPECT_EQ(i32(g_events[2], 20), 1);
}

// Separates two refusals: an id outside the accepted ones gives TORSACORE_E_BAD_ARG, a known id
// with the wrong value type gives TORSACORE_E_BAD_KIND. Ids 13, 17 and 84 sit next to accepted
// ranges and probe their edges.
TEST_F(EngineGlobalsListening, GlobalIdsAndTypes) {
  struct {
    int32_t id;
    TorsaCore_Param_Value value;
    TorsaCore_Result set;
  } cases[] = {
      {27, boolValue(true), TORSACORE_OK},  {73, {2, {}}, TORSACORE_OK},       {82, boolValue(true), TORSACORE_OK},
      {83, boolValue(true), TORSACORE_OK},  {15, {2, {}}, TORSACORE_E_BAD_KIND}, {27, floatValue(1), TORSACORE_E_BAD_KIND},
      {17, boolValue(true), TORSACORE_E_BAD_ARG}, {84, boolValue(true), TORSACORE_E_BAD_ARG},
      {13, boolValue(true), TORSACORE_E_BAD_ARG},
  };
  // The table leaves the value of id 73 zero, so the integer is filled in here, to be told from a
  // default when it is read back below.
  cases[1].value.value.i = 12345;
  for (const auto& c : cases) {
    g_events.clear();
    EXPECT_EQ(yq_setGlobalParameter(index, c.id, &c.value), c.set) << c.id;
    // A refused write must stay silent, otherwise a host would be told of a change that did not
    // happen.
    EXPECT_EQ(g_events.size(), c.set == TORSACORE_OK ? 1u : 0u) << c.id;
  }
  TorsaCore_Param_Value out{};
  ASSERT_EQ(yq_getGlobalParameter(index, 73, &out), TORSACORE_OK);
  EXPECT_EQ(out.type, 2);
  EXPECT_EQ(out.value.i, 12345);
  ASSERT_EQ(yq_getGlobalParameter(index, 83, &out), TORSACORE_OK);
  EXPECT_EQ(out.type, 1);
  EXPECT_EQ(out.value.bytes[0], 1);
  ASSERT_EQ(yq_getGlobalParameter(index, 15, &out), TORSACORE_OK);
  EXPECT_FLOAT_EQ(out.value.f, 120.0f);  // the refused float-typed write left it
  EXPECT_EQ(yq_getGlobalParameter(index, 17, &out), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_getGlobalParameter(index, 84, &out), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_setGlobalParameter(index, 27, nullptr), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(yq_getGlobalParameter(index, 27, nullptr), TORSACORE_E_BAD_ARG);
}

// A cabinet package of one entry with a full grid, as a host hands it over.
std::vector<uint8_t> onePackage(int32_t cabinet) {
  const uint32_t area = 24;
  std::vector<uint8_t> bytes(area + CABPKG_ENTRY_HEAD_BYTES + CABPKG_GRID_BYTES, 0);
  // Writes the low byte first: 24 at offset 16 becomes 24, 0, 0, 0. The byte order is thus the
  // same on any machine.
  auto put = [&bytes](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  // Nine bytes are the eight characters and the terminating zero.
  std::memcpy(bytes.data(), "`cabpkg@", 9);
  put(12, 1);
  put(16, area);
  put(20, 0);
  std::strcpy(reinterpret_cast<char*>(bytes.data() + area + CABPKG_ENTRY_KEY_AT), cabpkg_cabKeys[cabinet]);
  // This offset counts from the start of the entry, not of the package, so the head size places
  // the grid right behind the head.
  put(area + CABPKG_ENTRY_DATA_AT, CABPKG_ENTRY_HEAD_BYTES);
  return bytes;
}

// Grids belong to the running engine and not to an instance: the pointer stays the same after a
// second create and after the first instance is released, and turns null only at yq_exit.
TEST_F(EngineGlobals, InstancesShareTheCabinetGridsWhileTheEngineRuns) {
  enginerig::HostSource a, b, noIndex;
  a.cabinets = onePackage(3);
  b.cabinets = a.cabinets;
  int32_t first = -1, second = -1;
  ASSERT_EQ(yq_create(a.get(), &first), TORSACORE_OK);
  const float* grid = cabpkg_grid(3);
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(yq_create(b.get(), &second), TORSACORE_OK);
  EXPECT_EQ(cabpkg_grid(3), grid);  // loaded once, shared
  ASSERT_EQ(yq_release(first), TORSACORE_OK);
  EXPECT_EQ(cabpkg_grid(3), grid);

  // A missing index stream still lets the cabinet package load first.
  noIndex.giveStream[2] = false;
  noIndex.cabinets = onePackage(4);
  int32_t index = 9;
  // The create fails and overwrites the 9 in index with -1, yet the grid of cabinet 4 loaded on
  // the way stays available.
  EXPECT_EQ(yq_create(noIndex.get(), &index), TORSACORE_E_NO_HANDLER);
  EXPECT_EQ(index, -1);
  EXPECT_NE(cabpkg_grid(4), nullptr);

  ASSERT_EQ(yq_exit(1), TORSACORE_OK);
  EXPECT_EQ(cabpkg_grid(3), nullptr);
  EXPECT_EQ(cabpkg_grid(4), nullptr);
}

}  // namespace
