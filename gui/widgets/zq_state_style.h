// ZqStateStyle: the look of a button while a state lasts (pressed, on,
// hovered). A member with zero alpha, or a fill that shows nothing, leaves
// the widget's own look in place.
#pragma once

#include "gui/toolkit/core/zq_fill.h"
#include "gui/toolkit/draw/zq_color.h"

struct ZqStateStyle {
  ZqFill fill{ZqColor()};
  ZqColor textColor;
  ZqColor borderColor;
};

// A solid fill with non-zero alpha, a gradient, or a tiled fill with an
// image.
bool ZqFillShows(const ZqFill& fill);
