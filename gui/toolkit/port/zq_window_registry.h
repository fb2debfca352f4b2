// The process-wide map from native window handles to the ports attached to
// them. Events of the window system name a window; the registry finds the
// port that turns them into toolkit events. Any thread may look a handle up.
#pragma once

#include <vector>

#include "gui/toolkit/core/zq_window_port.h"

class ZqWindowPortBase;

// False when the handle already has a port or either is null.
bool ZqRegisterWindowPort(ZqNativeWindow window, ZqWindowPortBase* port);
// Only the entry of this port: a handle reused by a later window keeps its
// new port.
void ZqUnregisterWindowPort(ZqNativeWindow window, ZqWindowPortBase* port);
// The port attached to window, or null.
ZqWindowPortBase* ZqFindWindowPort(ZqNativeWindow window);
int32_t ZqRegisteredWindowPortCount();
// The handles that have a port now, in no particular order.
std::vector<ZqNativeWindow> ZqRegisteredWindows();
