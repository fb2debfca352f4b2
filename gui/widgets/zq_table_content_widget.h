// ZqTableContentWidget (id 'tabl', type 'panl'): the body of a table, the
// rows of cells below the column header. It keeps the column layout, the
// rows with one label per column, a single or multiple row selection with
// the mouse and Up/Down, the hover row, optional grid lines and an
// optional draw delegate. It stands in a scroll container whose horizontal
// movement the header follows, and answers the container's element hooks
// with the column edges, so that horizontal scrolling snaps to columns.
#pragma once

#include "gui/toolkit/core/zq_array.h"
#include "gui/toolkit/core/zq_panel_widget.h"
#include "gui/widgets/zq_table_appearance.h"
#include "gui/widgets/zq_table_codes.h"
#include "gui/widgets/zq_text_item.h"

class ZqTableWidget;

class ZqTableContentWidget : public ZqPanelWidget {
 public:
  using IDrawDelegate = IZqTableDrawDelegate;
  enum SelectionMode : int32_t { kSelectNone = 0, kSelectSingle = 1, kSelectMultiple = 2 };

  struct COLUMN_INFO {
    int32_t width = 0;
    uint8_t alignment = 0;  // the low 4 bits: the cells' horizontal alignment
    int32_t textOffsetX = 0;
  };
  struct Label {
    char text[256] = {};  // at most 255 bytes, cut on a character boundary
  };
  struct ROWITEM {
    ZqArray<Label> labels;  // one per column
    void* userData = nullptr;
    uint8_t selected = 0;
    uint8_t alignment = 0;  // the high 4 bits: the cells' vertical alignment
    int32_t textOffsetY = 0;
  };

  ZqTableContentWidget(ZqTableWidget* table, const ZqTableAppearance& appearance);
  ~ZqTableContentWidget() override;

  int32_t GetHSnapPosition(int32_t x) override;
  bool GetHStepDeltas(int32_t x, int32_t* previous, int32_t* next) override;
  void Draw(ZqDrawContext& context, const ZqRect& clip) override;
  void OnMouseDown(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseUp(bool inside, ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnDoubleClick(ZqPoint point, int32_t button, uint8_t modifiers) override;
  void OnMouseEnter(ZqPoint point, uint8_t modifiers) override;
  void OnMouseMove(ZqPoint point, uint8_t modifiers) override;
  void OnMouseLeave(ZqPoint point, uint8_t modifiers) override;
  void OnKeyDown(ZqKeyCode key, uint8_t modifiers, bool repeat) override;
  void OnScrolled(ZqPoint position) override;

  void ApplyScrollBarLook(const ZqTableAppearance& appearance);

  // ---- Columns ----

  void InsertColumn(int32_t width, uint8_t alignment, int32_t textOffsetX);
  int32_t GetColumnCount() const { return columns_.Count(); }
  // Null out of range.
  const COLUMN_INFO* GetColumn(int32_t index) const;

  // ---- Rows ----

  // count labels, one per column from the first (more are dropped, fewer
  // leave the rest empty), vertically centred; appended when index is
  // negative or not below the row count. -> the new row
  ROWITEM* InsertRow(int32_t index, const char* const* labels, int32_t count, void* userData);
  // Out of range is ignored.
  void SetCellText(int32_t row, int32_t column, const char* text);
  const char* GetCellText(int32_t row, int32_t column) const;
  void RemoveAllRows();
  int32_t GetRowCount() const { return rows_.Count(); }
  ROWITEM* GetRow(int32_t index) const;

  // ---- Look ----

  void SetRowHeight(int32_t height);
  int32_t GetRowHeight() const { return rowHeight_; }
  void SetFont(const ZqFont& font, int32_t textSize);
  void SetRowColors(const ZqColor text[3], const ZqColor background[3]);
  void SetGridColor(ZqColor color);
  ZqColor GetGridColor() const { return gridColor_; }
  void SetDrawDelegate(IDrawDelegate* delegate) { drawDelegate_ = delegate; }

  // ---- Geometry ----

  // {0, row * h, width, (row + 1) * h}; all zeros out of range.
  ZqRect GetRowRect(int32_t row) const;
  // -1 above the first or below the last row.
  int32_t RowAtPoint(ZqPoint point) const;
  // -1 beyond the last column.
  int32_t ColumnAtPoint(ZqPoint point) const;
  void InvalidateRow(int32_t row);
  void InvalidateRows(int32_t a, int32_t b);
  void UpdateContentSize(bool redraw);

  // ---- Selection ----

  void SetSelectionMode(int32_t mode) { selectionMode_ = mode; }
  int32_t GetSelectionMode() const { return selectionMode_; }
  void ClearSelection();
  int32_t CountSelectedRows() const;
  // The first max selected rows into out. -> how many were written
  int32_t GetSelectedRows(int32_t* out, int32_t max) const;
  int32_t GetCurrentRow() const { return currentRow_; }
  int32_t GetAnchorRow() const { return anchorRow_; }
  int32_t GetEndRow() const { return endRow_; }
  int32_t GetHoverRow() const { return hoverRow_; }

  // Nothing without a comparator; a stable sort, so that equal rows keep
  // their order. direction 1 is descending.
  void SortRows(IZqTableSortComparator* comparator, int32_t columnId, void* columnUserData, int32_t direction);

 private:
  // The span [start, end) of the column holding x; false beyond the last.
  bool ColumnSpanAt(int32_t x, int32_t* index, int32_t* start, int32_t* end) const;
  int32_t ColumnStart(int32_t index) const;
  // The next non-null row from row in direction (+1 or -1), or row itself at
  // the ends.
  int32_t NextRow(int32_t row, int32_t direction) const;
  void SelectOnlyRow(int32_t row);
  bool HoverAllowed() const;
  void SendRowEvent(ZqNotifyCode code, ZqPoint point, uint8_t modifiers, int32_t row);
  void DrawRow(ZqDrawContext& context, int32_t row, int32_t firstColumn, int32_t lastColumn);

  ZqTableWidget* table_;
  ZqArray<COLUMN_INFO> columns_;
  int32_t rowHeight_;
  ZqFont cellFont_;
  int32_t cellTextSize_;
  ZqColor textColors_[3];
  ZqColor backColors_[3];
  ZqColor gridColor_;
  ZqArray<ROWITEM*> rows_;
  int32_t selectionMode_ = kSelectSingle;
  int32_t currentRow_ = -1;
  int32_t anchorRow_ = -1;
  int32_t endRow_ = -1;
  int32_t hoverRow_ = -1;
  ZqTextItem textItem_;
  IDrawDelegate* drawDelegate_;
};
