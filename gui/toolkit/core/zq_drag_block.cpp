/*
 * Packs the exportable items of one type into a flat byte block and unpacks such a block into a
 * payload. Writing measures first and then emits header, sizes and chunks; reading proves the
 * layout consistent before it adds anything.
 */
#include "gui/toolkit/core/zq_drag_block.h"

namespace {

constexpr size_t kHeaderBytes = 8;

// Assembled byte by byte, so neither the host's byte order nor the alignment of the pointer
// matters.
uint32_t LoadU32LE(const uint8_t* at) {
  return uint32_t{at[0]} | (uint32_t{at[1]} << 8) | (uint32_t{at[2]} << 16) | (uint32_t{at[3]} << 24);
}

void AppendU32LE(std::vector<uint8_t>* out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out->push_back(static_cast<uint8_t>(value >> shift));
}

bool Exportable(const ZqDragDataItem* item) { return item->exportable && item->data && item->size > 0; }

}  // namespace

bool ZqWriteDragBlock(const ZqDragData& payload, uint32_t type, std::vector<uint8_t>* out) {
  out->clear();
  // 64-bit totals, so that adding up 32-bit sizes cannot wrap before the limit is tested.
  uint64_t count = 0;
  uint64_t bytes = 0;
  for (const ZqDragDataItem* i = payload.FindItems(type); i; i = i->next) {
    if (!Exportable(i)) continue;
    ++count;
    bytes += i->size;
  }
  // The block's numbers are 32-bit: what they cannot say is not offered.
  if (count == 0 || bytes == 0 || kHeaderBytes + 4 * count + bytes > UINT32_MAX) return false;
  // Chunks of 3 and 5 bytes need 8 + 4 * 2 + 8 = 24 bytes.
  out->reserve(static_cast<size_t>(kHeaderBytes + 4 * count + bytes));
  AppendU32LE(out, type);
  AppendU32LE(out, static_cast<uint32_t>(count));
  // Sizes and chunks are written in separate passes over the same list with the same filter, which
  // keeps the nth size matched to the nth chunk.
  for (const ZqDragDataItem* i = payload.FindItems(type); i; i = i->next) {
    if (Exportable(i)) AppendU32LE(out, i->size);
  }
  for (const ZqDragDataItem* i = payload.FindItems(type); i; i = i->next) {
    if (!Exportable(i)) continue;
    const auto* data = static_cast<const uint8_t*>(i->data);
    out->insert(out->end(), data, data + i->size);
  }
  return true;
}

int32_t ZqReadDragBlock(const uint8_t* block, size_t size, ZqDragData* payload) {
  if (!block || !payload || size < kHeaderBytes) return 0;
  const uint32_t type = LoadU32LE(block);
  const uint64_t count = LoadU32LE(block + 4);
  // The block comes from another program: its numbers are checked against
  // its length before a single chunk is taken.
  if (count > (size - kHeaderBytes) / 4) return 0;
  const uint8_t* sizes = block + kHeaderBytes;
  const uint64_t rest = size - kHeaderBytes - 4 * count;
  uint64_t sum = 0;
  for (uint64_t i = 0; i < count; ++i) sum += LoadU32LE(sizes + 4 * i);
  if (sum != rest) return 0;
  const uint8_t* data = sizes + 4 * count;
  int32_t added = 0;
  for (uint64_t i = 0; i < count; ++i) {
    const uint32_t n = LoadU32LE(sizes + 4 * i);
    // AddItem inserts at the front, so chunks A, B end up listed as B, A. The new items are not
    // exportable. A failed add is not counted, but data still moves on to the next chunk.
    if (payload->AddItem(type, data, n)) ++added;
    data += n;
  }
  return added;
}
