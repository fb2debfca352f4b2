// QvZqDialogController: the view controller product code derives from to
// show one skin panel as a dialog held over the application's window. It
// is the application's one active dialog controller while its dialog is
// open, hears the panel's widget messages (Escape cancels, Return accepts
// unless a focused widget such as a text field keeps it, push buttons
// 'okay' and 'canc'), answers whether OK or Cancel may close, and tells its
// completion delegate how the dialog ended. UI thread, except Close.
#pragma once

#include <cstdint>

#include "app/dialogs/qv_dialog.h"
#include "app/framework/qv_view_controller.h"
#include "foundation/qv_lock.h"
#include "foundation/qv_string.h"

class QvZqDialog;

class QvZqDialogController : public QvViewController, public QvDialog::IDialogCompletionDelegate {
 public:
  class ICompletionDelegate {
   public:
    virtual ~ICompletionDelegate() = default;
    // On the UI thread once the dialog has ended (-1199 for a dialog that
    // could not start or was aborted).
    virtual void DialogControllerCompleted(QvZqDialogController* controller, int32_t result) = 0;
  };

  // The bits of the key flags.
  static constexpr int32_t kReturnDoesNotAccept = 0x1;
  static constexpr int32_t kEscapeDoesNotCancel = 0x2;

  QvZqDialogController(QvApp* app, const QvString& title, const char* panelXml);
  // An open dialog is aborted first, without telling the delegate.
  ~QvZqDialogController() override;

  // ---- The virtual interface, after the view controller's ----

  // Key downs and push buttons of the panel; everything else is ignored.
  void HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  // Listens to the panel's root; true.
  virtual bool AttachDialogWidget(ZqWidget* panel);
  virtual bool ShouldAccept() { return true; }
  virtual bool ShouldCancel() { return true; }
  virtual void DetachDialogWidget();

  void DialogCompleted(QvDialog* dialog, int32_t result, void* context) override;

  // False while another dialog controller is active or when the dialog
  // does not start (the delegate then has heard -1199 if its window had
  // opened); nothing of the try stays.
  bool Show(ICompletionDelegate* delegate);
  // Posts the end command with result; any thread; nothing without dialog.
  void Close(int32_t result);
  // Ends the dialog now with -1199 (the delegate hears it).
  void Abort();

  QvZqDialog* GetDialog() const { return dialog_; }
  ZqWidget* GetPanel() const { return panel_; }
  bool IsPersistent() const { return persistent_; }
  void SetPersistent(bool on) { persistent_ = on; }
  int32_t GetKeyFlags() const { return keyFlags_; }
  void SetKeyFlags(int32_t flags) { keyFlags_ = flags; }
  const QvString& GetTitle() const { return title_; }
  const QvString& GetPanelXml() const { return panelXml_; }

 private:
  void DeleteDialogUnlessKept();

  // Written on the UI thread under dialogLock_, which Close holds while it
  // posts, so that no other thread posts to a dialog being deleted.
  QvZqDialog* dialog_ = nullptr;
  QvLock dialogLock_;
  bool persistent_ = false;
  QvString panelXml_;
  QvString title_;
  int32_t keyFlags_ = 0;
  ICompletionDelegate* delegate_ = nullptr;
  ZqWidget* panel_ = nullptr;
  ZqWidget* listened_ = nullptr;
  // Show is starting the dialog, or Abort is ending it: the completion
  // leaves the one delete to them.
  bool starting_ = false;
  bool closing_ = false;
  bool completed_ = false;
  int32_t completedResult_ = 0;
};
