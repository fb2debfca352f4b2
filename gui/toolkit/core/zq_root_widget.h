// ZqRootWidget: the top widget of a toolkit window, id -1 and type 'root'.
// The window port hands it the window's translated input; the root decides
// which widget receives each event, in which coordinates, and which
// notifications follow. It keeps the window's interaction state: keyboard
// focus, mouse capture, the hovered widget, the last cursor, and the timer
// receivers the window's tick drives; it forgets widgets that leave the
// tree, and repaints window rectangles through the port's draw context.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "gui/toolkit/core/zq_array.h"
#include "gui/toolkit/core/zq_timer_receiver.h"
#include "gui/toolkit/core/zq_widget.h"

class ZqBackingLayer;
class ZqUILayerRootWidget;
class ZqWindowPort;
struct ZqLayerTransition;

// The bits of ZqRootWidget::Dismiss.
enum ZqDismissFlags : uint32_t {
  kZqDismissPopLayer = 0x1,
  kZqDismissTextEntry = 0x2,
  kZqDismissDrag = 0x4,
  kZqDismissCapture = 0x8,
  kZqDismissAutoCloseLayer = 0x10,
};

class ZqRootWidget : public ZqWidget {
 public:
  // The host's modifier state, for hosts whose own view keeps the keyboard
  // and so sees the modifiers the window does not. When installed, every
  // mouse event takes its modifier flags from here.
  class IAAXKeyModifierDelegate {
   public:
    virtual uint8_t GetKeyModifiers() = 0;

   protected:
    ~IAAXKeyModifierDelegate() = default;
  };

  // The window's client area; a negative side becomes 0. The root starts
  // hidden, on an opaque black background.
  ZqRootWidget(ZqWindowPort* port, int32_t width, int32_t height);
  ~ZqRootWidget() override;

  ZqWidgetType GetType() const override;
  // Clamped to the minimum and maximum size (left and top kept); the window
  // follows with a new client size, and '!rwr' (1) is sent.
  void SetBounds(const ZqRect& rect, bool redraw) override;
  // The background only.
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  // The resize grip image, its bottom-right corner at the root's.
  void DrawOverlay(ZqDrawContext& context) override;
  void OnDragFeedback(bool internal, ZqDropRecord* record) override;
  void OnDragEnd(bool droppedHere, ZqDropRecord* record) override;

  ZqWindowPort* GetWindowPort() const { return port_; }

  // ---- Input from the window port ----

  // kind: ZqMouseEventKind; buttonOrDelta: the button, or the wheel delta
  // in notches for kind 4; point in root coordinates.
  void HandleMouse(int32_t kind, int32_t buttonOrDelta, ZqPoint point, uint8_t modifiers);
  // kind: ZqKeyEventKind.
  void HandleKey(int32_t kind, ZqKeyCode key, uint8_t modifiers);
  // count bytes of UTF-8, one whole character: a single control byte other
  // than backspace, tab, return and escape is dropped.
  void HandleChar(const char* utf8, int32_t count);
  // The raw-key receiver's OnRawKey, in the port's raw key mode.
  void ForwardRawKey(ZqKeyCode key, uint8_t modifiers);
  void SetRawKeyReceiver(ZqWidget* widget) { rawKeyReceiver_ = widget; }
  ZqWidget* GetRawKeyReceiver() const { return rawKeyReceiver_; }
  // OnTimer(milliseconds) on every receiver, entries visited by index while
  // below the current count: a receiver that leaves during the pass is not
  // ticked after it left; one that joins is ticked in the same pass.
  void FireTimers(uint32_t milliseconds);
  // Repaints rect (root coordinates) of the window.
  void PaintRect(const ZqRect& rect);
  // The window's client area changed size: '!rwr' (0).
  void OnWindowResized(const ZqRect& rect);
  // Sent by the port around a drag of the resize grip.
  void SendResizeStart();
  void SendResizeEnd();

  // ---- Focus and keyboard ----

  // Moves the focus: the old widget loses it and then the new one (null
  // for none) gains it, each told and announced with '!fc_'.
  void SetFocus(ZqWidget* widget, bool redraw);
  ZqWidget* GetFocusedWidget() const { return focused_; }
  // Unfocuses a focusable focused widget; the field is cleared in any case.
  void DropFocus(bool redraw);
  void SetTabNavigation(bool on) { tabNavigation_ = on ? 1 : 0; }
  bool IsKeyboardEnabled() const { return keyboardEnabled_ != 0; }
  void SetKeyboardEnabled(bool on) { keyboardEnabled_ = on ? 1 : 0; }

  // ---- Mouse state ----

  ZqWidget* GetCaptureWidget() const { return capture_; }
  void SetCaptureWidget(ZqWidget* widget) { capture_ = widget; }
  ZqWidget* GetHoveredWidget() const { return hovered_; }
  ZqCursorId GetLastCursor() const { return lastCursor_; }
  // Null for the window's own modifiers; not owned.
  void SetKeyModifierDelegate(IAAXKeyModifierDelegate* delegate) { keyModifierDelegate_ = delegate; }
  // The widget under point (root coordinates) for an event of kind: the
  // layers from the top, the search ending at the first modal one (which
  // answers itself for its empty area), then the root's own tree; a
  // non-modal layer's empty area is no answer. Kind 0 finds nothing.
  ZqWidget* FindWidgetAtPoint(ZqPoint point, int32_t kind);
  using ZqWidget::FindWidgetAtPoint;

  // ---- Layers ----

  // The layer goes on top of the stack, owned by the root from here on:
  // the deferred deletions are done, the focus is dropped, and the root
  // and the layer composite through backing layers of their own.
  void PushLayer(ZqUILayerRootWidget* layer);
  // The top layer leaves: the focus saved for it comes back, capture and
  // hover end, it is dismissed, '!emd' is sent with it, and it is deleted
  // after the current mouse event. Nothing with an empty stack.
  void PopLayer();
  // Every layer leaves, from the top.
  void CloseAllLayers();
  // A modal layer on a transparent fill, no flags; no focus is saved.
  ZqUILayerRootWidget* CreateLayer();
  // A modal layer; flags with kZqUILayerRestoreFocus save the focus to
  // give back when it is popped.
  ZqUILayerRootWidget* OpenModalLayer(uint8_t flags, uint8_t alpha, ZqColor fill);
  // OpenModalLayer(flags, 255, fill) presenting content.
  ZqUILayerRootWidget* PushLayerWithContent(ZqWidget* content, const ZqLayerTransition& transition, uint8_t flags,
                                            ZqColor fill);
  ZqUILayerRootWidget* PushNonModalLayerWithContent(ZqWidget* content, const ZqLayerTransition& transition,
                                                    ZqColor fill);
  ZqUILayerRootWidget* PushNonModalLayer(ZqColor fill);
  // Presents content on the top layer; nothing without layers.
  void SetTopLayerContent(ZqWidget* content, const ZqLayerTransition& transition);
  ZqUILayerRootWidget* GetTopLayer() const;
  // From the top.
  const std::deque<ZqUILayerRootWidget*>& Layers() const { return layers_; }
  // Off: pushed layers get no backing layers.
  void SetLayeringEnabled(bool on) { layeringEnabled_ = on ? 1 : 0; }
  bool IsLayeringEnabled() const { return layeringEnabled_ != 0; }
  // Resets transient state, in this order: 0x1 pops the top layer; 0x10
  // closes a single auto-close layer; 0x8 clears the capture; 0x2 ends
  // native text entry; 0x4 clears the drop target and cancels a running
  // drag. Without a window port only 0x1, 0x10 and 0x8 act.
  void Dismiss(uint32_t flags);
  // Deleted at the end of the current (non-wheel) mouse event, so that a
  // handler may end the object it runs in.
  void DeferDelete(ZqWidget* object);

  // ---- Drag and drop ----
  // internal: the payload dragged is the one this window's own drag
  // started; the widgets are then told the drag's source widget, else null.

  // The widget a drag over point (root coordinates) goes to: the preferred
  // drop widget when it accepts, else the drop-flagged widget under the
  // point or its nearest drop-flagged ancestor that accepts; or null.
  ZqWidget* FindDropTarget(bool internal, ZqPoint point, ZqDragData* payload);
  // Zeroes record, then moves the drop target to the widget under point
  // (the old one told it was left) and lets it fill record.
  void HandleDragOver(bool internal, ZqPoint point, uint8_t modifiers, ZqDragData* payload, uint8_t allowedEffects,
                      ZqDropRecord* record);
  // The drag left the window: the drop target is told and forgotten.
  void HandleDragLeave(bool internal, ZqDragData* payload);
  // The drop target decides; false without one. It stays the drop target.
  bool HandleDrop(bool internal, ZqPoint point, ZqDragDataItem* items, ZqDropRecord* record);
  // What a widget sets before it asks the window port to start a drag:
  // itself as the source, the payload, and the widget drops go to first
  // (null: the one under the pointer). All are cleared when the drag ends.
  void PrepareDrag(ZqWidget* source, ZqDragData* payload, ZqWidget* preferredDrop);
  ZqWidget* GetDropTarget() const { return dropTarget_; }
  // A new drag starts without the widget the last drop went to, which
  // stays the drop target after the drop; it is not told again.
  void ForgetDropTarget() { dropTarget_ = nullptr; }
  ZqWidget* GetDragSource() const { return dragSource_; }
  ZqDragData* GetDragPayload() const { return dragPayload_; }

  // ---- Sizing ----

  // Grows the bounds to it when they are smaller.
  void SetMinimumSize(ZqPoint size);
  ZqPoint GetMinimumSize() const { return minimumSize_; }
  void SetMaximumSize(ZqPoint size) { maximumSize_ = size; }
  ZqPoint GetMaximumSize() const { return maximumSize_; }
  // size 0 or image null: no grip. The image is retained.
  void SetResizeGrip(ZqPoint size, ZqImage* image);
  // The grip's corner of the root's (outer) rectangle; empty without a grip.
  ZqRect GetResizeGripRect() const;

  // ---- Timers and bookkeeping ----

  // Null does nothing; a receiver is held at most once. Registering fills
  // the first empty entry or appends; unregistering empties the receiver's
  // entry. Entries never move, so that a tick visiting them by index meets
  // each remaining receiver once.
  void RegisterTimerReceiver(IZqTimerReceiver* receiver, bool doRegister);
  // Registers every widget of the subtree that has kZqFlagTimerTicks, or
  // unregisters every widget of the subtree.
  void RegisterSubtreeTimers(ZqWidget* widget, bool doRegister);
  // The entries, null where a receiver left.
  const ZqArray<IZqTimerReceiver*>& TimerReceivers() const { return timerReceivers_; }

  // Called before widget leaves the tree or dies: no tick, focus, capture,
  // hover or key receiver of the root may point into its subtree afterwards.
  void ForgetWidget(ZqWidget* widget);
  // Rebuilds the tree of backing layers under the base layer: every widget
  // with kZqFlagOwnsBackingLayer, the root and each UI layer get one from
  // the window port, widgets without the flag lose theirs, and the layers
  // are linked in tree order, the UI layers last from the bottom up.
  void RebuildLayers();
  ZqBackingLayer* GetBaseLayer() const { return baseLayer_; }

  // ---- The window's side of drawing ----

  // rect, in root coordinates, is marked in the window for its next paint.
  void InvalidateWindowRect(const ZqRect& rect);
  // The window's draw context for drawing at once, or null (no window, or
  // the window is painting); given back with ReleaseWindowDrawContext.
  ZqDrawContext* AcquireWindowDrawContext();
  void ReleaseWindowDrawContext(ZqDrawContext* context);

 private:
  // The port's clock, or the system's without a port.
  uint32_t Now() const;
  // The steps a size change shares, whoever made it.
  void ApplyWindowSize(const ZqRect& rect, uint8_t bySetBounds);
  void EndTextEntry();
  void DeleteDeferred();
  void HandlePress(ZqWidget* target, int32_t button, ZqPoint local, uint8_t modifiers);
  void HandleRelease(ZqWidget* target, int32_t button, ZqPoint point, uint8_t modifiers);
  void HandleMove(ZqWidget* target, ZqPoint point, uint8_t modifiers, bool* setCursor, ZqCursorId* cursor);
  // Layers.
  void EndHover();
  void RestoreSavedFocus(bool unlessFocused);
  void RetireLayer(ZqUILayerRootWidget* layer);
  void DeleteLayersForTeardown();
  // A layer's transition lets go of content that is leaving.
  void ForgetLayerContent(ZqWidget* widget);
  void SyncBackingLayers(ZqWidget* widget, int32_t kind);
  void LinkBackingLayers(ZqWidget* widget, ZqBackingLayer* parent);

  ZqWidget* focused_ = nullptr;
  ZqWidget* capture_ = nullptr;
  ZqWidget* hovered_ = nullptr;
  ZqWidget* dropTarget_ = nullptr;
  ZqPoint pressPoint_;
  ZqDragData* dragPayload_ = nullptr;
  ZqWidget* dragSource_ = nullptr;
  ZqWidget* preferredDrop_ = nullptr;
  std::deque<ZqUILayerRootWidget*> layers_;  // front: the top
  std::vector<ZqWidget*> deferred_;
  uint8_t layeringEnabled_ = 1;
  ZqWindowPort* port_ = nullptr;
  ZqArray<IZqTimerReceiver*> timerReceivers_;
  ZqCursorId lastCursor_ = kZqCursorArrow;
  uint8_t keyboardEnabled_ = 1;
  uint8_t tabNavigation_ = 1;
  uint32_t lastMouseTime_ = 0;
  ZqPoint gripSize_;
  ZqImage* gripImage_ = nullptr;
  ZqPoint minimumSize_;
  ZqPoint maximumSize_{2147483647, 2147483647};
  ZqWidget* rawKeyReceiver_ = nullptr;
  ZqWidget* savedFocus_ = nullptr;
  ZqBackingLayer* baseLayer_ = nullptr;
  IAAXKeyModifierDelegate* keyModifierDelegate_ = nullptr;
};
