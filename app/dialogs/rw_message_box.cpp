// The message boxes: the layout's template run by the dialog manager,
// modeless over a held owner (asynchronous) or in its nested loop
// (blocking).
#include <memory>

#include "app/dialogs/dialog_messages.h"
#include "app/dialogs/dialog_modal_run.h"
#include "app/dialogs/dialog_window.h"
#include "app/dialogs/rw_centring.h"
#include "app/dialogs/rw_dialog.h"
#include "app/dialogs/rw_registry.h"
#include "gui/toolkit/port/zq_window_functions.h"
#include "gui/toolkit/port/zq_window_placement.h"
#include "gui/toolkit/port/zq_window_registry.h"

namespace {

constexpr int32_t kCheckBoxId = 107;

struct Box {
  bool blocking = false;
  int32_t dlgID = 0;
  RwDialog::IMsgBoxCompletionDelegate* delegate = nullptr;
  void* context = nullptr;
  int32_t buttons = RwDialog::kOk;
  bool initiallyChecked = false;
  ZqNativeWindow owner = nullptr;
  QvDlgWindow* window = nullptr;
  bool checked = false;
  bool ownerHeld = false;
  RwDialog::MessageBoxLayout layout;
};

// The button Return clicks.
int32_t ReturnId(int32_t buttons) {
  switch (buttons) {
    case RwDialog::kYesNo:
    case RwDialog::kYesNoCancel:
      return 6;
    case RwDialog::kRetryCancel:
      return 4;
    case RwDialog::kCancelTryContinue:
      return 11;
    default:
      return 1;
  }
}

int32_t MapResult(int32_t id, int32_t buttons) {
  switch (id) {
    case 1:
      return buttons == RwDialog::kRetryCancel ? RwDialog::kResultRetry : RwDialog::kResultOk;
    case 2:
    case 5:
      return buttons == RwDialog::kOk ? RwDialog::kResultOk : RwDialog::kResultCancel;
    case 4:
    case 10:
      return RwDialog::kResultRetry;
    case 6:
      return RwDialog::kResultYes;
    case 7:
      return RwDialog::kResultNo;
    case 11:
      return RwDialog::kResultContinue;
    default:
      return RwDialog::kResultCancel;
  }
}

ZqRect WindowRect(ZqNativeWindow window) {
  const ZqPoint at = ZqGetWindowPosition(window);
  ZqWindowPortBase* port = ZqFindWindowPort(window);
  const ZqPoint size = port ? port->GetClientSize() : ZqPoint();
  return ZqRect(at.x, at.y, at.x + size.x, at.y + size.y);
}

void CentreBox(QvDlgWindow* dialog, ZqNativeWindow owner) {
  ZqWindowPortBase* ownerPort = owner ? ZqFindWindowPort(owner) : nullptr;
  const ZqRect work = ZqGetWorkArea(ownerPort ? ownerPort : dialog->GetPort());
  const ZqRect reference = ownerPort ? WindowRect(owner) : work;
  const ZqRect box = RwCentreRuleB(WindowRect(dialog->GetWindow()), reference, work);
  ZqMoveWindow(dialog->GetWindow(), box.TopLeft());
}

void HoldOwner(Box* box, bool hold) {
  ZqWindowPortBase* port = box->owner ? ZqFindWindowPort(box->owner) : nullptr;
  if (!port) return;
  if (hold && port->IsEnabled()) {
    port->SetEnabled(false);
    box->ownerHeld = true;
  } else if (!hold && box->ownerHeld) {
    port->SetEnabled(true);
    box->ownerHeld = false;
  }
}

// The asynchronous box's end: out of the registry, the owner free again,
// the window gone, and only then the report, so that a delegate opening
// the next box finds everything of this one gone.
void FinishAsync(Box* box, int32_t result, bool report) {
  const bool closedByProgram = RwMessageBoxes().ClosedByProgram(box->owner);
  const QvDlgControl* check = box->window->GetControl(kCheckBoxId);
  const bool checked = check && check->check == 1;
  RwMessageBoxes().Remove(box->owner);
  HoldOwner(box, false);
  box->window->SetUserData(nullptr);
  box->window->Destroy();
  std::unique_ptr<Box> gone(box);
  if (report && !closedByProgram && box->delegate) {
    box->delegate->MsgBoxCompleted(box->dlgID, result, checked, box->context);
  }
}

void Finish(Box* box, int32_t id) {
  const int32_t result = MapResult(id, box->buttons);
  if (box->blocking) {
    const QvDlgControl* check = box->window->GetControl(kCheckBoxId);
    box->checked = check && check->check == 1;
    box->window->End(result);
  } else {
    FinishAsync(box, result, true);
  }
}

intptr_t BoxProc(QvDlgWindow* dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  auto* box = static_cast<Box*>(dialog->GetUserData());
  if (!box) return 0;
  switch (message) {
    case kQvWmInitDialog: {
      box->window = dialog;
      if (QvDlgControl* check = dialog->GetControl(kCheckBoxId)) check->check = box->initiallyChecked ? 1 : 0;
      dialog->SetDefaultId(ReturnId(box->buttons));
      dialog->SetFocus(dialog->GetControl(ReturnId(box->buttons)));
      CentreBox(dialog, box->owner);
      (void)lparam;
      return 0;
    }
    case kQvWmCommand: {
      const int32_t id = QvDlgCommandId(wparam);
      if (id < 1 || id > 11 || id == 3 || id == 8 || id == 9) return 0;
      // A Yes/No box has no way out but its two buttons.
      if (box->buttons == RwDialog::kYesNo && id == 2) return 1;
      if (QvDlgCommandCode(wparam) != kQvBnClicked) return 0;
      Finish(box, id);
      return 1;
    }
    case kQvWmClose:
      if (box->buttons != RwDialog::kYesNo) Finish(box, box->buttons == RwDialog::kOk ? 1 : 2);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

void RwDialog::ShowMessageBoxAsync(const MsgBoxParams* params, int32_t dlgID, IMsgBoxCompletionDelegate* delegate,
                                   void* context) {
  if (!params || !IsUIThread()) return;
  CloseMessageBox(params->owner, nullptr, nullptr);
  auto box = std::make_unique<Box>();
  box->dlgID = dlgID;
  box->delegate = delegate;
  box->context = context;
  box->buttons = params->buttons;
  box->initiallyChecked = params->checked;
  box->owner = params->owner;
  LayoutMessageBoxTemplate(*params, QvDlgGetBaseUnits("MS Shell Dlg", 8), nullptr, nullptr, &box->layout);
  if (!RwMessageBoxes().Add({params->owner, box.get(), delegate, false})) return;
  QvDlgWindow* dialog = QvDlgCreateIndirect(nullptr, box->layout.dialog, params->owner, BoxProc, box.get(), 0);
  if (!dialog) {
    RwMessageBoxes().Remove(params->owner);
    return;
  }
  HoldOwner(box.get(), true);
  box.release();
}

int32_t RwDialog::ShowMessageBox(const MsgBoxParams* params, bool* checked) {
  if (!params || !IsUIThread()) return kResultNotUIThread;
  CloseMessageBox(params->owner, nullptr, nullptr);
  Box box;
  box.blocking = true;
  box.buttons = params->buttons;
  box.initiallyChecked = params->checked;
  box.checked = params->checked;
  box.owner = params->owner;
  LayoutMessageBoxTemplate(*params, QvDlgGetBaseUnits("MS Shell Dlg", 8), nullptr, nullptr, &box.layout);
  RwMessageBoxes().Add({params->owner, &box, nullptr, false});
  const intptr_t ran = QvDlgRunModalIndirect(nullptr, box.layout.dialog, params->owner, BoxProc, &box, 0);
  const bool closedByProgram = RwMessageBoxes().ClosedByProgram(params->owner);
  RwMessageBoxes().Remove(params->owner);
  if (checked) *checked = box.checked;
  if (closedByProgram) return kResultClosedByProgram;
  // A run the manager could not start or finish reads as Cancel.
  return ran >= 0 && ran <= kResultContinue ? static_cast<int32_t>(ran) : kResultCancel;
}

bool RwDialog::IsMessageBoxOpen(ZqNativeWindow owner) { return RwMessageBoxes().Has(owner); }

void RwDialog::CloseMessageBox(ZqNativeWindow owner, void (*callback)(void*), void* userData) {
  if (auto* box = static_cast<Box*>(RwMessageBoxes().Find(owner))) {
    RwMessageBoxes().MarkClosedByProgram(owner);
    if (box->blocking) {
      if (box->window) box->window->End(kResultClosedByProgram);
    } else {
      FinishAsync(box, kResultClosedByProgram, false);
    }
  }
  if (callback) callback(userData);
}
