// The packed version number of the engine module: major in bits 24-31, the
// tens and units digits of the minor number in bits 20-23 and 16-19, the third
// number in bits 8-15 and the release letter in bits 0-7 (0 none, 'a'...).
#pragma once

#include <cstddef>
#include <cstdint>

// Uses the low byte of each component; the letter is 0x60 + fourth % 26, none
// when that is 0.
uint32_t util_packModuleVersion(uint32_t major, uint32_t minor, uint32_t third, uint32_t fourth);
// The version this module was built with, packed.
uint32_t util_getModuleVersion();
// Writes the version as "2.23.1a" (no letter when there is none).
// -> what snprintf returns.
int util_formatPackedVersion(uint32_t packed, char* out, size_t size);
