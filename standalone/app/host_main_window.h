// The standalone's main window: a fixed-size top-level of the toolkit's X
// connection (WM_CLASS "K47STANDALONE"), hidden until the editor is placed
// in it below its menu strip. The strip's "File" opens the File menu in an
// override-redirect window of its own, so that it shows above the editor's
// child window (another connection's). Ctrl+Q and Alt+Return are passive
// key grabs on the main window, so they work while the editor has the
// focus. Commands and the close request are handed over on the loop's next
// turn, never from inside the toolkit's event handling.
//
// Threads: the UI thread.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/port/zq_window_port_x11.h"
#include "standalone/runloop/run_loop_source.h"

class ZqPopupMenuWidget;

class HostMainWindow : public RunLoopSource, private ZqWidget::INotifyReceiver {
 public:
  static constexpr char kWindowClass[] = "K47STANDALONE";
  static constexpr int32_t kStripHeight = 24;
  // Menu commands.
  static constexpr int32_t kCommandAbout = 104;
  static constexpr int32_t kCommandQuit = 105;
  static constexpr int32_t kCommandPreferences = 32773;

  using Command = std::function<void(int32_t command)>;

  // onCommand hears the menu's and the keys' commands; a close request of
  // the window manager arrives as kCommandQuit.
  explicit HostMainWindow(Command onCommand);
  ~HostMainWindow() override;
  HostMainWindow(const HostMainWindow&) = delete;
  HostMainWindow& operator=(const HostMainWindow&) = delete;

  // The hidden window; false without a display.
  bool Create(const std::string& title);
  Window GetXWindow() const { return port_ ? port_->GetXWindow() : 0; }
  ZqWindowPortX11* GetPort() const { return port_.get(); }
  void OpenFileMenu();
  bool IsFileMenuOpen() const { return popup_ != nullptr; }

  // RunLoopSource
  std::vector<int> GetFds() const override;
  uint32_t GetTimeoutMs() const override;
  void Dispatch() override;

  // The command a key of the strip's root gives (0 none): Ctrl+Q, Alt+Return.
  static int32_t CommandForKey(int32_t packedKey);

 private:
  struct Popup;

  void OnNotify(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) override;
  static void RootCallback(ZqNotifyCode code, ZqWidget* sender, void* data, void* self);
  static void CloseCallback(ZqWindowPortX11* port, void* self);
  void GrabKeys();
  void BuildStrip();
  void CloseFileMenu();

  Command onCommand_;
  std::unique_ptr<ZqWindowPortX11> port_;
  std::unique_ptr<Popup> popup_;
  bool closePopup_ = false;
  std::vector<int32_t> pending_;
};
