// The fill group: a background read from an element's "bg_color" and
// "bg_fill" children, and the ZqFill it becomes.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_fill.h"
#include "gui/toolkit/skin/zq_skin_reader.h"

struct ZqSkinFill {
  int32_t kind = kZqFillSolid;
  uint32_t color = 0;  // 0xAARRGGBB
  uint32_t gradientColors[4] = {0xFF000000u, 0xFFFFFFFFu, 0, 0};
  uint32_t positions[4] = {0, 100, 0, 0};  // percent
  int32_t stopCount = 2;
  int32_t angle = 0;  // degrees
  uint32_t image = 0;
};

// A solid colour wins: with "bg_color" present "bg_fill" is not read and
// the kind stays as it is. A "gradient" list makes a gradient of as many
// stops as colours it yields (possibly none); "position" gives at most as
// many stops' places. Without a gradient, a non-zero "image" makes an
// image fill.
void ZqS_ReadFill(const ZqSkinReader& owner, ZqSkinFill& fill);

// A gradient takes the image database's picture by reference; an image
// fill without an image id is the plain transparent fill.
ZqFill ZqS_MakeFill(const ZqSkinFill& fill);
