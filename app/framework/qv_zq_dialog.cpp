/*
 * Runs one skin panel inside a native dialog frame. OnInitDialog builds the child window, loads
 * the panel into its root, fits the frame to it and starts the timer that steps the skin. Requests
 * to end come through OnPostedCommand, OnOK or OnCancel, where the controller may refuse. root_
 * doubles as the sign that the skin is live: once it is null, keys and timer ticks are ignored.
 */
#include "app/framework/qv_zq_dialog.h"

#include "app/dialogs/dialog_messages.h"
#include "app/dialogs/dialog_window.h"
#include "app/framework/qv_zq_dialog_controller.h"
#include "app/framework/qv_zq_widget_factory.h"
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/port/zq_window_functions.h"
#include "gui/toolkit/port/zq_window_port_base.h"

namespace {

// Bit 0: every key goes on to the skin.
constexpr uint32_t kWantsAllKeys = 1;
// How often the frame steps the skin's window.
constexpr int32_t kSkinStepMs = 10;

}  // namespace

// Nothing is loaded yet. The factory and the controller are borrowed, not owned.
QvZqDialog::QvZqDialog(const QvString& title, const QvString& panelXml, const QvModuleRecord* module,
                       ZqNativeWindow parent, QvZqWidgetFactory* factory, QvZqDialogController* controller,
                       uint32_t templateId)
    : QvDialog(module, static_cast<int32_t>(templateId), parent, kWantsAllKeys),
      title_(title),
      panelXml_(panelXml),
      factory_(factory),
      controller_(controller) {}

QvZqDialog::~QvZqDialog() = default;

bool QvZqDialog::OnInitDialog() {
  if (!QvDialog::OnInitDialog()) return false;
  SetTitle(title_.CStr());
  // The frame's window has a port of its own (the manager draws there), so
  // the skin gets a child window over the client area.
  ZqNativeWindow child = nullptr;
  root_ = ZqCreateChildWindow(GetWindowHandle(), &child);
  if (!root_) return false;
  skinWindow_ = child;
  root_->SetKeyboardEnabled(true);
  // A failed load does not return early: answer stays false while the sizing below still runs.
  // Without a controller, a loaded panel is enough.
  bool answer = false;
  if (factory_) {
    int32_t error = 0;
    ZqWidget* panel = factory_->LoadPanel(panelXml_.CStr(), root_, &error);
    if (error == 0 && panel) answer = controller_ ? controller_->AttachDialogWidget(panel) : true;
  }
  // The root's new bounds size the skin's window; the frame follows, so the
  // dialog is as large as the panel, not as the template.
  root_->SizeToChildren();
  // Read after SizeToChildren: a root that is now 400 by 300 gives the frame a client area of 400
  // by 300.
  const ZqRect& bounds = root_->GetBounds();
  QvDlgWindow* frame = QvDlgFromWindow(GetWindowHandle());
  if (frame) frame->SetClientSize(ZqPoint(bounds.Width(), bounds.Height()));
  // A root inside a scroll container is shown through that container.
  ZqWidget* outer = root_->GetScrollContainer() ? root_->GetScrollContainer() : root_;
  outer->SetVisible(true, true);
  outer->Invalidate();
  StartTimer(kSkinStepMs);
  return answer;
}

void QvZqDialog::OnDestroy() {
  // The controller goes first, while the widget whose listener it clears still exists. Its pointer
  // is dropped too, so a kept dialog needs SetController before it runs again.
  if (controller_) controller_->DetachDialogWidget();
  controller_ = nullptr;
  root_ = nullptr;
  if (skinWindow_) {
    ZqNativeWindow window = skinWindow_;
    // Forgotten before the call, so a nested or second OnDestroy does not destroy the window
    // twice.
    skinWindow_ = nullptr;
    ZqDestroyWindow(window);
  }
  QvDialog::OnDestroy();
}

void QvZqDialog::OnPostedCommand(int32_t command, int32_t result, int32_t, int32_t, uint64_t, uint64_t) {
  if (command != kEndCommand) return;
  // A refusal returns with root_ untouched, and the dialog goes on as before.
  if (result == kQvDlgOk && controller_ && !controller_->ShouldAccept()) return;
  if (result == kQvDlgCancel && controller_ && !controller_->ShouldCancel()) return;
  // Cleared before End, so keys and ticks that arrive during the closing no longer reach the skin.
  root_ = nullptr;
  End(result);
}

void QvZqDialog::OnTimer(uint32_t) {
  if (!root_) return;
  if (auto* port = dynamic_cast<ZqWindowPortBase*>(root_->GetWindowPort())) port->Dispatch();
}

bool QvZqDialog::OnOK() {
  return !controller_ || controller_->ShouldAccept();
}

bool QvZqDialog::OnCancel() {
  return !controller_ || controller_->ShouldCancel();
}

bool QvZqDialog::OnMessage(uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t* result) {
  if (!root_) return false;
  switch (message) {
    case kQvWmKeyDown:
      root_->HandleKey(kZqKeyEventDown, static_cast<ZqKeyCode>(wparam), static_cast<uint8_t>(lparam));
      break;
    case kQvWmKeyUp:
      root_->HandleKey(kZqKeyEventUp, static_cast<ZqKeyCode>(wparam), static_cast<uint8_t>(lparam));
      break;
    case kQvWmChar:
      // Here wparam is the address of the character bytes, not a key code, so they must stay valid
      // until this call returns.
      root_->HandleChar(reinterpret_cast<const char*>(wparam), static_cast<int32_t>(lparam));
      break;
    default:
      return false;
  }
  *result = 0;
  // The key counts as handled whatever the root made of it.
  return true;
}
