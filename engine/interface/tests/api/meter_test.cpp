// The meter area, its read entry, path, block and focus watches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/interface/meters/meter_bytes.h"
#include "engine/interface/api/notify.h"
#include "meter_rig.h"

using namespace meterrig;

namespace {

using MeterArea = MeterFixture;

// Records are 56 bytes and follow one another, so position p starts at byte 56 * p: 9 gives 504
// and 39 gives 2184. The last record ends at 2184 + 56 = 2240, the longest length a read accepts.
TEST_F(MeterArea, RecordsLieAtTheirOffsets) {
  const struct {
    int32_t position;
    ptrdiff_t offset;
  } cases[] = {{0, 0}, {1, 56}, {9, 504}, {19, 1064}, {20, 1120}, {29, 1624}, {39, 2184}};
  for (const auto& c : cases) {
    EXPECT_EQ(meter_recordOf(instance, c.position) - instance->meters.area, c.offset) << c.position;
    // One lookup starts from the instance index, the other from the instance pointer; both must
    // reach the same address.
    EXPECT_EQ(meter_record(index, c.position), meter_recordOf(instance, c.position));
  }
  // Positions run from 0 to 39, so 40 is the first without a record and gives null instead of an
  // address past the area.
  EXPECT_EQ(meter_recordOf(instance, 40), nullptr);
  EXPECT_EQ(meter_record(index + 1, 0), nullptr);
}

// The open sets up every path watch: inputs at 10p, outputs at 10p + 9,
// sums at the low bound, counts 1, not yet watching.
TEST_F(MeterArea, OpenFillsThePathRecords) {
  uint8_t area[TORSACORE_METER_READINGS_BYTES];
  ASSERT_EQ(yq_getYQGPMeterReadings(index, area, sizeof area), TORSACORE_OK);
  for (int32_t p = 0; p < 4; ++p) {
    // Subtracting the start of the live area turns a record address into an offset, which then
    // locates the same record in the copy.
    const uint8_t* in = area + (meter_recordOf(instance, 10 * p) - instance->meters.area);
    const uint8_t* out = area + (meter_recordOf(instance, 10 * p + 9) - instance->meters.area);
    EXPECT_EQ(util_loadI32(in), TORSACORE_METER_INPUT) << p;
    EXPECT_EQ(util_loadI32(out), TORSACORE_METER_OUTPUT) << p;
    for (const uint8_t* r : {in, out}) {
      EXPECT_EQ(r[METER_WATCHING], 0);
      EXPECT_EQ(f32At(r + METER_PATH_LOW), -60.0f);
      EXPECT_EQ(f32At(r + METER_PATH_HIGH), 0.0f);
      EXPECT_EQ(f32At(r + METER_PATH_SUM0), -60.0f);
      // A count of 1 beside a sum of -60 makes the low bound count as a first value, so sum
      // divided by count is defined before a level arrives.
      EXPECT_EQ(util_loadU32(r + METER_PATH_COUNT0), 1u);
      // The second channel's fields are filled for inputs as well, although path 0's input watches
      // one channel.
      EXPECT_EQ(f32At(r + METER_PATH_SUM1), -60.0f);
      EXPECT_EQ(util_loadU32(r + METER_PATH_COUNT1), 1u);
    }
  }
  // The stereo outputs watch two channels.
  EXPECT_TRUE(instance->meters.outputs[0].twoChannels);
  EXPECT_FALSE(instance->meters.inputs[0].twoChannels);
  // Slot positions hold no meter.
  EXPECT_EQ(util_loadI32(area + 56), TORSACORE_METER_NONE);
}

TEST_F(MeterArea, ReadLengths) {
  // One byte more than the area, so that the refused length 2241 still describes memory the buffer
  // has.
  std::vector<uint8_t> buffer(TORSACORE_METER_READINGS_BYTES + 1, 0xEE);
  const struct {
    bool nullBuffer;
    size_t length;
    TorsaCore_Result want;
  } cases[] = {
      {false, 2240, TORSACORE_OK},      {false, 2241, TORSACORE_E_TOO_LONG}, {true, 2241, TORSACORE_E_BAD_ARG},
      {true, 16, TORSACORE_E_BAD_ARG},  {false, 0, TORSACORE_OK},            {false, 56, TORSACORE_OK},
  };
  // A null buffer with length 2241 gives the bad argument code, not the length code, so null is
  // decided first. Length 0 is a valid read.
  for (const auto& c : cases) {
    EXPECT_EQ(yq_getYQGPMeterReadings(index, c.nullBuffer ? nullptr : buffer.data(), c.length), c.want)
        << c.length << (c.nullBuffer ? " null" : "");
  }
  // A read copies exactly its length.
  std::fill(buffer.begin(), buffer.end(), 0xEE);
  ASSERT_EQ(yq_getYQGPMeterReadings(index, buffer.data(), 56), TORSACORE_OK);
  EXPECT_EQ(util_loadI32(buffer.data()), TORSACORE_METER_INPUT);
  EXPECT_EQ(buffer[56], 0xEE);
  // An index next to the open instance and one far beyond it, 200, get the same answer.
  EXPECT_EQ(yq_getYQGPMeterReadings(index + 1, buffer.data(), 16), TORSACORE_E_NOT_CREATED);
  EXPECT_EQ(yq_getYQGPMeterReadings(200, buffer.data(), 16), TORSACORE_E_NOT_CREATED);
}

// Each read reports the average since the previous read and the flags
// raised since then.
TEST_F(MeterArea, EachReadRestartsAveragesAndFlags) {
  lock();
  TorsaCore_Location in0 = {TORSACORE_LOC_INPUT, 0};
  ASSERT_EQ(meter_subscribeInputPath(instance, &in0), TORSACORE_OK);
  unlock();
  TorsaCore_Meter_Reading* level = &instance->meters.inputs[0].channels[0];
  // The record goes from sum -60, count 1 to -80, count 2, then to -77, count 3. The value 3 lies
  // above the high bound 0 and raises the flag.
  meter_pathValue(level, 1, -20.0f);
  meter_pathValue(level, 1, 3.0f);  // above the high bound
  uint8_t area[TORSACORE_METER_READINGS_BYTES];
  ASSERT_EQ(yq_getYQGPMeterReadings(index, area, sizeof area), TORSACORE_OK);
  // The sum started at the low bound with count 1.
  EXPECT_FLOAT_EQ(f32At(area + METER_PATH_SUM0), -60.0f - 20.0f + 3.0f);
  EXPECT_EQ(util_loadU32(area + METER_PATH_COUNT0), 3u);
  EXPECT_EQ(area[METER_PATH_FLAG0], 1);
  ASSERT_EQ(yq_getYQGPMeterReadings(index, area, sizeof area), TORSACORE_OK);
  // The first read copied the raw sum and count, and after the copy left the average as the new
  // sum with count 1: -77 / 3 is about -25.67. A host therefore divides sum by count itself, and
  // the old average weighs as one value in the next period.
  EXPECT_FLOAT_EQ(f32At(area + METER_PATH_SUM0), (-60.0f - 20.0f + 3.0f) / 3.0f);
  EXPECT_EQ(util_loadU32(area + METER_PATH_COUNT0), 1u);
  EXPECT_EQ(area[METER_PATH_FLAG0], 0);
  // No new value: the same average again, the flag still clear.
  ASSERT_EQ(yq_getYQGPMeterReadings(index, area, sizeof area), TORSACORE_OK);
  // Dividing by a count of 1 changes nothing, so repeated reads without new values stay stable.
  EXPECT_FLOAT_EQ(f32At(area + METER_PATH_SUM0), (-60.0f - 20.0f + 3.0f) / 3.0f);
  EXPECT_EQ(area[METER_PATH_FLAG0], 0);
  // A record that is not watching is copied as it is.
  const uint8_t* out0 = area + 9 * 56;
  EXPECT_EQ(f32At(out0 + METER_PATH_SUM0), -60.0f);
}

TEST_F(MeterArea, PathValuesBelowTheThresholdAreIgnored) {
  lock();
  TorsaCore_Location in1 = {TORSACORE_LOC_INPUT_B, 1};
  ASSERT_EQ(meter_subscribeInputPath(instance, &in1), TORSACORE_OK);
  unlock();
  // Input watch 1 belongs to path B of DSP 0, whose record is at position 10.
  TorsaCore_Meter_Reading* level = &instance->meters.inputs[1].channels[0];
  meter_pathValue(level, 1, -12.0f);
  ASSERT_EQ(heard.count(TORSACORE_EV_INPUT_METER), 1u);
  // The whole record is compared, so an ignored value may not touch the sum, the count or a flag.
  uint8_t before[56];
  std::memcpy(before, rec(10), 56);
  meter_pathValue(level, 1, -12.0f + 5e-5f);
  EXPECT_EQ(heard.count(TORSACORE_EV_INPUT_METER), 1u);
  EXPECT_EQ(std::memcmp(before, rec(10), 56), 0);
  // The step is measured from the last accepted value, -12. Had the ignored value become the new
  // base, this one would be about 5e-5 away from it and be dropped too. Slow drift therefore still
  // gets reported once it adds up.
  meter_pathValue(level, 1, -12.0f + 1e-4f);
  ASSERT_EQ(heard.count(TORSACORE_EV_INPUT_METER), 2u);
  // The starting count 1 plus the two accepted values.
  EXPECT_EQ(util_loadU32(rec(10) + METER_PATH_COUNT0), 3u);
  TorsaCore_Change_Event e = heard.of(TORSACORE_EV_INPUT_METER).back();
  EXPECT_EQ(e.instance, index);
  EXPECT_EQ(e.category, 12);
  // The payload holds the position at byte 0, the location type at 4, the value at 8, the low and
  // high bounds at 12 and 16, the channel number at 20, and two flag bytes from 24.
  EXPECT_EQ(i32At(e, 0), 10);
  EXPECT_EQ(i32At(e, 4), TORSACORE_LOC_INPUT_B);
  EXPECT_FLOAT_EQ(f32At(e.payload + 8), -12.0f + 1e-4f);
  EXPECT_EQ(f32At(e.payload + 12), -60.0f);
  EXPECT_EQ(f32At(e.payload + 16), 0.0f);
  EXPECT_EQ(i32At(e, 20), 1);
  EXPECT_EQ(e.payload[24], 0);
  EXPECT_EQ(e.payload[25], 0);  // not above -1.0
}

TEST_F(MeterArea, OutputMetersReportBothChannels) {
  lock();
  TorsaCore_Location out0 = {TORSACORE_LOC_OUTPUT, 0};
  ASSERT_EQ(meter_subscribeOutputPath(instance, &out0), TORSACORE_OK);
  unlock();
  TorsaCore_Path_Watch* w = &instance->meters.outputs[0];
  // Channel numbers in the call and the event count from 1, while the array counts from 0. The
  // second channel goes first here, so events[0] belongs to channel 2.
  meter_pathValue(&w->channels[1], 2, 1.5f);
  meter_pathValue(&w->channels[0], 1, -3.0f);
  std::vector<TorsaCore_Change_Event> events = heard.of(TORSACORE_EV_OUTPUT_METER);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(i32At(events[0], 20), 2);
  EXPECT_EQ(events[0].payload[25], 1);  // above the high bound 0
  EXPECT_EQ(events[1].payload[25], 0);
  // Flags are kept per channel: 1.5 on channel 2 leaves channel 1's flag clear, and its sum
  // becomes -60 + 1.5 = -58.5.
  EXPECT_EQ(rec(9)[METER_PATH_FLAG1], 1);
  EXPECT_EQ(rec(9)[METER_PATH_FLAG0], 0);
  EXPECT_FLOAT_EQ(f32At(rec(9) + METER_PATH_SUM1), -60.0f + 1.5f);
}

TEST_F(MeterArea, SubscribeDspPathsWatchesItsThreePaths) {
  lock();
  ASSERT_EQ(meter_subscribeDspPaths(instance, 1), TORSACORE_OK);
  unlock();
  for (int32_t p = 0; p < 40; ++p) {
    // DSP 1 covers positions 20 to 39. Its path A input and both outputs are watched; path B's
    // input at 30 is not.
    bool want = p == 20 || p == 29 || p == 39;
    EXPECT_EQ(rec(p)[METER_WATCHING], want ? 1 : 0) << p;
  }
  // The location index is the path number over both DSPs: input 2 is position 20, output 2 is 29
  // and output 3 is 39.
  TorsaCore_Location in2 = {TORSACORE_LOC_INPUT, 2}, out2 = {TORSACORE_LOC_OUTPUT, 2};
  TorsaCore_Location out3 = {TORSACORE_LOC_OUTPUT_B, 3}, in3 = {TORSACORE_LOC_INPUT_B, 3};
  EXPECT_TRUE(meter_inputPathWatching(instance, &in2));
  EXPECT_TRUE(meter_outputPathWatching(instance, &out2));
  EXPECT_TRUE(meter_outputPathWatching(instance, &out3));
  EXPECT_FALSE(meter_inputPathWatching(instance, &in3));
  // Subscribing again registers nothing twice.
  TorsaCore_Program_Record* node = inputNode(2);
  // The program node keeps its listeners in a linked list. A second entry for the same watch would
  // deliver each level twice and distort sum and count, so the length is taken before and after
  // the repeated subscribe.
  int32_t listeners = 0;
  for (TorsaCore_Value_Listener* l = node->firstListener; l; l = l->next) ++listeners;
  EXPECT_EQ(listeners, 1);
  lock();
  ASSERT_EQ(meter_subscribeDspPaths(instance, 1), TORSACORE_OK);
  unlock();
  listeners = 0;
  for (TorsaCore_Value_Listener* l = node->firstListener; l; l = l->next) ++listeners;
  EXPECT_EQ(listeners, 1);
  lock();
  ASSERT_EQ(meter_unsubscribeInputPath(instance, &in2), TORSACORE_OK);
  unlock();
  // Unsubscribing must unlink the listener from the node as well as clear the watching byte.
  EXPECT_EQ(node->firstListener, nullptr);
  EXPECT_EQ(rec(20)[METER_WATCHING], 0);
}

// Values the program posts reach the meter through the message thread.
TEST_F(MeterArea, PostedLevelsReachTheMeter) {
  lock();
  ASSERT_EQ(meter_subscribeDspPaths(instance, 0), TORSACORE_OK);
  unlock();
  ASSERT_EQ(postValue(instance, inputNode(0), kLevelValueIndex, -6.0f), TORSACORE_OK);
  // Posting returns before the value is delivered, so the test has to wait for the event before it
  // reads the list or the record.
  ASSERT_TRUE(heard.waitFor(TORSACORE_EV_INPUT_METER, 1));
  TorsaCore_Change_Event e = heard.of(TORSACORE_EV_INPUT_METER)[0];
  EXPECT_EQ(i32At(e, 0), 0);
  EXPECT_FLOAT_EQ(f32At(e.payload + 8), -6.0f);
  uint8_t area[56];
  ASSERT_EQ(yq_getYQGPMeterReadings(index, area, sizeof area), TORSACORE_OK);
  // The starting -60 plus the posted -6.
  EXPECT_FLOAT_EQ(f32At(area + METER_PATH_SUM0), -66.0f);
}

TEST_F(MeterArea, TheEleventhBlockWatchIsRefusedAndAFreedOneReused) {
  lock();
  std::vector<TorsaCore_Block_Watch*> taken;
  // Uses up the pool through meter_takeFree directly, without subscribing a position.
  for (int32_t k = 0; k < TORSACORE_METER_POOL_RECORDS; ++k) {
    TorsaCore_Block_Watch* w = nullptr;
    ASSERT_EQ(meter_takeFree(instance, &w), TORSACORE_OK);
    taken.push_back(w);
  }
  TorsaCore_Block_Watch* none = nullptr;
  EXPECT_EQ(meter_takeFree(instance, &none), TORSACORE_E_NO_SUBSCRIPTION);
  // Position 0 could be watched, so this code comes from the empty pool and not from the position.
  EXPECT_EQ(meter_subscribeBlockOf(instance, 0), TORSACORE_E_NO_SUBSCRIPTION);
  // The released record is now the one free record, so the next subscribe has to receive it.
  // Comparing the pointers below proves the reuse, and the active list is full again.
  meter_releaseBlock(instance, taken[4]);
  ASSERT_EQ(meter_subscribeBlockOf(instance, 0), TORSACORE_OK);
  TorsaCore_Block_Watch* found = nullptr;
  ASSERT_TRUE(meter_findBlock(instance, 0, &found));
  EXPECT_EQ(found, taken[4]);
  EXPECT_EQ(util_listCount(&instance->meters.pool.active), TORSACORE_METER_POOL_RECORDS);
  unlock();
}

TEST_F(MeterArea, ABlockWatchAveragesTenReadings) {
  lock();
  ASSERT_EQ(meter_subscribeBlockOf(instance, 0), TORSACORE_OK);
  unlock();
  uint8_t* r = rec(0);
  EXPECT_EQ(util_loadI32(r), TORSACORE_METER_BLOCK);
  EXPECT_EQ(r[METER_WATCHING], 1);
  EXPECT_EQ(r[METER_BLOCK_THREE], 0);
  TorsaCore_Block_Watch* w = nullptr;
  ASSERT_TRUE(meter_findBlock(instance, 0, &w));
  // Count starts at 1 with sum 0: nine values bring it to 10.
  float sum = 0.0f;
  for (int32_t k = 1; k <= 9; ++k) {
    // Odd k uses slot 1 and even k slot 4; both feed reading A, so their values share one sum and
    // count.
    meter_blockReading(&w->readings[0], k % 2 ? 1 : 4, -static_cast<float>(k));
    sum += -static_cast<float>(k);
  }
  // When the count reaches 10 the record folds itself, without a read: the sum -45 becomes the
  // average -4.5 and the count returns to 1.
  EXPECT_EQ(util_loadU32(r + METER_BLOCK_COUNT_A), 1u);
  EXPECT_FLOAT_EQ(f32At(r + METER_BLOCK_SUM_A), sum / 10.0f);
  // Below the low bound raises reading A's flag.
  meter_blockReading(&w->readings[0], 1, -61.0f);
  EXPECT_EQ(r[METER_BLOCK_FLAG_A], 1);
  // A slot the watch does not know is ignored.
  meter_blockReading(&w->readings[0], 5, 1.0f);
  // The count of 2 comes from the -61 alone. The value on slot 5 neither counts nor adds to the
  // sum.
  EXPECT_EQ(util_loadU32(r + METER_BLOCK_COUNT_A), 2u);
  // Path inputs are no slots: unsubscribing there is refused.
  EXPECT_EQ(meter_unsubscribeBlockOf(instance, 0), TORSACORE_E_BAD_POSITION);
}

TEST_F(MeterArea, BlockWatchPositionsAreChecked) {
  const struct {
    int32_t position;
    TorsaCore_Result want;
  } cases[] = {
      {40, TORSACORE_E_BAD_POSITION},  // beyond the flow
      {9, TORSACORE_E_BAD_POSITION},   // an output
      {3, TORSACORE_E_BAD_POSITION},   // an empty slot has no node
      {10, TORSACORE_OK},              // path B's input
  };
  lock();
  for (const auto& c : cases) EXPECT_EQ(meter_subscribeBlockOf(instance, c.position), c.want) << c.position;
  // Four calls were made and the one at position 10 succeeded, hence one active record.
  unlock();
  // A refused subscribe leaves no record taken.
  EXPECT_EQ(util_listCount(&instance->meters.pool.active), 1);
  EXPECT_EQ(meter_subscribeBlock(index + 1, 0), TORSACORE_E_NOT_CREATED);
}

TEST_F(MeterArea, AFocusSelectIsIgnoredWhileAnotherIsValid) {
  lock();
  TorsaCore_Location in0 = {TORSACORE_LOC_INPUT, 0}, in1 = {TORSACORE_LOC_INPUT_B, 1};
  ASSERT_EQ(meter_focusSelect(instance, &in0), TORSACORE_OK);
  EXPECT_EQ(instance->meters.focus.position, 0);
  // The ignored select still returns OK. A caller who needs to know whether the focus moved has to
  // look at the position, or release the old focus first.
  ASSERT_EQ(meter_focusSelect(instance, &in1), TORSACORE_OK);
  EXPECT_EQ(instance->meters.focus.position, 0);
  ASSERT_EQ(meter_focusRelease(instance), TORSACORE_OK);
  EXPECT_FALSE(instance->meters.focus.valid);
  ASSERT_EQ(meter_focusSelect(instance, &in1), TORSACORE_OK);
  EXPECT_EQ(instance->meters.focus.position, 10);
  // The focus writes its own kind into the record, replacing the path input kind that the open put
  // at position 10.
  EXPECT_EQ(util_loadI32(rec(10)), TORSACORE_METER_BLOCK);
  // A failed select leaves no focus behind to block the next one.
  ASSERT_EQ(meter_focusRelease(instance), TORSACORE_OK);
  // Slot 2 lies at position 3, because position 0 is the path's input. The slot is empty and has
  // no node to listen to.
  TorsaCore_Location empty = {TORSACORE_LOC_SLOT, 2};
  EXPECT_EQ(meter_focusSelect(instance, &empty), TORSACORE_E_BAD_POSITION);
  EXPECT_FALSE(instance->meters.focus.valid);
  unlock();
}

TEST_F(MeterArea, FocusValuesReportChangesAboveTheThreshold) {
  ASSERT_EQ(meter_focusSet(index, 0, true), TORSACORE_OK);
  EXPECT_TRUE(meter_focusListening(instance));
  TorsaCore_Meter_Reading* a = &instance->meters.focus.readings[0];
  meter_focusValue(a, 1, -10.0f);
  // This value arrives on another slot but is compared with the -10 from slot 1: the threshold
  // works per reading, not per slot. Three values therefore give two events, the last one 2e-4
  // away from -10.
  meter_focusValue(a, 4, -10.0f + 5e-5f);
  meter_focusValue(a, 4, -10.0f + 2e-4f);
  std::vector<TorsaCore_Change_Event> events = heard.of(TORSACORE_EV_FOCUS_METER);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].category, 13);
  EXPECT_EQ(i32At(events[0], 0), 0);
  // Focus events carry no location type, so the value, the bounds and the slot sit four bytes
  // earlier than in the path meter events.
  EXPECT_FLOAT_EQ(f32At(events[0].payload + 4), -10.0f);
  EXPECT_EQ(f32At(events[0].payload + 8), -60.0f);
  EXPECT_EQ(f32At(events[0].payload + 12), 0.0f);
  EXPECT_EQ(i32At(events[1], 16), 4);
  // Off on another position leaves the focus; off on its own ends it.
  ASSERT_EQ(meter_focusSet(index, 10, false), TORSACORE_OK);
  EXPECT_TRUE(meter_focusListening(instance));
  ASSERT_EQ(meter_focusSet(index, 0, false), TORSACORE_OK);
  EXPECT_FALSE(meter_focusListening(instance));
  EXPECT_EQ(inputNode(0)->firstListener, nullptr);
  // With the focus gone, a value that still arrives is dropped and the event count stays at 2.
  meter_focusValue(a, 1, 5.0f);
  EXPECT_EQ(heard.count(TORSACORE_EV_FOCUS_METER), 2u);
  EXPECT_EQ(meter_focusSet(index, 9, true), TORSACORE_E_BAD_POSITION);
  EXPECT_EQ(meter_focusSet(index, 41, true), TORSACORE_E_BAD_POSITION);
}

// A focus and a block watch on one node: stopping one keeps the other's
// values flowing.
TEST_F(MeterArea, WatchesSharingANodeStopApart) {
  // The order a model change keeps: the focus first, then the block watch,
  // which fills the position's record last.
  ASSERT_EQ(meter_focusSet(index, 0, true), TORSACORE_OK);
  lock();
  ASSERT_EQ(meter_subscribeBlockOf(instance, 0), TORSACORE_OK);
  unlock();
  ASSERT_EQ(meter_focusSet(index, 0, false), TORSACORE_OK);
  // Both watches had listeners on this node. Ending the focus may remove its own and must leave
  // the block watch's in place.
  ASSERT_NE(inputNode(0)->firstListener, nullptr);
  ASSERT_EQ(postValue(instance, inputNode(0), kReadingValueIndex, -30.0f), TORSACORE_OK);
  // The message thread delivers it to the block watch; the record is read
  // under the meter lock, as the message thread writes it.
  auto countA = [&] {
    os_mutexLock(&instance->meters.lock);
    uint32_t n = util_loadU32(rec(0) + METER_BLOCK_COUNT_A);
    os_mutexUnlock(&instance->meters.lock);
    return n;
  };
  // Polls about once a millisecond for at most 30000 rounds and stops as soon as the count leaves
  // 1. If the listener had been lost, the loop would run out and the check below would see 1
  // instead of 2.
  for (int32_t k = 0; k < 30000 && countA() == 1; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(countA(), 2u);
}

TEST_F(MeterArea, FlowResetRegistersThePathMeters) {
  lock();
  ASSERT_EQ(notify_flowReset(instance), TORSACORE_OK);
  unlock();
  // The input of path A and both outputs of each DSP are watched after a reset; the path B inputs
  // at 10 and 30 are not.
  for (int32_t p : {0, 9, 19, 20, 29, 39}) EXPECT_EQ(rec(p)[METER_WATCHING], 1) << p;
  EXPECT_EQ(rec(10)[METER_WATCHING], 0);
  EXPECT_EQ(rec(30)[METER_WATCHING], 0);
  EXPECT_EQ(heard.count(TORSACORE_EV_FLOW_RESET), 1u);
}

TEST_F(MeterArea, ADspResetDropsItsBlockWatches) {
  lock();
  ASSERT_EQ(meter_subscribeBlockOf(instance, 0), TORSACORE_OK);
  ASSERT_EQ(meter_subscribeBlockOf(instance, 10), TORSACORE_OK);
  ASSERT_EQ(meter_subscribeBlockOf(instance, 20), TORSACORE_OK);
  ASSERT_EQ(flow_resetDsp(instance, 0, 0), TORSACORE_OK);
  // Passing null for the result asks whether a watch exists without fetching it.
  EXPECT_FALSE(meter_findBlock(instance, 0, nullptr));
  EXPECT_FALSE(meter_findBlock(instance, 10, nullptr));
  EXPECT_TRUE(meter_findBlock(instance, 20, nullptr));
  // Positions 0 and 10 belong to DSP 0 and their records return to the free list. Position 20
  // belongs to DSP 1 and keeps the one record still in use.
  EXPECT_EQ(util_listCount(&instance->meters.pool.free), TORSACORE_METER_POOL_RECORDS - 1);
  EXPECT_EQ(util_loadI32(rec(0)), TORSACORE_METER_NONE);
  EXPECT_EQ(inputNode(0)->firstListener, nullptr);
  unlock();
}

TEST_F(MeterArea, ATopologyChangeReleasesTheFocusAndWatchesTheDspsPaths) {
  ASSERT_EQ(meter_focusSet(index, 10, true), TORSACORE_OK);
  lock();
  ASSERT_EQ(notify_topologyChanged(instance, 0), TORSACORE_OK);
  unlock();
  // The focus was on position 10, inside the DSP whose topology changed. DSP 1 is left alone, so
  // position 20 stays unwatched.
  EXPECT_FALSE(instance->meters.focus.valid);
  for (int32_t p : {0, 9, 19}) EXPECT_EQ(rec(p)[METER_WATCHING], 1) << p;
  EXPECT_EQ(rec(20)[METER_WATCHING], 0);
  EXPECT_EQ(heard.count(TORSACORE_EV_TOPOLOGY), 1u);
}

TEST(MeterKinds, SubTypesMapToReadingKinds) {
  const struct {
    // Matching is by exact number, not by range: 32 lies between two known sub types and still
    // gives 0.
    int32_t subType, kind;
  } cases[] = {{31, 1}, {33, 2}, {174, 3}, {29, 0}, {0, 0}, {32, 0}};
  for (const auto& c : cases) EXPECT_EQ(meter_subTypeKind(c.subType), c.kind) << c.subType;
}

}  // namespace
