/*
 * Opens an X connection, routes its events to the tracked windows and catches its errors through a
 * process-wide handler. Dispatch looks up each event's window in clients_ and calls that client if
 * it is still alive. A change of the resource property goes to all living clients instead, which
 * can then ask ContentScale for the new value. Clients are held weakly and locked before a call,
 * and gDisplay lets the handler tell this connection from others.
 */
#include "standalone/editor/editor_display.h"

#include <X11/Xatom.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "standalone/editor/content_scale.h"

namespace {

// One editor connection at a time: the error handler is process-wide.
Display* gDisplay = nullptr;
uint64_t gErrors = 0;
XErrorHandler gPrevious = nullptr;

// Returning lets the program go on, where Xlib's default handler would exit.
int OnXError(Display* display, XErrorEvent* error) {
  if (display != gDisplay) return gPrevious != nullptr ? gPrevious(display, error) : 0;
  ++gErrors;
  char text[128] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "editor window: X error %s (request %d, resource 0x%lx)\n", text,
               static_cast<int>(error->request_code), error->resourceid);
  return 0;
}

}  // namespace

std::shared_ptr<EditorDisplay> EditorDisplay::Open(std::string* error) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    if (error != nullptr) {
      const char* name = std::getenv("DISPLAY");
      *error = std::string("XOpenDisplay failed: no X server answers at DISPLAY=\"") +
               (name != nullptr ? name : "") + "\"";
    }
    return nullptr;
  }
  return std::shared_ptr<EditorDisplay>(new EditorDisplay(display));
}

EditorDisplay::EditorDisplay(Display* display) : display_(display) {
  // Set before the handler is installed and the first request made, so no error of this connection
  // is taken for another's.
  gDisplay = display_;
  gErrors = 0;
  gPrevious = XSetErrorHandler(OnXError);
  wmProtocols = XInternAtom(display_, "WM_PROTOCOLS", False);
  wmDeleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
  netWmName = XInternAtom(display_, "_NET_WM_NAME", False);
  utf8String = XInternAtom(display_, "UTF8_STRING", False);
  resourceManager = XInternAtom(display_, "RESOURCE_MANAGER", False);
  // xrdb writes the resources to the root window: a new Xft.dpi shows as
  // a change of that property.
  XSelectInput(display_, Root(), PropertyChangeMask);
  XFlush(display_);
}

EditorDisplay::~EditorDisplay() {
  // Strong references are gathered and the map is emptied first, so a client that calls Untrack
  // while closing cannot upset an iteration.
  std::vector<std::shared_ptr<Client>> open;
  for (auto& [window, client] : clients_) {
    if (auto c = client.lock()) open.push_back(c);
  }
  clients_.clear();
  for (auto& c : open) c->ConnectionClosing();
  // Released before XCloseDisplay, so a client destroyed here still has its connection.
  open.clear();
  XCloseDisplay(display_);
  if (gDisplay == display_) {
    gDisplay = nullptr;
    // The call returns the handler it replaces. If that is not OnXError, someone installed it
    // later, and it is put back.
    XErrorHandler current = XSetErrorHandler(gPrevious);
    if (current != OnXError) XSetErrorHandler(current);
  }
}

float EditorDisplay::ContentScale() const {
  // Read from the server each time: Xlib's copy is the one of the moment
  // the connection opened.
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  // The length counts 32-bit units, so up to 4 MiB is read. A failure or another type leaves text
  // empty, which gives 1.0.
  if (XGetWindowProperty(display_, Root(), resourceManager, 0, 1 << 20, False, XA_STRING, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && type == XA_STRING && format == 8) {
    text.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return ContentScaleFromResources(text);
}

uint64_t EditorDisplay::ErrorCount() const {
  return gDisplay == display_ ? gErrors : 0;
}

void EditorDisplay::Track(Window window, const std::weak_ptr<Client>& client) {
  clients_[window] = client;
}

void EditorDisplay::Untrack(Window window) {
  clients_.erase(window);
}

std::vector<int> EditorDisplay::GetFds() const {
  return {ConnectionNumber(display_)};
}

uint32_t EditorDisplay::GetTimeoutMs() const {
  // Events already in Xlib's queue no longer make the descriptor readable, so waiting on it could
  // leave them unhandled.
  return XQLength(display_) > 0 ? 0 : kNoTimeout;
}

void EditorDisplay::Dispatch() {
  while (XPending(display_) > 0) {
    XEvent event{};
    XNextEvent(display_, &event);
    if (event.type == PropertyNotify && event.xproperty.window == Root()) {
      if (event.xproperty.atom != resourceManager) continue;
      // Collected before the calls, since a client may track or untrack a window in
      // ResourcesChanged.
      std::vector<std::shared_ptr<Client>> all;
      for (auto& [window, client] : clients_) {
        if (auto c = client.lock()) all.push_back(c);
      }
      for (auto& c : all) c->ResourcesChanged();
      continue;
    }
    auto it = clients_.find(event.xany.window);
    // Events of a window already untracked can still be queued; they are dropped.
    if (it == clients_.end()) continue;
    // Held for the call: a close drops the window's last reference.
    if (std::shared_ptr<Client> client = it->second.lock()) client->HandleEvent(event);
  }
}
