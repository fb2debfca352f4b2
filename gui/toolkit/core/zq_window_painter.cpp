#include "gui/toolkit/core/zq_window_painter.h"

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_backing_layer_cairo.h"
#include "gui/toolkit/core/zq_layer_compositor.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/core/zq_window_copy_target.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "gui/toolkit/draw/zq_draw_context.h"

ZqWindowPainter::ZqWindowPainter(ZqWindowPort* port) : port_(port) {}

ZqRect ZqWindowPainter::ClientRect() const {
  const ZqPoint size = port_ ? port_->GetClientSize() : ZqPoint();
  return ZqRect(0, 0, size.x, size.y);
}

bool ZqWindowPainter::CreateBackBuffer(ZqPoint size) { return buffer_.Create(size); }

void ZqWindowPainter::OnClientSize(ZqPoint client) {
  if (!buffer_.GrowFor(client)) return;
  // The new pixels hold nothing yet: the whole tree is painted into them
  // and every layer presented again. The root may not have its new size
  // yet: the client's rectangle is asked for.
  const ZqRect all(0, 0, client.x, client.y);
  InvalidateRect(&all);
  ZqRootWidget* root = port_ ? port_->GetRootWidget() : nullptr;
  if (ZqBackingLayer* base = root ? root->GetBaseLayer() : nullptr) base->Flush(true);
}

ZqImage* ZqWindowPainter::CaptureRect(const ZqRect& rect) const { return buffer_.Capture(rect.Intersect(ClientRect())); }

void ZqWindowPainter::InvalidateRect(const ZqRect* rect) {
  const ZqRect client = ClientRect();
  damage_.AddOwn(rect ? *rect : client);
  if (ZqToolkitOptionSet(kZqOptionImmediateDrawing)) return;
  ZqRootWidget* root = port_ ? port_->GetRootWidget() : nullptr;
  if (rect) {
    pending_.Add(*rect);
  } else if (root) {
    pending_.Add(root->GetBounds());
  }
}

void ZqWindowPainter::Paint(ZqWindowCopyTarget* target) {
  ZqRootWidget* root = port_ ? port_->GetRootWidget() : nullptr;
  if (!ZqToolkitOptionSet(kZqOptionImmediateDrawing)) {
    // What is invalidated while this runs waits for the next paint.
    ZqInvalidateList work;
    work.Swap(pending_);
    if (root) {
      for (const ZqRect& rect : work) root->PaintRect(rect);
    }
  }
  ZqBackingLayer* base = root ? root->GetBaseLayer() : nullptr;
  ZqBackingLayer* rootLayer = base ? base->FindRootLayer() : nullptr;
  if (base) {
    ZqInvalidateUnderTranslucentLayers(rootLayer);
    base->RedrawInvalid();
  }
  // Taken once the layers have repainted: the damage their repaints added
  // is copied in this paint, not in another one after it.
  std::vector<ZqRect> copies = damage_.Take(ClientRect());
  if (base) CompositeLayers(base, rootLayer, copies);
  DrawOverlay(copies);
  if (target && buffer_.Exists() && !copies.empty()) {
    target->CopyToWindow(buffer_.Surface(), copies.data(), static_cast<int32_t>(copies.size()));
  }
  lastCopies_ = std::move(copies);
  ++paintCount_;
}

void ZqWindowPainter::CompositeLayers(ZqBackingLayer* base, ZqBackingLayer* rootLayer,
                                      const std::vector<ZqRect>& copies) {
  painting_ = 1;
  ZqPrepareLayerTree(rootLayer);
  painting_ = 0;
  if (copies.empty()) return;
  ZqDrawContext* context = GetDrawContext();
  if (!context) return;
  // Every pixel a layer changed was marked as damage when it changed, so
  // the copies bound what must be put together: a small change composites
  // a small area, however large the layers.
  context->PushClipRects(copies.data(), static_cast<int32_t>(copies.size()));
  ZqCompositeLayer(base, *context);
  context->PopState();
  ReleaseDrawContext();
}

void ZqWindowPainter::DrawOverlay(const std::vector<ZqRect>& copies) {
  if (!overlay_ || copies.empty()) return;
  const ZqRect area = overlay_->GetOverlayRect();
  std::vector<ZqRect> parts;
  for (const ZqRect& copy : copies) {
    const ZqRect part = copy.Intersect(area);
    if (!part.IsEmpty()) parts.push_back(part);
  }
  if (parts.empty()) return;
  ZqDrawContext* context = GetDrawContext();
  if (!context) return;
  context->PushClipRects(parts.data(), static_cast<int32_t>(parts.size()));
  overlay_->DrawOverlay(*context);
  context->PopState();
  ReleaseDrawContext();
}

ZqBackingLayer* ZqWindowPainter::CreateBackingLayer(int32_t kind, ZqWidget* widget, const ZqRect* rect) {
  ZqRect area;
  if (rect) {
    area = *rect;
  } else if (widget) {
    area = widget->GetSizeRect();
  }
  return new ZqBackingLayerCairo(port_, kind, widget, area);
}
