/*
 * Checks how four version numbers are packed into one 32-bit word, how that word is printed, and
 * that the module reports the product version packed the same way.
 */
#include "engine/runtime/dsp/module_version.h"

#include <gtest/gtest.h>

#include "engine/runtime/dsp/module_version_info.h"

namespace {

TEST(EngineModuleVersion, PacksAndPrintsTheFourComponents) {
  struct Case {
    uint32_t major, minor, third, fourth;
    uint32_t packed;
    const char* text;
  };
  // The minor number is stored as decimal digits, so 23 becomes byte 0x23 and prints with two
  // digits. The last byte is a letter chosen by the fourth number modulo 26: 1 gives 0x61, 'a',
  // while a remainder of 0 gives no letter.
  const Case cases[] = {
      {2, 23, 1, 1, 0x02230161u, "2.23.1a"},
      {1, 5, 0, 0, 0x01050000u, "1.05.0"},
      {3, 10, 2, 26, 0x03100200u, "3.10.2"},  // 26 wraps to no letter
      {3, 10, 2, 27, 0x03100261u, "3.10.2a"},
      {4, 99, 255, 25, 0x0499FF79u, "4.99.255y"},
      {0x105, 0x107, 0x103, 0x102, 0x05070362u, "5.07.3b"},  // low bytes only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    uint32_t packed = util_packModuleVersion(c.major, c.minor, c.third, c.fourth);
    EXPECT_EQ(packed, c.packed);
    char text[32];
    util_formatPackedVersion(packed, text, sizeof text);
    EXPECT_STREQ(text, c.text);
  }
}

TEST(EngineModuleVersion, ModuleVersionIsTheBuiltProductVersion) {
  EXPECT_EQ(util_getModuleVersion(),
            util_packModuleVersion(TORSACORE_PRODUCT_VERSION_MAJOR, TORSACORE_PRODUCT_VERSION_MINOR,
                                   TORSACORE_PRODUCT_VERSION_THIRD, TORSACORE_PRODUCT_VERSION_FOURTH));
  EXPECT_NE(util_getModuleVersion(), 0u);
}

}  // namespace
