// An instance with a recording listener and a counting settle hook, for the
// model placement, move, query and looper entries.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/os/os_sleep.h"
#include "engine_rig.h"

namespace modelrig {

struct Event {
  int32_t category;
  int32_t code;
  std::vector<uint8_t> bytes;
  int32_t word(int32_t payloadOffset) const {
    int32_t v;
    std::memcpy(&v, bytes.data() + 16 + payloadOffset, 4);
    return v;
  }
  uint8_t byte(int32_t payloadOffset) const { return bytes[16 + payloadOffset]; }
};

inline std::vector<Event>& events() {
  static std::vector<Event> log;
  return log;
}

inline int32_t& settles() {
  static int32_t n = 0;
  return n;
}

inline int32_t record(const TorsaCore_Change_Event* event) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(event);
  Event e;
  std::memcpy(&e.category, b + 4, 4);
  std::memcpy(&e.code, b + 8, 4);
  e.bytes.assign(b, b + TORSACORE_EVENT_BYTES);
  events().push_back(e);
  return 0;
}

// Catalog indices of single block models the starter bundle places.
// MODEL_STEREO keeps one stored setting beside its parameters.
enum { MODEL_A = 28, MODEL_B = 27, MODEL_C = 30, MODEL_STEREO = 34, INPUT_MODEL = 10, SPLIT_MODEL = 4 };

inline TorsaCore_Model_Ref ref(int32_t primary) { return TorsaCore_Model_Ref{0, primary, -1}; }

struct ModelFixture : enginerig::EngineFixture {
  int32_t index = -1;
  void SetUp() override {
    EngineFixture::SetUp();
    os_setSettleSleepHook([] { ++settles(); });
    index = create();
    TorsaCore_Change_Listener listener{};
    for (auto& cb : listener.callbacks) cb = record;
    ASSERT_EQ(yq_setChangeListener(index, &listener), TORSACORE_OK);
    events().clear();
    settles() = 0;
  }
  void TearDown() override {
    os_setSettleSleepHook(nullptr);
    EngineFixture::TearDown();
  }
  TorsaCore_Instance* instance() { return inst_at(index); }
  void place(int32_t position, int32_t catalogIndex) {
    TorsaCore_Model_Ref r = ref(catalogIndex);
    ASSERT_EQ(yq_setModel(index, position, &r), TORSACORE_OK) << position;
    events().clear();
  }
  int32_t modelAt(int32_t position) {
    int32_t id = -99;
    EXPECT_EQ(yq_getPrimaryModelID(index, position, &id), TORSACORE_OK);
    return id;
  }
  // Events as {category, code} pairs with their first payload word.
  std::vector<std::vector<int32_t>> taken() {
    std::vector<std::vector<int32_t>> out;
    for (const Event& e : events()) out.push_back({e.category, e.code, e.word(0)});
    events().clear();
    return out;
  }
};

using Reports = std::vector<std::vector<int32_t>>;

}  // namespace modelrig
