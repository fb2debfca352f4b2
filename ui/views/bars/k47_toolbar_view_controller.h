// K47ToolbarViewController: the utility drawer ("app-view-toolbar.xml"):
// the capo, noise-gate and filter controls of the toolbar table, and the
// close button, which asks the main view to toggle the drawer.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_four_cc.h"
#include "ui/views/param/k47_param_view_controller.h"

class K47ToolbarViewController : public K47ParamViewController {
 public:
  static constexpr uint32_t kCloseButtonId = ZqFourCC("clos");
  // The capo's tracking selector, a radio group bound to one parameter.
  static constexpr uint32_t kTrackingGroupId = ZqFourCC("cptr");

  // Over the drawer's panel, already loaded (not owned).
  K47ToolbarViewController(QvApp* app, ZqWidget* panel);

  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;

  ZqWidget* GetCloseButton() const { return close_; }

 private:
  // The tracking group when sender is one of its buttons, else null.
  static ZqWidget* TrackingGroupOf(ZqWidget* sender);

  ZqWidget* close_ = nullptr;
};
