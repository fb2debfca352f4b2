/*
 * Creates, attaches and destroys native windows and answers pointer and work-area queries,
 * choosing the headless table or X by the handle, the port or whether an X connection is open.
 * Both ways of making a port end in Adopt, which hands it to the toolkit and returns its root
 * widget. Creating a child asks for the shared connection, while destroying a window and the
 * queries use ZqX11OpenedDisplay and cope with its absence.
 */
#include "gui/toolkit/port/zq_window_functions.h"

#include <X11/Xatom.h>

#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/x11_display.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/toolkit/port/zq_window_port_x11.h"

namespace {

ZqPoint gHeadlessPointer;
bool gHaveHeadlessWorkArea = false;
ZqRect gHeadlessWorkArea;

Window XidOf(ZqNativeWindow window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }

// Takes over port, which callers have released from their smart pointer; a null port, from a
// failed attach, passes through as a null root.
ZqRootWidget* Adopt(ZqWindowPortBase* port) {
  if (!port) return nullptr;
  ZqAdoptWindowPort(port);
  return port->GetRootWidget();
}

}  // namespace

ZqRootWidget* ZqCreateChildWindow(ZqNativeWindow parent, ZqNativeWindow* window) {
  if (window) *window = nullptr;
  if (!parent || ZqToolkitStartCount() <= 0) return nullptr;
  if (ZqIsHeadlessWindowId(parent)) {
    ZqNativeWindow child = ZqHeadlessCreateWindow(parent, ZqPoint(1, 1), true);
    if (!child) return nullptr;
    auto port = ZqWindowPortHeadless::Attach(child);
    if (!port) {
      ZqHeadlessDestroyWindow(child);
      return nullptr;
    }
    if (window) *window = child;
    return Adopt(port.release());
  }
  ZqX11Display* d = ZqX11SharedDisplay();
  if (!d) return nullptr;
  Display* dpy = d->display;
  Window child = 0;
  {
    // A bad parent shows up as an asynchronous X error, not in XCreateWindow's return value, so
    // the trap is asked before child is used.
    ZqX11ErrorTrap trap(dpy);
    XSetWindowAttributes attrs{};
    attrs.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
    child = XCreateWindow(dpy, XidOf(parent), 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWBackPixel, &attrs);
    if (trap.Failed()) return nullptr;
  }
  auto port = ZqWindowPortX11::Create(child);
  if (!port) {
    // Without a port nobody would own the new window, so it goes too; it is mapped only after this
    // point.
    XDestroyWindow(dpy, child);
    XFlush(dpy);
    return nullptr;
  }
  XMapWindow(dpy, child);
  XFlush(dpy);
  if (window) *window = reinterpret_cast<ZqNativeWindow>(static_cast<uintptr_t>(child));
  return Adopt(port.release());
}

ZqRootWidget* ZqAttachWindow(ZqNativeWindow window) {
  if (!window || ZqToolkitStartCount() <= 0) return nullptr;
  if (ZqIsHeadlessWindowId(window)) return Adopt(ZqWindowPortHeadless::Attach(window).release());
  return Adopt(ZqWindowPortX11::Create(XidOf(window)).release());
}

void ZqDestroyWindow(ZqNativeWindow window) {
  if (!window) return;
  if (ZqIsHeadlessWindowId(window)) {
    ZqHeadlessDestroyWindow(window);
    return;
  }
  ZqX11Display* d = ZqX11OpenedDisplay();
  if (!d) return;
  // The window may be gone already; the X error that follows then lands in the trap.
  ZqX11ErrorTrap trap(d->display);
  XDestroyWindow(d->display, XidOf(window));
  trap.Failed();
}

void ZqSetCursorPos(ZqPoint point) {
  ZqX11Display* d = ZqX11OpenedDisplay();
  if (!d) {
    gHeadlessPointer = point;
    return;
  }
  // With no source window and the root as destination, Xlib takes the point as an absolute screen
  // position.
  XWarpPointer(d->display, None, DefaultRootWindow(d->display), 0, 0, 0, 0, point.x, point.y);
  XFlush(d->display);
}

ZqPoint ZqGetCursorPos() {
  ZqX11Display* d = ZqX11OpenedDisplay();
  if (!d) return gHeadlessPointer;
  Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned int mask = 0;
  XQueryPointer(d->display, DefaultRootWindow(d->display), &root, &child, &rootX, &rootY, &x, &y, &mask);
  return ZqPoint(rootX, rootY);
}

void ZqSetHeadlessWorkArea(const ZqRect& area) {
  gHeadlessWorkArea = area;
  gHaveHeadlessWorkArea = true;
}

ZqRect ZqGetWorkArea(ZqWindowPort* port) {
  if (dynamic_cast<ZqWindowPortHeadless*>(port) || !ZqX11OpenedDisplay()) {
    if (gHaveHeadlessWorkArea) return gHeadlessWorkArea;
    const ZqPoint screen = ZqWindowPortHeadless::GetScreenSize();
    return ZqRect(0, 0, screen.x, screen.y);
  }
  Display* dpy = ZqX11OpenedDisplay()->display;
  const Window root = DefaultRootWindow(dpy);
  ZqRect area(0, 0, DisplayWidth(dpy, DefaultScreen(dpy)), DisplayHeight(dpy, DefaultScreen(dpy)));
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, root, ZqX11OpenedDisplay()->netWorkArea, 0, 4, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data && type == XA_CARDINAL && format == 32 && count >= 4) {
    // Format-32 properties come as longs, whatever their size.
    const auto* v = reinterpret_cast<const long*>(data);
    // The values are x, y, width and height, turned into edges: 0, 27, 1920, 1053 gives (0, 27,
    // 1920, 1080).
    area = ZqRect(static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]), static_cast<int32_t>(v[0] + v[2]),
                  static_cast<int32_t>(v[1] + v[3]));
  }
  // Xlib allocates data, so it is freed even when its type or count was not usable.
  if (data) XFree(data);
  return area;
}
