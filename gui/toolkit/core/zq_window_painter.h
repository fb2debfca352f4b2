// ZqWindowPainter: the painting half of a window port, the same for every
// backend. It collects invalidations (a pending paint list for the root's
// PaintRect and the window damage to copy), owns the back buffer and its
// draw context, and runs one paint: the pending rectangles repainted, the
// backing layers redrawn and composited into the back buffer in tree
// order, and the damaged rectangles copied to the window. It also makes
// the port's captures and backing layers.
//
// The port owns one and forwards its ZqWindowPort calls to it; it calls
// Paint once per pass of its loop, after the events are drained, so that
// any number of invalidations between two passes make a single paint.
// UI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/core/zq_back_buffer.h"
#include "gui/toolkit/core/zq_invalidate_list.h"
#include "gui/toolkit/core/zq_window_damage.h"
#include "gui/toolkit/draw/zq_point.h"
#include "gui/toolkit/draw/zq_rect.h"

class ZqBackingLayer;
class ZqDrawContext;
class ZqImage;
class ZqWidget;
class ZqWindowCopyTarget;
class ZqWindowPort;

// What a port draws over the composited tree in every paint, such as its
// line editor: opaque over its whole rectangle (client coordinates).
class ZqWindowOverlay {
 public:
  virtual ZqRect GetOverlayRect() const = 0;
  // The context stands at client coordinates, clipped to what is copied.
  virtual void DrawOverlay(ZqDrawContext& context) = 0;

 protected:
  ~ZqWindowOverlay() = default;
};

class ZqWindowPainter {
 public:
  // port gives the root and the client size; not owned.
  explicit ZqWindowPainter(ZqWindowPort* port);
  ZqWindowPainter(const ZqWindowPainter&) = delete;
  ZqWindowPainter& operator=(const ZqWindowPainter&) = delete;

  // ---- The back buffer ----

  // At attach: the screen's size (headless: the size given).
  bool CreateBackBuffer(ZqPoint size);
  // The client area has a new size: beyond the back buffer, a buffer of
  // the client size replaces it, and the next paint is complete.
  void OnClientSize(ZqPoint client);
  // Gone at detach: no context, no copies.
  void FreeBackBuffer() { buffer_.Free(); }
  const ZqBackBuffer& BackBuffer() const { return buffer_; }
  ZqDrawContext* GetDrawContext() { return buffer_.GetDrawContext(); }
  void ReleaseDrawContext() { buffer_.ReleaseDrawContext(); }
  // rect of what was last painted, alpha forced to 255; null outside the
  // client area or without a back buffer.
  ZqImage* CaptureRect(const ZqRect& rect) const;

  // ---- Invalidation ----

  // The port's InvalidateRect (rect null: everything): the window damage,
  // and (unless the toolkit draws at once) the pending paint list.
  void InvalidateRect(const ZqRect* rect);
  // Window damage alone: pixels to copy again, nothing to repaint.
  void MarkWindowDamage(const ZqRect& rect) { damage_.AddOwn(rect); }
  // An area the window system reported exposed.
  void AddExposed(const ZqRect& rect) { damage_.AddExposed(rect); }
  bool NeedsPaint() const { return !damage_.IsEmpty() || !pending_.IsEmpty(); }
  bool IsPainting() const { return painting_ != 0; }
  const ZqInvalidateList& PendingPaints() const { return pending_; }
  const ZqWindowDamage& Damage() const { return damage_; }

  // ---- Painting ----

  // Drawn last in every paint where the copies meet its rectangle; null:
  // none. Not owned.
  void SetOverlay(ZqWindowOverlay* overlay) { overlay_ = overlay; }

  // One paint; target null copies nothing (a window that is not there).
  void Paint(ZqWindowCopyTarget* target);
  // How many paints ran, and what the last one copied.
  int32_t PaintCount() const { return paintCount_; }
  const std::vector<ZqRect>& LastCopies() const { return lastCopies_; }

  // ---- Layers ----

  // A cairo layer bound to the port; rect null: the widget's size at
  // (0, 0). Hidden while its widget (its container when wrapped) is not
  // visible in the tree.
  ZqBackingLayer* CreateBackingLayer(int32_t kind, ZqWidget* widget, const ZqRect* rect);

 private:
  ZqRect ClientRect() const;
  void CompositeLayers(ZqBackingLayer* base, ZqBackingLayer* rootLayer, const std::vector<ZqRect>& copies);
  void DrawOverlay(const std::vector<ZqRect>& copies);

  ZqWindowPort* port_;
  ZqBackBuffer buffer_;
  ZqWindowDamage damage_;
  ZqInvalidateList pending_;
  int32_t painting_ = 0;
  int32_t paintCount_ = 0;
  std::vector<ZqRect> lastCopies_;
  ZqWindowOverlay* overlay_ = nullptr;
};
