// A cabinet package holding only the linked variant's default cabinet, its
// responses a single tap: enough for the default preset to sound, made in a
// moment where the shipped package takes seconds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/interface/cabinet/cab_package.h"
#include "plugin/core/params/variant_data.h"
#include "tools/bundle/cabinet_package.h"
#include "variants/tests/variant_expectations.h"

inline const std::vector<uint8_t>& DefaultCabinetPackage() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<float> grid(CABPKG_GRID_FLOATS, 0.0f);
    for (uint64_t i = 0; i < grid.size(); i += CABPKG_TAPS) grid[i] = 0.5f;
    const int32_t cab = cabpkg_cabIndexForModel(ExpectationsOf(QvVariantRecord().productName).cabinetCatalogId);
    EXPECT_NE(cab, CABPKG_NO_CABINET);
    std::string error;
    std::vector<uint8_t> out = iw::bundle::writeCabinetPackage({{cabpkg_cabKeys[cab], grid}}, error);
    EXPECT_EQ(error, "");
    return out;
  }();
  return bytes;
}
