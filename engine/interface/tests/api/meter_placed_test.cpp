// Block and focus watches on placed blocks, kept in step by the model
// entries: a metered model set at a slot gets a block watch (and the focus
// when none is held), a move takes the watch along, clearing the slot
// drops it, and the pool of ten refuses an eleventh.
#include <gtest/gtest.h>

#include <vector>

#include "engine/interface/meters/meter_bytes.h"
#include "engine/catalog/model_catalog.h"
#include "meter_rig.h"

using namespace meterrig;

namespace {

struct PlacedMeters : MeterFixture {
  TorsaCore_Model_Ref metered{};  // 366: the catalogue's model with a meter
  TorsaCore_Model_Ref plain{};    // 413: a pass block without one

  void SetUp() override {
    MeterFixture::SetUp();
    int32_t i = -1;
    ASSERT_EQ(catalog_findIndex(366, &i), TORSACORE_OK);
    metered = {0, i, -1};
    ASSERT_EQ(catalog_findIndex(413, &i), TORSACORE_OK);
    plain = {0, i, -1};
    ASSERT_EQ(yq_disableDspLimits(index, 1), TORSACORE_OK);
  }
  int32_t kindAt(int32_t position) { return util_loadI32(rec(position)); }
  bool watchedAt(int32_t position) {
    lock();
    TorsaCore_Block_Watch* w = nullptr;
    bool found = meter_findBlock(instance, position, &w);
    unlock();
    return found && rec(position)[METER_WATCHING] == 1;
  }
  // Waits until reading A's count at a position reaches n.
  bool waitForCount(int32_t position, uint32_t n) {
    for (int32_t k = 0; k < 2000; ++k) {
      os_mutexLock(&instance->meters.lock);
      uint32_t count = util_loadU32(rec(position) + METER_BLOCK_COUNT_A);
      os_mutexUnlock(&instance->meters.lock);
      if (count >= n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  int32_t activeWatches() { return util_listCount(&instance->meters.pool.active); }
  TorsaCore_Program_Record* nodeAt(int32_t slot) {
    TorsaCore_Placed_Block* placed = nullptr;
    EXPECT_EQ(dspflow_getPlacedBlock(&instance->flow, instance->slots[slot].blockIndex, &placed), TORSACORE_OK);
    return placed ? placed->node : nullptr;
  }
};

TEST_F(PlacedMeters, SetMoveAndClearKeepTheWatchesInStep) {
  // Position 3 is slot 2. The first metered model takes a block watch and
  // the focus.
  ASSERT_EQ(yq_setModel(index, 3, &metered), TORSACORE_OK);
  EXPECT_EQ(heard.count(TORSACORE_EV_MODEL_SET), 1u);
  EXPECT_EQ(kindAt(3), TORSACORE_METER_BLOCK);
  EXPECT_TRUE(watchedAt(3));
  EXPECT_TRUE(instance->meters.focus.valid);
  EXPECT_EQ(instance->meters.focus.position, 3);
  EXPECT_TRUE(meter_focusListening(instance));
  // A model without a meter gets none.
  ASSERT_EQ(yq_setModel(index, 5, &plain), TORSACORE_OK);
  EXPECT_EQ(kindAt(5), 0);
  EXPECT_EQ(activeWatches(), 1);

  // The block's readings reach its meter record and the focus reports them.
  ASSERT_EQ(postValue(instance, nodeAt(2), kReadingValueIndex, -12.0f), TORSACORE_OK);
  ASSERT_TRUE(heard.waitFor(TORSACORE_EV_FOCUS_METER, 1));
  TorsaCore_Change_Event focus = heard.of(TORSACORE_EV_FOCUS_METER)[0];
  EXPECT_EQ(focus.category, 13);
  EXPECT_EQ(i32At(focus, 0), 3);
  EXPECT_FLOAT_EQ(f32At(focus.payload + 4), -12.0f);
  // The block watch hears the same value (its callback may come second).
  ASSERT_TRUE(waitForCount(3, 2));
  std::vector<uint8_t> area(TORSACORE_METER_READINGS_BYTES);
  ASSERT_EQ(yq_getYQGPMeterReadings(index, area.data(), area.size()), TORSACORE_OK);
  const uint8_t* r3 = area.data() + 3 * TORSACORE_METER_RECORD_BYTES;
  // Sum 0 with count 1, then one value; the read restarts the average.
  EXPECT_FLOAT_EQ(f32At(r3 + METER_BLOCK_SUM_A), -12.0f);
  EXPECT_EQ(util_loadU32(r3 + METER_BLOCK_COUNT_A), 2u);
  ASSERT_EQ(yq_getYQGPMeterReadings(index, area.data(), area.size()), TORSACORE_OK);
  EXPECT_FLOAT_EQ(f32At(r3 + METER_BLOCK_SUM_A), -6.0f);
  EXPECT_EQ(util_loadU32(r3 + METER_BLOCK_COUNT_A), 1u);

  // A move takes the watch along; the focus follows the block.
  ASSERT_EQ(yq_moveModel(index, 3, 7), TORSACORE_OK);
  ASSERT_EQ(heard.count(TORSACORE_EV_MODEL_MOVED), 1u);
  EXPECT_EQ(kindAt(3), 0);
  EXPECT_FALSE(watchedAt(3));
  EXPECT_TRUE(watchedAt(7));
  EXPECT_EQ(activeWatches(), 1);
  EXPECT_EQ(instance->meters.focus.position, 7);
  heard.clear();
  ASSERT_EQ(postValue(instance, nodeAt(6), kReadingValueIndex, -20.0f), TORSACORE_OK);
  ASSERT_TRUE(heard.waitFor(TORSACORE_EV_FOCUS_METER, 1));
  EXPECT_EQ(i32At(heard.of(TORSACORE_EV_FOCUS_METER)[0], 0), 7);

  // Clearing the slot drops its watch and the focus.
  ASSERT_EQ(yq_clearModel(index, 7), TORSACORE_OK);
  EXPECT_EQ(heard.count(TORSACORE_EV_SLOT_CLEARED), 1u);
  EXPECT_EQ(kindAt(7), 0);
  EXPECT_EQ(activeWatches(), 0);
  EXPECT_FALSE(instance->meters.focus.valid);
  // A plain model set over a metered one drops its watch too.
  ASSERT_EQ(yq_setModel(index, 3, &metered), TORSACORE_OK);
  EXPECT_TRUE(watchedAt(3));
  ASSERT_EQ(yq_setModel(index, 3, &plain), TORSACORE_OK);
  EXPECT_FALSE(watchedAt(3));
  EXPECT_EQ(activeWatches(), 0);
  EXPECT_FALSE(instance->meters.focus.valid);
}

TEST_F(PlacedMeters, TheEleventhMeteredBlockFindsNoWatch) {
  // Path A of DSP 0 (positions 1..8), then of DSP 1 (21..23).
  const int32_t positions[] = {1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 23};
  for (int32_t p : positions) ASSERT_EQ(yq_setModel(index, p, &metered), TORSACORE_OK) << p;
  EXPECT_EQ(activeWatches(), TORSACORE_METER_POOL_RECORDS);
  for (int32_t k = 0; k < 10; ++k) EXPECT_TRUE(watchedAt(positions[k])) << positions[k];
  // The model is placed, but the pool is empty (-29 inside): no watch.
  EXPECT_EQ(heard.count(TORSACORE_EV_MODEL_SET), 11u);
  EXPECT_FALSE(watchedAt(23));
  EXPECT_EQ(kindAt(23), 0);
  lock();
  EXPECT_EQ(meter_subscribeBlockOf(instance, 23), TORSACORE_E_NO_SUBSCRIPTION);
  TorsaCore_Block_Watch* freed = nullptr;
  ASSERT_TRUE(meter_findBlock(instance, 5, &freed));
  unlock();
  // Clearing one frees its record; the eleventh, set again, takes it.
  ASSERT_EQ(yq_clearModel(index, 5), TORSACORE_OK);
  EXPECT_EQ(activeWatches(), TORSACORE_METER_POOL_RECORDS - 1);
  ASSERT_EQ(yq_clearModel(index, 23), TORSACORE_OK);
  ASSERT_EQ(yq_setModel(index, 23, &metered), TORSACORE_OK);
  EXPECT_TRUE(watchedAt(23));
  lock();
  TorsaCore_Block_Watch* reused = nullptr;
  ASSERT_TRUE(meter_findBlock(instance, 23, &reused));
  unlock();
  EXPECT_EQ(reused, freed);
  EXPECT_EQ(activeWatches(), TORSACORE_METER_POOL_RECORDS);
}

}  // namespace

namespace {

// Blocks that change places: each position's watch is on the block that
// stands there afterwards, whether two blocks exchange slots or one moves
// over the other.
TEST_F(PlacedMeters, WatchesFollowTheBlocksThatStandThere) {
  struct {
    const char* what;
    bool meteredAt3, meteredAt4;
    bool step;  // one step right from 3 (an exchange), or a move from 3 onto 4
    bool watchAt3, watchAt4;
  } const cases[] = {
      {"two metered exchange", true, true, true, true, true},
      {"a plain block steps over a metered one", false, true, true, true, false},
      {"a metered block steps over a plain one", true, false, true, false, true},
      {"a metered block moves onto a metered one", true, true, false, false, true},
      {"a plain block moves onto a metered one", false, true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(yq_setModel(index, 3, c.meteredAt3 ? &metered : &plain), TORSACORE_OK);
    ASSERT_EQ(yq_setModel(index, 4, c.meteredAt4 ? &metered : &plain), TORSACORE_OK);
    ASSERT_EQ(c.step ? yq_moveModelRight(index, 3) : yq_moveModel(index, 3, 4), TORSACORE_OK);
    const struct {
      int32_t position;
      bool watched;
    } places[] = {{3, c.watchAt3}, {4, c.watchAt4}};
    for (const auto& at : places) {
      SCOPED_TRACE(at.position);
      lock();
      TorsaCore_Block_Watch* w = nullptr;
      const bool found = meter_findBlock(instance, at.position, &w);
      unlock();
      ASSERT_EQ(found, at.watched);
      if (!found) {
        EXPECT_EQ(kindAt(at.position), 0);
        continue;
      }
      EXPECT_EQ(w->node, nodeAt(at.position - 1));
      EXPECT_EQ(rec(at.position)[METER_WATCHING], 1);
    }
    EXPECT_EQ(activeWatches(), (c.watchAt3 ? 1 : 0) + (c.watchAt4 ? 1 : 0));
    // The focus is on a metered block's own position, or nowhere.
    if (instance->meters.focus.valid) {
      const int32_t f = instance->meters.focus.position;
      EXPECT_TRUE((f == 3 && c.watchAt3) || (f == 4 && c.watchAt4)) << f;
    }
    for (int32_t p : {3, 4}) {
      if (instance->slots[p - 1].blockIndex >= 0) {
        ASSERT_EQ(yq_clearModel(index, p), TORSACORE_OK);
      }
    }
    EXPECT_EQ(activeWatches(), 0);
  }
}

}  // namespace

namespace {

// A block taken across to path B over a metered block there (which steps
// aside): every watch of the DSP is on the block that stands at its place.
TEST_F(PlacedMeters, PathChangesSetTheWatchesUpAgain) {
  // Split and join after the last path A slot: path B is in use.
  ASSERT_EQ(yq_setSplit(index, 9), TORSACORE_OK);
  ASSERT_EQ(yq_setJoin(index, 9), TORSACORE_OK);
  ASSERT_EQ(yq_setModel(index, 3, &metered), TORSACORE_OK);   // slot 2
  ASSERT_EQ(yq_setModel(index, 13, &metered), TORSACORE_OK);  // slot 10, path B
  ASSERT_EQ(yq_setModel(index, 4, &plain), TORSACORE_OK);
  ASSERT_TRUE(watchedAt(3));
  ASSERT_TRUE(watchedAt(13));
  TorsaCore_Program_Record* a = nodeAt(2);
  ASSERT_EQ(yq_moveModel(index, 3, 13), TORSACORE_OK);
  ASSERT_EQ(heard.count(TORSACORE_EV_MODELS_MOVED), 1u);
  ASSERT_EQ(nodeAt(10), a);
  int32_t watched = 0;
  for (int32_t slot = 0; slot < 16; ++slot) {
    const int32_t p = slot + 2 * (slot / 8) + 1;
    SCOPED_TRACE(p);
    const bool metered366 = instance->slots[slot].blockIndex >= 0 &&
                            instance->slots[slot].model.primaryIndex == metered.primary;
    lock();
    TorsaCore_Block_Watch* w = nullptr;
    const bool found = meter_findBlock(instance, p, &w);
    unlock();
    ASSERT_EQ(found, metered366);
    if (!found) continue;
    ++watched;
    EXPECT_EQ(w->node, nodeAt(slot));
  }
  EXPECT_EQ(watched, 2);
  EXPECT_EQ(activeWatches(), 2);
}

}  // namespace
