/*
 * Follows widget, root and window port to a clock, and falls back to the system's at the first
 * null among them.
 */
#include "gui/widgets/zq_widget_clock.h"

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_window_port.h"

uint32_t ZqWidgetClock(const ZqWidget* widget) {
  const ZqRootWidget* root = widget ? widget->GetRoot() : nullptr;
  const ZqWindowPort* port = root ? root->GetWindowPort() : nullptr;
  return port ? port->GetMilliseconds() : ZqGetMilliseconds();
}
