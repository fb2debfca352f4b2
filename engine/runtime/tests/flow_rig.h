// A flow host started on the shipped resource bundle: the DSP instance over
// the bundle files the builder compiled from engine/resources/models,
// with the engine's real blocks and node types.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/blocks/registry.h"
#include "engine/catalog/model_catalog.h"
#include "engine/runtime/dsp/dsp_access.h"
#include "engine/runtime/flow/flow_host.h"
#include "engine/runtime/nodes/node.h"
#include "engine/runtime/os/os_sleep.h"
#include "engine/runtime/testing/memory_stream.h"

namespace flowrig {

inline std::vector<uint8_t> readBundleFile(const char* name) {
  std::ifstream in(std::string(IW_BUNDLE_DIR) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Engine memory that holds the starter program with room to spare, small
// enough for many instances in one run.
inline TorsaCore_Engine_Config rigConfig() {
  TorsaCore_Engine_Config c;
  dsp_defaultConfig(&c);
  TorsaCore_Engine_Settings& s = c.settings;
  s.graphBytes1 = 1 << 20;
  s.graphBytes2 = 1 << 20;
  s.graphBytes3 = 1 << 25;
  s.graphRecords264 = 1024;
  s.programStateBytes = 1 << 20;
  s.programInstances = 1024;
  s.programNodes = 8192;
  s.programPointerSlots = 1 << 16;
  s.programLinks = 1 << 15;
  s.programIntSlots = 1 << 15;
  s.graphImageBytes = 1 << 20;
  s.programImageBytes = 1 << 20;
  return c;
}

inline void noSettle() {}

// What the DSP node and the fixed nodes were last sent, through the
// instance's program records.
struct Rig {
  MemoryStream pack;
  MemoryStream db;
  MemoryStream index;
  TorsaCore_Block_Registry blocks{};
  TorsaCore_Id_Map nodes{};
  std::unique_ptr<TorsaCore_Dsp_Instance> instance = std::make_unique<TorsaCore_Dsp_Instance>();
  TorsaCore_Flow_Host host{};
  TorsaCore_Result created = 0;
  TorsaCore_Result started = 0;

  Rig(std::vector<uint8_t> packBytes, std::vector<uint8_t> dbBytes, std::vector<uint8_t> indexBytes)
      : pack(std::move(packBytes)), db(std::move(dbBytes)), index(std::move(indexBytes)) {
    os_setSettleSleepHook(noSettle);
    catalog_buildIdMap();
    catalog_buildIndexMap();
    dspctx_forgetSpecialModels();
    EXPECT_EQ(spb_buildRegistry(&blocks), TORSACORE_OK);
    EXPECT_EQ(node_buildRegistry(&nodes), TORSACORE_OK);
    TorsaCore_Engine_Config config = rigConfig();
    created = dsp_createInstance(instance.get(), &config, &blocks.map, &nodes, nullptr, db.get(), index.get(),
                                 pack.get());
    if (created == TORSACORE_OK) created = res_loadAllPrograms(instance.get());
    EXPECT_EQ(dspflow_createHost(&host, instance.get()), TORSACORE_OK);
    started = created == TORSACORE_OK ? dspflow_init(&host) : created;
  }
  Rig() : Rig(readBundleFile("image_pack.bin"), readBundleFile("model_database.bin"), readBundleFile("entry_index.bin")) {}
  ~Rig() {
    dspflow_destroyHost(&host);
    dsp_stopInstance(instance.get());
    node_freeRegistry(&nodes);
    spb_freeRegistry(&blocks);
    os_setSettleSleepHook(nullptr);
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  TorsaCore_Dsp_Flow* dsp(int32_t d) { return &host.data->dsps[d]; }
};

// The word the engine holds for a node's parameter inlet.
inline uint32_t engineWord(Rig& rig, TorsaCore_Program_Record* node, int32_t inlet) {
  TorsaCore_Value target = {};
  target.kind = TORSACORE_VALUE_KIND_INT;
  EXPECT_GE(dspctx_requestNodeValues(rig.instance.get(), node, inlet, &target), 1) << "inlet " << inlet;
  return target.word;
}

inline float engineFloat(Rig& rig, TorsaCore_Program_Record* node, int32_t inlet) {
  uint32_t w = engineWord(rig, node, inlet);
  float f;
  std::memcpy(&f, &w, 4);
  return f;
}

}  // namespace flowrig
