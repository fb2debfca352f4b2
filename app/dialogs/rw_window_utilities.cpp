// The framework's plain window utilities on the window port's windows.
#include <X11/Xlib.h>

#include "app/dialogs/dialog_window.h"
#include "app/dialogs/rw_centring.h"
#include "app/dialogs/rw_dialog.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/x11_display.h"
#include "gui/toolkit/port/zq_toolkit.h"
#include "gui/toolkit/port/zq_window_functions.h"
#include "gui/toolkit/port/zq_window_placement.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/toolkit/port/zq_window_port_x11.h"
#include "gui/toolkit/port/zq_window_registry.h"

namespace {

// Tested by CreateTopLevelWindow in its flags argument; a window made without this bit is unmapped
// before its handle is returned.
constexpr uint32_t kVisible = 0x10;
// Positions a minimised window reports.
constexpr int32_t kMinimisedCoordinate = -32000;

// Joins the window's position with its client size, so a window at 40,30 with a client area of 393
// by 276 gives the edges 40,30,433,306. The port is used without a check when no dialog belongs to
// the window, so callers look it up first.
ZqRect RectOf(ZqNativeWindow window, ZqWindowPortBase* port) {
  const ZqPoint at = ZqGetWindowPosition(window);
  // A dialog just resized knows its size before the window system does.
  const QvDlgWindow* dialog = QvDlgFromWindow(window);
  const ZqPoint size = dialog ? dialog->GetClientSize() : port->GetClientSize();
  return ZqRect(at.x, at.y, at.x + size.x, at.y + size.y);
}

// A headless port is simply told its new state, while an X11 port goes through Xlib. An X11 port
// without a display is left as it is.
void SetMapped(ZqWindowPortBase* port, bool mapped) {
  if (auto* headless = dynamic_cast<ZqWindowPortHeadless*>(port)) {
    headless->InjectMapped(mapped);
    return;
  }
  auto* x11 = dynamic_cast<ZqWindowPortX11*>(port);
  Display* dpy = x11 ? x11->GetDisplay() : nullptr;
  if (!dpy) return;
  if (mapped) {
    // Raising goes with mapping, so showing a window that is already mapped still asks for it to
    // come to the top.
    XMapRaised(dpy, x11->GetXWindow());
  } else {
    XUnmapWindow(dpy, x11->GetXWindow());
  }
  // Xlib buffers requests; without the flush the change could wait until the program next talks to
  // the server.
  XFlush(dpy);
}

}  // namespace

// Makes an X11 port when the shared display is there and a headless one otherwise. The result is
// null when the toolkit is not started or no port could be made. The two unnamed parameters have
// no effect.
ZqNativeWindow RwDialog::CreateTopLevelWindow(int32_t, int32_t x, int32_t y, int32_t width, int32_t height,
                                              const char* title, uint32_t flags, const char*) {
  if (ZqToolkitStartCount() <= 0) return nullptr;
  std::unique_ptr<ZqWindowPortBase> port;
  if (ZqX11SharedDisplay()) {
    port = ZqWindowPortX11::CreateTopLevel(title, width, height, 0);
  } else {
    auto headless = ZqWindowPortHeadless::Create(width, height);
    // The headless Create takes a size only, so the title is set afterwards, while the X11 port
    // gets it on creation.
    if (headless) ZqHeadlessSetWindowTitle(headless->GetNativeWindow(), title, nullptr);
    port = std::move(headless);
  }
  if (!port) return nullptr;
  // The handle is read while the pointer still holds the port; after the release below it would be
  // null.
  ZqNativeWindow window = port->GetNativeWindow();
  ZqMoveWindow(window, ZqPoint(x, y));
  if (!(flags & kVisible)) SetMapped(port.get(), false);
  // The window owns its port from here, as windows the toolkit makes do.
  ZqAdoptWindowPort(port.release());
  return window;
}

// A handle without a registered port is ignored, as in the other setters here.
void RwDialog::SetWindowTitle(ZqNativeWindow window, const char* title) {
  if (ZqFindWindowPort(window)) ZqSetWindowTitle(window, title);
}

// The unnamed last argument has no effect: showing maps and hiding unmaps, whatever it says.
void RwDialog::ShowWindow(ZqNativeWindow window, bool show, bool) {
  if (ZqWindowPortBase* port = ZqFindWindowPort(window)) SetMapped(port, show);
}

// Visible means mapped, so a window wholly covered by others still counts. An unknown handle is
// not visible.
bool RwDialog::IsWindowVisible(ZqNativeWindow window) {
  ZqWindowPortBase* port = ZqFindWindowPort(window);
  return port && port->IsMapped();
}

// On X11 the server's focus must be exactly this window's X id; focus in another window, or in
// none, gives false. An unmapped window is ruled out before the server is asked.
bool RwDialog::IsWindowActive(ZqNativeWindow window) {
  ZqWindowPortBase* port = ZqFindWindowPort(window);
  if (!port || !port->IsMapped()) return false;
  auto* x11 = dynamic_cast<ZqWindowPortX11*>(port);
  Display* dpy = x11 ? x11->GetDisplay() : nullptr;
  if (!dpy) return port->IsEnabled();  // headless: the shown window that takes input
  Window focus = 0;
  int revert = 0;
  // This waits for the server's reply, so each call costs a round trip.
  XGetInputFocus(dpy, &focus, &revert);
  return focus == x11->GetXWindow();
}

// Asks the window to close and, with destroy set, also removes it if it is still registered
// afterwards. Without destroy, the outcome is left to whatever answers the request.
void RwDialog::CloseWindow(ZqNativeWindow window, bool destroy) {
  ZqWindowPortBase* port = ZqFindWindowPort(window);
  if (!port) return;
  if (auto* headless = dynamic_cast<ZqWindowPortHeadless*>(port)) {
    headless->InjectClose();
  } else if (auto* x11 = dynamic_cast<ZqWindowPortX11*>(port); x11 && x11->GetDisplay()) {
    // The window manager's close request, which the port answers in its step.
    ZqX11Display* d = ZqX11OpenedDisplay();
    // Zeroing the event leaves the data words that are not set below at 0, among them the time
    // stamp of the protocol message.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = x11->GetXWindow();
    e.xclient.message_type = d->wmProtocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(d->wmDeleteWindow);
    // With no event mask, X delivers the event to the client that created the window, which is
    // where a window manager's request would arrive too.
    XSendEvent(d->display, x11->GetXWindow(), False, NoEventMask, &e);
    XFlush(d->display);
  }
  // The handle is looked up afresh because handling the close may already have removed the window,
  // and then the port pointer from above must not be used.
  if (destroy && ZqFindWindowPort(window)) ZqDestroyWindow(window);
}

// Centres over the other window when it has a port, else in the work area. Only the top left
// corner of the result is used, so the size stays as it was.
void RwDialog::CentreWindow(ZqNativeWindow window, ZqNativeWindow over) {
  ZqWindowPortBase* port = ZqFindWindowPort(window);
  if (!port) return;
  ZqWindowPortBase* reference = over ? ZqFindWindowPort(over) : nullptr;
  const ZqRect work = ZqGetWorkArea(port);
  const ZqRect placed = RwCentreRuleA(RectOf(window, port), reference ? RectOf(over, reference) : work, work);
  ZqMoveWindow(window, placed.TopLeft());
}

void RwDialog::MoveWindowTo(ZqNativeWindow window, int32_t x, int32_t y) {
  ZqWindowPortBase* port = ZqFindWindowPort(window);
  if (!port) return;
  // Each coordinate is replaced on its own, so -32000,50 becomes 0,50. This has to come before the
  // work area test, which would otherwise turn down a position saved while minimised.
  if (x == kMinimisedCoordinate) x = 0;
  if (y == kMinimisedCoordinate) y = 0;
  const ZqPoint size = port->GetClientSize();
  // Only where some of the screen would show it.
  const ZqRect work = ZqGetWorkArea(port);
  if (!ZqRect(x, y, x + size.x, y + size.y).Intersects(work)) return;
  ZqMoveWindow(window, ZqPoint(x, y));
}

// The size is that of the client area, as GetWindowRect reports it, so the two can be paired.
void RwDialog::ResizeWindow(ZqNativeWindow window, int32_t width, int32_t height) {
  if (ZqWindowPortBase* port = ZqFindWindowPort(window)) port->SetClientSize(width, height);
}

// Each output may be null when the caller has no use for it. For an unknown window none is
// written, so callers should set their variables beforehand.
void RwDialog::GetWindowRect(ZqNativeWindow window, int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
  ZqWindowPortBase* port = ZqFindWindowPort(window);
  if (!port) return;
  const ZqRect r = RectOf(window, port);
  if (x) *x = r.left;
  if (y) *y = r.top;
  if (width) *width = r.Width();
  if (height) *height = r.Height();
}

ZqPortMessageFilter RwDialog::SubclassWindow(ZqNativeWindow window, ZqPortMessageFilter filter,
                                             void* userData) {
  ZqWindowPortBase* port = ZqFindWindowPort(window);
  if (!port) return nullptr;
  // Read before the new filter goes in, since setting it replaces the old one and the caller needs
  // that one back.
  ZqPortMessageFilter previous = port->GetMessageFilter();
  port->SetMessageFilter(filter, userData);
  return previous;
}
