// QvApp: posting, the drain and the routing of UI events.
#include "app/framework/qv_app.h"
#include "app/framework/qv_file_list.h"
#include "app/framework/qv_view_controller.h"

namespace {

// Only the code is compared, so two events with different payloads still count as the same one.
bool SameCode(const QvUIEvent& queued, const QvUIEvent& item) { return queued.code == item.code; }

}  // namespace

void QvApp::HandleWindowMessage(uint32_t code, uintptr_t, void*) {
  if (code == kWakeCode) ProcessUIEvents();
}

// The event enters the queue before the wake-up is posted, so the drain that the wake-up starts
// finds it there.
bool QvApp::PostUIEvent(const QvUIEvent& event) {
  if (!queueOpen_.load(std::memory_order_acquire)) return false;
  if (!queue_.Post(event)) return false;
  std::lock_guard<std::mutex> hold(portLock_);
  return port_ != nullptr && port_->PostToHandler(kWakeCode, 0);
}

// Unlike PostUIEvent, the wake-up's outcome is ignored: true means the event is in the queue, even
// when no port exists to wake the UI thread.
bool QvApp::PostUIEventCoalesced(const QvUIEvent& event) {
  if (!queueOpen_.load(std::memory_order_acquire)) return false;
  if (!queue_.PostUnique(event, &SameCode, true)) return false;
  std::lock_guard<std::mutex> hold(portLock_);
  if (port_ != nullptr) port_->PostToHandler(kWakeCode, 0);
  return true;
}

void QvApp::ProcessUIEvents() {
  // Events posted by the handlers wait for their own wake-up.
  const int32_t count = queue_.GetCount();
  // With 3 events queued and a handler that posts a fourth, the loop still runs 3 times. An empty
  // queue ends the pass early, as when a handler has itself drained it.
  for (int32_t i = 0; i < count; ++i) {
    QvUIEvent event;
    if (!queue_.Pop(event)) return;
    // The event is already popped when its handler returns false, so it is not tried again; those
    // behind it stay queued.
    if (!HandleUIEvent(event)) return;
  }
}

QvViewController* QvApp::ActiveAuxController() const {
  for (auto* node = auxWindows_.First(); node != nullptr; node = auxWindows_.Next(node)) {
    const AuxWindowDef& def = node->value;
    if (def.controller && def.window && RwDialog::IsWindowActive(def.window)) return def.controller;
  }
  return nullptr;
}

// A picker result is consumed here only if its "app" member is this object; one addressed to a
// "vc" goes on to the controllers below. Commands reach a single target, other events are
// broadcast.
bool QvApp::HandleUIEvent(const QvUIEvent& event) {
  if (event.code == kQvUIEventFileDialogFinished &&
      event.payload.MemberConst("app").GetPointer() == static_cast<void*>(this)) {
    // The base has no receiver for its own pickers' results: unpacked, as a
    // subclass would read them, and dropped.
    QvFileListCopy files(event.payload);
    (void)files;
    return true;
  }
  if (event.code != kQvUIEventCommand) {
    if (activeDialogController_) activeDialogController_->HandleUIEvent(event);
    if (rootViewController_) rootViewController_->HandleUIEvent(event);
    for (auto* node = auxWindows_.First(); node != nullptr; node = auxWindows_.Next(node)) {
      if (node->value.controller) node->value.controller->HandleUIEvent(event);
    }
    return true;
  }
  // An active dialog controller takes each command alone, so nothing behind the dialog reacts to
  // it.
  if (activeDialogController_) {
    activeDialogController_->HandleUIEvent(event);
    return true;
  }
  QvCommandState state;
  state.first = true;
  state.enabled = true;
  state.routeToActiveWindow = false;
  // The query is repeated at delivery, and only its routing answer is read. If it asks for the
  // active window and no auxiliary window with a controller is active, the command falls back to
  // the root controller.
  QueryCommandState(static_cast<uint32_t>(event.payload.ToInt32()), &state);
  QvViewController* target = state.routeToActiveWindow ? ActiveAuxController() : nullptr;
  if (!target) target = rootViewController_;
  if (target) target->HandleUIEvent(event);
  return true;
}

bool QvApp::QueryCommandState(uint32_t command, QvCommandState* state) {
  if (activeDialogController_) return activeDialogController_->QueryCommandState(command, state);
  if (!rootViewController_) return false;
  // An active auxiliary window that returns false does not end the search; the next one is asked,
  // and the root controller last.
  for (auto* node = auxWindows_.First(); node != nullptr; node = auxWindows_.Next(node)) {
    const AuxWindowDef& def = node->value;
    if (def.controller && def.window && RwDialog::IsWindowActive(def.window) &&
        def.controller->QueryCommandState(command, state)) {
      return true;
    }
  }
  return rootViewController_->QueryCommandState(command, state);
}

void QvApp::ExecuteCommand(uint32_t command) {
  QvCommandState state;
  QueryCommandState(command, &state);
  // The state starts enabled, so a command that no controller answers for is still posted.
  if (state.enabled) PostUIEvent(QvUIEvent(kQvUIEventCommand, QvVariant(static_cast<int32_t>(command))));
}

void QvApp::FileDlgCompleted(int32_t dlgID, bool ok, RwDialog::FileDlgResult* result) {
  // A cancelled or failed picker posts nothing.
  if (!ok) return;
  QvUIEvent event;
  event.code = kQvUIEventFileDialogFinished;
  event.payload = QvFileListCopy::MakePayload("app", this, dlgID, ok, result);
  PostUIEvent(event);
}
