#include "gui/toolkit/port/headless_windows.h"
#include "gui/toolkit/port/zq_window_port_headless.h"

void ZqWindowPortHeadless::SetCloseCallback(void (*callback)(ZqWindowPortHeadless*, void*), void* userData) {
  closeCallback_ = callback;
  closeUserData_ = userData;
}

void ZqWindowPortHeadless::InjectClose() {
  ZqNativeWindow window = GetNativeWindow();
  if (!window) return;
  // As the X11 port does with the window manager's delete request.
  if (closeCallback_) {
    closeCallback_(this, closeUserData_);
  } else {
    ZqHeadlessDestroyWindow(window);
  }
}
