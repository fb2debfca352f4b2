#include "ui/product/k47_product_ui.h"

#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "ui/product/k47_status_line.h"
#include "ui/views/about/k47_about_dialog_controller.h"
#include "ui/widgets/k47_status_bar.h"

K47ProductUi::K47ProductUi(VarnholtWidgetFactory::KnobHook knobHook) : knobHook_(knobHook) {}

K47ProductUi::~K47ProductUi() = default;

QvZqWidgetFactory* K47ProductUi::CreateWidgetFactory(const QvString& skinFolder) {
  auto* factory = new VarnholtWidgetFactory(skinFolder);
  factory->SetKnobHook(knobHook_);
  return factory;
}

void K47ProductUi::RegisterDialogs(QvVarnholtApp& app) {
  app.RegisterDialogController(3, new K47AboutDialogController(&app));
}

IQvStatusLine* K47ProductUi::FindStatusBar(ZqWidget* panel) {
  statusLine_.reset();
  auto* bar = dynamic_cast<K47StatusBar*>(panel->FindWidgetById(static_cast<int32_t>(ZqFourCC("stsb"))));
  if (bar) statusLine_ = std::make_unique<K47StatusLine>(bar);
  return statusLine_.get();
}

QvViewController* K47ProductUi::CreateMainViewController(QvVarnholtApp&, ZqWidget*) {
  return nullptr;
}

void K47ProductUi::ShowInitialView(QvViewController*, int32_t) {}

bool K47ProductUi::OpenUpdateNotice(QvVarnholtApp&, uint32_t, const QvString&) {
  return false;
}
