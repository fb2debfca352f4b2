/*
 * Keeps a widget's pixels in an off-screen cairo image and composites that image onto a target
 * context. Invalidate gathers content rectangles in dirty_ and raises pending_; RedrawInvalid
 * takes the list and repaints it, and Present paints the bitmap and lowers pending_ again. The two
 * are separate: repainting leaves pending_ alone, and presenting leaves dirty_ alone. Drawing goes
 * through one shared context, so each successful BeginDraw needs its EndDraw before the next can
 * succeed. bitmap_ and graphics_.cr are set together or are both null.
 */
#include "gui/toolkit/core/zq_backing_surface_cairo.h"

#include <cmath>

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_window_port.h"

namespace {

constexpr ZqColor kMissedRepaint(255, 0, 0, 255);

bool StartsTransparent(const ZqBackingLayer* layer) {
  return !layer || layer->GetKind() == kZqLayerOverlay || layer->GetKind() == kZqLayerWidget;
}

}  // namespace

ZqBackingSurfaceCairo::ZqBackingSurfaceCairo(ZqWindowPort* port, ZqBackingLayer* layer, ZqWidget* widget,
                                             const ZqRect* rect)
    : ZqBackingSurface(layer, widget, rect), port_(port) {
  // May leave bitmap_ null; BeginDraw then returns null and the first fill is skipped.
  CreateBitmap(rect_.Size());
  if (ZqDrawContext* context = BeginDraw()) {
    // Content coordinates start at rect_'s corner, bitmap pixels at 0: with rect_.left at 40,
    // content x 50 lands in column 10.
    context->SetOrigin(ZqPoint(-rect_.left, -rect_.top));
    if (StartsTransparent(layer_)) {
      context->Clear(rect_);
    } else {
      context->FillRect(rect_, kMissedRepaint);
    }
    EndDraw();
  }
  Invalidate(nullptr);
}

ZqBackingSurfaceCairo::~ZqBackingSurfaceCairo() {
  // Detaches the context before FreeBitmap destroys the cairo_t it draws with.
  EndDraw();
  FreeBitmap();
}

void ZqBackingSurfaceCairo::CreateBitmap(ZqPoint size) {
  if (size.x <= 0 || size.y <= 0 || size.x > ZqBackingLayer::kMaxSide || size.y > ZqBackingLayer::kMaxSide) return;
  cairo_surface_t* bitmap = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.x, size.y);
  // cairo reports failure through an error object, not a null pointer, so the status is what
  // tells.
  if (cairo_surface_status(bitmap) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(bitmap);
    return;
  }
  cairo_t* cr = cairo_create(bitmap);
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    cairo_surface_destroy(bitmap);
    return;
  }
  bitmap_ = bitmap;
  graphics_.cr = cr;
  graphics_.lastStatus = CAIRO_STATUS_SUCCESS;
}

void ZqBackingSurfaceCairo::FreeBitmap() {
  if (graphics_.cr) cairo_destroy(graphics_.cr);
  graphics_.cr = nullptr;
  if (bitmap_) cairo_surface_destroy(bitmap_);
  bitmap_ = nullptr;
}

void ZqBackingSurfaceCairo::Resize(ZqPoint size) {
  // The attached context uses graphics_, whose cairo_t would be destroyed here, so a resize during
  // drawing changes nothing, not even rect_.
  if (drawing_) return;
  rect_.right = rect_.left + size.x;
  rect_.bottom = rect_.top + size.y;
  FreeBitmap();
  CreateBitmap(size);
  Invalidate(nullptr);
}

ZqDrawContext* ZqBackingSurfaceCairo::BeginDraw() {
  if (drawing_ || !bitmap_) return nullptr;
  drawing_ = 1;
  context_.Attach(&graphics_);
  return &context_;
}

void ZqBackingSurfaceCairo::EndDraw() {
  if (!drawing_) return;
  context_.Detach();
  drawing_ = 0;
}

ZqRect ZqBackingSurfaceCairo::ToWindow(const ZqRect& rect) const {
  ZqRect moved = rect;
  if (widget_) moved.Offset(widget_->GetOriginInRoot());
  return moved;
}

void ZqBackingSurfaceCairo::InvalidateWindow(const ZqRect& windowRect) {
  // The window's part: the window port collects the rectangle for its next
  // paint, except while it paints itself. A surface without a port has no
  // window to tell.
  if (port_ && !port_->IsPainting()) ZqInvalidateWindowRect(port_, windowRect);
}

void ZqBackingSurfaceCairo::Invalidate(const ZqRect* rect) {
  // Clipped to the surface; a rectangle wholly outside neither marks it pending nor reaches the
  // window.
  const ZqRect area = rect ? rect->Intersect(rect_) : rect_;
  if (area.IsEmpty()) return;
  dirty_.Add(area);
  pending_ = 1;
  InvalidateWindow(ToWindow(area));
}

void ZqBackingSurfaceCairo::ClearInvalid() {
  dirty_.Clear();
  pending_ = 0;
}

void ZqBackingSurfaceCairo::SetPending(int32_t pending) {
  // Sets the flag without touching dirty_, so the surface can be presented again without being
  // repainted.
  pending_ = pending;
  const bool widgetLayer = layer_ && layer_->GetKind() == kZqLayerWidget;
  InvalidateWindow(widgetLayer ? layer_->GetWindowRect() : ToWindow(rect_));
}

bool ZqBackingSurfaceCairo::Present(ZqDrawContext& target, float offsetX, float offsetY, uint8_t opacity) {
  // True means that a pending flag was consumed, even if there was no bitmap or cairo context to
  // paint with.
  if (!pending_) return false;
  ZqCairoGraphics* graphics = target.GetNativeContext();
  if (graphics && graphics->cr && bitmap_) {
    cairo_t* cr = graphics->cr;
    const ZqPoint at = GetWindowPosition();
    cairo_save(cr);
    cairo_set_source_surface(cr, bitmap_, at.x + static_cast<double>(offsetX), at.y + static_cast<double>(offsetY));
    // An offset of 3.0 keeps pixels on the grid and takes the nearest filter; 3.5 falls between
    // them and needs the bilinear one.
    const bool whole = offsetX == std::floor(offsetX) && offsetY == std::floor(offsetY);
    cairo_pattern_set_filter(cairo_get_source(cr), whole ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    if (opacity < 255) {
      cairo_paint_with_alpha(cr, opacity / 255.0);
    } else {
      cairo_paint(cr);
    }
    cairo_restore(cr);
    // A cairo_t keeps its first error, so one check after all the calls is enough. Success does
    // not overwrite an earlier lastStatus.
    const cairo_status_t status = cairo_status(cr);
    if (status != CAIRO_STATUS_SUCCESS) graphics->lastStatus = status;
  }
  pending_ = 0;
  return true;
}

void ZqBackingSurfaceCairo::RedrawInvalid() {
  ZqInvalidateList work;
  // Walking a local list lets RedrawRect lead to new Invalidate calls without disturbing the loop.
  work.Swap(dirty_);
  const bool opaque = widget_ && widget_->IsOpaque();
  for (const ZqRect& listed : work) {
    // Clipped again, because a Resize may have shrunk rect_ since the rectangle was listed.
    const ZqRect rect = listed.Intersect(rect_);
    if (rect.IsEmpty()) continue;
    // A widget that is not opaque would blend over its old pixels, so they are cleared first.
    // EndDraw comes before RedrawRect because a BeginDraw made in there would otherwise get null.
    if (!opaque && !drawing_) {
      if (ZqDrawContext* context = BeginDraw()) {
        context->SetOrigin(ZqPoint(-rect_.left, -rect_.top));
        context->Clear(rect);
        EndDraw();
      }
    }
    RedrawRect(rect);
  }
}
