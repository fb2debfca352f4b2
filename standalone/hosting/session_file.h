// The session file: a component's state in a COMP block inside a PROC
// block. Saving writes the whole image in one step, so no crash, kill or
// full disk leaves half a file or takes the last good one; restoring hands
// the state over only when every size in the file holds, and moves a file
// it refuses aside instead of letting the next save destroy it.
#pragma once

#include <functional>
#include <string>

#include "foundation/qv_file_error.h"
#include "foundation/qv_string.h"
#include "platform/vst3/component.h"

using KtrSessionWarning = std::function<void(const std::string&)>;

// The component's state (none when component is null or getState fails: an
// 8-byte file) saved at path. The folder is made when missing; something
// that is not a regular file at path is not written. 0, or a negative code
// (the foundation's file errors); a failure leaves an older file whole.
int32_t KtrSaveSession(Steinberg::Vst::IComponent* component, const std::string& path);

// The session at path handed to the component. 0 restored, or nothing to
// restore (a file too short for a block, no PROC block, a size of 0); -4 no
// file; -1 refused: warning hears the file and the reason, a refused regular
// file is renamed to "<path>.rejected" (replacing an older one), and the
// component keeps its state.
int32_t KtrRestoreSession(Steinberg::Vst::IComponent* component, const std::string& path,
                          const KtrSessionWarning& warning);

// <user application data>/Vantrel/<product>/<product>.session.
eQvFileError KtrSessionPath(const char* product, QvString& path);
