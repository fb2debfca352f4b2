// The filled triangle of submenu chevrons, scroll buttons, text menus and
// tree nodes.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/zq_color.h"
#include "gui/toolkit/draw/zq_point.h"

class ZqDrawContext;

enum ZqArrowDirection : int32_t {
  kZqArrowUp = 0,
  kZqArrowRight = 1,
  kZqArrowDown = 2,
  kZqArrowLeft = 3,  // any other value counts as up
};

// Three consecutive corners of the cycle (0,1) (1,0) (2,1) (1,2) from the
// direction's index, scaled by max(size - 1, 1) (sizes below 2 count as 2),
// centred on centre.
void ZqArrowCorners(ZqPoint centre, int32_t direction, int32_t size, ZqPoint corners[3]);
void ZqDrawArrow(ZqDrawContext& context, ZqPoint centre, int32_t direction, int32_t size, ZqColor color);
