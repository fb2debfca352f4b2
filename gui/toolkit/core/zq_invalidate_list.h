// ZqInvalidateList: the dirty rectangles of a backing surface (and the
// window port's pending paints), kept so that no pixel is painted twice in
// one pass. Rectangles that overlap with a positive area are merged into
// their bounding box; rectangles that only touch stay apart, so that two
// neighbouring widgets are not repainted as one large block.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/draw/zq_rect.h"

class ZqInvalidateList {
 public:
  typedef std::vector<ZqRect>::const_iterator Iterator;

  // An empty rectangle adds nothing. A rectangle inside a listed one adds
  // nothing either; listed rectangles inside the new one are dropped, and
  // listed rectangles it overlaps grow to take it in (then the list is
  // coalesced until no two rectangles overlap).
  void Add(const ZqRect& rect);
  void Clear() { rects_.clear(); }
  void Swap(ZqInvalidateList& other) { rects_.swap(other.rects_); }

  int32_t Count() const { return static_cast<int32_t>(rects_.size()); }
  bool IsEmpty() const { return rects_.empty(); }

  Iterator begin() const { return rects_.begin(); }
  Iterator end() const { return rects_.end(); }

 private:
  // Replaces every pair that overlaps by its bounding box, until none does.
  // Only rectangles that grew (marked in grown_) can overlap another: the
  // list held no overlapping pair before.
  void Coalesce();

  // In the order they were listed; a vector, so that the scans of a long
  // list stay in the cache.
  std::vector<ZqRect> rects_;
  std::vector<uint8_t> grown_;
};

// Both rectangles share at least one pixel.
bool ZqRectsOverlap(const ZqRect& a, const ZqRect& b);
