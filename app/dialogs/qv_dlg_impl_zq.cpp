#include "app/dialogs/qv_dlg_impl_zq.h"

#include "app/dialogs/dialog_modal_run.h"
#include "app/dialogs/dialog_styles.h"
#include "app/dialogs/dialog_window.h"
#include "app/dialogs/qv_dlg_adapter_factory.h"
#include "app/dialogs/qv_dlg_list_init.h"
#include "app/dialogs/qv_hwnd_adapters.h"
#include "app/dialogs/qv_hwnd_ctrl_adapter.h"
#include "app/dialogs/rw_dialog.h"
#include "app/utilities/module_record.h"
#include "foundation/qv_tick_count.h"
#include "gui/toolkit/port/zq_window_port_base.h"
#include "gui/toolkit/port/zq_window_registry.h"

namespace {

constexpr uint32_t kTimerId = 1001;

// The port delivers the wake on the UI thread; it goes to the procedure
// like any other message, so a dialog destroyed by it is freed only after.
void WakeArrived(uint32_t code, uintptr_t parameter, void* userData) {
  auto* impl = static_cast<QvDlgImplZq*>(userData);
  QvDlgWindow* window = impl->GetDialogWindow();
  if (window && !window->IsDestroyed()) window->Send(code, parameter, 0);
}

}  // namespace

QvDlgImplZq::QvDlgImplZq(QvDialog* dialog, const QvModuleRecord* module, int32_t templateId,
                         ZqNativeWindow parent, uint32_t flags)
    : templateId_(templateId),
      parent_(parent),
      module_(module),
      dialog_(dialog),
      wantsAllKeys_((flags & 1) != 0) {}

// The window is the dialog manager's; product code ends a dialog before
// deleting it.
QvDlgImplZq::~QvDlgImplZq() = default;

ZqNativeWindow QvDlgImplZq::GetWindow() {
  return window_ ? window_->GetWindow() : nullptr;
}

int32_t QvDlgImplZq::StartCheckCode() const {
  if (!RwDialog::IsUIThread()) return kQvDlgErrThreadOrWindow;
  if (window_) return kQvDlgErrOpen;
  return 0;
}

int32_t QvDlgImplZq::RunModal(bool centre) {
  if (const int32_t refused = StartCheckCode()) return refused;
  RwDialog::CloseMessageBox(parent_, nullptr, nullptr);
  result_ = 2;
  centre_ = centre;
  mode_ = 0;
  {
    QvLockHold hold(lock_);
    closing_ = false;
  }
  dialog_->GetQueue()->Reopen();
  const intptr_t ran =
      QvDlgRunModal(module_, static_cast<uint32_t>(templateId_), parent_, DialogProc, this, 0);
  // End gives the manager 1; anything below means the window never ran.
  if (ran < 1) result_ = kQvDlgErrThreadOrWindow;
  return result_;
}

int32_t QvDlgImplZq::Create(bool centre, QvDialog::IDialogCompletionDelegate* delegate, void* context) {
  if (const int32_t refused = StartCheckCode()) return refused;
  result_ = 2;
  centre_ = centre;
  mode_ = 2;
  delegate_ = delegate;
  context_ = context;
  {
    QvLockHold hold(lock_);
    closing_ = false;
  }
  dialog_->GetQueue()->Reopen();
  QvDlgWindow* window =
      QvDlgCreate(module_, static_cast<uint32_t>(templateId_), parent_, DialogProc, this, 0);
  if (!window || window->IsDestroyed()) return kQvDlgErrThreadOrWindow;
  window->ShowWindow(true);
  return 0;
}

int32_t QvDlgImplZq::BeginModal(bool centre, QvDialog::IDialogCompletionDelegate* delegate, void* context) {
  const int32_t code = Create(centre, delegate, context);
  if (code == 0) {
    mode_ = 1;
    if (ZqWindowPortBase* parent = parent_ ? ZqFindWindowPort(parent_) : nullptr) parent->SetEnabled(false);
  }
  return code;
}

void QvDlgImplZq::End(int32_t result) {
  result_ = result;
  if (!window_) return;
  {
    QvLockHold hold(lock_);
    closing_ = true;
  }
  if (mode_ == 0) {
    // The run reads our result; the manager's only says it ran.
    window_->End(1);
    return;
  }
  QvDialog::IDialogCompletionDelegate* delegate = delegate_;
  void* context = context_;
  window_->Destroy();
  if (delegate) delegate->DialogCompleted(dialog_, result, context);
}

int32_t QvDlgImplZq::SetTitle(const char* utf8) {
  if (!window_) return kQvDlgErrTitle;
  window_->SetText(nullptr, utf8);
  return 0;
}

void QvDlgImplZq::Show(bool visible) {
  if (window_) window_->ShowWindow(visible);
}

bool QvDlgImplZq::IsVisible() {
  return window_ && window_->IsWindowVisible();
}

void QvDlgImplZq::BindControls(QvDlgMap* map) {
  if (window_) BindWindow(window_, map);
}

void QvDlgImplZq::BindWindow(QvDlgWindow* window, QvDlgMap* map) {
  // By index: a tab's adapter adds its pages' controls as it is made.
  for (size_t i = 0; i < window->Controls().size(); ++i) {
    QvDlgControl* control = window->Controls()[i].get();
    if (control->id == -1 || map->count(static_cast<unsigned long>(control->id))) continue;
    IQvDlgCtrl* adapter = QvCreateControlAdapter(control, map, this);
    if (adapter) (*map)[static_cast<unsigned long>(control->id)] = adapter;
  }
}

void QvDlgImplZq::PostWake(uintptr_t wparam, intptr_t lparam) {
  (void)lparam;
  QvLockHold hold(lock_);
  if (port_ && !closing_) port_->PostToHandler(kQvDlgWakeMessage, wparam);
}

void QvDlgImplZq::StartTimer(int32_t milliseconds) {
  StopTimer();
  if (!window_ || milliseconds <= 0) return;
  window_->SetTimer(kTimerId, static_cast<uint32_t>(milliseconds));
  timerId_ = kTimerId;
}

void QvDlgImplZq::StopTimer() {
  if (timerId_ && window_) window_->KillTimer(timerId_);
  timerId_ = 0;
}

void QvDlgImplZq::EnableCloseCommand(bool enabled) {
  closeEnabled_ = enabled;
}

intptr_t QvDlgImplZq::DialogProc(QvDlgWindow* window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  auto* impl = static_cast<QvDlgImplZq*>(window->GetUserData());
  if (!impl) return 0;
  if (message == kQvWmInitDialog) return impl->InitDialog(window);
  // Tab pages share their dialog's implementation but not its window.
  if (window != impl->window_) return 0;
  intptr_t result = 0;
  const bool handled = impl->HandleMessage(message, wparam, lparam, &result);
  // A notification's answer is its result (a tab change is kept on 0);
  // any other handled message answers non-zero.
  if (message == kQvWmNotify) return handled ? result : 0;
  return handled ? (result ? result : 1) : 0;
}

intptr_t QvDlgImplZq::InitDialog(QvDlgWindow* window) {
  window_ = window;
  {
    QvLockHold hold(lock_);
    port_ = window->GetPort();
  }
  if (port_) port_->SetMsgCallback(WakeArrived, this);
  ApplyDialogInit(window, static_cast<uint32_t>(templateId_));
  if (!dialog_->OnInitDialog()) {
    dialog_->End(kQvDlgErrAborted);
    return 0;
  }
  if (centre_) RwDialog::CentreWindow(window->GetWindow(), parent_);
  return 1;
}

void QvDlgImplZq::Destroyed() {
  if (mode_ == 1) {
    if (ZqWindowPortBase* parent = parent_ ? ZqFindWindowPort(parent_) : nullptr) parent->SetEnabled(true);
  }
  dialog_->OnDestroy();
  timerId_ = 0;
  QvLockHold hold(lock_);
  if (port_) port_->SetMsgCallback(nullptr, nullptr);
  port_ = nullptr;
  window_->SetUserData(nullptr);
  window_ = nullptr;
}

bool QvDlgImplZq::HandleMessage(uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  switch (message) {
    case kQvWmDestroy:
      Destroyed();
      return false;
    case kQvWmClose:
      // Without its Close command the window's close request does nothing.
      if (!closeEnabled_) {
        *result = 1;
        return true;
      }
      return dialog_->OnMessage(message, wparam, lparam, result);
    case kQvWmNotify:
      return HandleNotify(wparam, lparam, result);
    case kQvWmCommand:
      return HandleCommand(wparam, lparam, result);
    case kQvWmTimer:
      dialog_->OnTimer(QvGetTickCount());
      return true;
    case kQvWmHScroll:
    case kQvWmVScroll: {
      auto* control = reinterpret_cast<QvDlgControl*>(lparam);
      if (control && control->kind == kQvDlgTrackbar)
        HandleScroll(control, static_cast<uint16_t>(wparam & 0xFFFF));
      return dialog_->OnMessage(message, wparam, lparam, result);
    }
    case kQvDlgWakeMessage:
      dialog_->DrainPostedCommands(wparam);
      return true;
    case kQvWmGetDlgCode:
      if (!wantsAllKeys_) return dialog_->OnMessage(message, wparam, lparam, result);
      *result = kQvDlgcWantAllKeys;
      return true;
    default:
      return dialog_->OnMessage(message, wparam, lparam, result);
  }
}

bool QvDlgImplZq::HandleNotify(uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  const auto* n = reinterpret_cast<const QvDlgNotify*>(lparam);
  if (n && n->from) {
    auto* tab = n->code == kQvTcnSelChanging || n->code == kQvTcnSelChange
                    ? dynamic_cast<QvHWNDTabAdapter*>(dialog_->GetControl(static_cast<unsigned long>(n->id)))
                    : nullptr;
    switch (n->code) {
      case kQvTcnSelChanging: {
        if (tab) tab->ShowCurrentPage(false);
        const bool handled = dialog_->OnMessage(kQvWmNotify, wparam, lparam, result);
        // A dialog that keeps the current tab keeps its page on show.
        if (tab && handled && *result != 0) tab->ShowCurrentPage(true);
        return handled;
      }
      case kQvTcnSelChange:
        Changed(n->id);
        if (tab) tab->ShowCurrentPage(true);
        break;
      case kQvLvnItemChanged: {
        auto* lv = reinterpret_cast<QvDlgListViewNotify*>(lparam);
        if (lv->changed & kQvLvifState) dialog_->OnControlChanged(n->id, true, lv);
        break;
      }
      default:
        break;
    }
  }
  return dialog_->OnMessage(kQvWmNotify, wparam, lparam, result);
}

namespace {

bool IsCheckOrRadio(const QvDlgControl* control) {
  if (!control || (control->kind != kQvDlgCheckBox && control->kind != kQvDlgRadioButton)) return false;
  const uint32_t type = control->style & kQvBsTypeMask;
  return type == kQvBsCheckBox || type == kQvBsAutoCheckBox || type == kQvBsRadioButton ||
         type == kQvBsAutoRadioButton;
}

// The id a radio button's group reports: its leader's, the nearest window
// at or before it with the group style, when that is a radio button.
int32_t RadioGroupId(const QvDlgControl* control) {
  const auto& controls = control->dialog->Controls();
  size_t at = 0;
  while (at < controls.size() && controls[at].get() != control) ++at;
  for (size_t i = at + 1; i-- > 0;) {
    const QvDlgControl* c = controls[i].get();
    if (c->style & kQvWsGroup) return c->IsRadio() ? c->id : -1;
  }
  return -1;
}

}  // namespace

bool QvDlgImplZq::HandleCommand(uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  const int32_t id = QvDlgCommandId(wparam);
  const uint16_t code = QvDlgCommandCode(wparam);
  auto* control = reinterpret_cast<QvDlgControl*>(lparam);
  const QvDlgControlKind kind = control ? control->kind : kQvDlgUnknown;
  const bool button =
      !control || kind == kQvDlgPushButton || kind == kQvDlgCheckBox || kind == kQvDlgRadioButton;
  if (button && code == kQvBnClicked) {
    if (IsCheckOrRadio(control)) {
      Changed(control->IsRadio() ? RadioGroupId(control) : id);
      return true;
    }
    if (id == kQvIdOk) {
      if (dialog_->OnOK()) dialog_->End(kQvDlgOk);
      return true;
    }
    if (id == kQvIdCancel) {
      if (dialog_->OnCancel()) dialog_->End(kQvDlgCancel);
      return true;
    }
    return dialog_->OnCommand(id);
  }
  if (kind == kQvDlgComboBox) {
    switch (code) {
      case kQvCbnSelChange:
        if ((control->style & kQvCbsDropDownList) == kQvCbsDropDown && control->selection >= 0 &&
            control->selection < static_cast<int32_t>(control->items.size())) {
          programmatic_ = true;
          control->dialog->SetText(control,
                                   control->items[static_cast<size_t>(control->selection)].text.c_str());
          programmatic_ = false;
        }
        Changed(id);
        break;
      case kQvCbnEditChange:
        if (!programmatic_) Changed(id);
        break;
      case kQvCbnSetFocus:
      case kQvCbnKillFocus:
        dialog_->OnControlNotify(id, code == kQvCbnSetFocus, control);
        break;
      default:
        break;
    }
  } else if (kind == kQvDlgEdit) {
    switch (code) {
      case kQvEnChange:
        if (!programmatic_) Changed(id);
        break;
      case kQvEnSetFocus:
      case kQvEnKillFocus:
        // A buddy's edit takes its bounds back before the dialog hears.
        if (code == kQvEnKillFocus) {
          if (auto* adapter =
                  dynamic_cast<QvHWNDCtrlAdapter*>(dialog_->GetControl(static_cast<unsigned long>(id)))) {
            adapter->FocusLost();
          }
        }
        dialog_->OnControlNotify(id, code == kQvEnSetFocus, control);
        break;
      default:
        break;
    }
  } else if (button && (code == kQvBnSetFocus || code == kQvBnKillFocus)) {
    dialog_->OnControlNotify(id, code == kQvBnSetFocus, control);
  }
  return dialog_->OnMessage(kQvWmCommand, wparam, lparam, result);
}

void QvDlgImplZq::HandleScroll(QvDlgControl* control, uint16_t code) {
  const bool deferred = (control->style & kQvDlgSliderDeferred) != 0;
  switch (code) {
    case kQvTbLineUp:
    case kQvTbLineDown:
    case kQvTbPageUp:
    case kQvTbPageDown:
      if (!deferred) Changed(control->id);
      break;
    case kQvTbThumbPosition:
      if (!tracking_) Changed(control->id);
      break;
    case kQvTbThumbTrack:
      if (!tracking_) {
        tracking_ = true;
        trackStart_ = control->position;
      } else if (!deferred) {
        Changed(control->id);
      }
      break;
    case kQvTbEndTrack:
      if (deferred && tracking_ && control->position != trackStart_) Changed(control->id);
      tracking_ = false;
      trackStart_ = -1;
      break;
    default:
      break;
  }
}

bool QvDlgImplZq::ApplyDialogInit(QvDlgWindow* window, uint32_t templateId) {
  const QvModuleResource* resource =
      module_ ? QvFindModuleResource(module_->listInits, templateId, nullptr) : nullptr;
  if (!resource || !resource->bytes) return true;
  return QvDlgApplyListInit(window, resource->bytes, resource->size);
}
