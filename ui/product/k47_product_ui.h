// K47ProductUi: what the product's user interface gives its application
// object: the product widget factory (with a variant's own knob), the
// preferences (2) and about (3) dialogs, the status bar of "app-main.xml",
// the main view over it and the update notice.
#pragma once

#include <memory>

#include "app/product/qv_product_ui.h"
#include "ui/factory/varnholt_widget_factory.h"

class K47StatusLine;
class K47UpdateAvailableDialog;

class K47ProductUi : public IQvProductUi {
 public:
  explicit K47ProductUi(VarnholtWidgetFactory::KnobHook knobHook = nullptr);
  ~K47ProductUi() override;

  QvZqWidgetFactory* CreateWidgetFactory(const QvString& skinFolder) override;
  void RegisterDialogs(QvVarnholtApp& app) override;
  IQvStatusLine* FindStatusBar(ZqWidget* panel) override;
  QvViewController* CreateMainViewController(QvVarnholtApp& app, ZqWidget* panel) override;
  void ShowInitialView(QvViewController* main, int32_t page) override;
  bool OpenUpdateNotice(QvVarnholtApp& app, uint32_t releaseId, const QvString& versionText) override;

 private:
  static constexpr int32_t kPreferencesDialog = 2;
  static constexpr int32_t kAboutDialog = 3;

  VarnholtWidgetFactory::KnobHook knobHook_;
  std::unique_ptr<K47UpdateAvailableDialog> notice_;
  std::unique_ptr<K47StatusLine> statusLine_;
};
