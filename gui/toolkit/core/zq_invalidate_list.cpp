#include "gui/toolkit/core/zq_invalidate_list.h"

#include <algorithm>

namespace {

ZqRect BoundingBox(const ZqRect& a, const ZqRect& b) {
  return ZqRect(std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom));
}

bool Inside(const ZqRect& inner, const ZqRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

}  // namespace

bool ZqRectsOverlap(const ZqRect& a, const ZqRect& b) {
  // Widened, so that rectangles near the int32 limits compare correctly.
  const int64_t width = int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
  const int64_t height = int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
  return width >= 1 && height >= 1;
}

void ZqInvalidateList::Add(const ZqRect& rect) {
  if (rect.IsEmpty()) return;
  grown_.assign(rects_.size(), 0);
  bool grew = false;
  // Whether the last change to the list made a rectangle grow: then that
  // rectangle holds the new one and it is not appended.
  bool lastChangeGrew = false;
  bool covered = false;
  for (size_t i = 0; i < rects_.size();) {
    ZqRect& listed = rects_[i];
    // Holding one another needs a pixel in common: most listed rectangles
    // are passed over by this one test.
    if (!ZqRectsOverlap(rect, listed)) {
      ++i;
      continue;
    }
    if (Inside(rect, listed)) {
      covered = true;
      break;
    }
    if (Inside(listed, rect)) {
      rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(i));
      grown_.erase(grown_.begin() + static_cast<std::ptrdiff_t>(i));
      lastChangeGrew = false;
      continue;
    }
    listed = BoundingBox(listed, rect);
    grown_[i] = 1;
    grew = true;
    lastChangeGrew = true;
    ++i;
  }
  if (!covered && !lastChangeGrew) {
    rects_.push_back(rect);
    // Appended after a growth: it may overlap the grown rectangle.
    grown_.push_back(grew ? 1 : 0);
  }
  if (grew) Coalesce();
}

void ZqInvalidateList::Coalesce() {
  size_t i = 0;
  while (i < rects_.size()) {
    if (!grown_[i]) {
      ++i;
      continue;
    }
    size_t other = rects_.size();
    for (size_t j = 0; j < rects_.size(); ++j) {
      if (j != i && ZqRectsOverlap(rects_[i], rects_[j])) {
        other = j;
        break;
      }
    }
    if (other == rects_.size()) {
      grown_[i] = 0;
      ++i;
      continue;
    }
    // The pair becomes its bounding box, in the earlier place; the box may
    // now overlap others, so it is checked again.
    const size_t keep = std::min(i, other);
    const size_t drop = std::max(i, other);
    rects_[keep] = BoundingBox(rects_[i], rects_[other]);
    grown_[keep] = 1;
    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(drop));
    grown_.erase(grown_.begin() + static_cast<std::ptrdiff_t>(drop));
    i = keep;
  }
}
