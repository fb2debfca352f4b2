#pragma once
// The selection moves the list box, the tree and the grid share. Rows are
// reached by index; the owner keeps each row's selected bit and repaints.
#include <cstdint>

// The caret, the anchor a Shift range starts from, and the range's moving
// end; -1 where there is none.
struct ZqRowMarks {
  int32_t caret = -1;
  int32_t anchor = -1;
  int32_t rangeEnd = -1;

  void SetAll(int32_t row) { caret = anchor = rangeEnd = row; }
};

// What the shared moves ask of a widget's rows.
class ZqSelectableRows {
 public:
  // The next row from `row` in direction `step` (+1, -1) that can be
  // selected, or -1.
  virtual int32_t NextSelectable(int32_t row, int32_t step) const = 0;
  virtual bool IsRowSelected(int32_t row) const = 0;
  // Sets one row's bit and repaints it; a row that is not there is ignored.
  virtual void SetRowSelected(int32_t row, bool selected) = 0;
  virtual int32_t GetSelectedCount() const = 0;
  // Selects `row` alone and puts every mark on it.
  virtual void SelectOnly(int32_t row) = 0;

 protected:
  ~ZqSelectableRows() = default;
};

// A left release on a selectable row: Ctrl toggles it in a multiple
// selection; a plain release inside a selection of two or more collapses it
// to that row (the press left it whole so that a drag could take them all).
// True when the selection changed; the marks are then on the row.
bool ZqSelectOnRelease(ZqSelectableRows& rows, ZqRowMarks& marks, int32_t row, uint8_t modifiers, bool multiple);

// Up or Down (`step` -1 or +1): plain moves select the next selectable row
// alone (the first row when there is no caret); Shift in a multiple
// selection grows or shrinks the range from the anchor. True when the
// selection changed.
bool ZqMoveSelectionCaret(ZqSelectableRows& rows, ZqRowMarks& marks, int32_t step, uint8_t modifiers, bool multiple);
