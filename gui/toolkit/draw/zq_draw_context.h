// The toolkit's one drawing interface: every widget paints through it, and
// backing surfaces, the window port and off-screen contexts render through
// it. Coordinates are whole pixels in the context's current space;
// rectangles exclude their right and bottom edges. Failures are kept as the
// last status of the native graphics and never reported; a context without
// graphics ignores drawing calls.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/draw/zq_color.h"
#include "gui/toolkit/draw/zq_font.h"
#include "gui/toolkit/draw/zq_point.h"
#include "gui/toolkit/draw/zq_rect.h"

class ZqImage;
struct ZqCairoGraphics;

// Carried for the text items' effect mode; no drawing uses it yet.
struct ZqTextEffect {
  int32_t values[5] = {0, 0, 0, 1, 0};
};

class ZqDrawContext {
 public:
  virtual ~ZqDrawContext() = default;

  // Back to the state right after attaching: no pushes, origin and pixel
  // offset zero, no transform, clip or path, no font.
  virtual void Reset() = 0;
  // Replaces the transform by a translation to origin.
  virtual void SetOrigin(ZqPoint origin) = 0;
  virtual ZqPoint GetOrigin() = 0;
  virtual void Translate(ZqPoint delta) = 0;
  // The stored origin stays as it is.
  virtual void ResetTransform() = 0;
  // Added to the coordinates of drawing operations; each clamped to -1..1.
  virtual void SetPixelOffset(float x, float y) = 0;

  // Each push saves the state and is undone by one PopState.
  virtual void PushClipRect(const ZqRect& rect) = 0;
  // The union of the rectangles; a count of 0 pushes nothing.
  virtual void PushClipRects(const ZqRect* rects, int32_t count) = 0;
  virtual void PushExcludeRect(const ZqRect& rect) = 0;
  virtual void PushExcludeRects(const ZqRect* rects, int32_t count) = 0;
  // Closes an open path, then clips to it.
  virtual void PushClipPath() = 0;
  virtual void PopState() = 0;

  virtual void SetAntialias(bool on) = 0;
  // On, unless the toolkit's options turn it off by default.
  virtual void ResetAntialias() = 0;

  // A frame of -1 (or one the grid does not have) is the whole image.
  // Opacity is 0..1.
  virtual void DrawImage(ZqImage* image, const ZqRect& dest, int32_t frame, float opacity) = 0;
  virtual void DrawImageAt(ZqImage* image, ZqPoint at, int32_t frame, float opacity) = 0;
  // What is drawn from BeginGroup to its EndGroup is composited as one
  // picture at opacity (0..1): pictures stacked inside keep their look, the
  // lower showing through the upper no more than at full strength. Clips
  // pushed inside are popped before EndGroup.
  virtual void BeginGroup() = 0;
  virtual void EndGroup(float opacity) = 0;
  // source is relative to the frame's cell; false, drawing nothing, when it
  // reaches outside the image.
  virtual bool DrawImagePart(ZqImage* image, const ZqRect& source, const ZqRect& dest, int32_t frame,
                             float opacity) = 0;
  // The whole image, its pivot placed at dest, turned by degrees (positive:
  // counter-clockwise on screen).
  virtual void DrawImageTransformed(ZqImage* image, ZqPoint dest, ZqPoint pivot, float degrees, float opacity) = 0;

  // Fully transparent inside rect.
  virtual void Clear(const ZqRect& rect) = 0;
  virtual void SetPixel(ZqPoint at, const ZqColor& color) = 0;
  virtual void FillRect(const ZqRect& rect, const ZqColor& color) = 0;
  // From the first colour at start to the last (of at most four) at end; the
  // first holds up to positions[0], the last from positions[last] on.
  virtual void FillRectGradient(const ZqRect& rect, ZqPoint start, ZqPoint end, const ZqColor* colors,
                                const float* positions, int32_t count) = 0;
  virtual void FillRectTiled(const ZqRect& rect, ZqImage* image, ZqPoint offset) = 0;
  // Outlines lie on the rectangle's last row and column.
  virtual void DrawRect(const ZqRect& rect, const ZqColor& color, float width) = 0;
  virtual void DrawLine(ZqPoint from, ZqPoint to, const ZqColor& color, float width) = 0;
  virtual void DrawPolygon(const ZqPoint* points, int32_t count, const ZqColor& color, float width) = 0;
  virtual void FillPolygon(const ZqPoint* points, int32_t count, const ZqColor& color) = 0;
  // Corner mask bits: 1 top-left, 2 top-right, 4 bottom-left, 8 bottom-right.
  virtual void DrawRoundRect(const ZqRect& rect, const ZqColor& color, float width, int32_t radius,
                             uint32_t corners) = 0;
  virtual void FillRoundRect(const ZqRect& rect, const ZqColor& color, int32_t radius, uint32_t corners) = 0;
  virtual void FillRoundRectGradient(const ZqRect& rect, int32_t radius, uint32_t corners, ZqPoint start,
                                     ZqPoint end, const ZqColor* colors, const float* positions,
                                     int32_t count) = 0;
  virtual void FillRoundRectTiled(const ZqRect& rect, int32_t radius, uint32_t corners, ZqImage* image,
                                  ZqPoint offset) = 0;
  virtual void DrawEllipse(const ZqRect& bounds, const ZqColor& color, float width) = 0;
  virtual void FillEllipse(const ZqRect& bounds, const ZqColor& color) = 0;
  // Degrees, clockwise on screen from the positive x axis.
  virtual void DrawArc(const ZqRect& bounds, float start, float sweep, const ZqColor& color, float width) = 0;
  virtual void DrawBezier(ZqPoint start, ZqPoint end, ZqPoint control1, ZqPoint control2, const ZqColor& color,
                          float width) = 0;

  // Paths: BeginPath empties the path and opens it; building calls on a
  // closed path are ignored; the figures stay until the next BeginPath.
  virtual void BeginPath(ZqPoint at) = 0;
  virtual void MoveTo(ZqPoint at) = 0;
  virtual void LineTo(ZqPoint to) = 0;
  virtual void ReservedOperation() = 0;
  virtual void ArcTo(const ZqRect& bounds, float start, float sweep) = 0;
  virtual void BezierTo(ZqPoint end, ZqPoint control1, ZqPoint control2) = 0;
  virtual void StrokePath(const ZqColor& color, float width, bool close) = 0;
  virtual void FillPath(const ZqColor& color) = 0;

  // size: the em size in pixels.
  virtual void SetFont(const ZqFont& font, int32_t size) = 0;
  // Text by its baseline; it ends at length bytes, a NUL or the first byte
  // that is not UTF-8.
  virtual void DrawText(ZqPoint baseline, const char* text, int32_t length, const ZqColor& color) = 0;
  // With a width limit and a trim mode, the text is cut to the limit:
  // ellipsis ends it with "…", otherwise whole characters that fit remain.
  virtual void DrawTextEx(ZqPoint baseline, const char* text, int32_t length, const ZqColor& color,
                          int32_t widthLimit, int32_t trimMode, bool ellipsis) = 0;
  virtual void DrawTextEffect(const ZqRect& rect, const char* text, int32_t length, const ZqColor& color,
                              uint8_t alignment, ZqTextEffect effect) = 0;
  virtual float GetFontAscent() = 0;
  // The same value as GetFontAscent.
  virtual float GetFontAscent2() = 0;
  virtual float GetFontDescent() = 0;
  virtual float GetLineSpacing() = 0;
  virtual int32_t MeasureText(const char* text, int32_t length) = 0;
  // From one layout of the whole text, length + 1 unrounded x positions:
  // where the character at each byte offset begins (the end at length),
  // every line starting at 0, so that word wrapping can estimate the width
  // of many parts of a text at the cost of one. False, leaving positions
  // empty, where the context cannot tell; callers then measure each part.
  virtual bool MeasureTextPositions(const char* text, int32_t length, std::vector<double>* positions) {
    (void)text;
    (void)length;
    positions->clear();
    return false;
  }

  // A new image (one reference) of what was drawn, where the context has
  // pixels of its own.
  virtual ZqImage* CreateSnapshotImage() { return nullptr; }
  virtual ZqCairoGraphics* GetNativeContext() = 0;
};
