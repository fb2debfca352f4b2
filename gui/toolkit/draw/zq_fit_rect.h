// Fitting a picture's aspect ratio into a box.
#pragma once

#include "gui/toolkit/draw/zq_point.h"
#include "gui/toolkit/draw/zq_rect.h"

// The largest rectangle of size's aspect ratio centred in rect; rect itself
// when size has no width or height.
ZqRect ZqFitRectToSize(const ZqRect& rect, ZqPoint size);
