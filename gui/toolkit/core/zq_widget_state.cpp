// Enabled and visible state, focus and focus traversal, flags.
#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

// The widget after w in pre-order over the whole tree (scroll containers
// looked through), or null at the end.
ZqWidget* NextInTree(const ZqWidget* w) {
  // Pre-order visits children before siblings, so the first child comes next if there is one.
  if (ZqWidget* first = w->GetChild(0)) return first;
  // With no child, the climb begins at w itself and stops at the nearest widget with a following
  // sibling. For a root holding A (with child A1) and B, the step from A1 finds no sibling, climbs
  // to A and returns B.
  for (const ZqWidget* x = w; x; x = x->GetParent()) {
    if (ZqWidget* next = x->GetNextSibling()) return next;
  }
  return nullptr;
}

// The widget before w in pre-order, or null at the start.
ZqWidget* PrevInTree(const ZqWidget* w) {
  ZqWidget* prev = w->GetPrevSibling();
  // A first child comes straight after its parent in pre-order, so the parent is the answer.
  // Otherwise it is the previous sibling's last, deepest descendant, which the loop below reaches.
  // The loop ends at a widget without children, because GetChild(-1) is null.
  if (!prev) return w->GetParent();
  while (ZqWidget* last = prev->GetChild(prev->GetChildCount() - 1)) prev = last;
  return prev;
}

}  // namespace

void ZqWidget::SetEnabled(bool enabled, bool redraw) {
  const uint8_t byte = enabled ? 1 : 0;
  if (data_->enabled == byte) return;
  data_->enabled = byte;
  if (data_->scrollContainer) {
    data_->scrollContainer->SetEnabled(enabled, redraw);
  } else if (redraw) {
    Invalidate();
  }
  // HasFocus is true only when GetRoot found a root, so the root needs no null check here.
  if (!enabled && HasFlags(kZqFlagFocusable) && HasFocus()) GetRoot()->SetFocus(nullptr, redraw);
}

void ZqWidget::SetVisible(bool visible, bool redraw) {
  // Visibility is kept on the outer widget, so hiding a wrapped widget hides its scroll container
  // too. Focus below is still tested on this widget, the one that holds it.
  ZqWidget* outer = GetOuterWidget();
  const uint8_t byte = visible ? 1 : 0;
  const bool changed = outer->data_->visible != byte;
  outer->data_->visible = byte;
  if (changed && redraw) {
    // A hidden widget is not redrawn: the area it leaves still has to be.
    if (!visible) outer->forceRedraw_ = 1;
    outer->Invalidate();
    outer->forceRedraw_ = 0;
  }
  if (!visible && HasFlags(kZqFlagFocusable) && HasFocus()) GetRoot()->SetFocus(nullptr, redraw);
  outer->SyncLayerVisibility();
}

bool ZqWidget::IsEnabledInTree(bool withAncestors) const {
  if (!data_->enabled) return false;
  if (withAncestors) {
    for (const ZqWidget* p = GetParent(); p; p = p->GetParent()) {
      if (!p->data_->enabled) return false;
    }
  }
  return true;
}

// Reads the flag from the outer widget at each level, because that is where SetVisible stores it.
// The enabled flag, by contrast, is read from the widget itself.
bool ZqWidget::IsVisibleInTree(bool withAncestors) const {
  if (!GetOuterWidget()->data_->visible) return false;
  if (withAncestors) {
    for (const ZqWidget* p = GetParent(); p; p = p->GetParent()) {
      if (!p->GetOuterWidget()->data_->visible) return false;
    }
  }
  return true;
}

bool ZqWidget::IsEffectivelyEnabled() const {
  if (!data_->enabled) return false;
  // With this flag a widget follows its own enabled state alone, and disabled ancestors do not
  // count.
  if (HasFlags(kZqFlagEnabledAlone)) return true;
  const ZqWidget* parent = GetParent();
  return !parent || parent->IsEnabledInTree(true);
}

bool ZqWidget::CanTakeFocus() const {
  if (!HasFlags(kZqFlagFocusable) || !data_->enabled) return false;
  const ZqWidget* parent = GetParent();
  if (parent && !parent->IsEnabledInTree(true)) return false;
  return IsVisibleInTree(true);
}

bool ZqWidget::HasFocus() const {
  const ZqRootWidget* root = GetRoot();
  return root && root->GetFocusedWidget() == this;
}

void ZqWidget::SetFocus(bool take, bool redraw) {
  if (!HasFlags(kZqFlagFocusable)) return;
  ZqRootWidget* root = GetRoot();
  if (!root) return;
  const bool focused = root->GetFocusedWidget() == this;
  // Giving up focus this widget does not hold does nothing, so SetFocus(false) cannot take the
  // focus from another widget.
  if (take == focused) return;
  root->SetFocus(take ? this : nullptr, redraw);
}

// Starts after this widget and does not wrap: past the last focusable widget the answer is null,
// and starting again is up to the caller.
ZqWidget* ZqWidget::GetNextFocusable() const {
  for (ZqWidget* w = NextInTree(this); w; w = NextInTree(w)) {
    if (w->CanTakeFocus()) return w;
  }
  return nullptr;
}

ZqWidget* ZqWidget::GetPrevFocusable() const {
  for (ZqWidget* w = PrevInTree(this); w; w = PrevInTree(w)) {
    if (w->CanTakeFocus()) return w;
  }
  return nullptr;
}

void ZqWidget::SetFlags(uint32_t bits, bool set, bool recursive) {
  if (set) {
    data_->flags |= bits;
  } else {
    data_->flags &= ~bits;
  }
  // The flags are already updated when the root is told. Both bits need a root; without one only
  // the flag changes, and AddChild registers the subtree's timers when it joins a tree with a
  // root.
  if (bits & (kZqFlagTimerTicks | kZqFlagOwnsBackingLayer)) {
    if (ZqRootWidget* root = GetRoot()) {
      if (bits & kZqFlagTimerTicks) root->RegisterTimerReceiver(this, set);
      if (bits & kZqFlagOwnsBackingLayer) root->RebuildLayers();
    }
  }
  if (!recursive) return;
  // A layer is owned by one widget, but cleared from a whole subtree.
  const uint32_t childBits = set ? bits & ~uint32_t{kZqFlagOwnsBackingLayer} : bits;
  const int32_t count = GetChildCount();
  for (int32_t i = 0; i < count; ++i) {
    if (ZqWidget* child = GetChild(i)) child->SetFlags(childBits, set, true);
  }
}

// All the given bits must be set, not just one of them.
bool ZqWidget::HasFlags(uint32_t bits) const { return (data_->flags & bits) == bits; }

ZqBackingLayer* ZqWidget::GetBackingLayer() const { return data_->backingLayer; }

bool ZqWidget::IsAnimating() const { return GetOuterWidget()->data_->animating != 0; }

void ZqWidget::SetAnimating(bool animating) { GetOuterWidget()->data_->animating = animating ? 1 : 0; }

void ZqWidget::SyncLayerVisibility() {
  if (data_->backingLayer) data_->backingLayer->SyncVisibility();
  const int32_t count = GetChildCount();
  for (int32_t i = 0; i < count; ++i) {
    if (ZqWidget* child = GetChild(i)) child->SyncLayerVisibility();
  }
}
