/*
 * Tests the requests that list a parameter group and those that read and change MIDI controller
 * assignments. The fake processor holds the groups, the values and the assignment list; the tests
 * fill these directly, send requests through bridge_ or Deliver, and then look at both the answer
 * and the processor's state. For group requests the count goes in as the number of places and
 * comes back as the answer's number of entries, so it has to be set before each call. Changes to
 * the assignment list are also followed through the counters for rebuilds, locks and applied
 * controllers.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "plugin/vst3/tests/request_fixture.h"

namespace bridge_test {
namespace {

namespace Attr = QvBridgeAttr;
namespace Msg = QvBridgeMessage;
namespace Result = QvBridgeResult;

class GroupRequestTest : public RequestTest {
 protected:
  GroupRequestTest() {
    processor_.AddGroup(0, 0x500, 0x50E);  // 15 parameters
    // Each value is twice its id, so an entry paired with the wrong parameter shows up: 0x503 must
    // carry 0xA06.
    for (int32_t id = 0x500; id <= 0x50E; ++id) processor_.values[id] = QvParamInt(QvParamKind::kInt, id * 2);
  }
};

TEST_F(GroupRequestTest, FifteenParametersIntoTenPlaces) {
  // One entry more than the count offers. The fill with 0xEE makes the eleventh a guard that
  // changes if the bridge writes past the ten places.
  QvParamGroupEntry entries[11];
  std::memset(entries, 0xEE, sizeof entries);
  uint32_t count = 10;
  EXPECT_EQ(bridge_.GetParametersForGroup(0, 0x500, entries, &count), 0);
  // The count comes back as the group's size, not the number copied, so a caller must not read
  // more entries than it made room for: here 10 are filled out of 15.
  EXPECT_EQ(count, 15u);
  for (int32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(entries[i].paramId, 0x500 + i);
    EXPECT_EQ(entries[i].value.value.i, (0x500 + i) * 2);
  }
  EXPECT_EQ(entries[10].paramId, static_cast<int32_t>(0xEEEEEEEE));
}

TEST_F(GroupRequestTest, AnUnknownGroupIsABadArgumentWithCountZero) {
  QvParamGroupEntry entries[4];
  uint32_t count = 4;
  EXPECT_EQ(bridge_.GetParametersForGroup(0, 0x900, entries, &count), Result::kBadArgument);
  // The count is reset from 4, so a caller that loops over it after a refusal reads no stale
  // entries.
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(LastAnswer().blobs.count(Attr::kResponseData), 0u);
  // Class and group each need their 4 bytes.
  EXPECT_EQ(Deliver(Msg::kGetParametersForGroup,
                    [](IAttributeList* a) { QvMessageAttr::SetInt32(a, Attr::kPluginParamGroup, 0x500); }),
            Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kBadArgument);
}

TEST_F(GroupRequestTest, TheClassIsPartOfTheFirstIdAndAGroupHoldsAtMost64) {
  // The first id is given without the class, the last id with it. Class 1 and group 0x100 make the
  // first id 0x10100, so the class sits above the low 16 bits. The range holds 100 ids, of which
  // 64 are listed.
  processor_.AddGroup(1, 0x100, 0x10100 + 99);
  processor_.values[0x10100] = QvParamFloat(1.5f);
  QvParamGroupEntry entries[64];
  uint32_t count = 64;
  EXPECT_EQ(bridge_.GetParametersForGroup(1, 0x100, entries, &count), 0);
  EXPECT_EQ(count, 64u);
  EXPECT_EQ(entries[0].paramId, 0x10100);
  EXPECT_EQ(entries[0].value.value.f, 1.5f);
  EXPECT_EQ(entries[63].paramId, 0x10100 + 63);
  EXPECT_EQ(entries[63].value.type, 0);  // its read failed: a zero value, still listed

  // A last id before the first: an empty group.
  processor_.AddGroup(0, 0x700, 0x6FF);
  count = 64;
  EXPECT_EQ(bridge_.GetParametersForGroup(0, 0x700, entries, &count), 0);
  // An empty group succeeds with count 0, while an unknown group gives the same count with
  // kBadArgument.
  EXPECT_EQ(count, 0u);
}

TEST_F(GroupRequestTest, MidiFormHoldsControllersOrKindZero) {
  processor_.assigns.count = 2;
  processor_.assigns.entries[0] = {0x501, 7};
  processor_.assigns.entries[1] = {0x502, 200};  // bit 7 set: kept, but no controller
  // Replaces the range set by the fixture for the same group: the answer has 4 entries, not 15.
  processor_.AddGroup(0, 0x500, 0x503);
  QvParamGroupEntry entries[4];
  uint32_t count = 4;
  EXPECT_EQ(bridge_.GetMIDIAssignsForGroup(0, 0x500, entries, &count), 0);
  ASSERT_EQ(count, 4u);
  // 0x500 has no assignment and is listed as 255. A stored number is given with kInt only when it
  // is a real controller, as 7 is for 0x501; the 200 of 0x502 keeps its number but gets kNone.
  EXPECT_EQ(entries[0].value.type, QvParamKind::kNone);
  EXPECT_EQ(entries[0].value.value.i, 255);
  EXPECT_EQ(entries[1].value.type, QvParamKind::kInt);
  EXPECT_EQ(entries[1].value.value.i, 7);
  EXPECT_EQ(entries[2].value.type, QvParamKind::kNone);
  EXPECT_EQ(entries[2].value.value.i, 200);
  EXPECT_EQ(entries[3].value.type, QvParamKind::kNone);
  EXPECT_EQ(entries[3].value.value.i, 255);
}

TEST_F(RequestTest, GetMIDIAssignGivesTheControllerOr255) {
  processor_.assigns.count = 1;
  processor_.assigns.entries[0] = {0x1003, 7};
  uint8_t cc = 0;
  EXPECT_EQ(bridge_.GetMIDIAssign(0x1003, &cc), 0);
  EXPECT_EQ(cc, 7);
  EXPECT_EQ(bridge_.GetMIDIAssign(0x1004, &cc), 0);
  // No assignment is a success with 255, so the result alone does not tell whether a controller is
  // assigned.
  EXPECT_EQ(cc, 255);
  EXPECT_EQ(Deliver(Msg::kGetMIDIAssign), Steinberg::kResultOk);
  EXPECT_EQ(ResultOf(LastAnswer()), Result::kNotDelivered);
}

class MidiAssignRequestTest : public RequestTest {
 protected:
  // Gives distinct ids from 0x8000 on, so entry i is found by id 0x8000 + i. Controllers repeat
  // after 128 entries: entries 10 and 138 both hold 10.
  void Fill(uint32_t count) {
    processor_.assigns.count = count;
    for (uint32_t i = 0; i < count; ++i)
      processor_.assigns.entries[i] = {0x8000 + i, static_cast<uint8_t>(i % 128)};
  }
};

TEST_F(MidiAssignRequestTest, ANewIdWith256StoredIsRefusedAndTheListKept) {
  Fill(256);
  // A full copy, so the comparison after the refusal covers each entry as well as the count.
  const QvMidiAssignList before = processor_.assigns;
  EXPECT_EQ(bridge_.SetMIDIAssign(0x1003, 7), Result::kNoMessage);
  EXPECT_EQ(std::memcmp(&processor_.assigns, &before, sizeof before), 0);
  EXPECT_EQ(processor_.rebuilds, 0);
  // An id already in the full list is still reassigned.
  EXPECT_EQ(bridge_.SetMIDIAssign(0x8000 + 10, 99), 0);
  // The entry is changed in its place, found by its id, and the count stays at 256, so a full list
  // does not block it.
  EXPECT_EQ(processor_.assigns.entries[10].controller, 99);
  EXPECT_EQ(processor_.assigns.count, 256u);
  EXPECT_EQ(processor_.rebuilds, 1);
  // The list is read, changed and written back under the processor's lock.
  EXPECT_EQ(processor_.unlockedListWrites, 0);
  EXPECT_EQ(processor_.lockDepth, 0);
}

TEST_F(MidiAssignRequestTest, NoControllerStaysAnEntryAndAnIdIsNeeded) {
  Fill(3);
  EXPECT_EQ(bridge_.SetMIDIAssign(0x1003, 255), 0);
  // 255 for a new id adds a fourth entry instead of being ignored or removing one.
  EXPECT_EQ(processor_.assigns.count, 4u);
  EXPECT_EQ(processor_.assigns.entries[3].paramId, 0x1003u);
  EXPECT_EQ(processor_.assigns.entries[3].controller, 255);
  EXPECT_EQ(bridge_.SetMIDIAssign(-1, 5), Result::kBadArgument);
  EXPECT_EQ(processor_.assigns.count, 4u);
  // Without a controller number the parameter is left without a controller.
  EXPECT_EQ(Deliver(Msg::kSetMIDIAssign,
                    [](IAttributeList* a) { QvMessageAttr::SetInt32(a, Attr::kPluginParamId, 0x8000); }),
            Steinberg::kResultOk);
  // Fill gave this entry controller 0, so the 255 comes from the request.
  EXPECT_EQ(processor_.assigns.entries[0].controller, 255);
  EXPECT_TRUE(processor_.controllerCalls.empty());
}

TEST_F(MidiAssignRequestTest, AssigningAMovedControllerAppliesItsValueAtOnce) {
  processor_.lastValues[7] = 100;
  EXPECT_EQ(bridge_.SetMIDIAssign(0x1003, 7), 0);
  ASSERT_EQ(processor_.controllerCalls.size(), 1u);
  // The last value seen for controller 7 is replayed through the controller path, which is how the
  // parameter gets 100 without a new MIDI message.
  EXPECT_EQ(processor_.controllerCalls[0], std::make_pair(uint8_t{7}, uint8_t{100}));
  EXPECT_EQ(processor_.values[0x1003].value.i, 100);
  EXPECT_EQ(processor_.rebuilds, 1);
  // A controller that never moved applies nothing.
  EXPECT_EQ(bridge_.SetMIDIAssign(0x1004, 8), 0);
  // The count stays at 1 from the assignment above, although this assignment succeeded too.
  EXPECT_EQ(processor_.controllerCalls.size(), 1u);
}

}  // namespace
}  // namespace bridge_test
