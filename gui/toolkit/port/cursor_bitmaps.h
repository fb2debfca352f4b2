// The port's two drawn cursors, 32 x 32 monochrome: A, a target whose
// centre is its hot spot (19, 12), and B, two curved arrows chasing each
// other round a circle about its hot spot (14, 14). Rows of four bytes,
// least significant bit leftmost (the X bitmap order); the mask is the
// shape grown by one pixel, so that the cursor shows on any background.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/draw/zq_point.h"

struct ZqCursorBitmap {
  static constexpr int32_t kSide = 32;
  static constexpr int32_t kBytes = kSide * kSide / 8;
  uint8_t shape[kBytes] = {};
  uint8_t mask[kBytes] = {};
  ZqPoint hotSpot;
};

// False for an id without a drawn cursor (anything but 6 and 7).
bool ZqDrawCustomCursor(ZqCursorId id, ZqCursorBitmap* out);
bool ZqCursorBitSet(const uint8_t* bits, int32_t x, int32_t y);
