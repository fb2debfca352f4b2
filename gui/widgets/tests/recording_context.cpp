/*
 * Draws through cairo into an ARGB32 image in memory and notes the arguments of the calls on the
 * way. The overrides first append to a public list or adjust depth, then pass the call to the
 * cairo base class, except for text effects, which are just noted. A test can therefore check the
 * request in the lists and the result through Pixel.
 */
#include "gui/widgets/tests/recording_context.h"

#include <cstring>

#include "gui/toolkit/draw/premultiply.h"

namespace {

// A negative length means zero-terminated text, otherwise exactly length bytes are taken; a null
// pointer gives an empty string.
std::string Bytes(const char* text, int32_t length) {
  if (!text) return {};
  return length < 0 ? std::string(text) : std::string(text, static_cast<size_t>(length));
}

}  // namespace

ZqRecordingContext::ZqRecordingContext(int32_t width, int32_t height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), width_(width), height_(height) {
  // The cairo context is created before Attach, so the base class is never handed a graphics_
  // without one; the destructor detaches before destroying it.
  graphics_.cr = cairo_create(surface_);
  Attach(&graphics_);
}

ZqRecordingContext::~ZqRecordingContext() {
  Detach();
  cairo_destroy(graphics_.cr);
  cairo_surface_destroy(surface_);
}

void ZqRecordingContext::DrawText(ZqPoint baseline, const char* text, int32_t length, const ZqColor& color) {
  texts.push_back({baseline, Bytes(text, length), color});
  // The qualified call skips this class's own DrawTextEx, which would note the same text a second
  // time as trimmed.
  ZqDrawContextCairo::DrawTextEx(baseline, text, length, color, 0, 0, false);
}

void ZqRecordingContext::DrawTextEx(ZqPoint baseline, const char* text, int32_t length, const ZqColor& color,
                                    int32_t widthLimit, int32_t trimMode, bool ellipsis) {
  texts.push_back({baseline, Bytes(text, length), color, true, widthLimit, trimMode, ellipsis});
  ZqDrawContextCairo::DrawTextEx(baseline, text, length, color, widthLimit, trimMode, ellipsis);
}

void ZqRecordingContext::DrawTextEffect(const ZqRect& rect, const char* text, int32_t length, const ZqColor& color,
                                        uint8_t alignment, ZqTextEffect) {
  effects.push_back({rect, Bytes(text, length), color, alignment});
}

void ZqRecordingContext::FillPolygon(const ZqPoint* points, int32_t count, const ZqColor& color) {
  const ZqPoint origin = GetOrigin();
  std::vector<ZqPoint> moved;
  // A point (3, 4) under an origin of (10, 20) is noted as (13, 24), while the drawing below still
  // gets the unmoved points.
  for (int32_t i = 0; i < count; ++i) moved.push_back(ZqPoint(points[i].x + origin.x, points[i].y + origin.y));
  polygons.push_back(moved);
  ZqDrawContextCairo::FillPolygon(points, count, color);
}

void ZqRecordingContext::DrawImage(ZqImage* image, const ZqRect& dest, int32_t frame, float opacity) {
  pictures.push_back({dest, frame, opacity});
  ZqDrawContextCairo::DrawImage(image, dest, frame, opacity);
}

void ZqRecordingContext::DrawImageAt(ZqImage* image, ZqPoint at, int32_t frame, float opacity) {
  pictures.push_back({ZqRect(at.x, at.y, at.x, at.y), frame, opacity});
  ZqDrawContextCairo::DrawImageAt(image, at, frame, opacity);
}

void ZqRecordingContext::PushClipRect(const ZqRect& rect) {
  clips.push_back(rect);
  ++depth;
  ZqDrawContextCairo::PushClipRect(rect);
}

void ZqRecordingContext::PopState() {
  --depth;
  ZqDrawContextCairo::PopState();
}

uint32_t ZqRecordingContext::Pixel(int32_t x, int32_t y) {
  // Cairo may hold back drawing, so it must be flushed before the pixel memory is read directly.
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  uint32_t value;
  // Rows are stride bytes apart, which can be more than width * 4; x and y must lie on the
  // surface.
  std::memcpy(&value, data + y * stride + x * 4, 4);
  return ZqUnpremultiply(value);
}

bool ZqRecordingContext::ColumnInked(int32_t x) {
  for (int32_t y = 0; y < height_; ++y) {
    if ((Pixel(x, y) >> 24) != 0) return true;
  }
  return false;
}
