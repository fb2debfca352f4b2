// ZqWindowDamage: what the window needs copied from its back buffer at the
// next paint. X keeps no update region for us, so the port keeps two
// records itself: the rectangles its own invalidations added, and the
// areas the server reported exposed. Exposed areas are the server's, not
// ours: when any came in, or when our own rectangles became too many to
// copy one by one, the paint copies their bounding rectangle instead.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/core/zq_invalidate_list.h"
#include "gui/toolkit/draw/zq_rect.h"

class ZqWindowDamage {
 public:
  // Beyond this many own rectangles one bounding rectangle is cheaper.
  static constexpr int32_t kMaxCopyRects = 16;

  // rect in client coordinates; overlapping own rectangles merge.
  void AddOwn(const ZqRect& rect);
  void AddExposed(const ZqRect& rect);

  bool IsEmpty() const { return own_.IsEmpty() && exposed_.empty(); }
  int32_t OwnCount() const { return own_.Count(); }
  int32_t ExposedCount() const { return static_cast<int32_t>(exposed_.size()); }

  // The rectangles to copy, each clipped to client, and forgets both
  // records: the own rectangles as they are when they are few and nothing
  // was exposed; otherwise their bounding rectangle with the exposed areas.
  std::vector<ZqRect> Take(const ZqRect& client);

 private:
  ZqInvalidateList own_;
  std::vector<ZqRect> exposed_;
};
