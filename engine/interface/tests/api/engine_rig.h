// Starts the engine on the bundle built from the shipped description and
// hands out its files as streams or paths.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/interface/api/instance.h"
#include "engine/interface/api/lifecycle.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/testing/memory_stream.h"

namespace enginerig {

// IW_BUNDLE_DIR has to be defined by the build as a string literal or something else std::string
// can be made from.
inline std::string bundlePath(const char* name) { return std::string(IW_BUNDLE_DIR) + "/" + name; }
inline std::string databasePath() { return bundlePath("model_database.bin"); }
inline std::string packPath() { return bundlePath("image_pack.bin"); }

// A file that cannot be opened gives an empty vector and no error, so a wrong path shows up only
// where the bytes are used.
inline std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A host's resource source over memory streams; each instance gets its own.
struct HostSource {
  // Indexed by the kind getStream is asked for: 0 is the image pack, 1 the model database, 2 the
  // entry index.
  std::unique_ptr<MemoryStream> streams[3];
  // Setting an entry to false makes the host answer null for that kind; the flag is read at each
  // request, so set it before the call that asks.
  bool giveStream[3] = {true, true, true};
  std::vector<uint8_t> cabinets;
  TorsaCore_Resource_Source source{};

  HostSource() {
    streams[0] = std::make_unique<MemoryStream>(readFile(packPath()));
    streams[1] = std::make_unique<MemoryStream>(readFile(databasePath()));
    streams[2] = std::make_unique<MemoryStream>(readFile(bundlePath("entry_index.bin")));
    // The callbacks find this object through its address, so it must not be moved once built and
    // must outlive every use of source.
    source.context = this;
    source.getStream = [](void* context, int32_t kind) -> TorsaCore_Stream* {
      HostSource* s = static_cast<HostSource*>(context);
      // The range is tested first, because kind indexes both arrays.
      if (kind < 0 || kind > 2 || !s->giveStream[kind]) return nullptr;
      return s->streams[kind]->get();
    };
    source.getCabinetPackage = [](void* context, void** data, int32_t* size) {
      HostSource* s = static_cast<HostSource*>(context);
      *data = s->cabinets.empty() ? nullptr : s->cabinets.data();
      *size = static_cast<int32_t>(s->cabinets.size());
    };
  }
  const TorsaCore_Resource_Source* get() { return &source; }
};

// Starts the engine for each test and stops it afterwards. A test may call yq_exit itself;
// TearDown then finds the status no longer ready and does not stop it twice.
struct EngineFixture : ::testing::Test {
  void SetUp() override { ASSERT_EQ(yq_init(databasePath().c_str(), packPath().c_str()), TORSACORE_OK); }
  void TearDown() override {
    if (yq_getStatus() == TORSACORE_STATUS_READY) {
      EXPECT_EQ(yq_exit(1), TORSACORE_OK);
    }
  }
  // Passes no resource source. On failure the test is marked failed and the caller normally gets
  // -1, because EXPECT does not stop the function.
  int32_t create() {
    int32_t index = -1;
    EXPECT_EQ(yq_create(nullptr, &index), TORSACORE_OK);
    return index;
  }
};

// Every event an instance reports, kept raw in order of arrival.
inline std::vector<std::vector<uint8_t>>& rawEvents() {
  // One log for the whole program, so it carries events from test to test until somebody clears
  // it.
  static std::vector<std::vector<uint8_t>> log;
  return log;
}

// The bytes are copied, so an entry stays readable after the callback returns.
inline int32_t keepRawEvent(const TorsaCore_Change_Event* event) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(event);
  rawEvents().emplace_back(b, b + TORSACORE_EVENT_BYTES);
  return 0;
}

// offset counts bytes, not words, and offset + 4 must not pass the end of the event. memcpy makes
// the read valid at an unaligned offset.
inline int32_t eventWord(const std::vector<uint8_t>& e, int offset) {
  int32_t v;
  std::memcpy(&v, e.data() + offset, 4);
  return v;
}

// One instance whose listener keeps every event it reports.
struct ListenedFixture : EngineFixture {
  int32_t index = -1;
  void SetUp() override {
    EngineFixture::SetUp();
    rawEvents().clear();
    index = create();
    TorsaCore_Change_Listener listener{};
    // The same function goes into every callback entry, so no kind of event is missed. The
    // listener is set after create(), so events from the creation itself are not in the log.
    for (auto& cb : listener.callbacks) cb = keepRawEvent;
    ASSERT_EQ(yq_setChangeListener(index, &listener), TORSACORE_OK);
  }
  TorsaCore_Instance* instance() { return inst_at(index); }
};

}  // namespace enginerig
