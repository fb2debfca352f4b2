// Readable rectangles in failure messages.
#pragma once

#include <ostream>

#include "gui/toolkit/draw/zq_rect.h"

inline void PrintTo(const ZqRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
