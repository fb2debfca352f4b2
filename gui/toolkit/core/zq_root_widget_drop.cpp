// The root's share of drag and drop: which widget a drag over the window
// goes to, what it is told on the way, and the end of a drag a widget of
// this window started.
#include "gui/toolkit/core/zq_drag_data.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

// The widget's origin in the root is subtracted: with the origin at (40, 10), a drag at (50, 30)
// becomes (10, 20).
ZqPoint LocalTo(const ZqWidget* widget, ZqPoint point) { return point - widget->GetOriginInRoot(); }

}  // namespace

// The preferred target is asked first and wins wherever the point lies. Otherwise the search
// starts at the widget under the point and climbs its parents until one has the drop flag and
// accepts the payload. A drag from outside this window is offered with a null source.
ZqWidget* ZqRootWidget::FindDropTarget(bool internal, ZqPoint point, ZqDragData* payload) {
  ZqWidget* source = internal ? dragSource_ : nullptr;
  if (preferredDrop_ && preferredDrop_->CanAcceptDrag(source, payload)) return preferredDrop_;
  for (ZqWidget* w = ZqWidget::FindWidgetAtPoint(point, kZqMouseMove, true); w; w = w->GetParent()) {
    if (w->HasFlags(kZqFlagDropTarget) && w->CanAcceptDrag(source, payload)) return w;
  }
  return nullptr;
}

void ZqRootWidget::HandleDragOver(bool internal, ZqPoint point, uint8_t modifiers, ZqDragData* payload,
                                  uint8_t allowedEffects, ZqDropRecord* record) {
  *record = ZqDropRecord();
  ZqWidget* source = internal ? dragSource_ : nullptr;
  ZqWidget* target = FindDropTarget(internal, point, payload);
  if (!target) {
    HandleDragLeave(internal, payload);
    return;
  }
  bool entered = false;
  if (target != dropTarget_) {
    if (ZqWidget* old = dropTarget_) {
      // Cleared before the call, so a handler that gets back into HandleDragLeave finds no target
      // and the old widget is not told twice.
      dropTarget_ = nullptr;
      old->OnDragLeave(source, payload);
    }
    dropTarget_ = target;
    entered = true;
  }
  // entered is true on the first call for a target: a drag over A, A, then B gives true, false,
  // true.
  target->OnDragOver(source, entered, LocalTo(target, point), modifiers, payload, allowedEffects, record);
}

void ZqRootWidget::HandleDragLeave(bool internal, ZqDragData* payload) {
  ZqWidget* old = dropTarget_;
  if (!old) return;
  dropTarget_ = nullptr;
  old->OnDragLeave(internal ? dragSource_ : nullptr, payload);
}

bool ZqRootWidget::HandleDrop(bool internal, ZqPoint point, ZqDragDataItem* items, ZqDropRecord* record) {
  ZqWidget* target = dropTarget_;
  // The drop goes to the target the last HandleDragOver settled on. The point converts coordinates
  // and starts no new search.
  if (!target) return false;
  return target->OnDrop(internal ? dragSource_ : nullptr, LocalTo(target, point), items, record);
}

void ZqRootWidget::PrepareDrag(ZqWidget* source, ZqDragData* payload, ZqWidget* preferredDrop) {
  dragSource_ = source;
  dragPayload_ = payload;
  preferredDrop_ = preferredDrop;
}

void ZqRootWidget::OnDragFeedback(bool internal, ZqDropRecord* record) {
  if (dragSource_) dragSource_->OnDragFeedback(internal, record);
}

void ZqRootWidget::OnDragEnd(bool droppedHere, ZqDropRecord* record) {
  // The source hears of the end while the drag fields still hold their values; they are cleared
  // afterwards.
  if (dragSource_) dragSource_->OnDragEnd(droppedHere, record);
  dragSource_ = nullptr;
  capture_ = nullptr;
  preferredDrop_ = nullptr;
  dropTarget_ = nullptr;
  dragPayload_ = nullptr;
}
