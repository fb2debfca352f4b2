/*
 * Joins a header strip and a scrolling body into one table widget. Both get their columns in the
 * same order, so that a title and its cells share one index. Sort changes rise from the header to
 * Notify, which passes them on as the table's own notifications and then calls Resort to reorder
 * the rows. Border, header height and the body's vertical bar are turned into layout margins,
 * which have to be worked out again when one of them changes. The scroll methods hand their calls
 * to the body and do nothing, or return an empty value, while there is no body.
 */
#include "gui/widgets/zq_table_widget.h"

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_widget_data.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/widgets/zq_scroll_widget.h"

ZqTableWidget::ZqTableWidget(int32_t id) : ZqTableWidget(id, ZqTableAppearance()) {}

ZqTableWidget::ZqTableWidget(int32_t id, const ZqTableAppearance& appearance)
    : ZqPanelWidget(id, ZqRect(0, 0, 1, 1), ZqColor(0, 0, 0, 255)) {
  // Named base calls skip the overrides here, whose margin work has no header or body to act on
  // yet.
  ZqPanelWidget::SetBorderColor(appearance.borderColor, true);
  ZqPanelWidget::SetBorderWidth(appearance.borderWidth, true);
  // While this runs, header_ and content_ are still null, yet the header's constructor already
  // calls SetFill on the table; the null check there allows for it.
  header_ = new ZqTableHeaderWidget(this, appearance);
  AddChild(header_, false);
  content_ = new ZqTableContentWidget(this, appearance);
  AddChild(content_, false);
}

ZqTableWidget::~ZqTableWidget() = default;

ZqWidgetType ZqTableWidget::GetType() const { return kZqTypeTable; }

bool ZqTableWidget::CanScroll(ZqPoint, uint32_t) const { return false; }

// ---- Columns and looks ----

ZqTableHeaderWidget::COLUMN_HEADER* ZqTableWidget::AddColumn(int32_t width, uint8_t contentAlignment,
                                                             int32_t contentOffsetX, int32_t columnId,
                                                             const char* label, uint8_t headerAlignment) {
  // Header and body columns are added in step and with the same width, so that titles stand above
  // their cells.
  ZqTableHeaderWidget::COLUMN_HEADER* column = header_->AddColumn(width, columnId, label, headerAlignment);
  content_->InsertColumn(width, contentAlignment, contentOffsetX);
  Invalidate();
  return column;
}

// The new top margin of the body is the header height plus the border: height 24 and border 1 give
// 25, and height 0 gives 1 with the header hidden.
void ZqTableWidget::SetHeaderHeight(int32_t height) {
  const ZqRect r = header_->GetOuterBounds();
  header_->SetBounds(ZqRect(r.left, r.top, r.right, r.top + height), false);
  header_->SetVisible(height != 0, false);
  if (height > 0) {
    ZqPoint size(header_->GetBounds().Width(), height);
    header_->SetContentSize(size, false);
  }
  content_->SetLayoutValue(ZqLayout::kTopMargin, height + EffectiveBorder(), false);
  Invalidate();
}

int32_t ZqTableWidget::GetHeaderHeight() const { return header_ ? header_->GetOuterBounds().Height() : 0; }

void ZqTableWidget::SetRowHeight(int32_t height) { content_->SetRowHeight(height); }

void ZqTableWidget::SetFont(const ZqFont& font, int32_t textSize) { content_->SetFont(font, textSize); }

void ZqTableWidget::SetRowColors(const ZqColor text[3], const ZqColor background[3]) {
  content_->SetRowColors(text, background);
}

void ZqTableWidget::SetGridColor(ZqColor color) { content_->SetGridColor(color); }

int32_t ZqTableWidget::GetSortColumn() const { return header_ ? header_->GetValue() : -1; }

// Sorts the rows by the header's present column and direction. Without a comparator it leaves them
// as they are. If the header's value is not a column index, the lookups give id 0, null data and
// ascending order.
void ZqTableWidget::Resort() {
  if (!comparator_ || !content_ || !header_) return;
  const int32_t column = header_->GetValue();
  content_->SortRows(comparator_, header_->GetColumnId(column), header_->GetColumnUserData(column),
                     header_->IsColumnDescending(column) ? 1 : 0);
}

// ---- Border and fill ----

int32_t ZqTableWidget::EffectiveBorder() const { return HasBorder() ? GetBorderWidth() : 0; }

int32_t ZqTableWidget::VisibleVBarWidth() const {
  const ZqScrollWidget* bar = content_ ? content_->GetVScrollBar() : nullptr;
  return bar && bar->IsVisibleInTree(false) ? bar->GetBounds().Width() : 0;
}

void ZqTableWidget::KeepHeaderOffVerticalBar() {
  if (header_) header_->SetLayoutValue(ZqLayout::kRightMargin, EffectiveBorder() + VisibleVBarWidth(), false);
}

// Sets the margins of both children from the border. The header ends left of a visible vertical
// bar while the body keeps the whole width, since the bar is part of it: border 1 and bar 15 give
// the header a right margin of 16, the body 1. Without withBar the header gets 1 as well.
void ZqTableWidget::ApplyMargins(bool withBar) {
  const int32_t b = EffectiveBorder();
  if (content_) {
    content_->SetLayoutValue(ZqLayout::kLeftMargin, b, false);
    content_->SetLayoutValue(ZqLayout::kRightMargin, b, false);
    content_->SetLayoutValue(ZqLayout::kBottomMargin, b, false);
    content_->SetLayoutValue(ZqLayout::kTopMargin, GetHeaderHeight() + b, false);
  }
  if (header_) {
    header_->SetLayoutValue(ZqLayout::kLeftMargin, b, false);
    header_->SetLayoutValue(ZqLayout::kTopMargin, b, false);
    header_->SetLayoutValue(ZqLayout::kRightMargin, b + (withBar ? VisibleVBarWidth() : 0), false);
  }
}

void ZqTableWidget::SetBorderWidth(int32_t width, bool redraw) {
  ZqPanelWidget::SetBorderWidth(width, false);
  ApplyMargins(true);
  if (redraw) Invalidate();
}

void ZqTableWidget::SetBorderColor(ZqColor color, bool redraw) {
  ZqPanelWidget::SetBorderColor(color, false);
  ApplyMargins(true);
  if (redraw) Invalidate();
}

// The header is not given the fill: its SetFill calls this method, and passing it back would never
// end. The body is set without a redraw because the panel's call below decides on that.
void ZqTableWidget::SetFill(const ZqFill& fill, bool redraw) {
  if (content_) content_->SetFill(fill, false);
  ZqPanelWidget::SetFill(fill, redraw);
}

void ZqTableWidget::SetFillColor(ZqColor color, bool redraw) {
  if (content_) content_->SetFillColor(color, false);
  ZqPanelWidget::SetFillColor(color, redraw);
}

// ---- Notifications ----

void ZqTableWidget::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) {
  // A value change of the header is a new sort column, one of a chevron image a new direction. The
  // ancestor test leaves out a widget elsewhere that happens to have the same id. The notification
  // goes out before the rows are sorted.
  if ((code == kZqNotifyUserValueChange || code == kZqNotifyProgramValueChange) && sender &&
      (sender->GetId() == kZqIdChevron || sender->GetId() == kZqIdTableHeader) && header_ &&
      (sender == header_ || header_->IsAncestorOf(sender))) {
    SendNotification(sender->GetId() == kZqIdChevron ? kZqNotifyTableSortDirection : kZqNotifyTableSortColumn, data);
    Resort();
    return;
  }
  // The drawn triangle has no value change, so its column header sends the direction code itself.
  // It is sent again from the table, and the check against this keeps the table from handling its
  // own notification.
  if (code == kZqNotifyTableSortDirection && sender != this && header_ && header_->IsAncestorOf(sender)) {
    SendNotification(code, data);
    Resort();
    return;
  }
  if (sender && (sender == content_ || sender == header_)) {
    if ((code == kZqNotifyTableRowActivate || code == kZqNotifyTableRowRightPress) && data) {
      // The event is copied so that the body's own stays as it was while the point is moved into
      // table coordinates: point (10, 5) in a body at (1, 25) becomes (11, 30). The copy lives on
      // the stack, so listeners must not keep the pointer.
      ZqTableRowEvent event = *static_cast<const ZqTableRowEvent*>(data);
      event.point = event.point + sender->GetOffsetInAncestor(this);
      SendNotification(code, &event);
      return;
    }
    if (code == kZqNotifyTableSelection) {
      SendNotification(code, data);
      return;
    }
  }
  ZqPanelWidget::Notify(code, sender, data);
}

// ---- The scroll interface, through to the body ----

void ZqTableWidget::SetContentSize(ZqPoint& size, bool redraw) {
  if (content_) content_->SetContentSize(size, redraw);
}
void ZqTableWidget::SetSnapOrigin(int32_t x, int32_t y) {
  if (content_) content_->SetSnapOrigin(x, y);
}
void ZqTableWidget::SetScrollStretch(int32_t x, int32_t y) {
  if (content_) content_->SetScrollStretch(x, y);
}
void ZqTableWidget::SetScrollAnimationTime(int32_t milliseconds) {
  if (content_) content_->SetScrollAnimationTime(milliseconds);
}
int32_t ZqTableWidget::GetScrollAnimationTime() const { return content_ ? content_->GetScrollAnimationTime() : 0; }
void ZqTableWidget::SetFlingTime(int32_t milliseconds) {
  if (content_) content_->SetFlingTime(milliseconds);
}
void ZqTableWidget::SetScrollEasing(int32_t curve) {
  if (content_) content_->SetScrollEasing(curve);
}
// These are the body's bars; the header is set to have none.
ZqScrollWidget* ZqTableWidget::GetHScrollBar() const { return content_ ? content_->GetHScrollBar() : nullptr; }
ZqScrollWidget* ZqTableWidget::GetVScrollBar() const { return content_ ? content_->GetVScrollBar() : nullptr; }
void ZqTableWidget::SetHScrollBarMode(int32_t mode, bool redraw) {
  if (content_) content_->SetHScrollBarMode(mode, redraw);
}
int32_t ZqTableWidget::GetHScrollBarMode() const { return content_ ? content_->GetHScrollBarMode() : 0; }
// This does not touch the header's right margin; KeepHeaderOffVerticalBar does that once the bar
// has appeared or gone.
void ZqTableWidget::SetVScrollBarMode(int32_t mode, bool redraw) {
  if (content_) content_->SetVScrollBarMode(mode, redraw);
}
int32_t ZqTableWidget::GetVScrollBarMode() const { return content_ ? content_->GetVScrollBarMode() : 0; }
void ZqTableWidget::SetHScrollStep(int32_t lineStep, int32_t pageSize, int32_t snapMode, bool redraw) {
  if (content_) content_->SetHScrollStep(lineStep, pageSize, snapMode, redraw);
}
void ZqTableWidget::SetHLineStep(int32_t step, bool redraw) {
  if (content_) content_->SetHLineStep(step, redraw);
}
int32_t ZqTableWidget::GetHLineStep() const { return content_ ? content_->GetHLineStep() : 0; }
int32_t ZqTableWidget::GetHPageSize() const { return content_ ? content_->GetHPageSize() : 0; }
void ZqTableWidget::SetVScrollStep(int32_t lineStep, int32_t pageSize, int32_t snapMode, bool redraw) {
  if (content_) content_->SetVScrollStep(lineStep, pageSize, snapMode, redraw);
}
void ZqTableWidget::SetVLineStep(int32_t step, bool redraw) {
  if (content_) content_->SetVLineStep(step, redraw);
}
int32_t ZqTableWidget::GetVLineStep() const { return content_ ? content_->GetVLineStep() : 0; }
int32_t ZqTableWidget::GetVPageSize() const { return content_ ? content_->GetVPageSize() : 0; }
void ZqTableWidget::SetScrollPosition(ZqPoint position, int32_t time) {
  if (content_) content_->SetScrollPosition(position, time);
}
ZqPoint ZqTableWidget::GetScrollPosition() const { return content_ ? content_->GetScrollPosition() : ZqPoint(); }
void ZqTableWidget::ScrollRectIntoView(const ZqRect& rect, int32_t time) {
  if (content_) content_->ScrollRectIntoView(rect, time);
}
void ZqTableWidget::SetHScrollPosition(int32_t x, int32_t time) {
  if (content_) content_->SetHScrollPosition(x, time);
}
void ZqTableWidget::ScrollHBy(int32_t dx, int32_t time) {
  if (content_) content_->ScrollHBy(dx, time);
}
void ZqTableWidget::SetVScrollPosition(int32_t y, int32_t time) {
  if (content_) content_->SetVScrollPosition(y, time);
}
void ZqTableWidget::ScrollVBy(int32_t dy, int32_t time) {
  if (content_) content_->ScrollVBy(dy, time);
}
void ZqTableWidget::SetHPageIndex(int32_t index, int32_t time) {
  if (content_) content_->SetHPageIndex(index, time);
}
void ZqTableWidget::ScrollHByPages(int32_t count, int32_t time) {
  if (content_) content_->ScrollHByPages(count, time);
}
// A result of 0 can also mean that there is no body.
int32_t ZqTableWidget::GetHPageIndex() const { return content_ ? content_->GetHPageIndex() : 0; }
void ZqTableWidget::SetVPageIndex(int32_t index, int32_t time) {
  if (content_) content_->SetVPageIndex(index, time);
}
void ZqTableWidget::ScrollVByPages(int32_t count, int32_t time) {
  if (content_) content_->ScrollVByPages(count, time);
}
int32_t ZqTableWidget::GetVPageIndex() const { return content_ ? content_->GetVPageIndex() : 0; }
void ZqTableWidget::SetHStepIndex(int32_t index, int32_t time) {
  if (content_) content_->SetHStepIndex(index, time);
}
void ZqTableWidget::ScrollHBySteps(int32_t count, int32_t time) {
  if (content_) content_->ScrollHBySteps(count, time);
}
int32_t ZqTableWidget::GetHStepIndex() const { return content_ ? content_->GetHStepIndex() : 0; }
void ZqTableWidget::SetVStepIndex(int32_t index, int32_t time) {
  if (content_) content_->SetVStepIndex(index, time);
}
void ZqTableWidget::ScrollVBySteps(int32_t count, int32_t time) {
  if (content_) content_->ScrollVBySteps(count, time);
}
int32_t ZqTableWidget::GetVStepIndex() const { return content_ ? content_->GetVStepIndex() : 0; }
