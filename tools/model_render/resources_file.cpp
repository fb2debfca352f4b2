/*
 * Loads a container file whole and splits it into its three payloads. After a 16-byte header come
 * three 16-byte records of little-endian words: kind, offset, length and checksum. Each payload is
 * copied into the slot its kind names once its checksum agrees. When a later record fails,
 * payloads already accepted stay in out.
 */
#include "tools/model_render/resources_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/runtime/resources/crc32.h"

namespace {

uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

}  // namespace

bool iw_readResources(const std::string& path, IwResourceEntries& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 16 || std::memcmp(b.data(), "IWBUNDLE", 8) != 0 || u32(b, 8) != 1) {
    error = path + " is no resource container of version 1";
    return false;
  }
  const uint32_t count = u32(b, 12);
  // This also proves that the table, bytes 16 to 63, is present before the loop reads it.
  if (count != 3 || b.size() < 16 + 16 * uint64_t{count}) {
    error = path + " does not hold exactly three entries";
    return false;
  }
  bool seen[3] = {false, false, false};
  for (uint32_t e = 0; e < count; ++e) {
    const size_t at = 16 + 16 * size_t{e};
    const uint32_t kind = u32(b, at), offset = u32(b, at + 4), length = u32(b, at + 8), crc = u32(b, at + 12);
    // Adding in 64 bits keeps offset 0xFFFFFFF0 with length 0x20 from wrapping to 0x10 and passing
    // the bound. As kinds 0 to 2 may not repeat, three accepted records fill all three slots.
    if (kind > 2 || seen[kind] || uint64_t{offset} + length > b.size()) {
      error = path + ": entry " + std::to_string(e) + " names no place of its own";
      return false;
    }
    uint32_t sum = 0;
    util_crc32Init(&sum);
    util_crc32Update(&sum, b.data() + offset, length);
    if (sum != crc) {
      error = path + ": entry " + std::to_string(e) + " does not match its CRC-32";
      return false;
    }
    seen[kind] = true;
    out.entries[kind].assign(b.begin() + offset, b.begin() + offset + length);
  }
  return true;
}
