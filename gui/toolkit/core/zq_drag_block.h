// The private block a drag payload's chunks of one type travel in between
// programs: uint32 type, uint32 count n, n uint32 sizes, then the chunks
// one after the other, every number little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/toolkit/core/zq_drag_data.h"

// The block of type's exportable items (export flag, data and a non-zero
// size) in list order. False, with out empty, when there are none.
bool ZqWriteDragBlock(const ZqDragData& payload, uint32_t type, std::vector<uint8_t>* out);
// Adds each chunk of the block as an item of the block's type, in block
// order. A block whose count or sizes do not add up to its length adds
// nothing. -> the number of items added
int32_t ZqReadDragBlock(const uint8_t* block, size_t size, ZqDragData* payload);
