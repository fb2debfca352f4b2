/*
 * Creates and drives the X11 window a view lives in, either top-level or a child inside a parent's
 * window. Make builds the object and then the X window, Show tells the controller before mapping,
 * and HandleEvent turns an own window's events into controller calls. Sizes travel both ways:
 * Resize sends requests to X, while OnConfigure takes in what the window manager decided and uses
 * asked_ to tell the two apart. Display and controller are held weakly, so methods lock them
 * before use.
 */
#include "standalone/editor/platform_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <cstring>

#include "platform/vst3/plug_view.h"
#include "standalone/editor/window_controller.h"

using namespace Steinberg;

// Construction takes two steps because CreateOwn calls shared_from_this, which works only once a
// shared_ptr owns the object. When Create fails, dropping the pointer runs the destructor, which
// destroys a window already made.
std::shared_ptr<PlatformWindow> PlatformWindow::Make(const std::string& name, int32_t width, int32_t height,
                                                     bool resizable,
                                                     const std::shared_ptr<IWindowController>& controller,
                                                     const std::shared_ptr<EditorDisplay>& display,
                                                     const PlatformWindowDescriptor* parent) {
  // Sides must lie in 1 to kMaxSide: X rejects a zero side, and the later casts to unsigned would
  // turn a negative one into a huge number.
  if (!display || width <= 0 || height <= 0 || width > WindowController::kMaxSide ||
      height > WindowController::kMaxSide) {
    return nullptr;
  }
  std::shared_ptr<PlatformWindow> window(new PlatformWindow(display, controller, resizable));
  if (!window->Create(name, width, height, parent)) return nullptr;
  return window;
}

PlatformWindow::PlatformWindow(const std::shared_ptr<EditorDisplay>& display,
                               const std::shared_ptr<IWindowController>& controller, bool resizable)
    : display_(display), controller_(controller), resizable_(resizable) {}

// With the display gone there is nothing left to destroy, since X by default frees a connection's
// windows when it closes.
PlatformWindow::~PlatformWindow() {
  std::shared_ptr<EditorDisplay> display = display_.lock();
  if (!display || window_ == 0) return;
  display->Untrack(window_);
  XDestroyWindow(display->Get(), window_);
  XFlush(display->Get());
}

// Make holds the display throughout this call, so lock() in either branch cannot come back empty.
bool PlatformWindow::Create(const std::string& name, int32_t width, int32_t height,
                            const PlatformWindowDescriptor* parent) {
  width_ = width;
  height_ = height;
  if (parent != nullptr) return CreateInParent(width, height, *parent);
  return CreateOwn(name, width, height);
}

bool PlatformWindow::CreateInParent(int32_t width, int32_t height, const PlatformWindowDescriptor& parent) {
  std::shared_ptr<EditorDisplay> display = display_.lock();
  // The limit applies to the parent's full height, so the strip counts too: a 600 high view under
  // a 22 pixel strip needs 622.
  if (parent.platformType == nullptr ||
      std::strcmp(parent.platformType, kPlatformTypeX11EmbedWindowID) != 0 || parent.handle == nullptr ||
      parent.reservedTop < 0 || height + parent.reservedTop > WindowController::kMaxSide) {
    return false;
  }
  Display* x = display->Get();
  const auto parentWindow = static_cast<Window>(reinterpret_cast<uintptr_t>(parent.handle));
  // The parent's id comes from the caller. Asking for its attributes is a round trip, so a dead id
  // shows up here, before anything is created in it.
  const uint64_t errorsBefore = display->ErrorCount();
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(x, parentWindow, &attributes) == 0 || display->ErrorCount() != errorsBefore) {
    return false;
  }
  owned_ = false;
  parent_ = parentWindow;
  strip_ = parent.reservedTop;
  XSetWindowAttributes set{};
  set.background_pixmap = None;
  // Placed strip_ pixels down, leaving the parent's strip uncovered. Unlike an own window, the
  // child selects no events here and is not tracked.
  window_ = XCreateWindow(x, parent_, 0, strip_, static_cast<unsigned>(width), static_cast<unsigned>(height),
                          0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap, &set);
  XMapWindow(x, window_);
  // The parent's client area becomes the view plus its strip, centred on
  // the default screen.
  const int screen = DefaultScreen(x);
  const int32_t outerHeight = height + strip_;
  // On a 1920x1080 screen, a 1000x600 view with a 22 pixel strip gives left (1920 - 1000) / 2 =
  // 460 and top (1080 - 622) / 2 = 229.
  const int left = (DisplayWidth(x, screen) - width) / 2;
  const int top = (DisplayHeight(x, screen) - outerHeight) / 2;
  if (!resizable_) SetFixedSizeHints(parent_, width, outerHeight);
  XMoveResizeWindow(x, parent_, left, top, static_cast<unsigned>(width), static_cast<unsigned>(outerHeight));
  XMapWindow(x, parent_);
  // Xlib buffers requests and errors come back later; the sync brings in those of the calls above
  // before the counts are compared.
  XSync(x, False);
  return display->ErrorCount() == errorsBefore;
}

bool PlatformWindow::CreateOwn(const std::string& name, int32_t width, int32_t height) {
  std::shared_ptr<EditorDisplay> display = display_.lock();
  Display* x = display->Get();
  owned_ = true;
  XSetWindowAttributes set{};
  set.background_pixmap = None;  // the view paints all of it
  set.event_mask = StructureNotifyMask | ExposureMask;
  set.cursor = XCreateFontCursor(x, XC_left_ptr);
  window_ =
      XCreateWindow(x, display->Root(), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                    CopyFromParent, InputOutput, CopyFromParent, CWBackPixmap | CWEventMask | CWCursor, &set);
  // The server keeps the cursor for as long as the window uses it, so only our id is given up.
  XFreeCursor(x, set.cursor);
  if (window_ == 0) return false;

  XClassHint classHint{};
  std::string className = kWindowClass;
  classHint.res_name = className.data();
  classHint.res_class = className.data();
  XSetClassHint(x, window_, &classHint);
  XStoreName(x, window_, name.c_str());
  // XStoreName sets the older title property; this one carries the same bytes marked as UTF-8.
  XChangeProperty(x, window_, display->netWmName, display->utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
  Atom protocols[] = {display->wmDeleteWindow};
  // Asks the window manager to send a message on close, which HandleEvent answers. Without it,
  // closing would typically cut the whole X connection.
  XSetWMProtocols(x, window_, protocols, 1);
  if (!resizable_) SetFixedSizeHints(window_, width, height);
  // Track gets only a weak pointer. The self reference taken next is a cycle that Close or
  // ConnectionClosing has to break, or the window is never freed.
  display->Track(window_, weak_from_this());
  // Open until closed: the window keeps itself.
  keepAlive_ = shared_from_this();
  return true;
}

// Equal minimum and maximum tell the window manager not to offer resizing. The call replaces the
// window's whole normal hints property, also on a parent.
void PlatformWindow::SetFixedSizeHints(Window window, int32_t width, int32_t height) {
  std::shared_ptr<EditorDisplay> display = display_.lock();
  XSizeHints* hints = XAllocSizeHints();
  hints->flags = PMinSize | PMaxSize;
  hints->min_width = hints->max_width = width;
  hints->min_height = hints->max_height = height;
  XSetWMNormalHints(display->Get(), window, hints);
  XFree(hints);
}

void PlatformWindow::Show() {
  std::shared_ptr<EditorDisplay> display = display_.lock();
  if (!display || window_ == 0) return;
  scale_ = GetContentScaleFactor();
  if (std::shared_ptr<IWindowController> controller = controller_.lock()) {
    controller->OnContentScaleFactorChanged(*this, scale_);
    controller->OnShow(shared_from_this());
  }
  // Mapping comes last, so a resize the controller makes during OnShow happens while an own window
  // is still hidden.
  XMapWindow(display->Get(), TopLevel());
  XFlush(display->Get());
}

// Only hides: the X window lasts until the destructor. With a parent, just the child is unmapped
// and the parent stays on screen.
void PlatformWindow::Close() {
  std::shared_ptr<EditorDisplay> display = display_.lock();
  if (display && window_ != 0) {
    XUnmapWindow(display->Get(), window_);
    XFlush(display->Get());
    if (owned_) display->Untrack(window_);
  }
  // Whoever called holds it still.
  keepAlive_.reset();
}

void PlatformWindow::Resize(int32_t width, int32_t height) {
  std::shared_ptr<EditorDisplay> display = display_.lock();
  if (!display || window_ == 0 || (width == width_ && height == height_)) return;
  if (width <= 0 || height <= 0 || width > WindowController::kMaxSide ||
      height + strip_ > WindowController::kMaxSide) {
    return;
  }
  Display* x = display->Get();
  // Stored at once, without waiting for X, so GetContentSize already answers with the new size.
  width_ = width;
  height_ = height;
  if (owned_) {
    asked_.emplace_back(width, height);
    if (!resizable_) SetFixedSizeHints(window_, width, height);
    XResizeWindow(x, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
  } else {
    XResizeWindow(x, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The hints change before the parent's size does, otherwise the window manager could hold it
    // to the old fixed size.
    if (!resizable_) SetFixedSizeHints(parent_, width, height + strip_);
    XResizeWindow(x, parent_, static_cast<unsigned>(width), static_cast<unsigned>(height + strip_));
  }
  XFlush(x);
}

void PlatformWindow::GetContentSize(int32_t& width, int32_t& height) const {
  width = width_;
  height = height_;
}

PlatformWindowDescriptor PlatformWindow::GetNativePlatformWindow() const {
  // With a parent this is the child, which already sits below the strip, hence a reservedTop of 0.
  return {kPlatformTypeX11EmbedWindowID, reinterpret_cast<void*>(static_cast<uintptr_t>(window_)), 0};
}

tresult PlatformWindow::QueryInterface(const TUID, void** obj) {
  if (obj != nullptr) *obj = nullptr;
  return kNoInterface;
}

float PlatformWindow::GetContentScaleFactor() const {
  std::shared_ptr<EditorDisplay> display = display_.lock();
  return display ? display->ContentScale() : 1.0f;
}

void PlatformWindow::HandleEvent(const XEvent& event) {
  switch (event.type) {
    case ConfigureNotify:
      OnConfigure(event.xconfigure.width, event.xconfigure.height);
      break;
    case ClientMessage: {
      std::shared_ptr<EditorDisplay> display = display_.lock();
      // The message's data is readable as longs only at format 32, so that is checked before
      // data.l[0].
      if (display && event.xclient.message_type == display->wmProtocols && event.xclient.format == 32 &&
          static_cast<Atom>(event.xclient.data.l[0]) == display->wmDeleteWindow) {
        OnCloseRequest();
      }
      break;
    }
    default:
      // Exposures: the view paints its own window; there is nothing of
      // ours to draw.
      break;
  }
}

void PlatformWindow::OnConfigure(int32_t width, int32_t height) {
  // Our own requests come back as configure events: those are no news.
  auto mine = std::find(asked_.begin(), asked_.end(), std::make_pair(width, height));
  if (mine != asked_.end()) {
    // Events follow the order of the requests, so older entries are no longer awaited. With
    // 800x600, 900x600 and 1000x600 asked, a 900x600 event leaves only 1000x600.
    asked_.erase(asked_.begin(), mine + 1);
    return;
  }
  // Moving a window also sends configure events, with the size unchanged.
  if (width == width_ && height == height_) return;
  std::shared_ptr<IWindowController> controller = controller_.lock();
  int32_t allowedWidth = width, allowedHeight = height;
  if (controller) controller->ConstrainSize(*this, allowedWidth, allowedHeight);
  // The offered size is stored before asking back, because Resize skips a size equal to the stored
  // one. If a 1000x600 window is dragged to 1100x600 and the view allows only 1000x600, Resize
  // would otherwise see no change and leave the window at 1100.
  width_ = width;
  height_ = height;
  // The window manager offered a size the view does not take: asked back
  // to the one it does.
  if (allowedWidth != width || allowedHeight != height) Resize(allowedWidth, allowedHeight);
  // The members, not the parameters: Resize may just have changed them.
  if (controller) controller->OnResize(*this, width_, height_);
}

void PlatformWindow::OnCloseRequest() {
  // Close drops keepAlive_, possibly the last reference, and the controller is still to be called
  // with this object.
  std::shared_ptr<PlatformWindow> self = shared_from_this();
  Close();
  if (std::shared_ptr<IWindowController> controller = controller_.lock()) controller->OnClose(*this);
}

void PlatformWindow::ResourcesChanged() {
  if (!owned_) return;
  const float scale = GetContentScaleFactor();
  // scale_ is what the controller last heard, first set in Show, so only real changes are passed
  // on.
  if (scale == scale_) return;
  scale_ = scale;
  if (std::shared_ptr<IWindowController> controller = controller_.lock()) {
    controller->OnContentScaleFactorChanged(*this, scale);
  }
}
