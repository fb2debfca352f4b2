// Instances for the meter and tuner tests: the shipped description with the
// path input model (610) and the plain block container (506) made metered
// nodes (reading kind 1, output 380),
// built in memory and handed to yq_create as a host's resource source; a
// listener that records the events it hears; and a way to post a node's
// value into the engine's reply ring, as the program would, so that the DSP
// instance's message thread delivers it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/blocks/registry.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/api/lifecycle.h"
#include "engine/interface/meters/meter.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/dsp/command_server.h"
#include "engine/runtime/resources/le_bytes.h"
#include "engine/runtime/testing/memory_stream.h"
#include "tools/bundle/bundle.h"
#include "tools/bundle/model_compiler.h"

namespace meterrig {

enum : int32_t {
  kReadingValueIndex = 23,
  kLevelValueIndex = 20,
};

// withTuner false: the root model loses its tuner node, as a program
// without a tuner would have it.
inline iw::bundle::Files buildMeterBundle(bool withTuner) {
  iw::models::Compiled compiled;
  std::string error;
  EXPECT_TRUE(iw::models::compileModels(IW_MODELS_DIR, {IW_TONE_STACKS}, compiled, error)) << error;
  iw::bundle::Description& d = compiled.description;
  for (iw::bundle::Model& m : d.models) {
    if (m.id == 0 && !withTuner) {
      std::erase_if(m.children, [&d](uint32_t n) { return d.nodes[n].type == 875; });
    }
    // The path input model and the plain block container carry a meter:
    // a placed block's node is its container.
    if (m.id != 610 && m.id != 506) continue;
    m.attributes.push_back({TORSACORE_METER_NODE_TYPE, 7, 31});
    float low = -60.0f, high = 0.0f;
    uint32_t lowBits, highBits;
    std::memcpy(&lowBits, &low, 4);
    std::memcpy(&highBits, &high, 4);
    m.outputs.push_back({TORSACORE_METER_OUT_READING, 3, kReadingValueIndex, lowBits, highBits, {}});
  }
  TorsaCore_Block_Registry registry{};
  EXPECT_EQ(spb_buildRegistry(&registry), TORSACORE_OK);
  auto sizes = [&registry](uint32_t type, std::array<uint64_t, 3>& out) {
    const TorsaCore_Block_Desc* b = spb_findBlock(&registry, static_cast<int32_t>(type));
    if (b == nullptr) return false;
    out = {b->coefBytes, b->stateBytes, b->largeBytes};
    return true;
  };
  iw::bundle::Files files;
  EXPECT_TRUE(iw::bundle::build(d, sizes, files, error)) << error;
  spb_freeRegistry(&registry);
  return files;
}

inline const iw::bundle::Files& meterBundle(bool withTuner = true) {
  static const iw::bundle::Files files = buildMeterBundle(true);
  static const iw::bundle::Files noTuner = buildMeterBundle(false);
  return withTuner ? files : noTuner;
}

struct Source {
  std::unique_ptr<MemoryStream> streams[3];
  TorsaCore_Resource_Source source{};
  explicit Source(bool withTuner = true) {
    const iw::bundle::Files& f = meterBundle(withTuner);
    streams[0] = std::make_unique<MemoryStream>(f.imagePack);
    streams[1] = std::make_unique<MemoryStream>(f.modelDatabase);
    streams[2] = std::make_unique<MemoryStream>(f.entryIndex);
    source.context = this;
    source.getStream = [](void* context, int32_t kind) -> TorsaCore_Stream* {
      return static_cast<Source*>(context)->streams[kind]->get();
    };
    source.getCabinetPackage = [](void*, void** data, int32_t* size) {
      *data = nullptr;
      *size = 0;
    };
  }
};

// Every event heard, by copy.
struct Heard {
  std::mutex m;
  std::condition_variable cv;
  std::vector<TorsaCore_Change_Event> events;
  void add(const TorsaCore_Change_Event* e) {
    std::lock_guard<std::mutex> l(m);
    events.push_back(*e);
    cv.notify_all();
  }
  size_t count(int32_t code) {
    std::lock_guard<std::mutex> l(m);
    size_t n = 0;
    for (const auto& e : events) n += e.code == code;
    return n;
  }
  std::vector<TorsaCore_Change_Event> of(int32_t code) {
    std::lock_guard<std::mutex> l(m);
    std::vector<TorsaCore_Change_Event> out;
    for (const auto& e : events) {
      if (e.code == code) out.push_back(e);
    }
    return out;
  }
  bool waitFor(int32_t code, size_t n) {
    std::unique_lock<std::mutex> l(m);
    return cv.wait_for(l, std::chrono::seconds(30), [&] {
      size_t k = 0;
      for (const auto& e : events) k += e.code == code;
      return k >= n;
    });
  }
  void clear() {
    std::lock_guard<std::mutex> l(m);
    events.clear();
  }
};

inline Heard* g_heard = nullptr;

inline int32_t record(const TorsaCore_Change_Event* e) {
  if (g_heard) g_heard->add(e);
  return 0;
}

inline int32_t i32At(const TorsaCore_Change_Event& e, int32_t offset) { return util_loadI32(e.payload + offset); }
inline float f32At(const uint8_t* at) {
  uint32_t bits = util_loadU32(at);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

struct MeterFixture : ::testing::Test {
  Heard heard;
  Source source;
  int32_t index = -1;
  TorsaCore_Instance* instance = nullptr;

  void SetUp() override {
    g_heard = &heard;
    ASSERT_EQ(yq_init("unused-database", "unused-pack"), TORSACORE_OK);
    ASSERT_EQ(yq_create(&source.source, &index), TORSACORE_OK);
    instance = inst_at(index);
    ASSERT_NE(instance, nullptr);
    TorsaCore_Change_Listener listener{};
    for (auto& c : listener.callbacks) c = record;
    ASSERT_EQ(yq_setChangeListener(index, &listener), TORSACORE_OK);
  }
  void TearDown() override {
    if (yq_getStatus() == TORSACORE_STATUS_READY) {
      EXPECT_EQ(yq_exit(1), TORSACORE_OK);
    }
    g_heard = nullptr;
  }
  void lock() { os_mutexLock(&instance->lock); }
  void unlock() { os_mutexUnlock(&instance->lock); }
  uint8_t* rec(int32_t position) { return meter_recordOf(instance, position); }
  TorsaCore_Program_Record* inputNode(int32_t path) {
    return instance->flow.data->dsps[path / 2].input[path % 2].head.node;
  }
};

// Posts a value of a node's output as a subscription message of its program.
inline TorsaCore_Result postValue(TorsaCore_Instance* instance, TorsaCore_Program_Record* node, int32_t valueIndex,
                                  float value) {
  uint32_t payload[3];
  payload[0] = static_cast<uint32_t>(res_programTag(node));
  payload[1] = static_cast<uint32_t>(valueIndex);
  std::memcpy(&payload[2], &value, 4);
  return dspcmd_writeReply(&instance->dsp->engines[0].server, 0, payload, sizeof payload);
}

// Waits until the DSP instance's message thread has taken every reply the
// engine queued (at most 5 s), then a little longer for the last one's
// listeners to run.
inline void waitDelivered(TorsaCore_Instance* instance) {
  TorsaCore_Command_Server* server = &instance->dsp->engines[0].server;
  for (int32_t round = 0; round < 2; ++round) {
    for (int32_t k = 0; k < 5000 && dspcmd_pendingReplies(server) > 0; ++k) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Aborts the run when the body has not finished within a minute: a
// deadlock must fail loudly instead of hanging.
class Watchdog {
 public:
  explicit Watchdog(const char* what) : what_(what), thread_([this] { watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> l(m_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

 private:
  void watch() {
    std::unique_lock<std::mutex> l(m_);
    if (!cv_.wait_for(l, std::chrono::seconds(60), [this] { return done_; })) {
      std::fprintf(stderr, "watchdog: %s did not finish; deadlock\n", what_);
      std::abort();
    }
  }
  const char* what_;
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace meterrig
