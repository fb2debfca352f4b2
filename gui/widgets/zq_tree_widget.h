// ZqTreeWidget (type 'tree'): an outline of items whose children open and
// close, one row per visible item, indented by depth, with an expander, an
// optional icon or three-state check box, and text. It shares the list
// box's selection model over its visible rows, its slow-click inline
// editing, its check frames and its icon fitting; the product's browsers
// derive their own trees from it.
//
// Items live from AddItem until RemoveAllItems. Expansion survives an
// ancestor's collapse, and selection flags persist on hidden items.
#pragma once

#include "gui/toolkit/core/zq_array.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/widgets/zq_row_selection.h"
#include "gui/widgets/zq_row_text.h"
#include "gui/widgets/zq_text_item.h"

class ZqImage;
class ZqTextEditWidget;

constexpr ZqNotifyCode kZqNotifyTreeSelection = ZqFourCC("!osc");    // no data
constexpr ZqNotifyCode kZqNotifyTreeActivate = ZqFourCC("!odc");     // data: the item
constexpr ZqNotifyCode kZqNotifyTreeExpanded = ZqFourCC("!oie");     // data: the item
constexpr ZqNotifyCode kZqNotifyTreeCollapsed = ZqFourCC("!oic");    // data: the item
constexpr ZqNotifyCode kZqNotifyTreeTextChange = ZqFourCC("!olc");   // data: the item
constexpr ZqNotifyCode kZqNotifyTreeCheckChange = ZqFourCC("!ocs");  // data: the item

class ZqTreeWidget : public ZqPanelWidget, private ZqSelectableRows {
 public:
  enum ItemFlags : uint32_t {
    kItemDisabled = 0x1,
    kItemExpandable = 0x4,  // an expander even without children
  };
  enum HitPart : int32_t { kPartNone = 0, kPartText = 1, kPartIcon = 2, kPartExpander = 3 };
  enum SelectionMode : int32_t { kSelectNone = 0, kSelectSingle = 1, kSelectMultiple = 2 };
  enum ScrollMode : int32_t { kScrollNearest = 0, kScrollToTop = 1, kScrollToMiddle = 2 };

  struct TREEITEM {
    char text[kZqRowTextBytes + 1] = {};
    ZqImage* icon = nullptr;  // one reference held
    int32_t value = 0;        // the icon's frame
    int32_t id = 0;
    void* userData = nullptr;
    uint8_t selected = 0;
    uint32_t flags = 0;
    uint8_t expanded = 0;
    uint8_t checked = 0;  // read only while the item has no children
    ZqArray<TREEITEM*> children;
    TREEITEM* parent = nullptr;
  };

  struct DrawRecord {
    ZqDrawContext* context;
    TREEITEM* item;
    ZqTextItem* text;
    ZqRect rowRect;
    ZqRect textRect;
    bool hovered;
  };
  class IItemDrawer {
   public:
    // True when it painted the item; the tree then draws nothing of it but
    // the expander.
    virtual bool Draw(ZqTreeWidget& tree, const DrawRecord& record) = 0;

   protected:
    ~IItemDrawer() = default;
  };

  ZqTreeWidget(int32_t id, const ZqRect& rect, int32_t rowHeight, const ZqFont& font, int32_t textSize,
               ZqColor textColor, ZqColor borderColor, ZqColor fillColor, ZqColor selectedTextColor,
               ZqColor selectedBackColor, ZqColor hiliteColor);
  ~ZqTreeWidget() override;

  void OnTimer(uint32_t milliseconds) override;
  ZqWidget* Clone(bool deep) const override;
  // Settings only: items, the chevron image, the disabled options and the
  // double-click time stay this tree's.
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  void ReloadImages() override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnTap(const ZqGesture& gesture) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseWheel(ZqPoint point, int32_t delta, uint8_t modifiers) override;
  void OnMouseEnter(ZqPoint point, uint8_t modifiers) override;
  void OnMouseMove(ZqPoint point, uint8_t modifiers) override;
  void OnMouseLeave(ZqPoint point, uint8_t modifiers) override;
  void OnMouseDrag(bool inside, ZqPoint pressPoint, ZqPoint point, uint8_t modifiers) override;
  void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) override;
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;
  void OnScrollBegin() override;
  bool AcceptsGesture(ZqPoint point, int32_t kind) const override;

  // ---- What a derived tree may change ----

  virtual bool IsEditingAllowed() const;
  // r: the row at the origin; levelOffset: where the item's level begins,
  // the expander's box lying just left of it.
  virtual void DrawItem(ZqDrawContext& context, const ZqRect& r, int32_t levelOffset, TREEITEM* item);
  virtual ZqColor GetItemTextColor() const;
  virtual ZqColor GetItemBackgroundColor(const TREEITEM* item) const;
  // Right of the expander and the icon column; empty when not visible.
  virtual ZqRect GetItemTextRect(const TREEITEM* item) const;

  // ---- Items ----

  // parent null: a top-level item. The icon is retained (itemImage instead
  // when it is null or the tree shows check boxes).
  TREEITEM* AddItem(TREEITEM* parent, int32_t unused, const char* text, ZqImage* icon, int32_t value, int32_t id,
                    void* userData, uint32_t flags, bool redraw);
  void RemoveAllItems(int32_t unused);
  TREEITEM* FindItemById(int32_t id) const;
  TREEITEM* FindItemByUserData(const void* userData) const;
  int32_t GetTopLevelCount() const { return root_->children.Count(); }
  int32_t GetItemCount() const { return allItems_.Count(); }
  int32_t GetVisibleCount() const { return visibleRows_.Count(); }
  TREEITEM* GetVisibleItem(int32_t row) const;
  int32_t GetRowOfItem(const TREEITEM* item) const;
  int32_t GetItemDepth(const TREEITEM* item) const;
  TREEITEM* GetRootItem() const { return root_; }

  int32_t GetItemId(const TREEITEM* item) const { return item ? item->id : 0; }
  void* GetItemUserData(const TREEITEM* item) const { return item ? item->userData : nullptr; }
  const char* GetItemText(const TREEITEM* item) const { return item ? item->text : nullptr; }
  ZqImage* GetItemIcon(const TREEITEM* item, int32_t* frame) const;
  void SetItemIconFrame(TREEITEM* item, int32_t frame);
  bool IsItemEnabled(const TREEITEM* item) const { return !IsItemDisabled(item); }
  bool IsItemDisabled(const TREEITEM* item) const { return item && (item->flags & kItemDisabled); }
  bool IsItemExpanded(const TREEITEM* item) const { return item && item->expanded; }
  bool IsItemExpandable(const TREEITEM* item) const;
  // False for an item hidden in a collapsed branch, whatever its flag.
  bool IsItemSelected(const TREEITEM* item) const;

  // ---- Outline ----

  void ExpandItem(TREEITEM* item, bool redraw);
  void CollapseItem(TREEITEM* item);
  // Expands every collapsed ancestor and scrolls the item to the middle.
  void RevealItem(TREEITEM* item, int32_t unused, bool redraw);
  void ScrollItemIntoView(TREEITEM* item, int32_t unused, int32_t mode);

  // ---- Selection ----

  void SelectItem(int32_t unused, TREEITEM* item, bool notify, bool redraw);
  void ClearSelection(int32_t unused, bool redraw);
  // The selected item when exactly one item is, hidden ones counted.
  TREEITEM* GetSelectedItem() const;
  int32_t GetSelectedItems(TREEITEM** item) const;
  int32_t GetSelectedCount() const override;
  void SetSingleSelection();
  int32_t GetCaretIndex() const { return marks_.caret; }
  int32_t GetSelectionMode() const { return selectionMode_; }

  // ---- Check boxes ----

  // 0 unticked, 1 ticked, 2 mixed; an item with children reads them.
  int32_t GetCheckState(const TREEITEM* item) const;
  // Sets the item and all its descendants, '!ocs' for each that changed.
  void SetItemChecked(TREEITEM* item, bool checked, int32_t unused, bool redraw);
  int32_t GetCheckFrame(const TREEITEM* item) const;

  // ---- Inline editing ----

  void SetAllowEditing(bool allowed) { editingAllowed_ = allowed ? 1 : 0; }
  void BeginEditItem(TREEITEM* item);
  ZqTextEditWidget* GetEditor() const { return editor_; }
  TREEITEM* GetEditItem() const { return editItem_; }
  TREEITEM* GetHoverItem() const { return hoverItem_; }
  void SetDoubleClickTime(uint32_t milliseconds) { doubleClickTime_ = milliseconds; }

  // ---- Options and appearance ----

  void SetDisabledSelectable(bool on) { disabledSelectable_ = on ? 1 : 0; }
  void SetDisabledCheckable(bool on) { disabledCheckable_ = on ? 1 : 0; }
  void SetItemDrawer(IItemDrawer* drawer) { itemDrawer_ = drawer; }
  void SetColors(ZqColor textColor, ZqColor selectedTextColor, ZqColor selectedBackColor, ZqColor hiliteColor);
  void SetFont(const ZqFont& font, int32_t textSize);
  // A colour with no red, green or blue but some alpha stands for the
  // text colour.
  void SetChevronColor(ZqColor color) { chevronColor_ = color; }
  // 0 or less: a quarter of the row height, at least 4.
  void SetChevronSize(int32_t size) { chevronSize_ = size; }
  // Frames: collapsed, collapsed pressed, expanded, expanded pressed.
  void SetChevronImage(ZqImage* image);
  void SetIndent(int32_t indent) { indent_ = indent; }
  void SetRightMargin(int32_t margin) { rightMargin_ = margin; }
  // Below 1 counts as 1: hit testing divides by it.
  void SetRowHeight(int32_t height);
  int32_t GetRowHeight() const { return rowHeight_; }
  void SetIconColumn(int32_t iconWidth, const ZqRect& iconRect, ZqImage* image, bool useCheckBoxes);
  void SetUseContainerIcons(bool on) { useContainerIcons_ = on ? 1 : 0; }
  void SetDisabledTextOpacity(float opacity);
  ZqTextItem& GetTextItem() { return textItem_; }

  // ---- Geometry and redraw ----

  ZqRect GetRowRect(int32_t row) const;
  ZqRect GetItemRect(const TREEITEM* item) const { return GetRowRect(GetRowOfItem(item)); }
  TREEITEM* HitTest(ZqPoint point, int32_t* row, int32_t* part) const;
  // Scrolled: the content size follows the widest visible item and the
  // row count.
  void UpdateLayout(bool redraw);
  int32_t GetContentWidth() const;
  void InvalidateItem(const TREEITEM* item);
  void InvalidateItems(const TREEITEM* first, const TREEITEM* last);
  void Refresh() { Invalidate(); }
  void Redraw() { Invalidate(); }

 private:
  void DeleteItem(TREEITEM* item);
  void RebuildVisibleRows();
  // Clears every reference to an item no longer shown.
  void ForgetHiddenItems();
  int32_t WidestItem() const;
  void DrawExpander(ZqDrawContext& context, const ZqRect& box, const TREEITEM* item);
  bool IsSelectable(int32_t row) const;
  void SelectOnly(int32_t row) override;
  bool IsRowSelected(int32_t row) const override;
  void SetRowSelected(int32_t row, bool selected) override;
  bool SelectRange(int32_t row);
  int32_t NextSelectable(int32_t row, int32_t step) const override;
  void MoveCaret(ZqKeyCode key, uint8_t modifiers);
  bool HoverAllowed() const;
  void SetHover(TREEITEM* item);
  void EndEdit();
  void AdoptEditor(ZqTextEditWidget* editor);
  int32_t BorderInset() const;

  ZqArray<TREEITEM*> allItems_;
  ZqArray<TREEITEM*> visibleRows_;
  TREEITEM* root_;
  IItemDrawer* itemDrawer_ = nullptr;
  int32_t rowHeight_;
  int32_t indent_ = 16;
  int32_t rightMargin_ = 0;
  ZqColor textColor_;
  ZqColor chevronColor_{0, 0, 0, 0};
  ZqColor selectedTextColor_;
  ZqColor selectedBackColor_;
  ZqColor hiliteColor_;
  int32_t chevronSize_ = 0;
  ZqImage* chevronImage_ = nullptr;
  ZqTextItem textItem_;
  TREEITEM* hoverItem_ = nullptr;
  ZqTextEditWidget* editor_ = nullptr;  // a child, owned through the tree
  TREEITEM* editItem_ = nullptr;
  TREEITEM* pendingEditItem_ = nullptr;
  uint32_t clickTime_ = 0;
  uint32_t lastTickTime_ = 0;
  ZqRowMarks marks_;
  int32_t selectionMode_ = kSelectSingle;
  uint8_t editingAllowed_ = 1;
  uint8_t useCheckBoxes_ = 0;
  uint8_t disabledCheckable_ = 1;
  int32_t iconWidth_ = 0;
  ZqRect iconRect_;
  ZqImage* itemImage_ = nullptr;
  uint8_t useContainerIcons_ = 0;
  uint32_t doubleClickTime_;
  uint8_t disabledSelectable_ = 1;
  TREEITEM* pressedChevronItem_ = nullptr;
  TREEITEM* pressedCheckItem_ = nullptr;
};
