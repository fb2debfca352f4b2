// The root's stack of UI layers: pushing and popping them, hit testing
// through them, and the tree of backing layers the root, its layers and
// the widgets that ask for one composite through.
#include <cstdint>

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_window_port.h"

// ---- Hit testing ----

ZqWidget* ZqRootWidget::FindWidgetAtPoint(ZqPoint point, int32_t kind) {
  // Layers cover the root: the point needs no conversion.
  for (ZqUILayerRootWidget* layer : layers_) {
    // PushLayer adds at the front, so the topmost layer is asked first.
    ZqWidget* found = kind != kZqMouseNone ? layer->ZqWidget::FindWidgetAtPoint(point, kind, false) : nullptr;
    // A modal layer takes presses outside its content itself: nothing
    // below it is reachable.
    if (layer->IsModal()) return found;
    // A hit on a non-modal layer itself means its empty area, so the search goes on to the next
    // layer down and at last to the root's own tree.
    if (found && found != layer) return found;
  }
  if (kind == kZqMouseNone) return nullptr;
  return ZqWidget::FindWidgetAtPoint(point, kind, false);
}

// ---- The stack ----

void ZqRootWidget::PushLayer(ZqUILayerRootWidget* layer) {
  // Takes the layer over and puts it on top. Null is ignored.
  if (!layer) return;
  DeleteDeferred();
  if (layeringEnabled_) {
    // The flags come before RebuildLayers, which creates backing layers for the widgets that carry
    // them.
    SetFlags(kZqFlagOwnsBackingLayer, true, false);
    layer->SetFlags(kZqFlagOwnsBackingLayer, true, false);
  }
  for (const int32_t margin : {ZqLayout::kLeftMargin, ZqLayout::kRightMargin, ZqLayout::kTopMargin,
                               ZqLayout::kBottomMargin}) {
    layer->SetLayoutValue(margin, 0, false);
  }
  if (!layer->GetScrollContainer()) layer->ApplyLayout(false);
  DropFocus(true);
  layers_.push_front(layer);
  // Comes after the push because the rebuild walks layers_ and would miss a layer not yet in it.
  RebuildLayers();
}

void ZqRootWidget::EndHover() {
  ZqWidget* left = hovered_;
  if (!left) return;
  ZqPoint outside(-1, -1);
  left->OnMouseLeave(outside, 0);
  // The handler gets the address of a local point, valid for the length of this call.
  left->SendNotification(kZqNotifyMouseLeave, &outside);
  hovered_ = nullptr;
}

void ZqRootWidget::RestoreSavedFocus(bool unlessFocused) {
  ZqWidget* saved = savedFocus_;
  // A saved widget that has lost its focusable flag in the meantime is passed over.
  if (!saved || !saved->HasFlags(kZqFlagFocusable)) return;
  if (unlessFocused && focused_ == saved) return;
  // The focus is set through the widget's current root. A widget that has left its tree has none,
  // and nothing happens.
  if (ZqRootWidget* root = saved->GetRoot()) root->SetFocus(saved, true);
}

// Shared end of a layer already taken off the stack. The order matters: Dismiss and the
// notification run while the layer still knows its root, and the root pointer goes last.
void ZqRootWidget::RetireLayer(ZqUILayerRootWidget* layer) {
  RegisterSubtreeTimers(layer, false);
  layer->Dismiss();
  SendNotification(kZqNotifyLayerRemoved, layer);
  // A handler inside the layer may be what popped it: it goes once the
  // event is over.
  DeferDelete(layer);
  // From here on a late press or tap on the layer finds no root and pops nothing, although the
  // object still exists.
  layer->ClearRootWidget();
}

void ZqRootWidget::PopLayer() {
  if (layers_.empty()) return;
  ZqUILayerRootWidget* layer = layers_.front();
  // Off the stack before any handler runs, so a nested PopLayer takes the next layer and not this
  // one again.
  layers_.pop_front();
  DropFocus(true);
  RestoreSavedFocus(false);
  capture_ = nullptr;
  EndHover();
  RetireLayer(layer);
  if (layers_.empty()) {
    // With the last layer gone the root needs no backing layer of its own. The flag must be
    // cleared before RebuildLayers, which deletes the backing layers of widgets without it.
    SetFlags(kZqFlagOwnsBackingLayer, false, false);
    Invalidate();
  }
  RebuildLayers();
}

void ZqRootWidget::CloseAllLayers() {
  capture_ = nullptr;
  EndHover();
  DropFocus(true);
  // Unlike PopLayer, this leaves the focus alone when the saved widget already has it.
  RestoreSavedFocus(true);
  // With nothing layered over it the window shows as it did: no repaint.
  const bool layered = !layers_.empty() || HasFlags(kZqFlagOwnsBackingLayer);
  // The stack is tested again on each pass, so layers that handlers push or pop during the loop
  // are accounted for.
  while (!layers_.empty()) {
    ZqUILayerRootWidget* layer = layers_.front();
    layers_.pop_front();
    RetireLayer(layer);
  }
  SetFlags(kZqFlagOwnsBackingLayer, false, false);
  if (layered) Invalidate();
  RebuildLayers();
}

// Deletes the layers at once instead of deferring it, and sends no removal notification. The
// layer's destructor takes its children out, so the content outlives it.
void ZqRootWidget::DeleteLayersForTeardown() {
  while (!layers_.empty()) {
    ZqUILayerRootWidget* layer = layers_.front();
    layers_.pop_front();
    layer->Dismiss();
    // Its children leave without asking a root that is going.
    layer->ClearRootWidget();
    delete layer;
  }
}

void ZqRootWidget::ForgetLayerContent(ZqWidget* widget) {
  // Content is its creator's, who may delete it while it still slides in.
  for (ZqUILayerRootWidget* layer : layers_) layer->ForgetTransitionTarget(widget);
}

ZqUILayerRootWidget* ZqRootWidget::CreateLayer() {
  // With nothing saved, popping this layer moves the focus to no earlier widget.
  savedFocus_ = nullptr;
  auto* layer = new ZqUILayerRootWidget(this, 255, ZqColor(0, 0, 0, 0), true, 0);
  PushLayer(layer);
  return layer;
}

ZqUILayerRootWidget* ZqRootWidget::OpenModalLayer(uint8_t flags, uint8_t alpha, ZqColor fill) {
  // Read before PushLayer, which drops the focus.
  savedFocus_ = (flags & kZqUILayerRestoreFocus) ? focused_ : nullptr;
  auto* layer = new ZqUILayerRootWidget(this, alpha, fill, true, flags);
  PushLayer(layer);
  return layer;
}

ZqUILayerRootWidget* ZqRootWidget::PushLayerWithContent(ZqWidget* content, const ZqLayerTransition& transition,
                                                        uint8_t flags, ZqColor fill) {
  ZqUILayerRootWidget* layer = OpenModalLayer(flags, 255, fill);
  // The layer just pushed is the top one, so the content lands in it.
  SetTopLayerContent(content, transition);
  return layer;
}

ZqUILayerRootWidget* ZqRootWidget::PushNonModalLayerWithContent(ZqWidget* content,
                                                                const ZqLayerTransition& transition, ZqColor fill) {
  ZqUILayerRootWidget* layer = PushNonModalLayer(fill);
  SetTopLayerContent(content, transition);
  return layer;
}

ZqUILayerRootWidget* ZqRootWidget::PushNonModalLayer(ZqColor fill) {
  auto* layer = new ZqUILayerRootWidget(this, 255, fill, false, 0);
  PushLayer(layer);
  return layer;
}

void ZqRootWidget::SetTopLayerContent(ZqWidget* content, const ZqLayerTransition& transition) {
  // With an empty stack the content is not taken and stays where it was.
  if (ZqUILayerRootWidget* top = GetTopLayer()) top->PresentWidget(content, transition);
}

ZqUILayerRootWidget* ZqRootWidget::GetTopLayer() const { return layers_.empty() ? nullptr : layers_.front(); }

// ---- Backing layers ----

void ZqRootWidget::RebuildLayers() {
  if (!baseLayer_) return;
  // Unlinked first, because the sync pass may delete backing layers that still hang here.
  baseLayer_->RemoveAllChildren();
  SyncBackingLayers(this, kZqLayerRoot);
  for (ZqUILayerRootWidget* layer : layers_) SyncBackingLayers(layer, kZqLayerOverlay);

  LinkBackingLayers(this, baseLayer_);
  // Composited in link order: the topmost layer last.
  ZqBackingLayer* parent = data_->backingLayer ? data_->backingLayer : baseLayer_;
  // Must follow the linking of the root, which empties the root's backing layer and would drop
  // overlays added earlier.
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) LinkBackingLayers(*it, parent);
  baseLayer_->Flush(true);
}

// Brings the backing layers of a widget and its descendants in line with their flags. An existing
// one is kept as it is, so opacity and position are set here at creation and not on later
// rebuilds.
void ZqRootWidget::SyncBackingLayers(ZqWidget* widget, int32_t kind) {
  ZqWidgetData& data = *widget->data_;
  if (!widget->HasFlags(kZqFlagOwnsBackingLayer)) {
    delete data.backingLayer;
    data.backingLayer = nullptr;
  } else if (!data.backingLayer && port_) {
    const ZqRect area = widget->GetViewportRect();
    // When creation fails the pointer stays null, and LinkBackingLayers hangs the descendants'
    // layers on the nearest ancestor that has one.
    if (ZqBackingLayer* layer = port_->CreateBackingLayer(kind, widget, &area)) {
      data.backingLayer = layer;
      if (kind == kZqLayerOverlay) {
        if (const auto* uiLayer = dynamic_cast<const ZqUILayerRootWidget*>(widget)) {
          layer->SetOpacity(uiLayer->GetAlpha());
        }
        layer->Flush(true);
      } else if (kind == kZqLayerRoot) {
        layer->SetMode(0);
      } else if (kind == kZqLayerWidget) {
        // A widget layer is placed by its own window rect and origin.
        ZqRect inWindow = area;
        // A viewport 100 by 50 at (0, 0), in a widget whose origin is (20, 30), gives a window
        // rect from (20, 30) to (120, 80).
        inWindow.Offset(widget->GetOriginInRoot());
        layer->SetWindowRect(inWindow);
        layer->SetOrigin(inWindow.TopLeft(), 0, 0);
      }
    }
  }
  const int32_t count = widget->GetChildCount();
  for (int32_t i = 0; i < count; ++i) {
    ZqWidget* child = widget->GetChildAt(i);
    if (child) SyncBackingLayers(child, child->GetScrollContainer() ? kZqLayerScrolled : kZqLayerWidget);
  }
}

// A widget without a backing layer hands its parent's down: if A and C have one and B between them
// has none, C's is linked under A's.
void ZqRootWidget::LinkBackingLayers(ZqWidget* widget, ZqBackingLayer* parent) {
  if (ZqBackingLayer* own = widget->data_->backingLayer) {
    parent->AddChild(own);
    // Children from the previous linking are dropped before the recursion adds the current ones.
    own->RemoveAllChildren();
    parent = own;
  }
  const int32_t count = widget->GetChildCount();
  for (int32_t i = 0; i < count; ++i) {
    if (ZqWidget* child = widget->GetChildAt(i)) LinkBackingLayers(child, parent);
  }
}
