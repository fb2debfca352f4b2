// The plug-in view's frame and its window's controller: it attaches the
// view when the window shows, detaches it when the window closes, carries
// the window's size and content scale to the view and the view's resize
// requests to the window. The frame answers IRunLoop with the UI thread's
// loop; what the view leaves registered there goes after it is removed.
//
// Threads: the UI thread.
#pragma once

#include <memory>

#include "platform/vst3/plug_view.h"
#include "standalone/editor/platform_window_types.h"
#include "standalone/runloop/frame_run_loop.h"

class WindowController : public IWindowController, public Steinberg::IPlugFrame {
 public:
  // The largest side a view may ask for: X refuses larger windows.
  static constexpr int32_t kMaxSide = 16384;

  // Holds one reference to view.
  WindowController(Steinberg::IPlugView* view, UIRunLoop* loop);
  // Detaches a view still attached, then lets go of it and of the window.
  ~WindowController() override;
  WindowController(const WindowController&) = delete;
  WindowController& operator=(const WindowController&) = delete;

  // IWindowController
  // Remembers the window and attaches the view to it.
  void OnShow(const std::shared_ptr<IPlatformWindow>& window) override;
  // Detaches the view; only a view that accepted its removal is released
  // and the window forgotten.
  void OnClose(IPlatformWindow& window) override;
  void OnResize(IPlatformWindow& window, int32_t width, int32_t height) override;
  void OnContentScaleFactorChanged(IPlatformWindow& window, float factor) override;
  void ConstrainSize(IPlatformWindow& window, int32_t& width, int32_t& height) override;

  // IPlugFrame: the frame itself for IPlugFrame and FUnknown, the run loop
  // for IRunLoop, otherwise the window's answer. Not counted.
  Steinberg::tresult queryInterface(const Steinberg::TUID queried, void** obj) override;
  Steinberg::uint32 addRef() override { return 1000; }
  Steinberg::uint32 release() override { return 1000; }
  // kInvalidArgument: no view or size, another view, a side of 0 or less
  // or above kMaxSide; kInternalError: no window yet, or the view cannot
  // tell its size; kResultFalse: asked again while resizing.
  Steinberg::tresult resizeView(Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

  Steinberg::IPlugView* View() const { return view_; }
  IPlatformWindow* Window() const { return window_.get(); }

 private:
  Steinberg::IPlugView* view_;
  std::shared_ptr<IPlatformWindow> window_;
  FrameRunLoop* runLoop_;
  bool attached_ = false;
  bool resizing_ = false;
};
