// MIDI learn: controller values turned into parameter values by the row's
// kind and range, the assignment list and its map, and the group records.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "audio_fixture.h"

namespace processortest {
namespace {

struct MidiLearn : AudioFixture {
  void SetUp() override { Ready(2, 2); }
  // The first preset row the test can drive, by its kind and range.
  uint32_t FindRow(const std::function<bool(const QvParamDef&)>& fits) {
    for (uint32_t k = 0; k < processor->GetParameterCount(); ++k) {
      const QvParamDef* row = processor->GetParamRow(k);
      if (row->id < 0x10000 && row->id != kQvIdPresetTempo && fits(*row)) return row->id;
    }
    return 0;
  }
  uint32_t FloatRow(float min, float max) {
    return FindRow([&](const QvParamDef& r) {
      return r.defaultValue.type == kQvValueFloat && r.min.value.f == min && r.max.value.f == max;
    });
  }
  uint32_t IntRow(int32_t min, int32_t max) {
    return FindRow([&](const QvParamDef& r) {
      return r.defaultValue.type == kQvValueInt && r.min.value.i == min && r.max.value.i == max &&
             r.id != kQvIdAmpType && r.id != kQvIdCabType && (r.id & 0xff) != 0;
    });
  }
  uint32_t BoolRow() {
    return FindRow([&](const QvParamDef& r) {
      return r.defaultValue.type == kQvValueBool && (r.id & 0xff00) == 0x800 && (r.id & 0xff) != 0;
    });
  }
  int32_t CC(uint32_t controller, uint8_t value) {
    processor->Lock();
    const int32_t r = processor->OnMidiCC(controller, value, false);
    processor->Unlock();
    return r;
  }
  int32_t Assign(uint32_t id, uint8_t controller) {
    processor->Lock();
    const int32_t r = processor->SetMidiAssign(id, controller);
    processor->Unlock();
    return r;
  }
};

// The product's float parameters run 0..1 or over ranges not starting at
// 0; the scale is the same.
TEST_F(MidiLearn, FloatFollowsTheControllerOverItsRange) {
  const uint32_t id = FloatRow(0.0f, 1.0f);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(Assign(id, 7), 0);
  EXPECT_EQ(CC(7, 127), 0);
  EXPECT_FLOAT_EQ(Get(id).value.f, 1.0f);
  EXPECT_EQ(CC(7, 0), 0);
  EXPECT_FLOAT_EQ(Get(id).value.f, 0.0f);
  EXPECT_EQ(CC(7, 64), 0);
  EXPECT_NEAR(Get(id).value.f, 0.50393701f, 1e-6f);
}

TEST_F(MidiLearn, BoolAndIntegerSteps) {
  const uint32_t flag = BoolRow();
  const uint32_t two = IntRow(0, 1);
  const uint32_t four = IntRow(0, 3);
  ASSERT_NE(flag, 0u);
  ASSERT_EQ(Assign(flag, 1), 0);
  CC(1, 64);
  EXPECT_EQ(Get(flag).value.b, 1);
  CC(1, 63);
  EXPECT_EQ(Get(flag).value.b, 0);
  ASSERT_NE(two, 0u);
  ASSERT_EQ(Assign(two, 2), 0);
  CC(2, 64);
  EXPECT_EQ(Get(two).value.i, 1);
  CC(2, 63);
  EXPECT_EQ(Get(two).value.i, 0);
  CC(2, 127);
  EXPECT_EQ(Get(two).value.i, 1);
  ASSERT_NE(four, 0u);
  ASSERT_EQ(Assign(four, 3), 0);
  EXPECT_EQ(CC(3, 3), 0);
  EXPECT_EQ(Get(four).value.i, 3);
  EXPECT_EQ(CC(3, 4), 2);
  EXPECT_EQ(Get(four).value.i, 3);
  TorsaCore_Param_Value mapped{};
  EXPECT_EQ(processor->MapMidiValue(flag, 64, &mapped), 0);
  EXPECT_TRUE(SameValue(mapped, B(true)));
  EXPECT_EQ(processor->MapMidiValue(0x7ffffff, 64, &mapped), -4);
}

TEST_F(MidiLearn, TheSameValueTwiceChangesNothing) {
  const uint32_t id = FloatRow(0.0f, 1.0f);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(Assign(id, 7), 0);
  EXPECT_EQ(CC(7, 100), 0);
  ASSERT_EQ(shell.reports.size(), 1u);
  EXPECT_EQ(CC(7, 100), 2);
  EXPECT_EQ(shell.reports.size(), 1u);
}

TEST_F(MidiLearn, AssigningAControllerThatSpokeAppliesItsValue) {
  const uint32_t id = FloatRow(0.0f, 1.0f);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(CC(20, 100), 2);
  ASSERT_EQ(Assign(id, 20), 0);
  EXPECT_NEAR(Get(id).value.f, 100.0f / 127.0f, 1e-6f);
}

TEST_F(MidiLearn, UnassignedStaysListedButLeavesTheMap) {
  ASSERT_EQ(Assign(0x201, 20), 0);
  EXPECT_EQ(processor->GetMidiMapRow(20)[0], 0x201u);
  ASSERT_EQ(Assign(0x201, 255), 0);
  EXPECT_EQ(processor->GetMidiMapRow(20)[0], 0xffffffffu);
  uint8_t controller = 0;
  EXPECT_EQ(processor->GetMidiAssign(0x201, &controller), 0);
  EXPECT_EQ(controller, 255);
  EXPECT_EQ(processor->GetMidiAssignList().count, 1u);
}

TEST_F(MidiLearn, TheListHolds256AndARowHolds64) {
  for (uint32_t k = 0; k < 256; ++k) ASSERT_EQ(Assign(0x40000 + k, k < 65 ? 9 : 255), 0) << k;
  EXPECT_EQ(Assign(0x50000, 9), -2);
  EXPECT_EQ(Assign(0x40000 + 200, 10), 0);
  const uint32_t* row = processor->GetMidiMapRow(9);
  for (uint32_t k = 0; k < 64; ++k) ASSERT_EQ(row[k], 0x40000 + k) << k;
  EXPECT_EQ(row[64], 0xffffffffu);
  EXPECT_EQ(processor->GetMidiMapRow(10)[0], 0x40000u + 200);
}

TEST_F(MidiLearn, GroupRecordsAndRefusedControllers) {
  ASSERT_EQ(Assign(0x803, 12), 0);
  std::vector<QvPluginProcessor2::MidiGroupRecord> records(64);
  uint32_t count = 64;
  EXPECT_EQ(processor->GetMidiAssignsForGroup(0, 0x800, records.data(), &count), 0);
  ASSERT_EQ(count, 15u);
  EXPECT_EQ(records[0].id, 0x800u);
  EXPECT_EQ(records[14].id, 0x80eu);
  EXPECT_EQ(records[0].assigned, 0u);
  EXPECT_EQ(records[0].controller, 255u);
  EXPECT_EQ(records[3].assigned, 2u);
  EXPECT_EQ(records[3].controller, 12u);
  count = 64;
  EXPECT_EQ(processor->GetMidiAssignsForGroup(0, 0x801, records.data(), &count), -4);
  EXPECT_EQ(count, 0u);
  processor->Lock();
  EXPECT_EQ(processor->OnMidiCC(128, 1, false), -4);
  processor->Unlock();
}

TEST_F(MidiLearn, AListFromStateRebuildsTheMapAndKeepsLastValues) {
  EXPECT_EQ(CC(5, 90), 2);
  QvPluginProcessor2::MidiAssignList list;
  list.count = 2;
  list.items[0] = {0x201, 5};
  list.items[1] = {0x202, 200};
  processor->SetMidiAssignList(list);
  EXPECT_EQ(processor->GetMidiMapRow(5)[0], 0x201u);
  EXPECT_EQ(processor->GetMidiMapRow(5)[1], 0xffffffffu);
}

// The host state carries the assignments: a processor restored from it has
// them without a new learn.
TEST_F(MidiLearn, HostStateCarriesTheAssignments) {
  const uint32_t id = FloatRow(0.0f, 1.0f);
  ASSERT_NE(id, 0u);
  ASSERT_EQ(Assign(id, 7), 0);
  QvBuffer state;
  processor->Lock();
  ASSERT_EQ(processor->GetState(state), 0);
  processor->Unlock();

  QvPluginProcessor2 other(0, nullptr, 2, 2);
  other.Lock();
  ASSERT_EQ(other.SetState(state.GetBlock(), state.GetLength()), 0);
  const QvPluginProcessor2::MidiAssignList& list = other.GetMidiAssignList();
  ASSERT_EQ(list.count, processor->GetMidiAssignList().count);
  bool found = false;
  for (uint32_t i = 0; i < list.count; ++i) {
    found = found || (list.items[i].parameterId == id && list.items[i].controller == 7);
  }
  EXPECT_TRUE(found);
  uint8_t controller = 0;
  EXPECT_EQ(other.GetMidiAssign(id, &controller), 0);
  other.Unlock();
  EXPECT_EQ(controller, 7);
}

}  // namespace
}  // namespace processortest
