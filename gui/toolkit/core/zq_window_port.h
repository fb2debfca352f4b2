// ZqWindowPort: everything platform-specific the toolkit core asks of the
// window it lives in. A port binds one native window to one widget tree: it
// owns the tree's ZqRootWidget, turns the window's input into the root's
// events, paints the tree, drives the tick and shows cursors. Backends
// implement it; the core only calls it.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/draw/zq_point.h"
#include "gui/toolkit/draw/zq_rect.h"

class ZqBackingLayer;
class ZqDrawContext;
class ZqImage;
class ZqRootWidget;
class ZqTextEditTarget;
class ZqWidget;

// A native window handle, whatever the backend calls it.
typedef void* ZqNativeWindow;
// What a port's message callback receives: the posted code and parameter,
// with the user data given beside it.
typedef void (*ZqMsgCallback)(uint32_t code, uintptr_t parameter, void* userData);

class ZqWindowPort {
 public:
  // Receives what ZqWindowPort::PostToHandler posted, on the UI thread.
  class IMsgHandler {
   public:
    virtual ~IMsgHandler() = default;
    virtual void HandleWindowMessage(uint32_t code, uintptr_t parameter, void* context) = 0;
  };

  virtual ~ZqWindowPort() = default;

  virtual ZqNativeWindow GetNativeWindow() const = 0;
  // The same handle where the platform has no separate view.
  virtual ZqNativeWindow GetNativeView() const = 0;
  virtual ZqRootWidget* GetRootWidget() const = 0;
  // Resizes the window so that its client area has this size.
  virtual void SetClientSize(int32_t width, int32_t height) = 0;
  virtual ZqPoint GetClientSize() const = 0;
  // Kept in its place for the backends; does nothing.
  virtual void Reserved() {}
  // A context drawing into the window's back buffer, or null; each one
  // taken is given back with ReleaseDrawContext.
  virtual ZqDrawContext* GetDrawContext() = 0;
  virtual void ReleaseDrawContext() = 0;
  // rect in client coordinates; null: the whole window.
  virtual void InvalidateRect(const ZqRect* rect) = 0;
  // Runs a drag-and-drop operation to its end.
  virtual void StartDrag(ZqDragData* payload, uint8_t allowedEffects, ZqImage* dragImage, int32_t reserved,
                         ZqPoint cursorOffset) = 0;
  virtual void CancelDrag() = 0;
  // The platform's result code.
  virtual int32_t EnableDrop(bool enable, bool allowed) = 0;
  // Posts code and parameter to the UI thread, where the message callback
  // and then the message handler receive them. Safe from any thread; false
  // when the window is gone.
  virtual bool PostToHandler(uint32_t code, uintptr_t parameter) = 0;
  virtual void SetMsgHandler(IMsgHandler* handler, void* context) = 0;
  virtual void SetMsgCallback(ZqMsgCallback callback, void* userData) = 0;
  // The window's pixels in rect as a new image, or null.
  virtual ZqImage* CaptureRect(const ZqRect& rect) = 0;
  // Lays the port's line editor over the field; false while one is open
  // or when none can be made.
  virtual bool BeginTextEdit(ZqTextEditTarget* field) = 0;
  // The field hears EndEdit(2), nothing is committed.
  virtual void EndTextEdit() = 0;
  virtual bool IsTextEditActive() const = 0;
  virtual void SetCursor(ZqCursorId cursor) = 0;
  // raw: key presses go to the root's raw-key receiver only.
  virtual void SetKeyboardInput(bool raw) = 0;
  // rect null: the widget's area.
  virtual ZqBackingLayer* CreateBackingLayer(int32_t kind, ZqWidget* widget, const ZqRect* rect) = 0;

  // rect (client coordinates) is to be copied to the window again at the
  // next paint, with nothing repainted: what a backing surface asks when
  // its pixels changed. Nothing here.
  virtual void MarkWindowDamage(const ZqRect& rect);
  // True while the port prepares its layers for a paint: surfaces then ask
  // for no window damage, the paint copies what changed anyway.
  virtual bool IsPainting() const { return false; }

  // The millisecond clock the root stamps its events with and the tick
  // counts on: the system's here; a backend or a test may run its own.
  virtual uint32_t GetMilliseconds() const;
  // widget and its subtree leave the tree or die: an editor over one of
  // them goes without a word to the field. Nothing here.
  virtual void ForgetTextEditWidget(ZqWidget* widget) { (void)widget; }
};

// Marks rect in port's window for the next copy, bypassing the pending
// paint list; port may be null.
void ZqInvalidateWindowRect(ZqWindowPort* port, const ZqRect& rect);
// The system's millisecond clock (monotonic, wrapping at 2^32).
uint32_t ZqGetMilliseconds();
// The longest pause between the presses of a double click, in milliseconds.
uint32_t ZqGetDoubleClickTime();
