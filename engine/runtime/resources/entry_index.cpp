/*
 * Opens a table of named entries in a stream and finds an entry's number by its name. Opening
 * checks that the header and the whole table fit, then keeps their position and size for the
 * lookups. A lookup hashes the wanted name, scans the table in chunks, and reads a stored name
 * only where the CRC agrees.
 */
#include "engine/runtime/resources/entry_index.h"

#include <cstring>

#include "engine/runtime/resources/crc32.h"
#include "engine/runtime/resources/resource_format.h"
#include "engine/runtime/resources/resource_stream.h"

namespace {

constexpr uint32_t kChunkEntries = 32;

}  // namespace

TorsaCore_Result res_openEntryIndex(TorsaCore_Entry_Index* index, TorsaCore_Stream* stream, uint32_t offset) {
  if (index == nullptr || stream == nullptr) return TORSACORE_E_BAD_ARG;
  // After a failed open the count is still 0, so a lookup scans nothing and answers -1.
  std::memset(index, 0, sizeof *index);
  index->stream = stream;
  uint64_t length = 0;
  TorsaCore_Result r = res_streamLength(stream, &length);
  if (r < 0) return r;
  uint8_t bytes[TORSACORE_INDEX_HEADER_BYTES];
  r = res_readRecordAt(stream, length, offset, bytes, sizeof bytes);
  if (r < 0) return r;
  TorsaCore_Index_Header h;
  res_decodeIndexHeader(bytes, &h);
  // Widened before multiplying, so a huge count cannot wrap and pass the range check. Three
  // entries give 8 + 3 x 12 = 44 bytes.
  uint64_t byteSize = TORSACORE_INDEX_HEADER_BYTES + static_cast<uint64_t>(h.entryCount) * TORSACORE_INDEX_ENTRY_BYTES;
  if (!res_rangeFits(length, offset, byteSize)) return TORSACORE_E_SHORT_READ;
  index->entryCount = h.entryCount;
  index->word1 = h.word1;
  index->byteSize = byteSize;
  index->start = offset;
  index->length = length;
  return TORSACORE_OK;
}

TorsaCore_Result res_findEntryByName(TorsaCore_Entry_Index* index, const char* name, int32_t* out) {
  if (out == nullptr || name == nullptr) return TORSACORE_E_BAD_ARG;
  if (index == nullptr || index->stream == nullptr) return TORSACORE_E_BAD_ARG;
  uint64_t nameLength = std::strlen(name);
  uint32_t crc = 0;
  util_crc32Init(&crc);
  util_crc32Update(&crc, name, nameLength);
  uint8_t chunk[kChunkEntries * TORSACORE_INDEX_ENTRY_BYTES];
  // Name offsets count from the end of the table, not from the start of the index.
  const uint64_t names = index->start + index->byteSize;
  for (uint32_t first = 0; first < index->entryCount; first += kChunkEntries) {
    uint32_t n = index->entryCount - first < kChunkEntries ? index->entryCount - first : kChunkEntries;
    TorsaCore_Result r = res_readEntryRun(index->stream, index->length, index->start + TORSACORE_INDEX_HEADER_BYTES,
                                          first, n, TORSACORE_INDEX_ENTRY_BYTES, chunk);
    if (r < 0) return r;
    for (uint32_t k = 0; k < n; ++k) {
      TorsaCore_Index_Entry e;
      res_decodeIndexEntry(chunk + k * TORSACORE_INDEX_ENTRY_BYTES, &e);
      if (e.crc != crc) continue;
      // Widened so that a length of 0xFFFFFFFF does not wrap to 0. One overlong candidate ends the
      // whole search.
      if (static_cast<uint64_t>(e.nameLength) + 1 > TORSACORE_INDEX_NAME_BUFFER) return TORSACORE_E_TOO_LONG;
      char text[TORSACORE_INDEX_NAME_BUFFER];
      r = res_readRecordAt(index->stream, index->length, names + e.nameOffset, text, e.nameLength + 1);
      if (r < 0) return r;
      // Compared as text: whatever the file holds after the name's length
      // does not take part.
      text[e.nameLength] = 0;
      // Different names can share a CRC, so a mismatch here only moves on. Among duplicates the
      // lowest number wins.
      if (std::strcmp(text, name) == 0) {
        *out = static_cast<int32_t>(first + k);
        return TORSACORE_OK;
      }
    }
  }
  *out = -1;
  return TORSACORE_OK;
}

TorsaCore_Result res_findProgramEntry(TorsaCore_Entry_Index* index, int32_t* out) {
  return res_findEntryByName(index, TORSACORE_APP_PROGRAM_NAME, out);
}
