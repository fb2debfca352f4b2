// The dialog's top-level on the window system its owner lives on.
#include <X11/Xlib.h>

#include "app/dialogs/dialog_view.h"
#include "app/dialogs/dialog_window.h"
#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/x11_display.h"
#include "gui/toolkit/port/zq_window_placement.h"
#include "gui/toolkit/port/zq_window_port_headless.h"
#include "gui/toolkit/port/zq_window_port_x11.h"

namespace {

bool gHeadlessWithoutOwner = false;

void X11Close(ZqWindowPortX11*, void* userData) {
  auto* dialog = static_cast<QvDlgWindow*>(userData);
  QvDlgEnterCall(dialog);
  dialog->CloseRequested();
  QvDlgLeaveCall(dialog);
}

void HeadlessClose(ZqWindowPortHeadless*, void* userData) {
  auto* dialog = static_cast<QvDlgWindow*>(userData);
  QvDlgEnterCall(dialog);
  dialog->CloseRequested();
  QvDlgLeaveCall(dialog);
}

Window XidOf(ZqNativeWindow window) { return static_cast<Window>(reinterpret_cast<uintptr_t>(window)); }

}  // namespace

void QvDlgSetHeadlessWithoutOwner(bool headless) { gHeadlessWithoutOwner = headless; }

bool QvDlgWindow::MakeWindow(ZqPoint size) {
  const bool headless =
      owner_ ? ZqIsHeadlessWindowId(owner_) : (gHeadlessWithoutOwner || ZqX11SharedDisplay() == nullptr);
  if (headless) {
    auto port = ZqWindowPortHeadless::Create(size.x, size.y);
    if (!port) return false;
    ZqHeadlessSetWindowTitle(port->GetNativeWindow(), caption_.c_str(), owner_);
    port->SetCloseCallback(HeadlessClose, this);
    port_ = std::move(port);
  } else {
    // Unmapped while the procedure initialises it: a window on screen
    // before its content is built and sized takes clicks meant for that
    // content (a skinned panel's child window is still 1 x 1).
    auto port =
        ZqWindowPortX11::CreateTopLevel(caption_.c_str(), size.x, size.y, XidOf(owner_), nullptr, false);
    if (!port) return false;
    port->SetCloseCallback(X11Close, this);
    port_ = std::move(port);
    showAfterInit_ = true;
  }
  // Over the owner's corner until a layer above centres it.
  if (owner_) ZqMoveWindow(port_->GetNativeWindow(), ZqGetWindowPosition(owner_));
  ZqRootWidget* root = port_->GetRootWidget();
  root->SetVisible(true, false);
  // The dialog moves its own focus among its controls.
  root->SetTabNavigation(false);
  view_ = new QvDlgView(this, ZqRect(0, 0, size.x, size.y));
  root->AddChild(view_, false);
  root->SetFocus(view_, false);
  return true;
}

void QvDlgWindow::ShowNative(bool visible) {
  if (!port_ || !port_->IsAttached()) return;
  ZqNativeWindow window = port_->GetNativeWindow();
  if (auto* headless = dynamic_cast<ZqWindowPortHeadless*>(port_.get())) {
    headless->InjectMapped(visible);
    return;
  }
  ZqX11Display* d = ZqX11OpenedDisplay();
  if (!d) return;
  if (visible) {
    XMapWindow(d->display, XidOf(window));
  } else {
    XUnmapWindow(d->display, XidOf(window));
  }
  XFlush(d->display);
}
