// ZqFill: a widget background, held by value: a solid colour, a linear
// gradient of up to four colours, or a tiled image. A fill holds one
// reference to its image; copies hold their own.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/zq_color.h"

class ZqImage;

enum ZqFillKind : int32_t {
  kZqFillSolid = 0,
  kZqFillGradient = 1,
  kZqFillTiled = 2,
};

class ZqFill {
 public:
  static constexpr int32_t kMaxColors = 4;

  ZqFill() = default;
  // Solid in color.
  explicit ZqFill(ZqColor color) { colors[0] = color; }
  ZqFill(const ZqFill& other);
  ZqFill& operator=(const ZqFill& other);
  ~ZqFill();

  // Everything else is reset and the image released.
  void SetSolid(ZqColor color);
  // Retains image (which may be null); the old one is released.
  void SetTiled(ZqImage* image);

  ZqImage* Image() const { return image_; }

  int32_t kind = kZqFillSolid;
  int32_t colorCount = 1;  // of a gradient, 1 to 4
  ZqColor colors[kMaxColors] = {};
  float stops[kMaxColors] = {};  // in 0..1
  int32_t angle = 0;             // of a gradient, in degrees

 private:
  void SetImage(ZqImage* image);

  ZqImage* image_ = nullptr;
};
