#include "app/dialogs/qv_hwnd_ctrl_adapter.h"

#include <cstring>

#include "app/dialogs/dialog_window.h"
#include "app/dialogs/qv_dlg_impl_zq.h"

QvHWNDCtrlAdapter::QvHWNDCtrlAdapter(QvDlgControl* control, QvDlgImplZq* owner)
    : control_(control), id_(control ? control->id : -1), owner_(owner) {
  if (control_) {
    control_->filter = Filter;
    control_->filterData = this;
  }
}

QvHWNDCtrlAdapter::~QvHWNDCtrlAdapter() {
  if (control_ && control_->filterData == this) {
    control_->filter = nullptr;
    control_->filterData = nullptr;
  }
}

bool QvHWNDCtrlAdapter::Filter(QvDlgControl* control, int32_t event, ZqPoint point, uint8_t modifiers,
                               void* userData) {
  auto* self = static_cast<QvHWNDCtrlAdapter*>(userData);
  if (event == kQvDlgFilterGone) {
    // The record goes with its dialog; the adapter answers as for a
    // missing window from now on.
    control->filter = nullptr;
    control->paint = nullptr;
    control->filterData = nullptr;
    self->control_ = nullptr;
    return false;
  }
  return self->FilterMouse(event, point, modifiers);
}

bool QvHWNDCtrlAdapter::FilterMouse(int32_t, ZqPoint, uint8_t) {
  return false;
}

QvDlgControl* QvHWNDCtrlAdapter::Live() const {
  return control_;
}

void QvHWNDCtrlAdapter::ReportChange() {
  if (owner_ && owner_->GetDialog()) owner_->GetDialog()->OnControlChanged(id_, false, nullptr);
}

int32_t QvHWNDCtrlAdapter::GetId() {
  return id_;
}

QvDlgControl* QvHWNDCtrlAdapter::GetWindow() {
  return control_;
}

void QvHWNDCtrlAdapter::Enable(bool enabled) {
  if (control_) control_->dialog->Enable(control_, enabled);
}

bool QvHWNDCtrlAdapter::IsEnabled() {
  return control_ && control_->enabled;
}

void QvHWNDCtrlAdapter::Show(bool visible) {
  if (control_) control_->dialog->Show(control_, visible);
}

bool QvHWNDCtrlAdapter::IsVisible() {
  return control_ && control_->visible;
}

int32_t QvHWNDCtrlAdapter::SetValue(int32_t) {
  return kQvDlgErrUnsupported;
}

int32_t QvHWNDCtrlAdapter::GetValue() {
  lastError_ = kQvDlgErrUnsupported;
  return 0;
}

int32_t QvHWNDCtrlAdapter::KeepValue(bool restore) {
  if (!restore) {
    saved_ = GetValue();
    return saved_;
  }
  return saved_ != GetValue() ? SetValue(saved_) : 0;
}

int32_t QvHWNDCtrlAdapter::SetText(const char* utf8) {
  if (!control_) return kQvDlgErrNoWindow;
  const char* text = utf8 ? utf8 : "";
  // The system's controls keep line breaks as CR LF.
  std::string stored;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') stored.push_back('\r');
    stored.push_back(*p);
  }
  const bool was = owner_ && owner_->IsProgrammaticChange();
  if (owner_) owner_->SetProgrammaticChange(true);
  control_->dialog->SetText(control_, stored.c_str());
  if (owner_) owner_->SetProgrammaticChange(was);
  ReportChange();
  return 0;
}

int32_t QvHWNDCtrlAdapter::GetText(char* buffer, size_t* size) {
  if (!size) return kQvDlgErrMemory;
  if (!control_) {
    *size = 0;
    return kQvDlgErrNoWindow;
  }
  const std::string& stored = control_->text;
  const size_t room = *size;
  if (buffer && room > 0) {
    size_t out = 0;
    for (size_t i = 0; i < stored.size() && out + 1 < room; ++i) {
      if (stored[i] == '\r' && i + 1 < stored.size() && stored[i + 1] == '\n') continue;
      buffer[out++] = stored[i];
    }
    buffer[out] = '\0';
  }
  *size = stored.size() + 1;
  return *size > room ? kQvDlgErrMemory : 0;
}

int32_t QvHWNDCtrlAdapter::Command(int32_t, intptr_t, intptr_t, intptr_t, void*, void*) {
  lastError_ = kQvDlgErrUnsupported;
  return -1;
}
