/*
 * Keeps one X connection, opened on first use, and turns protocol errors on it into counters
 * instead of letting Xlib's default handler end the process. Opening interns the atoms, looks for
 * an input method and chains an error handler; closing undoes this. The handler recognises the
 * connection through gDisplay, so that is set before the handler goes in and cleared only after
 * the connection is closed. The error counters outlive a connection, and a trap compares counts
 * instead of resetting them.
 */
#include "gui/toolkit/port/x11_display.h"

#include <X11/XKBlib.h>

#include <atomic>

#include "gui/toolkit/port/zq_toolkit.h"

namespace {

ZqX11Display* gDisplay = nullptr;
uint64_t gGenerations = 0;
XErrorHandler gPreviousHandler = nullptr;
// Written by the handler on the UI thread; read by tests from any.
std::atomic<uint64_t> gErrorCount{0};
std::atomic<uint32_t> gLastError{0};
std::atomic<unsigned long> gLastSerial{0};

int RecordError(Display* display, XErrorEvent* error) {
  if (!gDisplay || display != gDisplay->display) {
    return gPreviousHandler ? gPreviousHandler(display, error) : 0;
  }
  // Code and request share one atomic, so a reader never pairs the code of one error with the
  // request of another: code 3 on request 12 is stored as 0x0C03.
  gLastError.store(static_cast<uint32_t>(error->error_code) | (static_cast<uint32_t>(error->request_code) << 8));
  gLastSerial.store(error->serial);
  // Raised last, while ZqX11Errors reads the count first: whoever sees the new count also finds
  // the details of that error or a later one.
  gErrorCount.fetch_add(1);
  return 0;
}

}  // namespace

ZqX11Display* ZqX11OpenedDisplay() { return gDisplay; }

ZqX11Display* ZqX11SharedDisplay() {
  if (gDisplay) return gDisplay;
  if (ZqToolkitStartCount() <= 0) return nullptr;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return nullptr;
  auto* d = new ZqX11Display;
  d->display = display;
  // The first connection gets 1, so a stored generation of 0 matches none.
  d->generation = ++gGenerations;
  gDisplay = d;
  gPreviousHandler = XSetErrorHandler(RecordError);
  // Kept as its own predecessor, RecordError would call itself without end on an error from
  // another connection.
  if (gPreviousHandler == RecordError) gPreviousHandler = nullptr;
  d->wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
  d->wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
  d->netWmName = XInternAtom(display, "_NET_WM_NAME", False);
  d->utf8String = XInternAtom(display, "UTF8_STRING", False);
  d->netWorkArea = XInternAtom(display, "_NET_WORKAREA", False);
  d->clipboard = XInternAtom(display, "CLIPBOARD", False);
  d->targets = XInternAtom(display, "TARGETS", False);
  d->selectionProperty = XInternAtom(display, "ZQ_SELECTION", False);
  Bool supported = False;
  d->detectableAutoRepeat = XkbSetDetectableAutoRepeat(display, True, &supported) && supported;
  // The locale's input method, else the built-in one; Xutf8LookupString
  // works with either.
  XSetLocaleModifiers("");
  d->inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
  if (!d->inputMethod) {
    XSetLocaleModifiers("@im=none");
    d->inputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
  }
  return d;
}

void ZqX11CloseSharedDisplay() {
  ZqX11Display* d = gDisplay;
  if (!d) return;
  if (d->inputMethod) XCloseIM(d->inputMethod);
  XCloseDisplay(d->display);
  // Put the earlier handler back only while ours is the one installed.
  XErrorHandler current = XSetErrorHandler(gPreviousHandler);
  if (current != RecordError) XSetErrorHandler(current);
  gPreviousHandler = nullptr;
  gDisplay = nullptr;
  delete d;
}

ZqX11ErrorRecord ZqX11Errors() {
  ZqX11ErrorRecord r;
  r.count = gErrorCount.load();
  const uint32_t last = gLastError.load();
  r.lastCode = static_cast<uint8_t>(last & 0xFF);
  r.lastRequest = static_cast<uint8_t>((last >> 8) & 0xFF);
  r.lastSerial = gLastSerial.load();
  return r;
}

ZqX11ErrorTrap::ZqX11ErrorTrap(Display* display) : display_(display), countAtStart_(gErrorCount.load()) {}

bool ZqX11ErrorTrap::Failed() {
  // Errors arrive asynchronously, so the round trip makes the server answer the requests sent so
  // far before the count is compared. False keeps queued events for the loop.
  if (display_) XSync(display_, False);
  return gErrorCount.load() != countAtStart_;
}
