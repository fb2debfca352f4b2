// Layout relative to the parent: margins and percentages of the parent's
// size, held by the outer widget.
#include <algorithm>

#include "gui/toolkit/core/zq_int32_clamp.h"
#include "gui/toolkit/core/zq_widget.h"
#include "gui/toolkit/core/zq_widget_data.h"

namespace {

// A percentage anchored at its start, centre or end.
int64_t Anchored(int64_t position, int64_t size, int32_t anchor) {
  if (anchor == 1) return position - size / 2;
  if (anchor == 2) return position - size;
  return position;
}

}  // namespace

void ZqWidget::ApplyLayout(bool redraw) {
  if (data_->scrollContainer || !data_->parent) return;
  // Children of a scrollable widget follow what shows of it, not its
  // content size.
  const ZqWidget* parent = data_->parent;
  const ZqWidget* frame = parent->data_->scrollContainer ? parent->data_->scrollContainer : parent;
  const int64_t pw = frame->data_->bounds.Width();
  const int64_t ph = frame->data_->bounds.Height();
  const int32_t* v = data_->layout.values;
  const ZqRect& b = data_->bounds;

  // 64 bits: a stored value may be any int32, and PW x percent with it.
  int64_t w = b.Width();
  int64_t h = b.Height();
  if (v[ZqLayout::kWidthPercent] >= 0) w = pw * v[ZqLayout::kWidthPercent] / 100;
  if (v[ZqLayout::kHeightPercent] >= 0) h = v[ZqLayout::kHeightPercent] * ph / 100;
  int64_t x = b.left;
  int64_t y = b.top;
  if (v[ZqLayout::kXPercent] >= 0) x = Anchored(pw * v[ZqLayout::kXPercent] / 100, w, v[ZqLayout::kXAnchor]);
  if (v[ZqLayout::kYPercent] >= 0) y = Anchored(ph * v[ZqLayout::kYPercent] / 100, h, v[ZqLayout::kYAnchor]);

  const int64_t left = v[ZqLayout::kLeftMargin], right = v[ZqLayout::kRightMargin];
  if (left >= 0 || right >= 0) {
    if (left < 0) {
      x = pw - right - w;
    } else {
      x = left;
      if (right >= 0) w = pw - right - left;
    }
  }
  const int64_t top = v[ZqLayout::kTopMargin], bottom = v[ZqLayout::kBottomMargin];
  if (top >= 0 || bottom >= 0) {
    if (top < 0) {
      y = ph - bottom - h;
    } else {
      y = top;
      if (bottom >= 0) h = ph - bottom - top;
    }
  }
  const ZqRect rect(ZqClampToInt32(x), ZqClampToInt32(y), ZqClampToInt32(w < 0 ? x : x + w),
                    ZqClampToInt32(h < 0 ? y : y + h));
  SetBounds(rect, redraw);
}

void ZqWidget::LayoutChildren(bool redraw) {
  // By index, re-reading the count: a child's SetBounds may change the tree.
  for (int32_t i = 0; i < GetChildCount(); ++i) {
    if (ZqWidget* entry = GetChildAt(i)) entry->ApplyLayout(false);
  }
  if (redraw) Invalidate();
}

void ZqWidget::SetXPosition(int32_t percent, int32_t anchor, bool redraw) {
  ZqWidget* w = GetOuterWidget();
  int32_t* v = w->data_->layout.values;
  percent = std::min(percent, 100);
  if (v[ZqLayout::kXPercent] == percent && v[ZqLayout::kXAnchor] == anchor) return;
  v[ZqLayout::kXPercent] = percent;
  v[ZqLayout::kXAnchor] = anchor;
  w->ApplyLayout(redraw);
}

void ZqWidget::SetYPosition(int32_t percent, int32_t anchor, bool redraw) {
  ZqWidget* w = GetOuterWidget();
  int32_t* v = w->data_->layout.values;
  percent = std::min(percent, 100);
  if (v[ZqLayout::kYPercent] == percent && v[ZqLayout::kYAnchor] == anchor) return;
  v[ZqLayout::kYPercent] = percent;
  v[ZqLayout::kYAnchor] = anchor;
  w->ApplyLayout(redraw);
}

void ZqWidget::SetWidthPercent(int32_t percent) {
  ZqWidget* w = GetOuterWidget();
  int32_t& stored = w->data_->layout.values[ZqLayout::kWidthPercent];
  percent = std::min(percent, 100);
  if (stored == percent) return;
  stored = percent;
  w->ApplyLayout(false);
}

void ZqWidget::SetHeightPercent(int32_t percent) {
  ZqWidget* w = GetOuterWidget();
  int32_t& stored = w->data_->layout.values[ZqLayout::kHeightPercent];
  percent = std::min(percent, 100);
  if (stored == percent) return;
  stored = percent;
  w->ApplyLayout(false);
}

int32_t ZqWidget::GetXPosition(int32_t* anchor) const {
  const int32_t* v = GetOuterWidget()->data_->layout.values;
  if (anchor) *anchor = v[ZqLayout::kXAnchor];
  return v[ZqLayout::kXPercent];
}

int32_t ZqWidget::GetYPosition(int32_t* anchor) const {
  const int32_t* v = GetOuterWidget()->data_->layout.values;
  if (anchor) *anchor = v[ZqLayout::kYAnchor];
  return v[ZqLayout::kYPercent];
}

int32_t ZqWidget::GetWidthPercent() const { return GetOuterWidget()->data_->layout.values[ZqLayout::kWidthPercent]; }

int32_t ZqWidget::GetHeightPercent() const { return GetOuterWidget()->data_->layout.values[ZqLayout::kHeightPercent]; }

void ZqWidget::SetLayoutValue(int32_t index, int32_t value, bool redraw) {
  if (index < 0 || index >= ZqLayout::kCount) return;
  ZqWidget* w = GetOuterWidget();
  int32_t& stored = w->data_->layout.values[index];
  if (stored == value) return;
  stored = value;
  w->ApplyLayout(redraw);
}

int32_t ZqWidget::GetLayoutValue(int32_t index) const {
  if (index < 0 || index >= ZqLayout::kCount) return -1;
  return GetOuterWidget()->data_->layout.values[index];
}

void ZqWidget::CopyLayoutFrom(const ZqWidget* other) {
  if (!other) return;
  // A copy first: other may be this widget, whose values change on the way.
  const ZqLayout from = other->GetOuterWidget()->data_->layout;
  const int32_t* v = from.values;
  for (int32_t margin :
       {ZqLayout::kTopMargin, ZqLayout::kBottomMargin, ZqLayout::kLeftMargin, ZqLayout::kRightMargin}) {
    SetLayoutValue(margin, v[margin], false);
  }
  SetXPosition(v[ZqLayout::kXPercent], v[ZqLayout::kXAnchor], false);
  SetYPosition(v[ZqLayout::kYPercent], v[ZqLayout::kYAnchor], false);
  SetWidthPercent(v[ZqLayout::kWidthPercent]);
  SetHeightPercent(v[ZqLayout::kHeightPercent]);
}

void ZqWidget::ClearLayout() {
  int32_t* v = GetOuterWidget()->data_->layout.values;
  for (int32_t i = ZqLayout::kTopMargin; i <= ZqLayout::kHeightPercent; ++i) v[i] = -1;
}
