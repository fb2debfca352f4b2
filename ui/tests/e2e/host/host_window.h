// The host's top-level X window that holds the editor, and the plug frame
// that resizes it when the editor asks: the window takes the new size
// first, then the view is told, as desktop hosts do.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/vst3/testing/plug_frame.h"
#include "ui/tests/e2e/host/json_log.h"

namespace iw_e2e {

class HostWindow {
 public:
  HostWindow() = default;
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;
  ~HostWindow();

  // Opens the display named by DISPLAY and maps a window of the size given,
  // titled `title`. False when there is no display.
  bool Open(int width, int height, const std::string& title);
  void Resize(int width, int height);
  // Handles what the server sent; the view's own connection is the view's.
  void DrainEvents();

  Window id() const { return window_; }
  int descriptor() const { return display_ != nullptr ? ConnectionNumber(display_) : -1; }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
};

class ResizingFrame : public Steinberg::HostKit::PlugFrame {
 public:
  ResizingFrame(Steinberg::HostKit::RunLoop* loop, HostWindow* window, JsonLog* log);
  Steinberg::tresult resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

 private:
  HostWindow* window_;
  JsonLog* log_;
};

}  // namespace iw_e2e
