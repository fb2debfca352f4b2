// ZqWindowPortX11: the window port on an X window of the toolkit's shared
// connection. It selects the window's input, turns X events into the
// native record of the input translation (motion compressed, characters
// through the input method, auto-repeat detectable), takes the keyboard
// focus on a press (the implicit grab is the capture), shows cursors, and
// passes keys up the window tree with XSendEvent when the options ask.
// X is called on the UI thread only; other threads only post.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>

#include "gui/toolkit/port/x11_display.h"
#include "gui/toolkit/port/xdnd_state.h"
#include "gui/toolkit/port/zq_window_port_base.h"
#include "gui/toolkit/port/zq_xlib_window_copy.h"

class ZqWindowPortX11 : public ZqWindowPortBase {
 public:
  // A port on an existing window, owned by the caller; null when the
  // toolkit is not running, there is no X server, the id is no window or
  // it has a port already.
  static std::unique_ptr<ZqWindowPortX11> Create(Window window);
  // A new mapped top-level of this client size with a title and, when
  // owner is not 0, WM_TRANSIENT_FOR the owner; owned by the caller.
  static std::unique_ptr<ZqWindowPortX11> CreateTopLevel(const char* title, int32_t width, int32_t height,
                                                        Window owner);
  // The same with WM_CLASS (instance and class both windowClass, unless
  // null), mapped only when asked: a program's main window stays hidden
  // until its content is in place.
  static std::unique_ptr<ZqWindowPortX11> CreateTopLevel(const char* title, int32_t width, int32_t height,
                                                        Window owner, const char* windowClass, bool mapped);
  ~ZqWindowPortX11() override;

  void SetClientSize(int32_t width, int32_t height) override;
  bool RunUntil(const std::function<bool()>& done, uint32_t timeoutMs) override;

  Window GetXWindow() const { return xwindow_; }
  // Null once the toolkit's connection closed under the port.
  Display* GetDisplay() const;
  // A window-manager close request ends the window unless this is set; it
  // runs instead.
  void SetCloseCallback(void (*callback)(ZqWindowPortX11* port, void* userData), void* userData);
  // Drains the connection: every window's events go to its own port. UI
  // thread only.
  static void DispatchDisplayEvents();

 protected:
  uint32_t NativeMilliseconds() const override;
  void NativeTakeFocus() override;
  void NativeShowCursor(ZqCursorId cursor) override;
  void NativeFds(std::vector<int>* fds) const override;
  void DrainNativeEvents() override { DispatchDisplayEvents(); }
  void NativeFlush() override;
  ZqWindowCopyTarget* GetCopyTarget() override;
  bool NativeEventsQueued() const override;
  // XdndAware (version 5) on the window, or off.
  int32_t NativeEnableDrop(bool enable) override;
  // CLIPBOARD and PRIMARY as UTF8_STRING: owned with the text kept here,
  // asked for with a conversion whose answer arrives as an event.
  void NativeSetSelection(int32_t selection, const std::string& text) override;
  void NativeRequestSelection(int32_t selection) override;

 private:
  ZqWindowPortX11();
  bool AttachTo(Window window, bool ownWindow);
  void HandleXEvent(XEvent* event);
  void HandleKeyEvent(XKeyEvent* event);
  void ForwardKey(XKeyEvent* event, int32_t levels);
  Cursor CursorFor(ZqCursorId id);
  void FreeCursors();

  // ---- Selections ----
  Atom SelectionAtom(int32_t selection) const;
  void AnswerSelectionRequest(const XSelectionRequestEvent& request);
  void HandleSelectionClear(const XSelectionClearEvent& event);
  // True when the event was the answer to the editor's paste.
  bool HandlePasteNotify(const XSelectionEvent& event);
  void ReleaseSelections();

  // ---- XDND, the window as a drop target ----
  // True when the message was one of XDND's.
  bool HandleXdndMessage(const XClientMessageEvent& message);
  void HandleXdndSelection(const XSelectionEvent& event);
  void XdndEnter(const XClientMessageEvent& message);
  void XdndPosition(const XClientMessageEvent& message);
  void XdndLeave();
  void XdndDrop(const XClientMessageEvent& message);
  // The converted files reach the port: the drag enters or moves, or the
  // pending drop happens.
  void XdndDeliverMove();
  void XdndFinishDrop();
  void XdndRequestData(Time time);
  void XdndSend(Atom type, long flags, long action);
  long XdndAction(uint8_t effect) const;
  void XdndReset();
  bool InternXdndAtoms();

  ZqX11Display* display_ = nullptr;
  uint64_t displayGeneration_ = 0;
  Window xwindow_ = 0;
  bool ownWindow_ = false;
  // The last size the server told, kept while unmapped.
  ZqPoint lastConfigured_;
  // The request number of the program's last resize; sizes the server
  // told before it took that request are stale.
  unsigned long resizeSerial_ = 0;
  XIC inputContext_ = nullptr;
  // The paints' copies to the window; gone before the window is.
  std::unique_ptr<ZqXlibWindowCopy> copy_;
  Cursor fontCursors_[10] = {};
  Cursor customCursors_[2] = {};
  void (*closeCallback_)(ZqWindowPortX11*, void*) = nullptr;
  void* closeUserData_ = nullptr;
  ZqXdndState xdnd_;
  // The server time of the last input, for selection ownership.
  Time lastInputTime_ = CurrentTime;
  std::string selectionText_[2];
  bool ownsSelection_[2] = {};
  bool pastePending_[2] = {};
  uint32_t pasteGeneration_[2] = {};
};
