// Resource streams shared between threads: a host may hand one stream to
// several instances, and the model database file also serves as the
// named-entry index. Readers on other threads must not move the position
// between one reader's seek and its read.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/dsp/dsp_instance.h"
#include "engine/runtime/nodes/node.h"
#include "engine/runtime/resources/entry_index.h"
#include "engine/runtime/resources/image_pack.h"
#include "engine/runtime/resources/le_bytes.h"
#include "engine/runtime/resources/model_db.h"
#include "engine/runtime/tests/instance_rig.h"
#include "engine/runtime/tests/thread_gate.h"
#include "engine/runtime/testing/memory_stream.h"
#include "tools/bundle/bundle.h"

namespace {

constexpr int kRounds = 40;

// Models whose records, tables and attributes all differ, so that a read
// landing on another reader's bytes shows.
iw::bundle::Files manyModels() {
  iw::bundle::Description d;
  d.images.emplace_back(std::vector<uint32_t>{3, 1, 2, 3, 4});
  for (int32_t m = 0; m < 24; ++m) {
    iw::bundle::Model model;
    model.id = 1000 + 7 * m;
    model.image = 0;
    model.children = {static_cast<uint32_t>(m % 3)};
    for (int32_t p = 0; p < 3; ++p) {
      model.parameters.push_back({100 * m + p, 2, m + p, 0, 0, static_cast<uint32_t>(m * 31 + p), {}});
    }
    model.outputs.push_back({500 + m, 3, 20 + m, 0, 0, {}});
    for (int32_t a = 0; a < 18; ++a) model.attributes.push_back({a, 7, static_cast<uint32_t>(m * 1000 + a)});
    d.models.push_back(model);
  }
  for (uint32_t n = 0; n < 3; ++n) {
    iw::bundle::Node node;
    node.type = 300 + static_cast<int32_t>(n);
    node.port = n + 2;
    node.choices = {n, n + 3};
    d.nodes.push_back(node);
  }
  d.names = {"Spare", "Other", TORSACORE_APP_PROGRAM_NAME};
  iw::bundle::Files f;
  std::string error;
  EXPECT_TRUE(iw::bundle::build(d, testBlockSizes, f, error)) << error;
  return f;
}

// Everything a reader can be asked, as words, in one fixed order.
std::vector<uint32_t> readEverything(TorsaCore_Model_Db* db, TorsaCore_Entry_Index* index) {
  std::vector<uint32_t> words;
  auto put = [&words](TorsaCore_Result r, const void* record, size_t bytes) {
    words.push_back(static_cast<uint32_t>(r));
    std::vector<uint32_t> w(bytes / 4);
    std::memcpy(w.data(), record, w.size() * 4);
    words.insert(words.end(), w.begin(), w.end());
  };
  for (uint32_t i = 0; i < db->modelCount; ++i) {
    TorsaCore_Model_Db_Record m{};
    put(res_readModelRecord(db, static_cast<int32_t>(i), &m), &m, sizeof m);
    // A count read from bytes of another reader stays bounded.
    for (uint32_t p = 0; p < m.paramCount && p < 4; ++p) {
      TorsaCore_Param_Entry e{};
      put(res_readModelParameter(db, &m, p, &e), &e, sizeof e);
    }
    TorsaCore_Output_Entry o{};
    put(res_readModelOutput(db, &m, 0, &o), &o, sizeof o);
    TorsaCore_Node_Record child{};
    put(res_readChildNode(db, &m, 0, &child), &child, sizeof child);
    TorsaCore_Value v{};
    put(res_findBinding(db, &m.attributes, 17, &v), &v.i, sizeof v.i);
  }
  TorsaCore_Model_Db_Record found{};
  put(res_findModelRecord(db, 1000 + 7 * 23, &found), &found.index, sizeof found.index);
  int32_t entry = -1;
  put(res_findProgramEntry(index, &entry), &entry, sizeof entry);
  return words;
}

TEST(ResourceReadersThreads, TwoReadersOnOneStreamEachReadWhatOneReaderAloneReads) {
  iw::bundle::Files files = manyModels();
  // One stream for the database and its named-entry index, as the engine
  // is given when one file serves as both.
  MemoryStream shared(files.modelDatabase);
  MemoryStream alone(files.modelDatabase);
  TorsaCore_Model_Db soleDb{};
  TorsaCore_Entry_Index soleIndex{};
  ASSERT_EQ(res_openModelDatabase(&soleDb, alone.get()), TORSACORE_OK);
  ASSERT_EQ(res_openEntryIndex(&soleIndex, alone.get(), soleDb.entryIndexOffset), TORSACORE_OK);
  const std::vector<uint32_t> expected = readEverything(&soleDb, &soleIndex);
  ASSERT_EQ(expected.back(), 2u);  // the application program is the third name

  ThreadGate start;
  int mismatches[2] = {0, 0};
  TorsaCore_Result opened[2] = {1, 1};
  auto reader = [&](int who) {
    TorsaCore_Model_Db db{};
    TorsaCore_Entry_Index index{};
    start.wait();
    opened[who] = res_openModelDatabase(&db, shared.get());
    if (opened[who] == TORSACORE_OK) opened[who] = res_openEntryIndex(&index, shared.get(), db.entryIndexOffset);
    if (opened[who] != TORSACORE_OK) return;
    for (int round = 0; round < kRounds; ++round) {
      if (readEverything(&db, &index) != expected) ++mismatches[who];
    }
  };
  std::thread a(reader, 0);
  std::thread b(reader, 1);
  start.open();
  a.join();
  b.join();
  EXPECT_EQ(opened[0], TORSACORE_OK);
  EXPECT_EQ(opened[1], TORSACORE_OK);
  EXPECT_EQ(mismatches[0], 0);
  EXPECT_EQ(mismatches[1], 0);
}

// Image pack entries are read on from where the entry starts; a window
// keeps that place for its reader while another reads the same stream.
TEST(ResourceReadersThreads, PackWindowsKeepTheirPlaceOnASharedStream) {
  iw::bundle::Description d;
  for (uint32_t e = 0; e < 4; ++e) {
    std::vector<uint32_t> words(300 + 50 * e);
    for (uint32_t i = 0; i < words.size(); ++i) words[i] = e << 24 | i;
    d.images.emplace_back(words);
  }
  iw::bundle::Files files;
  std::string error;
  ASSERT_TRUE(iw::bundle::build(d, testBlockSizes, files, error)) << error;
  MemoryStream shared(files.imagePack);
  shared.maxRead = 64;  // a host stream that hands out small pieces
  TorsaCore_Image_Pack pack{};
  ASSERT_EQ(res_openImagePack(&pack, shared.get()), TORSACORE_OK);

  ThreadGate start;
  int bad[2] = {0, 0};
  auto reader = [&](int who) {
    start.wait();
    for (int round = 0; round < kRounds; ++round) {
      for (uint32_t e = static_cast<uint32_t>(who); e < 4; e += 2) {
        TorsaCore_Pack_Window w{};
        uint32_t words = 0;
        if (res_openPackWindow(&pack, e, &w, &words) != TORSACORE_OK || words != 300 + 50 * e) {
          ++bad[who];
          continue;
        }
        std::vector<uint8_t> bytes(words * 4u + 4);
        uint64_t done = 0;
        for (int64_t n; (n = w.stream.ops->read(&w.stream, bytes.data() + done, bytes.size() - done)) > 0;) {
          done += static_cast<uint64_t>(n);
        }
        if (done != words * 4u) {
          ++bad[who];
          continue;
        }
        for (uint32_t i = 0; i < words; ++i) {
          if (util_loadU32(&bytes[4 * i]) != (e << 24 | i)) {
            ++bad[who];
            break;
          }
        }
      }
    }
  };
  std::thread a(reader, 0);
  std::thread b(reader, 1);
  start.open();
  a.join();
  b.join();
  EXPECT_EQ(bad[0], 0);
  EXPECT_EQ(bad[1], 0);
}

// Two DSP instances created from one set of host streams, each loading its
// programs and models while the other does.
TEST(ResourceReadersThreads, TwoInstancesOnTheHostsStreamsLoadTheirModels) {
  iw::bundle::Files files = instancerig::buildFiles();
  MemoryStream pack(files.imagePack);
  MemoryStream db(files.modelDatabase);
  pack.maxRead = 16;  // images come in many small reads
  db.maxRead = 16;
  testBlocksResetLog();

  ThreadGate start;
  std::mutex engineLock;
  TorsaCore_Result failed[2] = {0, 0};
  auto instance = [&](int who) {
    auto blocks = std::make_unique<TestRegistry>();
    TorsaCore_Id_Map nodes{};
    auto dsp = std::make_unique<TorsaCore_Dsp_Instance>();
    TorsaCore_Engine_Config config = instancerig::smallConfig();
    start.wait();
    TorsaCore_Result r;
    {
      // Registries, creation and release take process-wide tables and the
      // engine's pools, which the engine lock guards; the loads after them
      // run under each instance's own lock.
      std::lock_guard<std::mutex> hold(engineLock);
      testRegistryInit(blocks.get(), true);
      r = node_buildRegistry(&nodes);
      if (r == TORSACORE_OK) {
        r = dsp_createInstance(dsp.get(), &config, &blocks->map, &nodes, nullptr, db.get(), db.get(), pack.get());
      }
    }
    if (r == TORSACORE_OK) r = res_loadAllPrograms(dsp.get());
    int32_t app = -1;
    if (r == TORSACORE_OK) r = res_findProgramEntry(&dsp->entryIndex, &app);
    if (r == TORSACORE_OK) r = res_loadModelById(dsp.get(), dsp->links[0].root, app);
    TorsaCore_Program_Record* gain = nullptr;
    if (r == TORSACORE_OK) r = res_findChildByType(dsp.get(), dsp->links[0].root, TEST_BLOCK_GAIN, &gain);
    for (int round = 0; r == TORSACORE_OK && round < 5 * kRounds; ++round) {
      r = res_loadModelById(dsp.get(), gain, instancerig::kGainModel);
      TorsaCore_Param_Entry e{};
      if (r == TORSACORE_OK) r = res_readNodeEntry(dsp.get(), gain, &e, 0);
      if (r == TORSACORE_OK && (e.id != 10 || e.defaultValue != iw::graph_image::floatWord(1.0f))) {
        r = TORSACORE_E_RANGE;
      }
    }
    failed[who] = r;
    std::lock_guard<std::mutex> hold(engineLock);
    dsp_stopInstance(dsp.get());
    node_freeRegistry(&nodes);
  };
  std::thread a(instance, 0);
  std::thread b(instance, 1);
  start.open();
  a.join();
  b.join();
  EXPECT_EQ(failed[0], TORSACORE_OK);
  EXPECT_EQ(failed[1], TORSACORE_OK);
}

}  // namespace
