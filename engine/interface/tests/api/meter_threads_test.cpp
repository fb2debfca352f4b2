// Meter and tuner callbacks on the message thread against host threads:
// reads during edits, and releasing or stopping while values still flow.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/interface/meters/tuner.h"
#include "meter_rig.h"

using namespace meterrig;

namespace {

std::atomic<int32_t> g_events{0};

// A listener that does what hosts do in their callbacks: read the meters
// (the meter lock, inside the instance lock the callback holds) and sample
// the tuner (the tuner lock).
int32_t busyListener(const TorsaCore_Change_Event* e) {
  g_events.fetch_add(1);
  uint8_t area[64];
  (void)yq_getYQGPMeterReadings(e->instance, area, sizeof area);
  int32_t note = 0, deviation = 0;
  (void)yq_sampleTuner(e->instance, &note, &deviation);
  return 0;
}

struct LiveInstance {
  Source source;
  int32_t index = -1;
  TorsaCore_Instance* instance = nullptr;

  void open() {
    ASSERT_EQ(yq_create(&source.source, &index), TORSACORE_OK);
    instance = inst_at(index);
    TorsaCore_Change_Listener listener{};
    for (auto& c : listener.callbacks) c = busyListener;
    ASSERT_EQ(yq_setChangeListener(index, &listener), TORSACORE_OK);
    os_mutexLock(&instance->lock);
    ASSERT_EQ(meter_subscribeDspPaths(instance, 0), TORSACORE_OK);
    ASSERT_EQ(meter_subscribeBlockOf(instance, 10), TORSACORE_OK);
    os_mutexUnlock(&instance->lock);
    ASSERT_EQ(meter_focusSet(index, 0, true), TORSACORE_OK);
  }

  TorsaCore_Program_Record* input(int32_t path) {
    return instance->flow.data->dsps[path / 2].input[path % 2].head.node;
  }
  TorsaCore_Program_Record* output(int32_t path) {
    return instance->flow.data->dsps[path / 2].output[path % 2].head.node;
  }

  // A burst of values on every watched output; returns once all are in the
  // reply ring, while the message thread still works through them.
  void burst(int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
      float v = -50.0f + static_cast<float>(k % 97) * 0.5f;
      (void)postValue(instance, input(0), kLevelValueIndex, v);
      (void)postValue(instance, input(0), kReadingValueIndex, v);
      (void)postValue(instance, input(1), kReadingValueIndex, v);
      (void)postValue(instance, output(0), 21, v);
      (void)postValue(instance, output(0), 22, -v);
    }
  }
};

TEST(MeterThreads, ReleasingOrStoppingUnderLiveMeterTrafficNeverHangs) {
  Watchdog watchdog("releasing instances while meter values flow");
  for (int32_t round = 0; round < 24; ++round) {
    ASSERT_EQ(yq_init("unused-database", "unused-pack"), TORSACORE_OK);
    LiveInstance live;
    live.open();
    std::atomic<bool> stop{false};
    // Host threads hold the instance lock often while the callbacks want it.
    std::thread host([&] {
      // The focus goes on and off: its listeners are added and removed
      // while their values arrive.
      for (uint32_t n = 0; !stop.load(); ++n) {
        (void)yq_setTunerOffset(live.index, 1);
        uint8_t area[TORSACORE_METER_READINGS_BYTES];
        (void)yq_getYQGPMeterReadings(live.index, area, sizeof area);
        (void)meter_focusSet(live.index, 0, (n & 1) != 0);
      }
    });
    std::thread poster([&] { live.burst(200); });
    // The tuner's reports take the instance lock as well.
    for (int32_t k = 0; k < 50; ++k) tuner_takePitch(&live.instance->tuner, 40.0f + 0.01f * static_cast<float>(k));
    poster.join();
    stop.store(true);
    host.join();
    if (round % 3 == 2) {
      EXPECT_EQ(yq_exit(1), TORSACORE_OK);
    } else {
      EXPECT_EQ(yq_release(live.index), TORSACORE_OK);
      EXPECT_EQ(yq_exit(1), TORSACORE_OK);
    }
  }
  EXPECT_GT(g_events.load(), 0);
}

// The meters are read while an edit holds the instance lock: the read takes
// only the meter lock.
TEST(MeterThreads, MetersReadWhileTheInstanceIsHeld) {
  Watchdog watchdog("a meter read while the instance is held");
  ASSERT_EQ(yq_init("unused-database", "unused-pack"), TORSACORE_OK);
  LiveInstance live;
  live.open();
  os_mutexLock(&live.instance->lock);
  std::atomic<TorsaCore_Result> read{1};
  std::thread reader([&] {
    uint8_t area[TORSACORE_METER_READINGS_BYTES];
    read.store(yq_getYQGPMeterReadings(live.index, area, sizeof area));
  });
  reader.join();
  os_mutexUnlock(&live.instance->lock);
  EXPECT_EQ(read.load(), TORSACORE_OK);
  EXPECT_EQ(yq_exit(1), TORSACORE_OK);
}

}  // namespace
