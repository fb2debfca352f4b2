#include "ui/product/k47_product_ui.h"

#include "app/product/qv_varnholt_app.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "plugin/vst3/shell/editor/varnholt_plugin_editor.h"
#include "ui/fonts/k47_font_palette.h"
#include "ui/product/k47_status_line.h"
#include "ui/views/about/k47_about_dialog_controller.h"
#include "ui/views/main/k47_main_view_controller.h"
#include "ui/views/preferences/k47_pref_dialog_controller.h"
#include "ui/views/update/k47_update_available_dialog.h"
#include "ui/widgets/k47_status_bar.h"

K47ProductUi::K47ProductUi(VarnholtWidgetFactory::KnobHook knobHook) : knobHook_(knobHook) {}

K47ProductUi::~K47ProductUi() = default;

QvZqWidgetFactory* K47ProductUi::CreateWidgetFactory(const QvString& skinFolder) {
  // Before any panel loads, so that its labels find the faces this system
  // has in place of the palette's.
  K47AddProductFaceAliases();
  auto* factory = new VarnholtWidgetFactory(skinFolder);
  factory->SetKnobHook(knobHook_);
  return factory;
}

void K47ProductUi::RegisterDialogs(QvVarnholtApp& app) {
  app.RegisterDialogController(kPreferencesDialog, new K47PrefDialogController(&app));
  // The app keeps its editor only after this: the about page asks it when
  // it shows. The controller lives in the app, so the app outlives it.
  auto host = [&app] {
    K47AboutHost known;
    if (const QvVarnholtPluginEditor* editor = app.GetPluginEditor()) {
      known = {editor->GetHostId(), editor->GetHostVersion()};
    }
    return known;
  };
  app.RegisterDialogController(kAboutDialog, new K47AboutDialogController(&app, host));
}

IQvStatusLine* K47ProductUi::FindStatusBar(ZqWidget* panel) {
  statusLine_.reset();
  auto* bar = dynamic_cast<K47StatusBar*>(panel->FindWidgetById(static_cast<int32_t>(ZqFourCC("stsb"))));
  if (bar) statusLine_ = std::make_unique<K47StatusLine>(bar);
  return statusLine_.get();
}

QvViewController* K47ProductUi::CreateMainViewController(QvVarnholtApp& app, ZqWidget* panel) {
  return new K47MainViewController(&app, panel);
}

void K47ProductUi::ShowInitialView(QvViewController* main, int32_t page) {
  if (auto* view = dynamic_cast<K47MainViewController*>(main)) view->ShowInitialView(page);
}

bool K47ProductUi::OpenUpdateNotice(QvVarnholtApp& app, uint32_t releaseId, const QvString& versionText) {
  // Made when first needed and kept for the application's life.
  if (!notice_) notice_ = std::make_unique<K47UpdateAvailableDialog>(&app);
  if (notice_->IsShowing()) return false;
  return notice_->Show(static_cast<int32_t>(releaseId), versionText) >= 0;
}
