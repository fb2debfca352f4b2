// Where everything lies in a bundle, worked out before a byte is written:
// the 16-byte header, the directory of 20 bytes an entry right after it,
// then each entry's PNG bytes unchanged, entries in id order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/image_bundle/pack_entry.h"

namespace iw::image_bundle {

constexpr uint32_t kHeaderBytes = 16;
constexpr uint32_t kDirectoryEntryBytes = 20;
// Offsets and sizes are 32-bit: every byte must lie below 4 GiB.
constexpr uint64_t kMaxBundleBytes = 0xFFFFFFFFull;

struct PlacedEntry {
  uint32_t id = 0;
  uint32_t offset = 0;
  uint32_t size = 0;
  uint32_t rows = 1;
  uint32_t columns = 1;
};

struct BundleLayout {
  std::vector<PlacedEntry> placed;  // in the order of the entries given
  uint64_t totalBytes = 0;
};

// Sorts entries by id (as unsigned 32-bit numbers, so copies with bit 31
// come last) and refuses duplicate ids and ids with bit 31 set that are not
// the copy of an entry present. The message names the entries at fault.
bool orderAndCheckIds(std::vector<PackEntry>& entries, std::string& error);

// Places entries (already in id order) of the given data sizes; false,
// naming the first entry that would reach past 4 GiB, when they do not fit.
bool layoutBundle(const std::vector<PackEntry>& entries, const std::vector<uint64_t>& sizes,
                  BundleLayout& out, std::string& error);

// The header and directory bytes of a layout.
std::vector<uint8_t> encodeHead(const BundleLayout& layout);

}  // namespace iw::image_bundle
