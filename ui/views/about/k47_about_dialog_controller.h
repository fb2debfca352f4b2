// The about box: a skinned dialog with an about tab and a legal tab.
// K47AboutDialogController drives "plugin_about.xml"; each showing gets a
// fresh tab controller over the panel's tab container, whose pages show the
// product and version (K47AboutViewController) and the legal text
// (K47LegalViewController). The standalone derives its own from these.
#pragma once

#include <cstdint>
#include <string>

#include "app/framework/qv_tab_view_controller.h"
#include "app/framework/qv_zq_dialog_controller.h"
#include "gui/toolkit/core/zq_four_cc.h"

class ZqTextWidget;

// The legal text beside the resources: "legal.txt" in the application's
// resource folder followed by three line feeds; "" when it cannot be read.
std::string K47ReadLegalText(const QvApp* app);

class K47AboutDialogController : public QvZqDialogController {
 public:
  explicit K47AboutDialogController(QvApp* app);

  // Return from the focused widget is dropped; the rest is the base's.
  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  // Only while a panel is attached.
  void HandleUIEvent(const QvUIEvent& event) override;
  // False for a panel without its tab container.
  bool AttachDialogWidget(ZqWidget* panel) override;
  // The tab controller and its pages go with the panel.
  void DetachDialogWidget() override;

  bool IsAttached() const { return attached_; }
  QvTabViewController* GetTabController() const { return tabs_; }

 protected:
  K47AboutDialogController(QvApp* app, const QvString& title, const char* panelXml);
  // The title from "dlgtitle.about", "About %s" with the product name.
  static QvString MakeTitle(QvApp* app);
  // The tab controller over the panel's container; null refuses the panel.
  virtual QvTabViewController* MakeTabController(ZqWidget* panel);

 private:
  bool attached_ = false;
  QvTabViewController* tabs_ = nullptr;  // a child controller
};

// Pages 'atvA' and 'atvL' of the container, switched by its selector.
class K47AboutTabViewController : public QvTabViewController {
 public:
  static constexpr int32_t kContainerId = static_cast<int32_t>(ZqFourCC("abtc"));
  static constexpr int32_t kSelectorId = static_cast<int32_t>(ZqFourCC("abtb"));

  K47AboutTabViewController(QvApp* app, ZqWidget* container);

 protected:
  // The base over container with selector; no pages yet.
  K47AboutTabViewController(QvApp* app, ZqWidget* container, ZqWidget* selector);
  // Each page whose widget exists, in order, as a child; then SetPages.
  void AddPages(QvViewController* about, QvViewController* legal);
};

// The version line 'appv': the product name, ": " and its version.
class K47AboutViewController : public QvViewController {
 public:
  static constexpr int32_t kPageId = static_cast<int32_t>(ZqFourCC("atvA"));
  static constexpr int32_t kVersionId = static_cast<int32_t>(ZqFourCC("appv"));

  K47AboutViewController(QvApp* app, ZqWidget* page);

  bool IsValid() const { return valid_; }
  const QvString& GetText() const { return text1_; }

 protected:
  bool valid_ = false;
  ZqTextWidget* version_ = nullptr;
  QvString text1_;
};

// The legal text 'lgtx'.
class K47LegalViewController : public QvViewController {
 public:
  static constexpr int32_t kPageId = static_cast<int32_t>(ZqFourCC("atvL"));
  static constexpr int32_t kTextId = static_cast<int32_t>(ZqFourCC("lgtx"));

  K47LegalViewController(QvApp* app, ZqWidget* page);

  bool IsValid() const { return valid_; }

 protected:
  bool valid_ = false;
  ZqTextWidget* text_ = nullptr;
};
