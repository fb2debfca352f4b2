#include "engine/runtime/dsp/module_version.h"

#include <cstdio>

#include "engine/runtime/dsp/module_version_info.h"

// The tens digit has four bits; a larger minor number would run into the major byte.
static_assert((TORSACORE_PRODUCT_VERSION_MINOR & 0xFF) < 160, "minor version does not fit the packed form");

uint32_t util_packModuleVersion(uint32_t major, uint32_t minor, uint32_t third, uint32_t fourth) {
  major &= 0xFF;
  minor &= 0xFF;
  third &= 0xFF;
  fourth &= 0xFF;
  uint32_t letter = fourth % 26 != 0 ? 0x60 + fourth % 26 : 0;
  return major << 24 | (minor / 10) << 20 | (minor % 10) << 16 | third << 8 | letter;
}

uint32_t util_getModuleVersion() {
  // The version is compiled into the module, so there is no resource to read.
  return util_packModuleVersion(TORSACORE_PRODUCT_VERSION_MAJOR, TORSACORE_PRODUCT_VERSION_MINOR,
                                TORSACORE_PRODUCT_VERSION_THIRD, TORSACORE_PRODUCT_VERSION_FOURTH);
}

int util_formatPackedVersion(uint32_t packed, char* out, size_t size) {
  int major = static_cast<int>(packed >> 24);
  int tens = static_cast<int>((packed >> 20) & 0xF);
  int units = static_cast<int>((packed >> 16) & 0xF);
  int third = static_cast<int>((packed >> 8) & 0xFF);
  int letter = static_cast<int>(packed & 0xFF);
  if (letter == 0) return std::snprintf(out, size, "%d.%d%d.%d", major, tens, units, third);
  return std::snprintf(out, size, "%d.%d%d.%d%c", major, tens, units, third, letter);
}
