// The module's functions on native windows, for whichever window system a
// handle belongs to: headless ids go to the headless table, any other
// handle is an X window id on the toolkit's connection. Ports these make
// belong to their windows (ZqAdoptWindowPort); the toolkit must be running.
#pragma once

#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_window_port.h"

class ZqWindowPortBase;

// A mapped 1 x 1 child of parent at (0, 0) with a port attached; its
// root, and its handle in *window. Null when parent is no window.
ZqRootWidget* ZqCreateChildWindow(ZqNativeWindow parent, ZqNativeWindow* window);
// A port attached to an existing window; its root. Null when the handle is
// no window or has a port already.
ZqRootWidget* ZqAttachWindow(ZqNativeWindow window);
// The window system destroys it; its port hears it as any destruction.
void ZqDestroyWindow(ZqNativeWindow window);
// ZqInvalidateWindowRect (marking the window past the pending paint list)
// is the core's, in zq_window_port.h.

// The pointer in screen coordinates: the X pointer while the toolkit's
// connection is open, else a position the headless screen records.
void ZqSetCursorPos(ZqPoint point);
ZqPoint ZqGetCursorPos();
// The part of the screen that windows may cover (the desktop's work area
// without panels); for headless ports, what ZqSetHeadlessWorkArea set, the
// whole headless screen before.
ZqRect ZqGetWorkArea(ZqWindowPort* port);
void ZqSetHeadlessWorkArea(const ZqRect& area);
