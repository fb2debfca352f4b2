// Placing a rectangle inside another by an alignment byte: low four bits
// 0 left, 1 centre, 2 right; high four bits 0 top, 1 centre, 2 bottom.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/zq_rect.h"

// rect moved into outer, its size kept; other values of either half leave
// that coordinate at outer's start.
ZqRect ZqAlignRect(const ZqRect& outer, uint8_t alignment, const ZqRect& rect);
