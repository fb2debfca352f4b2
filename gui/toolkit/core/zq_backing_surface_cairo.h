// ZqBackingSurfaceCairo: a backing surface over a premultiplied ARGB32
// cairo image surface, drawn through a draw context of its own. New
// surfaces of the root's and of scrolled layers start opaque red, so that a
// repaint that was missed shows; those of overlays and widget layers start
// transparent.
#pragma once

#include <cairo.h>

#include <cstdint>

#include "gui/toolkit/core/zq_backing_surface.h"
#include "gui/toolkit/core/zq_invalidate_list.h"
#include "gui/toolkit/draw/zq_draw_context_cairo.h"

class ZqWindowPort;

class ZqBackingSurfaceCairo : public ZqBackingSurface {
 public:
  // port may be null: then no window invalidation is sent.
  ZqBackingSurfaceCairo(ZqWindowPort* port, ZqBackingLayer* layer, ZqWidget* widget, const ZqRect* rect);
  // Ends drawing and frees the pixels.
  ~ZqBackingSurfaceCairo() override;

  void Invalidate(const ZqRect* rect) override;
  void ClearInvalid() override;
  void SetPending(int32_t pending) override;
  int32_t IsPending() const override { return pending_; }
  // Placed unscaled at the window position plus the offsets: whole offsets
  // copy pixels exactly, a fraction samples between neighbours. Opacity
  // below 255 scales the surface's alpha.
  bool Present(ZqDrawContext& target, float offsetX, float offsetY, uint8_t opacity) override;
  void Resize(ZqPoint size) override;
  ZqDrawContext* BeginDraw() override;
  void EndDraw() override;
  bool OwnsContext(const ZqDrawContext* context) const override { return context == &context_; }
  // Rectangles invalidated while the repaint runs stay for the next one.
  void RedrawInvalid() override;

  cairo_surface_t* GetBitmap() const { return bitmap_; }
  const ZqInvalidateList& GetDirtyList() const { return dirty_; }
  bool IsDrawing() const { return drawing_ != 0; }
  ZqWindowPort* GetWindowPort() const { return port_; }

 private:
  // None for a side of 0 or less or above the layer's largest side.
  void CreateBitmap(ZqPoint size);
  void FreeBitmap();
  // rect in content coordinates, moved to the window.
  ZqRect ToWindow(const ZqRect& rect) const;
  void InvalidateWindow(const ZqRect& windowRect);

  uint8_t drawing_ = 0;
  ZqDrawContextCairo context_;
  cairo_surface_t* bitmap_ = nullptr;
  ZqCairoGraphics graphics_;
  ZqInvalidateList dirty_;
  int32_t pending_ = 0;
  ZqWindowPort* port_;
};
