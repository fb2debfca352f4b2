// The base behaviours of the virtual interface that the other files of the
// widget base do not define.
#include "gui/toolkit/core/zq_event_types.h"
#include "gui/toolkit/core/zq_scroll_container_base.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_flags.h"

// ---- Cursor, value rectangle, drawing hooks ----

bool ZqWidget::GetCursorForEvent(int32_t kind, int32_t button, ZqPoint, uint8_t, ZqCursorId* cursor) {
  if (cursor) *cursor = kZqCursorArrow;
  const ZqWidget* parent = GetParent();
  const bool enabled = data_->enabled && (!parent || parent->IsEnabledInTree(true));
  switch (kind) {
    case kZqMousePress:
      return enabled && button == kZqButtonLeft;
    case kZqMouseRelease:
    case kZqMouseDoubleClick:
      return enabled;
    case kZqMouseMove:
      return enabled && !HasFlags(kZqFlagNoHover);
    default:
      return false;
  }
}

ZqRect ZqWidget::GetValueRect(int32_t, int32_t) { return GetSizeRect(); }

void ZqWidget::Draw(ZqDrawContext&, const ZqRect&) {}

void ZqWidget::DrawOverlay(ZqDrawContext&) {}

// ---- Scrolling ----

namespace {

ZqScrollContainerCreator gScrollContainerCreator = nullptr;

// The container's line step, or its default step when the line step is 0.
int32_t EffectiveStep(const ZqWidget* container, bool horizontal) {
  const int32_t step = horizontal ? container->GetHLineStep() : container->GetVLineStep();
  if (step != 0) return step;
  const auto* base = dynamic_cast<const ZqScrollContainerBase*>(container);
  if (!base) return 0;
  return horizontal ? base->GetDefaultHLineStep() : base->GetDefaultVLineStep();
}

}  // namespace

void ZqSetScrollContainerCreator(ZqScrollContainerCreator creator) { gScrollContainerCreator = creator; }

ZqScrollContainerCreator ZqGetScrollContainerCreator() { return gScrollContainerCreator; }

bool ZqWidget::MakeScrollable(ZqPoint contentSize, uint32_t flags) {
  if (!CanScroll(contentSize, flags)) return false;
  if (data_->scrollContainer) return true;
  if (!gScrollContainerCreator) return false;
  const int32_t border = HasBorder() ? 2 * borderWidth_ : 0;
  if (contentSize.x == 0) contentSize.x = data_->bounds.Width() - border;
  if (contentSize.y == 0) contentSize.y = data_->bounds.Height() - border;
  ZqScrollContainerBase* container = gScrollContainerCreator(this, contentSize, flags);
  if (!container) return false;
  data_->scrollContainer = container;
  container->Invalidate();
  return true;
}

void ZqWidget::MakeUnscrollable() {
  ZqWidget* container = data_->scrollContainer;
  if (!container) return;
  if (auto* base = dynamic_cast<ZqScrollContainerBase*>(container)) base->RemoveScrollContainer();
  data_->scrollContainer = nullptr;
  // The container's teardown must not take the widget with it.
  if (data_->parent == container) container->DetachChild(this);
  delete container;
  Invalidate();
}

bool ZqWidget::IsScrollable() const { return data_->scrollContainer != nullptr; }

bool ZqWidget::CanScroll(ZqPoint, uint32_t) const { return false; }

bool ZqWidget::WantsScrollLayer() const { return true; }

// Every operation goes to the wrapping container and answers what it
// answers; the animation time, ContentToView and the step-index setters are
// worked out here from the container, which keeps these five as they are.
#define ZQ_FORWARD(call)                     \
  if (ZqWidget* c = data_->scrollContainer) { \
    c->call;                                 \
  }
#define ZQ_FORWARD_ANSWER(call, otherwise)                  \
  if (ZqWidget* c = data_->scrollContainer) return c->call; \
  return otherwise;

void ZqWidget::SetContentSize(ZqPoint& size, bool redraw) { ZQ_FORWARD(SetContentSize(size, redraw)) }
void ZqWidget::SetSnapOrigin(int32_t x, int32_t y) { ZQ_FORWARD(SetSnapOrigin(x, y)) }
void ZqWidget::SetScrollStretch(int32_t x, int32_t y) { ZQ_FORWARD(SetScrollStretch(x, y)) }
void ZqWidget::SetScrollAnimationTime(int32_t milliseconds) {
  if (auto* c = dynamic_cast<ZqScrollContainerBase*>(data_->scrollContainer)) c->scrollAnimationTime = milliseconds;
}
int32_t ZqWidget::GetScrollAnimationTime() const {
  const auto* c = dynamic_cast<const ZqScrollContainerBase*>(data_->scrollContainer);
  return c ? c->scrollAnimationTime : 0;
}
void ZqWidget::SetFlingTime(int32_t milliseconds) { ZQ_FORWARD(SetFlingTime(milliseconds)) }
void ZqWidget::SetScrollEasing(int32_t curve) { ZQ_FORWARD(SetScrollEasing(curve)) }
ZqPoint ZqWidget::ContentToView(ZqPoint point) const {
  if (const ZqWidget* c = data_->scrollContainer) return point - c->GetScrollPosition();
  return point;
}
ZqScrollWidget* ZqWidget::GetHScrollBar() const { ZQ_FORWARD_ANSWER(GetHScrollBar(), nullptr) }
ZqScrollWidget* ZqWidget::GetVScrollBar() const { ZQ_FORWARD_ANSWER(GetVScrollBar(), nullptr) }
void ZqWidget::SetHScrollBarMode(int32_t mode, bool redraw) { ZQ_FORWARD(SetHScrollBarMode(mode, redraw)) }
int32_t ZqWidget::GetHScrollBarMode() const { ZQ_FORWARD_ANSWER(GetHScrollBarMode(), 0) }
void ZqWidget::SetVScrollBarMode(int32_t mode, bool redraw) { ZQ_FORWARD(SetVScrollBarMode(mode, redraw)) }
int32_t ZqWidget::GetVScrollBarMode() const { ZQ_FORWARD_ANSWER(GetVScrollBarMode(), 0) }
void ZqWidget::SetHScrollStep(int32_t lineStep, int32_t pageSize, int32_t snapMode, bool redraw) {
  ZQ_FORWARD(SetHScrollStep(lineStep, pageSize, snapMode, redraw))
}
void ZqWidget::SetHLineStep(int32_t step, bool redraw) { ZQ_FORWARD(SetHLineStep(step, redraw)) }
int32_t ZqWidget::GetHLineStep() const { ZQ_FORWARD_ANSWER(GetHLineStep(), 0) }
int32_t ZqWidget::GetHPageSize() const { ZQ_FORWARD_ANSWER(GetHPageSize(), 0) }
void ZqWidget::SetVScrollStep(int32_t lineStep, int32_t pageSize, int32_t snapMode, bool redraw) {
  ZQ_FORWARD(SetVScrollStep(lineStep, pageSize, snapMode, redraw))
}
void ZqWidget::SetVLineStep(int32_t step, bool redraw) { ZQ_FORWARD(SetVLineStep(step, redraw)) }
int32_t ZqWidget::GetVLineStep() const { ZQ_FORWARD_ANSWER(GetVLineStep(), 0) }
int32_t ZqWidget::GetVPageSize() const { ZQ_FORWARD_ANSWER(GetVPageSize(), 0) }
void ZqWidget::SetScrollPosition(ZqPoint position, int32_t time) { ZQ_FORWARD(SetScrollPosition(position, time)) }
ZqPoint ZqWidget::GetScrollPosition() const { ZQ_FORWARD_ANSWER(GetScrollPosition(), ZqPoint()) }
void ZqWidget::ScrollRectIntoView(const ZqRect& rect, int32_t time) { ZQ_FORWARD(ScrollRectIntoView(rect, time)) }
void ZqWidget::SetHScrollPosition(int32_t x, int32_t time) { ZQ_FORWARD(SetHScrollPosition(x, time)) }
void ZqWidget::ScrollHBy(int32_t dx, int32_t time) { ZQ_FORWARD(ScrollHBy(dx, time)) }
void ZqWidget::SetVScrollPosition(int32_t y, int32_t time) { ZQ_FORWARD(SetVScrollPosition(y, time)) }
void ZqWidget::ScrollVBy(int32_t dy, int32_t time) { ZQ_FORWARD(ScrollVBy(dy, time)) }
void ZqWidget::SetHPageIndex(int32_t index, int32_t time) { ZQ_FORWARD(SetHPageIndex(index, time)) }
void ZqWidget::ScrollHByPages(int32_t count, int32_t time) { ZQ_FORWARD(ScrollHByPages(count, time)) }
int32_t ZqWidget::GetHPageIndex() const { ZQ_FORWARD_ANSWER(GetHPageIndex(), 0) }
void ZqWidget::SetVPageIndex(int32_t index, int32_t time) { ZQ_FORWARD(SetVPageIndex(index, time)) }
void ZqWidget::ScrollVByPages(int32_t count, int32_t time) { ZQ_FORWARD(ScrollVByPages(count, time)) }
int32_t ZqWidget::GetVPageIndex() const { ZQ_FORWARD_ANSWER(GetVPageIndex(), 0) }
void ZqWidget::SetHStepIndex(int32_t index, int32_t time) {
  if (ZqWidget* c = data_->scrollContainer) {
    const ZqPoint at = c->GetScrollPosition();
    c->SetScrollPosition(ZqPoint(index * EffectiveStep(c, true), at.y), time);
  }
}
void ZqWidget::ScrollHBySteps(int32_t count, int32_t time) { ZQ_FORWARD(ScrollHBySteps(count, time)) }
int32_t ZqWidget::GetHStepIndex() const { ZQ_FORWARD_ANSWER(GetHStepIndex(), 0) }
void ZqWidget::SetVStepIndex(int32_t index, int32_t time) {
  if (ZqWidget* c = data_->scrollContainer) {
    const ZqPoint at = c->GetScrollPosition();
    c->SetScrollPosition(ZqPoint(at.x, index * EffectiveStep(c, false)), time);
  }
}
void ZqWidget::ScrollVBySteps(int32_t count, int32_t time) { ZQ_FORWARD(ScrollVBySteps(count, time)) }
int32_t ZqWidget::GetVStepIndex() const { ZQ_FORWARD_ANSWER(GetVStepIndex(), 0) }

#undef ZQ_FORWARD
#undef ZQ_FORWARD_ANSWER

int32_t ZqWidget::GetHSnapPosition(int32_t) { return -1; }

int32_t ZqWidget::GetVSnapPosition(int32_t) { return -1; }

bool ZqWidget::GetHStepDeltas(int32_t, int32_t* previous, int32_t* next) {
  if (previous) *previous = 0;
  if (next) *next = 0;
  return false;
}

bool ZqWidget::GetVStepDeltas(int32_t, int32_t* previous, int32_t* next) {
  if (previous) *previous = 0;
  if (next) *next = 0;
  return false;
}

void ZqWidget::OnScrollBegin() {}
void ZqWidget::OnScrolled(ZqPoint) {}
void ZqWidget::OnScrollEnd() {}
void ZqWidget::OnContentResized(ZqPoint) {}

// ---- Input ----

void ZqWidget::OnPressBegin(const ZqGesture&) {}
void ZqWidget::OnPressEnd(const ZqGesture&) {}
void ZqWidget::OnPressMove(const ZqGesture&) {}
void ZqWidget::OnTap(const ZqGesture&) {}
void ZqWidget::OnFling(const ZqGesture&) {}
void ZqWidget::OnMouseDown(ZqPoint, int32_t, uint8_t) {}
void ZqWidget::OnMouseUp(bool, ZqPoint, int32_t, uint8_t) {}
void ZqWidget::OnDoubleClick(ZqPoint, int32_t, uint8_t) {}
void ZqWidget::OnMouseWheel(ZqPoint, int32_t, uint8_t) {}
void ZqWidget::OnMouseEnter(ZqPoint, uint8_t) {}
void ZqWidget::OnMouseMove(ZqPoint, uint8_t) {}
void ZqWidget::OnMouseLeave(ZqPoint, uint8_t) {}
void ZqWidget::OnMouseDrag(bool, ZqPoint, ZqPoint, uint8_t) {}
void ZqWidget::OnKeyDown(ZqKeyCode, uint8_t, bool) {}
void ZqWidget::OnChar(const char*, int32_t) {}
void ZqWidget::OnKeyUp(ZqKeyCode, uint8_t) {}
void ZqWidget::OnRawKey(ZqKeyCode, uint8_t) {}
void ZqWidget::OnFocusChanged(bool, bool) {}

bool ZqWidget::CanAcceptDrag(ZqWidget*, ZqDragData*) { return true; }
void ZqWidget::OnDragOver(ZqWidget*, bool, ZqPoint, uint8_t, ZqDragData*, uint8_t, ZqDropRecord*) {}
void ZqWidget::OnDragLeave(ZqWidget*, ZqDragData*) {}
bool ZqWidget::OnDrop(ZqWidget*, ZqPoint, ZqDragDataItem*, ZqDropRecord*) { return false; }
void ZqWidget::OnDragFeedback(bool, ZqDropRecord*) {}
void ZqWidget::OnDragEnd(bool, ZqDropRecord*) {}

void ZqWidget::OnLayerRemoved() {}
