// A draw context on pixels of its own that also writes down every text it
// is asked to draw and every clip it is given, so that tests see where and
// how a text item placed its lines as well as what reached the pixels.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "gui/toolkit/draw/zq_draw_context_cairo.h"

class ZqRecordingContext : public ZqDrawContextCairo {
 public:
  struct Text {
    ZqPoint at;
    std::string text;
    ZqColor color;
    bool trimmed = false;  // through DrawTextEx
    int32_t widthLimit = 0;
    int32_t trimMode = 0;
    bool ellipsis = false;
  };
  // An image drawn: at its destination (the top-left corner alone for
  // DrawImageAt, an empty rectangle there).
  struct Picture {
    ZqRect dest;
    int32_t frame = 0;
    float opacity = 1;
  };
  struct Effect {
    ZqRect rect;
    std::string text;
    ZqColor color;
    uint8_t alignment = 0;
  };

  ZqRecordingContext(int32_t width, int32_t height);
  ~ZqRecordingContext() override;

  void DrawText(ZqPoint baseline, const char* text, int32_t length, const ZqColor& color) override;
  void DrawTextEx(ZqPoint baseline, const char* text, int32_t length, const ZqColor& color, int32_t widthLimit,
                  int32_t trimMode, bool ellipsis) override;
  void DrawTextEffect(const ZqRect& rect, const char* text, int32_t length, const ZqColor& color,
                      uint8_t alignment, ZqTextEffect effect) override;
  void FillPolygon(const ZqPoint* points, int32_t count, const ZqColor& color) override;
  void DrawImage(ZqImage* image, const ZqRect& dest, int32_t frame, float opacity) override;
  void DrawImageAt(ZqImage* image, ZqPoint at, int32_t frame, float opacity) override;
  void PushClipRect(const ZqRect& rect) override;
  void PopState() override;

  // Straight 0xAARRGGBB.
  uint32_t Pixel(int32_t x, int32_t y);
  // Whether any pixel of column x holds ink.
  bool ColumnInked(int32_t x);

  std::vector<Text> texts;
  std::vector<Effect> effects;
  std::vector<ZqRect> clips;
  std::vector<Picture> pictures;
  // Each polygon's points in the context's coordinates before its origin
  // moved: the origin at the call added.
  std::vector<std::vector<ZqPoint>> polygons;
  int32_t depth = 0;

 private:
  cairo_surface_t* surface_;
  ZqCairoGraphics graphics_;
  int32_t width_;
  int32_t height_;
};
