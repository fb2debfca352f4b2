// Notifications: delivery up the tree, the click filter, timer and window
// events.
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"

namespace {

bool IsClickCode(ZqNotifyCode code) {
  return code == kZqNotifyDoubleClick || code == kZqNotifyLeftPress || code == kZqNotifyLeftRelease ||
         code == kZqNotifyRightPress || code == kZqNotifyRightRelease;
}

}  // namespace

void ZqWidget::Deliver(ZqNotifyCode code, ZqWidget* sender, void* data) {
  // Every receiver present hears it; none can stop the others.
  if (data_->notifyCallback) data_->notifyCallback(code, sender, data, data_->notifyUserData);
  if (data_->listener) data_->listener->OnNotify(code, sender, data, data_->listenerContext);
  if (data_->parent) data_->parent->Notify(code, sender, data);
}

void ZqWidget::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) { Deliver(code, sender, data); }

void ZqWidget::SendNotification(ZqNotifyCode code, void* data) {
  if (IsClickCode(code) && !HasFlags(kZqFlagClicksWhileDisabled)) {
    // Disabled widgets still get the mouse events themselves; only the
    // clicks they would report are held back here.
    const ZqWidget* parent = GetParent();
    const bool enabled = data_->enabled && (!parent || parent->IsEnabledInTree(true));
    if (!enabled) return;
  }
  Deliver(code, this, data);
}

void ZqWidget::SetNotifyCallback(ZqNotifyCallback callback, void* userData) {
  data_->notifyCallback = callback;
  data_->notifyUserData = userData;
}

void ZqWidget::SetListener(INotifyReceiver* listener) {
  data_->listener = listener;
  data_->listenerContext = nullptr;
}

void ZqWidget::OnWindowEvent(uint32_t code) {
  ZqNotifyCode notification = 0;
  switch (code) {
    case kZqWindowEventRootDetached:
      notification = kZqNotifyRootWidgetDetached;
      break;
    case kZqWindowEventWindowClosed:
      notification = kZqNotifyWindowClosed;
      break;
    case kZqWindowEventLayerEnding:
      notification = kZqNotifyLayerEnded;
      break;
    default:
      return;  // the skin-built event and unknown codes say nothing
  }
  Deliver(notification, this, nullptr);
}

void ZqWidget::BroadcastWindowEvent(uint32_t code) {
  OnWindowEvent(code);
  // By index, re-reading the count: a receiver may take children out.
  for (int32_t i = 0; i < GetChildCount(); ++i) {
    if (ZqWidget* child = GetChildAt(i)) child->BroadcastWindowEvent(code);
  }
}
