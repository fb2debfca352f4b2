// Attaching, the saved-state stack, transforms, clips and antialiasing.
#include <algorithm>
#include <cmath>

#include "gui/toolkit/draw/draw_geometry.h"
#include "gui/toolkit/draw/draw_options.h"
#include "gui/toolkit/draw/zq_draw_context_cairo.h"

ZqDrawContextCairo::ZqDrawContextCairo() = default;

ZqDrawContextCairo::~ZqDrawContextCairo() {
  Detach();
  ReleaseTextObjects();
}

void ZqDrawContextCairo::Attach(ZqCairoGraphics* graphics) {
  Detach();
  if (!graphics || !graphics->cr) return;
  graphics_ = graphics;
  cairo_t* cr = graphics->cr;
  // The owner's state, given back at Detach.
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  cairo_new_path(cr);
  // cairo's default 0.1 leaves scaled ellipses' edge pixels visibly off.
  cairo_set_tolerance(cr, 0.01);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  ResetAntialias();
  // The initial state Reset returns to.
  cairo_save(cr);
  origin_ = {};
  offsetX_ = offsetY_ = 0;
  path_.Clear();
  pathOpen_ = false;
  current_ = {};
  recorded_ = 0;
  Record();
}

void ZqDrawContextCairo::Detach() {
  // The font goes with the graphics, and with it the text objects, which
  // hold the runtime's font map.
  font_.Clear();
  ReleaseTextObjects();
  pathOpen_ = false;
  path_.Clear();
  current_ = {};
  if (!graphics_) return;
  cairo_t* cr = graphics_->cr;
  // Pushes not popped are unwound too, so that the owner gets its cairo_t
  // back exactly as it gave it.
  for (; recorded_ > 0; --recorded_) cairo_restore(cr);
  cairo_restore(cr);
  cairo_restore(cr);
  Record();
  graphics_ = nullptr;
}

void ZqDrawContextCairo::Record() {
  if (graphics_ && graphics_->cr) graphics_->lastStatus = cairo_status(graphics_->cr);
}

void ZqDrawContextCairo::Reset() {
  cairo_t* cr = Cr();
  if (!cr) return;
  for (; recorded_ > 0; --recorded_) cairo_restore(cr);
  cairo_restore(cr);
  antialias_ = cairo_get_antialias(cr) != CAIRO_ANTIALIAS_NONE;
  cairo_save(cr);
  origin_ = {};
  offsetX_ = offsetY_ = 0;
  path_.Clear();
  pathOpen_ = false;
  current_ = {};
  font_.Clear();
  Record();
}

void ZqDrawContextCairo::SetOrigin(ZqPoint origin) {
  cairo_t* cr = Cr();
  if (!cr) return;
  origin_ = origin;
  cairo_identity_matrix(cr);
  cairo_translate(cr, origin.x, origin.y);
}

void ZqDrawContextCairo::Translate(ZqPoint delta) {
  cairo_t* cr = Cr();
  if (!cr) return;
  origin_ = origin_ + delta;
  cairo_translate(cr, delta.x, delta.y);
}

void ZqDrawContextCairo::ResetTransform() {
  if (cairo_t* cr = Cr()) cairo_identity_matrix(cr);
}

void ZqDrawContextCairo::SetPixelOffset(float x, float y) {
  if (!Cr()) return;
  offsetX_ = ZqClampPixelOffset(x);
  offsetY_ = ZqClampPixelOffset(y);
}

bool ZqDrawContextCairo::Push(bool* recorded) {
  cairo_t* cr = Cr();
  if (recorded) *recorded = false;
  if (!cr) return false;
  // Past the recorded depth a push changes the clip without saving: the
  // pop of the deepest recorded state undoes it along with its own.
  if (recorded_ < kMaxRecordedStates) {
    cairo_save(cr);
    savedAntialias_[recorded_++] = antialias_;
    if (recorded) *recorded = true;
  }
  return true;
}

void ZqDrawContextCairo::PopState() {
  cairo_t* cr = Cr();
  if (!cr || recorded_ == 0) return;
  cairo_restore(cr);
  antialias_ = savedAntialias_[--recorded_];
  Record();
}

void ZqDrawContextCairo::ClipToRects(const ZqRect* rects, int32_t count) {
  cairo_t* cr = Cr();
  cairo_new_path(cr);
  for (int32_t i = 0; i < count; ++i) {
    const ZqRect& r = rects[i];
    if (r.IsEmpty()) continue;
    ZqAddClampedRect(cr, r.left + offsetX_, r.top + offsetY_, r.right + offsetX_,
                   r.bottom + offsetY_);
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_clip(cr);
  ApplyAntialias(antialias_);
  Record();
}

void ZqDrawContextCairo::ExcludeRect(const ZqRect& rect) {
  cairo_t* cr = Cr();
  if (rect.IsEmpty()) return;
  // The clip's own extents with the rectangle cut out of them, even-odd.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  cairo_new_path(cr);
  ZqAddClampedRect(cr, x1, y1, x2, y2);
  ZqAddClampedRect(cr, rect.left + offsetX_, rect.top + offsetY_, rect.right + offsetX_,
                   rect.bottom + offsetY_);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_clip(cr);
  ApplyAntialias(antialias_);
  Record();
}

void ZqDrawContextCairo::PushClipRect(const ZqRect& rect) {
  if (Push()) ClipToRects(&rect, 1);
}

void ZqDrawContextCairo::PushClipRects(const ZqRect* rects, int32_t count) {
  if (!rects || count <= 0) return;
  if (Push()) ClipToRects(rects, count);
}

void ZqDrawContextCairo::PushExcludeRect(const ZqRect& rect) {
  if (Push()) ExcludeRect(rect);
}

void ZqDrawContextCairo::PushExcludeRects(const ZqRect* rects, int32_t count) {
  if (!rects || count <= 0 || !Push()) return;
  // One rectangle at a time: even-odd over overlapping ones would put their
  // common part back.
  for (int32_t i = 0; i < count; ++i) ExcludeRect(rects[i]);
}

void ZqDrawContextCairo::PushClipPath() {
  pathOpen_ = false;
  cairo_t* cr = Cr();
  if (!Push()) return;
  double dx = 0, dy = 0;
  HalfPixel(&dx, &dy);
  path_.Replay(cr, dx, dy);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_clip(cr);
  ApplyAntialias(antialias_);
  Record();
}

void ZqDrawContextCairo::SetAntialias(bool on) {
  if (!Cr()) return;
  antialias_ = on;
  ApplyAntialias(on);
}

void ZqDrawContextCairo::ResetAntialias() { SetAntialias(!ZqAntialiasOffByDefault()); }

void ZqDrawContextCairo::ApplyAntialias(bool on) {
  if (cairo_t* cr = Cr()) cairo_set_antialias(cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void ZqDrawContextCairo::HalfPixel(double* dx, double* dy) const {
  *dx = 0.5;
  *dy = 0.5;
  if (cairo_t* cr = Cr()) cairo_device_to_user_distance(cr, dx, dy);
}

void ZqDrawContextCairo::StrokeShift(double* dx, double* dy) const {
  HalfPixel(dx, dy);
  *dx += offsetX_;
  *dy += offsetY_;
}
