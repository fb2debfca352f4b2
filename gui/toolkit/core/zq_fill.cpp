/*
 * Copies and reassigns widget backgrounds while keeping the image's reference count right.
 * Copying, assignment, tiling and destruction all change image_ through SetImage, which keeps one
 * reference per fill.
 */
#include "gui/toolkit/core/zq_fill.h"

#include <algorithm>

#include "gui/toolkit/draw/zq_image.h"

ZqFill::ZqFill(const ZqFill& other)
    : kind(other.kind), colorCount(other.colorCount), angle(other.angle) {
  std::copy(other.colors, other.colors + kMaxColors, colors);
  std::copy(other.stops, other.stops + kMaxColors, stops);
  // image_ is still null here, so this only adds a reference.
  SetImage(other.image_);
}

ZqFill& ZqFill::operator=(const ZqFill& other) {
  kind = other.kind;
  colorCount = other.colorCount;
  std::copy(other.colors, other.colors + kMaxColors, colors);
  std::copy(other.stops, other.stops + kMaxColors, stops);
  angle = other.angle;
  SetImage(other.image_);
  return *this;
}

ZqFill::~ZqFill() { SetImage(nullptr); }

// The temporary has no image, so assigning it also releases the current one.
void ZqFill::SetSolid(ZqColor color) { *this = ZqFill(color); }

// Colours, stops and angle keep their values.
void ZqFill::SetTiled(ZqImage* image) {
  kind = kZqFillTiled;
  SetImage(image);
}

void ZqFill::SetImage(ZqImage* image) {
  // The new reference first, so that assigning a fill its own image keeps it.
  if (image) image->AddRef();
  if (image_) image_->Release();
  image_ = image;
}
