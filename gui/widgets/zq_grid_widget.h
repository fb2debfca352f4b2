// ZqGridWidget (type 'grid'): equal-size items laid out left to right and
// top to bottom, each an icon with an optional label. The user selects
// items with the mouse and the arrow keys (caret, anchor and range end as
// in a list box) and activates one by a double click or Return. Items stay
// until the grid goes; its value stays -1.
#pragma once

#include "gui/toolkit/core/zq_array.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/widgets/zq_row_selection.h"
#include "gui/widgets/zq_text_item.h"

constexpr ZqNotifyCode kZqNotifyGridSelection = ZqFourCC("!grs");  // no data
constexpr ZqNotifyCode kZqNotifyGridActivate = ZqFourCC("!grd");   // data: the GRIDITEM

class ZqGridWidget : public ZqPanelWidget, private ZqSelectableRows {
 public:
  enum ItemFlags : uint32_t { kItemDisabled = 0x1 };
  enum SelectionMode : int32_t { kSelectNone = 0, kSelectSingle = 1, kSelectMultiple = 2 };

  struct GRIDITEM {
    char label[256] = {};  // UTF-8, at most 255 bytes; empty: icon only
    int32_t id = 0;
    ZqImage* icon = nullptr;  // one reference; null: the grid's item image
    int32_t value = 0;        // the icon's frame
    uint8_t selected = 0;
    uint32_t flags = 0;
  };

  // What a custom painter is handed for one item, in the item's coordinates.
  struct DrawRecord {
    ZqDrawContext* context;
    GRIDITEM* item;
    ZqTextItem* textItem;  // holds the label and its colour for this item
    ZqRect rect;
    bool hilite;
  };
  class IItemDrawer {
   public:
    // True when the item is drawn and the grid is to draw nothing more of it.
    virtual bool DrawItem(ZqGridWidget* grid, const DrawRecord& record) = 0;

   protected:
    ~IItemDrawer() = default;
  };

  explicit ZqGridWidget(int32_t id);
  ~ZqGridWidget() override;

  ZqWidget* Clone(bool deep) const override;
  void CopyFrom(const ZqWidget* source, bool deep) override;
  ZqWidgetType GetType() const override;
  void SetBounds(const ZqRect& rect, bool redraw) override;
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
  void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) override;
  void OnScrollBegin() override;
  void OnContentResized(ZqPoint size) override;
  bool AcceptsGesture(ZqPoint point, int32_t kind) const override;

  // r in the item's own coordinates ({0, 0, width, height}).
  virtual void DrawItem(ZqDrawContext& context, const ZqRect& r, GRIDITEM* item, int32_t index);
  virtual ZqColor GetItemTextColor() const;
  virtual ZqColor GetItemBackgroundColor(int32_t index) const;

  // ---- Items ----

  // Appended when index is negative or not below the count; the icon is
  // retained. -> the new item
  GRIDITEM* InsertItem(int32_t index, const char* label, ZqImage* icon, int32_t value, int32_t id);
  GRIDITEM* GetItem(int32_t index) const;
  int32_t GetItemCount() const { return items_.Count(); }
  int32_t FindItemIndexById(int32_t id) const;
  bool IsItemEnabled(int32_t index) const;
  bool IsItemDisabled(int32_t index) const;
  // Not owned; null draws the items as the grid does.
  void SetItemDrawer(IItemDrawer* drawer) { itemDrawer_ = drawer; }

  // ---- Selection ----

  void SelectItem(int32_t ignored, int32_t index, bool notify);
  void SelectFirstItem();
  void ClearSelection();
  // Of exactly one selected item; else null or -1.
  GRIDITEM* GetSelectedItem() const;
  int32_t GetSelectedIndex() const;
  int32_t GetSelectedCount() const override;
  // The first selected item or index; -> 1, or 0 when none is selected.
  int32_t GetSelectedItems(GRIDITEM** out) const;
  int32_t GetSelectedIndices(int32_t* out, int32_t ignored) const;
  void SetSingleSelection();
  void SetSelectionMode(int32_t mode) { selectionMode_ = mode; }
  int32_t GetSelectionMode() const { return selectionMode_; }
  void SetDisabledSelectable(bool on) { disabledSelectable_ = on ? 1 : 0; }
  void SetRightClickSelects(bool on) { rightClickSelects_ = on ? 1 : 0; }
  int32_t GetCaretIndex() const { return marks_.caret; }
  int32_t GetAnchorIndex() const { return marks_.anchor; }
  int32_t GetRangeEndIndex() const { return marks_.rangeEnd; }
  int32_t GetHoverIndex() const { return hoverIndex_; }
  bool IsHoverSuppressed() const { return hoverSuppressed_ != 0; }

  // ---- Layout ----

  // These also set the scroll container's line steps (item size and
  // padding) or its snap origin (margins).
  void SetItemSize(ZqPoint size);
  void SetPadding(int32_t x, int32_t y);
  void SetMargins(int32_t x, int32_t y);
  void SetFixedColumnCount(int32_t count);
  int32_t GetColumnCount() const { return columnCount_; }
  int32_t GetRowCount() const { return rowCount_; }

  // ---- Appearance ----

  void SetColors(ZqColor text, ZqColor selectedText, ZqColor selectedBack, ZqColor hiliteText, ZqColor hiliteBack);
  void SetFont(const ZqFont& font, int32_t textSize);
  void SetDisabledTextOpacity(float opacity);
  void SetItemImage(ZqImage* image);
  // placement: 4 icon left of the label, 2 right, 1 or -1 above, 3 below,
  // 0 at iconRect's position; scaleMode a ZqImageScaleMode.
  void SetIconLayout(const ZqRect& iconRect, int32_t scaleMode, int32_t placement, int32_t spacing);
  void SetItemCornerRadius(int32_t radius) { itemCornerRadius_ = radius; }
  ZqTextItem& TextItem() { return textItem_; }

  // ---- Geometry and redraw ----

  void UpdateLayout(bool redraw);
  // In the grid's own (content) coordinates; empty out of range.
  ZqRect GetItemRect(int32_t index) const;
  // The first item whose rectangle holds point; padding and margins hit
  // nothing.
  GRIDITEM* HitTest(ZqPoint point, int32_t* index) const;
  void ScrollItemIntoView(int32_t index);
  void InvalidateItem(int32_t index);
  void InvalidateItems(int32_t first, int32_t last);
  void Refresh() { Invalidate(); }
  void DrawItemInto(ZqDrawContext& context, const ZqRect& rect, int32_t index);
  // The neighbour in that direction; -1 at the layout's edge or where the
  // cell holds no item.
  int32_t IndexAbove(int32_t index) const;
  int32_t IndexBelow(int32_t index) const;
  int32_t IndexLeft(int32_t index) const;
  int32_t IndexRight(int32_t index) const;
  int32_t FirstSelectableIndex() const;

 private:
  bool IsSelectable(int32_t index) const;
  // Deselect everything, then select index: the plain click's rule.
  void SelectOnly(int32_t index) override;
  bool IsRowSelected(int32_t index) const override;
  int32_t NextSelectable(int32_t index, int32_t step) const override;
  void SetRowSelected(int32_t index, bool selected) override;
  bool ApplyRange(int32_t index);
  void SuppressHoverOn(int32_t index);
  void SetHover(int32_t index);
  bool HoverAllowed() const;
  void DrawIconAndLabel(ZqDrawContext& context, const ZqRect& r, GRIDITEM* item, bool enabled);

  ZqArray<GRIDITEM*> items_;
  IItemDrawer* itemDrawer_ = nullptr;
  int32_t fixedColumnCount_ = 0;
  int32_t columnCount_ = 1;
  int32_t rowCount_ = 0;
  int32_t itemWidth_ = 1;
  int32_t itemHeight_ = 1;
  int32_t paddingX_ = 0;
  int32_t paddingY_ = 0;
  int32_t marginX_ = 0;
  int32_t marginY_ = 0;
  ZqColor textColor_{255, 255, 255, 255};
  ZqColor selectedTextColor_{0, 0, 0, 255};
  ZqColor selectedBackColor_{255, 255, 255, 255};
  ZqColor hiliteTextColor_{0, 0, 0, 255};
  ZqColor hiliteBackColor_{128, 128, 128, 255};
  int32_t itemCornerRadius_ = 0;
  ZqTextItem textItem_;
  ZqRect iconRect_;
  int32_t iconScaleMode_ = kZqImageFitted;
  int32_t iconPlacement_ = -1;
  int32_t iconSpacing_ = 0;
  ZqImage* itemImage_ = nullptr;
  int32_t hoverIndex_ = -1;
  uint8_t hoverSuppressed_ = 0;
  ZqRowMarks marks_;
  int32_t selectionMode_ = kSelectMultiple;
  uint8_t disabledSelectable_ = 1;
  uint8_t rightClickSelects_ = 0;
  uint8_t layoutBusy_ = 0;
};
