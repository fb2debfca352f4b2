// ZqWindowPortHeadless: a window port without a display. Its window is an
// entry of the headless window table, its screen a size the test sets, its
// clock the headless clock that moves only when told; input is injected in
// the native record and goes through the same translation and handling as
// X events do. It records what a screen would show (cursor, focus, keys
// passed up the window tree) and writes its back buffer as PNG.
#pragma once

#include <memory>
#include <vector>

#include "gui/toolkit/core/zq_memory_window.h"
#include "gui/toolkit/port/zq_window_port_base.h"

class ZqWindowPortHeadless : public ZqWindowPortBase {
 public:
  // A port on a new mapped top-level of this client size, owned by the
  // caller; null when the toolkit is not running.
  static std::unique_ptr<ZqWindowPortHeadless> Create(int32_t width, int32_t height);
  // A port on an existing headless window; null when it is none or has a
  // port already.
  static std::unique_ptr<ZqWindowPortHeadless> Attach(ZqNativeWindow window);
  ~ZqWindowPortHeadless() override;

  // Resizes the window at once; the port hears the new size as it would
  // the window system's notice.
  void SetClientSize(int32_t width, int32_t height) override;
  bool RunUntil(const std::function<bool()>& done, uint32_t timeoutMs) override;
  // One loop step: posted messages, the due tick and timers, one paint.
  void RunPending() { Dispatch(); }

  // ---- Input, as the window system would deliver it ----
  // button: 1 left, 2 middle, 3 right, 4 and 5 the wheel; state: native
  // modifier and button mask bits.
  void InjectButton(bool press, uint32_t button, ZqPoint point, uint32_t state = 0);
  void InjectMotion(ZqPoint point, uint32_t state = 0);
  // utf8: what the press typed, or null.
  void InjectKey(bool press, uint32_t keysym, uint32_t state = 0, const char* utf8 = nullptr);
  void InjectFocusOut();
  // A drop message as the window system sends a window that takes drops:
  // kind 1 or 2 a drag enters (the port tells this window's own drag from
  // another program's, whose payload's items move into the port's), 3 a
  // move, 4 and 6 a leave with the pointer outside and inside, 5 the drop.
  // *effect: the source's allowed effects in, the effect taken out.
  void InjectDrop(int32_t kind, ZqDragData* foreign, ZqPoint point, uint32_t state, uint8_t* effect);
  // The window system's size notice, as for a size the user dragged.
  void InjectResize(ZqPoint size);
  void InjectMapped(bool mapped);
  // The window system lost rect of the window's pixels.
  void InjectExpose(const ZqRect& rect) { HandleExpose(rect); }
  // The user asked the window manager to close the window: the close
  // callback runs, or without one the window is destroyed.
  void InjectClose();
  void SetCloseCallback(void (*callback)(ZqWindowPortHeadless* port, void* userData), void* userData);

  // ---- What a screen would show ----
  ZqCursorId ShownCursor() const { return shownCursor_; }
  int32_t FocusTakenCount() const { return focusTaken_; }
  // The window's pixels as the paints' copies left them, with the record
  // of every rectangle copied.
  const ZqMemoryWindow& Shown() const { return shown_; }
  void ForgetCopies() { shown_.ClearRecord(); }
  struct ForwardedKey {
    ZqNativeWindow window;
    ZqNativeEvent event;
  };
  const std::vector<ForwardedKey>& ForwardedKeys() const { return forwarded_; }
  // The client area of the back buffer; false without one or when the file
  // cannot be written.
  bool DumpPng(const char* path) const;

  // The screen of every headless port made after the call.
  static void SetScreenSize(ZqPoint size);
  static ZqPoint GetScreenSize();

  // From the headless window table, when the window goes.
  void WindowDestroyed() { HandleDestroyed(); }

 protected:
  uint32_t NativeMilliseconds() const override;
  void NativeTakeFocus() override { ++focusTaken_; }
  void NativeShowCursor(ZqCursorId cursor) override { shownCursor_ = cursor; }
  ZqWindowCopyTarget* GetCopyTarget() override;
  // The process's headless clipboard and primary selection, at once.
  void NativeSetSelection(int32_t selection, const std::string& text) override;
  void NativeRequestSelection(int32_t selection) override;

 private:
  ZqWindowPortHeadless();
  bool AttachTo(ZqNativeWindow window);
  ZqNativeEvent MakeEvent(int32_t type, ZqPoint point, uint32_t state) const;
  ZqPoint ScreenPoint(ZqPoint client) const;

  ZqCursorId shownCursor_ = kZqCursorArrow;
  int32_t focusTaken_ = 0;
  std::vector<ForwardedKey> forwarded_;
  ZqMemoryWindow shown_;
  void (*closeCallback_)(ZqWindowPortHeadless*, void*) = nullptr;
  void* closeUserData_ = nullptr;
};
