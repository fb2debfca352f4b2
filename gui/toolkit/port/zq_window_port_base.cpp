#include "gui/toolkit/port/zq_window_port_base.h"

#include <algorithm>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/port/zq_window_registry.h"

namespace {

// The native button numbers the port itself looks at.
constexpr uint32_t kNativeLeft = 1;
constexpr uint32_t kNativeRight = 3;

bool IsPress(const ZqNativeEvent& e) { return e.type == kZqNativeButtonPress; }

// The length of the UTF-8 character that begins with lead; 1 for a stray
// continuation byte, so that a broken text still moves on.
int32_t Utf8Length(uint8_t lead) {
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

}  // namespace

ZqWindowPortBase::ZqWindowPortBase(uint32_t options) : options_(options) {}

ZqWindowPortBase::~ZqWindowPortBase() { Detach(); }

bool ZqWindowPortBase::Attach(ZqNativeWindow window, ZqPoint clientSize, bool mapped, ZqPoint screenSize) {
  if (!window || window_) return false;
  if (!ZqRegisterWindowPort(window, this)) return false;
  window_ = window;
  startTime_ = NativeMilliseconds();
  lastTick_ = 0;
  mapped_ = mapped;
  clientSize_ = ZqPoint(std::max(clientSize.x, 0), std::max(clientSize.y, 0));
  painter_.CreateBackBuffer(ZqPoint(std::max(screenSize.x, clientSize_.x), std::max(screenSize.y, clientSize_.y)));
  root_ = std::make_unique<ZqRootWidget>(this, clientSize_.x, clientSize_.y);
  return true;
}

void ZqWindowPortBase::Detach() {
  if (!window_ && !root_) return;
  DestroyTextEditor();
  if (window_) ZqUnregisterWindowPort(window_, this);
  window_ = nullptr;
  posted_.Close();
  timers_.clear();
  mapped_ = false;
  painter_.FreeBackBuffer();
  ResetDrag();
  if (root_) {
    root_->PopLayer();
    root_->BroadcastWindowEvent(kZqWindowEventRootDetached);
    root_.reset();
  }
}

// ---- Back buffer and painting ----

ZqPoint ZqWindowPortBase::GetBackBufferSize() const { return painter_.BackBuffer().Size(); }

ZqDrawContext* ZqWindowPortBase::GetDrawContext() { return painter_.GetDrawContext(); }

void ZqWindowPortBase::ReleaseDrawContext() { painter_.ReleaseDrawContext(); }

void ZqWindowPortBase::InvalidateRect(const ZqRect* rect) {
  if (!root_) return;
  painter_.InvalidateRect(rect);
}

void ZqWindowPortBase::PaintPending() {
  if (!mapped_ || !root_ || !painter_.NeedsPaint()) return;
  painter_.Paint(GetCopyTarget());
}

ZqImage* ZqWindowPortBase::CaptureRect(const ZqRect& rect) { return painter_.CaptureRect(rect); }

ZqBackingLayer* ZqWindowPortBase::CreateBackingLayer(int32_t kind, ZqWidget* widget, const ZqRect* rect) {
  return painter_.CreateBackingLayer(kind, widget, rect);
}

// ---- Posting ----

bool ZqWindowPortBase::PostToHandler(uint32_t code, uintptr_t parameter) { return posted_.Post(code, parameter); }

void ZqWindowPortBase::SetMsgHandler(IMsgHandler* handler, void* context) {
  handler_ = handler;
  handlerContext_ = context;
}

void ZqWindowPortBase::SetMsgCallback(ZqMsgCallback callback, void* userData) {
  callback_ = callback;
  callbackUserData_ = userData;
}

void ZqWindowPortBase::DeliverPosted() {
  posted_.Take(&delivering_);
  while (!delivering_.empty()) {
    const ZqPostQueue::Message m = delivering_.front();
    delivering_.pop_front();
    if (callback_) callback_(m.code, m.parameter, callbackUserData_);
    if (handler_) handler_->HandleWindowMessage(m.code, m.parameter, handlerContext_);
    // A handler may destroy the window; what was still queued goes with it.
    if (!window_) {
      delivering_.clear();
      return;
    }
  }
}

// ---- The loop ----

std::vector<int> ZqWindowPortBase::GetFds() const {
  std::vector<int> fds;
  if (!window_) return fds;
  NativeFds(&fds);
  const int wake = posted_.WakeFd();
  if (wake >= 0) fds.push_back(wake);
  return fds;
}

uint32_t ZqWindowPortBase::GetTimeoutMs() const {
  if (NativeEventsQueued()) return 0;
  const uint32_t now = Now();
  uint32_t wait = kTickMilliseconds - std::min(now - lastTick_, kTickMilliseconds);
  for (const Timer& t : timers_) {
    const int32_t until = static_cast<int32_t>(t.due - now);
    wait = std::min(wait, static_cast<uint32_t>(std::max(until, 0)));
  }
  return wait;
}

void ZqWindowPortBase::Dispatch() {
  if (dispatching_) return;
  DispatchNested();
}

void ZqWindowPortBase::DispatchNested() {
  if (!window_) return;
  const bool outer = dispatching_;
  dispatching_ = true;
  DrainNativeEvents();
  // The outer step pops its messages one by one, so taking the rest here
  // keeps their order.
  if (window_) DeliverPosted();
  if (window_) CheckOwnDrag();
  if (window_) RunTicks();
  if (window_ && !painter_.IsPainting()) PaintPending();
  NativeFlush();
  dispatching_ = outer;
}

void ZqWindowPortBase::RunTicks() {
  const uint32_t now = Now();
  if (now - lastTick_ >= kTickMilliseconds) {
    lastTick_ = now;
    if (root_ && !root_->TimerReceivers().IsEmpty()) root_->FireTimers(now);
    if (textEntry_ && textEntry_->Tick(now)) MarkWindowDamage(textEntry_->GetOverlayRect());
  }
  // By id, re-found each time: a callback may set or kill timers.
  std::vector<uint32_t> due;
  for (const Timer& t : timers_) {
    if (static_cast<int32_t>(now - t.due) >= 0) due.push_back(t.id);
  }
  for (uint32_t id : due) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; });
    if (it == timers_.end()) continue;
    it->due = now + it->period;
    const Timer fired = *it;
    fired.callback(this, fired.id, fired.userData);
    if (!window_) return;
  }
}

void ZqWindowPortBase::SetTimer(uint32_t id, uint32_t periodMs, ZqPortTimerCallback callback, void* userData) {
  KillTimer(id);
  if (!callback || !window_) return;
  timers_.push_back({id, periodMs, Now() + periodMs, callback, userData});
}

void ZqWindowPortBase::KillTimer(uint32_t id) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id; }),
                timers_.end());
}

void ZqWindowPortBase::SetMessageFilter(ZqPortMessageFilter filter, void* userData) {
  filter_ = filter;
  filterUserData_ = userData;
}

bool ZqWindowPortBase::FilterSwallows(const ZqNativeEvent& event) {
  return filter_ && filter_(this, event, filterUserData_);
}

// ---- Cursor ----

void ZqWindowPortBase::SetCursor(ZqCursorId cursor) {
  cursor_ = cursor;
  if (window_) NativeShowCursor(cursor);
}

// ---- Mouse ----

bool ZqWindowPortBase::HandleResizeGrip(const ZqNativeEvent& e, ZqPoint screen) {
  if (!root_) return false;
  const ZqRect grip = root_->GetResizeGripRect();
  switch (e.type) {
    case kZqNativeMotion:
      if (gripDragging_) {
        const ZqRect& b = root_->GetBounds();
        const ZqPoint d = screen - gripStart_;
        root_->SetBounds(ZqRect(b.left, b.top, b.left + gripStartSize_.x + d.x, b.top + gripStartSize_.y + d.y),
                         false);
        return true;
      }
      overGrip_ = grip.Contains(e.point);
      return false;
    case kZqNativeButtonPress:
      if (e.button != kNativeLeft || !grip.Contains(e.point)) return false;
      gripDragging_ = true;
      gripStart_ = screen;
      gripStartSize_ = GetClientSize();
      root_->SendResizeStart();
      return true;
    case kZqNativeButtonRelease:
      if (e.button != kNativeLeft || !gripDragging_) return false;
      gripDragging_ = false;
      root_->SendResizeEnd();
      return true;
    default:
      return false;
  }
}

void ZqWindowPortBase::HandleNativeMouse(const ZqNativeEvent& event, ZqPoint screenPoint) {
  if (!root_ || !enabled_ || FilterSwallows(event)) return;
  if (HandleOwnDragMouse(event)) return;
  // Either button takes the keyboard focus; the window system's implicit
  // grab while a button is held is the capture.
  if (IsPress(event) && (event.button == kNativeLeft || event.button == kNativeRight)) NativeTakeFocus();
  if (textEntry_ && HandleTextEntryMouse(event)) return;
  if (!root_) return;
  const bool wasOverGrip = overGrip_;
  if (HandleResizeGrip(event, screenPoint) || !root_) return;

  int32_t buttonOrDelta = 0;
  uint8_t modifiers = 0;
  const int32_t kind = ZqTranslateMouseEvent(&mouse_, event, &buttonOrDelta, &modifiers);
  root_->HandleMouse(kind, buttonOrDelta, event.point, modifiers);
  // The second click's release was taken up by the double click: the
  // widget hears it now, and the real release that follows finds no button
  // down.
  if (kind == kZqMouseDoubleClick && root_) root_->HandleMouse(kZqMouseRelease, buttonOrDelta, event.point, modifiers);
  // Over the grip its cursor wins over the widget's; leaving it brings the
  // port's own back.
  if (!window_) return;
  if (overGrip_) {
    NativeShowCursor(kZqPortCursorGrip);
  } else if (wasOverGrip) {
    NativeShowCursor(cursor_);
  }
}

// ---- Keys ----

int32_t ZqWindowPortBase::HandleNativeKey(const ZqNativeEvent& event, const char* utf8, int32_t count) {
  if (!root_ || !enabled_ || FilterSwallows(event)) return 0;
  if (drag_.running && HandleOwnDragKey(event)) return 0;
  const bool keypadEnter = (options_ & kZqOptionKeypadEnterAsEnter) != 0;
  ZqKeyCode key = kZqKeyNoKey;
  uint8_t modifiers = 0;
  const int32_t kind = ZqTranslateKeyEvent(event, keypadEnter, &key, &modifiers);
  // The editor has the keyboard: nothing reaches the tree or the windows
  // above while it is open. A key without a code of ours may still type.
  if (textEntry_) {
    if (event.type == kZqNativeKeyPress) HandleTextEntryKey(event, key, modifiers, utf8, count);
    return 0;
  }
  if (rawKeys_) {
    if (event.type == kZqNativeKeyPress && kind != kZqKeyEventNone && key != kZqKeyNoKey) {
      root_->ForwardRawKey(key, modifiers);
    }
    return 0;
  }
  if (root_->IsKeyboardEnabled() && kind != kZqKeyEventNone && key != kZqKeyNoKey) {
    root_->HandleKey(kind, key, modifiers);
  }
  // The characters follow their key, one whole character at a time. Alt
  // with a key is a shortcut, not typing (AltGr is another modifier).
  if ((event.state & kZqNativeMod1Mask) && !(event.state & kZqNativeControlMask)) count = 0;
  for (int32_t i = 0; utf8 && i < count && root_;) {
    const int32_t n = std::min(Utf8Length(static_cast<uint8_t>(utf8[i])), count - i);
    root_->HandleChar(utf8 + i, n);
    i += n;
  }
  if (options_ & kZqOptionKeysToParent) return 1;
  if (options_ & kZqOptionKeysToGrandparent) return 2;
  return 0;
}

// ---- Window state ----

void ZqWindowPortBase::HandleFocusOut() {
  mouse_.leftDown = false;
  mouse_.rightDown = false;
  mouse_.havePress = false;
  gripDragging_ = false;
  if (root_) {
    root_->Dismiss(kZqDismissTextEntry | kZqDismissDrag | kZqDismissCapture | kZqDismissAutoCloseLayer);
  }
}

void ZqWindowPortBase::HandleResize(ZqPoint size) {
  // An unmapped (minimised, withdrawn) window reports sizes that are not
  // its client area's.
  if (!mapped_ || !root_) return;
  size = ZqPoint(std::max(size.x, 0), std::max(size.y, 0));
  if (size == clientSize_) return;
  clientSize_ = size;
  painter_.OnClientSize(size);
  root_->OnWindowResized(ZqRect(0, 0, size.x, size.y));
  if (!root_) return;
  root_->BroadcastWindowEvent(kZqWindowEventResized);
  if (root_) root_->Invalidate();
}

void ZqWindowPortBase::HandleMapped(bool mapped) {
  mapped_ = mapped;
  if (mapped && root_) InvalidateRect(nullptr);
}

void ZqWindowPortBase::HandleDestroyed() {
  if (root_) root_->BroadcastWindowEvent(kZqWindowEventWindowClosed);
  Detach();
}

// ---- The line editor ----

bool ZqWindowPortBase::BeginTextEdit(ZqTextEditTarget* field) {
  if (!field || textEntry_ || !root_ || !window_) return false;
  auto entry = std::make_unique<ZqTextEntry>();
  if (!entry->Open(field, Now())) return false;
  textEntry_ = std::move(entry);
  textField_ = field;
  textWidget_ = field->GetTextEditWidget();
  ++textEditGeneration_;
  painter_.SetOverlay(textEntry_.get());
  MarkWindowDamage(textEntry_->GetOverlayRect());
  return true;
}

void ZqWindowPortBase::DestroyTextEditor() {
  if (!textEntry_) return;
  const ZqRect area = textEntry_->GetOverlayRect();
  painter_.SetOverlay(nullptr);
  textEntry_.reset();
  textField_ = nullptr;
  textWidget_ = nullptr;
  // What lay under the editor is shown again.
  if (root_) InvalidateRect(&area);
  if (overTextEntry_) {
    overTextEntry_ = false;
    if (window_) NativeShowCursor(cursor_);
  }
}

void ZqWindowPortBase::EndTextEdit() {
  if (!textEntry_) return;
  ZqTextEditTarget* field = textField_;
  DestroyTextEditor();
  field->EndEdit(2);
}

namespace {

// widget is gone or leaving with gone: through every parent field, so that
// a scroll container leaving takes its content with it.
bool GoesWith(const ZqWidget* widget, const ZqWidget* gone) {
  for (const ZqWidget* w = widget; w; w = w->GetDirectParent()) {
    if (w == gone) return true;
  }
  return false;
}

}  // namespace

void ZqWindowPortBase::ForgetTextEditWidget(ZqWidget* widget) {
  if (textWidget_ && GoesWith(textWidget_, widget)) DestroyTextEditor();
  if (finishing_ && GoesWith(finishing_, widget)) finishing_ = nullptr;
}

void ZqWindowPortBase::FinishTextEdit(ZqTextEntryEnd end) {
  if (!textEntry_) return;
  ZqTextEditTarget* field = textField_;
  ZqWidget* widget = textWidget_;
  const bool enter = end == kZqTextEntryEnter;
  // A field that wants Return keeps only what Return confirmed, unless it
  // keeps its live text anyway.
  const bool discard = textEntry_->WantsReturn() && !enter && !field->GetKeepActiveText();
  const std::string text = textEntry_->Text();
  DestroyTextEditor();
  ZqWidget* const outer = finishing_;
  finishing_ = widget;
  if (!discard) field->CommitText(text.c_str());
  if (finishing_) field->EndEdit(enter ? 0 : 1);
  finishing_ = outer;
  if ((end == kZqTextEntryTab || end == kZqTextEntryShiftTab) && root_) {
    root_->HandleKey(kZqKeyEventDown, kZqKeyTab, end == kZqTextEntryShiftTab ? 0x1 : 0);
  }
}

void ZqWindowPortBase::ApplyTextEntryAction(const ZqTextEntryAction& action) {
  if (!textEntry_) return;
  MarkWindowDamage(textEntry_->GetOverlayRect());
  if (action.copy) NativeSetSelection(kZqSelectionClipboard, action.copied);
  if (action.selected) NativeSetSelection(kZqSelectionPrimary, textEntry_->Editor().SelectedText());
  if (action.paste >= 0) NativeRequestSelection(action.paste);
  // The field may do anything in return, ending the edit included.
  if (action.changed && textEntry_) textField_->SetEditedText(textEntry_->Text().c_str());
  if (action.end != kZqTextEntryGoesOn) FinishTextEdit(action.end);
}

void ZqWindowPortBase::DeliverSelection(uint32_t generation, const std::string& bytes) {
  if (!textEntry_ || generation != textEditGeneration_) return;
  ApplyTextEntryAction(textEntry_->Paste(bytes, Now()));
}

void ZqWindowPortBase::HandleTextEntryKey(const ZqNativeEvent&, ZqKeyCode key, uint8_t modifiers, const char* utf8,
                                          int32_t count) {
  std::string typed;
  // Alt with a key is a shortcut, not typing (AltGr is another modifier).
  if (utf8 && count > 0 && !((modifiers & 0x4) && !(modifiers & 0x2))) typed.assign(utf8, static_cast<size_t>(count));
  ApplyTextEntryAction(textEntry_->HandleKey(key, modifiers, typed, Now()));
}

bool ZqWindowPortBase::HandleTextEntryMouse(const ZqNativeEvent& event) {
  const ZqRect area = textEntry_->GetOverlayRect();
  const bool inside = area.Contains(event.point);
  switch (event.type) {
    case kZqNativeButtonPress:
      if (inside) {
        ApplyTextEntryAction(
            textEntry_->HandlePress(event.button, event.point, ZqModifiersFromNativeState(event.state), Now()));
        return true;
      }
      // Only the buttons that take the focus take it from the editor.
      if (event.button == kNativeLeft || event.button == kNativeRight) FinishTextEdit(kZqTextEntryGoesOn);
      return false;
    case kZqNativeMotion:
      if (textEntry_->IsDragging()) {
        ApplyTextEntryAction(textEntry_->HandleDrag(event.point, Now()));
        return true;
      }
      if (inside != overTextEntry_) {
        overTextEntry_ = inside;
        NativeShowCursor(inside ? kZqCursorText : cursor_);
      }
      // The editor covers what lies under it.
      return inside;
    case kZqNativeButtonRelease:
      if (textEntry_->IsDragging() && event.button == kNativeLeft) {
        ApplyTextEntryAction(textEntry_->HandleRelease());
        return true;
      }
      return inside;
    default:
      return false;
  }
}
