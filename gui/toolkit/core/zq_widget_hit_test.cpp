// Finding the widget under a point for mouse, wheel, drop, press and
// gesture input, and the filters that decide who takes it.
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"

bool ZqWidget::AcceptsMouse(ZqPoint, int32_t kind, bool forDrop) const {
  const ZqWidget* parent = GetParent();
  const bool enabled = data_->enabled && (!parent || parent->IsEnabledInTree(true));
  if (forDrop) return HasFlags(kZqFlagDropTarget) && enabled && IsVisibleInTree(true);
  if (HasFlags(kZqFlagIgnoresMouse) || !IsVisibleInTree(true)) return false;
  // Disabled widgets still take presses, releases and moves; only the
  // clicks they report are filtered, when they are sent.
  if (kind == kZqMouseWheel) return HasFlags(kZqFlagTakesWheel) && enabled;
  return true;
}

bool ZqWidget::AcceptsPress(ZqPoint, int32_t) const { return HasFlags(kZqFlagPressGestures) && IsVisibleInTree(true); }

bool ZqWidget::AcceptsGesture(ZqPoint, int32_t) const {
  return HasFlags(kZqFlagOtherGestures) && IsVisibleInTree(true);
}

bool ZqWidget::AcceptsHit(HitFilter filter, ZqPoint point, int32_t kind, bool forDrop) const {
  switch (filter) {
    case kHitPress:
      return AcceptsPress(point, kind);
    case kHitGesture:
      return AcceptsGesture(point, kind);
    default:
      return AcceptsMouse(point, kind, forDrop);
  }
}

ZqWidget* ZqWidget::FindTarget(HitFilter filter, ZqPoint point, int32_t kind, bool forDrop) {
  // The mouse keeps its event kind all the way down; presses and gestures
  // ask the widgets below with kind 0.
  const int32_t innerKind = filter == kHitMouse ? kind : 0;
  for (int32_t i = GetChildCount() - 1; i >= 0; --i) {
    ZqWidget* child = GetChildAt(i);
    if (!child || !child->data_->bounds.Contains(point) || !child->IsVisibleInTree(true)) continue;
    return child->FindTarget(filter, point - child->data_->bounds.TopLeft(), innerKind, forDrop);
  }
  if (AcceptsHit(filter, point, kind, forDrop)) return this;

  if (ZqWidget* parent = data_->parent) {
    // What lies under this widget: the siblings before it, topmost first.
    const ZqPoint inParent = point + data_->bounds.TopLeft();
    for (int32_t i = parent->IndexOfDirectChild(this) - 1; i >= 0; --i) {
      ZqWidget* sibling = parent->GetChildAt(i);
      if (!sibling || !sibling->data_->bounds.Contains(inParent) || !sibling->IsVisibleInTree(true)) continue;
      const ZqPoint inSibling = inParent - sibling->data_->bounds.TopLeft();
      if (filter == kHitMouse) return sibling->FindTarget(filter, inSibling, kind, forDrop);
      if (!sibling->AcceptsHit(filter, inParent, 0, false)) continue;
      return filter == kHitPress ? sibling->FindTarget(filter, inSibling, 0, false) : sibling;
    }
  }

  ZqPoint p = point;
  for (ZqWidget* w = this; w; w = w->data_->parent) {
    if (w->AcceptsHit(filter, p, w == this ? kind : innerKind, forDrop)) return w;
    p = p + w->data_->bounds.TopLeft();
  }
  return nullptr;
}

ZqWidget* ZqWidget::FindWidgetAtPoint(ZqPoint point, int32_t kind, bool forDrop) {
  return FindTarget(kHitMouse, point, kind, forDrop);
}

ZqWidget* ZqWidget::FindPressTarget(ZqPoint point, int32_t kind) { return FindTarget(kHitPress, point, kind, false); }

ZqWidget* ZqWidget::FindGestureTarget(ZqPoint point, int32_t kind) {
  return FindTarget(kHitGesture, point, kind, false);
}
