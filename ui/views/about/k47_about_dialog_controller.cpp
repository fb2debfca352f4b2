/*
 * Runs the about dialog: its title, a tab set with an about page and a legal page, and the text
 * each page shows. Attaching the panel looks up the tab container, and the tab controller finds
 * its pages there by id and makes a controller for each one present. The dialog handles UI events
 * only while such a tab set is attached, and detaching deletes it. Widget messages go on to the
 * base class after a controller's own handling, except for an Enter key the dialog holds back.
 */
#include "ui/views/about/k47_about_dialog_controller.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "app/framework/qv_app.h"
#include "app/framework/qv_zq_dialog.h"
#include "foundation/qv_path.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/widgets/zq_text_widget.h"

// An absent app or a file that cannot be opened gives an empty string, while a readable file, even
// an empty one, ends in three added newlines.
std::string K47ReadLegalText(const QvApp* app) {
  if (!app) return "";
  std::ifstream file(QvPath::Combine(app->GetResourceFolder(), "legal.txt").CStr(), std::ios::binary);
  if (!file) return "";
  std::ostringstream text;
  text << file.rdbuf();
  return text.str() + "\n\n\n";
}

// ---- The dialog ----

QvString K47AboutDialogController::MakeTitle(QvApp* app) {
  QvString title;
  if (app) app->FormatLocalizedString(title, "dlgtitle.about", "About %s", app->GetProductName().CStr());
  return title;
}

// Copies the host into the source function, so the caller's object need not outlive this
// constructor.
K47AboutDialogController::K47AboutDialogController(QvApp* app, const K47AboutHost& host)
    : K47AboutDialogController(app, [host] { return host; }) {}

K47AboutDialogController::K47AboutDialogController(QvApp* app, K47AboutHostSource host)
    : QvZqDialogController(app, MakeTitle(app), "plugin_about.xml"), host_(std::move(host)) {}

// Leaves the host source empty, and MakeTabController then falls back to a default host.
K47AboutDialogController::K47AboutDialogController(QvApp* app, const QvString& title, const char* panelXml)
    : QvZqDialogController(app, title, panelXml) {}

void K47AboutDialogController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                   void* context) {
  if (code == kZqNotifyKeyDown && data && sender) {
    // Only the low 16 bits are taken as the key: 0x1000D becomes 0xD.
    const auto key = static_cast<ZqKeyCode>(*static_cast<const int32_t*>(data) & 0xFFFF);
    const ZqRootWidget* root = sender->GetRoot();
    // Enter from the widget that holds the focus goes no further, so the base dialog does not act
    // on it.
    if (key == kZqKeyEnter && root && root->GetFocusedWidget() == sender) return;
  }
  QvZqDialogController::HandleWidgetMessage(code, sender, data, context);
}

void K47AboutDialogController::HandleUIEvent(const QvUIEvent& event) {
  if (attached_ && GetPanel()) QvZqDialogController::HandleUIEvent(event);
}

QvTabViewController* K47AboutDialogController::MakeTabController(ZqWidget* panel) {
  ZqWidget* container = panel->FindWidgetById(K47AboutTabViewController::kContainerId);
  if (!container) return nullptr;
  // The source is asked again at each attach, so it can return newer values.
  return new K47AboutTabViewController(GetApp(), container, host_ ? host_() : K47AboutHost());
}

bool K47AboutDialogController::AttachDialogWidget(ZqWidget* panel) {
  attached_ = false;
  QvZqDialogController::AttachDialogWidget(panel);
  if (!panel) return false;
  // A second attach without a detach replaces the old tabs.
  if (tabs_) DeleteChild(tabs_);
  tabs_ = MakeTabController(panel);
  if (!tabs_) return false;
  AddChild(tabs_);
  attached_ = true;
  return true;
}

void K47AboutDialogController::DetachDialogWidget() {
  // The base detaches while the tabs still exist; the pointer is cleared at the end so that a
  // repeated detach deletes nothing.
  QvZqDialogController::DetachDialogWidget();
  attached_ = false;
  if (tabs_) DeleteChild(tabs_);
  tabs_ = nullptr;
}

// ---- The tabs ----

K47AboutTabViewController::K47AboutTabViewController(QvApp* app, ZqWidget* container,
                                                     const K47AboutHost& host)
    : K47AboutTabViewController(app, container,
                                container ? container->FindWidgetById(kSelectorId) : nullptr) {
  ZqWidget* about = container ? container->FindWidgetById(K47AboutViewController::kPageId) : nullptr;
  ZqWidget* legal = container ? container->FindWidgetById(K47LegalViewController::kPageId) : nullptr;
  AddPages(about ? new K47AboutViewController(app, about, host) : nullptr,
           legal ? new K47LegalViewController(app, legal) : nullptr);
}

K47AboutTabViewController::K47AboutTabViewController(QvApp* app, ZqWidget* container, ZqWidget* selector)
    : QvTabViewController(app, container, selector) {}

void K47AboutTabViewController::AddPages(QvViewController* about, QvViewController* legal) {
  QvArray<QvViewController*> pages(2, 2);
  for (QvViewController* page : {about, legal}) {
    // A page missing from the panel is left out, so the tab controller gets no null entry.
    if (!page) continue;
    AddChild(page);
    pages.Append(page);
  }
  SetPages(pages);
}

// ---- The pages ----

const char* K47AboutViewController::OwnStandaloneName(int32_t hostId) {
  // Null marks any other host, for which the version line has no second text and does not toggle.
  switch (hostId) {
    case 13:
      return "Ironwake: Kesh";
    case 14:
      return "Ironwake: Ulvo";
    case 15:
      return "Ironwake: Vorn";
    default:
      return nullptr;
  }
}

K47AboutViewController::K47AboutViewController(QvApp* app, ZqWidget* page, const K47AboutHost& host)
    : QvViewController(app, page, false), hostId_(host.id) {
  version_ = page ? dynamic_cast<ZqTextWidget*>(page->FindWidgetById(kVersionId)) : nullptr;
  valid_ = version_ != nullptr;
  if (!valid_) return;
  text1_ = app->GetProductName();
  text1_.Append(": ");
  text1_.AppendString(QvString::FromVersion(app->GetPackedVersion()));
  if (const char* standalone = OwnStandaloneName(hostId_)) {
    text2_.Assign(standalone);
    text2_.Append(" Application: ");
    text2_.AppendString(host.version);
  }
  version_->SetText(text1_.CStr(), true);
  // The widget's value tells which text is shown: 0 for the product, 1 for the standalone.
  version_->SetValue(0, kZqNotifyProgramValueChange, true);
}

void K47AboutViewController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data,
                                                 void* context) {
  if (valid_ && code == kZqNotifyLeftPress && sender == version_) {
    if (OwnStandaloneName(hostId_)) {
      // For host id 13 the first press goes from 0 to 1 and shows the second text; the next press
      // goes back.
      version_->SetValue(version_->GetValue() == 1 ? 0 : 1, kZqNotifyProgramValueChange, true);
    }
    version_->SetText(version_->GetValue() == 1 ? text2_.CStr() : text1_.CStr(), true);
  }
  QvViewController::HandleWidgetMessage(code, sender, data, context);
}

K47LegalViewController::K47LegalViewController(QvApp* app, ZqWidget* page)
    : QvViewController(app, page, false) {
  text_ = page ? dynamic_cast<ZqTextWidget*>(page->FindWidgetById(kTextId)) : nullptr;
  valid_ = text_ != nullptr;
  if (valid_) text_->SetText(K47ReadLegalText(app).c_str(), true);
}
