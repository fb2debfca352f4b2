// The tree as an outline and a picture: items, the visible rows, expansion,
// check states, the inline editor's start and end, layout, geometry and
// drawing. Input and selection are in zq_tree_input.cpp.
#include "gui/widgets/zq_tree_widget.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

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
#include "gui/toolkit/draw/zq_memory_draw_context_cairo.h"
#include "gui/widgets/zq_draw_arrow.h"
#include "gui/widgets/zq_text_edit_codes.h"
#include "gui/widgets/zq_text_edit_widget.h"

namespace {

constexpr uint32_t kTreeFlags = kZqFlagFocusable | kZqFlagTakesWheel | kZqFlagTimerTicks | kZqFlagOtherGestures;
// Room right of the widest item in a scrolled tree's content.
constexpr int32_t kContentSlack = 10;

}  // namespace

// Builds an empty outline around root_, an item that is never shown or listed, so the rest of the
// code can treat top-level items as children like others. A row height below 1 is raised to 1
// because HitTest and Draw divide by it.
ZqTreeWidget::ZqTreeWidget(int32_t id, const ZqRect& rect, int32_t rowHeight, const ZqFont& font, int32_t textSize,
                           ZqColor textColor, ZqColor borderColor, ZqColor fillColor, ZqColor selectedTextColor,
                           ZqColor selectedBackColor, ZqColor hiliteColor)
    : ZqPanelWidget(id, rect, fillColor),
      root_(new TREEITEM),
      rowHeight_(std::max(rowHeight, 1)),
      textColor_(textColor),
      selectedTextColor_(selectedTextColor),
      selectedBackColor_(selectedBackColor),
      hiliteColor_(hiliteColor),
      textItem_(this, nullptr, font, textSize, textColor, kZqTextLeft | kZqTextMiddle),
      doubleClickTime_(ZqGetDoubleClickTime()) {
  // root_ has to count as expanded: AddItem rebuilds the visible rows only under an expanded
  // parent, and ExpandItem refuses root_.
  root_->id = -1;
  root_->expanded = 1;
  ZqPanelWidget::SetBorderColor(borderColor, false);
  textItem_.SetOffsets(2, 0);
  textItem_.SetDisabledOpacity(0.33f);
  SetRange(-1, -1, false);
  SetValue(-1, kZqNotifyProgramValueChange, false);
  SetFlags(kTreeFlags, true, false);
  SetFlags(kZqFlagPressGestures, false, false);
  // The editor starts hidden at one pixel; BeginEditItem gives it the real rectangle, font and
  // colours when it is needed.
  AdoptEditor(new ZqTextEditWidget(kZqIdInlineEditor, ZqRect(0, 0, 1, 1), font, textSize, textColor, fillColor));
}

ZqTreeWidget::~ZqTreeWidget() {
  // allItems_ holds what AddItem made, hidden items included, so no walk down the children is
  // needed. root_ is not in that list and is deleted on its own.
  for (TREEITEM* item : allItems_) DeleteItem(item);
  delete root_;
  if (itemImage_) itemImage_->Release();
  if (chevronImage_) chevronImage_->Release();
  textItem_.FreeText();
}

// Gives back the icon reference taken in AddItem. The item is not taken out of allItems_,
// visibleRows_ or its parent's children; the two callers either clear those lists or are
// destroying the tree.
void ZqTreeWidget::DeleteItem(TREEITEM* item) {
  if (item->icon) item->icon->Release();
  delete item;
}

// Stores the pointer and hands the editor to the tree as a child. An earlier editor is not deleted
// here, so it must be gone by then, as it is after the base copy in CopyFrom.
void ZqTreeWidget::AdoptEditor(ZqTextEditWidget* editor) {
  editor_ = editor;
  AddChild(editor_, false);
  editor_->SetVisible(false, false);
}

ZqWidget* ZqTreeWidget::Clone(bool deep) const {
  // The constructor arguments are placeholders that CopyFrom overwrites. The copy has the settings
  // but no items.
  auto* copy = new ZqTreeWidget(0, ZqRect(), 0, ZqFont(), 1, ZqColor(), ZqColor(), ZqColor(), ZqColor(), ZqColor(),
                                ZqColor());
  copy->CopyFrom(this, deep);
  return copy;
}

void ZqTreeWidget::CopyFrom(const ZqWidget* source, bool deep) {
  // The base copy deletes the children, the editor with them.
  ZqPanelWidget::CopyFrom(source, false);
  // A source that is not a tree gives only what the panel copies. The tree then still needs a new
  // editor, built from its own font and colours, since other methods use editor_ without a null
  // test.
  const auto* other = dynamic_cast<const ZqTreeWidget*>(source);
  // The edit in progress ended with the deleted editor, so no item may stay marked as edited;
  // DrawItem would go on drawing it without its selection and hover.
  editItem_ = nullptr;
  if (!other) {
    AdoptEditor(new ZqTextEditWidget(kZqIdInlineEditor, ZqRect(0, 0, 1, 1), textItem_.GetFont(),
                                     textItem_.GetTextSize(), textColor_, GetFillColor()));
    return;
  }
  rowHeight_ = other->rowHeight_;
  indent_ = other->indent_;
  rightMargin_ = other->rightMargin_;
  textColor_ = other->textColor_;
  chevronColor_ = other->chevronColor_;
  selectedTextColor_ = other->selectedTextColor_;
  selectedBackColor_ = other->selectedBackColor_;
  hiliteColor_ = other->hiliteColor_;
  chevronSize_ = other->chevronSize_;
  textItem_.CopyFrom(other->textItem_, this);
  AdoptEditor(static_cast<ZqTextEditWidget*>(other->editor_->Clone(deep)));
  selectionMode_ = other->selectionMode_;
  editingAllowed_ = other->editingAllowed_;
  useCheckBoxes_ = other->useCheckBoxes_;
  // The new reference is taken before the old one is released, so the image survives when both
  // trees already share it.
  if (other->itemImage_) other->itemImage_->AddRef();
  if (itemImage_) itemImage_->Release();
  itemImage_ = other->itemImage_;
  iconWidth_ = other->iconWidth_;
  iconRect_ = other->iconRect_;
  useContainerIcons_ = other->useContainerIcons_;
}

ZqWidgetType ZqTreeWidget::GetType() const { return kZqTypeTree; }

void ZqTreeWidget::ReloadImages() {
  ZqImageDB* db = ZqImageDB::Instance();
  if (itemImage_) db->RefreshImage(itemImage_);
  // Goes through hidden items too, so a branch opened later shows refreshed icons.
  for (TREEITEM* item : allItems_) {
    if (item->icon) db->RefreshImage(item->icon);
  }
  ZqPanelWidget::ReloadImages();
}

// ---- What a derived tree may change ----

bool ZqTreeWidget::IsEditingAllowed() const { return editingAllowed_ != 0; }

ZqColor ZqTreeWidget::GetItemTextColor() const { return textColor_; }

ZqColor ZqTreeWidget::GetItemBackgroundColor(const TREEITEM*) const { return GetFillColor(); }

// Depth 2 with an indent of 16 and an icon column of 20 moves the left edge by 3 * 16 + 20 = 68.
// BeginEditItem places the editor here, so a derived tree that moves its text should move this
// rectangle as well.
ZqRect ZqTreeWidget::GetItemTextRect(const TREEITEM* item) const {
  ZqRect r = GetItemRect(item);
  if (r.IsEmpty()) return r;
  r.left += (GetItemDepth(item) + 1) * indent_ + iconWidth_;
  return r;
}

// ---- Items ----

ZqTreeWidget::TREEITEM* ZqTreeWidget::AddItem(TREEITEM* parent, int32_t, const char* text, ZqImage* icon,
                                              int32_t value, int32_t id, void* userData, uint32_t flags,
                                              bool redraw) {
  if (!parent) parent = root_;
  auto* item = new TREEITEM;
  ZqCopyRowText(item->text, text);
  // A check box tree draws itemImage_ for its rows, so the caller's icon is dropped. Whichever
  // image is chosen, the item holds its own reference, which DeleteItem releases.
  item->icon = !icon || useCheckBoxes_ ? itemImage_ : icon;
  if (item->icon) item->icon->AddRef();
  item->value = value;
  item->id = id;
  item->userData = userData;
  item->flags = flags;
  item->parent = parent;
  allItems_.Add(item);
  parent->children.Add(item);
  // Under a collapsed parent the new item has no row yet, and ExpandItem will rebuild the list. A
  // parent that is expanded but itself hidden causes a rebuild that changes nothing.
  if (parent->expanded) RebuildVisibleRows();
  UpdateLayout(redraw);
  return item;
}

// The items are freed first, then the lists are emptied, then the remembered pointers are cleared.
// Pointers to items that callers kept are dangling after this.
void ZqTreeWidget::RemoveAllItems(int32_t) {
  for (TREEITEM* item : allItems_) DeleteItem(item);
  allItems_.Clear();
  visibleRows_.Clear();
  root_->children.Clear();
  ForgetHiddenItems();
  UpdateLayout(true);
}

// Searches hidden items too and returns the first match when ids repeat. root_ is not in the list,
// so looking for -1 does not find it.
ZqTreeWidget::TREEITEM* ZqTreeWidget::FindItemById(int32_t id) const {
  for (TREEITEM* item : allItems_) {
    if (item->id == id) return item;
  }
  return nullptr;
}

ZqTreeWidget::TREEITEM* ZqTreeWidget::FindItemByUserData(const void* userData) const {
  for (TREEITEM* item : allItems_) {
    if (item->userData == userData) return item;
  }
  return nullptr;
}

ZqTreeWidget::TREEITEM* ZqTreeWidget::GetVisibleItem(int32_t row) const {
  return row >= 0 && row < visibleRows_.Count() ? visibleRows_[row] : nullptr;
}

int32_t ZqTreeWidget::GetRowOfItem(const TREEITEM* item) const {
  return item ? visibleRows_.IndexOf(const_cast<TREEITEM*>(item)) : -1;
}

// A top-level item has depth 0, its child 1. Null and root_ also give 0.
int32_t ZqTreeWidget::GetItemDepth(const TREEITEM* item) const {
  int32_t depth = 0;
  for (const TREEITEM* p = item ? item->parent : nullptr; p && p != root_; p = p->parent) ++depth;
  return depth;
}

ZqImage* ZqTreeWidget::GetItemIcon(const TREEITEM* item, int32_t* frame) const {
  if (frame) *frame = item ? item->value : 0;
  return item ? item->icon : nullptr;
}

void ZqTreeWidget::SetItemIconFrame(TREEITEM* item, int32_t frame) {
  if (item) item->value = frame;
}

bool ZqTreeWidget::IsItemExpandable(const TREEITEM* item) const {
  return item && (item->children.Count() > 0 || (item->flags & kItemExpandable));
}

bool ZqTreeWidget::IsItemSelected(const TREEITEM* item) const {
  return item && item->selected && GetRowOfItem(item) >= 0;
}

// ---- Outline ----

void ZqTreeWidget::RebuildVisibleRows() {
  // The list is rebuilt from nothing. With A open over A1 and a closed B after it, the rows become
  // A, A1, B; when A closes they become A, B.
  visibleRows_.Clear();
  // Depth first, children in order after their expanded parent; a stack of
  // the next child to visit per level instead of recursion, for deep trees.
  std::vector<std::pair<const TREEITEM*, int32_t>> stack{{root_, 0}};
  while (!stack.empty()) {
    auto& [parent, next] = stack.back();
    if (next >= parent->children.Count()) {
      stack.pop_back();
      continue;
    }
    // next refers into the stack, so it must be advanced before emplace_back below, which may move
    // the stack's storage and leave both references invalid.
    TREEITEM* child = parent->children[next++];
    visibleRows_.Add(child);
    if (child->expanded && child->children.Count() > 0) stack.emplace_back(child, 0);
  }
  ForgetHiddenItems();
}

// Runs after the visible rows change. It compares pointers with the row list and does not read the
// items, which is why RemoveAllItems can call it when they are already freed.
void ZqTreeWidget::ForgetHiddenItems() {
  auto hidden = [this](TREEITEM* item) { return item && GetRowOfItem(item) < 0; };
  if (hidden(hoverItem_)) hoverItem_ = nullptr;
  if (hidden(pendingEditItem_)) {
    pendingEditItem_ = nullptr;
    clickTime_ = 0;
  }
  if (hidden(pressedChevronItem_)) pressedChevronItem_ = nullptr;
  if (hidden(pressedCheckItem_)) pressedCheckItem_ = nullptr;
  if (hidden(editItem_)) {
    // Cleared before the editor is dismissed, so that a value change sent while it closes finds no
    // item in Notify and changes no text.
    editItem_ = nullptr;
    // The open editor would rename nothing and stand over another row.
    ZqRootWidget* root = GetRoot();
    if (editor_->IsEditing() && root) root->Dismiss(kZqDismissTextEntry);
  }
}

void ZqTreeWidget::ExpandItem(TREEITEM* item, bool redraw) {
  // An item flagged kItemExpandable passes without children. It is already expanded when the
  // notification goes out, so children that a handler adds then get rows at once through AddItem.
  if (!item || item == root_ || !IsItemExpandable(item) || item->expanded) return;
  item->expanded = 1;
  RebuildVisibleRows();
  UpdateLayout(true);
  SendNotification(kZqNotifyTreeExpanded, item);
  // With container icons the frame is 1 for open and 0 for closed. It is set after the
  // notification and so replaces a frame the handler chose. Check box trees do not use value for
  // drawing.
  if (useContainerIcons_ && !useCheckBoxes_) item->value = 1;
  if (redraw) Invalidate();
}

void ZqTreeWidget::CollapseItem(TREEITEM* item) {
  if (!item || item == root_ || !IsItemExpandable(item) || !item->expanded) return;
  // Only this item's flag changes. Open descendants keep theirs and come back open when it is
  // expanded again.
  item->expanded = 0;
  RebuildVisibleRows();
  UpdateLayout(true);
  SendNotification(kZqNotifyTreeCollapsed, item);
  if (useContainerIcons_ && !useCheckBoxes_) item->value = 0;
  Invalidate();
}

void ZqTreeWidget::RevealItem(TREEITEM* item, int32_t, bool redraw) {
  if (!item) return;
  std::vector<TREEITEM*> ancestors;
  // Collected from the item upwards, root_ left out, then opened in reverse. Ancestors already
  // open are skipped by ExpandItem and send no notification.
  for (TREEITEM* p = item->parent; p && p != root_; p = p->parent) ancestors.push_back(p);
  // From the top down, so that each opens into view.
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) ExpandItem(*it, false);
  ScrollItemIntoView(item, 0, kScrollToMiddle);
  if (redraw) Invalidate();
}

void ZqTreeWidget::ScrollItemIntoView(TREEITEM* item, int32_t, int32_t mode) {
  const int32_t row = GetRowOfItem(item);
  if (!GetScrollContainer() || row < 0) return;
  const ZqRect view = GetViewportRect();
  const int32_t H = rowHeight_;
  // first and last are the rows wholly in view. With rows of 20 and a view from 30 to 130, first
  // is 49 / 20 = 2 and last is 130 / 20 - 1 = 5; rows 1 and 6 are cut off and count as out of
  // view.
  const int32_t first = std::max(view.top > 0 ? (view.top + H - 1) / H : 0, 0);
  const int32_t last = std::min(view.bottom / H - 1, visibleRows_.Count() - 1);
  if (row >= first && row <= last) return;
  // The distance is in rows. With 2 to 5 in view, row 9 gives 9 - 2 = 7 for the top, 9 - 3 = 6 for
  // the middle and 9 - 5 = 4 for the nearest edge; row 0 gives -2 for the nearest edge.
  int32_t delta = 0;
  if (mode == kScrollToTop) {
    delta = row - first;
  } else if (mode == kScrollToMiddle) {
    delta = row - (first + last) / 2;
  } else {
    delta = row >= first ? row - last : row - first;
  }
  if (delta != 0) ScrollVBySteps(delta, GetScrollAnimationTime());
}

// ---- Check boxes ----

int32_t ZqTreeWidget::GetCheckState(const TREEITEM* item) const {
  // Such an item counts as unticked whatever its flag or children say, so next to a ticked sibling
  // it makes the parent mixed.
  if (!item || ((item->flags & kItemDisabled) && !disabledCheckable_)) return 0;
  const int32_t count = item->children.Count();
  if (count == 0) return item->checked ? 1 : 0;
  // A parent's state is worked out from its children on each call: 1, 1 gives 1, while 1, 0 gives
  // 2. A mixed first child settles it at once; a later one differs from the first and gives 2 as
  // well.
  const int32_t first = GetCheckState(item->children[0]);
  if (first == 2) return 2;
  for (int32_t i = 1; i < count; ++i) {
    if (GetCheckState(item->children[i]) != first) return 2;
  }
  return first;
}

void ZqTreeWidget::SetItemChecked(TREEITEM* item, bool checked, int32_t, bool redraw) {
  if (!item) return;
  // A disabled item that may not be ticked is cleared instead, and its
  // branch with it.
  const bool value = (item->flags & kItemDisabled) && !disabledCheckable_ ? false : checked;
  // The stored flag is what gets compared, for items with children too, although GetCheckState
  // reads their children instead.
  if ((item->checked != 0) != value) {
    item->checked = value ? 1 : 0;
    SendNotification(kZqNotifyTreeCheckChange, item);
  }
  // The value passed down is the one applied here, not the one asked for. A disabled child that
  // may not be ticked turns it to false for its own branch, while its siblings still get the
  // original.
  for (TREEITEM* child : item->children) SetItemChecked(child, value, 0, false);
  if (redraw) Invalidate();
}

int32_t ZqTreeWidget::GetCheckFrame(const TREEITEM* item) const {
  return ZqRowCheckFrame(GetCheckState(item), item && item == pressedCheckItem_);
}

// ---- Inline editing ----

void ZqTreeWidget::BeginEditItem(TREEITEM* item) {
  // A second start while the editor is open would end the port's editor
  // for the wrong item.
  if (!item || !IsEditingAllowed() || editor_->IsEditing()) return;
  const ZqRect rect = GetItemTextRect(item);
  if (rect.IsEmpty()) return;
  // Set before drawing, so DrawItem leaves out selection and hover under the editor, and before
  // BeginEdit, so that changes reach the right item through Notify.
  editItem_ = item;
  // The editor takes over the tree's text settings at each start, which is how later changes by
  // SetFont reach it.
  ZqTextItem& look = editor_->TextItem();
  look.SetFont(textItem_.GetFont(), false);
  look.SetTextSize(textItem_.GetTextSize(), false);
  look.SetOffsets(textItem_.GetXOffset(), textItem_.GetYOffset());
  look.SetAlignment(textItem_.GetAlignment(), false);
  editor_->SetText(item->text, false);
  editor_->SetTextColor(GetItemTextColor(), false);
  editor_->SetFillColor(GetItemBackgroundColor(item), false);
  editor_->MoveResize(rect, false);
  editor_->SetVisible(true, false);
  Invalidate();
  editor_->BeginEdit();
}

void ZqTreeWidget::EndEdit() {
  // Kept in a local because editItem_ must be null before the row is redrawn. If ForgetHiddenItems
  // already cleared it, InvalidateItem gets null and redraws the whole tree.
  const TREEITEM* item = editItem_;
  editItem_ = nullptr;
  // The root would keep its focus on the hidden editor.
  ZqRootWidget* root = GetRoot();
  if (root && root->GetFocusedWidget() == editor_) SetFocus(true, true);
  editor_->SetVisible(false, false);
  InvalidateItem(item);
}

void ZqTreeWidget::Notify(ZqNotifyCode code, ZqWidget* sender, void* data) {
  if (sender == editor_) {
    if (code == kZqNotifyUserValueChange && editItem_) {
      char text[kZqRowTextBytes + 1];
      // The new text goes through the same copy as in AddItem before it is compared, so the
      // comparison is with what would be stored. An edit that leaves the stored text as it was
      // sends no notification.
      ZqCopyRowText(text, editor_->GetText());
      if (std::strcmp(text, editItem_->text) != 0) {
        std::memcpy(editItem_->text, text, sizeof text);
        // The renamed item may now be the widest or no longer be, so the content width is measured
        // again before others are told.
        UpdateLayout(false);
        SendNotification(kZqNotifyTreeTextChange, editItem_);
      }
    } else if (code == kZqNotifyEditEnded) {
      EndEdit();
    }
  }
  ZqPanelWidget::Notify(code, sender, data);
}

void ZqTreeWidget::OnScrollBegin() {
  if (ZqRootWidget* root = GetRoot()) {
    // Scrolling would move the row away from under an open editor, so text entry is ended as well
    // when there is one.
    root->Dismiss(kZqDismissAutoCloseLayer | (editor_->IsEditing() ? kZqDismissTextEntry : 0u));
  }
}

bool ZqTreeWidget::AcceptsGesture(ZqPoint, int32_t kind) const { return kind == 1 && IsVisibleInTree(true); }

// ---- Options and appearance ----

void ZqTreeWidget::SetColors(ZqColor textColor, ZqColor selectedTextColor, ZqColor selectedBackColor,
                             ZqColor hiliteColor) {
  textColor_ = textColor;
  selectedTextColor_ = selectedTextColor;
  selectedBackColor_ = selectedBackColor;
  hiliteColor_ = hiliteColor;
}

void ZqTreeWidget::SetFont(const ZqFont& font, int32_t textSize) {
  textItem_.SetFont(font, false);
  textItem_.SetTextSize(textSize, false);
}

void ZqTreeWidget::SetChevronImage(ZqImage* image) {
  // Taking the new reference first keeps the image alive when the same one is set again.
  if (image) image->AddRef();
  if (chevronImage_) chevronImage_->Release();
  chevronImage_ = image;
}

void ZqTreeWidget::SetRowHeight(int32_t height) {
  rowHeight_ = std::max(height, 1);
  // ScrollItemIntoView scrolls by a number of rows, so one vertical line step must stay equal to
  // one row.
  if (IsScrollable()) SetVLineStep(rowHeight_, false);
  UpdateLayout(true);
}

// Items already added keep the icons they hold. A new image shows on them at once only with check
// boxes, where DrawItem reads itemImage_ itself.
void ZqTreeWidget::SetIconColumn(int32_t iconWidth, const ZqRect& iconRect, ZqImage* image, bool useCheckBoxes) {
  iconWidth_ = iconWidth;
  iconRect_ = iconRect;
  if (image) image->AddRef();
  if (itemImage_) itemImage_->Release();
  itemImage_ = image;
  useCheckBoxes_ = useCheckBoxes ? 1 : 0;
}

void ZqTreeWidget::SetDisabledTextOpacity(float opacity) { textItem_.SetDisabledOpacity(opacity); }

// ---- Geometry and redraw ----

int32_t ZqTreeWidget::BorderInset() const { return !GetScrollContainer() && HasBorder() ? GetBorderWidth() : 0; }

ZqRect ZqTreeWidget::GetRowRect(int32_t row) const {
  if (row < 0 || row >= visibleRows_.Count()) return ZqRect();
  const int32_t b = BorderInset();
  // Worked out in 64 bits and capped: row 200,000,000 at height 20 would start at 4,000,000,000,
  // beyond INT32_MAX. Both edges then stop at INT32_MAX, which leaves the row no height.
  const int64_t top = int64_t{b} + int64_t{row} * rowHeight_;
  return ZqRect(b, static_cast<int32_t>(std::min<int64_t>(top, INT32_MAX)), GetBounds().Width() - b,
                static_cast<int32_t>(std::min<int64_t>(top + rowHeight_, INT32_MAX)));
}

ZqTreeWidget::TREEITEM* ZqTreeWidget::HitTest(ZqPoint point, int32_t* row, int32_t* part) const {
  const int32_t b = BorderInset();
  // Unsigned: a point above the first row hits nothing.
  const uint32_t r = static_cast<uint32_t>(point.y - b) / static_cast<uint32_t>(rowHeight_);
  TREEITEM* item = r < static_cast<uint32_t>(visibleRows_.Count()) ? visibleRows_[static_cast<int32_t>(r)] : nullptr;
  int32_t hitPart = kPartNone;
  if (item) {
    // At depth 1 with an indent of 16 and no border, level is 32 and the expander takes x from 16
    // to 32. With an icon column of 20, the icon takes 33 to 52, since 32 already went to the
    // expander. The rest of the row is text, the space left of the expander included.
    const int32_t level = b + (GetItemDepth(item) + 1) * indent_;
    if (point.x >= level - indent_ && point.x <= level) {
      hitPart = kPartExpander;
    } else if (iconWidth_ != 0 && point.x >= level && point.x <= level + iconWidth_) {
      hitPart = kPartIcon;
    } else {
      hitPart = kPartText;
    }
  }
  if (row) *row = item ? static_cast<int32_t>(r) : -1;
  if (part) *part = hitPart;
  return item;
}

int32_t ZqTreeWidget::WidestItem() const {
  // Measuring text needs a drawing context, and none is at hand outside Draw, so a tiny one in
  // memory serves. Without it the width counts as 0.
  std::unique_ptr<ZqMemoryDrawContextCairo> context = ZqMemoryDrawContextCairo::Create(ZqPoint(1, 1));
  if (!context) return 0;
  context->SetFont(textItem_.GetFont(), textItem_.GetTextSize());
  int32_t widest = 0;
  for (const TREEITEM* item : visibleRows_) {
    const int32_t text = context->MeasureText(item->text, static_cast<int32_t>(std::strlen(item->text)));
    // Text 80 wide at depth 1, with an indent of 16 and an icon column of 20, needs 80 + 32 + 20 =
    // 132; UpdateLayout adds kContentSlack and makes it 142.
    widest = std::max(widest, text + (GetItemDepth(item) + 1) * indent_ + iconWidth_);
  }
  return widest;
}

// The bare width of the visible items, without the slack UpdateLayout adds. It measures their text
// anew on each call.
int32_t ZqTreeWidget::GetContentWidth() const { return WidestItem(); }

void ZqTreeWidget::UpdateLayout(bool redraw) {
  // Without scrolling there is no content size to keep, so the costly text measuring is skipped.
  if (!IsScrollable()) {
    if (redraw) Invalidate();
    return;
  }
  const int64_t height = int64_t{visibleRows_.Count()} * rowHeight_;
  ZqPoint size(WidestItem() + kContentSlack, static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX)));
  SetContentSize(size, redraw);
}

void ZqTreeWidget::InvalidateItem(const TREEITEM* item) {
  const ZqRect r = GetItemRect(item);
  // Null or hidden items have an empty rectangle, and the whole tree is redrawn instead.
  if (r.IsEmpty() || ZqToolkitOptionSet(kZqOptionImmediateDrawing)) {
    Invalidate();
  } else {
    InvalidateRect(&r);
  }
}

void ZqTreeWidget::InvalidateItems(const TREEITEM* first, const TREEITEM* last) {
  const ZqRect a = GetItemRect(first);
  const ZqRect b = GetItemRect(last);
  if (a.IsEmpty() || b.IsEmpty() || ZqToolkitOptionSet(kZqOptionImmediateDrawing)) {
    Invalidate();
  } else {
    // The union takes in the rows between the two as well, and the items may come in either order.
    const ZqRect both = a.Union(b);
    InvalidateRect(&both);
  }
}

// ---- Drawing ----

void ZqTreeWidget::Draw(ZqDrawContext& context, const ZqRect& clip) {
  DrawBackground(context, true, clip);
  const int32_t count = visibleRows_.Count();
  if (count > 0) {
    const int32_t b = BorderInset();
    // Goes straight to the first row the clip touches: with rows of 20, a clip from 130 starts at
    // row 6. The clamp keeps the index valid when the clip begins above or below the rows.
    const int32_t first = std::clamp((clip.top - b) / rowHeight_, 0, count - 1);
    const ZqPoint origin = context.GetOrigin();
    for (int32_t i = first; i < count; ++i) {
      const ZqRect row = GetRowRect(i);
      if (row.top >= clip.bottom) break;
      if (!row.Intersects(clip)) continue;
      TREEITEM* item = visibleRows_[i];
      const int32_t x = (GetItemDepth(item) + 1) * indent_;
      const ZqRect r(0, 0, row.Width(), rowHeight_);
      // DrawItem works with the row at 0, 0, so the origin moves to each row and is put back
      // afterwards; otherwise the offsets would add up.
      context.SetOrigin(ZqPoint(origin.x + row.left, origin.y + row.top));
      DrawItem(context, r, x, item);
      // Drawn after the item so that its background does not cover the expander, and also when an
      // item drawer painted the row.
      if (IsItemExpandable(item)) DrawExpander(context, ZqRect(x - indent_, r.top, x, r.bottom), item);
      context.SetOrigin(origin);
    }
  }
  // Drawn last, over the rows, and under the same no-scroll-container condition that makes
  // BorderInset leave room for it.
  if (!GetScrollContainer()) DrawBorder(context);
}

void ZqTreeWidget::DrawItem(ZqDrawContext& context, const ZqRect& r, int32_t levelOffset, TREEITEM* item) {
  if (!item) return;
  const bool editing = item == editItem_;
  const bool selected = IsItemSelected(item) && !editing;
  const bool hovered = item == hoverItem_ && !editing;
  const bool disabled = (item->flags & kItemDisabled) != 0;
  context.FillRect(r, selected ? selectedBackColor_ : GetItemBackgroundColor(item));
  const ZqRect textRect(r.left + levelOffset, r.top, r.right - rightMargin_, r.bottom);
  // One text item serves all rows, so colour and text must be set again for each before the item
  // drawer or the code below uses it.
  textItem_.SetColor(selected ? selectedTextColor_ : textColor_, false);
  textItem_.SetText(item->text, false);
  // The drawer finds the background filled and the text item ready. If it returns false, the
  // standard icon, text and hover frame follow.
  if (itemDrawer_ && itemDrawer_->Draw(*this, {&context, item, &textItem_, r, textRect, hovered})) return;
  if (iconWidth_ != 0) {
    ZqImage* image = useCheckBoxes_ ? itemImage_ : item->icon;
    const int32_t frame = useCheckBoxes_ ? GetCheckFrame(item) : item->value;
    ZqRect box(textRect.left, r.top, textRect.left + iconWidth_, r.bottom);
    // iconRect_ is relative to the row's top and the start of the icon column. Without a size, the
    // whole column at full row height is used.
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
  if (hovered) context.DrawRect(r, hiliteColor_, 0);
}

void ZqTreeWidget::DrawExpander(ZqDrawContext& context, const ZqRect& box, const TREEITEM* item) {
  const bool pressed = item == pressedChevronItem_;
  const bool expanded = item->expanded != 0;
  if (chevronImage_) {
    // An open, pressed expander gives 2 + 1 = 3.
    const int32_t frame = (expanded ? 2 : 0) + (pressed ? 1 : 0);
    context.DrawImage(chevronImage_, ZqFitRectToSize(box, chevronImage_->FrameSize()), frame, 1.0f);
    return;
  }
  ZqColor color = chevronColor_;
  // Black with some alpha means "the text colour".
  if (color.r == 0 && color.g == 0 && color.b == 0 && color.a != 0) color = textColor_;
  if (color.a == 0) return;
  // A row of 20 gives an arrow of 5; a row of 12 would give 3 and is raised to 4.
  const int32_t size = chevronSize_ > 0 ? chevronSize_ : std::max(rowHeight_ / 4, 4);
  const ZqPoint centre((box.left + box.right) / 2, (box.top + box.bottom) / 2 - 2);
  // While pressed, the arrow already shows the state a click would lead to: right for an open
  // item, down for a closed one.
  ZqDrawArrow(context, centre, expanded != pressed ? kZqArrowDown : kZqArrowRight, size, color);
}
