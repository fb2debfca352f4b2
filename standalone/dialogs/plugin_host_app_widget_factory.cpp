/*
 * Returns a new YqTapTempoButton for that button's own id and null otherwise.
 */
#include "standalone/dialogs/plugin_host_app_widget_factory.h"

#include "standalone/dialogs/yq_tap_tempo_button.h"

ZqWidget* PluginHostAppWidgetFactory::CreatePushButton(int32_t id, int32_t) {
  return id == YqTapTempoButton::kId ? new YqTapTempoButton() : nullptr;
}
