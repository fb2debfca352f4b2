// The shipped bundle and an engine instance made on it with a package of one
// cabinet: enough for cabinet blocks to get real responses in a slot.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/blocks/registry.h"
#include "engine/interface/cabinet/cab_package.h"
#include "engine/interface/api/instance.h"
#include "engine/interface/torsacore.h"
#include "engine/runtime/testing/memory_stream.h"
#include "engine_rig.h"
#include "tools/bundle/bundle.h"
#include "tools/bundle/cabinet_package.h"
#include "tools/bundle/model_compiler.h"

namespace cabworld {

// Model 347 is a room of cabinet 0 (catalog index 63). Its parameters:
// 0 microphone (int 0..9), 1 distance, 2 position, 3 angle, 4 the response,
// then damping, filter, reflections and level.
constexpr int32_t kCabModel = 347;
constexpr int32_t kCabCatalogIndex = 63;
constexpr int32_t kCabinet = 0;
inline iw::bundle::Files buildFiles() {
  iw::bundle::Files files;
  iw::models::Compiled compiled;
  std::string error;
  EXPECT_TRUE(iw::models::buildModels(IW_MODELS_DIR, {IW_TONE_STACKS}, compiled, files, error)) << error;
  return files;
}

// The built files, once per test program.
inline const iw::bundle::Files& files() {
  static const iw::bundle::Files built = buildFiles();
  return built;
}

// Response r of the grid holds r + k / 4096 at sample k: every response is
// told apart, and blends of neighbours stay exact enough to check.
inline std::vector<float> labelledGrid() {
  std::vector<float> grid(CABPKG_GRID_FLOATS);
  for (uint64_t i = 0; i < CABPKG_GRID_FLOATS; ++i) {
    grid[i] = static_cast<float>(i / CABPKG_TAPS) + static_cast<float>(i % CABPKG_TAPS) / 4096.0f;
  }
  return grid;
}

inline const std::vector<uint8_t>& package() {
  static const std::vector<uint8_t> bytes = [] {
    std::string error;
    std::vector<uint8_t> out =
        iw::bundle::writeCabinetPackage({{cabpkg_cabKeys[kCabinet], labelledGrid()}}, error);
    EXPECT_EQ(error, "");
    return out;
  }();
  return bytes;
}

struct Source {
  std::unique_ptr<MemoryStream> streams[3];
  bool withPackage = true;
  TorsaCore_Resource_Source source{};
  Source() {
    streams[0] = std::make_unique<MemoryStream>(files().imagePack);
    streams[1] = std::make_unique<MemoryStream>(files().modelDatabase);
    streams[2] = std::make_unique<MemoryStream>(files().entryIndex);
    source.context = this;
    source.getStream = [](void* context, int32_t kind) -> TorsaCore_Stream* {
      return static_cast<Source*>(context)->streams[kind]->get();
    };
    source.getCabinetPackage = [](void* context, void** data, int32_t* size) {
      Source* s = static_cast<Source*>(context);
      const std::vector<uint8_t>& bytes = package();
      *data = s->withPackage ? const_cast<uint8_t*>(bytes.data()) : nullptr;
      *size = s->withPackage ? static_cast<int32_t>(bytes.size()) : 0;
    };
  }
};

// An engine with one instance made on the cabinet world.
struct Fixture : enginerig::EngineFixture {
  Source host;
  int32_t index = -1;
  void SetUp() override {
    EngineFixture::SetUp();
    ASSERT_EQ(yq_create(&host.source, &index), TORSACORE_OK);
  }
  TorsaCore_Instance* instance() { return inst_at(index); }
};

}  // namespace cabworld
