#include "app/dialogs/dialog_modal_run.h"

#include <cstdio>

#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_modal_loop.h"
#include "gui/toolkit/port/zq_window_port_base.h"
#include "gui/toolkit/port/zq_window_registry.h"

namespace {

// The headless clock moves only when told; a run of ten virtual minutes
// has lost its script.
constexpr uint32_t kHeadlessLimitMs = 600000;

}  // namespace

intptr_t QvDlgRunModal(const QvModuleRecord* module, uint32_t templateId, ZqNativeWindow owner, QvDlgProc proc,
                       void* userData, intptr_t initParam) {
  const QvDlgTemplate* tpl = QvFindDialogTemplate(module, templateId);
  return tpl ? QvDlgRunModalIndirect(module, *tpl, owner, proc, userData, initParam) : -1;
}

intptr_t QvDlgRunModalIndirect(const QvModuleRecord* module, const QvDlgTemplate& tpl, ZqNativeWindow owner,
                               QvDlgProc proc, void* userData, intptr_t initParam) {
  // The owner is held still from before the dialog's initialisation on.
  ZqWindowPortBase* ownerPort = owner ? ZqFindWindowPort(owner) : nullptr;
  const bool ownerWasEnabled = ownerPort && ownerPort->IsEnabled();
  if (ownerPort) ownerPort->SetEnabled(false);
  QvDlgWindow* dialog = QvDlgCreateIndirect(module, tpl, owner, proc, userData, initParam);
  intptr_t result = -1;
  if (dialog) {
    QvDlgEnterCall(dialog);
    const bool headless = ZqIsHeadlessWindowId(dialog->GetWindow());
    ZqModalLoopEnd end = kZqModalDone;
    if (!dialog->IsEnded() && !dialog->IsDestroyed()) {
      end = ZqRunModalLoop(
          dialog->GetPort(), [dialog] { return dialog->IsEnded() || dialog->IsDestroyed(); },
          headless ? kHeadlessLimitMs : UINT32_MAX);
    }
    result = dialog->GetResult();
    if (!dialog->IsEnded() && (end == kZqModalIdle || end == kZqModalTimeout)) {
      std::fprintf(stderr, "dialog %u: the headless run has no input or timer left to end it; it ends with %d\n",
                   tpl.id, static_cast<int>(kQvDlgRunAborted));
      result = kQvDlgRunAborted;
    } else if (!dialog->IsEnded()) {
      // Destroyed without an end, or its window went away.
      result = kQvDlgRunAborted;
    }
    dialog->Destroy();
    QvDlgLeaveCall(dialog);
    QvDlgCollectDestroyed();
  }
  // The owner may have gone while the dialog ran.
  if (ownerWasEnabled && ZqFindWindowPort(owner) == ownerPort) ownerPort->SetEnabled(true);
  return result;
}
