// Packages for the cabinet tests, with grids whose samples name themselves.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/interface/cabinet/cab_package.h"
#include "tools/bundle/cabinet_package.h"

// Sample k of response r is r * 2048 + k + seed: whole numbers below 2^24,
// so every blend with weight 0 or 1 is exact and any mixed-up index shows.
inline std::vector<float> namedGrid(float seed = 0.0f) {
  std::vector<float> grid(CABPKG_GRID_FLOATS);
  for (uint64_t i = 0; i < CABPKG_GRID_FLOATS; ++i) grid[i] = static_cast<float>(i) + seed;
  return grid;
}

inline std::vector<uint8_t> packageOf(const std::vector<iw::bundle::CabinetEntry>& entries,
                                      iw::bundle::CabinetLayout* layout = nullptr) {
  std::string error;
  std::vector<uint8_t> bytes = iw::bundle::writeCabinetPackage(entries, error, layout);
  EXPECT_EQ(error, "");
  return bytes;
}

// The grids are process-wide: every test leaves none behind.
class CabinetTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (int32_t cab = 0; cab < CABPKG_CABINETS; ++cab) cabpkg_free(cab);
  }

  static int32_t size(const std::vector<uint8_t>& bytes) { return static_cast<int32_t>(bytes.size()); }

  static int32_t loadedCount() {
    int32_t n = 0;
    for (int32_t cab = 0; cab < CABPKG_CABINETS; ++cab) n += cabpkg_grid(cab) != nullptr;
    return n;
  }
};
