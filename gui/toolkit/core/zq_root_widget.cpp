#include "gui/toolkit/core/zq_root_widget.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"

namespace {

// top and every widget below it, scroll containers and what they hold
// included.
void CollectSubtree(ZqWidget* top, std::vector<ZqWidget*>* out) {
  out->push_back(top);
  const int32_t count = top->GetChildCount();
  for (int32_t i = 0; i < count; ++i) {
    if (ZqWidget* child = top->GetChildAt(i)) CollectSubtree(child, out);
  }
}

// Through the parent fields, so that a widget inside a scroll container
// counts as part of the container's subtree.
bool IsInSubtree(const ZqWidget* widget, const ZqWidget* top) {
  for (const ZqWidget* w = widget; w; w = w->GetDirectParent()) {
    if (w == top) return true;
  }
  return false;
}

}  // namespace

ZqRootWidget::ZqRootWidget(ZqWindowPort* port, int32_t width, int32_t height)
    : ZqWidget(kZqIdRoot, ZqRect(0, 0, std::max(width, 0), std::max(height, 0)), ZqColor(0, 0, 0, 255), nullptr),
      port_(port) {
  data_->visible = 0;
}

// The timer array goes with the members, before the widget base runs: the
// base's teardown finds no root any more (this object is a plain ZqWidget
// by then), so the children leave without bookkeeping.
ZqRootWidget::~ZqRootWidget() { focused_ = nullptr; }

ZqWidgetType ZqRootWidget::GetType() const { return kZqTypeRoot; }

void ZqRootWidget::SetFocus(ZqWidget* widget, bool redraw) {
  if (widget == focused_) return;
  ZqWidget* old = focused_;
  focused_ = widget;
  uint8_t redrawByte = redraw ? 1 : 0;
  if (old) {
    old->OnFocusChanged(false, redraw);
    old->SendNotification(kZqNotifyFocusChanged, &redrawByte);
    if (redraw) old->Invalidate();
  }
  if (widget) {
    widget->OnFocusChanged(true, redraw);
    widget->SendNotification(kZqNotifyFocusChanged, &redrawByte);
    if (redraw) widget->Invalidate();
  }
}

void ZqRootWidget::DropFocus(bool redraw) {
  if (focused_ && focused_->HasFlags(kZqFlagFocusable)) {
    if (ZqRootWidget* root = focused_->GetRoot()) root->SetFocus(nullptr, redraw);
  }
  focused_ = nullptr;
}

void ZqRootWidget::RegisterTimerReceiver(IZqTimerReceiver* receiver, bool doRegister) {
  if (!receiver) return;
  const int32_t count = timerReceivers_.Count();
  if (doRegister) {
    int32_t empty = -1;
    for (int32_t i = 0; i < count; ++i) {
      IZqTimerReceiver* entry = timerReceivers_[i];
      if (entry == receiver) return;
      if (!entry && empty < 0) empty = i;
    }
    if (empty >= 0) {
      timerReceivers_[empty] = receiver;
    } else {
      timerReceivers_.Add(receiver);
    }
  } else {
    for (int32_t i = 0; i < count; ++i) {
      if (timerReceivers_[i] == receiver) timerReceivers_[i] = nullptr;
    }
  }
}

void ZqRootWidget::RegisterSubtreeTimers(ZqWidget* widget, bool doRegister) {
  if (!widget || (!doRegister && timerReceivers_.IsEmpty())) return;
  std::vector<ZqWidget*> subtree;
  CollectSubtree(widget, &subtree);
  if (doRegister) {
    for (ZqWidget* w : subtree) {
      if (w->HasFlags(kZqFlagTimerTicks)) RegisterTimerReceiver(w, true);
    }
    return;
  }
  // One pass over the entries, so that a large subtree leaving costs its
  // size plus the array's, not their product.
  std::vector<IZqTimerReceiver*> leaving(subtree.begin(), subtree.end());
  const std::less<IZqTimerReceiver*> order;
  std::sort(leaving.begin(), leaving.end(), order);
  for (IZqTimerReceiver*& entry : timerReceivers_) {
    if (entry && std::binary_search(leaving.begin(), leaving.end(), entry, order)) entry = nullptr;
  }
}

void ZqRootWidget::ForgetWidget(ZqWidget* widget) {
  if (!widget) return;
  RegisterSubtreeTimers(widget, false);
  if (focused_ && IsInSubtree(focused_, widget)) {
    if (ZqRootWidget* root = focused_->GetRoot()) root->SetFocus(nullptr, true);
    // Whatever root the focused widget reports, this one must not keep
    // pointing at a widget that is leaving.
    if (focused_ && IsInSubtree(focused_, widget)) focused_ = nullptr;
  }
}

void ZqRootWidget::RebuildLayers() {}

void ZqRootWidget::InvalidateWindowRect(const ZqRect&) {}

ZqDrawContext* ZqRootWidget::AcquireWindowDrawContext() { return nullptr; }

void ZqRootWidget::ReleaseWindowDrawContext(ZqDrawContext*) {}
