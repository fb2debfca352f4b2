/*
 * Opens a top-level X window on a connection of its own and waits until the server reports it
 * mapped, so that an editor can be placed inside it. The frame answers a view's resize request by
 * logging it, resizing this window and passing the request on to the base class. Resize needs a
 * successful Open before it; DrainEvents does nothing without a display.
 */
#include "ui/tests/e2e/host/host_window.h"

#include <X11/Xutil.h>

namespace iw_e2e {

using namespace Steinberg;

HostWindow::~HostWindow() {
  if (display_ == nullptr) return;
  if (window_ != 0) XDestroyWindow(display_, window_);
  XCloseDisplay(display_);
}

bool HostWindow::Open(int width, int height, const std::string& title) {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr) return false;
  const int screen = DefaultScreen(display_);
  window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, static_cast<unsigned>(width),
                                static_cast<unsigned>(height), 0, BlackPixel(display_, screen),
                                BlackPixel(display_, screen));
  XStoreName(display_, window_, title.c_str());
  // Selected before mapping: otherwise the server could map the window without sending the
  // MapNotify that the loop below waits for.
  XSelectInput(display_, window_, StructureNotifyMask);
  XMapWindow(display_, window_);
  // The editor's window goes inside this one: it must exist on the server
  // before the view is attached.
  XEvent event;
  for (int tries = 0; tries < 100; ++tries) {
    // XSync waits until the server has worked through the requests so far, which brings its events
    // into the queue checked next. After 100 such round trips without a MapNotify, Open returns
    // false.
    XSync(display_, False);
    if (XCheckTypedWindowEvent(display_, window_, MapNotify, &event)) return true;
  }
  return false;
}

void HostWindow::Resize(int width, int height) {
  XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(display_, False);
}

void HostWindow::DrainEvents() {
  while (display_ != nullptr && XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
  }
}

ResizingFrame::ResizingFrame(HostKit::RunLoop* loop, HostWindow* window, JsonLog* log)
    : PlugFrame(loop), window_(window), log_(log) {}

tresult ResizingFrame::resizeView(IPlugView* view, ViewRect* newSize) {
  if (newSize == nullptr) return kInvalidArgument;
  log_->Line("{\"event\": \"resizeView\", \"width\": " + std::to_string(newSize->getWidth()) +
             ", \"height\": " + std::to_string(newSize->getHeight()) + "}");
  window_->Resize(newSize->getWidth(), newSize->getHeight());
  return PlugFrame::resizeView(view, newSize);
}

}  // namespace iw_e2e
