// The about box: a skinned dialog with an about tab and a legal tab.
// K47AboutDialogController drives "plugin_about.xml"; each showing gets a
// fresh tab controller over the panel's tab container, whose pages show the
// product and version (K47AboutViewController) and the legal text
// (K47LegalViewController). The standalone derives its own from these.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/framework/qv_tab_view_controller.h"
#include "app/framework/qv_zq_dialog_controller.h"
#include "gui/toolkit/core/zq_four_cc.h"

class ZqTextWidget;

// What the about page knows of its host: the plug-in editor's host id and
// host version text. Hosts 13 to 15 are the family's own standalones,
// whose version the version line also shows.
struct K47AboutHost {
  int32_t id = 0;
  QvString version;
};

// Asked each time the dialog shows: the application registers its dialogs
// before it keeps the plug-in editor that knows the host.
using K47AboutHostSource = std::function<K47AboutHost()>;

// The legal text beside the resources: "legal.txt" in the application's
// resource folder followed by three line feeds; "" when it cannot be read.
std::string K47ReadLegalText(const QvApp* app);

class K47AboutDialogController : public QvZqDialogController {
 public:
  explicit K47AboutDialogController(QvApp* app, const K47AboutHost& host = K47AboutHost());
  K47AboutDialogController(QvApp* app, K47AboutHostSource host);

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
  K47AboutHostSource host_;
  bool attached_ = false;
  QvTabViewController* tabs_ = nullptr;  // a child controller
};

// Pages 'atvA' and 'atvL' of the container, switched by its selector.
class K47AboutTabViewController : public QvTabViewController {
 public:
  static constexpr int32_t kContainerId = static_cast<int32_t>(ZqFourCC("abtc"));
  static constexpr int32_t kSelectorId = static_cast<int32_t>(ZqFourCC("abtb"));

  K47AboutTabViewController(QvApp* app, ZqWidget* container, const K47AboutHost& host = K47AboutHost());

 protected:
  // The base over container with selector; no pages yet.
  K47AboutTabViewController(QvApp* app, ZqWidget* container, ZqWidget* selector);
  // Each page whose widget exists, in order, as a child; then SetPages.
  void AddPages(QvViewController* about, QvViewController* legal);
};

// The version line 'appv': the product name, ": " and its version; in the
// family's own standalones a click there switches to the standalone's own
// name and version and back.
class K47AboutViewController : public QvViewController {
 public:
  static constexpr int32_t kPageId = static_cast<int32_t>(ZqFourCC("atvA"));
  static constexpr int32_t kVersionId = static_cast<int32_t>(ZqFourCC("appv"));

  K47AboutViewController(QvApp* app, ZqWidget* page, const K47AboutHost& host = K47AboutHost());

  // A left press on the version line toggles the text in hosts 13 to 15;
  // then the base's handling.
  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;

  bool IsValid() const { return valid_; }
  const QvString& GetText() const { return text1_; }
  const QvString& GetSecondText() const { return text2_; }
  // "Ironwake: Kesh", "Ironwake: Ulvo", "Ironwake: Vorn" for 13, 14, 15;
  // null for every other host.
  static const char* OwnStandaloneName(int32_t hostId);

 protected:
  bool valid_ = false;
  ZqTextWidget* version_ = nullptr;
  QvString text1_;
  QvString text2_;
  int32_t hostId_ = 0;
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
