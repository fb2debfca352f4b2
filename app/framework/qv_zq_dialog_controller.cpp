/*
 * Shows a panel as a dialog and turns its keys and buttons into a result. Show claims the
 * application's single active slot and starts the dialog, which hands its panel to
 * AttachDialogWidget. HandleWidgetMessage then picks a result and Close posts it. The end arrives
 * in DialogCompleted, which frees the slot, drops the dialog unless it is kept, and tells the
 * delegate. While Show or Abort is still inside a call on the dialog, starting_ or closing_ leaves
 * the delete to them.
 */
#include "app/framework/qv_zq_dialog_controller.h"

#include "app/dialogs/qv_dlg_ctrl.h"
#include "app/framework/qv_app.h"
#include "app/framework/qv_zq_dialog.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/widgets/zq_button_codes.h"

namespace {

constexpr int32_t kOkayId = ZqFourCC("okay");
constexpr int32_t kCancelId = ZqFourCC("canc");

}  // namespace

// The base gets no widget, so its own message handler would ignore everything; the panel is known
// only once the dialog attaches it.
QvZqDialogController::QvZqDialogController(QvApp* app, const QvString& title, const char* panelXml)
    : QvViewController(app, nullptr, false), panelXml_(panelXml ? panelXml : ""), title_(title) {}

QvZqDialogController::~QvZqDialogController() {
  // The delegate may be the one deleting us: it hears nothing more.
  delegate_ = nullptr;
  if (dialog_ && dialog_->GetWindowHandle()) Abort();
  DetachDialogWidget();
  // Abort leaves a persistent dialog in place and is skipped for one without a window; both are
  // deleted here.
  QvLockHold hold(dialogLock_);
  delete dialog_;
  dialog_ = nullptr;
}

void QvZqDialogController::HandleWidgetMessage(ZqNotifyCode code, ZqWidget* sender, void* data, void*) {
  int32_t result = 0;
  if (code == kZqNotifyKeyDown && data) {
    // Only the low 16 bits hold the key code: 0x2000D becomes 0x000D.
    const auto key = static_cast<ZqKeyCode>(*static_cast<const int32_t*>(data) & 0xFFFF);
    if (key == kZqKeyEscape && !(keyFlags_ & kEscapeDoesNotCancel)) result = kQvDlgCancel;
    if (key == kZqKeyEnter && !(keyFlags_ & kReturnDoesNotAccept)) {
      // A widget with the keyboard focus (a text field) keeps Return.
      const ZqRootWidget* root = dialog_ ? dialog_->GetRootWidget() : nullptr;
      const bool focused = root && root->GetFocusedWidget() && sender == root->GetFocusedWidget();
      if (!focused) result = kQvDlgOk;
    }
  } else if (code == kZqNotifyButtonPressed && sender) {
    if (sender->GetId() == kOkayId) result = kQvDlgOk;
    if (sender->GetId() == kCancelId) result = kQvDlgCancel;
  }
  // The dialog ends from its own loop, once the widget's handling is over.
  if (result != 0) Close(result);
}

// Remembers the widget it listens to apart from the panel, so that detaching clears the same one.
// A panel without a root is listened to directly.
bool QvZqDialogController::AttachDialogWidget(ZqWidget* panel) {
  panel_ = panel;
  ZqWidget* root = panel ? panel->GetRoot() : nullptr;
  if (!root) root = panel;
  if (root) root->SetListener(this);
  listened_ = root;
  return true;
}

// Runs from the dialog's OnDestroy and again from the destructor; the second run finds null and
// does nothing.
void QvZqDialogController::DetachDialogWidget() {
  if (listened_) listened_->SetListener(nullptr);
  listened_ = nullptr;
  panel_ = nullptr;
}

void QvZqDialogController::DialogCompleted(QvDialog*, int32_t result, void*) {
  QvApp* app = GetApp();
  // Freed before the delegate is told, so the delegate can show another dialog from its callback.
  if (app && app->GetActiveDialogController() == this) app->SetActiveDialogController(nullptr);
  if (closing_) {
    // Abort deletes the dialog, then tells the delegate.
    completed_ = true;
    completedResult_ = result;
    return;
  }
  if (!starting_) DeleteDialogUnlessKept();
  ICompletionDelegate* delegate = delegate_;
  // The delegate may delete this controller: nothing of it is touched after.
  if (delegate) delegate->DialogControllerCompleted(this, result);
}

bool QvZqDialogController::Show(ICompletionDelegate* delegate) {
  QvApp* app = GetApp();
  // Also refuses a second Show while this controller's own dialog is open, and leaves the first
  // delegate in place.
  if (!app || app->GetActiveDialogController()) return false;
  delegate_ = delegate;
  if (!dialog_) {
    auto* dialog = new QvZqDialog(title_, panelXml_, app->GetDialogModule(), app->GetDialogParentWindow(),
                                  app->GetWidgetFactory(), this);
    QvLockHold hold(dialogLock_);
    dialog_ = dialog;
  } else {
    dialog_->SetController(this);
  }
  // Claimed before BeginModal, so a completion during the start finds the slot taken by this
  // controller and frees it.
  app->SetActiveDialogController(this);
  app->DismissPopupsAndEditing();
  starting_ = true;
  const int32_t started = dialog_->BeginModal(true, this, nullptr);
  starting_ = false;
  if (started == 0) return true;
  // DialogCompleted may have freed the slot already, and another controller may hold it by now, so
  // only our own claim is removed.
  if (app->GetActiveDialogController() == this) app->SetActiveDialogController(nullptr);
  DeleteDialogUnlessKept();
  return false;
}

void QvZqDialogController::Close(int32_t result) {
  QvLockHold hold(dialogLock_);
  // Returns before the dialog has ended; ShouldAccept or ShouldCancel may still refuse when the
  // command is handled.
  if (dialog_) dialog_->PostEndCommand(result);
}

void QvZqDialogController::Abort() {
  QvApp* app = GetApp();
  if (app && app->GetActiveDialogController() == this) app->SetActiveDialogController(nullptr);
  if (!dialog_) return;
  // End may call DialogCompleted before it returns. With closing_ set, that call only records the
  // result, so the dialog is not deleted under its own running method.
  closing_ = true;
  completed_ = false;
  dialog_->End(kQvDlgErrAborted);
  closing_ = false;
  DeleteDialogUnlessKept();
  // No completion came, so there is no ending to report to the delegate.
  if (!completed_) return;
  completed_ = false;
  ICompletionDelegate* delegate = delegate_;
  if (delegate) delegate->DialogControllerCompleted(this, completedResult_);
}

void QvZqDialogController::DeleteDialogUnlessKept() {
  // A kept dialog stays in dialog_, and the next Show reuses it.
  if (persistent_ || !dialog_) return;
  QvLockHold hold(dialogLock_);
  delete dialog_;
  dialog_ = nullptr;
}
