// A dialog that holds its caller until it ends: the owner takes no input
// while it runs but still paints and fires its timers (the port's modal
// loop), and the dialog's End gives the result.
#pragma once

#include <cstdint>

#include "app/dialogs/dialog_window.h"

// The result the dialog ended with; -1 when the template is missing or
// the window cannot be made. A headless run that has no input and no
// timer left to end it ends with -1199 and says so on stderr, so nothing
// waits for ever.
intptr_t QvDlgRunModal(const QvModuleRecord* module, uint32_t templateId, ZqNativeWindow owner, QvDlgProc proc,
                       void* userData, intptr_t initParam);
intptr_t QvDlgRunModalIndirect(const QvModuleRecord* module, const QvDlgTemplate& tpl, ZqNativeWindow owner,
                               QvDlgProc proc, void* userData, intptr_t initParam);

constexpr intptr_t kQvDlgRunAborted = -1199;
