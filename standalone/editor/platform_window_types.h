// The editor window's parts as the window controller and the window see
// each other: the window's descriptor, the controller's callbacks, the
// window's operations and the factory that makes windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/vst3/funknown.h"

// A window of the windowing system: its kind (our only one:
// "X11EmbedWindowID") and its native handle (the XID). A parent given to
// the factory may keep a strip of its own above the view (the main
// window's menu strip), reservedTop pixels high.
struct PlatformWindowDescriptor {
  const char* platformType = nullptr;
  void* handle = nullptr;
  int32_t reservedTop = 0;
};

class IPlatformWindow;

class IWindowController {
 public:
  virtual ~IWindowController() = default;
  virtual void OnShow(const std::shared_ptr<IPlatformWindow>& window) = 0;
  virtual void OnClose(IPlatformWindow& window) = 0;
  virtual void OnResize(IPlatformWindow& window, int32_t width, int32_t height) = 0;
  virtual void OnContentScaleFactorChanged(IPlatformWindow& window, float factor) = 0;
  // width and height: the proposed content size in, the allowed one out.
  virtual void ConstrainSize(IPlatformWindow& window, int32_t& width, int32_t& height) = 0;
};

class IPlatformWindow {
 public:
  virtual ~IPlatformWindow() = default;
  virtual void Show() = 0;
  virtual void Close() = 0;
  // The content size (the view's part, without a parent's strip).
  virtual void Resize(int32_t width, int32_t height) = 0;
  virtual void GetContentSize(int32_t& width, int32_t& height) const = 0;
  // Where the view attaches.
  virtual PlatformWindowDescriptor GetNativePlatformWindow() const = 0;
  // What a view asks its frame for and the frame does not answer itself.
  virtual Steinberg::tresult QueryInterface(const Steinberg::TUID iid, void** obj) = 0;
};

class IPlatformWindowFactory {
 public:
  virtual ~IPlatformWindowFactory() = default;
  // Empty on failure.
  virtual std::shared_ptr<IPlatformWindow> CreatePlatformWindow(
      const std::string& name, int32_t width, int32_t height, bool resizable,
      const std::shared_ptr<IWindowController>& controller, const PlatformWindowDescriptor* parent) = 0;
};
