// The grid's items, layout and geometry; selection and input are in
// zq_grid_selection.cpp, drawing in zq_grid_draw.cpp.
#include "gui/widgets/zq_grid_widget.h"

#include <cstdlib>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_row_text.h"

namespace {

void Retain(ZqImage* image) {
  if (image) image->AddRef();
}

void Release(ZqImage* image) {
  if (image) image->Release();
}

}  // namespace

ZqGridWidget::ZqGridWidget(int32_t id)
    : ZqPanelWidget(id),
      textItem_(this, nullptr, ZqFont(), 12, ZqColor(0, 0, 0, 255), kZqTextCenter | kZqTextMiddle) {
  disabledColor = ZqColor(128, 128, 128, 64);
  SetRange(-1, -1, false);
  SetValue(-1, kZqNotifyProgramValueChange, false);
  SetFlags(kZqFlagFocusable | kZqFlagTakesWheel | kZqFlagTimerTicks | kZqFlagOtherGestures, true, false);
  SetFlags(kZqFlagPressGestures, false, false);
}

ZqGridWidget::~ZqGridWidget() {
  for (GRIDITEM* item : items_) {
    Release(item->icon);
    delete item;
  }
  Release(itemImage_);
  textItem_.FreeText();
}

ZqWidget* ZqGridWidget::Clone(bool deep) const {
  auto* copy = new ZqGridWidget(0);
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqGridWidget::CopyFrom(const ZqWidget* source, bool deep) {
  ZqWidget::CopyFrom(source, deep);
  const auto* grid = dynamic_cast<const ZqGridWidget*>(source);
  if (!grid) return;
  disabledColor = grid->disabledColor;
  fixedColumnCount_ = grid->fixedColumnCount_;
  itemWidth_ = grid->itemWidth_;
  itemHeight_ = grid->itemHeight_;
  paddingX_ = grid->paddingX_;
  paddingY_ = grid->paddingY_;
  marginX_ = grid->marginX_;
  marginY_ = grid->marginY_;
  textColor_ = grid->textColor_;
  selectedTextColor_ = grid->selectedTextColor_;
  selectedBackColor_ = grid->selectedBackColor_;
  hiliteTextColor_ = grid->hiliteTextColor_;
  hiliteBackColor_ = grid->hiliteBackColor_;
  itemCornerRadius_ = grid->itemCornerRadius_;
  textItem_.CopyFrom(grid->textItem_, this);
  iconRect_ = grid->iconRect_;
  iconScaleMode_ = grid->iconScaleMode_;
  iconPlacement_ = grid->iconPlacement_;
  iconSpacing_ = grid->iconSpacing_;
  Retain(grid->itemImage_);
  Release(itemImage_);
  itemImage_ = grid->itemImage_;
  selectionMode_ = grid->selectionMode_;
  disabledSelectable_ = grid->disabledSelectable_;
  rightClickSelects_ = grid->rightClickSelects_;
}

ZqWidgetType ZqGridWidget::GetType() const { return kZqTypeGrid; }

void ZqGridWidget::SetBounds(const ZqRect& rect, bool redraw) {
  ZqPanelWidget::SetBounds(rect, false);
  UpdateLayout(false);
  if (redraw) Invalidate();
}

void ZqGridWidget::ReloadImages() {
  ZqImageDB* db = ZqImageDB::Instance();
  if (itemImage_) db->RefreshImage(itemImage_);
  for (GRIDITEM* item : items_) {
    if (item->icon) db->RefreshImage(item->icon);
  }
  ZqPanelWidget::ReloadImages();
}

void ZqGridWidget::OnContentResized(ZqPoint) {
  if (layoutBusy_) return;
  layoutBusy_ = 1;
  UpdateLayout(true);
  layoutBusy_ = 0;
}

// ---- Items ----

ZqGridWidget::GRIDITEM* ZqGridWidget::InsertItem(int32_t index, const char* label, ZqImage* icon, int32_t value,
                                                 int32_t id) {
  auto* item = new GRIDITEM;
  ZqCopyRowText(item->label, label);
  item->id = id;
  Retain(icon);
  item->icon = icon;
  item->value = value;
  if (index < 0 || index >= items_.Count()) index = items_.Count();
  items_.Insert(index, item);
  UpdateLayout(false);
  return item;
}

ZqGridWidget::GRIDITEM* ZqGridWidget::GetItem(int32_t index) const {
  return index >= 0 && index < items_.Count() ? items_[index] : nullptr;
}

int32_t ZqGridWidget::FindItemIndexById(int32_t id) const {
  for (int32_t i = 0; i < items_.Count(); ++i) {
    if (items_[i]->id == id) return i;
  }
  return -1;
}

bool ZqGridWidget::IsItemEnabled(int32_t index) const { return !IsItemDisabled(index); }

bool ZqGridWidget::IsItemDisabled(int32_t index) const {
  const GRIDITEM* item = GetItem(index);
  return item && (item->flags & kItemDisabled) != 0;
}

// ---- Layout ----

void ZqGridWidget::SetItemSize(ZqPoint size) {
  itemWidth_ = size.x;
  itemHeight_ = size.y;
  SetHLineStep(itemWidth_ + 2 * paddingX_, false);
  SetVLineStep(itemHeight_ + 2 * paddingY_, false);
  UpdateLayout(true);
}

void ZqGridWidget::SetPadding(int32_t x, int32_t y) {
  paddingX_ = x;
  paddingY_ = y;
  SetHLineStep(itemWidth_ + 2 * paddingX_, false);
  SetVLineStep(itemHeight_ + 2 * paddingY_, false);
  UpdateLayout(true);
}

void ZqGridWidget::SetMargins(int32_t x, int32_t y) {
  marginX_ = x;
  marginY_ = y;
  SetSnapOrigin(x, y);
  UpdateLayout(true);
}

void ZqGridWidget::SetFixedColumnCount(int32_t count) {
  fixedColumnCount_ = count;
  UpdateLayout(true);
}

void ZqGridWidget::UpdateLayout(bool redraw) {
  const int32_t pitchX = itemWidth_ + 2 * paddingX_;
  const int32_t pitchY = itemHeight_ + 2 * paddingY_;
  int32_t columns = fixedColumnCount_;
  if (columns == 0) {
    const int32_t available = GetScrollContainer() ? GetBounds().Width() : GetContentRect().Width();
    columns = pitchX == 0 ? 0 : (available - 2 * marginX_) / pitchX;
    if (columns < 0) columns = 0;
  }
  // A grid too narrow for one cell still shows every item, one a row.
  columnCount_ = columns < 1 ? 1 : columns;
  rowCount_ = (items_.Count() + columnCount_ - 1) / columnCount_;
  if (GetScrollContainer()) {
    ZqPoint size(GetBounds().Width(), rowCount_ * pitchY + 2 * marginY_);
    SetContentSize(size, false);
  }
  if (redraw) Invalidate();
}

// ---- Geometry ----

ZqRect ZqGridWidget::GetItemRect(int32_t index) const {
  if (index < 0 || index >= items_.Count()) return ZqRect();
  const int32_t px = std::abs(itemWidth_) + 2 * paddingX_;
  const int32_t py = std::abs(itemHeight_) + 2 * paddingY_;
  int32_t left = px * (index % columnCount_) + marginX_;
  int32_t top = py * (index / columnCount_) + marginY_;
  if (!GetScrollContainer() && HasBorder()) {
    left -= GetBorderWidth();
    top -= GetBorderWidth();
  }
  return ZqRect(left + paddingX_, top + paddingY_, left + px - paddingX_, top + py - paddingY_);
}

ZqGridWidget::GRIDITEM* ZqGridWidget::HitTest(ZqPoint point, int32_t* index) const {
  // GetItemRect's cells walked in index order without its division per item.
  const ZqRect first = GetItemRect(0);
  const int32_t px = std::abs(itemWidth_) + 2 * paddingX_;
  const int32_t py = std::abs(itemHeight_) + 2 * paddingY_;
  ZqRect r = first;
  for (int32_t i = 0, column = 0; i < items_.Count(); ++i) {
    if (r.Contains(point)) {
      if (index) *index = i;
      return items_[i];
    }
    if (++column == columnCount_) {
      column = 0;
      r.Offset(-px * (columnCount_ - 1), py);
    } else {
      r.Offset(px, 0);
    }
  }
  if (index) *index = -1;
  return nullptr;
}

void ZqGridWidget::ScrollItemIntoView(int32_t index) {
  if (!GetScrollContainer() || !GetItem(index)) return;
  ScrollRectIntoView(GetItemRect(index), GetScrollAnimationTime());
}

void ZqGridWidget::InvalidateItem(int32_t index) {
  const ZqRect rect = GetItemRect(index);
  if (rect.IsEmpty() || ZqToolkitOptionSet(kZqOptionImmediateDrawing)) {
    Invalidate();
    return;
  }
  InvalidateRect(&rect);
}

void ZqGridWidget::InvalidateItems(int32_t first, int32_t last) {
  const ZqRect a = GetItemRect(first);
  const ZqRect b = GetItemRect(last);
  if (a.IsEmpty() || b.IsEmpty() || ZqToolkitOptionSet(kZqOptionImmediateDrawing)) {
    Invalidate();
    return;
  }
  const ZqRect rect = a.Union(b);
  InvalidateRect(&rect);
}

int32_t ZqGridWidget::IndexAbove(int32_t index) const {
  if (!GetItem(index) || index < columnCount_) return -1;
  return index - columnCount_;
}

int32_t ZqGridWidget::IndexBelow(int32_t index) const {
  if (!GetItem(index)) return -1;
  const int32_t below = index + columnCount_;
  return below < items_.Count() ? below : -1;
}

int32_t ZqGridWidget::IndexLeft(int32_t index) const {
  if (!GetItem(index) || index % columnCount_ == 0) return -1;
  return index - 1;
}

int32_t ZqGridWidget::IndexRight(int32_t index) const {
  if (!GetItem(index) || index % columnCount_ == columnCount_ - 1 || index + 1 >= items_.Count()) return -1;
  return index + 1;
}

// ---- Appearance ----

void ZqGridWidget::SetColors(ZqColor text, ZqColor selectedText, ZqColor selectedBack, ZqColor hiliteText,
                             ZqColor hiliteBack) {
  textColor_ = text;
  selectedTextColor_ = selectedText;
  selectedBackColor_ = selectedBack;
  hiliteTextColor_ = hiliteText;
  hiliteBackColor_ = hiliteBack;
}

void ZqGridWidget::SetFont(const ZqFont& font, int32_t textSize) {
  textItem_.SetFont(font, false);
  textItem_.SetTextSize(textSize, false);
}

void ZqGridWidget::SetDisabledTextOpacity(float opacity) { textItem_.SetDisabledOpacity(opacity); }

void ZqGridWidget::SetItemImage(ZqImage* image) {
  Retain(image);
  Release(itemImage_);
  itemImage_ = image;
  Invalidate();
}

void ZqGridWidget::SetIconLayout(const ZqRect& iconRect, int32_t scaleMode, int32_t placement, int32_t spacing) {
  iconRect_ = iconRect;
  iconScaleMode_ = scaleMode;
  iconPlacement_ = placement;
  iconSpacing_ = spacing;
  Invalidate();
}

ZqColor ZqGridWidget::GetItemTextColor() const { return textColor_; }

ZqColor ZqGridWidget::GetItemBackgroundColor(int32_t) const { return ZqColor(0, 0, 0, 0); }
