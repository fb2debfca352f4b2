// ZqListBoxWidget (type 'list'): a vertical list of equal-height text rows,
// each with an optional icon or check box. Rows are selected with the mouse
// (Shift ranges, Ctrl toggles, a multiple selection collapsing on release)
// and the arrow keys, activated by a double click or Return ('!lbd'), and
// renamed in place by a slow second click on the only selected row or F2
// (an inline ZqTextEditWidget, '!lbc'). Check boxes report '!lcs'.
//
// The selection keeps a caret (the keyboard's row), an anchor (the fixed
// end of a Shift range) and a range end (its moving end). The tree widget
// follows the same conventions.
#pragma once

#include "gui/toolkit/core/zq_array.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/widgets/zq_row_selection.h"
#include "gui/widgets/zq_row_text.h"
#include "gui/widgets/zq_text_item.h"

class ZqImage;
class ZqTextEditWidget;

constexpr ZqNotifyCode kZqNotifyListSelection = ZqFourCC("!lbs");    // no data
constexpr ZqNotifyCode kZqNotifyListActivate = ZqFourCC("!lbd");     // data: the row
constexpr ZqNotifyCode kZqNotifyListTextChange = ZqFourCC("!lbc");   // data: the row
constexpr ZqNotifyCode kZqNotifyListCheckChange = ZqFourCC("!lcs");  // data: the row

class ZqListBoxWidget : public ZqPanelWidget, private ZqSelectableRows {
 public:
  enum RowFlags : uint32_t {
    kRowDisabled = 0x1,
    kRowSeparator = 0x2,  // a line under the row
  };
  enum HitPart : int32_t { kPartNone = 0, kPartText = 1, kPartIcon = 2 };
  enum SelectionMode : int32_t { kSelectNone = 0, kSelectSingle = 1, kSelectMultiple = 2 };

  struct LISTBOXITEM {
    char text[kZqRowTextBytes + 1] = {};
    int32_t id = 0;
    ZqImage* icon = nullptr;  // one reference held
    int32_t value = 0;        // the icon's frame
    uint8_t selected = 0;
    uint8_t checked = 0;
    uint32_t flags = 0;
  };

  // What a custom row painter gets; the text item holds the row's text and
  // colour already.
  struct DrawRecord {
    ZqDrawContext* context;
    int32_t index;
    LISTBOXITEM* item;
    ZqTextItem* text;
    ZqRect rowRect;
    ZqRect textRect;
    bool hovered;
  };
  class IItemDrawer {
   public:
    // True when it painted the row; the list box then draws nothing of it.
    virtual bool Draw(ZqListBoxWidget& list, const DrawRecord& record) = 0;

   protected:
    ~IItemDrawer() = default;
  };

  // textSize is not used: rows draw at the text item's size 1 until SetFont.
  ZqListBoxWidget(int32_t id, const ZqRect& rect, int32_t itemHeight, const ZqFont& font, int32_t textSize,
                  ZqColor textColor, ZqColor borderColor, ZqColor fillColor, ZqColor altBackColor,
                  ZqColor selectedTextColor, ZqColor selectedBackColor, ZqColor hiliteColor);
  ~ZqListBoxWidget() override;

  void OnTimer(uint32_t milliseconds) override;
  ZqWidget* Clone(bool deep) const override;
  // Settings only: rows, painter and interaction state stay this list's.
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
  // The editor's commit and end; every notification then goes on up.
  void Notify(ZqNotifyCode code, ZqWidget* sender, void* data) override;
  void OnScrollBegin() override;
  bool AcceptsGesture(ZqPoint point, int32_t kind) const override;

  // ---- What a derived list may change ----

  virtual bool IsEditingAllowed() const;
  // r: the row at the origin, {0, 0, width, itemHeight}; item may be null.
  virtual void DrawItem(ZqDrawContext& context, const ZqRect& r, LISTBOXITEM* item, int32_t index);
  virtual ZqColor GetItemTextColor(int32_t index) const;
  // altBackColor on odd rows (when not transparent), else the solid fill.
  virtual ZqColor GetItemBackgroundColor(int32_t index) const;
  // The row inside the margins.
  virtual ZqRect GetItemTextRect(int32_t index) const;

  // ---- Rows ----

  // Appended when index is out of range; the icon is retained.
  LISTBOXITEM* InsertItem(int32_t index, const char* text, ZqImage* icon, int32_t value, int32_t id,
                          int32_t unused, uint32_t flags);
  LISTBOXITEM* GetItem(int32_t index) const;
  int32_t GetItemCount() const { return items_.Count(); }
  int32_t IndexOfItem(const LISTBOXITEM* item) const;
  // Out of range: enabled, and not disabled.
  bool IsItemEnabled(int32_t index) const;
  bool IsItemDisabled(int32_t index) const;

  // ---- Selection ----

  void ClearSelection();
  int32_t GetSelectedCount() const override;
  // The first selected row into *item; 1, or 0 when none is selected.
  int32_t GetSelectedItem(LISTBOXITEM** item) const;
  int32_t GetCaretIndex() const { return marks_.caret; }
  int32_t GetAnchorIndex() const { return marks_.anchor; }
  int32_t GetRangeEndIndex() const { return marks_.rangeEnd; }
  int32_t GetSelectionMode() const { return selectionMode_; }

  // ---- Check boxes ----

  bool IsItemChecked(int32_t index) const;
  // '!lcs' when the state changes; the row is redrawn in any case.
  void SetItemChecked(int32_t index, bool checked);
  int32_t GetCheckFrame(int32_t index) const;

  // ---- Inline editing ----

  void SetAllowEditing(bool allowed) { editingAllowed_ = allowed ? 1 : 0; }
  void BeginEditItem(LISTBOXITEM* item);
  ZqTextEditWidget* GetEditor() const { return editor_; }
  int32_t GetEditIndex() const { return editIndex_; }
  // Delay of a slow second click before the edit starts; the system's
  // double-click time at first.
  void SetDoubleClickTime(uint32_t milliseconds) { doubleClickTime_ = milliseconds; }
  uint32_t GetDoubleClickTime() const { return doubleClickTime_; }

  // ---- Options ----

  void SetDisabledSelectable(bool on) { disabledSelectable_ = on ? 1 : 0; }
  void SetDisabledCheckable(bool on) { disabledCheckable_ = on ? 1 : 0; }
  void SetRightClickSelects(bool on) { rightClickSelects_ = on ? 1 : 0; }
  void SetExtraRows(int32_t rows);
  void SetItemDrawer(IItemDrawer* drawer) { itemDrawer_ = drawer; }

  // ---- Appearance ----

  void SetColors(ZqColor textColor, ZqColor altBackColor, ZqColor selectedTextColor, ZqColor selectedBackColor,
                 ZqColor hiliteColor);
  void SetFont(const ZqFont& font, int32_t textSize);
  void SetDisabledTextOpacity(float opacity);
  // iconWidth 0: no icons and no check boxes. iconRect inside the column
  // (empty: the whole column); image retained, the old one released.
  void SetIconColumn(int32_t iconWidth, const ZqRect& iconRect, ZqImage* image, bool useCheckBoxes);
  void SetMargins(int32_t left, int32_t right);
  // Below 1 counts as 1: hit testing divides by it.
  void SetItemHeight(int32_t height);
  int32_t GetItemHeight() const { return itemHeight_; }
  ZqTextItem& GetTextItem() { return textItem_; }
  int32_t GetHoverIndex() const { return hoverIndex_; }

  // ---- Geometry and redraw ----

  // In the widget's own (content) coordinates; empty out of range.
  ZqRect GetRowRect(int32_t index) const;
  // The row under point (null for none) with its index and part.
  LISTBOXITEM* HitTest(ZqPoint point, int32_t* index, int32_t* part) const;
  void UpdateContentSize(bool redraw);
  void ScrollRowIntoView(int32_t index);
  void InvalidateRow(int32_t index);
  void InvalidateRows(int32_t first, int32_t last);
  void Refresh() { Invalidate(); }
  void Redraw() { Invalidate(); }
  // One row into another context, its top-left at rect's.
  void DrawItemInto(ZqDrawContext& context, const ZqRect& rect, int32_t index);

 private:
  bool IsSelectable(int32_t index) const;
  // Clears the selection and selects the row, caret, anchor and range end
  // with it.
  void SelectOnly(int32_t index) override;
  bool IsRowSelected(int32_t index) const override;
  void SetRowSelected(int32_t index, bool selected) override;
  // The selectable rows between the anchor and index become the selection;
  // false when nothing changed.
  bool SelectRange(int32_t index);
  // From index - 1 up (step -1) or index + 1 down (step 1); -1 for none.
  int32_t NextSelectable(int32_t index, int32_t step) const override;
  void MoveCaret(ZqKeyCode key, uint8_t modifiers);
  void SetHover(int32_t index);
  bool HoverAllowed() const;
  void EndEdit();
  void AdoptEditor(ZqTextEditWidget* editor);

  ZqArray<LISTBOXITEM*> items_;
  IItemDrawer* itemDrawer_ = nullptr;
  int32_t itemHeight_;
  int32_t leftMargin_ = 0;
  int32_t rightMargin_ = 0;
  ZqColor textColor_;
  ZqColor altBackColor_;
  ZqColor selectedTextColor_;
  ZqColor selectedBackColor_;
  ZqColor hiliteColor_;
  ZqTextItem textItem_;
  int32_t iconWidth_ = 0;
  ZqRect iconRect_;
  ZqImage* itemImage_ = nullptr;
  int32_t hoverIndex_ = -1;
  ZqTextEditWidget* editor_ = nullptr;  // a child, owned through the tree
  int32_t editIndex_ = -1;
  int32_t pendingEditIndex_ = -1;
  uint32_t clickTime_ = 0;
  uint32_t lastTickTime_ = 0;
  ZqRowMarks marks_;
  int32_t extraRows_ = 0;
  int32_t selectionMode_ = kSelectMultiple;
  uint8_t editingAllowed_ = 1;
  uint32_t doubleClickTime_;
  uint8_t disabledSelectable_ = 1;
  uint8_t rightClickSelects_ = 0;
  uint8_t useCheckBoxes_ = 0;
  uint8_t disabledCheckable_ = 1;
  LISTBOXITEM* pressedCheckItem_ = nullptr;
};
