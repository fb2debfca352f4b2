/*
 * Caches the last resolved face and scales its design metrics to the current size on request.
 */
#include "gui/toolkit/draw/font_selection.h"

bool ZqFontSelection::Select(const ZqFont& font, int32_t size) {
  size_ = size;
  // After a failed resolve hasFace_ is false, so selecting the same font tries again.
  if (hasFace_ && font == font_) return false;
  ++resolutions_;
  ZqResolvedFont resolved;
  hasFace_ = ZqResolveFont(font, size, &resolved);
  face_ = hasFace_ ? resolved.face : ZqFontFace();
  font_ = font;
  return true;
}

void ZqFontSelection::Clear() {
  font_.Clear();
  face_ = ZqFontFace();
  hasFace_ = false;
  size_ = 0;
}

float ZqFontSelection::Scaled(double design) const {
  if (!hasFace_) return static_cast<float>(size_);
  return static_cast<float>(design * size_ / face_.unitsPerEm);
}
