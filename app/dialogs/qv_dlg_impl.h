// QvDlgImpl: what runs a QvDialog's window. QvDlgImplZq does it over our
// own dialog manager (qv_dlg_impl_zq.h).
#pragma once

#include <cstdint>

#include "app/dialogs/qv_dialog.h"

class QvDlgImpl {
 public:
  virtual ~QvDlgImpl() = default;
  virtual ZqNativeWindow GetWindow() = 0;
  virtual int32_t BeginModal(bool centre, QvDialog::IDialogCompletionDelegate* delegate, void* context) = 0;
  virtual int32_t RunModal(bool centre) = 0;
  virtual int32_t Create(bool centre, QvDialog::IDialogCompletionDelegate* delegate, void* context) = 0;
  virtual void End(int32_t result) = 0;
  virtual int32_t SetTitle(const char* utf8) = 0;
  virtual void Show(bool visible) = 0;
  virtual bool IsVisible() = 0;
  virtual void BindControls(QvDlgMap* map) = 0;
  virtual void PostWake(uintptr_t wparam, intptr_t lparam) = 0;
  virtual void StartTimer(int32_t milliseconds) = 0;
  virtual void StopTimer() = 0;
  virtual void EnableCloseCommand(bool enabled) = 0;
};
