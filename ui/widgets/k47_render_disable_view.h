// K47RenderDisableView: a page panel that its view veils in black while the
// page's section is switched off, on top of the panel's own disabled veil.
#pragma once

#include "gui/toolkit/core/zq_panel_widget.h"

class K47RenderDisableView : public ZqPanelWidget {
 public:
  explicit K47RenderDisableView(int32_t id);

  void DrawOverlay(ZqDrawContext& context) override;

  // The owner redraws the panel when it changes.
  bool dimmed = false;
};
