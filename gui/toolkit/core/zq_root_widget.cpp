/*
 * Routes a window's input into its widget tree and repaints parts of that tree. HandleMouse finds
 * the widget under the pointer, hands the event to a press, release or move helper, and then
 * deletes what handlers deferred. A left press sets capture_, which drags and the release then go
 * to in place of the widget under the pointer, until a release clears it. The widget pointers kept
 * here are not owned, so ForgetWidget has to run before a widget leaves the tree. SetBounds and
 * OnWindowResized both pop the top layer and end text entry before they meet in ApplyWindowSize.
 */
#include "gui/toolkit/core/zq_root_widget.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "gui/toolkit/core/zq_backing_layer.h"
#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_ui_layer_root_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_image.h"

namespace {

// top and every widget below it, scroll containers and what they hold
// included.
void CollectSubtree(ZqWidget* top, std::vector<ZqWidget*>* out) {
  // A widget comes before its descendants in the list, and null children are left out.
  out->push_back(top);
  const int32_t count = top->GetChildCount();
  for (int32_t i = 0; i < count; ++i) {
    if (ZqWidget* child = top->GetChildAt(i)) CollectSubtree(child, out);
  }
}

// Through the parent fields, so that a widget inside a scroll container
// counts as part of the container's subtree.
bool IsInSubtree(const ZqWidget* widget, const ZqWidget* top) {
  // The walk starts at widget itself, so a widget counts as inside its own subtree; a null widget
  // is in none.
  for (const ZqWidget* w = widget; w; w = w->GetDirectParent()) {
    if (w == top) return true;
  }
  return false;
}

// point (root coordinates) in widget's own coordinates.
ZqPoint LocalPoint(const ZqWidget* widget, ZqPoint point) { return point - widget->GetOriginInRoot(); }

// Enabled itself and under a parent enabled in the tree: what takes
// presses, releases and double clicks.
bool EnabledInTree(const ZqWidget* widget) { return widget->IsEnabledInTree(true); }

ZqPoint Negated(ZqPoint p) { return ZqPoint(-p.x, -p.y); }

ZqRect Moved(ZqRect r, ZqPoint by) {
  r.Offset(by);
  return r;
}

}  // namespace

ZqRootWidget::ZqRootWidget(ZqWindowPort* port, int32_t width, int32_t height)
    : ZqWidget(kZqIdRoot, ZqRect(0, 0, std::max(width, 0), std::max(height, 0)), ZqColor(0, 0, 0, 255), nullptr),
      port_(port),
      lastMouseTime_(port ? port->GetMilliseconds() : ZqGetMilliseconds()),
      baseLayer_(new ZqBackingLayer(0, nullptr, ZqRect())) {
  data_->visible = 0;
}

// The timer array goes with the members, before the widget base runs: the
// base's teardown finds no root any more (this object is a plain ZqWidget
// by then), so the children leave without bookkeeping.
ZqRootWidget::~ZqRootWidget() {
  // Cleared before the deletions below, so that a destructor asking this root for its focus,
  // capture or hover gets null and not a widget that is going away.
  focused_ = nullptr;
  capture_ = nullptr;
  hovered_ = nullptr;
  dropTarget_ = nullptr;
  dragPayload_ = nullptr;
  dragSource_ = nullptr;
  preferredDrop_ = nullptr;
  rawKeyReceiver_ = nullptr;
  savedFocus_ = nullptr;
  DeleteLayersForTeardown();
  // After the layers, so that anything their teardown defers is still deleted here.
  DeleteDeferred();
  delete baseLayer_;
  baseLayer_ = nullptr;
  if (gripImage_) gripImage_->Release();
  gripImage_ = nullptr;
}

ZqWidgetType ZqRootWidget::GetType() const { return kZqTypeRoot; }

uint32_t ZqRootWidget::Now() const { return port_ ? port_->GetMilliseconds() : ZqGetMilliseconds(); }

// ---- Mouse ----

void ZqRootWidget::HandleMouse(int32_t kind, int32_t buttonOrDelta, ZqPoint point, uint8_t modifiers) {
  const ZqCursorId previousCursor = lastCursor_;
  const uint32_t now = Now();
  // The search uses the kind as it was reported; a double click is turned into a press only after
  // the target is known.
  ZqWidget* target = FindWidgetAtPoint(point, kind);
  // The delegate's value replaces the caller's modifiers altogether; the two are not merged.
  if (keyModifierDelegate_) modifiers = keyModifierDelegate_->GetKeyModifiers();

  if (target) {
    const ZqPoint local = LocalPoint(target, point);
    if (kind == kZqMouseWheel) {
      target->OnMouseWheel(local, buttonOrDelta, modifiers);
      // A wheel event ends here: it leaves the cursor and lastMouseTime_ alone, and the deferred
      // deletions wait.
      return;
    }
    // Changed before the cursor query and the switch, so the second click of a pair takes focus
    // and capture just as the first did.
    if (kind == kZqMouseDoubleClick && target->HasFlags(kZqFlagDoubleClickAsPress)) kind = kZqMousePress;
    ZqCursorId cursor = kZqCursorArrow;
    bool setCursor = target->GetCursorForEvent(kind, buttonOrDelta, local, modifiers, &cursor);

    switch (kind) {
      case kZqMousePress:
        HandlePress(target, buttonOrDelta, local, modifiers);
        break;
      case kZqMouseRelease:
        // Release and move get the point in root coordinates, because a captured widget needs it
        // converted to its own space, not to the target's.
        HandleRelease(target, buttonOrDelta, point, modifiers);
        break;
      case kZqMouseDoubleClick: {
        const bool enabled = EnabledInTree(target);
        if (enabled) target->OnDoubleClick(local, buttonOrDelta, modifiers);
        if (enabled || target->HasFlags(kZqFlagClicksWhileDisabled)) {
          ZqClickData data{local, modifiers};
          target->SendNotification(kZqNotifyDoubleClick, &data);
        }
        break;
      }
      case kZqMouseMove:
        // May replace the cursor chosen above with the captured widget's choice.
        HandleMove(target, point, modifiers, &setCursor, &cursor);
        break;
      default:
        break;
    }

    // When no cursor was chosen, lastCursor_ stays as it is. The time difference is unsigned and
    // survives the clock wrapping: from 4294967000 to 100 it is 396, which is not yet a pause.
    if (setCursor) {
      lastCursor_ = cursor;
      // A pause re-sends the same cursor, in case something else changed
      // the platform's meanwhile.
      if (port_ && (cursor != previousCursor || now - lastMouseTime_ > 500)) port_->SetCursor(cursor);
    }
  }
  // Has to follow the last use of target, since target may itself be in the list.
  DeleteDeferred();
  lastMouseTime_ = now;
}

void ZqRootWidget::HandlePress(ZqWidget* target, int32_t button, ZqPoint local, uint8_t modifiers) {
  // A disabled target gets no capture, focus or OnMouseDown, but the press notification below is
  // still sent.
  if (EnabledInTree(target)) {
    if (button == kZqButtonLeft) {
      // Only the left button captures. The press point is kept in the target's coordinates and
      // handed to each OnMouseDrag that follows.
      capture_ = target;
      pressPoint_ = local;
    }
    // The focus goes to the nearest focusable widget from the target upwards; if there is none, it
    // stays where it is.
    ZqWidget* candidate = target;
    while (candidate && !candidate->HasFlags(kZqFlagFocusable)) candidate = candidate->GetParent();
    if (candidate && candidate != focused_) {
      ZqRootWidget* root = candidate->GetRoot();
      // Done before OnMouseDown, so that the handler already runs with the focus moved.
      if (root && root->GetFocusedWidget() != candidate) root->SetFocus(candidate, true);
    }
    target->OnMouseDown(local, button, modifiers);
  }
  ZqClickData data{local, modifiers};
  target->SendNotification(button == kZqButtonLeft ? kZqNotifyLeftPress : kZqNotifyRightPress, &data);
}

void ZqRootWidget::HandleRelease(ZqWidget* target, int32_t button, ZqPoint point, uint8_t modifiers) {
  const ZqNotifyCode code = button == kZqButtonLeft ? kZqNotifyLeftRelease : kZqNotifyRightRelease;
  if (ZqWidget* captured = capture_) {
    ZqClickData data{LocalPoint(captured, point), modifiers};
    // The first argument tells the captured widget whether the pointer is still over it, which
    // separates a completed click from one dragged away.
    captured->OnMouseUp(target == captured, data.point, button, modifiers);
    // A handler that ended the capture (closing its layer, say) has left
    // nothing to report the release from.
    if (capture_) captured->SendNotification(code, &data);
  } else {
    ZqClickData data{LocalPoint(target, point), modifiers};
    // Without a capture the target is by definition under the pointer, hence the constant true.
    if (EnabledInTree(target)) target->OnMouseUp(true, data.point, button, modifiers);
    target->SendNotification(code, &data);
  }
  // Whichever button was released, the capture ends here, including one set by a handler during
  // the release.
  capture_ = nullptr;
}

void ZqRootWidget::HandleMove(ZqWidget* target, ZqPoint point, uint8_t modifiers, bool* setCursor,
                              ZqCursorId* cursor) {
  // While a widget holds the capture, the move is a drag for it alone: no enter or leave is sent
  // and hovered_ does not change.
  if (ZqWidget* captured = capture_) {
    const ZqPoint local = LocalPoint(captured, point);
    // When the root itself holds the capture, the cursor chosen for the widget under the pointer
    // stands.
    if (captured != this) {
      *cursor = kZqCursorArrow;
      *setCursor = captured->GetCursorForEvent(kZqMouseMove, kZqButtonRight, local, modifiers, cursor);
    }
    captured->OnMouseDrag(target == captured, pressPoint_, local, modifiers);
    return;
  }
  // Such a target is passed over entirely, so the previously hovered widget stays hovered and is
  // not told of a leave.
  if (target->HasFlags(kZqFlagNoHover)) return;
  // The old widget is told it was left before the new one is told it was entered.
  if (hovered_ && hovered_ != target) {
    ZqWidget* left = hovered_;
    ZqPoint local = LocalPoint(left, point);
    left->OnMouseLeave(local, modifiers);
    left->SendNotification(kZqNotifyMouseLeave, &local);
  }
  ZqPoint local = LocalPoint(target, point);
  if (target != hovered_) {
    target->OnMouseEnter(local, modifiers);
    // A copy goes out with the notification, so that a receiver writing through the pointer cannot
    // shift the point OnMouseMove gets.
    ZqPoint data = local;
    target->SendNotification(kZqNotifyMouseEnter, &data);
  }
  target->OnMouseMove(local, modifiers);
  hovered_ = target;
}

// ---- Keys and characters ----

void ZqRootWidget::HandleKey(int32_t kind, ZqKeyCode key, uint8_t modifiers) {
  if (!keyboardEnabled_) return;
  // Only the down and repeat events navigate; the matching key up goes on to whichever widget has
  // the focus by then.
  if (focused_ && tabNavigation_ && key == kZqKeyTab && (kind == kZqKeyEventDown || kind == kZqKeyEventRepeat)) {
    ZqWidget* next = (modifiers & kZqModShift) ? focused_->GetPrevFocusable() : focused_->GetNextFocusable();
    // With nowhere to go, tab falls through and reaches the focused widget as an ordinary key.
    if (next) {
      ZqRootWidget* root = next->GetRoot();
      if (root && next->HasFlags(kZqFlagFocusable) && root->GetFocusedWidget() != next) root->SetFocus(next, true);
      return;
    }
  }
  ZqWidget* target = focused_ ? focused_ : this;
  // The key sits in the low bits and the modifiers start at bit 16: key 9 with modifiers 1 gives
  // 0x10009.
  int32_t data = static_cast<int32_t>(key) | (static_cast<int32_t>(modifiers) << 16);
  switch (kind) {
    case kZqKeyEventDown:
      target->OnKeyDown(key, modifiers, false);
      target->SendNotification(kZqNotifyKeyDown, &data);
      break;
    case kZqKeyEventUp:
      target->OnKeyUp(key, modifiers);
      target->SendNotification(kZqNotifyKeyUp, &data);
      break;
    case kZqKeyEventRepeat:
      target->OnKeyDown(key, modifiers, true);
      target->SendNotification(kZqNotifyKeyRepeat, &data);
      break;
    default:
      break;
  }
}

void ZqRootWidget::HandleChar(const char* utf8, int32_t count) {
  if (!utf8 || count <= 0) return;
  if (count == 1) {
    const auto byte = static_cast<uint8_t>(utf8[0]);
    // Byte 127 and a lone byte of 128 or more are dropped as well: 65 passes, 10 does not. Longer
    // sequences are not examined.
    const bool printable = byte >= 32 && byte <= 126;
    if (!printable && byte != 8 && byte != 9 && byte != 13 && byte != 27) return;
  }
  (focused_ ? focused_ : this)->OnChar(utf8, count);
}

void ZqRootWidget::ForwardRawKey(ZqKeyCode key, uint8_t modifiers) {
  if (rawKeyReceiver_) rawKeyReceiver_->OnRawKey(key, modifiers);
}

// ---- Focus ----

void ZqRootWidget::SetFocus(ZqWidget* widget, bool redraw) {
  if (widget == focused_) return;
  ZqWidget* old = focused_;
  // Set before anyone is told, so the callbacks already see the new focus, and a nested SetFocus
  // for the same widget returns at once.
  focused_ = widget;
  uint8_t redrawByte = redraw ? 1 : 0;
  if (old) {
    old->OnFocusChanged(false, redraw);
    old->SendNotification(kZqNotifyFocusChanged, &redrawByte);
    if (redraw) old->Invalidate();
  }
  if (widget) {
    widget->OnFocusChanged(true, redraw);
    widget->SendNotification(kZqNotifyFocusChanged, &redrawByte);
    if (redraw) widget->Invalidate();
  }
}

void ZqRootWidget::DropFocus(bool redraw) {
  if (focused_ && focused_->HasFlags(kZqFlagFocusable)) {
    if (ZqRootWidget* root = focused_->GetRoot()) root->SetFocus(nullptr, redraw);
  }
  // A focused widget without the focusable flag is let go here without a callback or notification.
  focused_ = nullptr;
}

// ---- Timers ----

void ZqRootWidget::RegisterTimerReceiver(IZqTimerReceiver* receiver, bool doRegister) {
  if (!receiver) return;
  const int32_t count = timerReceivers_.Count();
  if (doRegister) {
    // The whole array is searched before a gap is filled, because the receiver may sit behind it.
    // With A, null, B, registering B changes nothing, while C takes the middle entry.
    int32_t empty = -1;
    for (int32_t i = 0; i < count; ++i) {
      IZqTimerReceiver* entry = timerReceivers_[i];
      if (entry == receiver) return;
      if (!entry && empty < 0) empty = i;
    }
    if (empty >= 0) {
      timerReceivers_[empty] = receiver;
    } else {
      timerReceivers_.Add(receiver);
    }
  } else {
    for (int32_t i = 0; i < count; ++i) {
      if (timerReceivers_[i] == receiver) timerReceivers_[i] = nullptr;
    }
  }
}

void ZqRootWidget::RegisterSubtreeTimers(ZqWidget* widget, bool doRegister) {
  // With no receivers registered there is nothing to remove, so the subtree walk is skipped.
  if (!widget || (!doRegister && timerReceivers_.IsEmpty())) return;
  std::vector<ZqWidget*> subtree;
  CollectSubtree(widget, &subtree);
  if (doRegister) {
    for (ZqWidget* w : subtree) {
      if (w->HasFlags(kZqFlagTimerTicks)) RegisterTimerReceiver(w, true);
    }
    return;
  }
  // One pass over the entries, so that a large subtree leaving costs its
  // size plus the array's, not their product.
  std::vector<IZqTimerReceiver*> leaving(subtree.begin(), subtree.end());
  // std::less orders unrelated pointers consistently, which the plain operator does not promise.
  // Sort and search must share this order, and both compare receiver pointers, not widget
  // pointers.
  const std::less<IZqTimerReceiver*> order;
  std::sort(leaving.begin(), leaving.end(), order);
  for (IZqTimerReceiver*& entry : timerReceivers_) {
    if (entry && std::binary_search(leaving.begin(), leaving.end(), entry, order)) entry = nullptr;
  }
}

void ZqRootWidget::FireTimers(uint32_t milliseconds) {
  // By index and re-reading the count: receivers may join and leave from
  // inside their own tick.
  for (int32_t i = 0; i < timerReceivers_.Count(); ++i) {
    if (IZqTimerReceiver* receiver = timerReceivers_[i]) receiver->OnTimer(milliseconds);
  }
}

// ---- Bookkeeping ----

void ZqRootWidget::ForgetWidget(ZqWidget* widget) {
  // The parent links must still be in place, as IsInSubtree climbs them to recognise descendants.
  if (!widget) return;
  RegisterSubtreeTimers(widget, false);
  ForgetLayerContent(widget);
  if (port_) port_->ForgetTextEditWidget(widget);
  if (focused_ && IsInSubtree(focused_, widget)) {
    // The focus goes through SetFocus so that the leaving widget hears of its loss; the fields
    // below are cleared silently.
    if (ZqRootWidget* root = focused_->GetRoot()) root->SetFocus(nullptr, true);
    // Whatever root the focused widget reports, this one must not keep
    // pointing at a widget that is leaving.
    if (focused_ && IsInSubtree(focused_, widget)) focused_ = nullptr;
  }
  for (ZqWidget** field : {&capture_, &hovered_, &dropTarget_, &rawKeyReceiver_, &savedFocus_, &dragSource_,
                           &preferredDrop_}) {
    if (*field && IsInSubtree(*field, widget)) *field = nullptr;
  }
}

void ZqRootWidget::Dismiss(uint32_t flags) {
  // The two layer bits act in turn. With both set and two layers open, the top one is popped
  // first, and the remaining one then closes too if it is flagged auto-close.
  if (flags & kZqDismissPopLayer) PopLayer();
  if ((flags & kZqDismissAutoCloseLayer) && layers_.size() == 1 &&
      (layers_.front()->GetLayerFlags() & kZqUILayerAutoClose)) {
    PopLayer();
  }
  if (flags & kZqDismissCapture) capture_ = nullptr;
  if (!port_) return;
  if (flags & kZqDismissTextEntry) port_->EndTextEdit();
  if (flags & kZqDismissDrag) {
    dropTarget_ = nullptr;
    port_->CancelDrag();
  }
}

void ZqRootWidget::DeferDelete(ZqWidget* object) {
  // The list takes ownership and deletes once per entry, so an object may be added only once.
  if (object) deferred_.push_back(object);
}

void ZqRootWidget::DeleteDeferred() {
  // Deleting may defer more; those go in the same pass.
  for (size_t i = 0; i < deferred_.size(); ++i) delete deferred_[i];
  deferred_.clear();
}

// ---- Sizing ----

void ZqRootWidget::EndTextEntry() {
  if (port_) port_->EndTextEdit();
}

void ZqRootWidget::ApplyWindowSize(const ZqRect& rect, uint8_t bySetBounds) {
  // The new bounds come first, because the port call below reads them back and the notification's
  // receivers expect them in force.
  ZqWidget::SetBounds(rect, false);
  if (baseLayer_) baseLayer_->Flush(true);
  // A resize that came from the window is not sent back to it. The same byte travels with the
  // notification and tells receivers who made the change.
  if (bySetBounds && port_) port_->SetClientSize(GetBounds().Width(), GetBounds().Height());
  SendNotification(kZqNotifyRootResized, &bySetBounds);
}

void ZqRootWidget::SetBounds(const ZqRect& rect, bool redraw) {
  PopLayer();
  EndTextEntry();
  ZqRect r;
  r.Set(rect.left, rect.top, rect.right, rect.bottom);
  // std::clamp needs its lower limit not above the upper one, so a maximum below the minimum is
  // raised to it: with minimum 200 and maximum 100, a width of 150 becomes 200.
  const int32_t width = std::clamp(r.Width(), minimumSize_.x, std::max(minimumSize_.x, maximumSize_.x));
  const int32_t height = std::clamp(r.Height(), minimumSize_.y, std::max(minimumSize_.y, maximumSize_.y));
  r = ZqRect(r.left, r.top, r.left + width, r.top + height);
  ApplyWindowSize(r, 1);
  if (redraw) Invalidate();
}

void ZqRootWidget::OnWindowResized(const ZqRect& rect) {
  PopLayer();
  EndTextEntry();
  // The window already has this size, so the limits are not applied and no repaint is requested
  // here.
  ApplyWindowSize(rect, 0);
}

void ZqRootWidget::SetMinimumSize(ZqPoint size) {
  minimumSize_ = size;
  const ZqRect& b = GetBounds();
  // Each side grows on its own: 300 by 100 with a minimum of 200 by 150 becomes 300 by 150.
  // Growing goes through SetBounds and so also pops the top layer.
  if (b.Width() < size.x || b.Height() < size.y) {
    SetBounds(ZqRect(b.left, b.top, b.left + std::max(b.Width(), size.x), b.top + std::max(b.Height(), size.y)),
              true);
  }
}

void ZqRootWidget::SetResizeGrip(ZqPoint size, ZqImage* image) {
  // The new image is retained before the old one is released, so that setting the same image again
  // cannot free it in between.
  if (image) image->AddRef();
  if (gripImage_) gripImage_->Release();
  gripImage_ = image;
  gripSize_ = size;
}

ZqRect ZqRootWidget::GetResizeGripRect() const {
  // The rectangle depends on the size alone. With bounds ending at 400, 300 and a grip of 16 by 16
  // it runs from 384, 284 to 400, 300.
  if (gripSize_.x <= 0 || gripSize_.y <= 0) return ZqRect();
  const ZqRect& b = GetOuterWidget()->GetBounds();
  return ZqRect(b.right - gripSize_.x, b.bottom - gripSize_.y, b.right, b.bottom);
}

void ZqRootWidget::SendResizeStart() { SendNotification(kZqNotifyResizeStart, nullptr); }

void ZqRootWidget::SendResizeEnd() { SendNotification(kZqNotifyResizeEnd, nullptr); }

// ---- Drawing ----

void ZqRootWidget::Draw(ZqDrawContext& context, const ZqRect& clip) { DrawBackground(context, false, clip); }

void ZqRootWidget::DrawOverlay(ZqDrawContext& context) {
  if (!gripImage_ || gripSize_.x <= 0 || gripSize_.y <= 0) return;
  // Size() counts a double-resolution image at half its pixels.
  const ZqPoint size = gripImage_->FrameSize();
  const ZqRect local = GetSizeRect();
  // The image keeps its own frame size; gripSize_ does not stretch it.
  context.DrawImageAt(gripImage_, ZqPoint(local.right - size.x, local.bottom - size.y), 0, 1.0f);
}

void ZqRootWidget::PaintRect(const ZqRect& rect) {
  // With a backing layer the area is only marked there, and nothing is drawn directly.
  if (data_->backingLayer) {
    data_->backingLayer->Invalidate(&rect);
    return;
  }
  ZqDrawContext* context = port_ ? port_->GetDrawContext() : nullptr;
  if (!context) return;

  // Drawing can start at a widget that covers rect, since what lies beneath it would not show;
  // otherwise it starts at the root.
  ZqWidget* start = FindCoveringWidget(rect);
  if (!start) start = this;
  const ZqPoint startOrigin = start == this ? ZqPoint() : start->GetOffsetInAncestor(this);
  // RenderImmediate takes the area in the start widget's coordinates: a left edge of 120 with the
  // start at 100 becomes 20.
  const ZqRect local = Moved(rect, Negated(startOrigin));
  start->RenderImmediate(context, &local, true);

  // RenderImmediate drew the start's own later siblings; what lies above
  // its ancestors is drawn here, each sibling within the overlap only.
  const ZqRect startInRoot = Moved(start->GetSizeRect(), startOrigin).Intersect(rect);
  const ZqPoint origin = context->GetOrigin();
  // Climbs towards the root, and at each level the later siblings are drawn, as a later child lies
  // above an earlier one.
  for (ZqWidget* w = start->GetDirectParent(); w && w != this; w = w->GetDirectParent()) {
    ZqWidget* parent = w->GetDirectParent();
    if (!parent) break;
    // If the child is not found, an index of -1 makes i start at 0 and the condition ends the loop
    // before anything is drawn.
    for (int32_t i = parent->IndexOfDirectChild(w) + 1; i > 0 && i < parent->GetChildCount(); ++i) {
      ZqWidget* sibling = parent->GetChildAt(i);
      if (!sibling || !sibling->IsVisibleInTree(true)) continue;
      const ZqPoint at = sibling->GetOffsetInAncestor(this);
      const ZqRect overlap = Moved(sibling->GetSizeRect(), at).Intersect(startInRoot);
      if (overlap.IsEmpty()) continue;
      // The sibling draws in its own coordinates, so the origin moves to it and the overlap is
      // shifted back by the same amount.
      context->SetOrigin(at);
      sibling->DrawSubtree(*context, Moved(overlap, Negated(at)), false, true);
    }
  }
  // The origin is put back before the context is returned, so the next user does not inherit a
  // sibling's offset.
  context->SetOrigin(origin);
  // Pairs with GetDrawContext above. port_ cannot be null here, because without a port there was
  // no context and the method had returned.
  port_->ReleaseDrawContext();
}

// ---- The window's side of drawing ----

void ZqRootWidget::InvalidateWindowRect(const ZqRect& rect) {
  if (port_) port_->InvalidateRect(&rect);
}

ZqDrawContext* ZqRootWidget::AcquireWindowDrawContext() { return port_ ? port_->GetDrawContext() : nullptr; }

void ZqRootWidget::ReleaseWindowDrawContext(ZqDrawContext* context) {
  // context only shows whether one was acquired; a null from AcquireWindowDrawContext may be
  // passed in and releases nothing.
  if (port_ && context) port_->ReleaseDrawContext();
}
