// QvHWNDCtrlAdapter: the adapter over one control of the dialog manager,
// base of every kind's (qv_hwnd_adapters.h). It acts on the control's
// record through the manager's operations, raises its dialog's
// programmatic-change flag while it writes a text, and reports what the
// program changed as OnControlChanged(id, false). Once the control's
// window is gone it answers as for a missing window.
#pragma once

#include <string>

#include "app/dialogs/dialog_control.h"
#include "app/dialogs/qv_dlg_ctrl.h"

class QvDlgImplZq;

class QvHWNDCtrlAdapter : public IQvDlgCtrl {
 public:
  QvHWNDCtrlAdapter(QvDlgControl* control, QvDlgImplZq* owner);
  ~QvHWNDCtrlAdapter() override;

  int32_t GetId() override;
  QvDlgControl* GetWindow() override;
  void Enable(bool enabled) override;
  bool IsEnabled() override;
  void Show(bool visible) override;
  bool IsVisible() override;
  int32_t SetValue(int32_t value) override;
  int32_t GetValue() override;
  int32_t KeepValue(bool restore) override;
  int32_t SetText(const char* utf8) override;
  int32_t GetText(char* buffer, size_t* size) override;
  int32_t Command(int32_t op, intptr_t a, intptr_t b, intptr_t c, void* p, void* q) override;
  int32_t GetLastError() override { return lastError_; }

  // The control's input before the manager acts on it; true consumes it.
  virtual bool FilterMouse(int32_t message, ZqPoint point, uint8_t modifiers);
  // The control lost the focus.
  virtual void FocusLost() {}

 protected:
  // The control, or null once its window is gone.
  QvDlgControl* Live() const;
  // OnControlChanged(id, false) to the owning dialog.
  void ReportChange();
  QvDlgImplZq* Owner() const { return owner_; }
  void SetLastError(int32_t code) { lastError_ = code; }

 private:
  static bool Filter(QvDlgControl* control, int32_t message, ZqPoint point, uint8_t modifiers,
                     void* userData);

  QvDlgControl* control_;
  int32_t id_;
  int32_t lastError_ = 0;
  QvDlgImplZq* owner_;
  int32_t saved_ = 0;
};
