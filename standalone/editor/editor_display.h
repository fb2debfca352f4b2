// The X connection of the standalone's editor windows (the program's
// instance for its windows): opened once, stepped by the UI run loop,
// events routed to the open windows by their XID, changes of the screen's
// resources (a new Xft.dpi) passed to them. X errors on this connection
// are counted and logged, never ending the process; errors on other
// connections go to the handler that was there before.
//
// Threads: the UI thread.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <string>

#include "standalone/runloop/run_loop_source.h"

class EditorDisplay : public RunLoopSource {
 public:
  // An event of one window, or the screen's resources changed (event
  // null).
  class Client {
   public:
    virtual ~Client() = default;
    virtual void HandleEvent(const XEvent& event) = 0;
    virtual void ResourcesChanged() = 0;
    // The connection closes (the program ends) with the window still open.
    virtual void ConnectionClosing() = 0;
  };

  // Null when no server answers; *error then names $DISPLAY.
  static std::shared_ptr<EditorDisplay> Open(std::string* error);
  ~EditorDisplay() override;
  EditorDisplay(const EditorDisplay&) = delete;
  EditorDisplay& operator=(const EditorDisplay&) = delete;

  Display* Get() const { return display_; }
  Window Root() const { return DefaultRootWindow(display_); }
  // The screen's content scale now (Xft.dpi / 96, else 1.0).
  float ContentScale() const;
  // X errors seen on this connection so far.
  uint64_t ErrorCount() const;

  // The windows whose events come here; not owned.
  void Track(Window window, const std::weak_ptr<Client>& client);
  void Untrack(Window window);

  // RunLoopSource: the connection's descriptor; at once while Xlib holds
  // events already read.
  std::vector<int> GetFds() const override;
  uint32_t GetTimeoutMs() const override;
  void Dispatch() override;

  Atom wmProtocols = 0;
  Atom wmDeleteWindow = 0;
  Atom netWmName = 0;
  Atom utf8String = 0;
  Atom resourceManager = 0;

 private:
  explicit EditorDisplay(Display* display);

  Display* display_;
  std::map<Window, std::weak_ptr<Client>> clients_;
};
