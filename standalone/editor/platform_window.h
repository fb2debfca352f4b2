// The editor's X11 window. Without a parent it is a top-level window of
// its own ("Ktr WindowClass", the name as its title, closed by the window
// manager's close button, fixed in size unless the view can resize) that
// keeps itself alive while open. With a parent (the standalone's main
// window) the view lives in a child window below the parent's strip; the
// parent is sized to view plus strip, centred on the screen and mapped,
// and its own events stay with its owner.
//
// Threads: the UI thread.
#pragma once

#include <X11/Xlib.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "standalone/editor/editor_display.h"
#include "standalone/editor/platform_window_types.h"

class PlatformWindow : public IPlatformWindow,
                       public EditorDisplay::Client,
                       public std::enable_shared_from_this<PlatformWindow> {
 public:
  static constexpr const char* kWindowClass = "Ktr WindowClass";

  // Empty when no window results: no display, a parent that is not an
  // X11 window, or sizes X refuses.
  static std::shared_ptr<PlatformWindow> Make(const std::string& name, int32_t width, int32_t height,
                                              bool resizable,
                                              const std::shared_ptr<IWindowController>& controller,
                                              const std::shared_ptr<EditorDisplay>& display,
                                              const PlatformWindowDescriptor* parent);
  ~PlatformWindow() override;

  // IPlatformWindow
  // The content scale, then the controller's OnShow, then mapped.
  void Show() override;
  // Hidden (unmapped).
  void Close() override;
  void Resize(int32_t width, int32_t height) override;
  void GetContentSize(int32_t& width, int32_t& height) const override;
  PlatformWindowDescriptor GetNativePlatformWindow() const override;
  // Answers nothing.
  Steinberg::tresult QueryInterface(const Steinberg::TUID iid, void** obj) override;

  float GetContentScaleFactor() const;
  bool IsOwned() const { return owned_; }
  // The top-level window: the own window, or the parent.
  Window TopLevel() const { return owned_ ? window_ : parent_; }

  // EditorDisplay::Client, an own window's events.
  void HandleEvent(const XEvent& event) override;
  void ResourcesChanged() override;
  void ConnectionClosing() override { keepAlive_.reset(); }

 private:
  PlatformWindow(const std::shared_ptr<EditorDisplay>& display,
                 const std::shared_ptr<IWindowController>& controller, bool resizable);
  bool Create(const std::string& name, int32_t width, int32_t height, const PlatformWindowDescriptor* parent);
  bool CreateInParent(int32_t width, int32_t height, const PlatformWindowDescriptor& parent);
  bool CreateOwn(const std::string& name, int32_t width, int32_t height);
  void SetFixedSizeHints(Window window, int32_t width, int32_t height);
  void OnConfigure(int32_t width, int32_t height);
  void OnCloseRequest();

  std::weak_ptr<EditorDisplay> display_;
  std::weak_ptr<IWindowController> controller_;
  bool resizable_;
  bool owned_ = false;
  Window window_ = 0;  // own window, or the view's child of the parent
  Window parent_ = 0;
  int32_t strip_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  float scale_ = 1.0f;
  // Sizes this window asked for whose configure events are still to come.
  std::deque<std::pair<int32_t, int32_t>> asked_;
  std::shared_ptr<PlatformWindow> keepAlive_;
};
