/*
 * Checks the change events byte by byte as a listener receives them. The fixture installs one
 * recording callback in every listener slot; a notify call builds an event, picks the slot from
 * its category and calls the callback, which copies the raw bytes into g_seen. An event is 176
 * bytes: four words for instance index, category, code and tag, then a payload from byte 16 on.
 * The tests compare fields at fixed offsets and often require the rest of the payload to be zero.
 * Others cover return values, empty slots and instance states.
 */
#include "engine/interface/api/notify.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/interface/api/instance.h"
#include "engine/interface/api/lifecycle.h"

namespace {

// What the listener saw, kept as raw bytes: the checks read fields by the
// offsets of the event layout, not through the record.
std::vector<std::vector<uint8_t>> g_seen;
// The callback returns this value, so a test can see whether the notify call passes the listener's
// answer back.
int32_t g_answer = 0;

// Copies the bytes, so each entry in g_seen stands by itself after the callback has returned. The
// 176 is checked against the size of the event type in the first test.
int32_t record(const TorsaCore_Change_Event* event) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(event);
  g_seen.emplace_back(bytes, bytes + 176);
  return g_answer;
}

// The offset counts from the start of the event and may be unaligned, for example 29. The top byte
// is made unsigned before the shift so that a value of 0x80 or more doesn't shift into the sign
// bit of an int.
int32_t i32(const std::vector<uint8_t>& e, int offset) {
  return static_cast<int32_t>(e[offset] | e[offset + 1] << 8 | e[offset + 2] << 16 |
                              static_cast<uint32_t>(e[offset + 3]) << 24);
}

// Copies the bit pattern rather than converting the number, so the float is exactly the one stored
// in the event.
float f32(const std::vector<uint8_t>& e, int offset) {
  uint32_t bits = static_cast<uint32_t>(i32(e, offset));
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// Every byte outside the named fields must be zero.
void expectZeroExcept(const std::vector<uint8_t>& e, std::initializer_list<std::pair<int, int>> fields) {
  // Field offsets here count from the start of the payload, unlike those of i32 and f32. A field
  // {4, 1} is byte 20 of the event. The 16 head bytes are not looked at.
  for (int i = 16; i < 176; ++i) {
    bool named = false;
    for (auto [offset, width] : fields) named = named || (i >= 16 + offset && i < 16 + offset + width);
    if (!named) {
      EXPECT_EQ(e[i], 0) << "byte " << i;
    }
  }
}

// Makes the instance directly instead of through the create entry, so it sets the index, the state
// and the empty flow records itself before installing the listener. The globals are reset as well
// because they outlive a single test.
struct Fixture : ::testing::Test {
  std::unique_ptr<TorsaCore_Instance> instance = std::make_unique<TorsaCore_Instance>();
  void SetUp() override {
    g_seen.clear();
    g_answer = 0;
    inst_emptyFlowRecords(instance.get());
    // An index other than 0 lets the tests see that the first word of an event really comes from
    // the instance.
    instance->index = 37;
    // The model set event goes out only from a created instance, so the state has to be set for
    // the tests that send it.
    instance->state.store(TORSACORE_STATE_CREATED);
    TorsaCore_Change_Listener listener{};
    for (auto& cb : listener.callbacks) cb = record;
    listener_install(instance.get(), &listener);
  }
  TorsaCore_Instance* in() { return instance.get(); }
  const std::vector<uint8_t>& last() { return g_seen.back(); }
};

using NotifyEvents = Fixture;

// Fifteen categories share fourteen slots: 10 and 11 both map to slot 10, so from 11 on the slot
// is one lower than the category, for example 14 to 13. Numbers outside 0 to 14 give -1.
TEST_F(NotifyEvents, HeadAndSlotOfEveryCategory) {
  EXPECT_EQ(sizeof(TorsaCore_Change_Event), 176u);
  const int32_t slots[15] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 11, 12, 13};
  for (int32_t c = 0; c < 15; ++c) EXPECT_EQ(notify_slotOfCategory(c), slots[c]);
  EXPECT_EQ(notify_slotOfCategory(15), -1);
  EXPECT_EQ(notify_slotOfCategory(-1), -1);
}

TEST_F(NotifyEvents, PayloadsAtTheirOffsets) {
  // The values differ in each part: -2 shows that the sign survives, and 0x01020304 would read
  // differently if its bytes were swapped.
  TorsaCore_Param_Id id{-2, 0x01020304, 1};
  TorsaCore_Param_Value value;
  value.type = 3;
  value.value.f = 2.5f;

  ASSERT_EQ(notify_bypass(in(), 12, 1), 0);
  // Takes a copy, because last() refers into g_seen and the next event may move its elements.
  auto e = last();
  EXPECT_EQ(i32(e, 0), 37);
  EXPECT_EQ(i32(e, 4), 5);
  EXPECT_EQ(i32(e, 8), 17);
  EXPECT_EQ(i32(e, 12), 10);
  EXPECT_EQ(i32(e, 16), 12);
  EXPECT_EQ(e[20], 1);
  expectZeroExcept(e, {{0, 4}, {4, 1}});

  // The flag of a join or split sits at byte 24, four bytes later than that of a slot's bypass,
  // and bytes 20 to 23 stay zero. The tag word also differs: 0 for the join, 10 for the split and
  // the slot.
  ASSERT_EQ(notify_joinBypass(in(), 1, 1), 0);
  e = last();
  EXPECT_EQ(i32(e, 8), 19);
  EXPECT_EQ(i32(e, 12), 0);
  EXPECT_EQ(i32(e, 16), 1);
  EXPECT_EQ(e[24], 1);
  expectZeroExcept(e, {{0, 4}, {8, 1}});

  ASSERT_EQ(notify_splitBypass(in(), 0, 1), 0);
  EXPECT_EQ(i32(last(), 12), 10);
  EXPECT_EQ(last()[24], 1);

  // The identifier and the value are packed without gaps after the position: nine bytes from 20
  // and eight from 29. That puts the value type at 29 and the float at 33, both unaligned.
  ASSERT_EQ(notify_slotParameter(in(), 23, &id, &value), 0);
  e = last();
  EXPECT_EQ(i32(e, 4), 6);
  EXPECT_EQ(i32(e, 8), 20);
  EXPECT_EQ(i32(e, 16), 23);
  EXPECT_EQ(i32(e, 20), -2);
  EXPECT_EQ(i32(e, 24), 0x01020304);
  EXPECT_EQ(e[28], 1);
  EXPECT_EQ(i32(e, 29), 3);
  EXPECT_FLOAT_EQ(f32(e, 33), 2.5f);
  expectZeroExcept(e, {{0, 4}, {4, 9}, {13, 8}});

  // The same identifier and value start five bytes later than in the slot's event, at 25 and 34,
  // and the bytes between the join number and the identifier are zero.
  ASSERT_EQ(notify_joinParameter(in(), 1, &id, &value), 0);
  e = last();
  EXPECT_EQ(i32(e, 8), 22);
  EXPECT_EQ(i32(e, 16), 1);
  EXPECT_EQ(i32(e, 25), -2);
  EXPECT_EQ(i32(e, 29), 0x01020304);
  EXPECT_EQ(e[33], 1);
  EXPECT_EQ(i32(e, 34), 3);
  EXPECT_FLOAT_EQ(f32(e, 38), 2.5f);
  expectZeroExcept(e, {{0, 4}, {9, 9}, {18, 8}});

  ASSERT_EQ(notify_slotCleared(in(), 3, 44), 0);
  e = last();
  EXPECT_EQ(i32(e, 8), 14);
  EXPECT_EQ(i32(e, 16), 3);
  EXPECT_EQ(i32(e, 24), 44);
  expectZeroExcept(e, {{0, 4}, {8, 4}});

  // The dual flag takes one byte at 20 and the two indices follow at 24 and 28, so bytes 21 to 23
  // are a gap that must be zero.
  TorsaCore_Model_Ref ref{1, 17, 21};
  ASSERT_EQ(notify_modelRequested(in(), 5, &ref), 0);
  e = last();
  EXPECT_EQ(i32(e, 8), 47);
  EXPECT_EQ(i32(e, 16), 5);
  EXPECT_EQ(e[20], 1);
  EXPECT_EQ(i32(e, 24), 17);
  EXPECT_EQ(i32(e, 28), 21);
  expectZeroExcept(e, {{0, 4}, {4, 1}, {8, 8}});

  ASSERT_EQ(notify_globalParameter(in(), 15, &value), 0);
  e = last();
  EXPECT_EQ(i32(e, 4), 9);
  EXPECT_EQ(i32(e, 8), 25);
  EXPECT_EQ(i32(e, 16), 15);
  EXPECT_EQ(i32(e, 20), 3);
  EXPECT_FLOAT_EQ(f32(e, 24), 2.5f);

  // The pointer is made up and the checks look only at its bits. Its low half is expected at byte
  // 24 and its high half at 28.
  TorsaCore_Dsp_Image* image = reinterpret_cast<TorsaCore_Dsp_Image*>(uintptr_t{0x1122334455667788});
  ASSERT_EQ(notify_dspFlowLoaded(in(), 1, image), 0);
  e = last();
  EXPECT_EQ(i32(e, 4), 2);
  EXPECT_EQ(i32(e, 8), 4);
  EXPECT_EQ(i32(e, 16), 1);
  EXPECT_EQ(static_cast<uint32_t>(i32(e, 24)), 0x55667788u);
  EXPECT_EQ(static_cast<uint32_t>(i32(e, 28)), 0x11223344u);
  expectZeroExcept(e, {{0, 4}, {8, 8}});

  ASSERT_EQ(notify_referenceReset(in(), 440.0f), 0);
  e = last();
  EXPECT_EQ(i32(e, 4), 11);
  EXPECT_EQ(i32(e, 8), 33);
  EXPECT_FLOAT_EQ(f32(e, 16), 440.0f);

  ASSERT_EQ(notify_tunerSwitched(in(), 1), 0);
  EXPECT_EQ(i32(last(), 4), 10);
  EXPECT_EQ(i32(last(), 8), 26);
  EXPECT_EQ(last()[16], 1);

  // The last two members of the report are both 1, yet the output event is expected to carry 0 at
  // byte 40 and 1 at byte 41. The value event below carries both as 1, at bytes 32 and 33.
  TorsaCore_Meter_Report meter{27, 3, 0.5f, -1.0f, 1.0f, 2, 1, 1};
  ASSERT_EQ(notify_outputMeter(in(), &meter), 0);
  e = last();
  EXPECT_EQ(i32(e, 4), 12);
  EXPECT_EQ(i32(e, 8), 41);
  EXPECT_EQ(i32(e, 16), 27);
  EXPECT_EQ(i32(e, 20), 3);
  EXPECT_FLOAT_EQ(f32(e, 24), 0.5f);
  EXPECT_FLOAT_EQ(f32(e, 28), -1.0f);
  EXPECT_FLOAT_EQ(f32(e, 32), 1.0f);
  EXPECT_EQ(i32(e, 36), 2);
  EXPECT_EQ(e[40], 0);
  EXPECT_EQ(e[41], 1);

  // This event leaves out the report's second member, so the 0.5 follows the 27 directly at byte
  // 20 and not at 24.
  ASSERT_EQ(notify_blockMeter(in(), &meter, true), 0);
  e = last();
  EXPECT_EQ(i32(e, 4), 13);
  EXPECT_EQ(i32(e, 8), 46);
  EXPECT_EQ(i32(e, 16), 27);
  EXPECT_FLOAT_EQ(f32(e, 20), 0.5f);
  EXPECT_EQ(i32(e, 32), 2);

  // Here the levels come first and the 27 moves to the end, at byte 36.
  ASSERT_EQ(notify_meterValue(in(), &meter), 0);
  e = last();
  EXPECT_EQ(i32(e, 4), 14);
  EXPECT_EQ(i32(e, 8), 42);
  EXPECT_FLOAT_EQ(f32(e, 16), 0.5f);
  EXPECT_EQ(i32(e, 28), 2);
  EXPECT_EQ(e[32], 1);
  EXPECT_EQ(e[33], 1);
  EXPECT_EQ(i32(e, 36), 27);
}

// Forty words take 160 bytes, which fills the payload from byte 16 to the end at 176, so there is
// no rest to check for zero.
TEST_F(NotifyEvents, ModelsMovedCarriesAllForty) {
  int32_t map[40];
  for (int32_t i = 0; i < 40; ++i) map[i] = i;
  // Two swapped entries make the map differ from plain counting, so an event that ignored the map
  // would fail.
  map[3] = 13;
  map[13] = 3;
  ASSERT_EQ(notify_modelsMoved(in(), map), 0);
  auto e = last();
  EXPECT_EQ(i32(e, 8), 39);
  for (int32_t i = 0; i < 40; ++i) EXPECT_EQ(i32(e, 16 + 4 * i), map[i]) << i;
}

// The listener's answer comes back unchanged, here -5. A category whose slot holds no callback is
// dropped with the result 0, not with an error.
TEST_F(NotifyEvents, CallbackResultIsReturnedAndNullSlotsDrop) {
  g_answer = -5;
  EXPECT_EQ(notify_bypass(in(), 1, 0), -5);
  EXPECT_EQ(g_seen.size(), 1u);
  // With a callback in slot 4 alone, the bypass event of category 5 is dropped while the topology
  // event of category 4 arrives.
  TorsaCore_Change_Listener only{};
  only.callbacks[4] = record;
  listener_install(in(), &only);
  g_answer = 0;
  EXPECT_EQ(notify_bypass(in(), 1, 0), 0);  // category 5: no callback
  EXPECT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(notify_topologyChanged(in(), 1), 0);
  EXPECT_EQ(g_seen.size(), 2u);
  // Installing a null listener empties all callback slots and the context, so later events are
  // dropped.
  listener_install(in(), nullptr);
  EXPECT_EQ(notify_topologyChanged(in(), 1), 0);
  EXPECT_EQ(g_seen.size(), 2u);
  for (auto cb : in()->listener.callbacks) EXPECT_EQ(cb, nullptr);
  EXPECT_EQ(in()->listener.context, nullptr);
}

// One callback in slot 10 receives both tuner categories, and the category word at byte 4 is how
// the listener tells them apart: 10 for the note, 11 for the string offset.
TEST_F(NotifyEvents, TunerCategoriesShareSlotTen) {
  TorsaCore_Change_Listener tuner{};
  tuner.callbacks[10] = record;
  listener_install(in(), &tuner);
  EXPECT_EQ(notify_tunerNote(in(), 128, 0), 0);
  EXPECT_EQ(notify_stringOffset(in(), 5, -12), 0);
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(i32(g_seen[0], 4), 10);
  EXPECT_EQ(i32(g_seen[0], 16), 128);
  EXPECT_EQ(i32(g_seen[1], 4), 11);
  EXPECT_EQ(i32(g_seen[1], 20), -12);
}

// The state decides before the listener is called: a busy instance gives BUSY, one still building
// gives NOT_CREATED, and neither attempt adds an event. The value 255 fits the single byte at 20.
TEST_F(NotifyEvents, ModelSetNeedsACreatedInstanceAndAPlace) {
  EXPECT_EQ(notify_modelSet(in(), 4, 255), 0);
  EXPECT_EQ(last()[20], 255);
  in()->state.store(TORSACORE_STATE_BUSY);
  EXPECT_EQ(notify_modelSet(in(), 4, 255), TORSACORE_E_BUSY);
  in()->state.store(TORSACORE_STATE_BUILDING);
  EXPECT_EQ(notify_modelSet(in(), 4, 255), TORSACORE_E_NOT_CREATED);
  EXPECT_EQ(g_seen.size(), 1u);
}

// Takes an index and a callback instead of an instance, so no installed listener is involved. A
// null callback answers 0 and sends nothing; otherwise the event has the index in its head and
// zeros after it.
TEST_F(NotifyEvents, ReleasedEventTakesItsCallbackAlong) {
  EXPECT_EQ(notify_released(9, nullptr), 0);
  EXPECT_EQ(notify_released(9, record), 0);
  auto e = last();
  EXPECT_EQ(i32(e, 0), 9);
  EXPECT_EQ(i32(e, 4), 0);
  EXPECT_EQ(i32(e, 8), 0);
  expectZeroExcept(e, {});
}

// The events with small payloads: category, code, tag word and each payload
// field (offset within the payload, width, value), from the event table.
struct Field {
  int offset;
  int width;
  int64_t value;
};

// One row of the table: a call that sends an event, the head words expected from it and its
// payload fields. The name goes into failure messages so that the failing row can be found.
struct Case {
  const char* name;
  std::function<TorsaCore_Result(TorsaCore_Instance*)> emit;
  int32_t category, code, tag;
  std::vector<Field> fields;
};

// Joins the bytes lowest first. A field of width 4 is then sign extended, so the stored 0xFFFFFFEF
// reads as -17, while a narrower field stays unsigned.
int64_t readField(const std::vector<uint8_t>& e, const Field& f) {
  int64_t v = 0;
  for (int i = 0; i < f.width; ++i) v |= static_cast<int64_t>(e[16 + f.offset + i]) << (8 * i);
  if (f.width == 4) v = static_cast<int32_t>(static_cast<uint32_t>(v));
  return v;
}

// Gives a float in the form readField returns for a field of width 4, its bits as a signed 32-bit
// number, so a float can stand in the table.
int64_t bitsOf(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return static_cast<int32_t>(b);
}

TEST_F(NotifyEvents, EveryFieldOfTheSmallEvents) {
  const std::vector<Case> cases = {
      {"io mode", [](TorsaCore_Instance* i) { return notify_ioMode(i, 2); }, 0, 1, 0, {{0, 4, 2}}},
      {"flow reset", [](TorsaCore_Instance* i) { return notify_flowReset(i); }, 1, 3, 0, {}},
      {"ir loaded", [](TorsaCore_Instance* i) { return notify_irLoaded(i, 127); }, 3, 5, 0, {{0, 1, 127}}},
      {"ir unloaded", [](TorsaCore_Instance* i) { return notify_irUnloaded(i, 4); }, 3, 6, 0, {{0, 1, 4}}},
      {"split moved", [](TorsaCore_Instance* i) { return notify_splitMoved(i, 23); }, 4, 7, 0, {{0, 4, 23}}},
      {"join moved", [](TorsaCore_Instance* i) { return notify_joinMoved(i, 39); }, 4, 8, 0, {{0, 4, 39}}},
      {"topology", [](TorsaCore_Instance* i) { return notify_topologyChanged(i, 1); }, 4, 9, 0, {{0, 4, 1}}},
      {"model set", [](TorsaCore_Instance* i) { return notify_modelSet(i, 12, 1); }, 5, 10, 0,
       {{0, 4, 12}, {4, 1, 1}}},
      {"split type", [](TorsaCore_Instance* i) { return notify_splitType(i, 1, 6); }, 5, 11, 0,
       {{0, 4, 1}, {4, 4, 6}}},
      {"join type", [](TorsaCore_Instance* i) { return notify_joinType(i, 0, 3); }, 5, 12, 0,
       {{0, 4, 0}, {4, 4, 3}}},
      {"model moved", [](TorsaCore_Instance* i) { return notify_modelMoved(i, 3, 13); }, 5, 13, 0,
       {{0, 4, 3}, {4, 4, 13}}},
      {"looper placed", [](TorsaCore_Instance* i) { return notify_looperPlaced(i, 8); }, 5, 15, 0, {{0, 4, 8}}},
      {"looper removed", [](TorsaCore_Instance* i) { return notify_looperRemoved(i); }, 5, 16, 0, {}},
      {"input source", [](TorsaCore_Instance* i) { return notify_inputSource(i, 10, 16); }, 7, 23, 0,
       {{0, 4, 10}, {4, 4, 16}}},
      {"output sink", [](TorsaCore_Instance* i) { return notify_outputSink(i, 29, 12); }, 8, 24, 0,
       {{0, 4, 29}, {4, 4, 12}}},
      {"reference set", [](TorsaCore_Instance* i) { return notify_referenceSet(i, 432.5f); }, 11, 32, 0,
       {{0, 4, bitsOf(432.5f)}}},
      {"tuner offset", [](TorsaCore_Instance* i) { return notify_tunerOffset(i, 1); }, 11, 34, 0, {{0, 1, 1}}},
      {"string offset reset", [](TorsaCore_Instance* i) { return notify_stringOffsetReset(i, 2, 0); }, 11, 36, 0,
       {{0, 4, 2}, {4, 4, 0}}},
      {"tuner note", [](TorsaCore_Instance* i) { return notify_tunerNote(i, 45, -17); }, 10, 27, 0,
       {{0, 4, 45}, {4, 4, -17}}},
  };
  for (const Case& c : cases) {
    // Clearing for each row lets the size check below require exactly one event per call. That
    // check also stops the test before an empty list is indexed.
    g_seen.clear();
    ASSERT_EQ(c.emit(in()), 0) << c.name;
    ASSERT_EQ(g_seen.size(), 1u) << c.name;
    const std::vector<uint8_t>& e = g_seen[0];
    EXPECT_EQ(i32(e, 0), 37) << c.name;
    EXPECT_EQ(i32(e, 4), c.category) << c.name;
    EXPECT_EQ(i32(e, 8), c.code) << c.name;
    EXPECT_EQ(i32(e, 12), c.tag) << c.name;
    for (const Field& f : c.fields) EXPECT_EQ(readField(e, f), f.value) << c.name << " at " << f.offset;
    // The same zero check as expectZeroExcept, repeated here so that a failure names the row as
    // well as the byte.
    for (int i = 16; i < 176; ++i) {
      bool named = false;
      for (const Field& f : c.fields) named = named || (i >= 16 + f.offset && i < 16 + f.offset + f.width);
      if (!named) {
        EXPECT_EQ(e[i], 0) << c.name << " byte " << i;
      }
    }
  }
}

}  // namespace
