/*
 * Computes a byte-wise CRC-32 through a table built at compile time; the caller owns the 32-bit
 * state and must initialise it before the first update.
 */
#include "engine/runtime/resources/crc32.h"

namespace {

struct Crc32Table {
  uint32_t entry[256];
};

constexpr Crc32Table makeTable() {
  Crc32Table table{};
  for (uint32_t byte = 0; byte < 256; ++byte) {
    uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    table.entry[byte] = crc;
  }
  return table;
}

constexpr Crc32Table kTable = makeTable();
// Two known entries pin the table, so a changed polynomial or shift direction stops the build.
static_assert(kTable.entry[1] == 0x77073096u && kTable.entry[255] == 0x2D02EF8Du);

}  // namespace

void util_crc32Init(uint32_t* state) {
  *state = 0;
}

uint32_t util_crc32Update(uint32_t* state, const void* bytes, uint64_t length) {
  // A null buffer leaves the state unchanged, whatever length says.
  if (bytes == nullptr) return *state;
  // Undo the final complement of the stored CRC to resume the register.
  uint32_t crc = ~*state;
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (uint64_t i = 0; i < length; ++i) crc = kTable.entry[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  *state = ~crc;
  return *state;
}

uint32_t util_crc32Value(const uint32_t* state) {
  return *state;
}
