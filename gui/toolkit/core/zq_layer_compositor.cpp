#include "gui/toolkit/core/zq_layer_compositor.h"

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_backing_layer_cairo.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/draw/zq_draw_context.h"

namespace {

bool IsHidden(const ZqBackingLayer* layer) {
  const auto* cairoLayer = dynamic_cast<const ZqBackingLayerCairo*>(layer);
  return cairoLayer && cairoLayer->IsHidden();
}

void PresentUnlessHidden(ZqBackingLayer* layer, ZqDrawContext& target) {
  if (!IsHidden(layer)) layer->Present(target);
}

// Where layer is presented, in window coordinates.
ZqRect WindowArea(const ZqBackingLayer* layer) {
  if (layer->GetKind() == kZqLayerWidget) return layer->GetWindowRect();
  ZqRect area = layer->GetRect();
  if (const ZqWidget* widget = layer->GetWidget()) area.Offset(widget->GetOriginInRoot());
  return area;
}

// The layers below layer that are presented into holder's own pixels (an
// overlay and what it holds are presented into the window instead): each
// translucent one that changed has holder repaint what lies under it.
void InvalidateUnder(ZqBackingLayer* holder, ZqBackingLayer* layer) {
  for (int32_t i = 0; i < layer->GetChildCount(); ++i) {
    ZqBackingLayer* child = layer->GetChild(i);
    if (child->GetKind() == kZqLayerOverlay) continue;
    if (child->IsPending() && !child->IsOpaque() && !IsHidden(child)) {
      ZqRect area = WindowArea(child);
      if (const ZqWidget* widget = holder->GetWidget()) {
        const ZqPoint at = widget->GetOriginInRoot();
        area.Offset(-at.x, -at.y);
      }
      holder->Invalidate(&area);
    }
    InvalidateUnder(holder, child);
  }
}

// After its children: a changed translucent overlay or widget layer shows
// what lies under it, so its parent is presented again too.
void PrepareBelow(ZqBackingLayer* layer) {
  for (int32_t i = 0; i < layer->GetChildCount(); ++i) {
    ZqBackingLayer* child = layer->GetChild(i);
    PrepareBelow(child);
    const int32_t kind = child->GetKind();
    if ((kind == kZqLayerOverlay || kind == kZqLayerWidget) && child->IsPending() && !child->IsOpaque()) {
      layer->Flush(true);
    }
  }
}

void CompositeChildren(ZqBackingLayer* layer, ZqDrawContext& target) {
  for (int32_t i = 0; i < layer->GetChildCount(); ++i) ZqCompositeLayer(layer->GetChild(i), target);
}

void CompositeRootLayer(ZqBackingLayer* layer, ZqDrawContext& target) {
  if (ZqDrawContext* own = layer->BeginDraw()) {
    for (int32_t i = 0; i < layer->GetChildCount(); ++i) {
      ZqBackingLayer* child = layer->GetChild(i);
      if (child->GetKind() != kZqLayerOverlay) ZqCompositeLayer(child, *own);
    }
    layer->EndDraw();
  }
  // The root's own layer always shows: the window has nothing else.
  layer->Present(target);
  for (int32_t i = 0; i < layer->GetChildCount(); ++i) {
    ZqBackingLayer* overlay = layer->GetChild(i);
    if (overlay->GetKind() != kZqLayerOverlay || IsHidden(overlay)) continue;
    if (overlay->GetOpacity() == 255) {
      overlay->Present(target);
      CompositeChildren(overlay, target);
      continue;
    }
    // Its sub-layers go into its own pixels first, to fade with it; widget
    // layers keep their own place in the window.
    overlay->EnsureTiles();
    ZqDrawContext* own = overlay->BeginDraw();
    for (int32_t j = 0; j < overlay->GetChildCount(); ++j) {
      ZqBackingLayer* child = overlay->GetChild(j);
      if (child->GetKind() == kZqLayerWidget) {
        ZqCompositeLayer(child, target);
      } else if (own) {
        ZqCompositeLayer(child, *own);
      }
    }
    if (own) overlay->EndDraw();
    overlay->Present(target);
  }
}

}  // namespace

void ZqInvalidateUnderTranslucentLayers(ZqBackingLayer* rootLayer) {
  if (!rootLayer) return;
  InvalidateUnder(rootLayer, rootLayer);
  for (int32_t i = 0; i < rootLayer->GetChildCount(); ++i) {
    ZqBackingLayer* overlay = rootLayer->GetChild(i);
    if (overlay->GetKind() == kZqLayerOverlay && overlay->GetOpacity() < 255) InvalidateUnder(overlay, overlay);
  }
}

void ZqPrepareLayerTree(ZqBackingLayer* rootLayer) {
  if (!rootLayer) return;
  PrepareBelow(rootLayer);
  bool changed = rootLayer->IsPending();
  for (int32_t i = 0; i < rootLayer->GetChildCount() && !changed; ++i) {
    const ZqBackingLayer* child = rootLayer->GetChild(i);
    if (child->GetKind() != kZqLayerOverlay && child->IsPending()) changed = true;
  }
  if (!changed) return;
  // The root's pixels are presented afresh: every overlay goes over them
  // again.
  for (int32_t i = 0; i < rootLayer->GetChildCount(); ++i) {
    ZqBackingLayer* child = rootLayer->GetChild(i);
    if (child->GetKind() == kZqLayerOverlay && !child->IsPending()) child->Flush(true);
  }
}

void ZqCompositeLayer(ZqBackingLayer* layer, ZqDrawContext& target) {
  if (!layer) return;
  switch (layer->GetKind()) {
    case kZqLayerBase:
      CompositeChildren(layer, target);
      break;
    case kZqLayerRoot:
      CompositeRootLayer(layer, target);
      break;
    default:
      PresentUnlessHidden(layer, target);
      CompositeChildren(layer, target);
      break;
  }
}
