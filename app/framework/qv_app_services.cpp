// QvApp: preferences, strings, message boxes and the window questions.
#include <cstdarg>

#include "app/framework/qv_app.h"
#include "app/framework/qv_view_controller.h"
#include "app/framework/qv_zq_dialog.h"
#include "app/framework/qv_zq_dialog_controller.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"

ZqNativeWindow QvApp::GetHostWindow() {
  return hostWindow_;
}

ZqNativeWindow QvApp::GetDialogParentWindow() {
  // A controller of another type is no skinned dialog and leaves the host window as the parent.
  if (auto* skinned = dynamic_cast<QvZqDialogController*>(activeDialogController_)) {
    QvZqDialog* dialog = skinned->GetDialog();
    return dialog ? dialog->GetWindowHandle() : nullptr;
  }
  return GetHostWindow();
}

void QvApp::GetProductNames(QvString*, QvString*, QvString*) {}

void QvApp::SetPreference(const QvString& key, const QvVariant& value) {
  // Without preferences nothing is stored and no change event goes out.
  if (!preferences_) return;
  preferences_->SetValue(key, value);
  QvUIEvent event;
  event.code = kQvUIEventPreferenceChanged;
  event.payload.MakeDictionary();
  // Key and new value travel in the event, so receivers need not read the preference back.
  event.payload.Member("key") = QvVariant::FromCString(key.CStr());
  event.payload.Member("value") = value;
  PostUIEvent(event);
}

void QvApp::GetPreference(QvVariant& out, const QvString& key, const QvVariant& defaultValue) {
  if (!preferences_) {
    out = QvVariant();
    return;
  }
  preferences_->GetValue(out, key, defaultValue);
}

void QvApp::SavePreferences() {
  if (preferences_) preferences_->Save();
}

void QvApp::GetLocalizedString(QvString& out, const QvString& key, const char* defaultText) const {
  strings_.GetString(out, key, defaultText);
}

void QvApp::FormatLocalizedString(QvString& out, const QvString& key, const char* formatDefault, ...) const {
  QvString format;
  // The string found replaces the default as the format, so it must take the same argument types
  // in the same order as formatDefault.
  strings_.GetString(format, key, formatDefault);
  va_list args;
  va_start(args, formatDefault);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  out.FormatV(format.CStr(), args);
#pragma GCC diagnostic pop
  va_end(args);
}

void QvApp::DismissPopupsAndEditing() {
  if (!root_) return;
  const auto& layers = root_->Layers();
  // A popup is popped only when it is the sole layer and closes automatically; with two or more
  // layers all of them stay.
  if (layers.size() == 1 && (layers.front()->GetLayerFlags() & kZqUILayerAutoClose) != 0) root_->PopLayer();
  root_->SetCaptureWidget(nullptr);
  if (ZqWindowPort* port = root_->GetWindowPort()) {
    if (port->IsTextEditActive()) port->EndTextEdit();
  }
}

void QvApp::ShowMessage(int32_t icon, const QvString& text) {
  RwDialog::MsgBoxParams params;
  params.owner = GetDialogParentWindow();
  params.caption = productName_.CStr();
  params.text = text.CStr();
  params.icon = icon;
  params.buttons = RwDialog::kOk;
  // Popups, mouse capture and text editing end before the box is requested, so none of them is
  // still active behind it.
  DismissPopupsAndEditing();
  RwDialog::ShowMessageBoxAsync(&params, -1, this, nullptr);
}

void QvApp::CloseActiveDialog() {
  // The owner is read before the active controller is cleared. Read later, it would be the host
  // window instead of the dialog's, and the box and picker opened on the dialog would not be
  // found.
  const ZqNativeWindow owner = GetDialogParentWindow();
  RwDialog::CloseMessageBox(owner, nullptr, nullptr);
  QvViewController* active = activeDialogController_;
  // Cleared before Abort, so that code run by the abort finds no active dialog here, and a nested
  // call cannot abort the same one twice. A controller that is not a skinned dialog's is only
  // cleared.
  activeDialogController_ = nullptr;
  if (auto* skinned = dynamic_cast<QvZqDialogController*>(active)) skinned->Abort();
  RwDialog::CloseFileDialog(owner, nullptr, nullptr);
}

bool QvApp::GetRootBounds(int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) const {
  // These values stand when there is no root, giving callers a rectangle one unit wide and high
  // rather than an empty one. Each output pointer may be null.
  ZqRect r(0, 0, 1, 1);
  bool found = false;
  if (root_) {
    const ZqWidget* outer = root_->GetScrollContainer() ? root_->GetScrollContainer() : root_;
    r = outer->GetBounds();
    found = true;
  }
  if (left) *left = r.left;
  if (top) *top = r.top;
  if (right) *right = r.right;
  if (bottom) *bottom = r.bottom;
  return found;
}
