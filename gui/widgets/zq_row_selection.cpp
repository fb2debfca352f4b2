/*
 * Works out selection changes from a released row or an arrow step and applies them through the
 * rows interface, holding no state of its own. Both functions compare the modifiers for equality,
 * so Ctrl together with Shift matches no branch and changes nothing.
 */
#include "gui/widgets/zq_row_selection.h"

#include "gui/toolkit/core/zq_event_types.h"

bool ZqSelectOnRelease(ZqSelectableRows& rows, ZqRowMarks& marks, int32_t row, uint8_t modifiers, bool multiple) {
  if (modifiers == kZqModCtrl) {
    if (!multiple) return false;
    rows.SetRowSelected(row, !rows.IsRowSelected(row));
  } else if (modifiers == 0 && rows.IsRowSelected(row) && rows.GetSelectedCount() >= 2) {
    rows.SelectOnly(row);
  } else {
    return false;
  }
  marks.SetAll(row);
  return true;
}

bool ZqMoveSelectionCaret(ZqSelectableRows& rows, ZqRowMarks& marks, int32_t step, uint8_t modifiers, bool multiple) {
  if (modifiers == 0) {
    if (marks.caret == -1) {
      // Either key starts at the top.
      const int32_t first = rows.NextSelectable(-1, 1);
      if (first < 0) return false;
      rows.SelectOnly(first);
      return true;
    }
    int32_t target = rows.NextSelectable(marks.caret, step);
    if (target < 0) target = marks.caret;
    // On the last row a step still counts if it reduces several selected rows to one.
    if (target == marks.caret && rows.GetSelectedCount() < 2) return false;
    rows.SelectOnly(target);
    return true;
  }
  if (modifiers != kZqModShift || !multiple || marks.anchor < 0 || marks.rangeEnd < 0) return false;
  // With the anchor on 3 and the end on 5, Up finds 4 selected, clears 5 and leaves 3 to 4.
  const int32_t target = rows.NextSelectable(marks.rangeEnd, step);
  if (target < 0) return false;
  if (marks.anchor == marks.rangeEnd && rows.GetSelectedCount() > 1) rows.SelectOnly(marks.anchor);
  // Stepping onto a selected row shrinks the range back towards the anchor.
  if (rows.IsRowSelected(target)) rows.SetRowSelected(marks.rangeEnd, false);
  rows.SetRowSelected(target, true);
  marks.caret = marks.rangeEnd = target;
  return true;
}
