// One picture to pack into a bundle, as an index lists it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace iw::image_bundle {

constexpr uint32_t kHiResBit = 0x80000000u;

struct PackEntry {
  uint32_t id = 0;
  std::string name;   // for messages
  std::string file;   // the PNG; relative paths are taken from the index's folder
  uint32_t rows = 1;
  uint32_t columns = 1;
  // Set for a double-resolution copy: the id it doubles, whose id with
  // kHiResBit this entry must carry.
  std::optional<uint32_t> hiresOf;
};

// An id as messages write it: decimal, or hexadecimal with bit 31 set.
std::string idText(uint32_t id);

// "entry "name" (id 1000)", the way every message names an entry.
std::string describe(const PackEntry& e);

}  // namespace iw::image_bundle
