/*
 * Reaches the plug-in editor by a checked downcast, so a null or different app yields null, and
 * posts failure texts as dictionary events.
 */
#include "ui/views/cabinet/k47_view_edits.h"

#include "app/product/qv_product_events.h"
#include "app/product/qv_varnholt_app.h"

QvVarnholtPluginEditor* K47EditorOf(QvApp* app) {
  auto* product = dynamic_cast<QvVarnholtApp*>(app);
  return product ? product->GetPluginEditor() : nullptr;
}

void K47PostEditFailure(QvApp* app, const char* text) {
  if (!app) return;
  QvVariant payload;
  payload.MakeDictionary();
  payload.Member("text") = QvVariant::FromCString(text);
  app->PostUIEvent(QvUIEvent(kQvEventStatusMessage, payload));
}
