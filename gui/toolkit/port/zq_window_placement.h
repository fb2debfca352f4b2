// Where a native window stands and what its title bar says, for whichever
// window system its handle belongs to (headless ids go to the headless
// table, any other handle is an X window on the toolkit's connection).
// Dialogs and the window utilities place and retitle their windows with
// these; UI thread only.
#pragma once

#include "gui/toolkit/core/zq_window_port.h"

// A top-level's position on the screen, a child's in its parent; (0, 0)
// for no window.
ZqPoint ZqGetWindowPosition(ZqNativeWindow window);
// Moves the window's top-left corner there; the size stays.
void ZqMoveWindow(ZqNativeWindow window, ZqPoint position);
// The window's parent; null for a top-level (a child of the screen's
// root), for no window and for one the window system does not know.
ZqNativeWindow ZqGetParentWindow(ZqNativeWindow window);
// The title a top-level shows; a headless window keeps its owner.
void ZqSetWindowTitle(ZqNativeWindow window, const char* title);
