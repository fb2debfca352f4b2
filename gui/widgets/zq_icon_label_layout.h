// Where a button puts its icon and its label relative to each other,
// before the pair is placed in the button: one block of the two boxes.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/zq_point.h"
#include "gui/toolkit/draw/zq_rect.h"

// Icon placements: 1 above the label, 2 right of it, 3 below it, 4 (and
// -1) left of it; 0 keeps the icon apart from the label.
struct ZqIconLabelBoxes {
  ZqRect icon;
  ZqRect label;
  // The label's alignment for its draw, the multi-line bit kept.
  uint8_t labelAlignment = 0;
};

// iconSize and labelSize (tw x th) in pixels, descent the label font's
// descent rounded, gap the pixels between the two; halves are integer
// divisions. Coordinates are relative to the block's own origin, which
// may leave boxes at negative coordinates; the caller places the union.
ZqIconLabelBoxes ZqArrangeIconAndLabel(int32_t placement, int32_t gap, ZqPoint iconSize, ZqPoint labelSize,
                                       int32_t descent, uint8_t labelAlignment);
