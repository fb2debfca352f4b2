/*
 * Reads and changes a native window's position, parent and title. Each call first turns away a
 * null handle, then sends headless ids to the headless table, and otherwise talks to X only if
 * ZqX11OpenedDisplay has a connection. X requests run under an error trap, so a query on a window
 * that no longer exists gives the same empty answer as one on no window.
 */
#include "gui/toolkit/port/zq_window_placement.h"

#include <X11/Xlib.h>

#include <cstring>

#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/x11_display.h"

namespace {

Window XidOf(ZqNativeWindow window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }

}  // namespace

ZqPoint ZqGetWindowPosition(ZqNativeWindow window) {
  if (!window) return ZqPoint();
  if (ZqIsHeadlessWindowId(window)) {
    ZqHeadlessWindowInfo info;
    return ZqHeadlessGetWindow(window, &info) ? info.position : ZqPoint();
  }
  ZqX11Display* d = ZqX11OpenedDisplay();
  if (!d) return ZqPoint();
  ZqX11ErrorTrap trap(d->display);
  Window root = 0, parent = 0, child = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d->display, XidOf(window), &root, &parent, &children, &count)) return ZqPoint();
  // Only the parent is wanted, but XQueryTree also allocates the child list, which the caller must
  // free.
  if (children) XFree(children);
  // A child counts from its parent; a top-level from the screen, which a
  // window manager's frame would otherwise hide.
  const Window reference = parent == root ? root : parent;
  int x = 0, y = 0;
  XTranslateCoordinates(d->display, XidOf(window), reference, 0, 0, &x, &y, &child);
  // Asked before x and y are used, as the window can vanish between the two requests.
  if (trap.Failed()) return ZqPoint();
  return ZqPoint(x, y);
}

ZqNativeWindow ZqGetParentWindow(ZqNativeWindow window) {
  if (!window) return nullptr;
  if (ZqIsHeadlessWindowId(window)) {
    ZqHeadlessWindowInfo info;
    return ZqHeadlessGetWindow(window, &info) ? info.parent : nullptr;
  }
  ZqX11Display* d = ZqX11OpenedDisplay();
  if (!d) return nullptr;
  ZqX11ErrorTrap trap(d->display);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d->display, XidOf(window), &root, &parent, &children, &count)) return nullptr;
  if (children) XFree(children);
  if (trap.Failed() || parent == 0 || parent == root) return nullptr;
  return reinterpret_cast<ZqNativeWindow>(static_cast<uintptr_t>(parent));
}

void ZqMoveWindow(ZqNativeWindow window, ZqPoint position) {
  if (!window) return;
  if (ZqIsHeadlessWindowId(window)) {
    ZqHeadlessSetWindowPosition(window, position);
    return;
  }
  ZqX11Display* d = ZqX11OpenedDisplay();
  if (!d) return;
  ZqX11ErrorTrap trap(d->display);
  XMoveWindow(d->display, XidOf(window), position.x, position.y);
  // Sends the buffered request now rather than at the next read from the connection.
  XFlush(d->display);
}

void ZqSetWindowTitle(ZqNativeWindow window, const char* title) {
  if (!window) return;
  const char* name = title ? title : "";
  if (ZqIsHeadlessWindowId(window)) {
    ZqHeadlessWindowInfo info;
    // The owner is read first and passed back, since the setter takes title and owner together.
    if (ZqHeadlessGetWindow(window, &info)) ZqHeadlessSetWindowTitle(window, name, info.owner);
    return;
  }
  ZqX11Display* d = ZqX11OpenedDisplay();
  if (!d) return;
  ZqX11ErrorTrap trap(d->display);
  XStoreName(d->display, XidOf(window), name);
  // XStoreName sets the plain name; this property carries the same bytes marked as UTF-8. Format 8
  // makes the length a byte count, which strlen gives.
  XChangeProperty(d->display, XidOf(window), d->netWmName, d->utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name), static_cast<int>(std::strlen(name)));
  XFlush(d->display);
}
