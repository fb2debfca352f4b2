// A package the host maps from its file is read in place: the grids point
// into a read-only mapping of that file the engine makes of its own, shared
// by every load, and unmapped with the last grid.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/interface/cabinet/tests/cab_test_grids.h"

namespace {

// The lines of /proc/self/maps that map the file with this inode.
int32_t mappingsOfInode(ino_t inode) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  int32_t n = 0;
  while (std::getline(maps, line)) {
    std::istringstream in(line);
    std::string range, perms, offset, device;
    unsigned long long node = 0;
    in >> range >> perms >> offset >> device >> node;
    n += node == static_cast<unsigned long long>(inode);
  }
  return n;
}

// The resident and the private (anonymous) kilobytes of the mapping that
// holds p, from /proc/self/smaps.
struct MappingUse {
  uint64_t residentKb = 0;
  uint64_t anonymousKb = 0;
  bool found = false;
};

MappingUse useOfMappingAt(const void* p) {
  std::ifstream smaps("/proc/self/smaps");
  const uintptr_t at = reinterpret_cast<uintptr_t>(p);
  std::string line;
  MappingUse use;
  bool inside = false;
  while (std::getline(smaps, line)) {
    unsigned long long start = 0, end = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> start >> dash >> end && dash == '-') {
      if (inside) break;
      inside = at >= start && at < end;
      use.found |= inside;
      continue;
    }
    if (!inside) continue;
    std::istringstream field(line);
    std::string name;
    uint64_t kb = 0;
    field >> name >> kb;
    if (name == "Rss:") use.residentKb = kb;
    if (name == "Anonymous:") use.anonymousKb = kb;
  }
  return use;
}

// Two cabinets' package written to a file and mapped read-only, the way the
// plug-in's adapter maps "cupboard.bin".
class CabinetMappingTest : public CabinetTest {
 protected:
  // Built once for the suite; each test writes it to a file of its own.
  static const std::vector<uint8_t>& package() {
    static const std::vector<uint8_t> bytes =
        packageOf({{cabpkg_cabKeys[1], namedGrid(1.0f)}, {cabpkg_cabKeys[4], namedGrid(4.0f)}});
    return bytes;
  }

  void SetUp() override {
    const std::vector<uint8_t>& pkg = package();
    char name[] = "/tmp/cab_mapping_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    path = name;
    ASSERT_EQ(write(fd, pkg.data(), pkg.size()), static_cast<ssize_t>(pkg.size()));
    struct stat st;
    ASSERT_EQ(fstat(fd, &st), 0);
    inode = st.st_ino;
    bytes = static_cast<int32_t>(pkg.size());
    void* p = mmap(nullptr, pkg.size(), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    ASSERT_NE(p, MAP_FAILED);
    host = static_cast<const uint8_t*>(p);
  }
  void TearDown() override {
    CabinetTest::TearDown();
    unmapHost();
    if (!path.empty()) std::remove(path.c_str());
  }
  void unmapHost() {
    if (host != nullptr) munmap(const_cast<uint8_t*>(host), static_cast<size_t>(bytes));
    host = nullptr;
  }
  bool inHost(const void* p) const { return p >= host && p < host + bytes; }

  std::string path;
  ino_t inode = 0;
  const uint8_t* host = nullptr;
  int32_t bytes = 0;
};

TEST_F(CabinetMappingTest, AMappedPackageIsReadInPlaceThroughTheEnginesOwnMapping) {
  ASSERT_EQ(cabpkg_parse(host, bytes), TORSACORE_OK);
  ASSERT_NE(cabpkg_grid(1), nullptr);
  ASSERT_NE(cabpkg_grid(4), nullptr);
  EXPECT_FALSE(inHost(cabpkg_grid(1)));
  EXPECT_EQ(mappingsOfInode(inode), 2);  // the host's and the engine's
  EXPECT_EQ(cabpkg_response(4, 2, 4, 7, 1)[5], (2 * 168 + 4 * 24 + 7 * 2 + 1) * 2048.0f + 5 + 4.0f);
  // The host's mapping may go with its instance: the engine's stays.
  unmapHost();
  EXPECT_EQ(cabpkg_grid(1)[100], 101.0f);
  EXPECT_EQ(cabpkg_response(4, 9, 6, 11, 1)[0], 1679.0f * 2048 + 4.0f);
}

TEST_F(CabinetMappingTest, ThirtyTwoInstancesShareOneMappingAndItsPagesAreNotCopied) {
  ASSERT_EQ(cabpkg_loadQuietly(host, bytes), 2);
  const float* grids[2] = {cabpkg_grid(1), cabpkg_grid(4)};
  for (int32_t instance = 1; instance < 32; ++instance) {
    ASSERT_EQ(cabpkg_loadQuietly(host, bytes), 2);
    ASSERT_EQ(cabpkg_grid(1), grids[0]);
    ASSERT_EQ(cabpkg_grid(4), grids[1]);
  }
  EXPECT_EQ(mappingsOfInode(inode), 2);
  // Every page of both grids read: they are the file's own pages, resident
  // in the engine's mapping, with no private copy of any of them.
  double sum = 0.0;
  for (const float* g : grids)
    for (uint64_t k = 0; k < CABPKG_GRID_FLOATS; k += 1024) sum += g[k];
  EXPECT_GT(sum, 0.0);
  const MappingUse use = useOfMappingAt(grids[0]);
  ASSERT_TRUE(use.found);
  EXPECT_GE(use.residentKb, 2 * CABPKG_GRID_BYTES / 1024);
  EXPECT_EQ(use.anonymousKb, 0u);
}

TEST_F(CabinetMappingTest, TheReleaseOfTheLastHoldUnmapsTheEnginesMapping) {
  cabpkg_retainGrids();
  ASSERT_EQ(cabpkg_loadQuietly(host, bytes), 2);
  EXPECT_EQ(mappingsOfInode(inode), 2);
  cabpkg_releaseGrids();
  EXPECT_EQ(cabpkg_grid(1), nullptr);
  EXPECT_EQ(cabpkg_grid(4), nullptr);
  EXPECT_EQ(mappingsOfInode(inode), 1);
  // A later start maps it again.
  ASSERT_EQ(cabpkg_loadQuietly(host, bytes), 2);
  EXPECT_FALSE(inHost(cabpkg_grid(4)));
  EXPECT_EQ(mappingsOfInode(inode), 2);
}

TEST_F(CabinetMappingTest, AFileReplacedSinceTheHostMappedItIsCopiedNotMapped) {
  // A new file under the old name: the view would not show the host's bytes.
  ASSERT_EQ(std::remove(path.c_str()), 0);
  std::ofstream(path) << "not the package";
  ASSERT_EQ(cabpkg_parse(host, bytes), TORSACORE_OK);
  EXPECT_EQ(mappingsOfInode(inode), 1);
  EXPECT_EQ(cabpkg_grid(1)[100], 101.0f);
}

}  // namespace
