// The window port's drag and drop: the drop messages the window system
// sends a window that takes drops, their dispatch to the root, and the
// drag a widget of this window starts, carried by the window's own
// pointer events.
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/port/zq_window_port_base.h"

namespace {

// The release of this button ends a running drag in HandleOwnDragMouse; releases of other buttons
// are swallowed there.
constexpr uint32_t kNativeLeft = 1;

// A record's effect as an effect the source is told; none for anything
// but move and copy.
uint8_t EffectOf(const ZqDropRecord& record) {
  // Compares whole values, not bits: a record holding copy and move together yields none here,
  // while RecordEffect would turn it into copy.
  if (record.effect == kZqDropCopy) return kZqDropCopy;
  if (record.effect == kZqDropMove) return kZqDropMove;
  return kZqDropNone;
}

// An effect with both bits counts as copy.
uint8_t RecordEffect(uint8_t effect, uint8_t otherwise) {
  if (effect & kZqDropCopy) return kZqDropCopy;
  if (effect & kZqDropMove) return kZqDropMove;
  return otherwise;
}

}  // namespace

// The window system is called only on a change, and the flag follows only when that call returns
// 0, so after a failure the same request is tried again. Without a window the flag is simply
// cleared and success returned.
int32_t ZqWindowPortBase::EnableDrop(bool enable, bool allowed) {
  const bool on = enable && allowed;
  if (!window_) {
    drag_.dropEnabled = false;
    return 0;
  }
  if (on == drag_.dropEnabled) return 0;
  const int32_t result = NativeEnableDrop(on);
  if (result == 0) drag_.dropEnabled = on;
  return result;
}

// Ends nothing itself: it may be called from inside a widget's handler, so the drag ends at the
// next mouse event, key event or CheckOwnDrag. Taking cancel from running keeps a call made
// without an own drag from cancelling a later one; refuse still applies to another program's drag
// over the window.
void ZqWindowPortBase::CancelDrag() {
  drag_.cancel = drag_.running;
  drag_.refuse = true;
}

void ZqWindowPortBase::HandleDropEvent(int32_t kind, ZqDragData* foreign, ZqPoint point, uint8_t modifiers,
                                       uint8_t* effect) {
  uint8_t none = 0;
  if (!effect) effect = &none;
  if (!root_) return;
  // Read before the cases overwrite *effect, which carries the allowed effects in and the taken
  // effect out.
  const uint8_t allowed = *effect & (kZqDropCopy | kZqDropMove);
  // The null test matters: with no drag at all, current and source are both null and would compare
  // equal.
  const bool internal = drag_.current && drag_.current == drag_.source;
  ZqDragData* payload = drag_.current ? drag_.current : &drag_.empty;
  switch (kind) {
    case 1:
      drag_.refuse = false;
      drag_.record = ZqDropRecord();
      // Pointing current at the source's payload makes the following events count as internal. No
      // widget is asked on this kind, and *effect stays as it came in.
      drag_.current = drag_.source;
      root_->ForgetDropTarget();
      break;
    case 2:
      drag_.refuse = false;
      drag_.record = ZqDropRecord();
      *effect = kZqDropNone;
      drag_.received.Clear();
      if (foreign) {
        drag_.received.first = foreign->first;
        // The items now hang on received alone; left in foreign as well, two lists would hold the
        // same items.
        foreign->first = nullptr;
      }
      drag_.current = &drag_.received;
      root_->ForgetDropTarget();
      root_->HandleDragOver(false, point, modifiers, &drag_.received, allowed, &drag_.record);
      *effect = EffectOf(drag_.record);
      break;
    case 3:
      *effect = kZqDropNone;
      // A refused drag still reaches the root, but with no allowed effects, and the record is then
      // forced to none to match what is reported.
      root_->HandleDragOver(internal, point, modifiers, payload, drag_.refuse ? 0 : allowed, &drag_.record);
      if (drag_.refuse) {
        drag_.record.effect = kZqDropNone;
      } else {
        *effect = EffectOf(drag_.record);
      }
      break;
    case 4:
      // The root hears the leave first, because payload may point into received, which is emptied
      // below.
      root_->HandleDragLeave(internal, payload);
      drag_.current = nullptr;
      drag_.received.Clear();
      *effect = kZqDropNone;
      drag_.record = ZqDropRecord();
      break;
    case 5: {
      *effect = kZqDropNone;
      // wantedType is what the record held after the last move, so the items are looked up before
      // HandleDrop gets the record to change. current stays set afterwards, which lets EndOwnDrag
      // see that the drop landed in this window.
      ZqDragDataItem* items = payload->FindItems(drag_.record.wantedType);
      if (drag_.refuse) drag_.record.effect = kZqDropNone;
      if (root_->HandleDrop(internal, point, items, &drag_.record)) *effect = EffectOf(drag_.record);
      // The items went to the widget for the call only.
      drag_.received.Clear();
      drag_.refuse = false;
      break;
    }
    case 6: {
      *effect = kZqDropNone;
      // With the effect already none, the root gets a drop call that takes nothing.
      drag_.record.effect = kZqDropNone;
      root_->HandleDrop(internal, point, payload->FindItems(drag_.record.wantedType), &drag_.record);
      drag_.record = ZqDropRecord();
      drag_.received.Clear();
      drag_.refuse = false;
      break;
    }
    default:
      break;
  }
}

// ---- What the window system sends ----

void ZqWindowPortBase::DropTargetEnter(ZqDragData* foreign, ZqPoint point, uint8_t modifiers, uint8_t* effect) {
  if (!drag_.dropEnabled) {
    *effect = kZqDropNone;
    return;
  }
  // A foreign payload is kind 2 even while an own drag runs; current then differs from source and
  // the drag counts as external.
  HandleDropEvent(drag_.running && !foreign ? 1 : 2, foreign, point, modifiers, effect);
  drag_.lastPoint = point;
  drag_.lastModifiers = modifiers;
  drag_.lastEffect = *effect;
}

void ZqWindowPortBase::DropTargetOver(ZqPoint point, uint8_t modifiers, uint8_t* effect) {
  if (!drag_.dropEnabled) {
    *effect = kZqDropNone;
    return;
  }
  // A pointer at rest costs no dispatch: a second call with point (10, 20) and unchanged modifiers
  // gets the stored effect back.
  if (point == drag_.lastPoint && modifiers == drag_.lastModifiers) {
    *effect = drag_.lastEffect;
    return;
  }
  HandleDropEvent(3, nullptr, point, modifiers, effect);
  drag_.lastPoint = point;
  drag_.lastModifiers = modifiers;
  drag_.lastEffect = *effect;
}

void ZqWindowPortBase::DropTargetLeave(bool pointerInside, ZqPoint point) {
  if (!drag_.dropEnabled) return;
  uint8_t effect = drag_.lastEffect;
  const uint8_t modifiers = drag_.lastModifiers < 0 ? 0 : static_cast<uint8_t>(drag_.lastModifiers);
  HandleDropEvent(pointerInside ? 6 : 4, nullptr, point, modifiers, &effect);
  drag_.lastPoint = ZqPoint(-1, -1);
  drag_.lastEffect = 0;
  // -1 equals no uint8_t modifiers, so the next DropTargetOver cannot be answered from the
  // finished drag, whatever its point.
  drag_.lastModifiers = -1;
}

void ZqWindowPortBase::DropTargetDrop(ZqPoint point, uint8_t modifiers, uint8_t* effect) {
  if (!drag_.dropEnabled) {
    *effect = kZqDropNone;
    return;
  }
  HandleDropEvent(5, nullptr, point, modifiers, effect);
  drag_.lastPoint = ZqPoint(-1, -1);
  drag_.lastEffect = 0;
  drag_.lastModifiers = -1;
}

// ---- This window's own drag ----

void ZqWindowPortBase::StartDrag(ZqDragData* payload, uint8_t allowedEffects, ZqImage*, int32_t, ZqPoint) {
  if (!(options_ & kZqOptionStartOle) || !root_ || drag_.running) return;
  drag_.cancel = false;
  // The release that ends the drag is the drag's, not the widget's.
  mouse_.leftDown = false;
  drag_.allowed = allowedEffects & (kZqDropCopy | kZqDropMove);
  if (!drag_.allowed) return;
  // Only the pointer is kept, so payload must live until the drag ends. A null payload becomes the
  // empty one, which keeps source non-null while running.
  drag_.source = payload ? payload : &drag_.empty;
  drag_.running = true;
  // Stays none until a motion sets it, so a release before any move ends the drag without a drop.
  drag_.effect = kZqDropNone;
  drag_.inside = ZqRect(0, 0, clientSize_.x, clientSize_.y).Contains(drag_.pointer);
  if (drag_.inside) {
    uint8_t effect = drag_.allowed;
    DropTargetEnter(nullptr, drag_.pointer, drag_.modifiers, &effect);
  }
}

bool ZqWindowPortBase::HandleOwnDragMouse(const ZqNativeEvent& event) {
  if (!drag_.running) {
    // Where a drag started from this event's handler begins.
    drag_.pointer = event.point;
    drag_.modifiers = ZqModifiersFromNativeState(event.state);
    return false;
  }
  if (drag_.cancel) {
    EndOwnDrag(false, kZqDropNone);
    return true;
  }
  const bool motion = event.type == kZqNativeMotion;
  const bool release = event.type == kZqNativeButtonRelease && event.button == kNativeLeft;
  // Presses and other buttons' releases are swallowed while the drag runs.
  if (!motion && !release) return true;
  drag_.pointer = event.point;
  drag_.modifiers = ZqModifiersFromNativeState(event.state);
  const bool inside = ZqRect(0, 0, clientSize_.x, clientSize_.y).Contains(event.point);
  // Only a motion changes inside; a release is judged by where the last motion left it.
  if (motion && inside != drag_.inside) {
    drag_.inside = inside;
    if (inside) {
      uint8_t effect = drag_.allowed;
      DropTargetEnter(nullptr, event.point, drag_.modifiers, &effect);
    } else {
      DropTargetLeave(false, event.point);
      drag_.effect = kZqDropNone;
    }
  }
  if (motion) {
    if (inside) {
      uint8_t effect = drag_.allowed;
      DropTargetOver(event.point, drag_.modifiers, &effect);
      drag_.effect = effect;
    }
    // A widget called during the move may have ended the drag, so running is checked again.
    if (drag_.running) GiveDragFeedback(drag_.effect);
    return true;
  }
  // Released: a drop where the last move was taken, else the drag leaves.
  if (drag_.inside && drag_.effect != kZqDropNone) {
    uint8_t effect = drag_.allowed;
    DropTargetDrop(event.point, drag_.modifiers, &effect);
    EndOwnDrag(true, effect);
  } else {
    if (drag_.inside) DropTargetLeave(true, event.point);
    EndOwnDrag(false, kZqDropNone);
  }
  return true;
}

bool ZqWindowPortBase::HandleOwnDragKey(const ZqNativeEvent& event) {
  // The drag has the keyboard while it runs; Escape ends it.
  if (event.type == kZqNativeKeyPress && ZqKeySymToKeyCode(event.keysym, false) == kZqKeyEscape) drag_.cancel = true;
  // A cancel requested earlier also ends the drag here, whichever key event arrives; no key
  // reaches the widgets during a drag.
  if (drag_.cancel) EndOwnDrag(false, kZqDropNone);
  return true;
}

void ZqWindowPortBase::CheckOwnDrag() {
  if (drag_.running && drag_.cancel) EndOwnDrag(false, kZqDropNone);
}

void ZqWindowPortBase::GiveDragFeedback(uint8_t effect) {
  const bool internal = drag_.current && drag_.current == drag_.source;
  // A copy, so the feedback effect does not alter the record that later moves and the drop use.
  ZqDropRecord record = internal ? drag_.record : ZqDropRecord();
  record.effect = effect == kZqDropNone ? static_cast<uint8_t>(kZqDropNone) : RecordEffect(effect, record.effect);
  if (root_) root_->OnDragFeedback(internal, &record);
  // A widget's cursor wins; else the window system's look of a drag that
  // is taken or not.
  if (drag_.record.cursor != 0) {
    SetCursor(static_cast<ZqCursorId>(drag_.record.cursor));
  } else {
    SetCursor(effect == kZqDropNone ? kZqCursorNotAllowed : kZqCursorArrow);
  }
}

void ZqWindowPortBase::EndOwnDrag(bool dropped, uint8_t effect) {
  if (!drag_.running) return;
  const bool cancelled = !dropped && drag_.cancel;
  // A cancelled drag leaves the window the way a drag that left it does.
  if (cancelled && drag_.inside) DropTargetLeave(true, drag_.pointer);
  const bool droppedHere = dropped && drag_.current && drag_.current == drag_.source;
  ZqDropRecord record = droppedHere ? drag_.record : ZqDropRecord();
  // If the drop reported no effect, the record's own is kept; copy and move together become copy.
  if (dropped) record.effect = RecordEffect(effect, record.effect);
  if (drag_.current == drag_.source) drag_.current = nullptr;
  // All state is cleared before OnDragEnd, working from the local record, so a widget may start a
  // new drag from that call; StartDrag returns early while running is set.
  drag_.running = false;
  drag_.cancel = false;
  drag_.refuse = false;
  drag_.source = nullptr;
  drag_.record = ZqDropRecord();
  drag_.inside = false;
  if (root_) root_->OnDragEnd(droppedHere, &record);
  SetCursor(kZqCursorArrow);
}

// Unlike EndOwnDrag, this tells neither the root nor the source widget, and clears dropEnabled
// without a native call.
void ZqWindowPortBase::ResetDrag() {
  drag_.running = false;
  drag_.cancel = false;
  drag_.source = nullptr;
  drag_.current = nullptr;
  drag_.received.Clear();
  drag_.record = ZqDropRecord();
  drag_.dropEnabled = false;
}
