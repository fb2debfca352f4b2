// The program's one window factory: it knows the program's X connection
// (opened on the first window, stepped by the UI run loop from then on)
// and the UI thread's run loop the editor's frames answer with.
//
// Threads: the UI thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "standalone/editor/editor_display.h"
#include "standalone/editor/platform_window_types.h"
#include "standalone/runloop/ui_run_loop.h"

class PlatformWindowFactory : public IPlatformWindowFactory {
 public:
  using Warning = std::function<void(const std::string&)>;

  static PlatformWindowFactory& Get();
  ~PlatformWindowFactory() override;

  // A PlatformWindow; empty when none results. Without a display the
  // warning handler hears why (standard error by default).
  std::shared_ptr<IPlatformWindow> CreatePlatformWindow(const std::string& name, int32_t width,
                                                        int32_t height, bool resizable,
                                                        const std::shared_ptr<IWindowController>& controller,
                                                        const PlatformWindowDescriptor* parent) override;

  void SetWarningHandler(Warning warning) { warning_ = std::move(warning); }
  // The connection, opened (and given to the run loop) on first use; null
  // while no server answers.
  EditorDisplay* Display();
  UIRunLoop& RunLoop() { return loop_; }

 private:
  PlatformWindowFactory() = default;

  UIRunLoop loop_;
  std::shared_ptr<EditorDisplay> display_;
  Warning warning_;
};
