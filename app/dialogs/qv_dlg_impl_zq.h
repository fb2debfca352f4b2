// QvDlgImplZq: a QvDialog's window on our own dialog manager. It opens the
// module's template blocking (the manager's modal loop) or modeless, turns
// the manager's notifications into the dialog's hooks, and carries the
// flags the adapters share with it (a change the program makes is not the
// user's). The wake for posted commands is posted to the window's port
// under the lock, only while the window exists and is not closing.
#pragma once

#include <cstdint>

#include "app/dialogs/dialog_messages.h"
#include "app/dialogs/qv_dlg_impl.h"
#include "foundation/qv_lock.h"

class QvDlgWindow;
class ZqWindowPortBase;

class QvDlgImplZq : public QvDlgImpl {
 public:
  QvDlgImplZq(QvDialog* dialog, const QvModuleRecord* module, int32_t templateId, ZqNativeWindow parent,
              uint32_t flags);
  ~QvDlgImplZq() override;

  ZqNativeWindow GetWindow() override;
  int32_t BeginModal(bool centre, QvDialog::IDialogCompletionDelegate* delegate, void* context) override;
  int32_t RunModal(bool centre) override;
  int32_t Create(bool centre, QvDialog::IDialogCompletionDelegate* delegate, void* context) override;
  void End(int32_t result) override;
  int32_t SetTitle(const char* utf8) override;
  void Show(bool visible) override;
  bool IsVisible() override;
  void BindControls(QvDlgMap* map) override;
  void PostWake(uintptr_t wparam, intptr_t lparam) override;
  void StartTimer(int32_t milliseconds) override;
  void StopTimer() override;
  void EnableCloseCommand(bool enabled) override;

  QvDialog* GetDialog() const { return dialog_; }
  const QvModuleRecord* GetModule() const { return module_; }
  QvDlgWindow* GetDialogWindow() const { return window_; }
  int32_t GetMode() const { return mode_; }
  int32_t GetResult() const { return result_; }
  bool WantsAllKeys() const { return wantsAllKeys_; }
  // Raised by adapters while the program changes a control's text.
  bool IsProgrammaticChange() const { return programmatic_; }
  void SetProgrammaticChange(bool on) { programmatic_ = on; }
  // Binds one dialog's controls into map, with those its tab pages add
  // while it binds.
  void BindWindow(QvDlgWindow* window, QvDlgMap* map);
  // Applies the list-initialisation records of template id to window;
  // false when a record could not be applied (the walk stops there).
  bool ApplyDialogInit(QvDlgWindow* window, uint32_t templateId);

  // The manager's procedure for every dialog of this layer.
  static intptr_t DialogProc(QvDlgWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam);

 private:
  bool CheckStart() const;
  int32_t StartCheckCode() const;
  intptr_t InitDialog(QvDlgWindow* window);
  bool HandleMessage(uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t* result);
  bool HandleCommand(uintptr_t wparam, intptr_t lparam, intptr_t* result);
  bool HandleNotify(uintptr_t wparam, intptr_t lparam, intptr_t* result);
  void HandleScroll(QvDlgControl* control, uint16_t code);
  void Destroyed();
  void Changed(int32_t id) { dialog_->OnControlChanged(id, true, nullptr); }

  int32_t templateId_;
  QvDlgWindow* window_ = nullptr;
  ZqWindowPortBase* port_ = nullptr;  // the window's port, for the wake; under lock_
  ZqNativeWindow parent_;
  const QvModuleRecord* module_;
  int32_t result_ = 2;
  bool centre_ = true;
  QvDialog* dialog_;
  int32_t mode_ = 0;
  bool programmatic_ = false;
  bool tracking_ = false;
  int32_t trackStart_ = -1;
  uint32_t timerId_ = 0;
  QvLock lock_;
  bool closing_ = false;
  bool wantsAllKeys_;
  bool closeEnabled_ = true;
  QvDialog::IDialogCompletionDelegate* delegate_ = nullptr;
  void* context_ = nullptr;
};

// The slider's window style bit that defers its reports to the drag's end.
constexpr uint32_t kQvDlgSliderDeferred = 0x80000u;
