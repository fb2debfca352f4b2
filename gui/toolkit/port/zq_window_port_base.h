// ZqWindowPortBase: what the X11 and the headless window ports share. A
// backend feeds it the native events of its window (already in the native
// record of the input translation) and supplies a few native calls; the
// base owns the root widget, the back buffer and its draw context, the
// posted-message queue, the tick and the window's timers, and the loop
// step Dispatch that drains events, runs posted messages, ticks and paints.
//
// Painting is the shared ZqWindowPainter's: InvalidateRect collects, and
// Dispatch paints once per step while the window is mapped, after the
// events are drained; the paint's copies go to the backend's copy target.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/toolkit/core/zq_input_translation.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_window_painter.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "gui/toolkit/draw/zq_draw_context_cairo.h"
#include "gui/toolkit/port/zq_port_drag_state.h"
#include "gui/toolkit/port/zq_post_queue.h"
#include "gui/toolkit/port/zq_text_entry.h"

class ZqWindowPortBase;

// The resize grip's diagonal cursor: the port's own, never a widget's.
constexpr ZqCursorId kZqPortCursorGrip = static_cast<ZqCursorId>(100);

// A window timer's callback, on the UI thread.
typedef void (*ZqPortTimerCallback)(ZqWindowPortBase* port, uint32_t timerId, void* userData);
// Sees every input event of the window before the port handles it; true
// swallows it.
typedef bool (*ZqPortMessageFilter)(ZqWindowPortBase* port, const ZqNativeEvent& event, void* userData);

class ZqWindowPortBase : public ZqWindowPort {
 public:
  // The tick's period: hosts give plug-ins no finer timer.
  static constexpr uint32_t kTickMilliseconds = 10;

  ~ZqWindowPortBase() override;
  ZqWindowPortBase(const ZqWindowPortBase&) = delete;
  ZqWindowPortBase& operator=(const ZqWindowPortBase&) = delete;

  // ---- ZqWindowPort ----
  ZqNativeWindow GetNativeWindow() const override { return window_; }
  ZqNativeWindow GetNativeView() const override { return window_; }
  ZqRootWidget* GetRootWidget() const override { return root_.get(); }
  ZqPoint GetClientSize() const override { return clientSize_; }
  ZqDrawContext* GetDrawContext() override;
  void ReleaseDrawContext() override;
  void InvalidateRect(const ZqRect* rect) override;
  bool PostToHandler(uint32_t code, uintptr_t parameter) override;
  void SetMsgHandler(IMsgHandler* handler, void* context) override;
  void SetMsgCallback(ZqMsgCallback callback, void* userData) override;
  ZqImage* CaptureRect(const ZqRect& rect) override;
  // Our own line editor over the field, drawn over the tree; the keys go
  // to it while it is open, and a press elsewhere ends it before the
  // press is dispatched.
  bool BeginTextEdit(ZqTextEditTarget* field) override;
  void EndTextEdit() override;
  bool IsTextEditActive() const override { return textEntry_ != nullptr; }
  void ForgetTextEditWidget(ZqWidget* widget) override;
  // The editor goes without a word to the field.
  void DestroyTextEditor();
  // The open editor, or null.
  const ZqTextEntry* GetTextEntry() const { return textEntry_.get(); }
  void SetCursor(ZqCursorId cursor) override;
  void SetKeyboardInput(bool raw) override { rawKeys_ = raw; }
  ZqBackingLayer* CreateBackingLayer(int32_t kind, ZqWidget* widget, const ZqRect* rect) override;
  void MarkWindowDamage(const ZqRect& rect) override { painter_.MarkWindowDamage(rect); }
  bool IsPainting() const override { return painter_.IsPainting(); }
  // Counted from the port's creation on the backend's clock.
  uint32_t GetMilliseconds() const override { return Now(); }

  // ---- The loop ----

  // The descriptors the caller's loop watches for reading: the backend's
  // (the X connection) and the posted-message wake-up. Empty once detached.
  std::vector<int> GetFds() const;
  // Milliseconds until the next tick or window timer is due, 0 while the
  // window system holds events already read (which no descriptor shows).
  uint32_t GetTimeoutMs() const;
  // One step: the window system's pending events, then the posted
  // messages, then the due tick and timers, then one paint. Never blocks;
  // a call made from inside a step returns at once.
  void Dispatch();
  // The same step even while a step of this port runs further up the
  // stack: a modal loop entered from this window's click keeps its paints,
  // timers and posted messages going (ZqRunModalLoop). Paints only when no
  // paint is under way.
  void DispatchNested();
  // Steps until done() is true or timeoutMs passed on the port's clock;
  // true when done() became true. A backend without real time advances its
  // clock instead of waiting.
  virtual bool RunUntil(const std::function<bool()>& done, uint32_t timeoutMs) = 0;
  bool IsAttached() const { return window_ != nullptr; }
  // Marks rect for the window system's next paint, passing the collection
  // InvalidateRect keeps by.
  void InvalidateNative(const ZqRect& rect) {
    if (window_) NativeInvalidate(rect);
  }
  bool IsMapped() const { return mapped_; }

  // ---- Drag and drop ----

  // Starts a drag of payload inside this window and returns; the window's
  // following pointer moves carry it (drop kind 3) to the release (kind 5)
  // or to Escape or CancelDrag, and the source widget hears the end. The
  // image is not shown. Nothing without kZqOptionStartOle or an effect.
  void StartDrag(ZqDragData* payload, uint8_t allowedEffects, ZqImage* dragImage, int32_t reserved,
                 ZqPoint cursorOffset) override;
  // The running drag ends as cancelled at the next check, and no effect is
  // reported for a drag over the window until the next one enters.
  void CancelDrag() override;
  // Both true: the window takes drops; otherwise no more. 0 on success.
  int32_t EnableDrop(bool enable, bool allowed) override;
  bool IsDropEnabled() const { return drag_.dropEnabled; }
  bool IsDragRunning() const { return drag_.running; }
  const ZqDropRecord& GetDropRecord() const { return drag_.record; }
  // The common entry of every drop message: kind 1 this window's own drag
  // enters, 2 another program's enters with its payload (whose items move
  // into the port's), 3 a move, 4 the drag left the window, 5 the drop, 6
  // the drag left while the pointer is inside (cancelled over the window).
  // point in client coordinates; *effect: the source's allowed effects in,
  // the effect taken out (ZqDropEffect bits).
  void HandleDropEvent(int32_t kind, ZqDragData* foreign, ZqPoint point, uint8_t modifiers, uint8_t* effect);

  // ---- What the application framework uses ----

  // A repeating timer of this window; the id replaces a timer of the same
  // id. Period 0 fires on every step.
  void SetTimer(uint32_t id, uint32_t periodMs, ZqPortTimerCallback callback, void* userData);
  void KillTimer(uint32_t id);
  bool HasTimers() const { return !timers_.empty(); }
  // A disabled window drops its input (mouse, keys, characters).
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }
  void SetMessageFilter(ZqPortMessageFilter filter, void* userData);
  ZqPortMessageFilter GetMessageFilter() const { return filter_; }
  ZqCursorId GetCursor() const { return cursor_; }
  uint32_t GetOptions() const { return options_; }
  // The back buffer's size: the screen's at attaching, or a larger client
  // area's.
  ZqPoint GetBackBufferSize() const;
  cairo_surface_t* BackBuffer() const { return painter_.BackBuffer().Surface(); }
  const ZqWindowPainter& Painter() const { return painter_; }

 protected:
  explicit ZqWindowPortBase(uint32_t options);

  // Binds the port to window: registers it, makes the back buffer and the
  // root (hidden, as the root starts). False when window is null or has a
  // port already.
  bool Attach(ZqNativeWindow window, ZqPoint clientSize, bool mapped, ZqPoint screenSize);
  // Gives the window up: unregisters, closes the posted-message queue,
  // frees the back buffer, broadcasts the detach on the tree and deletes
  // the root. Safe to call twice.
  void Detach();
  // The backend's clock in milliseconds since the port was made.
  uint32_t Now() const { return NativeMilliseconds() - startTime_; }

  // ---- Native events, already translated into the native record ----

  // A press, release or motion; screenPoint for the resize grip.
  void HandleNativeMouse(const ZqNativeEvent& event, ZqPoint screenPoint);
  // A press or release and the characters the press typed (UTF-8, any
  // number of whole characters; with Alt and without Ctrl the key is a
  // shortcut and types none). Returns how far up the window tree the
  // key is to be passed on: 0 not, 1 the parent, 2 the parent and the
  // grandparent.
  int32_t HandleNativeKey(const ZqNativeEvent& event, const char* utf8, int32_t count);
  // The keyboard focus left the window (not for a child of it).
  void HandleFocusOut();
  // The client area has this size now.
  void HandleResize(ZqPoint size);
  void HandleMapped(bool mapped);
  // The window is gone: the tree hears it, then the port detaches.
  void HandleDestroyed();

  // ---- The backend's native calls ----

  virtual uint32_t NativeMilliseconds() const = 0;
  virtual void NativeTakeFocus() = 0;
  virtual void NativeShowCursor(ZqCursorId cursor) = 0;
  // The backend's own descriptors for GetFds.
  virtual void NativeFds(std::vector<int>*) const {}
  // Moves the window system's pending events into Handle* calls.
  virtual void DrainNativeEvents() {}
  // A rectangle of the window needs painting (bounds of the client area).
  virtual void NativeInvalidate(const ZqRect&) {}
  // Sends what the step asked of the window system.
  virtual void NativeFlush() {}
  // Events read from the window system and not handled yet.
  virtual bool NativeEventsQueued() const { return false; }

  // ---- What the window system tells a window that takes drops ----
  // Nothing reaches the root while drops are not enabled.

  // Kind 1 while this window's own drag runs and foreign is null, else 2.
  void DropTargetEnter(ZqDragData* foreign, ZqPoint point, uint8_t modifiers, uint8_t* effect);
  // Kind 3, unless point and modifiers are the last move's: then the last
  // effect again.
  void DropTargetOver(ZqPoint point, uint8_t modifiers, uint8_t* effect);
  // Kind 6 when the pointer is inside the window, else 4.
  void DropTargetLeave(bool pointerInside, ZqPoint point);
  void DropTargetDrop(ZqPoint point, uint8_t modifiers, uint8_t* effect);
  // Makes the window system offer drops to the window, or stop; 0 on
  // success.
  virtual int32_t NativeEnableDrop(bool) { return 0; }

  // ---- Selections for the line editor ----

  // The editor filled selection (a ZqTextSelection) with text.
  virtual void NativeSetSelection(int32_t selection, const std::string& text) {
    (void)selection;
    (void)text;
  }
  // The editor asks for selection's text, which arrives through
  // DeliverSelection, now or later.
  virtual void NativeRequestSelection(int32_t selection) { (void)selection; }
  // Pasted into the editor that asked for it (generation: the editor's
  // count when it asked); dropped when it is gone.
  void DeliverSelection(uint32_t generation, const std::string& bytes);
  uint32_t TextEditGeneration() const { return textEditGeneration_; }

  // ---- Painting ----

  // Paints what was collected; runs while mapped only.
  virtual void PaintPending();
  // Where a paint's copies go; null: nowhere.
  virtual ZqWindowCopyTarget* GetCopyTarget() { return nullptr; }
  // The window system lost rect of the window's pixels: it is copied again
  // from the back buffer, nothing is redrawn.
  virtual void HandleExpose(const ZqRect& rect) { painter_.AddExposed(rect); }

 private:
  struct Timer {
    uint32_t id;
    uint32_t period;
    uint32_t due;
    ZqPortTimerCallback callback;
    void* userData;
  };

  void DeliverPosted();
  void RunTicks();
  bool FilterSwallows(const ZqNativeEvent& event);
  // The resize grip's share of a mouse event; true when it used it up.
  bool HandleResizeGrip(const ZqNativeEvent& event, ZqPoint screenPoint);

  ZqNativeWindow window_ = nullptr;
  uint32_t options_;
  bool mapped_ = false;
  ZqPoint clientSize_;
  std::unique_ptr<ZqRootWidget> root_;

  ZqWindowPainter painter_{this};

  ZqPostQueue posted_;
  std::deque<ZqPostQueue::Message> delivering_;
  ZqMsgCallback callback_ = nullptr;
  void* callbackUserData_ = nullptr;
  IMsgHandler* handler_ = nullptr;
  void* handlerContext_ = nullptr;

  uint32_t startTime_ = 0;
  uint32_t lastTick_ = 0;
  std::vector<Timer> timers_;

  ZqMouseTranslationState mouse_;
  bool rawKeys_ = false;
  bool enabled_ = true;
  ZqPortMessageFilter filter_ = nullptr;
  void* filterUserData_ = nullptr;
  ZqCursorId cursor_ = kZqCursorArrow;
  bool dispatching_ = false;

  // Of this window's own drag: true when it took the event. The mouse's
  // also notes where the pointer is for a drag to start from.
  bool HandleOwnDragMouse(const ZqNativeEvent& event);
  bool HandleOwnDragKey(const ZqNativeEvent& event);
  void EndOwnDrag(bool dropped, uint8_t effect);
  void GiveDragFeedback(uint8_t effect);
  // A drag cancelled since the last step ends here.
  void CheckOwnDrag();
  // The window goes: no drag outlives it.
  void ResetDrag();
  ZqPortDragState drag_;

  // ---- The line editor ----
  // The keys and the mouse while it is open; true when it took the event.
  bool HandleTextEntryMouse(const ZqNativeEvent& event);
  void HandleTextEntryKey(const ZqNativeEvent& event, ZqKeyCode key, uint8_t modifiers, const char* utf8,
                          int32_t count);
  void ApplyTextEntryAction(const ZqTextEntryAction& action);
  // Editing ends by a key or a press elsewhere: commit or discard, the
  // field told why, then Tab moves the focus.
  void FinishTextEdit(ZqTextEntryEnd end);
  std::unique_ptr<ZqTextEntry> textEntry_;
  ZqTextEditTarget* textField_ = nullptr;
  ZqWidget* textWidget_ = nullptr;
  // The widget whose edit is being finished, cleared when it goes meanwhile.
  ZqWidget* finishing_ = nullptr;
  uint32_t textEditGeneration_ = 0;
  bool overTextEntry_ = false;

  bool gripDragging_ = false;
  bool overGrip_ = false;
  ZqPoint gripStart_;
  ZqPoint gripStartSize_;

};
