/*
 * Builds the application object and gives it a product interface carrying the knob hook; null
 * means no hook.
 */
#include "ui/product/k47_editor_app.h"

#include "app/product/qv_varnholt_app.h"
#include "ui/product/k47_product_ui.h"

std::unique_ptr<QvEditorApp> K47MakeEditorApp(VarnholtWidgetFactory::KnobHook knobHook) {
  auto app = std::make_unique<QvVarnholtApp>();
  app->SetProductUi(std::make_unique<K47ProductUi>(knobHook));
  return app;
}
