// ZqBackingSurface: one tile of a backing layer: a rectangle of the layer
// widget's content with its own pixels, draw context and dirty rectangles.
// A surface cycles from invalidated (dirty, pending) through RedrawInvalid
// (pixels repainted) to Present (copied to the window, no longer pending).
// The layer owns its surfaces; the layer and the widget are not owned.
#pragma once

#include <cstdint>

#include "gui/toolkit/draw/zq_point.h"
#include "gui/toolkit/draw/zq_rect.h"

class ZqBackingLayer;
class ZqDrawContext;
class ZqWidget;

class ZqBackingSurface {
 public:
  // rect: the tile in the widget's content coordinates; null: the widget's
  // whole size at (0, 0).
  ZqBackingSurface(ZqBackingLayer* layer, ZqWidget* widget, const ZqRect* rect);
  ZqBackingSurface(const ZqBackingSurface&) = delete;
  ZqBackingSurface& operator=(const ZqBackingSurface&) = delete;

  // ---- Virtual operations, in their order ----

  virtual ~ZqBackingSurface();
  // Stored only.
  virtual void SetMode(int32_t mode);
  // rect in content coordinates (null: the whole surface); only the part
  // inside the surface counts. Marks it dirty and pending.
  virtual void Invalidate(const ZqRect* rect) = 0;
  // Forgets the dirty rectangles and the pending flag.
  virtual void ClearInvalid() = 0;
  // Whether the next Present copies the surface to the window.
  virtual void SetPending(int32_t pending) = 0;
  virtual int32_t IsPending() const = 0;
  // Copies a pending surface into target at its window position plus the
  // offsets, with opacity; false when it was not pending.
  virtual bool Present(ZqDrawContext& target, float offsetX, float offsetY, uint8_t opacity) = 0;
  // New pixels of size; the surface rect takes the size too.
  virtual void Resize(ZqPoint size) = 0;
  // The surface's own context, its origin at the surface's top-left pixel;
  // null while already drawing or without pixels. Ended by EndDraw.
  virtual ZqDrawContext* BeginDraw() = 0;
  virtual void EndDraw() = 0;
  virtual bool OwnsContext(const ZqDrawContext* context) const = 0;
  // Repaints every dirty rectangle, then forgets them; the surface stays
  // pending for the next Present.
  virtual void RedrawInvalid() = 0;

  // ---- The rest ----

  const ZqRect& GetRect() const { return rect_; }
  // Gives the surface another tile: the pixels follow a change of size.
  // True when the rectangle changed.
  bool SetRect(const ZqRect& rect);
  int32_t GetMode() const { return mode_; }
  ZqBackingLayer* GetLayer() const { return layer_; }
  ZqWidget* GetWidget() const { return widget_; }
  // Where the surface's top-left pixel goes in the window: past the
  // widget's origin in the root for most layers; for a kind-4 layer, its
  // place relative to the layer's own origin.
  ZqPoint GetWindowPosition() const;
  // That position with the surface's size.
  ZqRect GetWindowRect() const;
  // Repaints rect (content coordinates) through the layer's painter:
  // starting at the deepest widget that covers it, then the widgets lying
  // over that one.
  void RedrawRect(const ZqRect& rect);

 protected:
  ZqBackingLayer* layer_;
  ZqWidget* widget_;
  ZqRect rect_;
  int32_t mode_ = 0;
};
