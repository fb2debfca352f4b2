// The base behaviours of the virtual interface that the other files of the
// widget base do not define.
#include "gui/toolkit/core/zq_event_types.h"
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

bool ZqWidget::MakeScrollable(ZqPoint contentSize, uint32_t flags) {
  if (!CanScroll(contentSize, flags)) return false;
  // Building the container needs the scroll container class, which
  // registers with the toolkit; until then nothing is wrapped here.
  return data_->scrollContainer != nullptr;
}

void ZqWidget::MakeUnscrollable() {}

bool ZqWidget::IsScrollable() const { return data_->scrollContainer != nullptr; }

bool ZqWidget::CanScroll(ZqPoint, uint32_t) const { return false; }

bool ZqWidget::WantsScrollLayer() const { return true; }

void ZqWidget::SetContentSize(ZqPoint&, bool) {}
void ZqWidget::SetSnapOrigin(int32_t, int32_t) {}
void ZqWidget::SetScrollStretch(int32_t, int32_t) {}
void ZqWidget::SetScrollAnimationTime(int32_t) {}
int32_t ZqWidget::GetScrollAnimationTime() const { return 0; }
void ZqWidget::SetFlingTime(int32_t) {}
void ZqWidget::SetScrollEasing(int32_t) {}
ZqPoint ZqWidget::ContentToView(ZqPoint point) const { return point; }
ZqScrollWidget* ZqWidget::GetHScrollBar() const { return nullptr; }
ZqScrollWidget* ZqWidget::GetVScrollBar() const { return nullptr; }
void ZqWidget::SetHScrollBarMode(int32_t, bool) {}
int32_t ZqWidget::GetHScrollBarMode() const { return 0; }
void ZqWidget::SetVScrollBarMode(int32_t, bool) {}
int32_t ZqWidget::GetVScrollBarMode() const { return 0; }
void ZqWidget::SetHScrollStep(int32_t, int32_t, int32_t, bool) {}
void ZqWidget::SetHLineStep(int32_t, bool) {}
int32_t ZqWidget::GetHLineStep() const { return 0; }
int32_t ZqWidget::GetHPageSize() const { return 0; }
void ZqWidget::SetVScrollStep(int32_t, int32_t, int32_t, bool) {}
void ZqWidget::SetVLineStep(int32_t, bool) {}
int32_t ZqWidget::GetVLineStep() const { return 0; }
int32_t ZqWidget::GetVPageSize() const { return 0; }
void ZqWidget::SetScrollPosition(ZqPoint, int32_t) {}
ZqPoint ZqWidget::GetScrollPosition() const { return ZqPoint(); }
void ZqWidget::ScrollRectIntoView(const ZqRect&, int32_t) {}
void ZqWidget::SetHScrollPosition(int32_t, int32_t) {}
void ZqWidget::ScrollHBy(int32_t, int32_t) {}
void ZqWidget::SetVScrollPosition(int32_t, int32_t) {}
void ZqWidget::ScrollVBy(int32_t, int32_t) {}
void ZqWidget::SetHPageIndex(int32_t, int32_t) {}
void ZqWidget::ScrollHByPages(int32_t, int32_t) {}
int32_t ZqWidget::GetHPageIndex() const { return 0; }
void ZqWidget::SetVPageIndex(int32_t, int32_t) {}
void ZqWidget::ScrollVByPages(int32_t, int32_t) {}
int32_t ZqWidget::GetVPageIndex() const { return 0; }
void ZqWidget::SetHStepIndex(int32_t, int32_t) {}
void ZqWidget::ScrollHBySteps(int32_t, int32_t) {}
int32_t ZqWidget::GetHStepIndex() const { return 0; }
void ZqWidget::SetVStepIndex(int32_t, int32_t) {}
void ZqWidget::ScrollVBySteps(int32_t, int32_t) {}
int32_t ZqWidget::GetVStepIndex() const { return 0; }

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
