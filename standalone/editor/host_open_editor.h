// Opens the plug-in's editor view in a window: the view's own window, or
// the given parent's (the standalone's main window) sized to the view and
// centred on the screen.
#pragma once

#include <memory>

#include "platform/vst3/edit_controller.h"
#include "standalone/editor/platform_window_types.h"
#include "standalone/editor/window_controller.h"

// 0; -4 no controller; -6 no view, the view cannot tell its size, or no
// window (no display: the factory's warning says why). The controller made
// replaces the holder's old one, also when no window results. A null
// factory is the program's own (PlatformWindowFactory::Get).
int32_t HostOpenEditor(std::shared_ptr<WindowController>& holder, Steinberg::Vst::IEditController* controller,
                       const PlatformWindowDescriptor* parent, IPlatformWindowFactory* factory = nullptr);
