/*
 * Connects a window port to an X window. DispatchDisplayEvents drains the shared connection and
 * finds the port of each event's window; HandleXEvent then turns the event into a native record or
 * a state change for the base class. In the other direction the Native hooks turn the base's
 * wishes into X requests. GetDisplay stands between the port and a connection that was closed or
 * reopened, so code outside event handling asks it first and does nothing on null. Teardown drops
 * the copy target and gives up selections while the window still exists, and detaches afterwards.
 */
#include "gui/toolkit/port/zq_window_port_x11.h"

#include <X11/Xatom.h>
#include <X11/cursorfont.h>
#include <poll.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/port/cursor_bitmaps.h"
#include "gui/toolkit/port/zq_window_registry.h"

namespace {

// StructureNotifyMask brings the configure, map, unmap and destroy notices. Client messages and
// selection events need no bit here, as the server sends them regardless of the mask.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                            ButtonReleaseMask | PointerMotionMask | FocusChangeMask;
// Only one client may select button presses on a window: a window of a
// host that took them is attached without.
constexpr long kSharedEventMask = kEventMask & ~(ButtonPressMask | ButtonReleaseMask);

// The handle carries the window id as a number and is no address. Attaching and event lookup both
// use this conversion, so a port is found under the handle it was registered with.
ZqNativeWindow Handle(Window window) { return reinterpret_cast<ZqNativeWindow>(static_cast<uintptr_t>(window)); }

ZqNativeEvent NativeRecord(int32_t type, Time time, int x, int y, unsigned int state) {
  ZqNativeEvent e;
  e.type = type;
  // Server time is 32 bits wide even where Time is a 64-bit type, so the cast loses nothing.
  e.time = static_cast<uint32_t>(time);
  e.point = ZqPoint(x, y);
  e.state = state;
  return e;
}

// Latin-1 bytes (what XLookupString gives without an input method) as
// UTF-8.
std::string Latin1ToUtf8(const char* bytes, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    const auto c = static_cast<uint8_t>(bytes[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // Latin-1 codes equal the first 256 Unicode code points, so two bytes suffice. For 0xE9 the
      // lead byte is 0xC0 | 3 = 0xC3 and the second 0x80 | 0x29 = 0xA9.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace

ZqWindowPortX11::ZqWindowPortX11() : ZqWindowPortBase(ZqGetToolkitOptions()) {}

ZqWindowPortX11::~ZqWindowPortX11() {
  // The copy target draws to the window, so it goes before the window can.
  copy_.reset();
  Display* dpy = GetDisplay();
  if (dpy && IsAttached()) ReleaseSelections();
  if (dpy && IsAttached()) {
    // The window may already be gone on the server, above all one that belongs to a host; the trap
    // takes the error that would otherwise reach Xlib's default handler and end the program.
    ZqX11ErrorTrap trap(dpy);
    if (ownWindow_) {
      XDestroyWindow(dpy, xwindow_);
    } else {
      // A borrowed window lives on, so the port takes back what it left there: its input
      // selection, its cursor and the mark that it accepts drops.
      XSelectInput(dpy, xwindow_, NoEventMask);
      XUndefineCursor(dpy, xwindow_);
      if (IsDropEnabled()) XDeleteProperty(dpy, xwindow_, xdnd_.atoms.aware);
    }
    trap.Failed();
  }
  // A closed connection took its input method and contexts with it.
  if (inputContext_ && dpy) XDestroyIC(inputContext_);
  inputContext_ = nullptr;
  Detach();
  FreeCursors();
  // No event loop need follow, and without a flush the requests above could stay in Xlib's buffer.
  if (dpy) XFlush(dpy);
}

std::unique_ptr<ZqWindowPortX11> ZqWindowPortX11::Create(Window window) {
  std::unique_ptr<ZqWindowPortX11> port(new ZqWindowPortX11);
  // With false the port counts the window as borrowed, and its destructor leaves it standing.
  if (!port->AttachTo(window, false)) return nullptr;
  return port;
}

std::unique_ptr<ZqWindowPortX11> ZqWindowPortX11::CreateTopLevel(const char* title, int32_t width, int32_t height,
                                                                Window owner) {
  return CreateTopLevel(title, width, height, owner, nullptr, true);
}

std::unique_ptr<ZqWindowPortX11> ZqWindowPortX11::CreateTopLevel(const char* title, int32_t width, int32_t height,
                                                                Window owner, const char* windowClass,
                                                                bool mapped) {
  ZqX11Display* d = ZqX11SharedDisplay();
  if (!d) return nullptr;
  Display* dpy = d->display;
  XSetWindowAttributes attrs{};
  attrs.event_mask = kEventMask;
  attrs.background_pixel = BlackPixel(dpy, DefaultScreen(dpy));
  // X refuses a window of zero width or height, so both are at least 1.
  const Window window = XCreateWindow(dpy, DefaultRootWindow(dpy), 0, 0, std::max(width, 1), std::max(height, 1), 0,
                                      CopyFromParent, InputOutput, CopyFromParent, CWEventMask | CWBackPixel, &attrs);
  if (!window) return nullptr;
  const char* name = title ? title : "";
  XStoreName(dpy, window, name);
  // XStoreName sets the older title property; this one carries the title as UTF-8.
  XChangeProperty(dpy, window, d->netWmName, d->utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name), static_cast<int>(std::strlen(name)));
  if (owner) XSetTransientForHint(dpy, window, owner);
  if (windowClass) {
    // XClassHint wants writable strings, hence the copies. They need to live only until
    // XSetClassHint has written the property.
    std::string instance = windowClass;
    std::string klass = windowClass;
    XClassHint hint{instance.data(), klass.data()};
    XSetClassHint(dpy, window, &hint);
  }
  // Announces that close requests are wanted as messages. Without it a window manager may end the
  // client's whole connection instead.
  Atom protocols[] = {d->wmDeleteWindow};
  XSetWMProtocols(dpy, window, protocols, 1);
  std::unique_ptr<ZqWindowPortX11> port(new ZqWindowPortX11);
  if (!port->AttachTo(window, true)) {
    // The port never attached, so its destructor will not destroy the window.
    XDestroyWindow(dpy, window);
    XFlush(dpy);
    return nullptr;
  }
  // Mapped last, so that title, owner, class and protocols are in place when the window manager
  // first sees the window.
  if (mapped) XMapWindow(dpy, window);
  XFlush(dpy);
  return port;
}

bool ZqWindowPortX11::AttachTo(Window window, bool ownWindow) {
  ZqX11Display* d = ZqX11SharedDisplay();
  if (!d || !window) return false;
  Display* dpy = d->display;
  XWindowAttributes attrs{};
  {
    // The id may come from outside and name no window; the trap turns that X error into a plain
    // false.
    ZqX11ErrorTrap trap(dpy);
    const Status ok = XGetWindowAttributes(dpy, window, &attrs);
    if (trap.Failed() || !ok) return false;
  }
  {
    ZqX11ErrorTrap trap(dpy);
    // XSelectInput replaces this client's whole mask on the window, so the bits already selected
    // are kept. If another client holds the button presses the request fails as a whole, and the
    // second try goes without them.
    XSelectInput(dpy, window, attrs.your_event_mask | kEventMask);
    if (trap.Failed()) XSelectInput(dpy, window, attrs.your_event_mask | kSharedEventMask);
  }
  display_ = d;
  displayGeneration_ = d->generation;
  xwindow_ = window;
  ownWindow_ = ownWindow;
  lastConfigured_ = ZqPoint(attrs.width, attrs.height);
  const ZqPoint screen(WidthOfScreen(attrs.screen), HeightOfScreen(attrs.screen));
  // A window that is mapped under an unmapped ancestor counts as mapped here; only IsUnmapped does
  // not.
  if (!Attach(Handle(window), lastConfigured_, attrs.map_state != IsUnmapped, screen)) {
    // Clearing display_ makes GetDisplay return null, so the destructor of the failed port sends
    // nothing for a window it never took.
    display_ = nullptr;
    xwindow_ = 0;
    return false;
  }
  // Without an input method the context stays null and HandleKeyEvent falls back to XLookupString.
  if (d->inputMethod) {
    inputContext_ = XCreateIC(d->inputMethod, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                              window, XNFocusWindow, window, nullptr);
  }
  copy_ = std::make_unique<ZqXlibWindowCopy>(dpy, window);
  return true;
}

ZqWindowCopyTarget* ZqWindowPortX11::GetCopyTarget() {
  // Null before attaching and after DestroyNotify, so paints have no target once the window is
  // gone.
  if (!copy_) return nullptr;
  copy_->SetSize(GetClientSize());
  return copy_.get();
}

void ZqWindowPortX11::SetCloseCallback(void (*callback)(ZqWindowPortX11*, void*), void* userData) {
  closeCallback_ = callback;
  closeUserData_ = userData;
}

Display* ZqWindowPortX11::GetDisplay() const {
  const ZqX11Display* open = ZqX11OpenedDisplay();
  // The pointer alone is not enough: a reopened connection could sit at the same address, yet the
  // window, cursor and context ids of the old one mean nothing there. The generation tells them
  // apart.
  return open && open == display_ && open->generation == displayGeneration_ ? open->display : nullptr;
}

bool ZqWindowPortX11::NativeEventsQueued() const {
  Display* dpy = GetDisplay();
  // Looks only at events Xlib has already read. Those no longer make the socket readable, so a
  // poll on the descriptor alone would sleep past them.
  return dpy && XEventsQueued(dpy, QueuedAlready) > 0;
}

uint32_t ZqWindowPortX11::NativeMilliseconds() const { return ZqGetMilliseconds(); }

void ZqWindowPortX11::NativeFds(std::vector<int>* fds) const {
  if (Display* dpy = GetDisplay()) fds->push_back(ConnectionNumber(dpy));
}

void ZqWindowPortX11::NativeFlush() {
  if (Display* dpy = GetDisplay()) XFlush(dpy);
}

void ZqWindowPortX11::SetClientSize(int32_t width, int32_t height) {
  Display* dpy = GetDisplay();
  if (!dpy || !IsAttached()) return;
  // NextRequest is the number the XResizeWindow below will get, so no other request may come
  // between the two. The base is not told here: the new size arrives with ConfigureNotify.
  resizeSerial_ = NextRequest(dpy);
  XResizeWindow(dpy, xwindow_, std::max(width, 1), std::max(height, 1));
  XFlush(dpy);
}

void ZqWindowPortX11::NativeTakeFocus() {
  Display* dpy = GetDisplay();
  if (!dpy) return;
  // Refused while the window is not viewable; that error is only noted.
  ZqX11ErrorTrap trap(dpy);
  XSetInputFocus(dpy, xwindow_, RevertToParent, CurrentTime);
  XFlush(dpy);
}

// ---- Cursors ----

Cursor ZqWindowPortX11::CursorFor(ZqCursorId id) {
  // Each cursor is made on first use and kept until FreeCursors. The caller has checked that the
  // display is there.
  Display* dpy = GetDisplay();
  if (id == kZqCursorCustomA || id == kZqCursorCustomB) {
    Cursor& slot = customCursors_[id == kZqCursorCustomA ? 0 : 1];
    if (!slot) {
      ZqCursorBitmap bitmap;
      ZqDrawCustomCursor(id, &bitmap);
      const Window root = DefaultRootWindow(dpy);
      Pixmap shape = XCreateBitmapFromData(dpy, root, reinterpret_cast<const char*>(bitmap.shape),
                                           ZqCursorBitmap::kSide, ZqCursorBitmap::kSide);
      Pixmap mask = XCreateBitmapFromData(dpy, root, reinterpret_cast<const char*>(bitmap.mask),
                                          ZqCursorBitmap::kSide, ZqCursorBitmap::kSide);
      XColor black{}, white{};
      white.red = white.green = white.blue = 0xFFFF;
      slot = XCreatePixmapCursor(dpy, shape, mask, &black, &white, bitmap.hotSpot.x, bitmap.hotSpot.y);
      // The cursor does not need its source pixmaps once it is created.
      XFreePixmap(dpy, shape);
      XFreePixmap(dpy, mask);
    }
    return slot;
  }
  // index is the cache slot. Each shape needs its own, or two ids would share whichever cursor was
  // made first; ids without a case get slot 0, the arrow.
  int32_t index = 0;
  unsigned int shape = XC_left_ptr;
  switch (id) {
    case kZqCursorResizeNS: index = 1, shape = XC_sb_v_double_arrow; break;
    case kZqCursorResizeWE: index = 2, shape = XC_sb_h_double_arrow; break;
    case kZqCursorHand: index = 3, shape = XC_hand2; break;
    case kZqCursorText: index = 4, shape = XC_xterm; break;
    case kZqCursorNotAllowed: index = 5, shape = XC_X_cursor; break;
    default:
      if (id == kZqPortCursorGrip) index = 6, shape = XC_bottom_right_corner;
      break;
  }
  if (!fontCursors_[index]) fontCursors_[index] = XCreateFontCursor(dpy, shape);
  return fontCursors_[index];
}

void ZqWindowPortX11::NativeShowCursor(ZqCursorId cursor) {
  Display* dpy = GetDisplay();
  if (!dpy || !IsAttached()) return;
  XDefineCursor(dpy, xwindow_, CursorFor(cursor));
  XFlush(dpy);
}

void ZqWindowPortX11::FreeCursors() {
  Display* dpy = GetDisplay();
  for (Cursor& c : fontCursors_) {
    if (c && dpy) XFreeCursor(dpy, c);
    // Cleared even without a display: the ids died with the connection.
    c = 0;
  }
  for (Cursor& c : customCursors_) {
    if (c && dpy) XFreeCursor(dpy, c);
    c = 0;
  }
}

// ---- Events ----

void ZqWindowPortX11::DispatchDisplayEvents() {
  ZqX11Display* d = ZqX11OpenedDisplay();
  if (!d) return;
  Display* dpy = d->display;
  XEvent event;
  // XNextEvent blocks on an empty queue, so it is called only when XPending reports an event.
  while (XPending(dpy) > 0) {
    XNextEvent(dpy, &event);
    // The input method's own events (composing) end here.
    if (XFilterEvent(&event, None)) continue;
    // A program that types characters the keyboard lacks (xdotool, input
    // tools) remaps spare key codes: Xlib's copy of the map must follow,
    // or the next key reads the old symbol.
    if (event.type == MappingNotify) {
      XRefreshKeyboardMapping(&event.xmapping);
      continue;
    }
    // The port is looked up anew for each event, because the handling of an earlier one may have
    // ended it. Events for windows without an X11 port are dropped.
    if (auto* port = dynamic_cast<ZqWindowPortX11*>(ZqFindWindowPort(Handle(event.xany.window)))) {
      port->HandleXEvent(&event);
    }
  }
  XFlush(dpy);
}

void ZqWindowPortX11::HandleXEvent(XEvent* event) {
  Display* dpy = GetDisplay();
  switch (event->type) {
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = event->xbutton;
      ZqNativeEvent e = NativeRecord(event->type == ButtonPress ? kZqNativeButtonPress : kZqNativeButtonRelease,
                                     b.time, b.x, b.y, b.state);
      e.button = b.button;
      // Noted before the press is handled, so that a selection taken by its handler can use this
      // press's time.
      if (event->type == ButtonPress) lastInputTime_ = b.time;
      HandleNativeMouse(e, ZqPoint(b.x_root, b.y_root));
      break;
    }
    case MotionNotify: {
      // Only the newest position of a run of motion counts.
      while (XEventsQueued(dpy, QueuedAfterReading) > 0) {
        XEvent next;
        XPeekEvent(dpy, &next);
        if (next.type != MotionNotify || next.xmotion.window != event->xmotion.window) break;
        XNextEvent(dpy, event);
      }
      const XMotionEvent& m = event->xmotion;
      HandleNativeMouse(NativeRecord(kZqNativeMotion, m.time, m.x, m.y, m.state), ZqPoint(m.x_root, m.y_root));
      break;
    }
    case KeyPress:
    case KeyRelease:
      HandleKeyEvent(&event->xkey);
      break;
    case FocusIn:
      if (inputContext_) XSetICFocus(inputContext_);
      break;
    case FocusOut:
      // Focus moving into a child of ours stays ours; with the focus on
      // the pointer's window, the pointer-focus notices around a real
      // focus change are no loss either.
      if (event->xfocus.detail == NotifyInferior || event->xfocus.detail == NotifyPointer) break;
      if (inputContext_) XUnsetICFocus(inputContext_);
      HandleFocusOut();
      break;
    case ConfigureNotify:
      // A mask kept from the host may also report the window's children. Such an event is
      // delivered to this window but speaks of another, so the subject is compared here and in the
      // cases below.
      if (event->xconfigure.window != xwindow_) break;
      // Told before the server took the program's last resize: that resize
      // supersedes it (and is told in its turn when it changed the size).
      if (static_cast<long>(event->xconfigure.serial - resizeSerial_) < 0) break;
      lastConfigured_ = ZqPoint(event->xconfigure.width, event->xconfigure.height);
      HandleResize(lastConfigured_);
      break;
    case MapNotify:
      if (event->xmap.window != xwindow_) break;
      HandleMapped(true);
      HandleResize(lastConfigured_);
      break;
    case UnmapNotify:
      if (event->xunmap.window == xwindow_) HandleMapped(false);
      break;
    case Expose: {
      const XExposeEvent& x = event->xexpose;
      // X gives origin and extent, the rectangle takes edges: 30 by 40 at (10, 20) becomes (10,
      // 20, 40, 60).
      HandleExpose(ZqRect(x.x, x.y, x.x + x.width, x.y + x.height));
      break;
    }
    case DestroyNotify:
      if (event->xdestroywindow.window != xwindow_) break;
      // Context and copy go before HandleDestroyed, so whatever it sets off finds neither.
      if (inputContext_) XDestroyIC(inputContext_);
      inputContext_ = nullptr;
      copy_.reset();
      HandleDestroyed();
      break;
    case ClientMessage:
      if (HandleXdndMessage(event->xclient)) break;
      if (display_ && event->xclient.message_type == display_->wmProtocols &&
          static_cast<Atom>(event->xclient.data.l[0]) == display_->wmDeleteWindow) {
        if (closeCallback_) {
          // Nothing here reads the port after the callback returns.
          closeCallback_(this, closeUserData_);
        } else {
          // This only sends the request; the port lets go of the window when DestroyNotify comes
          // back.
          XDestroyWindow(dpy, xwindow_);
        }
      }
      break;
    case SelectionNotify:
      // Pastes and drops both get their data through this event; what is not the answer to a paste
      // is offered to the drop side.
      if (!HandlePasteNotify(event->xselection)) HandleXdndSelection(event->xselection);
      break;
    case SelectionRequest:
      AnswerSelectionRequest(event->xselectionrequest);
      break;
    case SelectionClear:
      HandleSelectionClear(event->xselectionclear);
      break;
    default:
      break;
  }
}

void ZqWindowPortX11::HandleKeyEvent(XKeyEvent* key) {
  Display* dpy = GetDisplay();
  const bool press = key->type == KeyPress;
  if (press) lastInputTime_ = key->time;
  if (!press && !display_->detectableAutoRepeat && XEventsQueued(dpy, QueuedAfterReading) > 0) {
    // Without detectable auto-repeat a held key arrives as release and
    // press at one time stamp: the release is no release.
    XEvent next;
    XPeekEvent(dpy, &next);
    // The press stays in the queue and is handled next, so a held key reads as press, press, press
    // and one final release.
    if (next.type == KeyPress && next.xkey.keycode == key->keycode && next.xkey.time == key->time) return;
  }
  KeySym sym = NoSymbol;
  std::string text;
  // Xutf8LookupString is defined for presses only; a release gets its keysym from the fallback
  // below.
  if (press && inputContext_) {
    char small[64];
    Status status = 0;
    int n = Xutf8LookupString(inputContext_, key, small, sizeof small, &sym, &status);
    // On overflow n is the number of bytes needed and small holds nothing usable, so the same
    // event is looked up again with room for all of it.
    if (status == XBufferOverflow) {
      std::string big(static_cast<size_t>(n), '\0');
      n = Xutf8LookupString(inputContext_, key, big.data(), n, &sym, &status);
      text.assign(big.data(), static_cast<size_t>(std::max(n, 0)));
    } else if (status == XLookupChars || status == XLookupBoth) {
      text.assign(small, static_cast<size_t>(std::max(n, 0)));
    }
    // XLookupChars means text without a keysym. The fallback then finds a keysym for the key,
    // while the input method's text stays as it is.
    if (status == XLookupChars) sym = NoSymbol;
  }
  if (sym == NoSymbol) {
    char latin1[16];
    const int n = XLookupString(key, latin1, sizeof latin1, &sym, nullptr);
    if (press && !inputContext_) text = Latin1ToUtf8(latin1, n);
  }
  ZqNativeEvent e = NativeRecord(press ? kZqNativeKeyPress : kZqNativeKeyRelease, key->time, key->x, key->y,
                                 key->state);
  e.keysym = static_cast<uint32_t>(sym);
  const int32_t levels = HandleNativeKey(e, text.data(), static_cast<int32_t>(text.size()));
  // The key's handler may have destroyed the window, so attachment is tested again before walking
  // up from it.
  if (levels > 0 && IsAttached()) ForwardKey(key, levels);
}

void ZqWindowPortX11::ForwardKey(XKeyEvent* key, int32_t levels) {
  Display* dpy = GetDisplay();
  ZqX11ErrorTrap trap(dpy);
  Window at = xwindow_;
  for (int32_t level = 0; level < levels; ++level) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, at, &root, &parent, &children, &count)) break;
    // Xlib allocates the child list even though only the parent is wanted here.
    if (children) XFree(children);
    // The root window is nobody's parent to tell.
    if (!parent || parent == root) break;
    XKeyEvent copy = *key;
    copy.window = parent;
    // With propagation off, a parent that did not select this key event gets nothing and the
    // server does not pass it further up; the loop alone decides how far it goes.
    XSendEvent(dpy, parent, False, key->type == KeyPress ? KeyPressMask : KeyReleaseMask,
               reinterpret_cast<XEvent*>(&copy));
    at = parent;
  }
  trap.Failed();
}

bool ZqWindowPortX11::RunUntil(const std::function<bool()>& done, uint32_t timeoutMs) {
  const uint32_t start = Now();
  for (;;) {
    Dispatch();
    if (done()) return true;
    // Unsigned subtraction survives the clock's wrap: from 4294967290 to 10 gives 16. Both this
    // and the timeout test follow Dispatch and done, so even a timeout of 0 gets one full round.
    const uint32_t spent = Now() - start;
    if (spent >= timeoutMs || !IsAttached()) return false;
    std::vector<pollfd> fds;
    for (int fd : GetFds()) fds.push_back({fd, POLLIN, 0});
    const uint32_t wait = std::min(GetTimeoutMs(), timeoutMs - spent);
    // The result is not looked at: whether input came, time ran out or a signal broke the wait,
    // the next Dispatch finds what there is to do.
    if (wait > 0) poll(fds.data(), fds.size(), static_cast<int>(wait));
  }
}
