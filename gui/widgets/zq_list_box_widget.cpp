// The list box as a row store and a picture: rows, check boxes, the inline
// editor's start and end, geometry and drawing. Input is in
// zq_list_box_input.cpp.
#include "gui/widgets/zq_list_box_widget.h"

#include <algorithm>
#include <cstring>

#include "gui/toolkit/core/zq_notify_codes.h"
#include "gui/toolkit/core/zq_root_widget.h"
#include "gui/toolkit/core/zq_toolkit_options.h"
#include "gui/toolkit/core/zq_widget_flags.h"
#include "gui/toolkit/core/zq_widget_type_codes.h"
#include "gui/toolkit/core/zq_window_port.h"
#include "gui/toolkit/draw/zq_draw_context.h"
#include "gui/toolkit/draw/zq_fit_rect.h"
#include "gui/toolkit/draw/zq_image.h"
#include "gui/toolkit/draw/zq_image_db.h"
#include "gui/widgets/zq_text_edit_codes.h"
#include "gui/widgets/zq_text_edit_widget.h"

namespace {

constexpr uint32_t kListFlags = kZqFlagFocusable | kZqFlagTakesWheel | kZqFlagTimerTicks | kZqFlagOtherGestures;

}  // namespace

ZqListBoxWidget::ZqListBoxWidget(int32_t id, const ZqRect& rect, int32_t itemHeight, const ZqFont& font, int32_t,
                                 ZqColor textColor, ZqColor borderColor, ZqColor fillColor, ZqColor altBackColor,
                                 ZqColor selectedTextColor, ZqColor selectedBackColor, ZqColor hiliteColor)
    : ZqPanelWidget(id, rect, fillColor),
      itemHeight_(std::max(itemHeight, 1)),
      textColor_(textColor),
      altBackColor_(altBackColor),
      selectedTextColor_(selectedTextColor),
      selectedBackColor_(selectedBackColor),
      hiliteColor_(hiliteColor),
      textItem_(this, nullptr, font, 1, textColor, kZqTextLeft | kZqTextMiddle),
      doubleClickTime_(ZqGetDoubleClickTime()) {
  ZqPanelWidget::SetBorderColor(borderColor, false);
  textItem_.SetOffsets(2, 0);
  textItem_.SetDisabledOpacity(0.33f);
  SetRange(-1, -1, false);
  SetValue(-1, kZqNotifyProgramValueChange, false);
  SetFlags(kListFlags, true, false);
  SetFlags(kZqFlagPressGestures, false, false);
  AdoptEditor(new ZqTextEditWidget(kZqIdInlineEditor, ZqRect(0, 0, 1, 1), font, 1, textColor, fillColor));
}

ZqListBoxWidget::~ZqListBoxWidget() {
  for (LISTBOXITEM* item : items_) {
    if (item->icon) item->icon->Release();
    delete item;
  }
  items_.Clear();
  if (itemImage_) itemImage_->Release();
  textItem_.FreeText();
}

void ZqListBoxWidget::AdoptEditor(ZqTextEditWidget* editor) {
  editor_ = editor;
  AddChild(editor_, false);
  editor_->SetVisible(false, false);
}

ZqWidget* ZqListBoxWidget::Clone(bool deep) const {
  auto* copy = new ZqListBoxWidget(0, ZqRect(), 16, ZqFont(), 0, ZqColor(), ZqColor(), ZqColor(), ZqColor(),
                                   ZqColor(), ZqColor(), ZqColor());
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqListBoxWidget::CopyFrom(const ZqWidget* source, bool deep) {
  // The base copy deletes the children, the editor with them; it comes
  // back as a copy of the source's.
  ZqPanelWidget::CopyFrom(source, false);
  const auto* other = dynamic_cast<const ZqListBoxWidget*>(source);
  editIndex_ = -1;
  if (!other) {
    AdoptEditor(new ZqTextEditWidget(kZqIdInlineEditor, ZqRect(0, 0, 1, 1), textItem_.GetFont(), 1, textColor_,
                                     GetFillColor()));
    return;
  }
  itemHeight_ = other->itemHeight_;
  leftMargin_ = other->leftMargin_;
  rightMargin_ = other->rightMargin_;
  textColor_ = other->textColor_;
  altBackColor_ = other->altBackColor_;
  selectedTextColor_ = other->selectedTextColor_;
  selectedBackColor_ = other->selectedBackColor_;
  hiliteColor_ = other->hiliteColor_;
  textItem_.CopyFrom(other->textItem_, this);
  iconWidth_ = other->iconWidth_;
  iconRect_ = other->iconRect_;
  if (other->itemImage_) other->itemImage_->AddRef();
  if (itemImage_) itemImage_->Release();
  itemImage_ = other->itemImage_;
  AdoptEditor(static_cast<ZqTextEditWidget*>(other->editor_->Clone(deep)));
  extraRows_ = other->extraRows_;
  selectionMode_ = other->selectionMode_;
  editingAllowed_ = other->editingAllowed_;
  doubleClickTime_ = other->doubleClickTime_;
  disabledSelectable_ = other->disabledSelectable_;
  rightClickSelects_ = other->rightClickSelects_;
  useCheckBoxes_ = other->useCheckBoxes_;
  disabledCheckable_ = other->disabledCheckable_;
}

ZqWidgetType ZqListBoxWidget::GetType() const { return kZqTypeListBox; }

void ZqListBoxWidget::ReloadImages() {
  ZqImageDB* db = ZqImageDB::Instance();
  if (itemImage_) db->RefreshImage(itemImage_);
  for (LISTBOXITEM* item : items_) {
    if (item->icon) db->RefreshImage(item->icon);
  }
  ZqPanelWidget::ReloadImages();
}

// ---- What a derived list may change ----

bool ZqListBoxWidget::IsEditingAllowed() const { return editingAllowed_ != 0; }

ZqColor ZqListBoxWidget::GetItemTextColor(int32_t) const { return textColor_; }

ZqColor ZqListBoxWidget::GetItemBackgroundColor(int32_t index) const {
  if ((index & 1) && altBackColor_.a != 0) return altBackColor_;
  // A solid fill's colour; any other fill answers transparent.
  return GetFillColor();
}

ZqRect ZqListBoxWidget::GetItemTextRect(int32_t index) const {
  ZqRect r = GetRowRect(index);
  if (r.IsEmpty()) return r;
  r.left += leftMargin_;
  r.right -= rightMargin_;
  return r;
}

// ---- Rows ----

ZqListBoxWidget::LISTBOXITEM* ZqListBoxWidget::InsertItem(int32_t index, const char* text, ZqImage* icon,
                                                          int32_t value, int32_t id, int32_t, uint32_t flags) {
  auto* item = new LISTBOXITEM;
  ZqCopyRowText(item->text, text);
  item->id = id;
  item->icon = icon;
  if (icon) icon->AddRef();
  item->value = value;
  item->flags = flags;
  if (index < 0 || index >= items_.Count()) index = items_.Count();
  items_.Insert(index, item);
  UpdateContentSize(false);
  return item;
}

ZqListBoxWidget::LISTBOXITEM* ZqListBoxWidget::GetItem(int32_t index) const {
  return index >= 0 && index < items_.Count() ? items_[index] : nullptr;
}

int32_t ZqListBoxWidget::IndexOfItem(const LISTBOXITEM* item) const {
  return item ? items_.IndexOf(const_cast<LISTBOXITEM*>(item)) : -1;
}

bool ZqListBoxWidget::IsItemEnabled(int32_t index) const { return !IsItemDisabled(index); }

bool ZqListBoxWidget::IsItemDisabled(int32_t index) const {
  const LISTBOXITEM* item = GetItem(index);
  return item && (item->flags & kRowDisabled);
}

// ---- Selection ----

void ZqListBoxWidget::ClearSelection() {
  int32_t count = 0, first = -1, last = -1;
  for (int32_t i = 0; i < items_.Count(); ++i) {
    if (!items_[i]->selected) continue;
    if (first < 0) first = i;
    last = i;
    ++count;
  }
  // Past a handful of rows, one span costs less than a redraw each.
  const bool oneSpan = count > 10;
  for (int32_t i = first; i >= 0 && i <= last; ++i) {
    if (!items_[i]->selected) continue;
    items_[i]->selected = 0;
    if (!oneSpan) InvalidateRow(i);
  }
  if (oneSpan) InvalidateRows(first, last);
  marks_.SetAll(-1);
}

int32_t ZqListBoxWidget::GetSelectedCount() const {
  int32_t count = 0;
  for (const LISTBOXITEM* item : items_) count += item->selected ? 1 : 0;
  return count;
}

int32_t ZqListBoxWidget::GetSelectedItem(LISTBOXITEM** item) const {
  for (LISTBOXITEM* row : items_) {
    if (row->selected) {
      if (item) *item = row;
      return 1;
    }
  }
  return 0;
}

// ---- Check boxes ----

bool ZqListBoxWidget::IsItemChecked(int32_t index) const {
  const LISTBOXITEM* item = GetItem(index);
  if (!item || ((item->flags & kRowDisabled) && !disabledCheckable_)) return false;
  return item->checked != 0;
}

void ZqListBoxWidget::SetItemChecked(int32_t index, bool checked) {
  LISTBOXITEM* item = GetItem(index);
  if (item && (!(item->flags & kRowDisabled) || disabledCheckable_) && (item->checked != 0) != checked) {
    item->checked = checked ? 1 : 0;
    SendNotification(kZqNotifyListCheckChange, item);
  }
  InvalidateRow(index);
}

int32_t ZqListBoxWidget::GetCheckFrame(int32_t index) const {
  const LISTBOXITEM* item = GetItem(index);
  return ZqRowCheckFrame(IsItemChecked(index) ? 1 : 0, item && item == pressedCheckItem_);
}

// ---- Inline editing ----

void ZqListBoxWidget::BeginEditItem(LISTBOXITEM* item) {
  if (!item || !IsEditingAllowed() || editor_->IsEditing()) return;
  const int32_t index = IndexOfItem(item);
  if (index < 0) return;
  editIndex_ = index;
  ZqTextItem& look = editor_->TextItem();
  look.SetFont(textItem_.GetFont(), false);
  look.SetTextSize(textItem_.GetTextSize(), false);
  look.SetOffsets(textItem_.GetXOffset(), textItem_.GetYOffset());
  look.SetAlignment(textItem_.GetAlignment(), false);
  editor_->SetText(item->text, false);
  editor_->SetTextColor(GetItemTextColor(index), false);
  editor_->SetFillColor(GetItemBackgroundColor(index), false);
  editor_->MoveResize(GetItemTextRect(index), false);
  editor_->SetVisible(true, false);
  Invalidate();
  editor_->BeginEdit();
}

void ZqListBoxWidget::EndEdit() {
  const int32_t index = editIndex_;
  editIndex_ = -1;
  // The root would keep its focus on the hidden editor.
  ZqRootWidget* root = GetRoot();
  if (root && root->GetFocusedWidget() == editor_) SetFocus(true, true);
  editor_->SetVisible(false, false);
  InvalidateRow(index);
}

void ZqListBoxWidget::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) {
  if (sender == editor_) {
    if (code == kZqNotifyUserValueChange) {
      if (LISTBOXITEM* item = GetItem(editIndex_)) {
        char text[kZqRowTextBytes + 1];
        ZqCopyRowText(text, editor_->GetText());
        if (std::strcmp(text, item->text) != 0) {
          std::memcpy(item->text, text, sizeof text);
          SendNotification(kZqNotifyListTextChange, item);
        }
      }
    } else if (code == kZqNotifyEditEnded) {
      EndEdit();
    }
  }
  ZqPanelWidget::Notify(code, sender, data);
}

void ZqListBoxWidget::OnScrollBegin() {
  if (ZqRootWidget* root = GetRoot()) {
    root->Dismiss(kZqDismissAutoCloseLayer | (editor_->IsEditing() ? kZqDismissTextEntry : 0u));
  }
}

bool ZqListBoxWidget::AcceptsGesture(ZqPoint, int32_t kind) const { return kind == 1 && IsVisibleInTree(true); }

// ---- Options and appearance ----

void ZqListBoxWidget::SetExtraRows(int32_t rows) {
  extraRows_ = std::max(rows, 0);
  UpdateContentSize(true);
}

void ZqListBoxWidget::SetColors(ZqColor textColor, ZqColor altBackColor, ZqColor selectedTextColor,
                                ZqColor selectedBackColor, ZqColor hiliteColor) {
  textColor_ = textColor;
  altBackColor_ = altBackColor;
  selectedTextColor_ = selectedTextColor;
  selectedBackColor_ = selectedBackColor;
  hiliteColor_ = hiliteColor;
}

void ZqListBoxWidget::SetFont(const ZqFont& font, int32_t textSize) {
  textItem_.SetFont(font, false);
  textItem_.SetTextSize(textSize, false);
}

void ZqListBoxWidget::SetDisabledTextOpacity(float opacity) { textItem_.SetDisabledOpacity(opacity); }

void ZqListBoxWidget::SetIconColumn(int32_t iconWidth, const ZqRect& iconRect, ZqImage* image, bool useCheckBoxes) {
  iconWidth_ = iconWidth;
  iconRect_ = iconRect;
  if (image) image->AddRef();
  if (itemImage_) itemImage_->Release();
  itemImage_ = image;
  useCheckBoxes_ = useCheckBoxes ? 1 : 0;
}

void ZqListBoxWidget::SetMargins(int32_t left, int32_t right) {
  leftMargin_ = left;
  rightMargin_ = right;
}

void ZqListBoxWidget::SetItemHeight(int32_t height) {
  itemHeight_ = std::max(height, 1);
  if (IsScrollable()) {
    SetVLineStep(itemHeight_, false);
    UpdateContentSize(true);
  } else {
    Invalidate();
  }
}

// ---- Geometry and redraw ----

ZqRect ZqListBoxWidget::GetRowRect(int32_t index) const {
  if (index < 0 || index >= items_.Count()) return ZqRect();
  const int32_t b = !GetScrollContainer() && HasBorder() ? GetBorderWidth() : 0;
  const int64_t top = int64_t{b} + int64_t{index} * itemHeight_;
  const int64_t bottom = top + itemHeight_;
  return ZqRect(b, static_cast<int32_t>(std::min<int64_t>(top, INT32_MAX)), GetBounds().Width() - b,
                static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX)));
}

ZqListBoxWidget::LISTBOXITEM* ZqListBoxWidget::HitTest(ZqPoint point, int32_t* index, int32_t* part) const {
  const int32_t b = !GetScrollContainer() && HasBorder() ? GetBorderWidth() : 0;
  // Truncated toward zero: a point on the top border still hits row 0.
  const int32_t row = (point.y - b) / itemHeight_;
  int32_t hitPart = kPartNone;
  LISTBOXITEM* item = GetItem(row);
  if (item) {
    hitPart = kPartText;
    // The hit area starts at the row's edge, not at the left margin.
    if (iconWidth_ != 0 && point.x >= b && point.x <= b + iconWidth_) hitPart = kPartIcon;
  }
  if (index) *index = item ? row : -1;
  if (part) *part = hitPart;
  return item;
}

void ZqListBoxWidget::UpdateContentSize(bool redraw) {
  if (!IsScrollable()) {
    if (redraw) Invalidate();
    return;
  }
  const int64_t height = (int64_t{items_.Count()} + extraRows_) * itemHeight_;
  ZqPoint size(GetBounds().Width(), static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX)));
  SetContentSize(size, redraw);
}

void ZqListBoxWidget::ScrollRowIntoView(int32_t index) {
  if (!GetScrollContainer() || !GetItem(index)) return;
  const ZqRect view = GetViewportRect();
  const int32_t H = itemHeight_;
  // The first and last rows wholly inside the view.
  const int32_t first = std::max(view.top > 0 ? (view.top + H - 1) / H : 0, 0);
  const int32_t last = std::min(view.bottom / H - 1, items_.Count() - 1);
  int32_t delta = 0;
  if (index < first) {
    delta = index - first;
  } else if (index > last) {
    delta = index - last;
  }
  if (delta != 0) ScrollVBySteps(delta, GetScrollAnimationTime());
}

void ZqListBoxWidget::InvalidateRow(int32_t index) {
  const ZqRect r = GetRowRect(index);
  if (r.IsEmpty() || ZqToolkitOptionSet(kZqOptionImmediateDrawing)) {
    Invalidate();
  } else {
    InvalidateRect(&r);
  }
}

void ZqListBoxWidget::InvalidateRows(int32_t first, int32_t last) {
  const ZqRect a = GetRowRect(first);
  const ZqRect b = GetRowRect(last);
  if (a.IsEmpty() || b.IsEmpty() || ZqToolkitOptionSet(kZqOptionImmediateDrawing)) {
    Invalidate();
  } else {
    const ZqRect both = a.Union(b);
    InvalidateRect(&both);
  }
}

// ---- Drawing ----

void ZqListBoxWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  DrawBackground(context, true, clip);
  const int32_t count = items_.Count();
  if (count > 0) {
    const int32_t b = !GetScrollContainer() && HasBorder() ? GetBorderWidth() : 0;
    // Only the rows the clip meets.
    const int32_t first = std::clamp((clip.top - b) / itemHeight_, 0, count - 1);
    const ZqPoint origin = context.GetOrigin();
    for (int32_t i = first; i < count; ++i) {
      const ZqRect row = GetRowRect(i);
      if (row.top >= clip.bottom) break;
      if (!row.Intersects(clip)) continue;
      context.SetOrigin(ZqPoint(origin.x + row.left, origin.y + row.top));
      DrawItem(context, ZqRect(0, 0, row.Width(), itemHeight_), items_[i], i);
      context.SetOrigin(origin);
    }
  }
  if (!GetScrollContainer()) DrawBorder(context);
}

void ZqListBoxWidget::DrawItem(ZqDrawContext& context, const ZqRect& r, LISTBOXITEM* item, int32_t index) {
  const bool editing = index == editIndex_;
  const bool selected = item && item->selected && !editing;
  const bool separator = item && (item->flags & kRowSeparator) && !editing;
  const bool hovered = index == hoverIndex_ && !editing;
  const bool disabled = IsItemDisabled(index);
  context.FillRect(r, selected ? selectedBackColor_ : GetItemBackgroundColor(index));
  if (!item) return;
  const ZqRect textRect(r.left + leftMargin_, r.top, r.right - rightMargin_, r.bottom);
  textItem_.SetColor(selected ? selectedTextColor_ : textColor_, false);
  textItem_.SetText(item->text, false);
  if (itemDrawer_ && itemDrawer_->Draw(*this, {&context, index, item, &textItem_, r, textRect, hovered})) return;
  if (iconWidth_ != 0) {
    ZqImage* image = nullptr;
    int32_t frame = 0;
    if (useCheckBoxes_) {
      image = itemImage_;
      frame = GetCheckFrame(index);
    } else {
      image = item->icon ? item->icon : itemImage_;
      frame = item->value;
    }
    ZqRect box(textRect.left, r.top, textRect.left + iconWidth_, r.bottom);
    if (iconRect_.Width() > 0 && iconRect_.Height() > 0) {
      box = iconRect_;
      box.Offset(textRect.left, r.top);
    }
    if (image) {
      context.DrawImage(image, ZqFitRectToSize(box, image->FrameSize()), frame,
                        disabled ? textItem_.GetDisabledOpacity() : 1.0f);
    }
  }
  textItem_.Draw(context, ZqRect(textRect.left + iconWidth_, r.top, textRect.right, r.bottom), !disabled);
  if (separator) {
    context.DrawLine(ZqPoint(r.left, r.bottom - 1), ZqPoint(r.right, r.bottom - 1), textItem_.GetColor(), 0);
  }
  if (hovered) context.DrawRect(r, hiliteColor_, 0);
}

void ZqListBoxWidget::DrawItemInto(ZqDrawContext& context, const ZqRect& rect, int32_t index) {
  const ZqPoint origin = context.GetOrigin();
  context.SetOrigin(ZqPoint(origin.x + rect.left, origin.y + rect.top));
  DrawItem(context, ZqRect(0, 0, rect.Width(), rect.Height()), GetItem(index), index);
  context.SetOrigin(origin);
}
