/*
 * Steps in on two of the drawer's widget messages before the parameter handling of the base class
 * gets them. A press of the close button posts a toggle event to the app, and an Alt press on a
 * tracking button goes on with the button's group as its sender. Both still reach the base class,
 * as does every other message.
 */
#include "ui/views/bars/k47_toolbar_view_controller.h"

#include "app/framework/qv_app.h"
#include "app/product/qv_product_events.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/widgets/zq_button_codes.h"
#include "ui/tables/k47_fixed_tables.h"

K47ToolbarViewController::K47ToolbarViewController(QvApp* app, ZqWidget* panel)
    : K47ParamViewController(app, panel, kNoGroup, K47ToolbarRows().rows,
                             static_cast<uint32_t>(K47ToolbarRows().count)) {
  if (panel) close_ = panel->FindWidgetById(static_cast<int32_t>(kCloseButtonId));
}

ZqWidget* K47ToolbarViewController::TrackingGroupOf(ZqWidget* sender) {
  ZqWidget* parent = sender ? sender->GetParent() : nullptr;
  if (parent && parent->GetId() == static_cast<int32_t>(kTrackingGroupId)) return parent;
  // A button wrapped in a scroll container sits one level further down.
  ZqWidget* container = sender ? sender->GetScrollContainer() : nullptr;
  parent = container ? container->GetParent() : nullptr;
  if (parent && parent->GetId() == static_cast<int32_t>(kTrackingGroupId)) return parent;
  return nullptr;
}

void K47ToolbarViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                   void* context) {
  // Reacts to the pressed code alone, so the release that follows posts no second toggle.
  if (code == kZqNotifyButtonPressed && sender && sender->GetId() == static_cast<int32_t>(kCloseButtonId)) {
    if (GetApp()) GetApp()->PostUIEvent(QvUIEvent(kQvEventToggleUtilityDrawer, QvVariant(int32_t{0})));
  }
  // The modifiers are compared for equality: Alt held with another modifier leaves the button as
  // the sender.
  if (code == kZqNotifyLeftPress && data && static_cast<const ZqClickData*>(data)->modifiers == kZqModAlt) {
    // The reset belongs to the group's parameter, not to the button.
    if (ZqWidget* group = TrackingGroupOf(sender)) sender = group;
  }
  K47ParamViewController::HandleWidgetMessage(code, sender, data, context);
}
