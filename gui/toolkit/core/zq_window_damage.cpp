/*
 * Gathers damage between paints and hands it over as rectangles to copy; Take empties both
 * records, so a second call with nothing added returns an empty list.
 */
#include "gui/toolkit/core/zq_window_damage.h"

void ZqWindowDamage::AddOwn(const ZqRect& rect) { own_.Add(rect); }

void ZqWindowDamage::AddExposed(const ZqRect& rect) {
  if (!rect.IsEmpty()) exposed_.push_back(rect);
}

std::vector<ZqRect> ZqWindowDamage::Take(const ZqRect& client) {
  std::vector<ZqRect> copies;
  // Sixteen own rectangles are still copied one by one; a seventeenth joins them all into one.
  if (exposed_.empty() && own_.Count() <= kMaxCopyRects) {
    for (const ZqRect& rect : own_) {
      const ZqRect clipped = rect.Intersect(client);
      if (!clipped.IsEmpty()) copies.push_back(clipped);
    }
  } else {
    ZqRect bounds;
    for (const ZqRect& rect : own_) bounds = bounds.Union(rect);
    for (const ZqRect& rect : exposed_) bounds = bounds.Union(rect);
    bounds = bounds.Intersect(client);
    if (!bounds.IsEmpty()) copies.push_back(bounds);
  }
  own_.Clear();
  exposed_.clear();
  return copies;
}
