/*
 * Builds the id and entry wording used in the bundle error messages.
 */
#include "tools/image_bundle/pack_entry.h"

#include <cstdio>

namespace iw::image_bundle {

std::string idText(uint32_t id) {
  // Both forms fit in 11 bytes with the terminator: 2147483647 and 0x80000007 have ten characters
  // each.
  char text[16];
  std::snprintf(text, sizeof text, id & kHiResBit ? "0x%08X" : "%u", id);
  return text;
}

std::string describe(const PackEntry& e) { return "entry \"" + e.name + "\" (id " + idText(e.id) + ")"; }

}  // namespace iw::image_bundle
