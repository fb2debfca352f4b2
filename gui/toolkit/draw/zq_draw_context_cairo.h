// The draw context on cairo. Its owner attaches a cairo_t (through a holder
// that also keeps the last cairo status) before drawing and detaches it
// after; while detached every drawing call is ignored.
//
// Pixel rules, so that pictures match what the skins were drawn for: pixel
// centres lie at whole coordinates, so strokes, outlines, paths, arcs,
// ellipses, polygons, curves and gradient ends are moved by half a device
// pixel, while rectangle fills, clears, clips and images stay on whole edges.
// Pens thinner than a device pixel draw one pixel wide; a pen of exactly 0
// draws aliased. Clips are never antialiased.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

#include "gui/toolkit/draw/draw_path.h"
#include "gui/toolkit/draw/font_selection.h"
#include "gui/toolkit/draw/zq_draw_context.h"

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

struct ZqCairoGraphics {
  cairo_t* cr = nullptr;
  cairo_status_t lastStatus = CAIRO_STATUS_SUCCESS;
};

class ZqDrawContextCairo : public ZqDrawContext {
 public:
  static constexpr int32_t kMaxRecordedStates = 1024;

  ZqDrawContextCairo();
  ~ZqDrawContextCairo() override;
  ZqDrawContextCairo(const ZqDrawContextCairo&) = delete;
  ZqDrawContextCairo& operator=(const ZqDrawContextCairo&) = delete;

  // Detaches first. The cairo_t's state is saved and given back at Detach.
  void Attach(ZqCairoGraphics* graphics);
  void Detach();

  void Reset() override;
  void SetOrigin(ZqPoint origin) override;
  ZqPoint GetOrigin() override { return origin_; }
  void Translate(ZqPoint delta) override;
  void ResetTransform() override;
  void SetPixelOffset(float x, float y) override;
  void PushClipRect(const ZqRect& rect) override;
  void PushClipRects(const ZqRect* rects, int32_t count) override;
  void PushExcludeRect(const ZqRect& rect) override;
  void PushExcludeRects(const ZqRect* rects, int32_t count) override;
  void PushClipPath() override;
  void PopState() override;
  void SetAntialias(bool on) override;
  void ResetAntialias() override;

  void DrawImage(ZqImage* image, const ZqRect& dest, int32_t frame, float opacity) override;
  void DrawImageAt(ZqImage* image, ZqPoint at, int32_t frame, float opacity) override;
  void BeginGroup() override;
  void EndGroup(float opacity) override;
  bool DrawImagePart(ZqImage* image, const ZqRect& source, const ZqRect& dest, int32_t frame,
                     float opacity) override;
  void DrawImageTransformed(ZqImage* image, ZqPoint dest, ZqPoint pivot, float degrees, float opacity) override;

  void Clear(const ZqRect& rect) override;
  void SetPixel(ZqPoint at, const ZqColor& color) override;
  void FillRect(const ZqRect& rect, const ZqColor& color) override;
  void FillRectGradient(const ZqRect& rect, ZqPoint start, ZqPoint end, const ZqColor* colors,
                        const float* positions, int32_t count) override;
  void FillRectTiled(const ZqRect& rect, ZqImage* image, ZqPoint offset) override;
  void DrawRect(const ZqRect& rect, const ZqColor& color, float width) override;
  void DrawLine(ZqPoint from, ZqPoint to, const ZqColor& color, float width) override;
  void DrawPolygon(const ZqPoint* points, int32_t count, const ZqColor& color, float width) override;
  void FillPolygon(const ZqPoint* points, int32_t count, const ZqColor& color) override;
  void DrawRoundRect(const ZqRect& rect, const ZqColor& color, float width, int32_t radius,
                     uint32_t corners) override;
  void FillRoundRect(const ZqRect& rect, const ZqColor& color, int32_t radius, uint32_t corners) override;
  void FillRoundRectGradient(const ZqRect& rect, int32_t radius, uint32_t corners, ZqPoint start, ZqPoint end,
                             const ZqColor* colors, const float* positions, int32_t count) override;
  void FillRoundRectTiled(const ZqRect& rect, int32_t radius, uint32_t corners, ZqImage* image,
                          ZqPoint offset) override;
  void DrawEllipse(const ZqRect& bounds, const ZqColor& color, float width) override;
  void FillEllipse(const ZqRect& bounds, const ZqColor& color) override;
  void DrawArc(const ZqRect& bounds, float start, float sweep, const ZqColor& color, float width) override;
  void DrawBezier(ZqPoint start, ZqPoint end, ZqPoint control1, ZqPoint control2, const ZqColor& color,
                  float width) override;

  void BeginPath(ZqPoint at) override;
  void MoveTo(ZqPoint at) override;
  void LineTo(ZqPoint to) override;
  void ReservedOperation() override {}
  void ArcTo(const ZqRect& bounds, float start, float sweep) override;
  void BezierTo(ZqPoint end, ZqPoint control1, ZqPoint control2) override;
  void StrokePath(const ZqColor& color, float width, bool close) override;
  void FillPath(const ZqColor& color) override;

  void SetFont(const ZqFont& font, int32_t size) override;
  void DrawText(ZqPoint baseline, const char* text, int32_t length, const ZqColor& color) override;
  void DrawTextEx(ZqPoint baseline, const char* text, int32_t length, const ZqColor& color, int32_t widthLimit,
                  int32_t trimMode, bool ellipsis) override;
  void DrawTextEffect(const ZqRect&, const char*, int32_t, const ZqColor&, uint8_t, ZqTextEffect) override {}
  float GetFontAscent() override;
  float GetFontAscent2() override { return GetFontAscent(); }
  float GetFontDescent() override;
  float GetLineSpacing() override;
  int32_t MeasureText(const char* text, int32_t length) override;
  // Left-to-right text only.
  bool MeasureTextPositions(const char* text, int32_t length, std::vector<double>* positions) override;

  ZqCairoGraphics* GetNativeContext() override { return graphics_; }

  // For checks and the toolkit's own bookkeeping.
  float PixelOffsetX() const { return static_cast<float>(offsetX_); }
  float PixelOffsetY() const { return static_cast<float>(offsetY_); }
  bool Antialias() const { return antialias_; }
  int32_t RecordedStates() const { return recorded_; }
  bool PathOpen() const { return pathOpen_; }
  const ZqFontSelection& Font() const { return font_; }

 private:
  cairo_t* Cr() const { return graphics_ ? graphics_->cr : nullptr; }
  void Record();
  // Saves the state while fewer than kMaxRecordedStates are recorded; false
  // when detached. recorded tells whether this push is one PopState undoes.
  bool Push(bool* recorded = nullptr);
  void ApplyAntialias(bool on);
  void SetColor(const ZqColor& color);
  // Half a device pixel in user space: what paths (which carry the pixel
  // offset already) are moved by.
  void HalfPixel(double* dx, double* dy) const;
  // Half a device pixel plus the pixel offset: what stroked and outlined
  // shapes are moved by.
  void StrokeShift(double* dx, double* dy) const;
  // Sets the pen on cr: the width (at least one device pixel), caps and
  // joins; false when the pen draws aliased.
  bool SetPen(float width, cairo_line_cap_t cap);
  void StrokeShape(const ZqDrawPath& path, const ZqColor& color, float width, cairo_line_cap_t cap,
                   cairo_line_join_t join);
  void FillShape(const ZqDrawPath& path, const ZqColor& color, cairo_fill_rule_t rule);
  void RoundRectPath(double x, double y, double w, double h, int32_t radius, uint32_t corners,
                     ZqDrawPath* path) const;
  void EllipsePath(double x, double y, double w, double h, ZqDrawPath* path) const;
  void ArcPath(double x, double y, double w, double h, float start, float sweep, ZqDrawPath* path) const;
  void ClipToRects(const ZqRect* rects, int32_t count);
  void ExcludeRect(const ZqRect& rect);
  void ClipToRoundRect(const ZqRect& rect, int32_t radius, uint32_t corners);
  // Paints surface (already placed by pattern's matrix) inside the user
  // rectangle, with the opacity.
  void PaintImage(cairo_pattern_t* pattern, double x, double y, double w, double h, float opacity);
  cairo_pattern_t* FramePattern(ZqImage* image, int32_t x, int32_t y, int32_t w, int32_t h);
  bool EnsureTextObjects();
  void ReleaseTextObjects();
  // The layout holding text cut at its end; false when there is nothing to
  // lay out.
  bool LayOut(const char* text, int32_t length);
  // Cuts the laid-out text to the whole characters that fit the width;
  // false when none does.
  bool CutToWidth(int32_t widthLimit);

  ZqCairoGraphics* graphics_ = nullptr;
  // Groups begun and not yet ended.
  int32_t groups_ = 0;
  ZqPoint origin_;
  double offsetX_ = 0;
  double offsetY_ = 0;
  ZqFontSelection font_;
  bool antialias_ = true;
  bool pathOpen_ = false;
  ZqDrawPath path_;
  ZqPoint current_;
  int32_t recorded_ = 0;
  // The antialias byte belongs to the saved state, as cairo's own setting
  // does.
  bool savedAntialias_[kMaxRecordedStates] = {};
  PangoContext* pango_ = nullptr;
  PangoLayout* layout_ = nullptr;
  PangoFontDescription* description_ = nullptr;
  int32_t describedResolution_ = -1;
  int32_t describedSize_ = -1;
  // The text the layout holds, when it holds it whole and unformatted.
  std::string laidOut_;
  bool layoutPlain_ = false;
  // The transform the pango context was last brought up to date with.
  double syncedMatrix_[4] = {};
  bool contextSynced_ = false;
};
