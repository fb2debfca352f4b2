/*
 * Builds the container in one growing buffer: the header and entry table are laid down as zeros,
 * then each entry is filled in just before its bytes are appended.
 */
#include "tools/bundle/resource_container.h"

#include <cstring>

#include "engine/runtime/resources/crc32.h"

namespace iw::bundle {

namespace {

void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
  for (int b = 0; b < 4; ++b) out[at + b] = static_cast<uint8_t>(v >> (8 * b));
}

}  // namespace

std::vector<uint8_t> writeContainer(const Files& files) {
  // An entry's place in this array is its kind, so the order must not change.
  const std::vector<uint8_t>* entries[3] = {&files.imagePack, &files.modelDatabase, &files.entryIndex};
  const uint32_t count = 3;
  size_t at = kContainerHeaderBytes + count * kContainerEntryBytes;
  std::vector<uint8_t> out(at, 0);
  std::memcpy(out.data(), kContainerMagic, sizeof kContainerMagic);
  put32(out, 8, kContainerVersion);
  put32(out, 12, count);
  for (uint32_t k = 0; k < count; ++k) {
    const std::vector<uint8_t>& bytes = *entries[k];
    uint32_t crc = 0;
    util_crc32Init(&crc);
    util_crc32Update(&crc, bytes.data(), bytes.size());
    const size_t e = kContainerHeaderBytes + k * kContainerEntryBytes;
    put32(out, e, k);
    // The buffer's end is where these bytes will start: 64 for the first entry, 67 for the second
    // when the first holds 3 bytes.
    put32(out, e + 4, static_cast<uint32_t>(out.size()));
    put32(out, e + 8, static_cast<uint32_t>(bytes.size()));
    put32(out, e + 12, crc);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

}  // namespace iw::bundle
