// ZqWidget: the base of every element of the toolkit. A widget holds its
// appearance itself and everything else in its data block (ZqWidgetData);
// it owns its data block, its children, its properties, its backing layer,
// and one reference to its image and to its fill's image.
//
// A widget made scrollable stands inside a scroll container (type 'scrc'):
// the container takes the widget's place in the parent and holds the widget
// as a child, and the widget's scroll-container field points to it. The
// container is the widget's outer widget, the widget the container's inner
// widget; an unwrapped widget is both. Whatever concerns the widget's place
// in its parent (visibility, enabled state, bounds for layout, border) acts
// on the outer widget, and walks over children look through a container to
// its content, so that wrapping stays invisible to callers.
//
// Every widget class specialises the base through the fixed list of virtual
// operations below, in this order; families append theirs after it.
// Everything runs on the UI thread.
#pragma once

#include <cstdint>

#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_fill.h"
#include "gui/toolkit/core/zq_four_cc.h"
#include "gui/toolkit/core/zq_timer_receiver.h"
#include "gui/toolkit/core/zq_variant.h"
#include "gui/toolkit/draw/zq_color.h"
#include "gui/toolkit/draw/zq_point.h"
#include "gui/toolkit/draw/zq_rect.h"

class ZqBackingLayer;
class ZqDrawContext;
class ZqImage;
class ZqRootWidget;
class ZqScrollWidget;
class ZqWidget;
struct ZqWidgetData;

// The first receiver of a widget's notifications.
typedef void (*ZqNotifyCallback)(ZqNotifyCode code, ZqWidget* sender, void* data, void* userData);
// Converts between the int value and a float: with toFloat set *value into
// *result, else *result into *value; low..high is the float range.
typedef void (*ZqValueMapper)(bool toFloat, int32_t* value, float* result, float low, float high, int32_t minimum,
                              int32_t maximum, ZqWidget* widget, void* userData);
// Writes the display value as text into a buffer of kZqValueTextSize bytes.
constexpr int32_t kZqValueTextSize = 32;
typedef int32_t (*ZqValueFormatter)(float displayValue, bool flag, char* text, ZqWidget* widget, void* userData);

// Image scale modes.
enum ZqImageScaleMode : int32_t {
  kZqImageNatural = 0,    // natural size at the origin
  kZqImageStretched = 1,  // stretched to the widget
  kZqImageFitted = 2,     // fitted keeping the aspect ratio, centred
};

class ZqWidget : public IZqTimerReceiver {
 public:
  // The second receiver of a widget's notifications, called with the
  // context stored beside it.
  class INotifyReceiver {
   public:
    virtual void OnNotify(ZqNotifyCode code, ZqWidget* sender, void* data, void* context) = 0;

   protected:
    ~INotifyReceiver() = default;
  };

  // The rectangle is normalised; the fill is solid in fillColor; the image
  // (may be null) is retained.
  ZqWidget(int32_t id, const ZqRect& rect, ZqColor fillColor, ZqImage* image);
  // A widget the size of one frame of image (a double-resolution image
  // counting half its pixels), 1 x 1 without an image, at point, with a
  // transparent fill and the id '!chv': the table header's chevron.
  ZqWidget(ZqPoint point, ZqImage* image);
  ZqWidget(const ZqWidget&) = delete;
  ZqWidget& operator=(const ZqWidget&) = delete;

  // ---- The virtual interface, in its order ----

  // Leaves the root's bookkeeping and the parent, then deletes the
  // children. A scroll container wrapping the widget is not deleted: it is
  // a node of the tree of its own.
  ~ZqWidget() override;
  // Sends '!tim' with the milliseconds.
  void OnTimer(uint32_t milliseconds) override;
  // A new widget of the same class that CopyFrom(this, deep) filled; the
  // base answers null, so every concrete class implements it.
  virtual ZqWidget* Clone(bool deep) const;
  // Takes over the source's data, properties and appearance (deep copies)
  // and, when deep, clones of its children; this widget keeps its own
  // parent, which a fresh clone does not have.
  virtual void CopyFrom(const ZqWidget* source, bool deep);
  // The class's four-character code; 0 for the base.
  virtual ZqWidgetType GetType() const;
  // The enabled byte and, unless the widget has kZqFlagEnabledAlone, a
  // parent enabled in the tree.
  virtual bool IsEffectivelyEnabled() const;
  // Releases the old image and retains the new one.
  virtual void SetImage(ZqImage* image, bool redraw);
  // A scroll container wrapping the widget gets the same call first.
  virtual void SetFillColor(ZqColor color, bool redraw);
  virtual void SetFill(const ZqFill& fill, bool redraw);
  // Stored on the scroll container instead when the widget is wrapped.
  virtual void SetBorderColor(ZqColor color, bool redraw);
  virtual void SetBorderWidth(int32_t width, bool redraw);
  virtual bool HasBorder() const;
  virtual bool IsOpaque() const;
  // In the parent's coordinates.
  virtual void SetBounds(const ZqRect& rect, bool redraw);
  virtual ZqRect GetContentRect() const;
  virtual void LayoutChildren(bool redraw);
  virtual bool MakeScrollable(ZqPoint contentSize, uint32_t flags);
  virtual void MakeUnscrollable();
  // A scroll container wraps the widget.
  virtual bool IsScrollable() const;
  // False; the panel family answers true.
  virtual bool CanScroll(ZqPoint contentSize, uint32_t flags) const;
  // True: a container wrapping the widget gives it its own backing layer.
  virtual bool WantsScrollLayer() const;

  // The scroll interface, forwarded to the container that wraps the widget;
  // an unwrapped widget does nothing and answers 0, null or the point
  // itself. Times are the duration of an animated scroll in milliseconds,
  // 0 for an immediate one.
  virtual void SetContentSize(ZqPoint& size, bool redraw);
  virtual void SetSnapOrigin(int32_t x, int32_t y);
  virtual void SetScrollStretch(int32_t x, int32_t y);
  virtual void SetScrollAnimationTime(int32_t milliseconds);
  virtual int32_t GetScrollAnimationTime() const;
  virtual void SetFlingTime(int32_t milliseconds);
  virtual void SetScrollEasing(int32_t curve);
  virtual ZqPoint ContentToView(ZqPoint point) const;
  virtual ZqScrollWidget* GetHScrollBar() const;
  virtual ZqScrollWidget* GetVScrollBar() const;
  virtual void SetHScrollBarMode(int32_t mode, bool redraw);
  virtual int32_t GetHScrollBarMode() const;
  virtual void SetVScrollBarMode(int32_t mode, bool redraw);
  virtual int32_t GetVScrollBarMode() const;
  virtual void SetHScrollStep(int32_t lineStep, int32_t pageSize, int32_t snapMode, bool redraw);
  virtual void SetHLineStep(int32_t step, bool redraw);
  virtual int32_t GetHLineStep() const;
  virtual int32_t GetHPageSize() const;
  virtual void SetVScrollStep(int32_t lineStep, int32_t pageSize, int32_t snapMode, bool redraw);
  virtual void SetVLineStep(int32_t step, bool redraw);
  virtual int32_t GetVLineStep() const;
  virtual int32_t GetVPageSize() const;
  virtual void SetScrollPosition(ZqPoint position, int32_t time);
  virtual ZqPoint GetScrollPosition() const;
  // rect in content coordinates.
  virtual void ScrollRectIntoView(const ZqRect& rect, int32_t time);
  virtual void SetHScrollPosition(int32_t x, int32_t time);
  virtual void ScrollHBy(int32_t dx, int32_t time);
  virtual void SetVScrollPosition(int32_t y, int32_t time);
  virtual void ScrollVBy(int32_t dy, int32_t time);
  virtual void SetHPageIndex(int32_t index, int32_t time);
  virtual void ScrollHByPages(int32_t count, int32_t time);
  virtual int32_t GetHPageIndex() const;
  virtual void SetVPageIndex(int32_t index, int32_t time);
  virtual void ScrollVByPages(int32_t count, int32_t time);
  virtual int32_t GetVPageIndex() const;
  virtual void SetHStepIndex(int32_t index, int32_t time);
  virtual void ScrollHBySteps(int32_t count, int32_t time);
  virtual int32_t GetHStepIndex() const;
  virtual void SetVStepIndex(int32_t index, int32_t time);
  virtual void ScrollVBySteps(int32_t count, int32_t time);
  virtual int32_t GetVStepIndex() const;

  // Content hooks a scroll container asks of its content. -1: no element
  // boundary, the container uses its step grid.
  virtual int32_t GetHSnapPosition(int32_t x);
  virtual int32_t GetVSnapPosition(int32_t y);
  // The distances to the previous and next element boundary; false (both
  // 0) when the widget has no elements.
  virtual bool GetHStepDeltas(int32_t x, int32_t* previous, int32_t* next);
  virtual bool GetVStepDeltas(int32_t y, int32_t* previous, int32_t* next);
  // Swaps the image for the variant of the current resolution, and does the
  // same for every child.
  virtual void ReloadImages();
  // code may be 0.
  virtual void SetValue(int32_t value, ZqNotifyCode code, bool redraw);
  // Whether the root is to set *cursor (set to the arrow here) for a mouse
  // event of kind with button at point.
  virtual bool GetCursorForEvent(int32_t kind, int32_t button, ZqPoint point, uint8_t modifiers,
                                 ZqCursorId* cursor);
  // What changes on screen when the value moves; the whole widget here.
  virtual ZqRect GetValueRect(int32_t oldValue, int32_t newValue);
  // Draws nothing; the children and the overlay are drawn by the caller.
  virtual void Draw(ZqDrawContext& context, const ZqRect& clip);
  // Drawn after the children.
  virtual void DrawOverlay(ZqDrawContext& context);
  virtual void OnPressBegin(const ZqGesture& gesture);
  virtual void OnPressEnd(const ZqGesture& gesture);
  virtual void OnPressMove(const ZqGesture& gesture);
  virtual void OnTap(const ZqGesture& gesture);
  virtual void OnFling(const ZqGesture& gesture);
  // Points are in the widget's own coordinates.
  virtual void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers);
  // Sent to the widget that captured the press.
  virtual void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers);
  virtual void OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers);
  // delta in notches, positive away from the user.
  virtual void OnMouseWheel(ZqPoint point, int32_t delta, uint8_t modifiers);
  virtual void OnMouseEnter(ZqPoint point, uint8_t modifiers);
  // Hovering without capture.
  virtual void OnMouseMove(ZqPoint point, uint8_t modifiers);
  virtual void OnMouseLeave(ZqPoint point, uint8_t modifiers);
  // While captured.
  virtual void OnMouseDrag(bool inside, ZqPoint pressPoint, ZqPoint point, uint8_t modifiers);
  virtual void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat);
  // count bytes of UTF-8.
  virtual void OnChar(const char* utf8, int32_t count);
  virtual void OnKeyUp(ZqKeyCode key, uint8_t modifiers);
  // Only in the window port's raw key mode, on the root's raw-key receiver.
  virtual void OnRawKey(ZqKeyCode key, uint8_t modifiers);
  virtual void OnFocusChanged(bool gained, bool redraw);
  // Delivers a notification about this widget or a descendant.
  virtual void Notify(ZqNotifyCode code, ZqWidget* sender, void* data);
  // source is null for a drag from another program.
  virtual bool CanAcceptDrag(ZqWidget* source, ZqDragData* payload);
  // Leaves the record's effect at none.
  virtual void OnDragOver(ZqWidget* source, bool entered, ZqPoint point, uint8_t modifiers, ZqDragData* payload,
                          uint8_t allowedEffects, ZqDropRecord* record);
  virtual void OnDragLeave(ZqWidget* source, ZqDragData* payload);
  // item: the first item of the wanted type, or null. True when accepted.
  virtual bool OnDrop(ZqWidget* source, ZqPoint point, ZqDragDataItem* item, ZqDropRecord* record);
  // Of a drag this widget started.
  virtual void OnDragFeedback(bool internal, ZqDropRecord* record);
  virtual void OnDragEnd(bool droppedHere, ZqDropRecord* record);
  // The UI layer showing the widget is being dismissed.
  virtual void OnLayerRemoved();
  virtual void OnWindowEvent(uint32_t code);
  // Content hooks of the scroll container.
  virtual void OnScrollBegin();
  virtual void OnScrolled(ZqPoint position);
  virtual void OnScrollEnd();
  virtual void OnContentResized(ZqPoint size);
  // Focusable, enabled under an enabled parent and visible in the tree.
  virtual bool CanTakeFocus() const;
  // The hit filters.
  virtual bool AcceptsMouse(ZqPoint point, int32_t kind, bool forDrop) const;
  virtual bool AcceptsPress(ZqPoint point, int32_t kind) const;
  virtual bool AcceptsGesture(ZqPoint point, int32_t kind) const;

  // ---- Tree ----

  // False for null, for a child of another parent and for this widget or
  // one of its ancestors; true without change for a present child.
  // Otherwise appends the child's outer widget, registers the subtree's
  // timers and layers with the root, lays the child out and reloads its
  // images.
  bool AddChild(ZqWidget* child, bool redraw);
  // False when child is not a child; the child is not deleted.
  bool RemoveChild(ZqWidget* child, bool redraw);
  bool RemoveFromParent();
  // Puts newChild in oldChild's entry, with oldChild's rectangle and layout values; oldChild
  // is not deleted.
  bool ReplaceChild(ZqWidget* oldChild, ZqWidget* newChild, bool redraw);
  // ReplaceChild without taking over the rectangle and without redraw.
  bool SwapChild(ZqWidget* oldChild, ZqWidget* newChild);
  // Takes the child out of the array and clears its parent, leaving the
  // root's bookkeeping as it is.
  bool DetachChild(ZqWidget* child);
  // Drawn last and hit first.
  void BringChildToFront(ZqWidget* child);
  // Null past the end. GetChild looks through a scroll container to its
  // content; GetChildAt answers the entry itself.
  ZqWidget* GetChild(int32_t index) const;
  ZqWidget* GetChildAt(int32_t index) const;
  int32_t GetChildCount() const;
  // The entry whose inner widget is child; -1 for null or absent.
  int32_t IndexOfChild(const ZqWidget* child) const;
  int32_t IndexOfDirectChild(const ZqWidget* entry) const;
  // The outer widget's parent: a wrapped widget's parent is its container's.
  ZqWidget* GetParent() const;
  // The parent field itself: a wrapped widget's container.
  ZqWidget* GetDirectParent() const;
  ZqWidget* GetPrevSibling() const;
  ZqWidget* GetNextSibling() const;
  bool IsAncestorOf(const ZqWidget* widget) const;
  // Depth first, pre-order, over the descendants only; the first match.
  ZqWidget* FindWidgetById(int32_t id) const;
  // The root of the window the widget is in, or null; a tree on a UI layer
  // has the layer's root.
  ZqRootWidget* GetRoot() const;
  ZqWidget* GetOuterWidget() const;
  ZqWidget* GetInnerWidget() const;
  void SetId(int32_t id);
  int32_t GetId() const;

  // ---- State ----

  void SetEnabled(bool enabled, bool redraw);
  void SetVisible(bool visible, bool redraw);
  bool IsEnabledInTree(bool withAncestors) const;
  bool IsVisibleInTree(bool withAncestors) const;
  bool HasFocus() const;
  // Needs kZqFlagFocusable and a root.
  void SetFocus(bool take, bool redraw);
  // Tab order: pre-order through the whole tree, no wrap at the ends.
  ZqWidget* GetNextFocusable() const;
  ZqWidget* GetPrevFocusable() const;
  // Sets or clears bits; recursive reaches every descendant, except that
  // kZqFlagOwnsBackingLayer is set on this widget alone (but cleared on the
  // whole subtree).
  void SetFlags(uint32_t bits, bool set, bool recursive);
  // All of bits are set.
  bool HasFlags(uint32_t bits) const;
  ZqBackingLayer* GetBackingLayer() const;
  // The animating byte of the outer widget: set while an animation moves
  // the widget, which then draws and invalidates a pixel beside its bounds.
  bool IsAnimating() const;
  void SetAnimating(bool animating);
  // The backing layers of the subtree follow their widgets' visibility.
  void SyncLayerVisibility();

  // ---- Appearance ----

  // Not retained for the caller.
  ZqImage* GetImage() const;
  void SetImageScaleMode(int32_t mode, bool redraw);
  int32_t GetImageScaleMode() const;
  const ZqFill& GetFill() const;
  // The first colour of a solid fill, else transparent.
  ZqColor GetFillColor() const;
  void SetForegroundColor(ZqColor color, bool redraw);
  ZqColor GetForegroundColor() const;
  // Of the outer widget.
  ZqColor GetBorderColor() const;
  int32_t GetBorderWidth() const;
  // A wrapped widget gets 0: its container draws the border.
  void SetCornerRadius(int32_t radius, bool redraw);
  int32_t GetCornerRadius() const;
  // Which corners the radius rounds: 1 top-left, 2 top-right, 4 bottom-
  // left, 8 bottom-right.
  void SetCornerMask(uint8_t mask, bool redraw);
  uint8_t GetCornerMask() const;

  // ---- Properties, keyed by four-character codes ----

  // The stored value, or a shared empty value when key is absent.
  const ZqVariant& GetProperty(uint64_t key) const;
  // Stores a deep copy, replacing what the key held.
  void SetProperty(uint64_t key, const ZqVariant& value);

  // ---- Notifications ----

  // Sends a notification about this widget: click codes ('!dc_', '!lc_',
  // '!lcu', '!rc_', '!rcu') are dropped while the widget is disabled, unless
  // it has kZqFlagClicksWhileDisabled; then the same delivery as Notify.
  void SendNotification(ZqNotifyCode code, void* data);
  void SetNotifyCallback(ZqNotifyCallback callback, void* userData);
  // The listener's context is cleared.
  void SetListener(INotifyReceiver* listener);
  // Calls OnWindowEvent(code) on the widget and then on every child entry,
  // depth first, pre-order.
  void BroadcastWindowEvent(uint32_t code);

  // ---- Values ----

  // SetValue with '!avc' when byUser, else '!pvc'.
  void ChangeValue(int32_t value, bool redraw, bool byUser);
  // Stores both, then SetValue(current value, '!pvc', redraw), which clamps
  // (when maximum < minimum the maximum wins).
  void SetRange(int32_t minimum, int32_t maximum, bool redraw);
  int32_t GetValue() const;
  int32_t GetMinimum() const;
  int32_t GetMaximum() const;
  // The next SetValue notifies even when the value stays.
  void InvalidateValue();
  bool IsValueDirty() const;
  // (value - minimum) / (maximum - minimum) in double, clamped to 0..1; 0
  // for an empty range.
  float GetValueFraction() const;
  float ValueToFraction(int32_t value) const;
  // The position mapper (for a knob's angle or a slider's thumb); its user
  // data is cleared. Without one a value maps to itself as a float, and a
  // float back by truncation toward zero, held to int32.
  void SetNormalizedMapper(ZqValueMapper mapper, float low, float high);
  float ValueToNormalized(int32_t value);
  float GetNormalizedValue();
  int32_t NormalizedToValue(float normalized);
  void SetValueFromNormalized(float normalized, bool redraw, bool byUser);
  // The display mapper (for the number a widget shows); the same rules.
  void SetDisplayMapper(ZqValueMapper mapper, float low, float high);
  float ValueToDisplay(int32_t value);
  float GetDisplayValue();
  int32_t DisplayToValue(float display);
  // Its user data is cleared.
  void SetValueFormatter(ZqValueFormatter formatter);
  // The display value as text into text (32 bytes): through the formatter
  // (flag passed on) or printed with "%f". Answers the formatter's result,
  // or the length printed.
  int32_t FormatValue(char* text, bool flag);
  // Links this widget and other both ways, each first losing its former
  // partner; null unlinks the widget and its partner. A linked widget
  // follows every value this one is given with a code other than 0 and
  // '!bvc'.
  void SetValueLink(ZqWidget* other);
  ZqWidget* GetValueLink() const;

  // ---- Drawing ----
  //
  // Contexts stand at the widget's own coordinates unless said otherwise;
  // clips and rectangles are in the widget's coordinates.

  // The background picture (by the image scale mode) or else the fill,
  // then the border when asked. Widget classes call it from their Draw.
  void DrawBackground(ZqDrawContext& context, bool withBorder, const ZqRect& clip);
  void DrawBorder(ZqDrawContext& context);
  // The widget, its children and its overlay, clipped; with laterSiblings
  // also the siblings after it that overlap the clip, so that what lies
  // above it stays on top. A widget with a backing layer of its own draws
  // only into that layer: given another context it has the layer redrawn.
  void DrawSubtree(ZqDrawContext& context, const ZqRect& clip, bool laterSiblings, bool respectViewports);
  // What lies behind the child stopChild within rect: this widget (and
  // what shows through it) and its children before stopChild.
  void DrawBehind(ZqDrawContext& context, const ZqRect& rect, const ZqWidget* stopChild);
  // Draws the widget with everything that shows through and over it,
  // clipped to rect (null: its visible area). context null: the window's
  // draw context. A context of a backing layer stands at the layer's
  // widget and is moved to this widget.
  void RenderImmediate(ZqDrawContext* context, const ZqRect* rect, bool respectViewports);
  // The deepest visible descendant without a backing layer of its own
  // whose bounds hold rect, children searched from the topmost down; this
  // widget when none does; null when rect is not inside this widget.
  ZqWidget* FindCoveringWidget(const ZqRect& rect);
  // What shows of a scrollable widget's content, or of a scrollable
  // panel's content, in content coordinates; empty for other widgets.
  ZqRect GetVisibleContentRect() const;
  // The backing layer moves to the viewport and redraws whole.
  void RefreshBackingLayer();

  // ---- Invalidation ----

  // Redraws the widget's whole visible area, when the widget is visible in
  // the tree or being hidden; under immediate drawing at once.
  void Invalidate();
  // rect in the widget's coordinates; null: its visible area. The request
  // climbs to the nearest backing layer or the window, clipped on the way
  // to each ancestor's visible area.
  void InvalidateRect(const ZqRect* rect);

  // ---- Hit testing ----
  //
  // Points are in the widget's coordinates; kind is a ZqMouseEventKind.
  // The topmost visible child holding the point is searched first; a
  // widget that refuses hands the point to its earlier siblings, then to
  // its ancestors.

  ZqWidget* FindWidgetAtPoint(ZqPoint point, int32_t kind, bool forDrop);
  // The same search through AcceptsPress and AcceptsGesture.
  ZqWidget* FindPressTarget(ZqPoint point, int32_t kind);
  ZqWidget* FindGestureTarget(ZqPoint point, int32_t kind);

  // ---- Geometry ----

  // Moves and resizes (rect normalised, in the parent's coordinates). Equal
  // bounds only lay the children out again. Growing in place keeps the
  // widget shown; any other change hides it for the move, so that the area
  // it leaves is repainted, and shows it again with the focus it had.
  void MoveResize(const ZqRect& rect, bool redraw);
  // Moves the top-left corner to point at the same size; the children stay
  // where they are relative to it and the backing layer keeps its geometry.
  void MoveTo(ZqPoint point, bool redraw);
  void MoveOuterTo(ZqPoint point, bool redraw);
  // The outer widget's bounds together with its sub-pixel drawing offsets
  // (each held to -1..1), as animations set them; always invalidates.
  void SetBoundsWithAlignment(const ZqRect& rect, float alignX, float alignY);
  // rect in the widget's own coordinates, cut to {0, 0, width, height}; an
  // empty result is stored as all zeros (no viewport).
  void SetViewportRect(const ZqRect& rect);
  // The viewport when it is not empty, else {0, 0, width, height}.
  ZqRect GetViewportRect() const;
  // An unwrapped widget takes the bounds of {0, 0, 0, 0} and its children's
  // outer bounds together.
  void SizeToChildren();

  // The bounds in the parent's coordinates.
  const ZqRect& GetBounds() const;
  const ZqRect& GetOuterBoundsInParent() const;
  ZqPoint GetPosition() const;
  ZqPoint GetOuterPosition() const;
  // {0, 0, width, height} of the outer widget, and of the widget itself.
  ZqRect GetLocalBounds() const;
  ZqRect GetSizeRect() const;
  // The sum of the top-left corners of the widget and of all its ancestors
  // (parent links, not looked through).
  ZqPoint GetOriginInRoot() const;
  // The bounds in root coordinates.
  ZqRect GetRectInRoot() const;
  ZqPoint GetOuterOriginInRoot() const;
  ZqRect GetOuterBounds() const;
  // The local rectangle, and its top-left corner, in the coordinates of
  // ancestor (the root's for a widget that is not one).
  ZqRect GetRectInAncestor(const ZqWidget* ancestor) const;
  ZqPoint GetOffsetInAncestor(const ZqWidget* ancestor) const;
  // The outer rectangle in the coordinates of other's outer widget, i.e. of
  // what shows of other when it is scrollable; root coordinates for null.
  ZqRect GetRectRelativeTo(const ZqWidget* other) const;
  ZqPoint GetOffsetRelativeTo(const ZqWidget* other) const;

  // ---- Layout relative to the parent ----
  //
  // The values belong to the outer widget: a wrapped widget's go to its
  // scroll container, which is laid out in its place. Any negative value is
  // unset. Percentages given through the setters are held to 100;
  // SetLayoutValue stores any value, and the arithmetic is wide enough for
  // all of them.

  // Margins, then percentages: a margin overrides the percentage position,
  // two opposite margins stretch the widget. Only for an unwrapped widget
  // with a parent.
  void ApplyLayout(bool redraw);
  // anchor: 0 start, 1 centre, 2 end. Lays out when something changed.
  void SetXPosition(int32_t percent, int32_t anchor, bool redraw);
  void SetYPosition(int32_t percent, int32_t anchor, bool redraw);
  void SetWidthPercent(int32_t percent);
  void SetHeightPercent(int32_t percent);
  int32_t GetXPosition(int32_t* anchor = nullptr) const;
  int32_t GetYPosition(int32_t* anchor = nullptr) const;
  int32_t GetWidthPercent() const;
  int32_t GetHeightPercent() const;
  // index: ZqLayout::Index; other indexes are ignored (and read as -1).
  void SetLayoutValue(int32_t index, int32_t value, bool redraw);
  int32_t GetLayoutValue(int32_t index) const;
  // Margins, positions with their anchors, then sizes, from other's outer
  // widget, each through its setter without redraw.
  void CopyLayoutFrom(const ZqWidget* other);
  // Margins and percentages unset, anchors kept; nothing is laid out.
  void ClearLayout();

  // Set by the scroll container that wraps this widget, cleared (null) by
  // the one that gives it its place back.
  void SetScrollContainer(ZqWidget* container);
  ZqWidget* GetScrollContainer() const;

 protected:
  // The entry itself, or the content of a scroll container entry.
  static ZqWidget* LookThrough(ZqWidget* entry);

  ZqImage* image_ = nullptr;
  int32_t imageFrame_ = 0;
  int32_t imageScaleMode_ = kZqImageNatural;
  ZqFill fill_;
  ZqColor foregroundColor_;
  ZqColor borderColor_;  // a border is drawn only when its alpha is not 0
  int32_t borderWidth_ = 1;
  int32_t cornerRadius_ = 0;
  uint8_t cornerMask_ = 15;  // one bit per rounded corner
  ZqWidgetData* data_ = nullptr;
  // Set while a widget being hidden is invalidated, so that the area it
  // leaves is still redrawn.
  uint8_t forceRedraw_ = 0;
  // Sub-pixel drawing offsets in -1..1 while animated.
  float alignX_ = 0;
  float alignY_ = 0;

 private:
  // The root builds and drops the widgets' backing layers.
  friend class ZqRootWidget;

  // The shared first steps of ReplaceChild and SwapChild: 1 when newChild
  // took oldChild's entry, 0 when there is nothing to do, -1 when refused.
  int32_t TakeEntry(ZqWidget* oldChild, ZqWidget* newChild);
  // Deletes the children, each leaving the root's bookkeeping itself.
  void DeleteChildren();
  // Whether widget is this one or lies above it, through the parent fields.
  bool IsSelfOrAbove(const ZqWidget* widget) const;
  // The one search behind FindWidgetAtPoint, FindPressTarget and
  // FindGestureTarget, through the matching Accepts operation.
  enum HitFilter : int32_t { kHitMouse, kHitPress, kHitGesture };
  bool AcceptsHit(HitFilter filter, ZqPoint point, int32_t kind, bool forDrop) const;
  ZqWidget* FindTarget(HitFilter filter, ZqPoint point, int32_t kind, bool forDrop);
  // The backing layer follows a new size: its rect (and a widget layer's
  // window place) after the visible area, then a whole redraw.
  void UpdateLayerGeometry();
  // MoveResize and SetBoundsWithAlignment when the new bounds do not hold
  // the old ones: hidden for the change, shown again without redraw, the
  // focus given back. layout: whether the children are laid out again.
  void ReplaceBounds(const ZqRect& rect, bool redraw, bool layout);
  // Callback, listener, then the parent's Notify, with sender and data
  // unchanged.
  void Deliver(ZqNotifyCode code, ZqWidget* sender, void* data);
};
