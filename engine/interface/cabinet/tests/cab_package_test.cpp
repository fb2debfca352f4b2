/*
 * Checks the cabinet package walk from the lookup of keys and model ids to the lifetime of the
 * loaded grids. Tests build a package in memory with packageOf, sometimes damage its bytes, and
 * run it through the strict cabpkg_parse, which reports an error code, and cabpkg_loadQuietly,
 * which reports how many entries it took. Results are read back through cabpkg_grid and
 * cabpkg_response. Loaded grids are shared by the whole process, so a test that walks twice
 * empties them in between, and the threaded test without the fixture frees its own grid.
 */
#include <cstring>
#include <set>
#include <string>
#include <thread>

#include "cab_test_grids.h"

namespace {

using iw::bundle::CabinetEntry;
using iw::bundle::CabinetLayout;

// Writes v with its lowest byte first, so 0x80000000 becomes 00 00 00 80. The vector is not grown:
// at + 3 must already lie inside it.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(CabinetKeys, TwelveLowerCaseKeysEachStartingWithItsLayoutAndFindingItsOwnIndex) {
  std::set<std::string> seen;
  for (int32_t cab = 0; cab < CABPKG_CABINETS; ++cab) {
    const std::string key = cabpkg_cabKeys[cab];
    // Strictly less, because the key field must also hold the terminating zero.
    EXPECT_LT(key.size(), static_cast<size_t>(CABPKG_KEY_BYTES)) << key;
    EXPECT_TRUE(key.rfind("4x12_", 0) == 0 || key.rfind("2x12_", 0) == 0) << key;
    for (char c : key) EXPECT_FALSE(c >= 'A' && c <= 'Z') << key;
    // insert reports false for a key that is already in the set, which is how duplicates show.
    EXPECT_TRUE(seen.insert(key).second) << key;
    EXPECT_EQ(cabpkg_cabIndexForKey(key.c_str()), cab);
  }
  EXPECT_EQ(cabpkg_cabIndexForKey("4x12_unknown"), CABPKG_NO_CABINET);
  EXPECT_EQ(cabpkg_cabIndexForKey(""), CABPKG_NO_CABINET);
  EXPECT_EQ(cabpkg_cabIndexForKey(nullptr), CABPKG_NO_CABINET);
}

TEST(CabinetKeys, EachCabinetHasTwoModelsAndOtherIdsHaveNone) {
  const int32_t models[][3] = {{347, 501, 0}, {349, 502, 1}, {345, 499, 2},  {337, 495, 3},
                               {343, 496, 4}, {353, 503, 5}, {339, 494, 6},  {326, 497, 7},
                               {335, 498, 8}, {341, 500, 9}, {351, 504, 10}, {355, 505, 11}};
  for (const auto& m : models) {
    EXPECT_EQ(cabpkg_cabIndexForModel(m[0]), m[2]) << m[0];
    EXPECT_EQ(cabpkg_cabIndexForModel(m[1]), m[2]) << m[1];
  }
  // 493 and 506 lie just outside the unbroken run 494 to 505 of second ids, and 327 follows the
  // first id 326 without being one itself.
  for (int32_t id : {361, 0, -1, 1, 493, 506, 327}) EXPECT_EQ(cabpkg_cabIndexForModel(id), CABPKG_NO_CABINET) << id;
}

TEST_F(CabinetTest, TwoEntriesLoadTheirGridsAndNothingElse) {
  // The seeds differ, so a grid stored under the wrong cabinet fails the comparisons below.
  const std::vector<uint8_t> pkg = packageOf({{cabpkg_cabKeys[0], namedGrid(1.0f)}, {cabpkg_cabKeys[3], namedGrid(2.0f)}});
  ASSERT_TRUE(cabpkg_isPackage(pkg.data(), size(pkg)));
  ASSERT_EQ(cabpkg_parse(pkg.data(), size(pkg)), TORSACORE_OK);
  EXPECT_EQ(loadedCount(), 2);
  const std::vector<float> want0 = namedGrid(1.0f), want3 = namedGrid(2.0f);
  ASSERT_NE(cabpkg_grid(0), nullptr);
  ASSERT_NE(cabpkg_grid(3), nullptr);
  EXPECT_EQ(std::memcmp(cabpkg_grid(0), want0.data(), CABPKG_GRID_BYTES), 0);
  EXPECT_EQ(std::memcmp(cabpkg_grid(3), want3.data(), CABPKG_GRID_BYTES), 0);
  // Response r = mic*168 + distance*24 + position*2 + angle.
  const float* r = cabpkg_response(3, 9, 6, 11, 1);
  // Microphone 9, distance 6, position 11, angle 1 is the last response of a grid: 1512 + 144 + 22
  // + 1 = 1679. Its sample 0 is therefore 1679 * 2048 plus the seed 2.
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r[0], 1679.0f * 2048 + 2.0f);
  // 336 + 96 + 14 + 1 makes response 447, so sample 5 holds 447 * 2048 + 5 + 2 = 915463.
  EXPECT_EQ(cabpkg_response(3, 2, 4, 7, 1)[5], (2 * 168 + 4 * 24 + 7 * 2 + 1) * 2048.0f + 5 + 2.0f);
  EXPECT_EQ(cabpkg_response(1, 0, 0, 0, 0), nullptr);  // not in the package
  EXPECT_EQ(cabpkg_response(3, 10, 0, 0, 0), nullptr);
  EXPECT_EQ(cabpkg_response(3, 0, 0, 0, 2), nullptr);
}

// A failing strict walk is not rolled back: the entries taken before the bad one stay loaded
// although the result is an error.
TEST_F(CabinetTest, AnUnknownThirdKeyStopsTheWalkAfterTheFirstTwo) {
  const std::vector<uint8_t> pkg = packageOf(
      {{cabpkg_cabKeys[0], namedGrid()}, {cabpkg_cabKeys[3], namedGrid()}, {"4x12_unknown", namedGrid()}});
  EXPECT_EQ(cabpkg_parse(pkg.data(), size(pkg)), TORSACORE_E_UNSUPPORTED);
  EXPECT_NE(cabpkg_grid(0), nullptr);
  EXPECT_NE(cabpkg_grid(3), nullptr);
  EXPECT_EQ(loadedCount(), 2);
  // Called by hand to empty the grids; otherwise the two left by the strict walk would satisfy the
  // second count. The fixture calls it again at the end, which is harmless because freeing an
  // unloaded cabinet does nothing.
  TearDown();
  EXPECT_EQ(cabpkg_loadQuietly(pkg.data(), size(pkg)), 2);
  EXPECT_EQ(loadedCount(), 2);
}

// Damage to one package of two entries, and what the walks make of it.
struct Damage {
  // Also becomes the test name through damageName, so it may hold only letters, digits and spaces
  // and must be unique in the table.
  const char* what;
  // A plain function pointer, so the lambdas in the table cannot capture; what they need to know
  // about offsets comes in through layout.
  void (*apply)(std::vector<uint8_t>& pkg, const CabinetLayout& layout);
  TorsaCore_Result strict;
  // Grids present after either walk, and also the return value of cabpkg_loadQuietly.
  int32_t quietlyLoaded;
};

// The patches rely on these header places: entry count at byte 12, start of the entry area at 16,
// then one 32-bit offset per entry from 20 on, counted from the entry area. Damage to the first
// entry or the header leaves 0 grids, damage to the second leaves 1.
const Damage kDamages[] = {
    {"second entry offset past the block",
     [](std::vector<uint8_t>& p, const CabinetLayout&) { putU32(p, 24, static_cast<uint32_t>(p.size())); },
     TORSACORE_E_TRUNCATED, 1},
    {"first entry head overhanging the end",
     [](std::vector<uint8_t>& p, const CabinetLayout& l) {
       // Entry area + offset + head comes to the block size plus 1, so the head misses the end by
       // a single byte.
       putU32(p, 20, static_cast<uint32_t>(p.size() - l.entryArea - CABPKG_ENTRY_HEAD_BYTES + 1));
     },
     TORSACORE_E_TRUNCATED, 0},
    {"entry area far beyond the block",
     [](std::vector<uint8_t>& p, const CabinetLayout&) { putU32(p, 16, 0xfffffff0u); }, TORSACORE_E_TRUNCATED, 0},
    {"offsets that wrap around in 32 bits",
     [](std::vector<uint8_t>& p, const CabinetLayout& l) { putU32(p, 20, 0u - l.entryArea); },
     TORSACORE_E_TRUNCATED, 0},  // 32-bit sums would land on the header
    {"second grid one byte short",
     [](std::vector<uint8_t>& p, const CabinetLayout&) { p.pop_back(); }, TORSACORE_E_TRUNCATED, 1},
    {"second data offset past the block",
     [](std::vector<uint8_t>& p, const CabinetLayout& l) {
       // The data offset sits inside the entry's own head, so the head itself is intact and only
       // the grid it points to lies outside. The value would also be negative if read as a signed
       // 32-bit number.
       putU32(p, l.entryArea + l.entryOffsets[1] + CABPKG_ENTRY_DATA_AT, 0x80000000u);
     },
     TORSACORE_E_TRUNCATED, 1},
    {"offset table past the block",
     [](std::vector<uint8_t>& p, const CabinetLayout&) {
       p.resize(CABPKG_HEADER_BYTES);  // the header alone, its one offset missing
       putU32(p, 12, 1);
     },
     TORSACORE_E_TRUNCATED, 0},
    {"entry head past a short block",
     [](std::vector<uint8_t>& p, const CabinetLayout&) {
       // 20 bytes of header, one 4-byte offset and 40 bytes more make 64. With the entry area at 0
       // the entry starts at 24 and would need to reach 80.
       p.resize(CABPKG_HEADER_BYTES + 4 + 40);
       putU32(p, 12, 1);
       putU32(p, 16, 0);
       putU32(p, 20, 24);  // 24 + 56 bytes of head in a block of 64
     },
     TORSACORE_E_TRUNCATED, 0},
    {"header cut before the offsets", [](std::vector<uint8_t>& p, const CabinetLayout&) { p.resize(16); },
     TORSACORE_E_TRUNCATED, 0},
    {"key without its terminator",
     [](std::vector<uint8_t>& p, const CabinetLayout& l) {
       // Fills the whole key field, so a comparison has to stop at the field's end by itself. All
       // bytes are present, hence an unsupported key and not a truncated block.
       std::memset(p.data() + l.entryArea + l.entryOffsets[1] + CABPKG_ENTRY_KEY_AT, 'x', CABPKG_KEY_BYTES);
     },
     TORSACORE_E_UNSUPPORTED, 1},
};

class CabinetDamage : public CabinetTest, public ::testing::WithParamInterface<Damage> {};

// Each damage is applied to a fresh package, and both walks must stop at the same entry.
TEST_P(CabinetDamage, IsRefusedAndTheWholeEntriesBeforeItStayLoaded) {
  CabinetLayout layout;
  std::vector<uint8_t> pkg = packageOf({{cabpkg_cabKeys[0], namedGrid()}, {cabpkg_cabKeys[3], namedGrid()}}, &layout);
  GetParam().apply(pkg, layout);
  EXPECT_EQ(cabpkg_parse(pkg.data(), size(pkg)), GetParam().strict);
  EXPECT_EQ(loadedCount(), GetParam().quietlyLoaded);
  TearDown();
  EXPECT_EQ(cabpkg_loadQuietly(pkg.data(), size(pkg)), GetParam().quietlyLoaded);
  EXPECT_EQ(loadedCount(), GetParam().quietlyLoaded);
}

// Turns a description into a name gtest accepts by dropping spaces and raising the letter after
// each: "second grid one byte short" becomes SecondGridOneByteShort. Digits pass unchanged, as in
// In32Bits.
std::string damageName(const ::testing::TestParamInfo<Damage>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = info.param.what; *p != '\0'; ++p) {
    if (*p == ' ') {
      upper = true;
      continue;
    }
    name += upper && *p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p;
    upper = false;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Walks, CabinetDamage, ::testing::ValuesIn(kDamages), damageName);

TEST_F(CabinetTest, NullOrNegativeBlocksAreBadArguments) {
  EXPECT_EQ(cabpkg_parse(nullptr, 100), TORSACORE_E_BAD_ARG);
  const uint8_t byte = 0;
  // The pointer is good here, so only the negative size can cause the refusal.
  EXPECT_EQ(cabpkg_parse(&byte, -1), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(cabpkg_loadQuietly(nullptr, 0), 0);
  EXPECT_FALSE(cabpkg_isPackage(nullptr, 100));
  // The bytes match the magic as far as they go; the block is refused for being one byte too short
  // to hold it.
  EXPECT_FALSE(cabpkg_isPackage(reinterpret_cast<const uint8_t*>(CABPKG_MAGIC), CABPKG_MAGIC_BYTES - 1));
}

TEST_F(CabinetTest, ABlockWithoutTheMagicIsOneEntryAtItsStart) {
  CabinetLayout layout;
  const std::vector<uint8_t> pkg = packageOf({{cabpkg_cabKeys[7], namedGrid(3.0f)}}, &layout);
  // Drops the header and the offset table, leaving the bare entry.
  std::vector<uint8_t> entry(pkg.begin() + layout.entryArea, pkg.end());
  ASSERT_FALSE(cabpkg_isPackage(entry.data(), size(entry)));
  EXPECT_EQ(cabpkg_parse(entry.data(), size(entry)), TORSACORE_OK);
  EXPECT_EQ(loadedCount(), 1);
  ASSERT_NE(cabpkg_grid(7), nullptr);
  // Sample 12345 plus the seed 3.
  EXPECT_EQ(cabpkg_grid(7)[12345], 12348.0f);
  TearDown();
  entry.pop_back();
  EXPECT_EQ(cabpkg_parse(entry.data(), size(entry)), TORSACORE_E_TRUNCATED);
  // 40 bytes end inside the 56-byte entry head, whereas the line before cuts only the grid.
  EXPECT_EQ(cabpkg_parse(entry.data(), 40), TORSACORE_E_TRUNCATED);
  EXPECT_EQ(loadedCount(), 0);
}

TEST_F(CabinetTest, AGridIsCopiedOnceAndEveryLaterLoadSharesIt) {
  std::vector<uint8_t> first = packageOf({{cabpkg_cabKeys[2], namedGrid(1.0f)}});
  // Same cabinet, other seed: if a later load replaced the grid, sample 0 would turn from 1 to 9.
  const std::vector<uint8_t> second = packageOf({{cabpkg_cabKeys[2], namedGrid(9.0f)}});
  ASSERT_EQ(cabpkg_parse(first.data(), size(first)), TORSACORE_OK);
  const float* grid = cabpkg_grid(2);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(cabpkg_parse(second.data(), size(second)), TORSACORE_OK);
    // An entry whose grid is already present still counts as loaded.
    ASSERT_EQ(cabpkg_loadQuietly(first.data(), size(first)), 1);
  }
  EXPECT_EQ(cabpkg_grid(2), grid);
  EXPECT_EQ(cabpkg_grid(2)[0], 1.0f);
  // The package may go away: the grid is the engine's own copy.
  std::vector<uint8_t>().swap(first);
  EXPECT_EQ(cabpkg_grid(2)[100], 101.0f);
}

TEST_F(CabinetTest, TheReleaseOfTheLastHoldFreesTheGridsAndLaterStartsLoadAgain) {
  const std::vector<uint8_t> pkg = packageOf({{cabpkg_cabKeys[5], namedGrid()}});
  // Repeated rounds show that a release down to zero leaves a state from which loading works
  // again.
  for (int round = 0; round < 3; ++round) {
    cabpkg_retainGrids();
    cabpkg_retainGrids();
    EXPECT_EQ(cabpkg_gridHolds(), 2);
    ASSERT_EQ(cabpkg_loadQuietly(pkg.data(), size(pkg)), 1);
    cabpkg_releaseGrids();
    EXPECT_NE(cabpkg_grid(5), nullptr) << "one hold is left";
    cabpkg_releaseGrids();
    EXPECT_EQ(cabpkg_gridHolds(), 0);
    EXPECT_EQ(cabpkg_grid(5), nullptr);
  }
  cabpkg_releaseGrids();  // no hold: nothing happens, the count stays at 0
  EXPECT_EQ(cabpkg_gridHolds(), 0);
  cabpkg_free(5);  // nothing loaded: nothing happens
  cabpkg_free(-1);
  cabpkg_free(12);
}

TEST_F(CabinetTest, LoadRefusesBadCabinetsAndNullEntries) {
  const std::vector<uint8_t> pkg = packageOf({{cabpkg_cabKeys[0], namedGrid()}});
  // The entry pointer is not null, so the index alone must cause the refusal; 12 is one past the
  // last cabinet.
  EXPECT_EQ(cabpkg_load(12, pkg.data() + 32), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(cabpkg_load(-1, pkg.data() + 32), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(cabpkg_load(0, nullptr), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(loadedCount(), 0);
}

TEST(CabinetWriter, RefusesLongKeysAndWrongGridSizes) {
  std::string error;
  // 40 characters leave no room for the terminator in the key field.
  EXPECT_TRUE(iw::bundle::writeCabinetPackage({{std::string(40, 'k'), namedGrid()}}, error).empty());
  EXPECT_NE(error.find("40-byte"), std::string::npos) << error;
  error.clear();
  EXPECT_TRUE(iw::bundle::writeCabinetPackage({{cabpkg_cabKeys[0], std::vector<float>(10)}}, error).empty());
  EXPECT_NE(error.find("10 samples"), std::string::npos) << error;
  error.clear();
  // No entries is valid input: the writer gives 32 bytes without an error, and the strict walk
  // accepts them with nothing to load.
  std::vector<uint8_t> empty = iw::bundle::writeCabinetPackage({}, error);
  EXPECT_EQ(error, "");
  EXPECT_EQ(empty.size(), 32u);
  EXPECT_EQ(cabpkg_parse(empty.data(), static_cast<int32_t>(empty.size())), TORSACORE_OK);
}

}  // namespace

namespace {

// Instances being set up on several threads meet the same cabinet at once:
// one grid is published and every thread interpolates from it.
TEST(CabinetGridsThreads, ConcurrentLoadsPublishOneGridThatEveryThreadReads) {
  const std::vector<uint8_t> pkg = packageOf({{cabpkg_cabKeys[4], namedGrid()}});
  constexpr int kThreads = 4;
  // One element per thread in each array, so the threads write without a lock; they are read only
  // after the joins.
  const float* seen[kThreads] = {};
  TorsaCore_Result results[kThreads] = {};
  float first[kThreads] = {};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop changes it while earlier threads run.
    threads.emplace_back([&, t] {
      results[t] = cabpkg_parse(pkg.data(), static_cast<int32_t>(pkg.size()));
      seen[t] = cabpkg_grid(4);
      std::vector<float> out(CABPKG_TAPS);
      // Model 343 is cabinet 4; microphone 1 and position 2 (index 1) give response 168 + 2 = 170.
      // On failure first[t] stays 0 and the check below catches it.
      if (cabpkg_interpolate(0.0f, 2.0f, 0.0f, 343, 1, out.data()) == TORSACORE_OK) first[t] = out[0];
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(results[t], TORSACORE_OK);
    EXPECT_EQ(seen[t], seen[0]);
    EXPECT_EQ(first[t], (1 * 168 + 2) * 2048.0f);
  }
  // A plain TEST has no fixture to empty the grids, so this one must do it.
  cabpkg_free(4);
}

}  // namespace
