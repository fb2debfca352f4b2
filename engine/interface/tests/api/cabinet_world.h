// The starter bundle with one cabinet model added, and an engine instance
// made on it with a package of one cabinet: enough for cabinet blocks to get
// real responses in a slot.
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

namespace cabworld {

// Model 347 is a cabinet of cabinet 0 (catalog index 63). Its parameters:
// 0 microphone (int 0..9), 1 distance, 2 position, 3 angle, 4 the response,
// 5..8 plain floats.
constexpr int32_t kCabModel = 347;
constexpr int32_t kCabCatalogIndex = 63;
constexpr int32_t kCabinet = 0;
// The slot node whose choices plain blocks come from.
constexpr size_t kBlockNode = 56;

inline iw::bundle::Parameter param(int32_t id, int32_t kind, int32_t inlet, float minimum, float maximum, float def) {
  iw::bundle::Parameter p;
  p.id = id;
  p.kind = kind;
  p.inlet = inlet;
  if (kind == 3) {
    std::memcpy(&p.minimum, &minimum, 4);
    std::memcpy(&p.maximum, &maximum, 4);
    std::memcpy(&p.defaultValue, &def, 4);
  } else {
    p.minimum = static_cast<uint32_t>(minimum);
    p.maximum = static_cast<uint32_t>(maximum);
    p.defaultValue = static_cast<uint32_t>(def);
  }
  return p;
}

inline iw::bundle::Files buildFiles() {
  iw::bundle::Files files;
  std::vector<uint8_t> text = enginerig::readFile(IW_BUNDLE_DESCRIPTION);
  iw::bundle::Description d;
  std::string error;
  EXPECT_TRUE(iw::bundle::parseDescription(std::string(text.begin(), text.end()), d, error)) << error;
  iw::bundle::Model cab;
  cab.id = kCabModel;
  cab.image = 4;
  cab.parameters = {param(289, 2, 1, 0, 9, 0), param(312, 3, 2, 0.0f, 1.0f, 0.0f), param(316, 3, 3, 1.0f, 12.0f, 1.0f),
                    param(317, 3, 4, 0.0f, 45.0f, 0.0f), param(319, 6, 5, 0, 0, 0)};
  // The catalogue gives cabinets nine parameters; the rest are level-like.
  for (int32_t k = 0; k < 4; ++k) cab.parameters.push_back(param(1 + k, 3, 6 + k, 0.0f, 10.0f, 5.0f));
  d.models.push_back(cab);
  EXPECT_GT(d.nodes.size(), kBlockNode);
  d.nodes[kBlockNode].choices.push_back(static_cast<uint32_t>(d.models.size() - 1));
  TorsaCore_Block_Registry registry{};
  EXPECT_EQ(spb_buildRegistry(&registry), TORSACORE_OK);
  auto sizes = [&registry](uint32_t type, std::array<uint64_t, 3>& out) {
    const TorsaCore_Block_Desc* desc = spb_findBlock(&registry, static_cast<int32_t>(type));
    if (desc == nullptr) return false;
    out = {desc->coefBytes, desc->stateBytes, desc->largeBytes};
    return true;
  };
  EXPECT_TRUE(iw::bundle::build(d, sizes, files, error)) << error;
  spb_freeRegistry(&registry);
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
