/*
 * Returns zlib's CRC-32 of a buffer; null data counts as empty.
 */
#include "foundation/qv_crc32.h"

#include <zlib.h>

uint32_t QvCrc32(const uint8_t* data, uint64_t length) {
  if (data == nullptr || length == 0) return 0;
  return static_cast<uint32_t>(crc32_z(0, data, static_cast<z_size_t>(length)));
}
