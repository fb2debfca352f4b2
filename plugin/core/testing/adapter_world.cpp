/*
 * Builds the shared install root before the first test runs and serves the tests its paths, its
 * file contents and an in-memory resource source. A global test environment makes the folder,
 * fills it and starts the engine library, then undoes this in reverse. File contents are read or
 * built on first use and kept in function statics, so restoring a file rewrites the same bytes and
 * every MemorySource can point into them without a copy.
 */
#include "adapter_world.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "engine/interface/cabinet/cab_package.h"
#include "foundation/tests/temp_folder.h"
#include "plugin/core/adapter/k47_core_adapter.h"
#include "plugin/core/testing/bundle_writer.h"
#include "tools/bundle/cabinet_package.h"

namespace adapterworld {

namespace {

TempFolder* g_root = nullptr;

std::string BundleFile(const char* name) { return std::string(IW_BUNDLE_DIR) + "/" + name; }

class Environment : public ::testing::Environment {
 public:
  void SetUp() override {
    g_root = new TempFolder;
    ASSERT_FALSE(g_root->Path().empty());
    // The variable and both data files are in place before InitEngineLibrary runs, so the library
    // starts on the temporary root.
    ASSERT_EQ(::setenv("IRONWAKE_INSTALL_ROOT", g_root->Path().c_str(), 1), 0);
    for (const char* folder : {"share", "share/Vantrel", "share/Vantrel/Vorn", "share/Vantrel/Vorn/data"}) {
      ASSERT_TRUE(g_root->MakeFolder(folder)) << folder;
    }
    RestoreResources();
    RestoreCupboard();
    ASSERT_GE(K47CoreAdapter::InitEngineLibrary(kProduct), 0);
  }
  void TearDown() override {
    // The library is shut down while the folder object still exists.
    K47CoreAdapter::ExitEngineLibrary();
    delete g_root;
    g_root = nullptr;
  }
};

const ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

std::string Root() { return g_root != nullptr ? g_root->Path() : std::string(); }
std::string DataFolder() { return Root() + "/share/Vantrel/Vorn/data/"; }
std::string ResourcesPath() { return DataFolder() + "Resources.bin"; }
std::string CupboardPath() { return DataFolder() + "cupboard.bin"; }

// The kind indexes the array directly, so it must be 0, 1 or 2. The first call reads all three
// files.
const std::vector<uint8_t>& StreamBytes(uint32_t kind) {
  static const std::vector<uint8_t> files[3] = {bundletest::ReadFile(BundleFile("image_pack.bin")),
                                                bundletest::ReadFile(BundleFile("model_database.bin")),
                                                bundletest::ReadFile(BundleFile("entry_index.bin"))};
  return files[kind];
}

const std::vector<uint8_t>& GoodResources() {
  static const std::vector<uint8_t> bytes = bundletest::ReadFile(IW_STAGED_RESOURCES);
  return bytes;
}

const std::vector<uint8_t>& Cupboard() {
  static const std::vector<uint8_t> bytes = [] {
    std::string error;
    std::vector<uint8_t> out =
        iw::bundle::writeCabinetPackage({{cabpkg_cabKeys[0], iw::bundle::syntheticCabinetGrid(0)}}, error);
    // An EXPECT is used because the fatal ASSERT macros need a function returning void, and this
    // lambda returns the bytes.
    EXPECT_EQ(error, "");
    return out;
  }();
  return bytes;
}

void WriteResources(const std::vector<uint8_t>& bytes) {
  ASSERT_TRUE(bundletest::WriteFile(ResourcesPath(), bytes));
}

void RestoreResources() { WriteResources(GoodResources()); }

void RemoveCupboard() { ::unlink(CupboardPath().c_str()); }

void RestoreCupboard() { ASSERT_TRUE(bundletest::WriteFile(CupboardPath(), Cupboard())); }

const TorsaCore_Stream_Ops MemorySource::kOps = {Read, Write, Seek, Flush};

MemorySource::MemorySource() {
  for (uint32_t k = 0; k < 3; ++k) {
    streams_[k].stream.ops = &kOps;
    streams_[k].bytes = &StreamBytes(k);
    streams_[k].position = 0;
  }
  // The callback finds its streams through this pointer, so the object must stay at its address
  // while the source is in use.
  source_.context = this;
  source_.getStream = [](void* context, int32_t kind) -> TorsaCore_Stream* {
    return &static_cast<MemorySource*>(context)->streams_[kind].stream;
  };
  source_.getCabinetPackage = [](void*, void** data, int32_t* size) {
    *data = nullptr;
    *size = 0;
  };
}

int64_t MemorySource::Read(TorsaCore_Stream* s, void* buffer, uint64_t n) {
  // The cast holds because stream is the first member of Stream.
  Stream* m = reinterpret_cast<Stream*>(s);
  const uint64_t size = m->bytes->size();
  if (m->position >= size) return 0;
  // A read near the end is cut short: 4 bytes asked at position 8 of 10 give 2, and the next read
  // gives 0.
  if (n > size - m->position) n = size - m->position;
  std::memcpy(buffer, m->bytes->data() + m->position, n);
  m->position += n;
  return static_cast<int64_t>(n);
}

TorsaCore_Result MemorySource::Seek(TorsaCore_Stream* s, int64_t offset, int32_t whence) {
  Stream* m = reinterpret_cast<Stream*>(s);
  const int64_t target = whence == 1 ? static_cast<int64_t>(m->position) + offset : offset;
  // A refused seek leaves the position as it was. A target past the end is accepted, and Read then
  // answers 0.
  if (target < 0) return -38;
  m->position = static_cast<uint64_t>(target);
  return 0;
}

}  // namespace adapterworld
